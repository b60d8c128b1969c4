// Barrels as the state machine runs them: free barrels pushed and rolling,
// tilted by a rolling world, stopped by what they meet; barrels knocked out
// of their holders, their flight and landing; breaking.
#include <gtest/gtest.h>

#include <cmath>

#include "actors/tq_act2.h"
#include "actors/tq_anyactor.h"
#include "actors/tq_props.h"
#include "engine/qe_rnd.h"
#include "engine/tq_view.h"
#include "play/tq_game.h"
#include "play/tq_levelinfo.h"
#include "render/tq_draw.h"
#include "tests/play_fixture.h"
#include "tests/yard_fixture.h"

namespace {

class Barrels : public testing::Test {
protected:
    void SetUp() override
    {
        AnyActor_Init();
        BuildTables();  // the flight reads the sine table
        playtest::ResetLevel(10, 10);
        *LevelSpec::singleton() = LevelSpec();
        camobj = player;
        player->pitchangle = 0;
        gamestate.difficulty = 2;
        ingame = false;
        tics = 1;
    }
    void TearDown() override { *LevelSpec::singleton() = LevelSpec(); }
    static objtype* Spawn(int code, int x, int y) { return yardtest::Spawn(code, x, y); }
    static void Frames(objtype* ob, int n) { yardtest::Frames(ob, n); }
    // The seconds one frame of `tics` counts for.
    static double Dt() { return double(tics * 100 / GetBrakTicRate()) / 1000.0; }
};

TEST_F(Barrels, APushAcceleratesOnlyAlongTheHeadingWhateverItsSize)
{
    const struct {
        const char* name;
        int pushx, pushy;
        double vy;  // tiles a second after one frame: the heading is north, -y
    } pushes[] = {
        {"along", 0, -0x200, -2.0}, {"along, hard", 0, -0x8000, -2.0}, {"against", 0, 0x3000, 2.0},
        {"across", 0x4000, 0, 0.0}, {"diagonal", 0x1000, -0x1000, -2.0 * std::sqrt(0.5)},
    };
    for (const auto& p : pushes) {
        SCOPED_TRACE(p.name);
        playtest::ResetLevel(10, 10);
        objtype* barrel = Spawn(338, 30, 30);
        EXPECT_EQ(barrel->u.tinbarrel.angularPos, 90.0);
        barrel->pushMove = vxlib::vec2i(p.pushx, p.pushy);
        Frames(barrel, 1);
        EXPECT_NEAR(barrel->phys.v.v[1], p.vy * Dt(), 1e-9);
        EXPECT_NEAR(barrel->phys.v.v[0], 0.0, 1e-9);
        EXPECT_EQ(barrel->pushMove, vxlib::vec2i(0, 0));
        EXPECT_EQ(barrel->angle, 0);  // 90 + 270
    }
}

TEST_F(Barrels, ARollingBarrelKeepsItsSpeedUntilAWallStopsItDead)
{
    playtest::DrawTiles(26, 24, {"#########"});
    objtype* barrel = Spawn(339, 30, 30);  // wooden: it turns its frames as it rolls
    for (int i = 0; i < 50; ++i) {
        barrel->pushMove = vxlib::vec2i(0, -0x1000);
        Frames(barrel, 1);
    }
    const double v = barrel->phys.v.v[1];
    EXPECT_NEAR(v, -2.0 * 50 * Dt(), 1e-9);
    ASSERT_LT(v, 0);
    bool animated = false;
    for (int i = 0; i < 5000 && barrel->phys.v.v[1] != 0; ++i) {
        EXPECT_EQ(barrel->phys.v.v[1], v);
        Frames(barrel, 1);
        animated |= barrel->state == &s_woodbarrelani;
    }
    EXPECT_TRUE(animated);
    EXPECT_EQ(barrel->phys.v.v[1], 0.0);
    // It stopped short of the wall on row 24, nearer than its size.
    EXPECT_EQ(barrel->tiley, 25);
    EXPECT_GE(barrel->y, (25 << 16) + 0xD800 - 0x10000);
    const fixed y = barrel->y;
    Frames(barrel, 100);
    EXPECT_EQ(barrel->y, y);
}

TEST_F(Barrels, ActorsAndThePlayerBlockARollingBarrel)
{
    objtype* barrel = Spawn(338, 30, 30);
    playtest::Place(player, 30.5, 28.7);  // north of it, in its way
    barrel->phys.v = vxlib::vec3f(0, -3.0, 0);
    Frames(barrel, 30);
    EXPECT_EQ(barrel->phys.v.v[1], 0.0);
    EXPECT_GE(barrel->y, player->y + 0xD800);  // stopped before the player came inside its reach

    playtest::Place(player, 10.5, 10.5);
    objtype* guard = Spawn(108, 30, 28);
    guard->state = &s_dummyobj;
    barrel->phys.v = vxlib::vec3f(0, -3.0, 0);
    Frames(barrel, 60);
    EXPECT_EQ(barrel->phys.v.v[1], 0.0);
    EXPECT_GE(barrel->y, guard->y + 0xD800 - 0x800);
}

TEST_F(Barrels, OnlyAWorldThatRollsPullsABarrelDownhill)
{
    objtype* barrel = Spawn(338, 30, 30);
    player->pitchangle = 20;
    Frames(barrel, 3);
    EXPECT_EQ(barrel->phys.v.v[1], 0.0);
    LevelSpec::singleton()->roll = Roll::sky;
    Frames(barrel, 3);
    EXPECT_EQ(barrel->phys.v.v[1], 0.0);
    LevelSpec::singleton()->roll = Roll::world;
    Frames(barrel, 1);
    EXPECT_NEAR(std::fabs(barrel->phys.v.v[1]), 8.0 * std::sin(20 * 3.14159265358979 / 180) * Dt(), 1e-9);
}

// Knocked from its holder, the barrel flies along the axis nearest to the
// line from the player; at exactly 45 degrees the larger angle's axis wins.
TEST_F(Barrels, AHolderThrowsItsBarrelAlongTheNearestAxis)
{
    const struct {
        double px, py;  // the player
        int angle;
    } cases[] = {
        {30.5, 33.5, 90},   // south of it: north
        {27.5, 30.5, 0},    // west: east
        {28.5, 31.5, 0},    // 26.6 degrees: east
        {28.5, 32.5, 90},   // 45 degrees: north
        {32.5, 32.5, 180},  // 135 degrees: west
        {32.5, 29.5, 180},  // 206.6 degrees: west
        {31.5, 28.5, 270},  // 243.4 degrees: south
        {29.5, 28.5, 270},  // 296.6 degrees: south
        {28.5, 29.5, 0},    // 333.4 + 45 past a whole turn: east
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.px << "," << c.py);
        playtest::ResetLevel(10, 10);
        objtype* holder = Spawn(382, 30, 30);
        playtest::Place(player, c.px, c.py);
        Frames(holder, 2);
        EXPECT_EQ(holder->state, &s_tinbarrelinholder);  // not pushed: waits
        holder->pushMove = vxlib::vec2i(1, 0);
        Frames(holder, 1);
        EXPECT_EQ(holder->state, &s_tinbarrelinholderfree);
        EXPECT_TRUE(holder->flags & FL_NEVERMARK);
        EXPECT_FALSE(holder->flags & FL_BLOCKING);
        objtype* proj = newobj;
        ASSERT_EQ(proj->state, &s_tinbarrelproj);
        EXPECT_EQ(proj->angle, c.angle);
        EXPECT_EQ(proj->fineangle, c.angle * 10);
        EXPECT_EQ(proj->obclass, inertobj);
    }
}

