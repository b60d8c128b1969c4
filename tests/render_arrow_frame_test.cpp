// One frame of the range with an arrow flying across the view: the arrow is
// drawn where it flies, side on, and nowhere else.
//
// With VANTOR_TEST_SHOW_MS set the frame is shown that long in a window on
// $DISPLAY, for a look at it.
#include <gtest/gtest.h>

#include <vector>

#include "actors/tq_skelbin.h"
#include "engine/tq_sprites.h"
#include "engine/tq_view.h"
#include "play/tq_game.h"
#include "player/tq_agent.h"
#include "render/tq_draw.h"
#include "tests/arrow_fixture.h"
#include "tests/game_fixture.h"

namespace {

struct ArrowFrame : gametest::LevelTest {
    void TearDown() override
    {
        ingame = false;
        LevelTest::TearDown();
    }
};

TEST_F(ArrowFrame, AnArrowFliesAcrossTheRange)
{
    Open(gametest::SampleMaps());
    rendertest::OpenScreen(640, 400);
    Start(2);
    SetupGameLevel();
    OpenDoor(tilemap[12][4] & 0x7F);
    doorposition[tilemap[12][4] & 0x7F] = 0xFFFF;
    // Looking nearly north across the hall beyond the door, the bow drawn.
    arrowtest::Place(player, 17.0, 6.5);
    player->fineangle = 800;
    player->angle = 80;
    gamestate.health = 100;
    NewState(player, &ArrowAttack::pistolStateTable.s_held1);
    ArrowAttack::pistolStateTable.s_held1.shapenum = SPR_BOW_PISTOL_HOLD;
    NewViewSize(19);
    DrawPlayScreen(19);
    ingame = true;
    const std::vector<byte> without = rendertest::DrawnFrame();

    // An arrow flying east, a tile and a half ahead and left of the middle of the view.
    SkelbinProjectile_Launch(player);
    objtype* arrow = newobj;
    arrowtest::Place(arrow, 16.4, 5.1);
    arrow->fineangle = 0;
    arrow->angle = 0;
    arrow->invisible = false;
    const std::vector<byte> with = rendertest::DrawnFrame();
    ArrowAttack::pistolStateTable.s_held1.shapenum = 0;
    ingame = false;

    EXPECT_EQ(CalcRotate(arrow), 6);  // side on, its point to the right
    EXPECT_TRUE(arrow->flags & FL_VISABLE);
    // The difference between the two frames is the arrow: a thin streak left
    // of the view's middle, at about eye height.
    const int pitch = screen.swsurf->pitch;
    int changed = 0, minX = 1 << 20, maxX = -1, minY = 1 << 20, maxY = -1;
    for (int y = 0; y < screen.h; ++y)
        for (int x = 0; x < screen.w; ++x)
            if (with[size_t(y) * pitch + x] != without[size_t(y) * pitch + x]) {
                ++changed;
                minX = std::min(minX, x), maxX = std::max(maxX, x);
                minY = std::min(minY, y), maxY = std::max(maxY, y);
            }
    const int midX = viewscreenx + viewwidth / 2, midY = viewscreeny + viewheight / 2;
    EXPECT_GT(changed, 200);
    EXPECT_LT(maxX, midX);
    EXPECT_GT(maxX - minX, 3 * (maxY - minY));  // long and thin: seen from the side
    EXPECT_LT(std::abs((minY + maxY) / 2 - midY), viewheight / 8);
    rendertest::ShowIfAsked();
}

} // namespace
