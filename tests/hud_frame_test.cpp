// One frame of play on the street at view size 19: the status bar and the
// bevel round the view, two boss bars and the boss timer drawn by the frame
// road over the 3D view.
//
// With VANTOR_TEST_SHOW_MS set the frame is shown that long in a window on
// $DISPLAY, for a look at it.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <thread>
#include <vector>

#include "engine/gfx_chunks.h"
#include "engine/qe_vh.h"
#include "engine/qe_vl.h"
#include "engine/tq_sprites.h"
#include "engine/tq_view.h"
#include "play/tq_game.h"
#include "play/tq_state.h"
#include "player/tq_healthmeter.h"
#include "render/tq_draw.h"
#include "tests/game_fixture.h"

namespace {

using testenv::ScreenPixel;

struct HudFrame : gametest::LevelTest {
    void TearDown() override
    {
        HealthMeter_Reset();
        gamestate.brassick_timer = 0;
        ingame = false;
        LevelTest::TearDown();
    }
};

objstruct* Boss(int start, int hp)
{
    GetNewActor();
    newobj->starthitpoints = int16_t(start);
    newobj->hitpoints = int16_t(hp);
    return newobj;
}

TEST_F(HudFrame, BarsAndTimerOverTheStreet)
{
    Open(gametest::SampleMaps());
    rendertest::OpenScreen(640, 400);
    Start(9);
    SetupGameLevel();
    playtest::PlacePlayer(10, 8);
    player->angle = 0;
    player->fineangle = 0;
    NewViewSize(19);
    DrawPlayScreen(19);
    ingame = true;
    ASSERT_EQ(HealthMeter_NewBarEnemy(Boss(400, 390), SPR_HOS, 16, 2, 32, 30), 1);
    ASSERT_EQ(HealthMeter_NewBarEnemy(Boss(300, 90), SPR_LADY_PRISONER1, 16, 2, 32, 30), 2);
    gamestate.brassick_timer = 12 * 70 + 35;  // 0:12.50

    ThreeDRefresh();

    const int vx = viewscreenx, vy = viewscreeny;
    ASSERT_EQ(vx, 16);
    ASSERT_EQ(vy, 8);
    // The bars' outer corners, left and right, in 2-pixel units of the view.
    EXPECT_EQ(ScreenPixel(vx + 2 * 2, vy + 2 * 35), 125);
    EXPECT_EQ(ScreenPixel(vx + 2 * (304 - 2 - 26), vy + 2 * 35), 125);
    // Their columns: nearly full in the full colour, under a third in the low one.
    EXPECT_EQ(ScreenPixel(vx + 2 * 12, vy + 2 * 70), 106);
    EXPECT_EQ(ScreenPixel(vx + 2 * (304 - 2 - 16), vy + 2 * 130), 42);
    // The timer between 10 and 30 seconds: colour 60, inside the view.
    int timerPixels = 0, outside = 0;
    for (int y = 0; y < screen.h; y++)
        for (int x = 0; x < screen.w; x++)
            if (ScreenPixel(x, y) == 60) {
                const bool inView = x >= vx && x < vx + viewwidth && y >= vy && y < vy + viewheight;
                (inView ? timerPixels : outside)++;
            }
    EXPECT_GT(timerPixels, 500);
    EXPECT_EQ(outside, 0);
    // The border and bevel round the view and the bar below it.
    EXPECT_EQ(ScreenPixel(5, 100), 127);
    EXPECT_EQ(ScreenPixel(vx - 1, 100), 0);
    EXPECT_EQ(ScreenPixel(vx + viewwidth, 100), 125);
    EXPECT_EQ(ScreenPixel(5, 350), 127);

    rendertest::ShowIfAsked();
}

} // namespace
