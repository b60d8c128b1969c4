// The movement test every projectile steps through, on small drawn maps, and
// the enemies' straight shots: launch, flight, the hit on the camera object.
#include <gtest/gtest.h>

#include <cmath>

#include "actors/tq_act2.h"
#include "actors/tq_anyactor.h"
#include "actors/tq_projectile.h"
#include "engine/qe_rnd.h"
#include "engine/tq_view.h"
#include "lighting/lt_lights.h"
#include "player/tq_agent.h"
#include "render/tq_draw.h"
#include "tests/arrow_fixture.h"

namespace {

using arrowtest::Bare;
using arrowtest::DrawTiles;
using arrowtest::Place;
using arrowtest::Tiles;

// Puts bare projectiles on a small level and calls their movement, snapping, launch and smoke
// functions directly, then reads back position, state and hit record. The tests share global game
// state: the player, the tic count, the newest object and the last attacker. Each test therefore
// starts from a reset level, and tests that loop over cases which could disturb one another reset
// it again per case.
class Projectiles : public testing::Test {
protected:
    playtest::QuietStatusBar quietBar;
    void SetUp() override
    {
        BuildTables();
        playtest::ResetLevel(40, 40);
        // One tic per call makes a speed equal to the distance moved: 0x2000 in 16.16 fixed point
        // is 0.125 tile.
        tics = 1;
    }
    void TearDown() override { tics = 1; }
};

TEST_F(Projectiles, TheMovementTestOnDrawnMaps)
{
    struct Case {
        const char* what;
        std::vector<std::string> rows;  // drawn from (10, 10)
        uint16_t doorPos;
        double x, y, mx, my;  // tiles
        // Both are 16.16 fixed point, so 0x10000 is one whole tile.
        fixed heightoff, projSize;
        bool free;
        bool hitWall;      // when stopped by a wall or door
        int wallX, wallY;  // ... and where; -1: projHit as it was
    };
    // The first two rows bracket the box's padding. A step to 11.86 is free and one to 11.91 is
    // blocked by the wall face at 12.0, so the padding lies between 0.09 and 0.14 tile. The door
    // rows cross, or stop short of, the mid-plane at 12.5. With the door at 0x8000, half open,
    // crossing at 0.3 along the tile passes and at 0.7 meets the panel.
    const Case cases[] = {
        // The padded box reaches the wall before the centre does.
        {"a wall ahead, box short of it", {"..#"}, 0, 11.80, 10.5, 0.06, 0, 0, 0, true, false, -1, -1},
        {"a wall ahead, box reaches it", {"..#"}, 0, 11.85, 10.5, 0.06, 0, 0, 0, false, true, 12, 10},
        {"a wall beside, not ahead", {"..", "#."}, 0, 10.5, 10.95, 0.10, 0, 0, 0, true, false, -1, -1},
        {"a wall ahead at the ceiling", {"..#"}, 0, 11.85, 10.5, 0.06, 0, 0x10000, 0, true, false, -1, -1},
        {"a wall ahead at the floor", {"..#"}, 0, 11.85, 10.5, 0.06, 0, -0x10000, 0, true, false, -1, -1},
        {"a barrel's box is larger", {"..#"}, 0, 11.10, 10.5, 0.06, 0, 0, 0xD800, false, true, 12, 10},
        // Doors stop on their mid-plane where they are closed.
        {"a closed door", {"..|"}, 0, 12.40, 10.2, 0.20, 0, 0, 0, false, false, 12, 10},
        {"a closed door, near its far end", {"..|"}, 0, 12.40, 10.95, 0.20, 0, 0, 0, false, false, 12, 10},
        {"half open, crossing in the opening", {"..|"}, 0x8000, 12.40, 10.3, 0.20, 0, 0, 0, true, false, -1, -1},
        {"half open, crossing the panel", {"..|"}, 0x8000, 12.40, 10.7, 0.20, 0, 0, 0, false, false, 12, 10},
        {"in the door tile, short of the plane", {"..|"}, 0, 12.10, 10.7, 0.20, 0, 0, 0, true, false, -1, -1},
        {"a door passed north-south", {"-"}, 0, 10.3, 10.40, 0, 0.2, 0, 0, false, false, 10, 10},
        {"wide open", {"..|"}, 0xFFFF, 12.40, 10.7, 0.20, 0, 0, 0, true, false, -1, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        playtest::ResetLevel(40, 40);
        DrawTiles(10, 10, c.rows, c.doorPos);
        objtype* ob = Bare(c.x, c.y, rocketobj);
        ob->heightoff = c.heightoff;
        ob->projSize = c.projSize;
        // The record starts with values that no blocked row expects together: a door must turn
        // hitWall to false, and a wall or door must replace (5, 5). A free move has to leave both
        // untouched, which the else branch below checks.
        ob->projHit.hitWall = true;
        ob->projHit.wallPos = vxlib::vec2i(5, 5);
        EXPECT_EQ(ProjectileTryMove(ob, Tiles(c.mx), Tiles(c.my), false), c.free);
        if (c.wallX >= 0) {
            EXPECT_EQ(ob->projHit.hitWall, c.hitWall);
            EXPECT_EQ(ob->projHit.wallPos, vxlib::vec2i(c.wallX, c.wallY));
        } else {
            EXPECT_TRUE(ob->projHit.hitWall);
            EXPECT_EQ(ob->projHit.wallPos, vxlib::vec2i(5, 5));
        }
    }
}

TEST_F(Projectiles, OffTheMapIsBlockedAndKeepsTheLastHit)
{
    // The centre ends at 63.92 or 0.03, still inside the map, so it is the padding around it that
    // crosses the edge. No tile exists there to report, which is why the earlier hit must survive.
    for (double x : {63.9, 0.05}) {
        SCOPED_TRACE(x);
        objtype* ob = Bare(x, 10.5, rocketobj);
        ob->projHit.hitWall = false;
        ob->projHit.wallPos = vxlib::vec2i(7, 8);
        // The step points outward on either side: east from 63.9, west from 0.05.
        EXPECT_FALSE(ProjectileTryMove(ob, x > 32 ? Tiles(0.02) : -Tiles(0.02), 0, true));
        EXPECT_FALSE(ob->projHit.hitWall);
        EXPECT_EQ(ob->projHit.wallPos, vxlib::vec2i(7, 8));
    }
}

TEST_F(Projectiles, BlockingStaticsStopAndBreakOnlyWhenAsked)
{
    // The pane's plane at x = 12.5 lies between the start at 12.4 and the end at 12.6, so the step
    // crosses it in every case. Only the flag, the damage argument and the height decide the
    // result.
    constexpr int kX = 12, kY = 10;
    struct Case {
        const char* what;
        uint32_t extraFlags;
        bool damage;
        fixed heightoff;
        bool free;
        int shape;  // the static's picture afterwards
    } cases[] = {
        {"stops, left whole", 0, false, 0, false, SPR_GLASS},
        {"stops and breaks", 0, true, 0, false, SPR_GLASS_BROKEN},
        {"breaks low below the middle", 0, true, -0x4000, false, SPR_GLASS_BROKENLOWER},
        {"passes a static that lets projectiles through", FL_NOPROJHIT, true, 0, true, SPR_GLASS},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        playtest::ResetLevel(40, 40);
        playtest::SetCode(1, kX, kY, 134);
        statobj_t* glass = SpawnStatic(kX, kY, 220);  // a pane across the tile, x = 12.5
        ASSERT_NE(glass, nullptr);
        // Added after spawning, so the static keeps its own flags and differs only in letting
        // projectiles by. The last case also asks for damage, showing that a static which is
        // passed is not broken either.
        glass->flags |= c.extraFlags;
        objtype* ob = Bare(12.4, 10.5, rocketobj);
        ob->heightoff = c.heightoff;
        EXPECT_EQ(ProjectileTryMove(ob, Tiles(0.2), 0, c.damage), c.free);
        ASSERT_NE(statat[kX][kY], nullptr);
        EXPECT_EQ(statat[kX][kY]->shapenum, c.shape);
    }
}

TEST_F(Projectiles, SnapsOntoABoxFaceAndOntoATarget)
{
    // Flying east, the projectile is set 0.1 tile before the west face of tile 12, at 11.9. Its y
    // stays as it was, and tilex must follow the new x to 11.
    objtype* ob = Bare(10.5, 10.5, skelbinobj);
    ProjectileSnapToBox(ob, 12, 10, Tiles(0.5), 0);  // flying east into tile (12, 10)
    EXPECT_EQ(ob->x, Tiles(11.9));
    EXPECT_EQ(ob->y, Tiles(10.5));
    EXPECT_EQ(ob->heightoff, 0);
    EXPECT_EQ(ob->tilex, 11);

    objtype* target = Bare(20.5, 20.5, guardobj);
    target->heightoff = -0x8000;
    Place(ob, 20.5, 19.5);  // north of the target
    // The first snap keeps the side the projectile came from: it was due north, so it ends 0.3
    // tile north of the target, at 20.5 - 0.3 = 20.2, and takes over the target's height.
    ProjectileSnapToObj(ob, target);
    EXPECT_EQ(ob->x, Tiles(20.5));
    EXPECT_EQ(ob->y, Tiles(20.2));
    EXPECT_EQ(ob->heightoff, -0x8000);
    // The offset stays where it was first taken, wherever the target goes.
    Place(target, 30.5, 30.5);
    // By now the projectile is far to the northwest of the moved target. An offset worked out
    // afresh would be diagonal, so landing at exactly (30.5, 30.2) shows that the stored one is
    // reused.
    ProjectileSnapToObj(ob, target);
    EXPECT_EQ(ob->x, Tiles(30.5));
    EXPECT_EQ(ob->y, Tiles(30.2));
    EXPECT_EQ(ob->tiley, 30);
}

TEST_F(Projectiles, EveryDirectionIsLimitedToATileATic)
{
    for (int angle : {0, 90, 180, 270}) {
        SCOPED_TRACE(angle);
        playtest::ResetLevel(40, 40);
        // Keeps the player well away from the flight path, so that a hit cannot end the move.
        Place(player, 5.5, 5.5);
        objtype* ob = Bare(30.5, 30.5, arrowobj);
        ob->state = &s_sabrecarrow;
        ob->angle = int16_t(angle);
        ob->speed = 0x30000;  // three tiles a tic, asked
        T_Projectile(ob);
        // Along an axis one of the two differences is zero, so their sum is the distance flown. It
        // must be one tile, 0x10000, not the three asked for. This shortcut would not hold for a
        // diagonal angle.
        EXPECT_EQ(std::abs(ob->x - Tiles(30.5)) + std::abs(ob->y - Tiles(30.5)), 0x10000);
    }
}

TEST_F(Projectiles, TheCameraObjectIsHitWithinItsReachUnlessTheStepIsBlocked)
{
    // startX is the distance wanted after the step, plus the 0.125 tile of the step itself. The
    // first two rows straddle the reach: 0xBFFF away still hits, while 0xC000, exactly 0.75 tile,
    // does not. In the blocked row the step would have ended 0.375 tile from the player, well
    // within reach, so only the wall can explain the missing damage.
    struct Case {
        const char* what;
        classtype cls;
        double startX;  // flying east along the player's row, 0.125 tile a tic
        bool wall;      // a wall right ahead of the projectile
        bool hit;
        int minDamage, maxDamage;
    } cases[] = {
        {"ends 0xBFFF short", arrowobj, 40.5 - 0xBFFF / 65536.0 - 0.125, false, true, 10, 17},
        {"ends 0xC000 short", arrowobj, 40.5 - 0xC000 / 65536.0 - 0.125, false, false, 0, 0},
        {"a missile", missileobj, 40.0, false, true, 30, 61},
        {"blocked in the same tic", arrowobj, 40.0, true, false, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        playtest::ResetLevel(40, 40);
        gamestate.health = 100;
        if (c.wall)
            DrawTiles(40, 40, {"#"});  // the player's own tile, walled: the projectile stops short
        objtype* shooter = arrowtest::Actor(30.5, 40.5, bowninjaobj);
        objtype* ob = Bare(c.startX, 40.5, c.cls);
        ob->state = &s_sabrecarrow;
        ob->speed = 0x2000;
        ob->projShooter = shooter->id;
        // Cleared so that an attacker left by an earlier case cannot satisfy the check below.
        LastAttacker = nullptr;
        T_Projectile(ob);
        const int lost = 100 - gamestate.health;
        if (c.hit) {
            EXPECT_GE(lost, c.minDamage);
            EXPECT_LE(lost, c.maxDamage);
            EXPECT_EQ(LastAttacker, shooter);
            // An arrow is gone; a missile bursts.
            EXPECT_EQ(ob->state, c.cls == missileobj ? &Missile::s_boom1 : nullptr);
        } else {
            EXPECT_EQ(lost, 0);
            // The two misses differ: the arrow that fell short flies on and keeps its state, while
            // the blocked one has none left.
            EXPECT_EQ(ob->state == nullptr, c.wall);  // an arrow stopped by a wall is removed
        }
    }
}

TEST_F(Projectiles, AShooterThatIsGoneLeavesTheProjectileAsTheAttacker)
{
    // The projectile holds its shooter's id, not a pointer, so a removed shooter is looked up as
    // null. The hit must then be credited to the projectile itself.
    objtype* shooter = arrowtest::Actor(30.5, 40.5, bowninjaobj);
    objtype* ob = Bare(40.0, 40.5, arrowobj);
    ob->state = &s_sabrecarrow;
    ob->speed = 0x2000;
    ob->projShooter = shooter->id;
    RemoveObj(shooter);
    EXPECT_EQ(Object_ProjShooter(ob), nullptr);
    T_Projectile(ob);
    // Compares the pointers only; the arrow has already hit and is not read again.
    EXPECT_EQ(LastAttacker, ob);
}

// Adds running sounds to the fixture, and a registry slot, 900, through which a case can give the
// shooter its own record.
class Launching : public Projectiles {
protected:
    arrowtest::Sounds sounds;
    void SetUp() override
    {
        Projectiles::SetUp();
        ASSERT_TRUE(sounds.Start({ATKPISTOLSND, MISSILEFIRESND}));
    }
    void TearDown() override
    {
        // The slot may still point at a record that was local to the test's loop, so it is emptied
        // before anything else can look it up.
        anyactorseam::Set(900, nullptr);
        sounds.Stop();
        Projectiles::TearDown();
    }
    // A speed that neither built-in launch uses, so finding it on the projectile proves the hook
    // ran, and ran after the default speed was set.
    static void HookLaunch(objstruct*, objstruct* proj) { proj->speed = 0x1234; }
};

TEST_F(Launching, ByClassAndRegistryRecord)
{
    // The last row names the bow ninja as its base yet expects a rocket and the missile sound: a
    // record with its own launch does not borrow the base's arrow.
    struct Case {
        const char* what;
        classtype cls;
        bool registered, hook;
        classtype base;
        classtype projClass;
        int32_t speed;
        soundnames sound;
    } cases[] = {
        {"a bow ninja", bowninjaobj, false, false, nothing, arrowobj, 0x3000, ATKPISTOLSND},
        {"any other class", willobj, false, false, nothing, rocketobj, 0x2000, MISSILEFIRESND},
        {"a record lending the bow ninja", anyactorobj, true, false, bowninjaobj, arrowobj, 0x3000, ATKPISTOLSND},
        {"a record with its own launch", anyactorobj, true, true, bowninjaobj, rocketobj, 0x1234, MISSILEFIRESND},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        playtest::ResetLevel(40, 40);
        // Silences the previous case, whose sound could otherwise pass for this one.
        sounds.HaltAll();
        AnyActor_t record{};
        record.actorBaseObClass = c.base;
        record.actorLaunch = c.hook ? HookLaunch : nullptr;
        anyactorseam::Set(900, c.registered ? &record : nullptr);
        objtype* shooter = arrowtest::Actor(30.5, 38.5, c.cls);  // the player at (40.5, 40.5)
        // Ties the shooter to the record in slot 900; in the first two rows that slot is empty and
        // the class alone decides.
        shooter->tile = 900;
        shooter->ticscale = 1;
        T_Launch(shooter);
        objtype* proj = newobj;
        ASSERT_NE(proj, shooter);
        EXPECT_EQ(proj->state, &s_sabrecarrow);
        EXPECT_EQ(proj->obclass, c.projClass);
        EXPECT_EQ(proj->speed, c.speed);
        EXPECT_EQ(proj->projShooter, shooter->id);
        EXPECT_EQ(proj->x, shooter->x);
        // The player is 10 tiles east and 2 south, which gives -11.3 degrees, or 348.7 after
        // wrapping, cut to 348.
        EXPECT_EQ(proj->angle, 348);  // atan2(-2, 10) south of east
        EXPECT_EQ(proj->dir, nodir);
        EXPECT_TRUE(proj->flags & FL_NEVERMARK);
        EXPECT_EQ(proj->active, ac_yes);
        EXPECT_TRUE(arrowtest::Sounds::PlaysAt(c.sound, proj->x, proj->y, proj->id));
    }
}

TEST_F(Projectiles, AMissilesLightTravelsWithItAndGoesOutWithIt)
{
    Place(player, 5.5, 5.5);
    objtype* ob = Bare(20.5, 20.5, missileobj);
    ob->state = &s_sabrecarrow;
    ob->speed = 0x2000;
    // The first flight tic both creates the light and moves it: its x must equal the projectile's
    // position after the step, not before.
    T_RocketProjectile(ob);
    ASSERT_NE(ob->lightId, 0);
    const LT_Light_t* light = LT_GetLightById(ob->lightId);
    ASSERT_NE(light, nullptr);
    EXPECT_EQ(light->state.cfg.x, ob->x);
    EXPECT_EQ(ob->x, Tiles(20.5) + 0x2000);
    // Kept in a local because the light is looked up again after the missile has been removed.
    const int id = ob->lightId;
    DrawTiles(21, 20, {"#"});
    // From 20.625 a half-tile step would reach 21.125, inside the wall just drawn at tile 21.
    ob->speed = 0x8000;
    ob->ticcount = 3;  // counting down its flight state, as in flight
    T_RocketProjectile(ob);  // bursts on the wall, its light still on it
    EXPECT_EQ(ob->state, &Missile::s_boom1);
    EXPECT_EQ(ob->lightId, id);
    // The burst runs out its frames; the missile and its light go together.
    tics = 1;
    // The limit of 40 tics makes a burst that never ends fail the checks below instead of hanging
    // the test. An id of 0 marks a removed object, which must not be run again.
    for (int i = 0; i < 40 && ob->id; ++i)
        DoActor(ob);
    EXPECT_EQ(ob->id, 0);
    EXPECT_EQ(LT_GetLightById(id), nullptr);
}

TEST_F(Projectiles, SmokeRunsOutItsFramesAndGoes)
{
    for (classtype cls : {missileobj, gasballobj}) {
        SCOPED_TRACE(int(cls));
        playtest::ResetLevel(40, 40);
        objtype* ob = Bare(20.5, 20.5, cls);
        ob->heightoff = 0x3000;
        A_Smoke(ob);
        objtype* puff = newobj;
        EXPECT_EQ(puff->state, cls == missileobj ? &s_hsmoke1 : &s_gassmoke1);
        EXPECT_EQ(puff->obclass, inertobj);
        EXPECT_EQ(puff->heightoff, 0x3000);
        // Compared whole rather than bit by bit, so an extra flag on the puff fails too.
        EXPECT_EQ(puff->flags, FL_NEVERMARK | FL_ACTIVECINMODE);
        // 6 tics, then 3, 3 and 3: gone after 15.
        std::vector<int> changes;
        const statetype* was = puff->state;
        for (int t = 1; t <= 15 && puff->id; ++t) {
            DoActor(puff);
            if (!puff->id || puff->state != was) {
                // Records the tic of each state change and counts the removal as the last one, so
                // four frames of 6, 3, 3 and 3 tics give 6, 9, 12 and 15.
                changes.push_back(t);
                was = puff->id ? puff->state : nullptr;
            }
        }
        EXPECT_EQ(changes, (std::vector<int>{6, 9, 12, 15}));
        EXPECT_EQ(puff->id, 0);
    }
}

} // namespace
