// The bow's arrows and the archer boss's: the launch and its fan, straight
// and ballistic flight, hits on actors and on the player, breaking on a wall
// switch, and the reveal of the player's hidden arrows.
#include <gtest/gtest.h>

#include <cmath>

#include "actors/tq_act2.h"
#include "actors/tq_skelbin.h"
#include "engine/qe_rnd.h"
#include "engine/tq_params.h"
#include "engine/tq_view.h"
#include "play/tq_extrastate.h"
#include "player/tq_agent.h"
#include "render/tq_draw.h"
#include "tests/arrow_fixture.h"

namespace {

using arrowtest::Actor;
using arrowtest::Bare;
using arrowtest::DrawTiles;
using arrowtest::Place;
using arrowtest::Sounds;
using arrowtest::Tiles;
namespace V = SkelbinProjVariant;

// The weapon slot that fires a variant.
weapontype WeaponOf(V::e v)
{
    for (int w = 0; w < wp_max; ++w)
        if (weapinfo[w].isskelbin && weapinfo[w].skelbinProjVariant == v)
            return weapontype(w);
    return wp_none;
}

class Arrows : public testing::Test {
protected:
    playtest::QuietStatusBar quietBar;
    Sounds sounds;

    void SetUp() override
    {
        BuildTables();
        playtest::ResetLevel(10, 20);
        ASSERT_TRUE(sounds.Start({SKELBINBREAKSND, SKELBINHITSND, SKELBINFLIGHTSND, TEODRICIMPALEDSND,
                                  ATKPISTOLSND, ATKMACHINEGUNSND}));
        tics = 1;
        godmode = 0;
        madenoise = 0;
        gamestate.health = 100;
    }
    void TearDown() override
    {
        tics = 1;
        madenoise = 0;
        sounds.Stop();
    }

