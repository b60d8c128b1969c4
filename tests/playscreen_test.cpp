// The play screen round the 3D view: the status bar, the border with its
// bevel, the frame in another border colour and the cinematic bars, read
// back from the screen buffer.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/gfx_chunks.h"
#include "engine/qe_vl.h"
#include "engine/tq_view.h"
#include "play/tq_game.h"
#include "play/tq_gamestate.h"
#include "player/tq_statusbar.h"
#include "tests/support/sample_graphics.h"
#include "tools/grfile.h"

namespace {

using testenv::ScreenPixel;

constexpr byte kUntouched = 255;

struct Probe {
    const char* what;
    int x, y;
    int colour;  // -1: the status-bar picture's own pixel there
};

class PlayScreen : public testenv::PlayScreenGraphics {
protected:
    void SetUp() override
    {
        PlayScreenGraphics::SetUp();
        bordercol = 127;
    }
    void TearDown() override
    {
        bordercol = 127;
        OpenAt(640, 400, 19);
        PlayScreenGraphics::TearDown();
    }
    static void OpenAt(int w, int h, int size)
    {
        if (screen.w != w || screen.h != h)
            testenv::OpenScreen(w, h);
        if (size == 22)
            SetCinematicView();
        else
            NewViewSize(size);
        viewsize = size;
        VL_ClearScreen(kUntouched);
    }
    static void Check(const std::vector<Probe>& probes)
    {
        const databuild::Image bar = databuild::PictureArt(STATUSBARPIC);
        const int s = static_cast<int>(scaleFactor), left = (screen.w - 320 * s) / 2, top = screen.h - 40 * s;
        for (const Probe& p : probes) {
            const int want = p.colour >= 0 ? p.colour : bar.at((p.x - left) / s, (p.y - top) / s);
            EXPECT_EQ(ScreenPixel(p.x, p.y), want) << p.what << " at " << p.x << "," << p.y;
        }
    }
};

TEST_F(PlayScreen, BorderAndBevelRoundAReducedView)
{
    // 640x400, size 19: the view is 608x304 at (16, 8); one unit is 2 pixels.
    OpenAt(640, 400, 19);
    ASSERT_EQ(viewwidth, 608);
    ASSERT_EQ(viewheight, 304);
    DrawPlayScreen(19);
    Check({
        {"border above", 300, 3, 127},   {"border left", 5, 100, 127},     {"border right", 636, 100, 127},
        {"border below the view", 300, 316, 127},
        {"bevel top, black", 300, 6, 0}, {"bevel top, second row", 300, 7, 0}, {"bevel left, black", 14, 100, 0},
        {"bevel right", 624, 6, 125},    {"bevel right, bottom end", 625, 313, 125},
        {"bevel bottom", 300, 312, 125}, {"bevel bottom, right end", 625, 312, 125},
        {"bevel corner", 14, 312, 124},  {"bevel corner", 15, 313, 124},
        {"view cleared", 300, 100, 0},   {"view's first pixel", 16, 8, 0}, {"view's last pixel", 623, 311, 0},
        {"left margin", 5, 350, 127},    {"left margin's inner edge", 15, 399, 127},
        {"right margin", 630, 330, 127}, {"right margin's inner edge", 624, 330, 127},
        {"status bar", 17, 398, -1},     {"status bar", 622, 322, -1},
    });

    // Size 20 spans the width: the only bevel is one line over the bar's top row.
    OpenAt(640, 400, 20);
    DrawPlayScreen(20);
    Check({{"view", 320, 319, 0}, {"view's corner", 0, 0, 0}, {"bevel line", 320, 320, 125},
           {"bevel line over the margin", 5, 321, 125}, {"margin below it", 5, 322, 127},
           {"status bar below it", 320, 322, -1}});
}

TEST_F(PlayScreen, FullScreenAndCinematicViews)
{
    OpenAt(640, 400, 21);
    DrawPlayScreen(21);
    for (int y = 0; y < 400; y += 7)
        for (int x = 0; x < 640; x += 7)
            ASSERT_EQ(ScreenPixel(x, y), kUntouched) << x << "," << y;

    // The border of a full-screen view is its two margins only.
    DrawPlayBorder();
    Check({{"left margin", 0, 320, 127}, {"right margin", 639, 399, 127}, {"bar's place", 320, 360, kUntouched},
           {"view", 320, 100, kUntouched}});

    OpenAt(640, 400, 22);
    DrawPlayScreen(22);
    Check({{"top bar", 0, 0, 0}, {"top bar's last row", 639, 39, 0}, {"below it", 320, 40, kUntouched},
           {"bottom bar", 320, 360, 0}, {"bottom bar's last row", 639, 399, 0}, {"above it", 320, 359, kUntouched}});
    NewViewSize(19);
}

// NOTE: a forced width that is no multiple of 16 puts the view 4 pixels from
// the edge at size 20 with 3-pixel units: the bevel's top line would lie above
// the screen and the right strip of the sides be -2 pixels wide.
TEST_F(PlayScreen, ForcedScreenSizeClipsTheBevel)
{
    OpenAt(1000, 600, 20);
    ASSERT_EQ(scaleFactor, 3u);
    ASSERT_EQ(viewwidth, 992);
    ASSERT_EQ(viewheight, 480);
    DrawPlayScreen(20);
    const std::vector<Probe> border = {
        {"left edge", 0, 100, 127},  {"left bevel", 1, 100, 0},     {"left bevel", 3, 0, 0},
        {"view", 4, 0, 0},           {"view", 995, 479, 0},         {"right bevel", 996, 0, 125},
        {"right bevel", 998, 482, 125}, {"right edge", 999, 100, 127},
        {"bevel corner", 1, 480, 124}, {"bevel bottom", 500, 482, 125}, {"bevel bottom's end", 998, 480, 125},
        {"left margin", 0, 590, 127}, {"left margin", 43, 599, 127}, {"right margin", 956, 500, 127},
        {"status bar", 44, 599, -1}, {"status bar", 955, 590, -1},
    };
    Check(border);

    VL_ClearScreen(kUntouched);
    DrawPlayBorderSides();
    Check({{"left strip", 0, 100, 127}, {"left bevel", 2, 100, 0}, {"right bevel", 997, 300, 125},
           {"nothing right of the bevel", 999, 100, kUntouched}, {"view untouched", 500, 300, kUntouched}});
}

TEST_F(PlayScreen, SidesAfterAMessageWindow)
{
    // 640x400, size 15: the view is 480x240 at (80, 40).
    OpenAt(640, 400, 15);
    DrawPlayBorderSides();
    Check({
        {"left strip", 0, 100, 127},   {"left strip's end", 77, 200, 127},    {"left bevel", 78, 100, 0},
        {"right bevel", 560, 100, 125}, {"right strip", 562, 100, 127},      {"right strip's end", 637, 300, 127},
        {"one unit narrower", 638, 100, kUntouched},
        {"top strip", 320, 37, 127},   {"top bevel", 320, 38, 0},             {"bottom bevel", 320, 280, 125},
        {"bottom strip", 320, 282, 127}, {"bottom strip's end", 320, 319, 127},
        {"view untouched", 320, 160, kUntouched}, {"status bar untouched", 320, 330, kUntouched},
    });

    for (int size : {21, 22}) {
        OpenAt(640, 400, size);
        DrawPlayBorderSides();
        EXPECT_EQ(ScreenPixel(0, 100), kUntouched) << size;
    }
    NewViewSize(19);
}

TEST_F(PlayScreen, AnotherBorderColourFramesTheStatusBar)
{
    OpenAt(640, 400, 19);
    bordercol = 100;
    DrawPlayBorder();
    Check({
        {"view", 320, 100, 0},           {"border", 5, 100, 100},         {"left side", 15, 340, 100},
        {"right side", 630, 340, 100},   {"bottom strip", 320, 398, 100}, {"frame's top", 320, 325, 100},
        {"line, first piece", 50, 394, 99}, {"line, second piece", 300, 394, 98}, {"line, third piece", 600, 394, 97},
        {"column, upper", 622, 330, 98}, {"column, lower", 622, 380, 97},
        {"bar between", 320, 350, kUntouched}, {"bevel bottom", 300, 312, 98}, {"bevel corner", 14, 312, 97},
    });
}

TEST_F(PlayScreen, ShowActStatusRedrawsTheBarInsideItsFrame)
{
    OpenAt(640, 400, 21);
    ingame = true;
    gamestate.health = 57;
    ShowActStatus();
    EXPECT_TRUE(ingame);
    // Units 9..310 across and 4..36 down of the picture; the frame round it stays.
    Check({{"first pixel", 18, 328, -1}, {"last pixel", 621, 393, -1}, {"left of it", 17, 340, kUntouched},
           {"above it", 100, 327, kUntouched}, {"below it", 100, 394, kUntouched}, {"right of it", 622, 340, kUntouched}});
    // The counters are drawn though the view is full-screen: the health's last digit.
    const databuild::Image seven = databuild::PictureArt(N_7PIC);
    EXPECT_EQ(ScreenPixel(23 * 16 + 2 * 3 + 1, 352 + 2 * 3 + 1), seven.at(3, 3));
    EXPECT_EQ(ScreenPixel(23 * 16 + 2 * 2, 352 + 2 * 5), seven.at(2, 5));
}

} // namespace
