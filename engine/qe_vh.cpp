/*
 * Draws pictures, tiles, lines and proportional text into the screen buffer, and shows that buffer
 * on request. Graphics come either from cached chunks or from latches, which are surfaces
 * converted once by LoadLatchMem and then copied. Layout coordinates are multiplied by scaleFactor
 * on the way to the screen, while the ScaledCoord routines take screen positions. Small checking
 * helpers stand before the drawing and end the program with a message on a bad chunk, size or
 * latch, so LoadLatchMem has to run before anything latched is drawn.
 */
#include "engine/qe_vh.h"

#include <cstring>

#include "engine/gamepal.h"
#include "engine/qe_ca.h"
#include "engine/qe_vl.h"
#include "engine/tq_quit.h"
#include "render/tq_vbuf.h"

int fontnumber = 0;
byte fontcolor = 0, backcolor = 0;
int px = 0, py = 0;
SDL_Surface* latchpics[NUMLATCHPICS];
unsigned rndbits_y = 0, rndmask = 0;

namespace {

// Taps of maximal-length shift registers of 17 to 25 bits.
constexpr unsigned rndmasks[] = {0x12000, 0x20400, 0x40023, 0x90000, 0x140000,
                                 0x300000, 0x420000, 0xE10000, 0x1200000};

// The smallest n for which 2 to the n reaches x: 200 gives 8, 256 also gives 8, and 0 or 1 gives
// 0. The limit of 31 keeps the shift within the width of an unsigned.
unsigned Log2Ceil(unsigned x)
{
    unsigned n = 0;
    while (n < 31 && (1u << n) < x)
        n++;
    return n;
}

// A cached chunk, or the end with a message naming it.
const byte* CachedChunk(int chunk, const char* routine)
{
    if (chunk < 0 || chunk >= NUMCHUNKS)
        Quit("%s: graphics chunk %i does not exist!", routine, chunk);
    if (!grsegs[chunk])
        Quit("%s: graphics chunk %i is not loaded!", routine, chunk);
    return grsegs[chunk];
}

// Width and height of picture chunk `chunk`, checked to be drawable.
pictabletype PictureSize(int chunk, const char* routine)
{
    // The range is tested before pictable is indexed, as the table starts at chunk STARTPICS.
    if (!pictable || chunk < STARTPICS || chunk >= STARTPICS + NUMPICS)
        Quit("%s: graphics chunk %i is not a picture!", routine, chunk);
    pictabletype size = pictable[chunk - STARTPICS];
    // Planar pictures come in whole groups of four columns.
    if (size.width <= 0 || size.height <= 0 || size.width % 4 != 0)
        Quit("%s: picture %i has a bad size (%ix%i)!", routine, chunk, size.width, size.height);
    return size;
}

// The current font, checked enough that drawing stays inside it.
const fontstruct* CurrentFont(const char* routine)
{
    const byte* chunk = CachedChunk(STARTFONT + fontnumber, routine);
    const fontstruct* font = reinterpret_cast<const fontstruct*>(chunk);
    if (font->height < 0)
        Quit("%s: font %i has a negative height!", routine, fontnumber);
    return font;
}

// Widths are signed bytes; a negative one counts as zero, so measuring and drawing agree and px
// never moves back.
inline int GlyphWidth(const fontstruct* font, byte c)
{
    return font->width[c] > 0 ? font->width[c] : 0;
}

// Makes an 8-bit surface with the game palette, so pixel bytes from the graphics file can serve
// directly as colour indexes.
SDL_Surface* CreateLatch(int w, int h, const char* failure)
{
    SDL_Surface* surf = SDL_CreateRGBSurface(SDL_SWSURFACE, w, h, 8, 0, 0, 0, 0);
    if (!surf)
        Quit("%s", failure);
    SDL_SetColors(surf, gamepal, 0, 256);
    return surf;
}

SDL_Surface* TileLatch(const char* routine)
{
    if (!latchpics[0])
        Quit("%s: the tiles are not latched!", routine);
    return latchpics[0];
}

// The latch of picture chunk `picnum`; slot 2 + (picnum - 101) = picnum - 99.
SDL_Surface* PictureLatch(unsigned picnum, const char* routine)
{
    SDL_Surface* surf = nullptr;
    // The range test keeps the index inside latchpics. A picture in range that was never latched
    // has a null slot and ends in the same message.
    if (picnum >= unsigned(LATCHPICS_LUMP_START) && picnum <= unsigned(LATCHPICS_LUMP_END))
        surf = latchpics[picnum - 99];
    if (!surf)
        Quit("%s: picture %u is not latched!", routine, picnum);
    return surf;
}

} // namespace