    // The player fires `v` from where he stands, facing `fineangle`; the last
    // arrow of the shot.
    static objtype* Shoot(V::e v, int fineangle)
    {
        gamestate.weapon = WeaponOf(v);
        player->fineangle = int16_t(fineangle);
        player->angle = int16_t(fineangle / 10);
        SkelbinProjectile_Launch(player);
        return newobj;
    }
    // An archer boss choosing `v`.
    static objtype* Archer(double x, double y, V::e v)
    {
        objtype* boss = Actor(x, y, druvekobj);
        boss->u.druvek.skelbinProjVariant = v;
        return boss;
    }
    // Flies until the arrow leaves its flight state (or `limit` tics pass).
    static int FlyOut(objtype* ob, int limit = 400)
    {
        const statetype* flight = ob->state;
        int t = 0;
        while (ob->id && ob->state == flight && t < limit) {
            T_SkelbinProjectile(ob);
            ++t;
        }
        return t;
    }
};

TEST_F(Arrows, TheTripleArrowFansOutAroundTheAim)
{
    gamestate.skelbinatk_numoids = 0;
    Shoot(V::tripleArrow, 50);
    ASSERT_EQ(gamestate.skelbinatk_numoids, 3);
    const int expected[3][2] = {{3570, 357}, {50, 5}, {130, 13}};
    for (int k = 0; k < 3; ++k) {
        SCOPED_TRACE(k);
        objtype* ob = &objlist[gamestate.skelbinatk_oids[k]];
        EXPECT_EQ(ob->fineangle, expected[k][0]);
        EXPECT_EQ(ob->angle, expected[k][1]);
        EXPECT_EQ(ob->state, &s_arrow);
        EXPECT_EQ(ob->obclass, skelbinobj);
        EXPECT_EQ(ob->flags, FL_NEVERMARK);
        EXPECT_EQ(ob->speed, 0x2000);
        EXPECT_EQ(ob->heightoff, -0x1999);
        EXPECT_EQ(ob->projShooter, player->id);
        EXPECT_TRUE(ob->invisible);  // until the bow's release frame
        T_SkelbinProjectile(ob);
        EXPECT_GT(ob->x, player->x);
    }
    // Each on its own line: south of east, a little and more north of east.
    const fixed y0 = objlist[gamestate.skelbinatk_oids[0]].y, y1 = objlist[gamestate.skelbinatk_oids[1]].y,
                y2 = objlist[gamestate.skelbinatk_oids[2]].y;
    EXPECT_GT(y0, player->y);
    EXPECT_LT(y1, player->y);
    EXPECT_LT(y2, y1);
}

TEST_F(Arrows, AStepIsLimitedToHalfATile)
{
    struct Case {
        int32_t speed;
        int frameTics;
        fixed moved;
    } cases[] = {
        {0x4000, 10, 0x8000},   // 2.5 tiles asked: half a tile
        {0x2000, 5, 0xA000},    // 0.625 tile: under the limit's length, left alone
        {0x2000, 1, 0x2000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.frameTics);
        playtest::ResetLevel(10, 20);
        objtype* ob = Shoot(V::arrow, 0);
        ob->speed = c.speed;
        tics = c.frameTics;
        T_SkelbinProjectile(ob);
        EXPECT_EQ(ob->x - player->x, c.moved);
        EXPECT_EQ(ob->y, player->y);
    }
}

TEST_F(Arrows, BallisticKindsFallAndEndOnTheFloor)
{
    struct Case {
        V::e v;
        const statetype* after;  // null: removed
    } cases[] = {{V::dart, &s_dartcloud1}, {V::stickyArrow, &s_rosearrowexpl1}, {V::droneArrow, nullptr}};
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.v));
        playtest::ResetLevel(10, 20);
        gamestate.ammo[wp_dronearrow] = 0;
        gamestate.ammolimit[wp_dronearrow] = 20;
        objtype* ob = Shoot(c.v, 0);
        EXPECT_EQ(ob->heightoff, 0);
        EXPECT_NEAR(ob->phys.v.v[0], 13.125, 1e-12);
        fixed last = ob->heightoff;
        bool falling = true;
        while (ob->id && ob->state == skelbininfo[c.v].startState) {
            last = ob->heightoff;
            T_SkelbinProjectile(ob);
            falling = falling && (!ob->id || ob->state != skelbininfo[c.v].startState || ob->heightoff <= last);
        }
        EXPECT_TRUE(falling);
        // It broke in the tic it began at or under the floor mark, not before.
        EXPECT_LE(last, -0xCCCC);
        EXPECT_EQ(ob->id ? ob->state : nullptr, c.after);
        EXPECT_EQ(gamestate.ammo[wp_dronearrow], 0);  // the floor takes a drone: nothing given back
    }
}

