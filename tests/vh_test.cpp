/*
 * Draws picture chunks, tiles, lines and proportional text through the engine, then reads the
 * screen back and compares it with the sample data. Positions are given on a virtual 320x200
 * screen, while the 640x400 pixels are read at twice those values, so one picture pixel covers a
 * 2x2 block. The tests share the engine's globals (grsegs, grstarts, latchpics, px, py,
 * fontcolor), so those that remove a chunk or provoke a quit load the graphics again before they
 * end.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/gfx_chunks.h"
#include "engine/qe_ca.h"
#include "engine/qe_vh.h"
#include "engine/qe_vl.h"
#include "tests/support/sample_graphics.h"
#include "tests/support/test_env.h"
#include "tools/grfile.h"

namespace {

using testenv::ScreenPixel;
using testenv::SurfacePixel;

class Pictures : public testenv::SampleGraphics {};

// Every pixel of `pic` at virtual (x, y) as a 2x2 block; the count of misses.
int PictureMisses(const databuild::Image& pic, int x, int y)
{
    int misses = 0;
    // m walks the four pixels of a block: m % 2 is the offset across and m / 2 the offset down, so
    // m = 2 is the lower left one. A wholly wrong block therefore counts as four misses.
    for (int j = 0; j < pic.h; j++)
        for (int i = 0; i < pic.w; i++)
            for (int m = 0; m < 4; m++)
                misses += ScreenPixel((x + i) * 2 + m % 2, (y + j) * 2 + m / 2) != pic.at(i, j);
    return misses;
}

TEST_F(Pictures, DrawPicRoundsXDownToEightAndScales)
{
    CA_CacheGrChunk(C_CURSOR1PIC);
    // 13 rounds down to 8, so the picture's left edge lands on screen column 16 and column 15 must
    // keep its old value.
    VWB_DrawPic(13, 10, C_CURSOR1PIC);
    EXPECT_EQ(PictureMisses(databuild::PictureArt(C_CURSOR1PIC), 8, 10), 0);
    EXPECT_EQ(ScreenPixel(15, 20), 255);  // the column left of x 8 is untouched
}

TEST_F(Pictures, AbsentChunksEndWithTheirNumber)
{
    EXPECT_EQ(testenv::ExpectQuit([] { VWB_DrawPic(0, 0, C_CURSOR2PIC); }).message,
              "VWB_DrawPic: graphics chunk 6 is not loaded!");
    Load();
    EXPECT_EQ(testenv::ExpectQuit([] { VWB_DrawPic(0, 0, TILE8); }).message,
              "VWB_DrawPic: graphics chunk 186 is not a picture!");

    // A latched picture or the tiles missing from the graphics file.
    for (int chunk : {static_cast<int>(GOLDKEYPIC), static_cast<int>(TILE8)}) {
        // Starts each pass from a fresh load, because the pass before left its own chunk at -1 and
        // LoadLatchMem could stop on that one instead.
        Load();
        grstarts[chunk] = -1;
        const std::string message = testenv::ExpectQuit(LoadLatchMem).message;
        EXPECT_NE(message.find("LoadLatchMem: graphics chunk " + std::to_string(chunk)), std::string::npos)
            << message;
    }
    Load();
}

TEST_F(Pictures, LatchesHoldTheTilesAndThePictures)
{
    const std::vector<std::vector<uint8_t>> chunks = databuild::SampleGraphicsChunks();
    // Tile t of the planar tile chunk, pixel (i, j): plane i % 4 of 2-byte rows.
    auto tilePixel = [&](int t, int i, int j) { return chunks[TILE8][t * 64 + (i % 4) * 16 + j * 2 + i / 4]; };

    ASSERT_NE(latchpics[0], nullptr);
    // Latch 0 is one sheet of all 8x8 tiles, 8 across and 9 down; tile 9 is the second tile of the
    // second row.
    EXPECT_EQ(latchpics[0]->w, 64);
    EXPECT_EQ(latchpics[0]->h, 72);
    // Pixel (5, 2) of tile 9, for example, is expected from byte 9 * 64 + 1 * 16 + 2 * 2 + 1 = 597
    // of the chunk.
    int misses = 0;
    for (int j = 0; j < 8; j++)
        for (int i = 0; i < 8; i++)
            misses += SurfacePixel(latchpics[0], 8 + i, 8 + j) != tilePixel(9, i, j);
    EXPECT_EQ(misses, 0) << "tile 9 lies at (8, 8)";

    VWB_DrawTile8(16, 24, 9);
    misses = 0;
    for (int j = 0; j < 8; j++)
        for (int i = 0; i < 8; i++)
            misses += ScreenPixel(32 + 2 * i + 1, 48 + 2 * j + 1) != tilePixel(9, i, j);
    EXPECT_EQ(misses, 0);

    // Slot 0 is the tile sheet and slot 1 stays empty, so pictures start at slot 2 in chunk order.
    // Unlatched ones keep a null slot, which lets the same arithmetic work for every picture.
    const int knife = 2 + KNIFEPIC - LATCHPICS_LUMP_START;
    ASSERT_NE(latchpics[knife], nullptr);
    // The x of LatchDrawPic counts in units of 8 pixels and y in single pixels: 2 means virtual
    // column 16.
    LatchDrawPic(2, 10, KNIFEPIC);
    EXPECT_EQ(PictureMisses(databuild::PictureArt(KNIFEPIC), 16, 10), 0);
    // Only the pictures drawn often are latched.
    EXPECT_EQ(latchpics[1], nullptr);
    EXPECT_EQ(latchpics[2 + STATUSBARPIC - LATCHPICS_LUMP_START], nullptr);
    EXPECT_EQ(latchpics[2 + VANTORTITLEPIC1 - LATCHPICS_LUMP_START], nullptr);
    EXPECT_NE(latchpics[2 + DRONEARROWPIC - LATCHPICS_LUMP_START], nullptr);
    // Pictures go by chunk number; one that is not latched ends the program.
    for (unsigned chunk : {0u, 100u, unsigned(STATUSBARPIC), unsigned(VANTORTITLEPIC1), 4000u})
        EXPECT_EQ(testenv::ExpectQuit([&] { LatchDrawPic(0, 0, chunk); }).message,
                  "Picture " + std::to_string(chunk) + " is not latched!");
    Load();
}

struct LineCase {
    const char* name;
    bool horizontal;
    int from, to, at;
    int blocks;  // scaled 2x2 blocks drawn
};

TEST_F(Pictures, LinesIncludeBothEnds)
{
    const LineCase cases[] = {
        {"one-pixel hline", true, 10, 10, 20, 1},
        {"hline", true, 10, 14, 20, 5},
        {"vline", false, 30, 32, 40, 3},
    };
    for (const LineCase& c : cases) {
        SCOPED_TRACE(c.name);
        VL_ClearScreen(0);
        if (c.horizontal)
            VWB_Hlin(c.from, c.to, c.at, 7);
        else
            VWB_Vlin(c.from, c.to, c.at, 7);
        // Counting over the whole screen also catches pixels drawn away from the line; 10 to 14 is
        // 5 blocks, hence 20 pixels.
        int drawn = 0;
        for (int y = 0; y < 400; y++)
            for (int x = 0; x < 640; x++)
                drawn += ScreenPixel(x, y) == 7;
        EXPECT_EQ(drawn, 4 * c.blocks);
        const int x = c.horizontal ? c.from : c.at, y = c.horizontal ? c.at : c.from;
        EXPECT_EQ(ScreenPixel(2 * x, 2 * y), 7);
        EXPECT_EQ(ScreenPixel(2 * x + 1, 2 * y + 1), 7);
    }
}

class Fonts : public testenv::SampleGraphics {};

TEST_F(Fonts, MeasureAndDrawInkOnly)
{
    const auto* font = reinterpret_cast<const fontstruct*>(grsegs[STARTFONT]);
    word w, h;
    VW_MeasurePropString("Hi", &w, &h);
    EXPECT_EQ(w, font->width['H'] + font->width['i']);
    EXPECT_EQ(h, font->height);

    fontcolor = 14;
    px = 10;
    py = 20;
    VWB_DrawPropString("Hi");
    EXPECT_EQ(px, 10 + w);
    EXPECT_EQ(py, 20);
    // Glyph offsets count from the start of the font chunk, and a glyph holds one byte per pixel
    // in rows as long as its own width.
    const byte* glyph = grsegs[STARTFONT] + font->location['H'];
    int misses = 0, ink = 0;
    for (int row = 0; row < font->height; row++)
        for (int col = 0; col < font->width['H']; col++) {
            const byte want = glyph[row * font->width['H'] + col] ? 14 : 255;  // the background stays
            ink += want == 14;
            misses += ScreenPixel((10 + col) * 2 + 1, (20 + row) * 2 + 1) != want;
        }
    // A blank glyph would match the background everywhere and pass the comparison without testing
    // anything.
    EXPECT_GT(ink, 0);
    EXPECT_EQ(misses, 0);
}

TEST_F(Fonts, ZeroWidthGlyphsAndTheScreenEdge)
{
    const auto* font = reinterpret_cast<const fontstruct*>(grsegs[STARTFONT]);
    ASSERT_EQ(font->width[1], 0);
    px = 5;
    py = 5;
    VWB_DrawPropString("\x01\x01");
    EXPECT_EQ(px, 5);

    // Text running off the right and bottom edges is drawn up to them and cut there.
    px = 315;
    py = 195;
    fontcolor = 14;
    VWB_DrawPropString("WWWW");
    // The pen advances by the full text width even though the drawing was cut at column 320.
    EXPECT_GT(px, 320);
    // Screen row 399 belongs to virtual row 199, and columns 630 to 639 to virtual columns 315 to
    // 319.
    int inkOnLastRow = 0;
    for (int x = 630; x < 640; x++)
        inkOnLastRow += ScreenPixel(x, 399) == 14;
    EXPECT_GT(inkOnLastRow, 0);
}

TEST_F(Fonts, MissingFontEndsWithItsChunk)
{
    fontnumber = 1;
    UNCACHEGRCHUNK(STARTFONT1);
    EXPECT_EQ(testenv::ExpectQuit([] { VWB_DrawPropString("x"); }).message,
              "VWB_DrawPropString: graphics chunk 2 is not loaded!");
    Load();
}

} // namespace
