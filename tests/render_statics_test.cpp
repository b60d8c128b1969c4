// Which shape a static shows (animation, proximity, the first area's red
// scenery), the pickups in view and the open-sky test.
#include <gtest/gtest.h>

#include <vector>

#include "engine/qe_rnd.h"
#include "engine/tq_sprites.h"
#include "play/tq_act1.h"
#include "play/tq_gamestate.h"
#include "play/tq_maptables.h"
#include "render/tq_draw.h"
#include "render/tq_statshapes.h"
#include "tests/play_fixture.h"
#include "tests/render_scene.h"

namespace {

using namespace rendertest;

constexpr int kBase = 100;

class StaticShapes : public Scene {
protected:
    playtest::QuietStatusBar quietBar;
    statobj_t stat{};

    void SetUp() override
    {
        Scene::SetUp();
        Room(20, 20, 26, 26);
        Camera(22.5, 22.5, 0);
        stat.tilex = stat.tiley = 24;
        stat.areanumber = 5;
        tics = 1;
    }
    // The shapes of `frames` frames of one tic each.
    std::vector<int> Run(int frames)
    {
        std::vector<int> shapes;
        for (int i = 0; i < frames; i++)
            shapes.push_back(AnimatedStatObjShapeNum(&stat, kBase) - kBase);
        return shapes;
    }
};

TEST_F(StaticShapes, LoopInStepWithTheClock)
{
    stat.anim.frames = 4;
    struct Case {
        int ticscale;
        int32_t time;
        int frame;
    };
    const Case cases[] = {{1, 0, 0}, {1, 19, 1}, {1, 20, 2}, {1, 29, 2}, {1, 30, 3}, {1, 40, 0}, {5, 100, 2}};
    for (const Case& c : cases) {
        gamestate.ticscale = static_cast<int16_t>(c.ticscale);
        gamestate.TimeCount = c.time;
        EXPECT_EQ(AnimatedStatObjShapeNum(&stat, kBase), kBase + c.frame) << c.time << " at scale " << c.ticscale;
    }
    EXPECT_EQ(stat.anim.tics, 0);  // the clock's loop keeps no time of its own
}

// Three frames, a period of two runs: 30 tics of frames, the base shape
// until tic 60, then again from the start with a period drawn anew.
TEST_F(StaticShapes, RunPauseAndARedrawnPeriod)
{
    stat.anim.frames = 3;
    stat.anim.period = statanimperiod_t{2, 0, 0};
    std::vector<int> want;
    for (int t = 1; t <= 60; t++)
        want.push_back(t < 30 ? t / 10 : 0);
    EXPECT_EQ(Run(60), want);
    EXPECT_EQ(stat.anim.tics, 0);  // restarted on tic 60, which showed the base shape
    EXPECT_EQ(stat.anim.period.value, 2);  // an empty range keeps the period

    // With a range the period is drawn from the random table: 4 + RndT % 3.
    stat.anim.period = statanimperiod_t{2, 4, 7};
    rndindex = 0;
    const int next = US_RndT();
    rndindex = 0;
    Run(60);
    EXPECT_EQ(stat.anim.period.value, 4 + next % 3);
    const int runs = stat.anim.period.value;
    const std::vector<int> cycle = Run(30 * runs);
    EXPECT_EQ(cycle[9], 1);
    EXPECT_EQ(cycle[30 * runs - 2], 0);
    EXPECT_EQ(stat.anim.tics, 0);
}

TEST_F(StaticShapes, ProximityShapesByThePlayersDistance)
{
    stat.prox = statprox_t{true, 0x10000, {700, 701}};
    const fixed centre = (24 << 16) + 0x8000;
    struct Case {
        fixed dx, dy;
        int shape;
    };
    const Case cases[] = {
        {0, 0, 701}, {0xFFFF, -0xFFFF, 701}, {0x10000, 0, 700}, {0, -0x10000, 700}, {0x30000, 0x30000, 700},
    };
    for (const Case& c : cases) {
        player->x = centre + c.dx;
        player->y = centre + c.dy;
        EXPECT_EQ(AnimatedStatObjShapeNum(&stat, kBase), c.shape) << c.dx << "," << c.dy;
    }
}

TEST_F(StaticShapes, RedSceneryOnlyInTheFirstArea)
{
    for (int i = 0; i < 5; i++) {
        EXPECT_EQ(RedScenery::remap(0, RedScenery::shapes[i]), SPR_REDSCENERY1 + i);
        EXPECT_EQ(RedScenery::remap(1, RedScenery::shapes[i]), RedScenery::shapes[i]);
    }
    EXPECT_EQ(RedScenery::remap(0, SPR_STAT_12), SPR_STAT_12);
    stat.areanumber = 0;
    EXPECT_EQ(AnimatedStatObjShapeNum(&stat, SPR_TROLLEY), SPR_REDSCENERY2);
    stat.areanumber = 1;
    EXPECT_EQ(AnimatedStatObjShapeNum(&stat, SPR_TROLLEY), SPR_TROLLEY);
}

// Taken when its tile's centre is less than a tile ahead of the view point
// and within half a tile to the side.
TEST_F(StaticShapes, BonusInReachIsTaken)
{
    struct Case {
        double x, y;  // the camera, facing east; the bonus is at tile (24, 22)
        bool taken;
    };
    // The view point lies 0x5700 behind the camera; the tile test measures
    // from an eighth of a tile in front of it.
    const Case cases[] = {
        {24.5, 22.5, true}, {23.8, 22.5, true}, {23.6, 22.5, false}, {24.8, 22.5, false},
        {24.0, 22.1, true}, {24.0, 21.9, false}, {24.0, 23.1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
        InitStaticList();
        std::memset(statat, 0, sizeof statat);
        statobj_t* s = PlaceStatic(24, 22, FL_BONUS | FL_BURNPLAYER);
        Camera(c.x, c.y, 0);
        CalcViewVariables();
        StatBonusPickup(s);
        // A bonus that also burns is taken all the same (and burns).
        EXPECT_EQ(statat[24][22] == nullptr, c.taken);
        EXPECT_EQ(s->shapenum == -1, c.taken);
    }
}

TEST_F(StaticShapes, OpenSkyOverEveryTileOfTheSquare)
{
    Room(30, 30, 34, 34, kFloorPage, 0);  // open to the sky
    mapsegs[2][40 * 64 + 40] = kFloorPage;  // a lone open tile
    tilemap[40][40] = 0;
    struct Case {
        int x, y, r;
        bool open;
    };
    const Case cases[] = {
        {32, 32, 2, true},   // the whole courtyard
        {32, 32, 3, false},  // reaches the walls round it
        {30, 30, 1, false},
        {40, 40, 0, true},   // only the centre tile
        {22, 22, 0, false},  // under the room's ceiling
        {0, 0, 0, false},    // rock
        {-1, 40, 0, false},  // outside the map
        {64, 40, 0, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsOpenCeil(c.x, c.y, c.r), c.open) << c.x << "," << c.y << " r " << c.r;
    // Doors and the moving push wall are not solid.
    for (byte code : {byte(0x80), byte(127)}) {
        tilemap[32][32] = code;
        EXPECT_TRUE(IsOpenCeil(32, 32, 1)) << int(code);
    }
    tilemap[32][32] = 5;
    EXPECT_FALSE(IsOpenCeil(32, 32, 1));
}

// The conveyor's floor scroll is kept in the game state; texture 0 stops it
// and leaves the rest of its settings.
TEST_F(StaticShapes, FloorScrollSettingsInTheGameState)
{
    SetFloorTexScroll(141, 15, 0x10000, -0x8000);
    const floorscroll_t& s = gamestate.scroll;
    EXPECT_EQ(s.tex, 141);
    EXPECT_EQ(s.secondsPerTile, 15);
    EXPECT_EQ(s.du, 0x10000);
    EXPECT_EQ(s.dv, -0x8000);
    tics = 5;
    UpdateFloorTexScroll();
    EXPECT_EQ(s.timer, 5);
    SetFloorTexScroll(0, 0, 0, 0);
    EXPECT_EQ(s.tex, 0);
    EXPECT_EQ(s.secondsPerTile, 15);
    EXPECT_EQ(s.du, 0x10000);
    const floorscroll_t before = s;
    UpdateFloorTexScroll();
    EXPECT_EQ(s.timer, before.timer);
    EXPECT_EQ(s.offset[0], before.offset[0]);
    tics = 1;
}

// The pickup test runs inside the frame, before the static is drawn: a
// bonus stood on is gone from this very frame.
TEST_F(StaticShapes, BonusTakenInTheFrameIsNotDrawn)
{
    PlaceStatic(24, 22, FL_BONUS);
    Camera(23.9, 22.5, 0);
    Draw();
    EXPECT_EQ(statat[24][22], nullptr);
    EXPECT_EQ(Pixel(160, 150), kFloor);
}

} // namespace