TEST_F(Arrows, ActorsAreHitOnlyAheadAndOnlyWhenSeen)
{
    struct Case {
        const char* what;
        double dx, dy;  // the guard from the arrow, which flies east
        bool seen;
        bool hit;
    } cases[] = {
        {"ahead", 0.5, 0.3, true, true},
        {"beside, a hair ahead", 0.01, 0.5, true, true},
        {"beside, a hair behind", -0.01, 0.5, true, false},
        {"behind", -0.5, 0.0, true, false},
        {"outside the hit box", 0.5, 0.6, true, false},
        {"not seen last frame", 0.5, 0.0, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        playtest::ResetLevel(10, 20);
        objtype* ob = Shoot(V::arrow, 0);
        Place(ob, 20.5, 20.5);
        objtype* guard = Actor(20.5 + c.dx, 20.5 + c.dy);
        guard->flags |= FL_ATTACKMODE;
        if (!c.seen)
            guard->flags &= ~FL_VISABLE;
        const fixed x0 = ob->x;
        EXPECT_EQ(SkelbinProjectile_CheckHit(ob, 0x2000, 0), c.hit);
        EXPECT_EQ(guard->hitpoints < 1000, c.hit);
        EXPECT_EQ(ob->x, x0);
    }
}

TEST_F(Arrows, DamageToActorsInAndOutOfAttackMode)
{
    // Not in attack mode: half the standing damage, which the hit doubles.
    objtype* ob = Shoot(V::arrow, 0);
    Place(ob, 20.5, 20.5);
    objtype* guard = Actor(21.0, 20.5);
    ASSERT_TRUE(SkelbinProjectile_CheckHit(ob, 0x2000, 0));
    EXPECT_EQ(guard->hitpoints, 1000 - 100);
    EXPECT_EQ(ob->state, nullptr);  // a normal arrow vanishes in its target
    EXPECT_TRUE(Sounds::PlaysAt(SKELBINHITSND, ob->x, ob->y, ob->id));
    EXPECT_EQ(madenoise, 0);  // the guard was not fighting

    // In attack mode: the random range, and the noise of the fight.
    for (int i = 0; i < 20; ++i) {
        objtype* shot = Shoot(V::arrow, 0);
        Place(shot, 20.5, 20.5);
        objtype* alert = Actor(21.0, 20.5);  // takes the tile from the one before
        alert->flags |= FL_ATTACKMODE;
        madenoise = 0;
        ASSERT_TRUE(SkelbinProjectile_CheckHit(shot, 0x2000, 0));
        EXPECT_GE(1000 - alert->hitpoints, 45);
        EXPECT_LE(1000 - alert->hitpoints, 75);
        EXPECT_EQ(madenoise, 2);
    }
}

TEST_F(Arrows, TheLastCandidateHitWinsAndThePlayerComesLast)
{
    objtype* boss = Archer(10.5, 10.5, V::roseArrow);
    objtype* near = Actor(20.8, 20.5);
    objtype* far = Actor(21.0, 20.5);  // a later cell of the scan
    near->flags |= FL_ATTACKMODE;
    far->flags |= FL_ATTACKMODE;
    const auto roseArrow = [boss] {
        objtype* ob = Bare(20.5, 20.5, skelbinobj);
        ob->state = &s_rosearrow;
        ob->u.skelbinProjectile.variant = V::roseArrow;
        ob->projShooter = boss->id;
        return ob;
    };
    // Both actors are in the way: the rose arrow breaks on the later one.
    objtype* ob = roseArrow();
    ASSERT_TRUE(SkelbinProjectile_CheckHit(ob, 0x2000, 0));
    EXPECT_EQ(near->hitpoints, 1000);
    EXPECT_LT(far->hitpoints, 1000);
    EXPECT_EQ(ob->state, &s_rosearrowexpl1);
    // With the player in the box too, he is scanned last and takes the hit.
    far->hitpoints = 1000;
    Place(player, 20.9, 20.5);
    ob = roseArrow();
    ASSERT_TRUE(SkelbinProjectile_CheckHit(ob, 0x2000, 0));
    EXPECT_EQ(near->hitpoints, 1000);
    EXPECT_EQ(far->hitpoints, 1000);
    EXPECT_LT(gamestate.health, 100);
}

TEST_F(Arrows, ArcherArrowsPinAnIdlePlayerOnlyWhenPlain)
{
    struct Case {
        V::e v;
        bool idle;
        bool pinned;
        int minLost, maxLost;
    } cases[] = {
        {V::arrow, true, true, 15, 25},
        {V::arrow, false, false, 15, 25},
        {V::roseArrow, true, false, 15, 25},
        {V::fireArrow, true, false, 15, 25},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.v));
        playtest::ResetLevel(10, 20);
        sounds.HaltAll();
        gamestate.health = 100;
        gamestate.weapon = wp_knife;
        player->state = c.idle ? &s_player : &s_dummyobj;
        objtype* boss = Archer(5.5, 20.5, c.v);
        SkelbinProjectile_Launch(boss);
        objtype* ob = newobj;
        EXPECT_EQ(ob->angle, 0);  // aimed at the player, east
        EXPECT_FALSE(ob->invisible);
        Place(ob, 10.0, 20.5);
        ASSERT_TRUE(SkelbinProjectile_CheckHit(ob, 0x2000, 0));
        const int lost = 100 - gamestate.health;
        EXPECT_GE(lost, c.minLost);
        EXPECT_LE(lost, c.maxLost);
        EXPECT_EQ(player->state == &s_playerdrain, c.pinned);
        if (c.pinned) {
            EXPECT_EQ(gamestate.drainhptimes, 20);
            EXPECT_EQ(gamestate.drainhptics, 0);
            EXPECT_EQ(gamestate.drainhpoid, boss->id);
            EXPECT_GE(Sounds::ChannelOf(TEODRICIMPALEDSND), 0);
        }
    }
}

