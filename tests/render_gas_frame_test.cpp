// One frame of the gas works' gas room with a gas cloud ahead, before and
// after a gas ball's hit: the cloud is drawn where it hangs, and the gas
// view draws the whole world in green.
//
// With VANTOR_TEST_SHOW_MS set the green frame is shown that long in a
// window on $DISPLAY, for a look at it.
#include <gtest/gtest.h>

#include <vector>

#include "actors/tq_act2.h"
#include "actors/tq_gasprojectile.h"
#include "actors/tq_skelbin.h"
#include "engine/gamepal.h"
#include "engine/tq_view.h"
#include "play/tq_game.h"
#include "render/tq_draw.h"
#include "tests/arrow_fixture.h"
#include "tests/game_fixture.h"

namespace {

struct GasFrame : gametest::LevelTest {
    void TearDown() override
    {
        ingame = false;
        PL_ResetGasAttack();
        LevelTest::TearDown();
    }
};

// How much greener than red and blue the view's pixels are, on average.
double Greenness(const std::vector<byte>& frame)
{
    const int pitch = screen.swsurf->pitch;
    double sum = 0;
    for (int y = viewscreeny; y < viewscreeny + viewheight; ++y)
        for (int x = viewscreenx; x < viewscreenx + viewwidth; ++x) {
            const SDL_Color c = gamepal[frame[size_t(y) * pitch + x]];
            sum += c.g - (c.r + c.b) / 2.0;
        }
    return sum / (double(viewwidth) * viewheight);
}

TEST_F(GasFrame, TheCloudHangsAheadAndTheGasViewIsGreen)
{
    Open(gametest::SampleMaps());
    rendertest::OpenScreen(640, 400);
    Start(7);
    SetupGameLevel();
    // At the gas room's door, looking east at the throwers.
    arrowtest::Place(player, 25.2, 8.7);
    player->fineangle = 0;
    player->angle = 0;
    gamestate.health = 100;
    NewViewSize(19);
    DrawPlayScreen(19);
    ingame = true;
    const std::vector<byte> clear = rendertest::DrawnFrame();

    // A dart's cloud two tiles ahead, grown to its second frame.
    objtype* cloud = arrowtest::Bare(27.5, 8.7, needleobj);
    NewState(cloud, &s_dartcloud3);
    const std::vector<byte> clouded = rendertest::DrawnFrame();
    EXPECT_TRUE(cloud->flags & FL_VISABLE);
    const int pitch = screen.swsurf->pitch;
    const int midX = viewscreenx + viewwidth / 2, midY = viewscreeny + viewheight / 2;
    int changed = 0, changedNearMiddle = 0;
    for (int y = viewscreeny; y < viewscreeny + viewheight; ++y)
        for (int x = viewscreenx; x < viewscreenx + viewwidth; ++x)
            if (clear[size_t(y) * pitch + x] != clouded[size_t(y) * pitch + x]) {
                ++changed;
                changedNearMiddle += std::abs(x - midX) < viewwidth / 4 && std::abs(y - midY) < viewheight / 3;
            }
    EXPECT_GT(changed, 500);
    EXPECT_EQ(changedNearMiddle, changed);

    // The gas ball's hit, and the next frame's step of the gas view.
    gamestate.gasattack_shadegen = 64;
    gamestate.gasattack_tics = 10;
    PL_GasAttack();
    const std::vector<byte> gassed = rendertest::DrawnFrame();
    EXPECT_LT(Greenness(clouded), 10);
    EXPECT_GT(Greenness(gassed), Greenness(clouded) + 20);
    ingame = false;
    rendertest::ShowIfAsked();
}

} // namespace