// Needs the final screen size. For 640x400 the width takes 10 bits and the height 9, so the 19-bit
// entry, rndmasks[2], is used. Clamping to 17..25 keeps the table index within 0..8.
void VH_Startup()
{
    rndbits_y = Log2Ceil(static_cast<unsigned>(screen.h));
    unsigned rndbits = Log2Ceil(static_cast<unsigned>(screen.w)) + rndbits_y;
    if (rndbits < 17)
        rndbits = 17;
    if (rndbits > 25)
        rndbits = 25;
    rndmask = rndmasks[rndbits - 17];
}

void VH_UpdateScreen()
{
    // Does nothing until both surfaces exist.
    if (!screen.buf || !screen.swsurf)
        return;
    VL_BlitToWindow(screen.swsurf, nullptr);
    // All zeros tells SDL to update the whole surface.
    SDL_UpdateRect(screen.buf, 0, 0, 0, 0);
}

void VWB_DrawPic(int x, int y, int chunknum)
{
    // Rounding happens before scaling, so x = 13 draws at layout column 8 at any scale.
    VWB_DrawPicScaledCoord(static_cast<int>(scaleFactor) * (x & ~7), static_cast<int>(scaleFactor) * y, chunknum);
}

void VWB_DrawPicScaledCoord(int scx, int scy, int chunknum)
{
    pictabletype size = PictureSize(chunknum, "VWB_DrawPic");
    const byte* source = CachedChunk(chunknum, "VWB_DrawPic");
    VL_MemToScreenScaledCoord(source, size.width, size.height, scx, scy);
}

void VWB_DrawTile8(int x, int y, int tile)
{
    if (tile < 0 || tile >= NUMTILE8)
        Quit("VWB_DrawTile8: tile %i does not exist!", tile);
    // The tile sheet has eight tiles in a row, so tile 10 lies at (16, 8). LoadLatchMem lays the
    // sheet out the same way, and the two must stay in step.
    VL_LatchToScreen(TileLatch("VWB_DrawTile8"), (tile & 7) * 8, (tile >> 3) * 8, 8, 8, x, y);
}

void VWB_Bar(int x, int y, int width, int height, int color)
{
    VL_Bar(x, y, width, height, color);
}

// Both ends are included, so 10 to 12 is three units long. At other scales the line is drawn as a
// bar one layout unit thick.
void VWB_Hlin(int x1, int x2, int y, int color)
{
    if (scaleFactor == 1)
        VL_Hlin(x1, y, x2 - x1 + 1, color);
    else
        VL_Bar(x1, y, x2 - x1 + 1, 1, color);
}

void VWB_Vlin(int y1, int y2, int x, int color)
{
    if (scaleFactor == 1)
        VL_Vlin(x, y1, y2 - y1 + 1, color);
    else
        VL_Bar(x, y1, 1, y2 - y1 + 1, color);
}

SDL_Surface* LatchedPic(unsigned picnum) { return PictureLatch(picnum, "LatchedPic"); }

void LatchDrawPic(unsigned x, unsigned y, unsigned picnum)
{
    // x counts steps of 8 units, so 3 means column 24, but y counts single units.
    VL_LatchToScreen(PictureLatch(picnum, "LatchDrawPic"), static_cast<int>(x * 8), static_cast<int>(y));
}

void LatchDrawPicScaledCoord(unsigned scx, unsigned scy, unsigned picnum)
{
    VL_LatchToScreenScaledCoord(PictureLatch(picnum, "LatchDrawPicScaledCoord"), static_cast<int>(scx * 8),
                                static_cast<int>(scy));
}

