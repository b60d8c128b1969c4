/*
 * Tests the window layer from opening a mode to showing a frame. Drawing goes into the 8-bit
 * buffer screen.swsurf, and presenting copies it to screen.buf, converted through the palette
 * where the window is deeper. Primitives are checked by reading pixels back, and window copies by
 * running SDL's own blit on the same starting content and comparing the bytes. The global screen,
 * scxtrans, the clip rectangle, the palettes and param_nofade outlive a test, so each test opens
 * its own mode and resets what it changed.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "engine/gamepal.h"
#include "engine/qe_vh.h"
#include "engine/qe_vl.h"
#include "engine/tq_params.h"
#include "engine/tq_view.h"
#include "render/tq_vbuf.h"
#include "tests/support/sample_graphics.h"
#include "tests/support/test_env.h"

namespace {

// Clears to colour 0 after opening, since the drawing tests count pixels by colour and take 0 as
// the untouched background.
void OpenScreen(int w, int h, int bits)
{
    testenv::OpenScreen(w, h, bits);
    VL_ClearScreen(0);
}

// Takes real screen pixels, not 320x200 units, so at scale 2 the unit (10, 20) is read at (20,
// 40).
byte Pixel(int x, int y)
{
    return testenv::ScreenPixel(x, y);
}

// Pixels of colour `color` in the screen buffer.
// The first n bytes of the window as they stand.
std::vector<byte> WindowBytes(size_t n)
{
    // Reads the window surface itself, not the 8-bit buffer behind it, and includes any padding at
    // the row ends; n must not exceed pitch times height. The result is a copy, so it survives the
    // next redraw of the window.
    const byte* pixels = static_cast<const byte*>(screen.buf->pixels);
    return std::vector<byte>(pixels, pixels + n);
}

int CountColor(byte color)
{
    // Scans the full screen, so an exact count proves both that a shape was drawn completely and
    // that nothing of its colour landed elsewhere.
    int n = 0;
    for (int y = 0; y < screen.h; y++)
        for (int x = 0; x < screen.w; x++)
            n += Pixel(x, y) == color;
    return n;
}

// A window mode and the scale factor it must yield: the smaller of w / 320 and h / 200, rounded
// down. 1920x1080 gives 6 and 5, hence 5.
struct ModeCase {
    int w, h, bits;
    unsigned scale;
};

class VideoMode : public testing::TestWithParam<ModeCase> {};

TEST_P(VideoMode, OpensWithBuffersOfTheWindowSize)
{
    const ModeCase m = GetParam();
    OpenScreen(m.w, m.h, m.bits);
    ASSERT_NE(screen.buf, nullptr);
    EXPECT_EQ(screen.buf->w, m.w);
    EXPECT_EQ(screen.buf->h, m.h);
    EXPECT_EQ(screen.buf->format->BitsPerPixel, m.bits);
    EXPECT_EQ(screen.pitch, screen.buf->pitch);
    // Both off-screen surfaces stay at 8 bits whatever the depth of the window, and they carry the
    // game palette from the start.
    for (SDL_Surface* s : {screen.swsurf, screen.skysurf}) {
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->w, m.w);
        EXPECT_EQ(s->h, m.h);
        EXPECT_EQ(s->format->BitsPerPixel, 8);
        EXPECT_EQ(s->format->palette->colors[14].r, gamepal[14].r);
    }
    EXPECT_EQ(screen.swsurfPitch, screen.swsurf->pitch);
    // Rows of zbuf are exactly as wide as the window, without padding, so its last entry is w * h
    // - 1, or 2073599 at 1920x1080.
    EXPECT_EQ(screen.zbufPitch, m.w);
    EXPECT_EQ(screen.zbuf[0], 0);
    EXPECT_EQ(screen.zbuf[m.w * m.h - 1], 0);
    EXPECT_EQ(scaleFactor, m.scale);
    EXPECT_EQ(std::memcmp(curpal, gamepal, sizeof curpal), 0);
    // The last column of the per-column tables is writable.
    pixelangle[m.w - 1] = 1;
    wallheight[m.w - 1] = 1;
}

INSTANTIATE_TEST_SUITE_P(Sizes, VideoMode,
                         testing::Values(ModeCase{320, 200, 8, 1}, ModeCase{320, 200, 32, 1},
                                         ModeCase{640, 400, 8, 2}, ModeCase{640, 400, 32, 2},
                                         ModeCase{960, 600, 8, 3}, ModeCase{960, 600, 32, 3},
                                         ModeCase{517, 333, 8, 1}, ModeCase{517, 333, 32, 1},
                                         ModeCase{1920, 1080, 8, 5}, ModeCase{1024, 768, 32, 3}),
                         [](const testing::TestParamInfo<ModeCase>& info) {
                             // GoogleTest accepts only letters, digits and underscores in these
                             // names, which is why the numbers are joined by the letter x, as in
                             // 640x400x32.
                             return std::to_string(info.param.w) + "x" + std::to_string(info.param.h) + "x" +
                                    std::to_string(info.param.bits);
                         });

TEST(VideoDraw, BarsLinesAndPointsLandOnTheirPixels)
{
    OpenScreen(640, 400, 8);
    // Every shape has a colour of its own, so one screen can hold them all and each can still be
    // counted separately. This bar covers 3 * 2 = 6 pixels.
    VL_BarScaledCoord(10, 20, 3, 2, 7);
    VL_Hlin(100, 50, 4, 8);
    VL_Vlin(200, 60, 5, 9);
    VL_Plot(639, 399, 10);
    VL_Bar(1, 1, 2, 1, 11);  // 320x200 units: 4 by 2 screen pixels at (2, 2)
    // Lines of length zero are valid and draw nothing, not even their first pixel; the count of
    // colour 12 checks this.
    VL_Hlin(300, 300, 0, 12);
    VL_Vlin(300, 300, 0, 12);

    EXPECT_EQ(CountColor(7), 6);
    EXPECT_EQ(Pixel(10, 20), 7);
    EXPECT_EQ(Pixel(12, 21), 7);
    EXPECT_EQ(Pixel(13, 21), 0);
    EXPECT_EQ(CountColor(8), 4);
    EXPECT_EQ(Pixel(103, 50), 8);
    EXPECT_EQ(CountColor(9), 5);
    EXPECT_EQ(Pixel(200, 64), 9);
    EXPECT_EQ(Pixel(639, 399), 10);
    EXPECT_EQ(CountColor(11), 8);
    EXPECT_EQ(Pixel(2, 2), 11);
    EXPECT_EQ(Pixel(5, 3), 11);
    EXPECT_EQ(CountColor(12), 0);
}

TEST(VideoDraw, DrawingOutsideTheScreenIsRefused)
{
    OpenScreen(640, 400, 8);
    SDL_Surface* latch = SDL_CreateRGBSurface(SDL_SWSURFACE, 16, 16, 8, 0, 0, 0, 0);
    static const byte pic[16 * 16] = {};
    struct Case {
        std::function<void()> draw;
        const char* message;
    };
    const std::vector<Case> cases = {
        {[] { VL_BarScaledCoord(-1, 0, 2, 2, 1); }, "VL_BarScaledCoord: Destination rectangle out of bounds!"},
        {[] { VL_BarScaledCoord(630, 0, 11, 2, 1); }, "VL_BarScaledCoord: Destination rectangle out of bounds!"},
        {[] { VL_Bar(0, 199, 1, 2, 1); }, "VL_BarScaledCoord: Destination rectangle out of bounds!"},
        {[] { VL_Vlin(5, 399, 2, 1); }, "VL_Vlin: Destination rectangle out of bounds!"},
        {[] { VL_Hlin(639, 5, 2, 1); }, "VL_Hlin: Destination rectangle out of bounds!"},
        {[] { VL_Plot(640, 0, 1); }, "VL_Plot: Pixel out of bounds!"},
        {[] { VL_Plot(0, -1, 1); }, "VL_Plot: Pixel out of bounds!"},
        {[] { VL_MemToScreen(pic, 16, 16, 312, 0); }, "VL_MemToScreenScaledCoord: Destination rectangle out of bounds!"},
        {[] { VL_MemToScreenScaledCoord(pic, 16, 16, 8, 8, 0, 0, 9, 8); },
         "VL_MemToScreenScaledCoord: Source rectangle out of bounds!"},
        {[&] { VL_LatchToScreen(latch, 312, 0); }, "VL_LatchToScreenScaledCoord: Destination rectangle out of bounds!"},
        {[&] { VL_LatchToScreenScaledCoord(latch, 8, 0, 9, 4, 0, 0); },
         "VL_LatchToScreenScaledCoord: Source rectangle out of bounds!"},
        {[&] {
             scxtrans = 10;
             VL_LatchToScreenScaledCoord(latch, 612, 0);
         },
         "VL_LatchToScreenScaledCoord: Destination rectangle out of bounds!"},
        // Inside the screen but past the 16x16 latch.
        {[&] { VL_MemToLatch(pic, 8, 8, latch, 12, 0); }, "VL_MemToLatch: Destination rectangle out of bounds!"},
        {[&] { VL_MemToLatch(pic, 16, 16, latch, 0, 1); }, "VL_MemToLatch: Destination rectangle out of bounds!"},
    };
    for (const Case& c : cases) {
        auto ev = testenv::ExpectQuit(c.draw);
        EXPECT_EQ(ev.message, c.message);
        // A case may have set scxtrans and then ended in the quit, so the offset is cleared here,
        // before it can shift the draws of the next case.
        scxtrans = 0;
    }
    // The bars, lines and points above use colour 1, so one drawn in part before being refused
    // would lower this count.
    EXPECT_EQ(CountColor(0), 640 * 400);
    SDL_FreeSurface(latch);
}

TEST(VideoDraw, ViewBufferLocksOffsetsAndForgetsOnUnlock)
{
    OpenScreen(320, 200, 8);
    VBuf_t buf = VBufLockSurface();
    ASSERT_EQ(buf.start, static_cast<byte*>(screen.swsurf->pixels));
    EXPECT_EQ(buf.pix, buf.start);
    EXPECT_EQ(buf.pitch, screen.swsurf->pitch);
    // Only pix moves; start keeps pointing to the beginning of the surface. The offset stands for
    // column 3 of row 2, and the write one pixel further on lands at (4, 2).
    VBuf_t at = VBufOffset(buf, 2 * buf.pitch + 3);
    EXPECT_EQ(at.start, buf.start);
    VBufWritePix2D(at, 1, 42);
    // The pixel memory may be used only between lock and unlock, so the caller overwrites its
    // buffer with the empty one returned here.
    buf = VBufUnlockSurface();
    EXPECT_EQ(buf.start, nullptr);
    EXPECT_EQ(buf.pix, nullptr);
    EXPECT_EQ(Pixel(4, 2), 42);
}

// An 8 by 2 planar picture whose byte k has the value k.
std::vector<byte> Ramp8x2()
{
    // Four planes of 4 bytes follow one another, and plane p holds columns p and p + 4 of both
    // rows. Byte 6, for example, is in plane 1 at row 1, column 1.
    std::vector<byte> pic(16);
    for (int k = 0; k < 16; k++)
        pic[k] = static_cast<byte>(k);
    return pic;
}

TEST(VideoDraw, PlanarPictureIsUnpackedAndScaled)
{
    OpenScreen(640, 400, 8);
    const std::vector<byte> pic = Ramp8x2();
    VL_MemToScreen(pic.data(), 8, 2, 10, 20);  // screen (20, 40), 2x2 blocks
    // Pixel (x, y) comes from byte (x % 4) * 4 + y * 2 + x / 4, so (5, 0) shows 5 and (5, 1) shows
    // 7.
    const byte row0[8] = {0, 4, 8, 12, 1, 5, 9, 13};
    const byte row1[8] = {2, 6, 10, 14, 3, 7, 11, 15};
    for (int x = 0; x < 8; x++) {
        // d runs through the four screen pixels that one picture pixel fills at scale 2.
        for (int d = 0; d < 4; d++) {
            EXPECT_EQ(Pixel(20 + 2 * x + d % 2, 40 + d / 2), row0[x]) << "column " << x;
            EXPECT_EQ(Pixel(20 + 2 * x + d % 2, 42 + d / 2), row1[x]) << "column " << x;
        }
    }

    // Part of the picture: columns 5..6 of row 1 at screen (100, 100).
    VL_ClearScreen(255);
    // The destination is in screen pixels and is not multiplied, but the picture still grows: 2 by
    // 1 source pixels fill 4 by 2, the 8 pixels missing from the count below. The background of
    // 255 is a value the ramp does not contain.
    VL_MemToScreenScaledCoord(pic.data(), 8, 2, 5, 1, 100, 100, 2, 1);
    EXPECT_EQ(CountColor(255), 640 * 400 - 8);
    EXPECT_EQ(Pixel(100, 100), 7);
    EXPECT_EQ(Pixel(101, 101), 7);
    EXPECT_EQ(Pixel(102, 100), 11);
    EXPECT_EQ(Pixel(103, 101), 11);
}

TEST(VideoDraw, LatchesAreFilledFromPlanarAndCopiedToTheScreen)
{
    OpenScreen(640, 400, 8);
    const std::vector<byte> pic = Ramp8x2();
    SDL_Surface* latch = SDL_CreateRGBSurface(SDL_SWSURFACE, 12, 4, 8, 0, 0, 0, 0);
    // 200 does not occur in the ramp, so latch pixels that should have been left alone can be told
    // from copied ones.
    SDL_FillRect(latch, nullptr, 200);
    // At (4, 2) the 8x2 picture exactly fills the lower right part of the 12x4 latch, whose last
    // byte must therefore be the ramp's 15.
    VL_MemToLatch(pic.data(), 8, 2, latch, 4, 2);
    const byte* lp = static_cast<byte*>(latch->pixels);
    EXPECT_EQ(lp[2 * latch->pitch + 3], 200);
    EXPECT_EQ(lp[2 * latch->pitch + 4], 0);
    EXPECT_EQ(lp[2 * latch->pitch + 5], 4);
    EXPECT_EQ(lp[3 * latch->pitch + 11], 15);

    // Scale 2 with the status bar's translation: (10 + 5, 0) on the screen.
    scxtrans = 5;
    // The 8 source columns become 16 screen columns, 15 to 30. Column 17 is (17 - 15) / 2 = 1 in
    // the source, which holds 4.
    VL_LatchToScreenScaledCoord(latch, 4, 2, 8, 2, 10, 0);
    scxtrans = 0;
    EXPECT_EQ(Pixel(14, 0), 0);  // untouched
    EXPECT_EQ(Pixel(15, 0), 0);
    EXPECT_EQ(Pixel(17, 1), 4);
    EXPECT_EQ(Pixel(18, 0), 4);
    EXPECT_EQ(Pixel(30, 3), 15);
    EXPECT_EQ(Pixel(31, 3), 0);  // past the copy
    EXPECT_EQ(CountColor(15), 4);

    // Scale 1 copies rows as they are; VL_LatchToScreen multiplies only the destination.
    OpenScreen(320, 200, 8);
    // The full 12x4 latch ends exactly at the screen's last pixel, (311 of 319 across, 199 down),
    // so it touches the bottom edge without crossing it. Screen (305, 198) is latch (5, 2), column
    // 1 of the ramp, and so holds 4.
    VL_LatchToScreen(latch, 0, 0, 12, 4, 300, 196);
    EXPECT_EQ(Pixel(300, 196), 200);
    EXPECT_EQ(Pixel(305, 198), 4);
    EXPECT_EQ(Pixel(309, 198), 5);
    EXPECT_EQ(Pixel(311, 199), 15);
    SDL_FreeSurface(latch);
}

// ---- Palette ----

TEST(Palette, SixBitComponentsConvertToEightBits)
{
    // A component v becomes v * 255 / 63, rounded down: 32 gives 129.5 and is stored as 129, 62
    // gives 250.95 and is stored as 250. The ends 0 and 63 map exactly to 0 and 255.
    const byte src[6] = {63, 32, 1, 0, 62, 31};
    SDL_Color out[2];
    VL_ConvertPalette(src, out, 2);
    EXPECT_EQ(out[0].r, 255);
    EXPECT_EQ(out[0].g, 129);
    EXPECT_EQ(out[0].b, 4);
    EXPECT_EQ(out[1].r, 0);
    EXPECT_EQ(out[1].g, 250);
    EXPECT_EQ(out[1].b, 125);
}

// The parameter is the depth of the window in bits per pixel.
class PresentAtDepth : public testing::TestWithParam<int> {};

// Deeper displays show the screen buffer converted through the palette; an
// 8-bit one without a hardware palette (the dummy driver's) shows its bytes
// unchanged in the palette's colours.
TEST_P(PresentAtDepth, SetPaletteShowsTheBufferInItsColours)
{
    OpenScreen(320, 200, GetParam());
    // The remaining checks mean something only if the window really has the depth that was asked
    // for.
    ASSERT_EQ(screen.buf->format->BitsPerPixel, GetParam());
    VL_Plot(3, 4, 77);
    SDL_Color pal[256];
    std::memcpy(pal, gamepal, sizeof pal);
    pal[77] = SDL_Color{10, 200, 30, 0};
    // The pixel was plotted before this palette existed and no separate update follows, so setting
    // the palette must itself bring the buffer to the window.
    VL_SetPalette(pal);

    SDL_PixelFormat* fmt = screen.buf->format;
    const byte* p = static_cast<byte*>(screen.buf->pixels) + 4 * screen.buf->pitch + 3 * fmt->BytesPerPixel;
    // Starts at zero because only one to four bytes are copied over it; the others must not hold
    // leftovers when SDL_GetRGB decodes the value.
    Uint32 pixel = 0;
    std::memcpy(&pixel, p, fmt->BytesPerPixel);  // little-endian host
    if (fmt->BytesPerPixel == 3)
        pixel &= 0xFFFFFF;
    Uint8 r, g, b;
    SDL_GetRGB(pixel, fmt, &r, &g, &b);
    // 16 bits keep 5 or 6 bits per component.
    EXPECT_NEAR(r, 10, 8);
    EXPECT_NEAR(g, 200, 8);
    EXPECT_NEAR(b, 30, 8);

    SDL_Color back[256];
    VL_GetPalette(back);
    EXPECT_EQ(back[77].g, 200);
}

INSTANTIATE_TEST_SUITE_P(Depths, PresentAtDepth, testing::Values(8, 16, 24, 32));

// Such an 8-bit display is drawn on directly: the frame reaches it in one
// copy, byte for byte, not through a second surface of SDL's.
TEST(PresentAtDepth, EightBitFrameReachesTheDisplayByteForByte)
{
    OpenScreen(64, 40, 8);
    // Sharing the format object shows that screen.buf is the display surface itself. If SDL had
    // put a surface of its own in between, the comparison below would not speak for the display.
    ASSERT_EQ(SDL_GetVideoInfo()->vfmt, screen.buf->format);
    // A diagonal that wraps after 40 rows. The values run from 1 to 253 without repeating, so a
    // shifted or swapped column would show.
    for (int i = 0; i < 64; i++)
        VL_Plot(i, i % 40, static_cast<byte>(i * 4 + 1));
    VH_UpdateScreen();
    for (int y = 0; y < 40; y++)
        ASSERT_EQ(std::memcmp(static_cast<byte*>(screen.buf->pixels) + y * screen.buf->pitch,
                              static_cast<byte*>(screen.swsurf->pixels) + y * screen.swsurf->pitch, 64),
                  0)
            << "row " << y;
}

// The window copy matches the media layer's blit pixel for pixel: keyed or
// not, the same palette or one mapped to the nearest colours, any rectangle
// and the window's clip rectangle.
TEST(BlitToWindow, SameAsTheMediaLayersBlit)
{
    OpenScreen(64, 40, 8);
    SDL_Surface* src = SDL_CreateRGBSurface(SDL_SWSURFACE, 64, 40, 8, 0, 0, 0, 0);
    ASSERT_NE(src, nullptr);
    // A fixed seed makes the noise the same on every run, so a failing case can be repeated.
    uint32_t r = 12345;
    auto next = [&r] { return r = r * 1103515245u + 12345u, byte(r >> 16); };
    // next() falls below 96 in 96 of 256 cases, so a little over a third of the pixels get the key
    // value 255 and the rest take a second random value.
    for (int y = 0; y < 40; y++)
        for (int x = 0; x < 64; x++)
            static_cast<byte*>(src->pixels)[y * src->pitch + x] = next() < 96 ? 255 : next();
    // Differs from the window's palette, which forces the copy to map each index to the nearest
    // window colour instead of passing it through.
    SDL_Color other[256];
    for (int i = 0; i < 256; i++)
        other[i] = SDL_Color{byte(gamepal[i].g + 7), byte(255 - gamepal[i].r), byte(i), 0};

    // Noise under the copy makes both kinds of error visible: a pixel written that should have
    // been skipped, and one skipped that should have been written.
    std::vector<byte> window(size_t(screen.buf->pitch) * 40);
    for (byte& b : window)
        b = next();
    auto shown = [&] { return WindowBytes(window.size()); };
    // rect serves as source and destination alike, so a pixel keeps its position; whole passes
    // null instead. The list includes rectangles that hang over the edges and one entirely
    // outside, which must change nothing.
    struct Case {
        bool keyed, mapped;
        bool whole;
        SDL_Rect rect, clip;
    };
    const SDL_Rect all{0, 0, 64, 40};
    const Case cases[] = {
        {false, false, true, {}, all},          {true, false, true, {}, all},
        {false, true, true, {}, all},           {true, true, true, {}, all},
        {true, false, false, {5, 3, 37, 20}, all}, {false, true, false, {5, 3, 37, 20}, all},
        {true, true, false, {-9, -4, 30, 60}, all}, {false, false, false, {50, 30, 40, 40}, all},
        {true, false, false, {70, 0, 10, 10}, all}, {false, true, true, {}, {7, 9, 21, 13}},
        {true, false, false, {3, 2, 50, 30}, {7, 9, 21, 13}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "keyed " << c.keyed << " mapped " << c.mapped << " rect " << c.rect.x << ","
                                        << c.rect.y << " " << c.rect.w << "x" << c.rect.h);
        SDL_SetColorKey(src, c.keyed ? SDL_SRCCOLORKEY : 0, 255);
        SDL_SetColors(src, c.mapped ? other : gamepal, 0, 256);
        SDL_Rect clip = c.clip;
        SDL_SetClipRect(screen.buf, &clip);

        std::memcpy(screen.buf->pixels, window.data(), window.size());
        // SDL_BlitSurface writes the clipped rectangle back into its destination argument, so it
        // gets copies and the case keeps its values for the second run.
        SDL_Rect a = c.rect, b = c.rect;
        SDL_BlitSurface(src, c.whole ? nullptr : &a, screen.buf, c.whole ? nullptr : &b);
        const std::vector<byte> want = shown();

        // Both copies must start from identical window content, since pixels that are keyed out or
        // clipped keep what was there.
        std::memcpy(screen.buf->pixels, window.data(), window.size());
        VL_BlitToWindow(src, c.whole ? nullptr : &c.rect);
        EXPECT_EQ(shown(), want);
    }
    SDL_SetClipRect(screen.buf, nullptr);
    SDL_FreeSurface(src);
}

// The sky copy that waits for the present, then the keyed frame over it in
// one pass: the window ends as after the sky's blit and then the frame's,
// whichever of them is mapped, for views inside or over the edge, under a
// clip rectangle, and when the window is used between the two.
TEST(BlitToWindow, SkyFoldedIntoThePresentAsTwoBlits)
{
    OpenScreen(64, 40, 8);
    SDL_Surface* sky = SDL_CreateRGBSurface(SDL_SWSURFACE, 64, 40, 8, 0, 0, 0, 0);
    SDL_Surface* frame = SDL_CreateRGBSurface(SDL_SWSURFACE, 64, 40, 8, 0, 0, 0, 0);
    ASSERT_NE(sky, nullptr);
    ASSERT_NE(frame, nullptr);
    uint32_t r = 777;
    auto next = [&r] { return r = r * 1103515245u + 12345u, byte(r >> 16); };
    // Rows of keys only, of none, and mixed, so every kind of block shows.
    for (int y = 0; y < 40; y++)
        for (int x = 0; x < 64; x++) {
            const byte c = next();
            // Rows go in threes: all key, no key, then a mix in which about 43 percent (110 of
            // 256) are key.
            const bool key = y % 3 == 0 || (y % 3 == 2 && c < 110);
            // The remainder by 255 is at most 254, so a pixel meant to be visible cannot turn into
            // the key by chance.
            static_cast<byte*>(frame->pixels)[y * frame->pitch + x] = key ? 255 : byte(c % 255);
            static_cast<byte*>(sky->pixels)[y * sky->pitch + x] = next();
        }
    // Two palettes that differ from the window's and from each other, so using the sky's mapping
    // for the frame, or the reverse, would give wrong colours.
    SDL_Color other[256], third[256];
    for (int i = 0; i < 256; i++) {
        other[i] = SDL_Color{byte(255 - gamepal[i].b), byte(gamepal[i].r + 3), byte(i * 7), 0};
        third[i] = SDL_Color{byte(i), byte(gamepal[i].g ^ 0x55), byte(gamepal[i].b), 0};
    }
    std::vector<byte> window(size_t(screen.buf->pitch) * 40);
    for (byte& b : window)
        b = next();
    auto shown = [&] { return WindowBytes(window.size()); };
    // What happens to the window or the sky after the sky copy is requested and before the frame
    // is presented.
    enum Between { nothing, lockWindow, lockSky, otherClip };
    struct Case {
        bool skyMapped, frameMapped, keyed;
        SDL_Rect view, clip;
        Between between;
    };
    const SDL_Rect all{0, 0, 64, 40};
    const Case cases[] = {
        {false, false, true, all, all, nothing},
        {true, false, true, all, all, nothing},
        {true, true, true, all, all, nothing},
        {false, true, true, {3, 5, 51, 29}, all, nothing},
        {true, false, true, {3, 5, 51, 29}, all, nothing},
        {true, false, true, {-7, -2, 40, 90}, all, nothing},
        {true, false, true, {9, 1, 70, 20}, {5, 4, 33, 30}, nothing},
        {true, false, false, {3, 5, 51, 29}, all, nothing},
        {true, false, true, {3, 5, 51, 29}, all, lockWindow},
        {true, false, true, {3, 5, 51, 29}, all, lockSky},
        {true, false, true, {3, 5, 51, 29}, all, otherClip},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "sky mapped " << c.skyMapped << " frame mapped " << c.frameMapped
                                        << " keyed " << c.keyed << " view " << c.view.x << "," << c.view.y << " "
                                        << c.view.w << "x" << c.view.h << " between " << c.between);
        SDL_SetColors(sky, c.skyMapped ? other : gamepal, 0, 256);
        SDL_SetColors(frame, c.frameMapped ? third : gamepal, 0, 256);
        SDL_SetColorKey(frame, c.keyed ? SDL_SRCCOLORKEY : 0, 255);
        SDL_Rect clip = c.clip;
        SDL_SetClipRect(screen.buf, &clip);
        const SDL_Rect later{0, 2, 60, 37};

        std::memcpy(screen.buf->pixels, window.data(), window.size());
        SDL_Rect a = c.view, b = c.view;
        SDL_BlitSurface(sky, &a, screen.buf, &b);
        // Keeps the window as it stands after the sky alone, which is what must be visible if the
        // waiting copy is carried out early.
        const std::vector<byte> skyOnly = shown();
        if (c.between == otherClip) {
            SDL_Rect l = later;
            SDL_SetClipRect(screen.buf, &l);
        }
        SDL_BlitSurface(frame, nullptr, screen.buf, nullptr);
        const std::vector<byte> want = shown();

        // The reference run may have left the later clip in place; the sky must be requested under
        // the same clip as before.
        SDL_SetClipRect(screen.buf, &clip);
        std::memcpy(screen.buf->pixels, window.data(), window.size());
        VL_BlitSkyAtPresent(sky, &c.view);
        // Locking either surface gives access to its pixels, so the waiting sky has to be copied
        // first: a reader of the window would otherwise miss it, and a writer to the sky would
        // change what is copied.
        if (c.between == lockWindow || c.between == lockSky) {
            SDL_Surface* s = c.between == lockWindow ? screen.buf : sky;
            ASSERT_NE(VL_LockSurface(s), nullptr);
            VL_UnlockSurface(s);
            EXPECT_EQ(shown(), skyOnly);
        } else if (c.between == otherClip) {
            // The sky still belongs under the clip that was set when it was requested, and only
            // the frame falls under this one, as in the reference run.
            SDL_Rect l = later;
            SDL_SetClipRect(screen.buf, &l);
        }
        VL_BlitToWindow(frame, nullptr);
        EXPECT_EQ(shown(), want);
    }
    SDL_SetClipRect(screen.buf, nullptr);
    SDL_FreeSurface(frame);
    SDL_FreeSurface(sky);
}

// A wide view's sky whose rows repeat in threes (a magnified box) under a
// frame whose blocks of sixteen change kind from row to row: the fold's
// copies of the row above must match the two blits wherever the row above
// showed frame, a mix or other sky in the same place.
TEST(BlitToWindow, WideSkyOfRepeatedRowsFoldedAsTwoBlits)
{
    constexpr int kW = 1280, kH = 24;
    OpenScreen(kW, kH, 8);
    SDL_Surface* sky = SDL_CreateRGBSurface(SDL_SWSURFACE, kW, kH, 8, 0, 0, 0, 0);
    SDL_Surface* frame = SDL_CreateRGBSurface(SDL_SWSURFACE, kW, kH, 8, 0, 0, 0, 0);
    ASSERT_NE(sky, nullptr);
    ASSERT_NE(frame, nullptr);
    // Derives each value from coordinates alone, so the pictures do not depend on the order of
    // drawing. The result has 16 bits, which callers cut down with a cast or a remainder.
    const auto hash = [](uint32_t a, uint32_t b) {
        uint32_t h = a * 0x9E3779B1u ^ (b + 0x7F4A7C15u) * 0x85EBCA77u;
        return (h ^ (h >> 15)) * 0x2C1B3C6Du >> 16;
    };
    // Texels of 5 columns, rows in threes; now and then a middle row differs
    // in one pixel, so its block does not repeat the one above. With whole
    // rows, only every third middle row has such pixels: the other rows
    // repeat the one above throughout.
    const auto draw = [&](bool wholeRows) {
        for (int y = 0; y < kH; y++)
            for (int x = 0; x < kW; x++) {
                // Dividing by 3 and 5 makes boxes of 5 columns by 3 rows: rows 0, 1 and 2 get the
                // same values before the change below.
                byte c = byte(hash(uint32_t(y / 3), uint32_t(x / 5)));
                if (y % 3 == 1 && (!wholeRows || y % 9 == 1) && hash(uint32_t(y), uint32_t(x / 16)) % 4 == 0 &&
                    x % 16 == 7)
                    c ^= 1;
                static_cast<byte*>(sky->pixels)[y * sky->pitch + x] = c;
                // One kind holds for a block of 16 columns: 0 and 1 are all key, 2 has roughly a
                // third of its pixels keyed, and 3 and 4 are all frame. Adding 1000 keeps these
                // hash inputs apart from the row numbers used for the sky.
                const uint32_t kind = hash(uint32_t(y) + 1000, uint32_t(x / 16)) % 5;
                const bool key = kind <= 1 || (kind == 2 && hash(uint32_t(x), uint32_t(y)) % 3 == 0);
                static_cast<byte*>(frame->pixels)[y * frame->pitch + x] = key ? 255 : byte(hash(x, y) % 255);
            }
    };
    SDL_Color other[256], third[256];
    for (int i = 0; i < 256; i++) {
        other[i] = SDL_Color{byte(255 - gamepal[i].b), byte(gamepal[i].r + 3), byte(i * 7), 0};
        third[i] = SDL_Color{byte(i), byte(gamepal[i].g ^ 0x55), byte(gamepal[i].b), 0};
    }
    std::vector<byte> window(size_t(screen.buf->pitch) * kH);
    for (size_t i = 0; i < window.size(); i++)
        window[i] = byte(hash(uint32_t(i), 7));
    auto shown = [&] { return WindowBytes(window.size()); };
    struct Case {
        bool frameMapped;
        SDL_Rect view;
    };
    // The view at x 5 with width 1203 starts and ends off the 16-pixel grid, so blocks are cut at
    // both sides; the one 500 wide leaves the rest of each row without sky.
    const Case cases[] = {
        {false, {0, 0, kW, kH}},
        {true, {0, 0, kW, kH}},
        {false, {5, 3, 1203, 19}},
        {false, {0, 0, 500, kH}},
    };
    SDL_SetColors(sky, other, 0, 256);
    SDL_SetColorKey(frame, SDL_SRCCOLORKEY, 255);
    for (const bool wholeRows : {false, true}) {
        draw(wholeRows);
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << "whole rows " << wholeRows << " frame mapped " << c.frameMapped
                                            << " view " << c.view.x << "," << c.view.y << " " << c.view.w << "x"
                                            << c.view.h);
            SDL_SetColors(frame, c.frameMapped ? third : gamepal, 0, 256);
            std::memcpy(screen.buf->pixels, window.data(), window.size());
            SDL_Rect a = c.view, b = c.view;
            SDL_BlitSurface(sky, &a, screen.buf, &b);
            SDL_BlitSurface(frame, nullptr, screen.buf, nullptr);
            const std::vector<byte> want = shown();

            std::memcpy(screen.buf->pixels, window.data(), window.size());
            VL_BlitSkyAtPresent(sky, &c.view);
            VL_BlitToWindow(frame, nullptr);
            EXPECT_EQ(shown(), want);
        }
    }
    SDL_FreeSurface(frame);
    SDL_FreeSurface(sky);
}

// Leaves out the fourth byte of SDL_Color, which is not a colour component.
bool SameColor(const SDL_Color& a, const SDL_Color& b) { return a.r == b.r && a.g == b.g && a.b == b.b; }

// Every test starts from the game palette with fading switched on. param_nofade is a global, so
// TearDown resets it even when a test has failed halfway.
class Fades : public testing::Test {
protected:
    void SetUp() override
    {
        OpenScreen(320, 200, 8);
        param_nofade = false;
        VL_SetPalette(gamepal);
    }
    void TearDown() override { param_nofade = false; }
};

TEST_F(Fades, FadeOutEndsOnTheSolidColourAndTakesItsSteps)
{
    const uint64_t slept = testenv::Clock().slept;
    VL_FadeOut(0, 255, 0, 0, 0, 30);
    EXPECT_TRUE(screenfaded);
    for (const SDL_Color& c : curpal)
        EXPECT_TRUE(SameColor(c, SDL_Color{0, 0, 0, 0}));
    // One wait comes before the fade and one with each of the 30 steps, each of 8 units: 31 * 8 =
    // 248. Only the difference is compared, because the clock keeps its total between tests.
    EXPECT_EQ(testenv::Clock().slept - slept, 8u * 31);

    // A partial range still ends on the whole solid palette; 6-bit 63 is 255.
    VL_SetPalette(gamepal);
    VL_FadeOut(16, 31, 63, 0, 63, 10);
    for (const SDL_Color& c : curpal)
        EXPECT_TRUE(SameColor(c, SDL_Color{255, 0, 255, 0}));
    // Its last step stopped one step short, outside the range untouched.
    EXPECT_TRUE(SameColor(palette2[0], gamepal[0]));
    EXPECT_FALSE(SameColor(palette2[16], SDL_Color{255, 0, 255, 0}));
}

TEST_F(Fades, FadeInOfPartOfThePaletteEndsOnTheWholeTarget)
{
    // Makes the starting palette black, so every later value is simply a fraction of the target.
    VL_FadeOut(0, 255, 0, 0, 0, 5);
    VL_FadeIn(0, 127, gamepal, 20);
    EXPECT_FALSE(screenfaded);
    EXPECT_EQ(std::memcmp(curpal, gamepal, sizeof curpal), 0);
    // During the steps the entries above 127 stayed black.
    EXPECT_TRUE(SameColor(palette2[200], SDL_Color{0, 0, 0, 0}));
    // palette2 keeps the last intermediate palette, step 19 of 20; a target component of 255
    // stands at 242 there. The final step sets curpal directly to the target.
    EXPECT_TRUE(SameColor(palette2[15], SDL_Color{static_cast<Uint8>(gamepal[15].r * 19 / 20),
                                                  static_cast<Uint8>(gamepal[15].g * 19 / 20),
                                                  static_cast<Uint8>(gamepal[15].b * 19 / 20), 0}));
}

TEST_F(Fades, NoFadeShowsTheFinalPaletteAtOnce)
{
    param_nofade = true;
    const uint64_t slept = testenv::Clock().slept;
    // The step count of 30 has no effect here; white, 63 in 6-bit components, must be reached in a
    // single change.
    VL_FadeOut(0, 255, 63, 63, 63, 30);
    EXPECT_TRUE(SameColor(curpal[0], SDL_Color{255, 255, 255, 0}));
    VL_FadeIn(0, 255, gamepal, 30);
    EXPECT_EQ(std::memcmp(curpal, gamepal, sizeof curpal), 0);
    EXPECT_EQ(testenv::Clock().slept - slept, 16u);  // the first wait of each, no steps
}

} // namespace
