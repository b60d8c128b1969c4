// The boss timer: its text, sizes and colours by the time left, the segments
// of each character, and where it lies in the view.
#include <gtest/gtest.h>

#include <string>

#include "engine/tq_view.h"
#include "play/tq_gamestate.h"
#include "player/tq_led.h"
#include "render/tq_polygon.h"
#include "tests/support/test_env.h"
#include "tests/view_canvas.h"

namespace {

using viewtest::Canvas;

constexpr Led_t kLed = {0, 0, 1, 1, 0.075f, 0.03f, 0.06f, 101, 101, false};

class Timer : public testing::Test {
protected:
    void SetUp() override
    {
        gamestate = gametype{};
        Math.matCur = mat3f_ident();
        Math.matStackTop = 0;
    }
    void TearDown() override { gamestate = gametype{}; }

    // What the timer must show: `text` at the fractions of the view its band gives.
    static void Expected(const char* text, float sx, float sy, float tx, byte colour)
    {
        Led_t led = kLed;
        led.activeEdgeColor = led.inactiveEdgeColor = colour;
        Math_PushMatrix();
        Math_TranslateMatrix(viewwidth * tx, viewheight * 0.05f);
        Math_ScaleMatrix(viewwidth * sx, viewheight * sy);
        Math_ShearMatrix(-0.35f, 0);
        LedString(&led, text);
        Math_PopMatrix();
    }
};

TEST_F(Timer, NothingWhileNoTimerRuns)
{
    Canvas c(320, 160);
    LedDraw();
    const Canvas::Box b = c.written();
    EXPECT_GT(b.x0, b.x1);
}

// Minutes, seconds and hundredths at the default 7 tics per 100 ms; the band
// of the seconds left sets size, place and colour.
TEST_F(Timer, TextSizeAndColourByTimeLeft)
{
    const struct {
        int tics;
        const char* text;
        float sx, sy, tx;
        byte colour;
    } cases[] = {
        {70, "0:01.00", 0.1f, 0.3f, 0.15f, 35},
        {699, "0:09.98", 0.1f, 0.3f, 0.15f, 35},
        {700, "0:10.00", 0.1f * 0.7f, 0.3f * 0.7f, 0.225f, 60},
        {2099, "0:29.98", 0.1f * 0.7f, 0.3f * 0.7f, 0.225f, 60},
        {2100, "0:30.00", 0.05f, 0.15f, 0.3f, 101},
        {4221, "1:00.30", 0.05f, 0.15f, 0.3f, 101},
    };
    for (const auto& k : cases) {
        Canvas drawn(320, 160);
        gamestate.brassick_timer = k.tics;
        LedDraw();
        Canvas want(320, 160);
        Expected(k.text, k.sx, k.sy, k.tx, k.colour);
        EXPECT_TRUE(drawn == want) << k.tics << " tics should show " << k.text;
        EXPECT_GT(drawn.count(k.colour), 0) << k.tics;
        EXPECT_EQ(Math.matStackTop, 0);
    }
}

TEST_F(Timer, TenMinutesWidenTheTextWithoutMovingIt)
{
    Canvas short_(640, 320);
    gamestate.brassick_timer = 60 * 70;  // 1:00.00
    LedDraw();
    Canvas long_(640, 320);
    gamestate.brassick_timer = 600 * 70;  // 10:00.00
    LedDraw();
    const Canvas::Box a = short_.written(), b = long_.written();
    EXPECT_EQ(a.x0, b.x0);
    EXPECT_EQ(a.y0, b.y0);
    EXPECT_EQ(a.y1, b.y1);
    // One character more: its width and gap, 1.06 units of 5 % of the view.
    EXPECT_NEAR(b.x1 - a.x1, 1.06 * 0.05 * 640, 2);
}

// NOTE: the view buffer starts at the view's corner; the timer's place is in
// view fractions alone, so the view's own place on the screen must not move it.
TEST_F(Timer, StaysInsideTheViewAtReducedSizes)
{
    const int oldx = viewscreenx, oldy = viewscreeny;
    viewscreenx = 16;  // size 19 at 640x400
    viewscreeny = 8;
    Canvas c(608, 304, 40);
    gamestate.brassick_timer = 70;
    LedDraw();
    const Canvas::Box b = c.written();
    EXPECT_EQ(b.y0, 15);  // the top segment's row: 5 % of 304
    EXPECT_GE(b.x0, 0);
    EXPECT_LE(b.x1, 607);
    EXPECT_LE(b.y1, int(304 * 0.35f) + 1);
    viewscreenx = oldx;
    viewscreeny = oldy;
}

// Each character on a large unslanted cell: which of its segments are lit,
// probed at their centres.
TEST_F(Timer, EachCharactersSegments)
{
    enum { top, upperLeft, upperRight, middle, lowerLeft, lowerRight, bottom, upperDot, lowerDot, point, probes };
    const float at[probes][2] = {{0.5f, 0.075f},    {0.075f, 0.2875f}, {0.925f, 0.2875f}, {0.5f, 0.5f},
                                 {0.075f, 0.7125f}, {0.925f, 0.7125f}, {0.3f, 0.925f},    {0.5f, 0.2875f},
                                 {0.5f, 0.7125f},   {0.5f, 0.925f}};
    const struct {
        char c;
        const char* lit;  // one mark per probe, in the order above
    } chars[] = {
        {'0', "###.###..#"}, {'1', "..#..#...."}, {'2', "#.###.#..#"}, {'3', "#.##.##..#"},
        {'4', ".###.#...."}, {'5', "##.#.##..#"}, {'6', "##.####..#"}, {'7', "#.#..#...."},
        {'8', "#######..#"}, {'9', "####.##..#"}, {':', ".......##."}, {'.', ".........#"},
        {'-', ".........."}, {'A', ".........."},
    };
    for (const auto& ch : chars) {
        Canvas c(240, 240);
        Math_PushMatrix();
        Math_TranslateMatrix(20, 20);
        Math_ScaleMatrix(200, 200);
        LedChar(&kLed, ch.c);
        Math_PopMatrix();
        std::string lit;
        for (const auto& p : at)
            lit += c.at(int(20 + 200 * p[0]), int(20 + 200 * p[1])) == 101 ? '#' : '.';
        EXPECT_EQ(lit, ch.lit) << "character " << ch.c;
    }
}

TEST_F(Timer, SegmentsOutsideTheScreenEndTheProgram)
{
    Canvas c(64, 64);
    EXPECT_EQ(testenv::ExpectQuit([] { LedBar(-0.5f, 0, 1, 1, 0.1f, 101); }).message,
              "VL_BarScaledCoord: Destination rectangle out of bounds!");
}

} // namespace