void VW_MeasurePropString(const char* string, word* width, word* height)
{
    const fontstruct* font = CurrentFont("VW_MeasurePropString");
    unsigned w = 0;
    // The cast to byte keeps characters above 127 from becoming negative table indexes. An empty
    // string gives width 0 but still the font's height, which US_GameCPrint relies on.
    for (const char* s = string; *s; s++)
        w += GlyphWidth(font, static_cast<byte>(*s));
    *width = static_cast<word>(w);
    *height = static_cast<word>(font->height);
}

// Draws each inked font pixel as a block of scaleFactor by scaleFactor screen pixels and leaves
// the background alone, so callers clear old text themselves. A newline has no special meaning
// here.
void VWB_DrawPropString(const char* string)
{
    const fontstruct* font = CurrentFont("VWB_DrawPropString");
    const byte* base = reinterpret_cast<const byte*>(font);
    const int height = font->height;
    const int f = static_cast<int>(scaleFactor);

    VBuf_t vbuf = VBufLockSurface();
    if (!vbuf.start)
        return;
    for (const char* s = string; *s; s++) {
        const byte c = static_cast<byte>(*s);
        const int w = GlyphWidth(font, c);
        // Offsets are stored as signed 16-bit values; the cast lets those above 32767 count
        // forward from the chunk start.
        const byte* glyph = base + static_cast<uint16_t>(font->location[c]);
        for (int row = 0; row < height; row++) {
            // At scale 2, px = 10 covers screen columns 20 and 21. A block is drawn whole or not
            // at all, so nothing is written outside the buffer.
            const int sy = (py + row) * f;
            for (int col = 0; col < w; col++) {
                const int sx = (px + col) * f;
                // Text running past the screen edge is cut, not an error.
                if (!glyph[row * w + col] || sx < 0 || sy < 0 || sx + f > screen.w || sy + f > screen.h)
                    continue;
                VBuf_t block = VBufOffset(vbuf, sy * vbuf.pitch + sx);
                for (int m = 0; m < f; m++, block = VBufOffset(block, block.pitch))
                    for (int n = 0; n < f; n++)
                        VBufWritePix2D(block, n, fontcolor);
            }
        }
        // Moves on even when the glyph was cut at the edge, so px ends at the full width of the
        // string.
        px += w;
    }
    vbuf = VBufUnlockSurface();
}

// Can be called again: old surfaces are freed first, and clearing each slot leaves null for the
// pictures skipped below.
void LoadLatchMem()
{
    for (SDL_Surface*& surf : latchpics) {
        if (surf)
            SDL_FreeSurface(surf);
        surf = nullptr;
    }

    SDL_Surface* tiles = CreateLatch(64, 8 * (NUMTILE8 / 8), "Unable to create surface for tiles!");
    latchpics[0] = tiles;
    CA_CacheGrChunk(TILE8);
    if (!grsegs[TILE8])
        Quit("LoadLatchMem: graphics chunk %i (the 8x8 tiles) is missing!", TILE8);
    const byte* src = grsegs[TILE8];
    // Each tile takes 64 bytes in the chunk, one after another, and goes to column i & 7 and row i
    // >> 3 of the sheet.
    for (int i = 0; i < NUMTILE8; i++, src += 64)
        VL_MemToLatch(src, 8, 8, tiles, (i & 7) * 8, (i >> 3) * 8);
    // The pixels now live in the surface, so the chunk is no longer needed.
    UNCACHEGRCHUNK(TILE8);

    for (int chunk = LATCHPICS_LUMP_START; chunk <= LATCHPICS_LUMP_END; chunk++) {
        // The status-bar backgrounds and the title pictures stay chunks.
        if (chunk == STATUSBARPIC || (chunk >= QUINTARPIC && chunk <= VANTORTITLEPIC2))
            continue;
        pictabletype size = PictureSize(chunk, "LoadLatchMem");
        SDL_Surface* surf = CreateLatch(size.width, size.height, "Unable to create surface for picture!");
        // The same slot as the picnum - 99 in PictureLatch; change both together.
        latchpics[2 + chunk - LATCHPICS_LUMP_START] = surf;
        CA_CacheGrChunk(chunk);
        if (!grsegs[chunk])
            Quit("LoadLatchMem: graphics chunk %i is missing!", chunk);
        VL_MemToLatch(grsegs[chunk], size.width, size.height, surf, 0, 0);
        UNCACHEGRCHUNK(chunk);
    }
}
