// Gas balls and darts: the arc, the flight to where the camera object stood,
// hits and near misses, the close throw, the gas cloud's life and poison,
// and the green gas view fading frame by frame.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "actors/tq_act2.h"
#include "actors/tq_gasprojectile.h"
#include "actors/tq_skelbin.h"
#include "engine/tq_params.h"
#include "engine/tq_view.h"
#include "lighting/lt_lights.h"
#include "player/tq_agent.h"
#include "render/tq_draw.h"
#include "render/tq_vbuf.h"
#include "tests/arrow_fixture.h"

namespace {

using arrowtest::Actor;
using arrowtest::Bare;
using arrowtest::Place;
using arrowtest::Sounds;
using arrowtest::Tiles;

class Gas : public arrowtest::SoundLevel {
protected:
    void SetUp() override
    {
        Begin(40, 40, {GASPROJHITSND, MISSILEHITSND}, 1000);
        PL_ResetGasAttack();
    }
    void TearDown() override
    {
        PL_ResetGasAttack();
        SoundLevel::TearDown();
    }

    // A gas ball thrown east from (x, y) to land `dist` tiles away.
    static objtype* Ball(double x, double y, double dist, int angle = 0)
    {
        objtype* thrower = Bare(x, y, tillockobj);
        return GasProjectile_Throw(thrower, &s_gasball, gasballobj, angle, Tiles(dist));
    }
    // Flies until the projectile leaves its flight; the tics it took.
    static int FlyOut(objtype* ob, statefunc think, int limit = 2000)
    {
        const statetype* flight = ob->state;
        int t = 0;
        while (ob->state == flight && t < limit) {
            think(ob);
            ++t;
        }
        return t;
    }
    static fixed HeightAt(fixed targetDist, fixed dist)
    {
        GetNewActor();
        newobj->u.gasProjectile = {targetDist, kGasArcHeight, dist};
        EXPECT_TRUE(GasProjectile_RecomputeHeight(newobj));
        return newobj->heightoff;
    }
};

TEST_F(Gas, TheArcRisesToItsPeakAndComesDownAtTheTarget)
{
    // Throws across a room or two. Longer ones land a little high: the
    // slope is small and loses its low bits.
    for (double b : {0.5, 1.0, 4.0, 10.0, 20.0}) {
        SCOPED_TRACE(b);
        const fixed B = Tiles(b);
        EXPECT_EQ(HeightAt(B, 0), 0);
        EXPECT_NEAR(HeightAt(B, fixed(B / (1 + std::sqrt(2.0)))), kGasArcHeight, 0x80);
        EXPECT_NEAR(HeightAt(B, B), -kGasArcHeight, 0x200);
        // Past the peak it only falls.
        EXPECT_GT(HeightAt(B, B / 2), HeightAt(B, B * 3 / 4));
    }
}

TEST_F(Gas, AThrowFromOnTopOfTheTargetEndsAtOnceWhereItIs)
{
    // Squared, less than 2/256 of a tile is no distance in fixed point.
    for (fixed B : {0, 0xFF, 0x100, 0x1FF}) {
        SCOPED_TRACE(B);
        GetNewActor();
        newobj->u.gasProjectile = {B, kGasArcHeight, 0};
        EXPECT_FALSE(GasProjectile_RecomputeHeight(newobj));
    }
    // A dart thrown at a camera 1/512 tile away: a cloud where it started,
    // the player unhurt.
    objtype* thrower = Bare(20.5, 20.5, ravelleobj);
    playtest::PlacePlayer(20, 20);
    player->x += 0x80;
    T_EnemyDartThrow(thrower);
    objtype* dart = newobj;
    EXPECT_EQ(dart->u.gasProjectile.targetDist, 0);  // squared to nothing
    T_EnemyDartProjectile(dart);
    EXPECT_EQ(dart->state, &s_dartcloud1);
    EXPECT_EQ(dart->x, thrower->x);
    EXPECT_EQ(gamestate.health, 1000);
    EXPECT_TRUE(Sounds::PlaysAt(MISSILEHITSND, dart->x, dart->y, dart->id));
}

TEST_F(Gas, ADartIsThrownAtTheCameraObject)
{
    objtype* thrower = Bare(10.5, 20.5, ravelleobj);
    thrower->ticscale = 2;
    playtest::PlacePlayer(14, 17);  // 4 east, 3 north: 5 tiles at 36.9 degrees
    T_EnemyDartThrow(thrower);
    objtype* dart = newobj;
    EXPECT_EQ(dart->state, &s_enemydart1);
    EXPECT_EQ(dart->ticcount, 2);
    EXPECT_EQ(dart->obclass, needleobj);
    EXPECT_EQ(dart->angle, 36);
    EXPECT_EQ(dart->dir, nodir);
    EXPECT_EQ(dart->speed, 0x2000);
    EXPECT_EQ(dart->flags, FL_NEVERMARK);
    EXPECT_EQ(dart->active, ac_yes);
    EXPECT_EQ(dart->x, thrower->x);
    EXPECT_EQ(dart->u.gasProjectile.targetDist, 0x50000);
    EXPECT_EQ(dart->u.gasProjectile.targetHeight, 0xCCCC);
    EXPECT_EQ(dart->u.gasProjectile.dist, 0);
}

TEST_F(Gas, AProjectileLandsWhereThePlayerStoodAndPassesOverHisHead)
{
    // Thrown at a player 5 tiles east who then steps aside: it comes down
    // on the spot, in 40 steps of an eighth of a tile.
    playtest::PlacePlayer(25, 20);
    objtype* thrower = Bare(20.5, 20.5, tillockobj);
    objtype* ball = GasProjectile_Throw(thrower, &s_gasball, gasballobj, 0, GasProjectile_TargetDist(thrower, player));
    playtest::PlacePlayer(25, 23);
    EXPECT_EQ(FlyOut(ball, T_GasProjectile), 40);
    EXPECT_EQ(ball->state, &s_gasboom1);
    EXPECT_GE(ball->u.gasProjectile.dist, ball->u.gasProjectile.targetDist);
    EXPECT_NEAR(ball->x / 65536.0, 25.5, 0.125);
    EXPECT_EQ(gamestate.health, 1000);
    EXPECT_EQ(gamestate.gasattack_shadegen, 0);
    EXPECT_TRUE(Sounds::PlaysAt(GASPROJHITSND, ball->x, ball->y, ball->id));

    // A player under the peak of a 6-tile throw: over his head, still high.
    playtest::PlacePlayer(22, 20);
    player->x = Tiles(22.99);  // 2.49 tiles out, where the arc is highest
    ball = Ball(20.5, 20.5, 6.0);
    fixed lowestNearHim = 0x10000;
    while (ball->state == &s_gasball) {
        T_GasProjectile(ball);
        if (std::abs(ball->x - player->x) <= 0xBFFF)
            lowestNearHim = std::min(lowestNearHim, ball->heightoff);
    }
    EXPECT_GT(lowestNearHim, 0x5FFF);
    EXPECT_EQ(gamestate.health, 1000);
    EXPECT_NEAR(ball->x / 65536.0, 26.5, 0.125);
}

TEST_F(Gas, AHitHurtsAndTheBallTurnsTheViewGreenTheDartLeavesACloud)
{
    playtest::PlacePlayer(24, 20);
    objtype* thrower = Bare(20.5, 20.5, tillockobj);
    objtype* ball = GasProjectile_Throw(thrower, &s_gasball, gasballobj, 0, GasProjectile_TargetDist(thrower, player));
    FlyOut(ball, T_GasProjectile);
    EXPECT_EQ(ball->state, &s_gasboom1);
    EXPECT_GE(1000 - gamestate.health, 30);
    EXPECT_LE(1000 - gamestate.health, 61);
    EXPECT_LT(ball->u.gasProjectile.dist, ball->u.gasProjectile.targetDist);  // hit on the way down
    EXPECT_EQ(gamestate.gasattack_shadegen, 64);
    EXPECT_EQ(gamestate.gasattack_tics, 10);
    EXPECT_EQ(LastAttacker, ball);

    gamestate.health = 1000;
    PL_ResetGasAttack();
    T_EnemyDartThrow(thrower);
    objtype* dart = newobj;
    FlyOut(dart, T_EnemyDartProjectile);
    EXPECT_EQ(dart->state, &s_dartcloud1);
    EXPECT_GE(1000 - gamestate.health, 30);
    EXPECT_EQ(gamestate.gasattack_shadegen, 0);
    EXPECT_TRUE(Sounds::PlaysAt(MISSILEHITSND, dart->x, dart->y, dart->id));
}

TEST_F(Gas, AStepIsATileAtMostGoingWestAsGoingEast)
{
    tics = 10;  // 1.25 tiles asked for
    for (int angle : {0, 90, 180, 270}) {
        SCOPED_TRACE(angle);
        objtype* ball = Ball(20.5, 20.5, 10.0, angle);
        const fixed x = ball->x, y = ball->y;
        T_GasProjectile(ball);
        EXPECT_EQ(std::abs(ball->x - x) + std::abs(ball->y - y), 0x10000);
    }
}

TEST_F(Gas, ACloudPoisonsEvery21TicsForSevenSecondsAndSparesTheAlertOnlyAtTheEnd)
{
    objtype* cloud = Bare(20.5, 20.5, needleobj);
    NewState(cloud, &s_dartcloud1);
    objtype* alert = Actor(21.5, 20.5);
    alert->flags |= FL_ATTACKMODE;
    objtype* standing = Actor(19.5, 20.5);
    playtest::PlacePlayer(20, 21);

    struct Hurt {
        int tic, alert, standing, player;
    };
    std::vector<Hurt> hurts;
    int alertHp = alert->hitpoints, standingHp = standing->hitpoints, health = gamestate.health, tic = 0;
    while (cloud->state && tic < 1000) {
        ++tic;
        T_GasCloud(cloud);
        const Hurt h{tic, alertHp - alert->hitpoints, standingHp - standing->hitpoints, health - gamestate.health};
        if (h.alert || h.standing || h.player)
            hurts.push_back(h);
        alertHp = alert->hitpoints;
        standingHp = standing->hitpoints;
        health = gamestate.health;
    }
    EXPECT_EQ(tic, 490);  // seven seconds at the usual rate
    ASSERT_EQ(hurts.size(), 23u);
    for (size_t k = 0; k < hurts.size(); ++k) {
        SCOPED_TRACE(hurts[k].tic);
        EXPECT_EQ(hurts[k].tic, int(21 * (k + 1)));
        EXPECT_EQ(hurts[k].standing, 6);  // 3, doubled for the unaware
        EXPECT_EQ(hurts[k].alert, hurts[k].player);
    }
    EXPECT_EQ(hurts.front().alert, 15);
    EXPECT_EQ(hurts[20].alert, 1);  // tic 441
    // The last sixteenth: nothing for the alert or the player.
    EXPECT_EQ(hurts[21].alert, 0);
    EXPECT_EQ(hurts[22].alert, 0);
}

TEST_F(Gas, ACloudDriftsToItsTileAndPoisonsOnlyInsideTheMap)
{
    objtype* cloud = Bare(0.2, 0.3, needleobj);
    NewState(cloud, &s_dartcloud1);
    cloud->heightoff = 0x4000;
    objtype* guard = Actor(1.05, 1.05);
    for (int t = 0; t < 21; ++t)
        T_GasCloud(cloud);
    EXPECT_EQ(guard->starthitpoints - guard->hitpoints, 6);
    for (int t = 0; t < 350; ++t)
        T_GasCloud(cloud);
    EXPECT_EQ(cloud->x, 0x8000);
    EXPECT_EQ(cloud->y, 0x8000);
    EXPECT_EQ(cloud->heightoff, 0);
}

// What the player sees after each frame of the gas view.
struct Look {
    int shade;
    LightTableId::e table;
    int attenuation;
    bool operator==(const Look&) const = default;
};

Look Now()
{
    return {gamestate.gasattack_shadegen, gamestate.lightTableId, LT()->distAttenuation};
}

TEST_F(Gas, TheGreenViewFadesIn64StepsOf10TicsAndASecondHitStartsItAgain)
{
    const Look normal{0, LightTableId::normal, 5};
    EXPECT_EQ(Now(), normal);
    gamestate.gasattack_shadegen = 64;
    gamestate.gasattack_tics = 10;
    std::vector<Look> frames;
    for (int f = 0; f < 700; ++f) {
        PL_GasAttack();
        frames.push_back(Now());
    }
    EXPECT_EQ(frames[0], (Look{63, LightTableId::greenGas, 10}));
    EXPECT_EQ(frames[9], frames[0]);
    EXPECT_EQ(frames[10], (Look{62, LightTableId::greenGas, 9}));
    EXPECT_EQ(frames[629], (Look{1, LightTableId::greenGas, 0}));
    EXPECT_EQ(frames[630], (Look{0, LightTableId::normal, 0}));
    // The attenuation stays at 0 until the next reset.
    EXPECT_EQ(frames[699], frames[630]);
    PL_ResetGasAttack();
    EXPECT_EQ(Now(), normal);

    // A ball hits half-way through: back to 64, and green again on the next step.
    gamestate.gasattack_shadegen = 64;
    gamestate.gasattack_tics = 10;
    for (int f = 0; f < 300; ++f)
        PL_GasAttack();
    ASSERT_EQ(Now().shade, 34);
    VBufSetDefaultLightTable();  // to see the green selected again
    playtest::PlacePlayer(24, 20);
    objtype* ball = Ball(20.5, 20.5, 3.5);
    FlyOut(ball, T_GasProjectile);
    ASSERT_EQ(gamestate.gasattack_shadegen, 64);
    PL_GasAttack();
    EXPECT_EQ(Now(), (Look{63, LightTableId::greenGas, 10}));
    int more = 1;
    while (gamestate.gasattack_shadegen > 0 && more < 1000) {
        PL_GasAttack();
        ++more;
    }
    EXPECT_EQ(more, 631);
}

} // namespace