TEST_F(Arrows, TheShapeTestServesActorsThatAlwaysTakeIt)
{
    // A guard's picture turned to the player west of it; the arrow flies east
    // past its middle (torso) or past its edge (open texels), well inside
    // the hit radius either way.
    statetype standing = s_dummyobj;
    standing.shapenum = SPR_GRD_S_1;
    statetype nothingDrawn = standing;
    nothingDrawn.shapenum = 0;
    struct Case {
        const char* what;
        uint32_t flags;
        const statetype* state;
        double dy;
        bool hit;
    } cases[] = {
        {"always by shape, through the torso", FL_ALWAYSPROJHITSHAPE, &standing, 0.0, true},
        {"always by shape, past the edge", FL_ALWAYSPROJHITSHAPE, &standing, 0.46, false},
        {"always by shape, no picture", FL_ALWAYSPROJHITSHAPE, &nothingDrawn, 0.46, true},
        {"by shape only with the arrow's flag too", FL_PROJHITSHAPE, &standing, 0.46, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        playtest::ResetLevel(10, 20);
        Place(player, 15.5, 20.5);
        objtype* ob = Shoot(V::arrow, 0);
        Place(ob, 20.3, 20.5 + c.dy);
        objtype* target = Actor(20.5, 20.5);
        target->state = const_cast<statetype*>(c.state);
        target->flags |= c.flags | FL_ATTACKMODE;
        EXPECT_EQ(SkelbinProjectile_CheckHit(ob, 0x4000, 0), c.hit);
    }
}

TEST_F(Arrows, BreakingOnAWallSwitchFlipsItInsideItsWindow)
{
    struct Case {
        const char* what;
        V::e v;
        double dy;       // off the plate's centre line
        fixed heightoff; // the arrow's
        bool flips;
    } cases[] = {
        {"dead centre", V::arrow, 0.0, 0, true},
        {"low, as the bow shoots", V::arrow, 0.2, -0x1999, true},
        {"beside the plate", V::arrow, 0.3, 0, false},
        {"over the plate", V::arrow, 0.0, 0x8400, false},
        {"a rose arrow", V::roseArrow, 0.1, 0, true},
        {"a dart cannot", V::dart, 0.0, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        playtest::ResetLevel(10, 20);
        // The switch at (15, 10) faces west; its chain runs north into a door.
        DrawTiles(13, 8, {"..|", "..#", "..!"});
        tilemap[15][10] = 1;
        actorat[15][10] = ActorCell::Marker(1);
        wallpatch[15][10] = 128;
        playtest::SetCode(1, 15, 10, 92);
        doorobjlist[0].switchoperated = true;
        objtype* ob = Shoot(c.v, 0);
        Place(ob, 14.8, 10.5 + c.dy);
        ob->heightoff = c.heightoff;
        ASSERT_EQ(FlyOut(ob), 1);
        EXPECT_EQ(ob->projHit.wallPos, vxlib::vec2i(15, 10));
        EXPECT_EQ(wallpatch[15][10], c.flips ? 120 : 128);
        EXPECT_EQ(doorobjlist[0].action, c.flips ? dr_opening : dr_closed);
    }
}

TEST_F(Arrows, BreakingPlaysAtTheArrowAndStopsItsFlightSound)
{
    DrawTiles(12, 20, {"#"});
    objtype* ob = Shoot(V::arrow, 0);
    EXPECT_GT(ob->soundPosChannel, 0);
    EXPECT_TRUE(Sounds::PlaysAt(SKELBINFLIGHTSND, ob->x, ob->y, ob->id));
    FlyOut(ob);
    EXPECT_EQ(ob->state, &s_skelbinbreak1);
    EXPECT_EQ(ob->soundPosChannel, 0);
    EXPECT_LT(Sounds::ChannelOf(SKELBINFLIGHTSND), 0);
    EXPECT_TRUE(Sounds::PlaysAt(SKELBINBREAKSND, ob->x, ob->y, ob->id));
    EXPECT_EQ(madenoise, 2);
    EXPECT_FALSE(ob->invisible);
    EXPECT_EQ(ob->speed, 0);
}

TEST_F(Arrows, TheRevealSwingsHiddenArrowsWithThePlayer)
{
    Place(player, 20.5, 20.5);
    gamestate.skelbinatk_numoids = 0;
    objtype* ob = Shoot(V::arrow, 0);
    for (int t = 0; t < 16; ++t)
        T_SkelbinProjectile(ob);
    EXPECT_EQ(ob->x, Tiles(22.5));
    // The player has turned north and stepped back while the arrow flew hidden.
    player->fineangle = 900;
    player->angle = 90;
    Place(player, 20.5, 21.5);
    SkelbinAtk_Reveal();
    EXPECT_TRUE(ob->invisible);
    EXPECT_EQ(ob->speed, 0x4000);
    T_SkelbinProjectile(ob);  // a quarter tile more, then the swing
    EXPECT_FALSE(ob->invisible);
    EXPECT_FALSE(ob->u.skelbinProjectile.reveal);
    EXPECT_EQ(ob->fineangle, 900);
    EXPECT_EQ(ob->angle, 90);
    EXPECT_EQ(ob->x, player->x);
    EXPECT_EQ(ob->y, player->y - Tiles(2.25));
    T_SkelbinProjectile(ob);  // on north at the reveal speed
    EXPECT_EQ(ob->y, player->y - Tiles(2.5));
}

TEST_F(Arrows, ABossShotLeavesThePlayersHiddenArrowsListed)
{
    Place(player, 20.5, 20.5);
    gamestate.skelbinatk_numoids = 0;
    objtype* mine = Shoot(V::arrow, 0);
    SkelbinProjectile_Launch(Archer(30.5, 30.5, V::arrow));
    ASSERT_EQ(gamestate.skelbinatk_numoids, 1);
    SkelbinAtk_Reveal();
    EXPECT_TRUE(mine->u.skelbinProjectile.reveal);
    EXPECT_EQ(mine->speed, 0x4000);
}

TEST_F(Arrows, OnlyThePlayerAndTheArcherBossLaunch)
{
    objtype* guard = Actor(30.5, 30.5);
    const auto end = testenv::ExpectQuit([guard] { SkelbinProjectile_Launch(guard); });
    EXPECT_EQ(end.message, "This object cannot launch skelbin\n");
}

TEST_F(Arrows, RemovedArrowsLeaveTheRevealListInOrder)
{
    gamestate.skelbinatk_numoids = 0;
    Shoot(V::tripleArrow, 0);
    const int a = gamestate.skelbinatk_oids[0], c = gamestate.skelbinatk_oids[2];
    NewState(&objlist[gamestate.skelbinatk_oids[1]], nullptr);
    DoActor(&objlist[gamestate.skelbinatk_oids[1]]);
    ASSERT_EQ(gamestate.skelbinatk_numoids, 2);
    EXPECT_EQ(gamestate.skelbinatk_oids[0], a);
    EXPECT_EQ(gamestate.skelbinatk_oids[1], c);
    // A list a damaged saved game left longer than its four slots stays in them.
    gamestate.skelbinatk_numoids = 99;
    SkelbinAtk_Reveal();
    SkelbinAtk_ObjRemoved(&objlist[a]);
    EXPECT_EQ(gamestate.skelbinatk_numoids, 3);
}

} // namespace