TEST_F(Barrels, AThrownBarrelLandsAtAWallOrABlockingStaticAsAFreeOne)
{
    for (bool byStatic : {false, true}) {
        SCOPED_TRACE(byStatic);
        playtest::ResetLevel(10, 10);
        if (byStatic) {
            playtest::SetCode(1, 30, 25, 28);  // a crate: it blocks
            SpawnStatic(30, 25, 28 - 23);
        } else {
            tilemap[30][25] = 1;
            actorat[30][25] = ActorCell::Marker(1);
        }
        objtype* holder = Spawn(385, 30, 30);  // wood
        playtest::Place(player, 30.5, 32.5);
        holder->pushMove = vxlib::vec2i(0, -1);
        Frames(holder, 1);
        objtype* proj = newobj;
        ASSERT_EQ(proj->state, &s_woodbarrelproj);
        for (int i = 0; i < 500 && proj->obclass == inertobj && (proj->flags & FL_NEVERMARK); ++i)
            Frames(proj, 1);
        EXPECT_EQ(proj->state, &s_woodbarrel);
        EXPECT_EQ(proj->tile, 339);
        EXPECT_TRUE(proj->u.tinbarrel.isAnim);
        EXPECT_EQ(proj->u.tinbarrel.angularPos, 90.0);
        EXPECT_EQ(proj->tiley, 26);
        EXPECT_TRUE(proj->flags & FL_SHOOTABLE);
        // Landed, it is a free barrel: a hit breaks it.
        DamageActor(proj, 1, dmg_normal);
        EXPECT_EQ(proj->state, &s_woodbarrelbreak1);
    }
}

TEST_F(Barrels, AThrownBarrelHitsTheLastActorFoundButNotThePlayer)
{
    objtype* holder = Spawn(382, 30, 30);
    playtest::Place(player, 28.5, 30.5);  // west: it flies east
    // Both come within reach at the same step: the one on the later row is hit.
    objtype* first = Spawn(108, 32, 29);
    objtype* second = Spawn(108, 32, 31);
    for (objtype* g : {first, second}) {
        g->state = &s_dummyobj;
        g->flags |= FL_ATTACKMODE;
        g->hitpoints = 1000;
    }
    playtest::Place(first, 32.5, 29.99);
    playtest::Place(second, 32.5, 31.0);
    holder->pushMove = vxlib::vec2i(1, 0);
    Frames(holder, 1);
    objtype* proj = newobj;
    for (int i = 0; i < 200 && (proj->flags & FL_NEVERMARK); ++i)
        Frames(proj, 1);
    EXPECT_EQ(first->hitpoints, 1000);
    EXPECT_GE(1000 - second->hitpoints, 40);
    EXPECT_LE(1000 - second->hitpoints, 80);
    EXPECT_EQ(proj->state, &s_tinbarrel);
    EXPECT_EQ(proj->tile, 338);
}

TEST_F(Barrels, AnyHitBreaksAFreeBarrel)
{
    objtype* tin = Spawn(338, 30, 30);
    objtype* wood = Spawn(339, 32, 30);
    DamageActor(tin, 1, dmg_normal);
    DamageActor(wood, 1, dmg_arrow);
    EXPECT_EQ(tin->state, &s_tinbarrelbreak1);
    EXPECT_EQ(wood->state, &s_woodbarrelbreak1);
    EXPECT_FALSE(tin->flags & FL_BLOCKING);
    Frames(tin, 60);
    Frames(wood, 45);
    EXPECT_EQ(tin->state->tictime, 0);
    EXPECT_EQ(wood->state->tictime, 0);
    EXPECT_NE(tin->id, 0);
}

} // namespace
