// Ninjas and bow ninjas on small levels: when a leap is tried and what stops
// it, how high and long it flies and where it lands, arrows caught, spawns by
// difficulty and on patrol, and the deaths. The random table is positioned
// where a case needs a known draw.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "actors/tq_act2.h"
#include "actors/tq_hookkinds.h"
#include "actors/tq_anyactor.h"
#include "engine/qe_rnd.h"
#include "engine/tq_view.h"
#include "play/tq_extrastate.h"
#include "play/tq_game.h"
#include "player/tq_agent.h"
#include "tests/play_fixture.h"
#include "tests/yard_fixture.h"

namespace {

// Each constant is the code for the easiest difficulty, facing east. Adding 1, 2 or 3 turns the
// spawn north, west or south, and the spawn table below has the codes for difficulty 2 and 3 at 4
// and 8 less, as 366, 362 and 358.
constexpr int kNinjaStandEast = 366, kNinjaPatrolEast = 378, kBowStandEast = 522, kBowPatrolEast = 534;

// The tests work on global state: the level, the player, the random table's index and the tic
// count. Level() can be called again inside a test, so each row of a case table starts from a
// fresh map instead of inheriting what the row before placed or moved.
class Ninjas : public testing::Test {
protected:
    void SetUp() override
    {
        AnyActor_Init();
        BuildTables();
        Level(40, 30);
    }
    void TearDown() override
    {
        // These globals outlive the fixture, so they are put back here for whatever test runs next
        // in the same process.
        ingame = false;
        playstate = ex_stillplaying;
        godmode = 0;
    }
    static void Level(int x, int y)
    {
        playtest::ResetLevel(x, y);
        gamestate.health = 100;
        gamestate.difficulty = 3;
        ingame = true;
        viewsize = 21;  // the status bar hidden: no pictures are loaded
        playstate = ex_stillplaying;
        godmode = 1;
        // One tic a frame makes a frame count in Run() a tic count too, which the timing checks of
        // the flight rely on.
        tics = 1;
        rndindex = 0;
    }
    static objtype* Spawn(int code, int x, int y) { return yardtest::Spawn(code, x, y); }
    // Where a leap from the ninja's tile toward the player lands with the
    // random table at `index`: the three draws the leap takes.
    static vxlib::Point2i TargetAt(const objtype* ob, int index)
    {
        // The draws must come in the order the leap takes them: the fraction r, then the x offset,
        // then the y offset. They are separate initializers because the order of draws within one
        // call's arguments would be unspecified.
        rndindex = index;
        const double r = US_RndTRange(0.5, 1.0);
        const int ox = US_RndTRange(-3, 3), oy = US_RndTRange(-3, 3);
        // The table is rewound, so a tryLeap() that follows takes the same three draws and aims at
        // the tile returned here.
        rndindex = index;
        // The fraction is cut to a whole tile before the offset is added. With the ninja at 30,
        // the player at 44, r = 0.75 and ox = -3, x is int(40.5) - 3 = 37.
        return vxlib::vec2i(int(ob->tilex + (player->tilex - ob->tilex) * r) + ox,
                            int(ob->tiley + (player->tiley - ob->tiley) * r) + oy);
    }
    // A table position whose leap target `ok` accepts; -1 for none.
    static int IndexFor(const objtype* ob, const std::function<bool(vxlib::Point2i)>& ok)
    {
        // Every start position is tried once and the first that fits wins. Since TargetAt()
        // rewinds, the table is left standing at the index returned. Callers check for -1 before
        // they use the result.
        for (int i = 0; i < 256; ++i)
            if (ok(TargetAt(ob, i)))
                return i;
        return -1;
    }
    static bool InMap(vxlib::Point2i t) { return TileInMap(t.v[0], t.v[1]); }
    static void Run(objtype* ob, int n) { yardtest::Frames(ob, n); }
    // Flight data lies outside the object, in an array indexed by the object's slot in objlist.
    // The reference is to the live entry, so t read through it follows the flight from frame to
    // frame.
    static const ExtraState::ObjNinja& Flight(const objtype* ob) { return esWorld.objs[int(ob - objlist)].ninja; }
};

// ---- Leaps --------------------------------------------------------------------------

TEST_F(Ninjas, ALeapIsTriedOnTheFirstCallThenEveryFourthAndAFailedTryCounts)
{
    objtype* ninja = Spawn(kNinjaStandEast, 30, 30);
    // A player three tiles away is never leapt at: the first try fails.
    playtest::PlacePlayer(33, 30);
    // This failure is what starts the count: the three calls in the loop below are refused because
    // of it, not because of the distance, which has been mended by then.
    EXPECT_FALSE(Ninja::tryLeap(ninja));
    // Far now, with a landing that would do; the next three calls do not try.
    playtest::PlacePlayer(44, 30);
    // One search is enough, since neither the ninja nor the player moves until the leap succeeds.
    const int good = IndexFor(ninja, [&](vxlib::Point2i t) { return InMap(t) && t.v[0] != 30; });
    ASSERT_GE(good, 0);
    for (int call = 1; call <= 3; ++call) {
        // Rewinding before each call means the draws would give a good landing each time, so only
        // the call count can refuse the leap.
        rndindex = good;
        EXPECT_FALSE(Ninja::tryLeap(ninja)) << "call " << call;
        EXPECT_EQ(rndindex, good) << "no draw is taken between tries";
    }
    rndindex = good;
    EXPECT_TRUE(Ninja::tryLeap(ninja)) << "the fourth call after a try tries again";
    EXPECT_EQ(ninja->state, &Ninja::s_leap1);
    // A successful try counts like a failed one: tilesMoved is 1 right after it.
    EXPECT_EQ(ninja->u.ninja.tilesMoved, 1);
}

TEST_F(Ninjas, WhatCancelsALeap)
{
    // What stands in the way of the leap. Two of the values, outside and targetIsStart, are not
    // put on the map but reached by choosing the draws.
    enum class Block { none, outside, occupied, roofOverTarget, roofOverStart, pit, targetIsStart };
    // The distances are chosen so that the wanted target exists. From 0 toward 5, r = 0.5 gives
    // int(2.5) = 2, and an offset of -3 makes it -1, off the map. From 30 toward 34 it gives 32,
    // and -2 brings it back to 30; toward 44 the lowest x is 37 - 3 = 34, so the start could never
    // be drawn.
    const struct {
        const char* what;
        int ninjax, playerx;
        Block block;
        bool leaps;
    } cases[] = {
        {"open ground", 30, 44, Block::none, true},
        {"outside the map", 0, 5, Block::outside, false},
        {"occupied", 30, 44, Block::occupied, false},
        {"player three tiles off", 30, 33, Block::none, false},
        {"player four tiles off", 30, 34, Block::none, true},
        {"roof over the target", 30, 44, Block::roofOverTarget, false},
        {"roof over the start", 30, 44, Block::roofOverStart, false},
        {"a pit", 30, 44, Block::pit, false},
        {"the target is the start", 30, 34, Block::targetIsStart, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Level(c.playerx, 30);
        objtype* ninja = Spawn(kNinjaStandEast, c.ninjax, 30);
        const vxlib::Point2i start = vxlib::vec2i(c.ninjax, 30);
        auto isStart = [&](vxlib::Point2i t) { return t.v[0] == start.v[0] && t.v[1] == start.v[1]; };
        // The obstacle cases also need a target that is on the map and not the start. Otherwise
        // the leap could be refused for one of those reasons and the obstacle would go untested.
        const int index = IndexFor(ninja, [&](vxlib::Point2i t) {
            if (c.block == Block::outside)
                return !InMap(t);
            if (c.block == Block::targetIsStart)
                return isStart(t);
            return InMap(t) && !isStart(t);
        });
        ASSERT_GE(index, 0);
        const vxlib::Point2i t = TargetAt(ninja, index);
        // The obstacle goes in only after the target is known, because it has to lie on exactly
        // the tile the draws will pick.
        switch (c.block) {
        case Block::occupied: actorat[t.v[0]][t.v[1]] = ActorCell::Marker(1); break;
        case Block::roofOverTarget: playtest::SetCode(2, t.v[0], t.v[1], 0x0100); break;
        case Block::roofOverStart: playtest::SetCode(2, start.v[0], start.v[1], 0x0100); break;
        case Block::pit: playtest::SetCode(2, t.v[0], t.v[1], 194); break;
        default: break;
        }
        rndindex = index;
        EXPECT_EQ(Ninja::tryLeap(ninja), c.leaps);
        // A refused leap must leave no trace. Take-off clears FL_SHOOTABLE and moves the tile, so
        // a check made after those steps would show up here.
        if (!c.leaps) {
            EXPECT_TRUE(ninja->flags & FL_SHOOTABLE);
            EXPECT_EQ(ninja->tilex, start.v[0]);
            EXPECT_NE(ninja->state, &Ninja::s_leap1);
        }
    }
}

TEST_F(Ninjas, TakeOffClaimsTheLandingAndLeapLengthsSetHeightAndTime)
{
    // The rows fit a straight line between lengths 4 and 12, held level outside them. Length 8 is
    // halfway, which gives 1.5 + 1.5 / 2 = 2.25 high and 0.5 + 0.5 / 2 = 0.75 s; 3 counts as 4,
    // and 13 as 12.
    const struct {
        int length;
        double height, seconds;
    } cases[] = {{3, 1.5, 0.5}, {4, 1.5, 0.5}, {8, 2.25, 0.75}, {12, 3.0, 1.0}, {13, 3.0, 1.0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.length);
        bool found = false;
        // Some player distance and draw give a leap of that length.
        for (int playerx = 24; playerx < 60 && !found; ++playerx) {
            // The search starts with the player at 24, four tiles off, the nearest distance at
            // which a leap is allowed.
            Level(playerx, 30);
            objtype* ninja = Spawn(kNinjaStandEast, 20, 30);
            const int index = IndexFor(ninja, [&](vxlib::Point2i t) {
                const int dx = t.v[0] - 20, dy = t.v[1] - 30;
                // The length is cut to whole tiles: 12 across and 3 down is 12.37, which counts as
                // 12.
                return InMap(t) && (dx || dy) && int(std::sqrt(double(dx * dx + dy * dy))) == c.length;
            });
            // No draw gives this length from this distance, so the next player position is tried.
            if (index < 0)
                continue;
            found = true;
            const vxlib::Point2i t = TargetAt(ninja, index);
            ASSERT_TRUE(Ninja::tryLeap(ninja));
            EXPECT_DOUBLE_EQ(ninja->u.ninja.height, c.height);
            EXPECT_DOUBLE_EQ(ninja->u.ninja.totalTime, c.seconds);
            // The landing tile is taken at take-off, before the ninja has moved, so that nothing
            // else can claim it during the flight. From here on tilex and tiley name the target
            // while x and y still say where he is.
            EXPECT_EQ(actorat[t.v[0]][t.v[1]], ActorCell::Object(ninja));
            EXPECT_EQ(ninja->tilex, t.v[0]);
            EXPECT_EQ(ninja->tiley, t.v[1]);
            EXPECT_EQ(ninja->dir, nodir);
            EXPECT_FALSE(ninja->flags & FL_SHOOTABLE);
            EXPECT_TRUE(ninja->flags & FL_CHOPPERINFLIGHT);
            // Both ends of the flight are tile centres, hence the half added to each tile number.
            EXPECT_DOUBLE_EQ(Flight(ninja).startPos.v[0], 20.5);
            EXPECT_DOUBLE_EQ(Flight(ninja).endPos.v[0], t.v[0] + 0.5);
            EXPECT_DOUBLE_EQ(Flight(ninja).endPos.v[1], t.v[1] + 0.5);
            EXPECT_EQ(Flight(ninja).t, 0);
        }
        // Without this a length that no distance and draw can reach would pass with nothing
        // checked.
        EXPECT_TRUE(found);
    }
}

TEST_F(Ninjas, TheFlightRisesToItsApexHalfwayAndLandsShootableOnTheTarget)
{
    objtype* ninja = Spawn(kNinjaStandEast, 20, 30);
    playtest::PlacePlayer(40, 30);
    // Twelve tiles along x alone make the length at least 12 whatever dy is, so the flight takes
    // the full second and rises the full 3.0.
    const int index = IndexFor(ninja, [&](vxlib::Point2i t) { return InMap(t) && t.v[0] - 20 >= 12; });
    ASSERT_GE(index, 0);
    const vxlib::Point2i t = TargetAt(ninja, index);
    ASSERT_TRUE(Ninja::tryLeap(ninja));
    ASSERT_DOUBLE_EQ(ninja->u.ninja.totalTime, 1.0);

    // Two take-off states of 12 tics on the spot; the flight's first step
    // comes in the frame they end.
    Run(ninja, 23);
    // After 23 tics the first state's 12 are over and the second has one left, so the next frame
    // is the one that starts the flight.
    EXPECT_EQ(ninja->state, &Ninja::s_leap2);
    // Positions are 16.16 fixed point: the tile number in the high half, and 0x8000 for half a
    // tile, here 20.5.
    EXPECT_EQ(ninja->x, (20 << 16) + 0x8000);
    EXPECT_EQ(ninja->heightoff, 0);

    // One tic at the tic rate 7 is 14 whole milliseconds.
    double peak = -1, peakT = 0;
    int frames = 0;
    // The body has to run before the test, as the ninja is still in s_leap2 here and a plain while
    // loop would end at once. The limit of 200 frames stops a flight that never lands.
    do {
        Run(ninja, 1);
        ++frames;
        if (ninja->state == &Ninja::s_airbourne) {
            EXPECT_FALSE(ninja->flags & FL_SHOOTABLE) << "not shootable in the air";
        }
        // Turns heightoff into a height in tiles, where 0 is the eye at 0.5 and 0x10000 is 1. An
        // apex 3 tiles above the eye is z = 3.5, a heightoff of 6 * 0x10000.
        const double z = (ninja->heightoff / 65536.0 + 1) / 2;
        if (z > peak) {
            peak = z;
            peakT = Flight(ninja).t;
        }
    } while (ninja->state == &Ninja::s_airbourne && frames < 200);
    // 71 steps come to 0.994 s, still short of the full second; the 72nd passes it and lands.
    EXPECT_EQ(frames, 72) << "1 s in steps of 0.014 s";
    // Steps of 0.014 s do not hit 0.5 exactly; the nearest is the 36th, at 0.504. The tolerance is
    // one step.
    EXPECT_NEAR(peakT, 0.5, 0.014);
    EXPECT_NEAR(peak, 0.5 + 3.0, 0.01) << "the apex is the leap's height above the eye";
    EXPECT_EQ(ninja->state, &Ninja::s_land1);
    EXPECT_TRUE(ninja->flags & FL_SHOOTABLE);
    EXPECT_FALSE(ninja->flags & FL_CHOPPERINFLIGHT);
    // The last step overshoots the flight time, yet the ninja must stand on the tile's exact
    // centre.
    EXPECT_EQ(ninja->x, (t.v[0] << 16) + 0x8000);
    EXPECT_EQ(ninja->y, (t.v[1] << 16) + 0x8000);
    EXPECT_EQ(ninja->heightoff, 0);
    Run(ninja, 24);
    EXPECT_EQ(ninja->state, &Ninja::s_chase1);
}

TEST(NinjaFlight, CalcPosIsALineOnTheMapAndAParabolaInHeight)
{
    // A new flight starts zeroed; the two checks below pin that before any field is set.
    ExtraState::ObjNinja f;
    EXPECT_EQ(f.t, 0);
    EXPECT_EQ(f.startPos.v[0], 0);
    f.startPos = vxlib::vec2f(2, 4);
    f.endPos = vxlib::vec2f(10, 0);
    // The flight lasts 0.5 s. At t = 0.125 a quarter of it is done: x = 2 + 8 / 4 = 4, y = 4 - 4 /
    // 4 = 3, and the rise is 4 * 2 * 0.25 * 0.75 = 1.5 over the start height of 0.5. A t past the
    // end, as 0.9, stays at the end point.
    const struct {
        double t, x, y, z;
    } cases[] = {{0, 2, 4, 0.5}, {0.25, 6, 2, 0.5 + 2}, {0.125, 4, 3, 0.5 + 4 * 2 * 0.1875}, {0.5, 10, 0, 0.5}, {0.9, 10, 0, 0.5}};
    for (const auto& c : cases) {
        f.t = c.t;
        const vxlib::Point3f p = f.calcPos(2, 0.5, 0.5);
        EXPECT_DOUBLE_EQ(p.v[0], c.x) << c.t;
        EXPECT_DOUBLE_EQ(p.v[1], c.y) << c.t;
        EXPECT_DOUBLE_EQ(p.v[2], c.z) << c.t;
    }
}

// ---- Arrows, spawns and deaths --------------------------------------------------------

TEST_F(Ninjas, AnAlertedNinjaMoreThanFiveTilesOffCatchesArrows)
{
    // The pair at 36 and 35 marks the edge: six tiles off he catches the arrow, at exactly five he
    // does not. The other rows each change one condition at a distance that would do.
    const struct {
        int dmgtype;
        bool alerted;
        int playerx;
        bool caught;
    } cases[] = {
        {dmg_arrow, true, 36, true},   {dmg_arrow, true, 35, false}, {dmg_arrow, false, 40, false},
        {dmg_normal, true, 40, false}, {dmg_explode, true, 40, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.dmgtype << (c.alerted ? " alerted" : "") << " at " << c.playerx - 30);
        Level(c.playerx, 30);
        objtype* ninja = Spawn(kNinjaStandEast, 30, 30);
        // Only the flag is set. FirstSighting() would also change the state and speed, which this
        // case does not need.
        if (c.alerted)
            ninja->flags |= FL_ATTACKMODE;
        DamageActor(ninja, 10, damagetype(c.dmgtype));
        // The test asks only whether any of the 80 points were lost, because a ninja who is not in
        // attack mode takes a doubled hit.
        EXPECT_EQ(ninja->hitpoints < 80, !c.caught);
        if (c.caught) {
            EXPECT_EQ(ninja->state, &Ninja::s_strike1);
        }
    }
}

TEST_F(Ninjas, SpawnsByDifficultyStandingAndOnPatrol)
{
    const struct {
        int code;
        classtype cls;
        int least;  // the lowest difficulty that places it
        bool patrol;
        int hp;
    } cases[] = {
        {kNinjaStandEast, ninjaobj, 0, false, 80}, {362, ninjaobj, 2, false, 80}, {358, ninjaobj, 3, false, 80},
        {kNinjaPatrolEast, ninjaobj, 0, true, 80}, {374, ninjaobj, 2, true, 80}, {370, ninjaobj, 3, true, 80},
        {kBowStandEast, bowninjaobj, 0, false, 60}, {518, bowninjaobj, 2, false, 60}, {514, bowninjaobj, 3, false, 60},
        {kBowPatrolEast, bowninjaobj, 0, true, 60}, {530, bowninjaobj, 2, true, 60}, {526, bowninjaobj, 3, true, 60},
    };
    for (const auto& c : cases)
        for (int d = 0; d < 4; ++d) {
            SCOPED_TRACE(testing::Message() << c.code << " at difficulty " << d);
            Level(40, 30);
            gamestate.difficulty = d;
            playtest::SetCode(1, 20, 20, c.code);
            // The count is compared with its value before the spawn, since other objects such as
            // the player may already be in it.
            const int before = objcount;
            SpawnActorTile(20, 20, c.code);
            // This has to be an ASSERT: if nothing was spawned when something should have been,
            // newobj below would be some other object.
            ASSERT_EQ(objcount > before, d >= c.least);
            if (d < c.least)
                continue;
            const objtype* ob = newobj;
            EXPECT_EQ(ob->obclass, c.cls);
            EXPECT_EQ(ob->hitpoints, c.hp);
            EXPECT_EQ(ob->speed, 1000);
            EXPECT_EQ(ob->dir, east);
            // The object keeps the code it was spawned from, so the variants for the higher
            // difficulties stay distinct although class and hit points are the same.
            EXPECT_EQ(ob->tile, c.code);
            EXPECT_EQ(ob->flags & (FL_SHOOTABLE | FL_KILLSTAT), FL_SHOOTABLE | FL_KILLSTAT);
            // The total is exactly 1 because Level() runs anew for each code and difficulty.
            EXPECT_EQ(gamestate.killtotal, 1);
            if (c.patrol) {
                // It owns the tile it walks into; it still stands on its own.
                EXPECT_EQ(ob->tilex, 21);
                // The patroller has claimed (21, 20) and given up (20, 20), with a full tile,
                // 0x10000, still to walk.
                EXPECT_EQ(actorat[21][20], ActorCell::Object(ob));
                EXPECT_TRUE(actorat[20][20].isFree());
                EXPECT_EQ(ob->x >> 16, 20);
                EXPECT_EQ(ob->active, ac_yes);
                EXPECT_EQ(ob->distance, 0x10000);
            } else {
                EXPECT_EQ(ob->tilex, 20);
                EXPECT_EQ(actorat[20][20], ActorCell::Object(ob));
            }
        }
    // Facing north, west and south, the dir doubles.
    const dirtype dirs[] = {east, north, west, south};
    // The spawns lie two tiles apart, at x = 10, 12, 14 and 16, so none touches the next.
    for (int k = 0; k < 4; ++k)
        EXPECT_EQ(Spawn(kNinjaStandEast + k, 10 + 2 * k, 10)->dir, dirs[k]);
    // An ambush marker under a stander.
    playtest::SetCode(0, 5, 5, 106);
    EXPECT_TRUE(Spawn(kBowStandEast, 5, 5)->flags & FL_AMBUSH);
    // The flag is a global that TearDown() does not reset, so it is cleared straight after the
    // spawn.
    loadedgame = true;
    const int total = gamestate.killtotal;
    Spawn(kNinjaStandEast, 7, 7);
    loadedgame = false;
    EXPECT_EQ(gamestate.killtotal, total) << "a loading game has its totals";
}

TEST_F(Ninjas, APatrolFacingOffTheMapKeepsItsOwnTile)
{
    for (int code : {kNinjaPatrolEast, kBowPatrolEast}) {
        SCOPED_TRACE(code);
        Level(30, 30);
        // The tile to the east would be MAPSIZE, past the end of actorat, so the spawn must not
        // claim a next tile here.
        const objtype* ob = Spawn(code, MAPSIZE - 1, 10);
        EXPECT_EQ(ob->tilex, MAPSIZE - 1);
        EXPECT_EQ(actorat[MAPSIZE - 1][10], ActorCell::Object(ob));
        // North at the top edge too.
        ob = Spawn(code + 1, 10, 0);
        // The code plus one faces north, and from row 0 the next tile would be row -1.
        EXPECT_EQ(ob->tiley, 0);
        EXPECT_EQ(actorat[10][0], ActorCell::Object(ob));
    }
}

TEST_F(Ninjas, KillsByDamageTypeAndTheBowNinjasDrop)
{
    // Gas and flame choose their own deaths, and both classes share the flame death; the other
    // kinds listed end in the class's own s_die1.
    const struct {
        int code;
        int dmgtype;
        statetype* dying;
    } cases[] = {
        {kNinjaStandEast, dmg_gas, &Ninja::s_chokedie1},
        {kNinjaStandEast, dmg_flame, &s_flamedeath1},
        {kNinjaStandEast, dmg_arrow, &Ninja::s_die1},
        {kNinjaStandEast, dmg_explode, &Ninja::s_die1},
        {kBowStandEast, dmg_gas, &BowNinja::s_chokedie1},
        {kBowStandEast, dmg_flame, &s_flamedeath1},
        {kBowStandEast, dmg_normal, &BowNinja::s_die1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.code << " by " << c.dmgtype);
        Level(40, 30);
        objtype* ob = Spawn(c.code, 20, 20);
        // The score is compared by difference, so points left from an earlier row do not matter.
        const int32_t score = gamestate.score;
        KillActor(ob, c.dmgtype);
        EXPECT_EQ(ob->state, c.dying);
        EXPECT_EQ(gamestate.score - score, 400);
        EXPECT_FALSE(ob->flags & FL_SHOOTABLE);
    }
    // The bow ninja drops arrows on an odd draw only.
    for (bool odd : {true, false}) {
        Level(40, 30);
        objtype* ob = Spawn(kBowStandEast, 20, 20);
        // The death's own draw comes first; the drop takes the next.
        for (int i = 0; i < 256; ++i) {
            // Looks for a position whose second draw is odd or even as wanted, by taking both
            // draws as the death would.
            rndindex = i;
            US_RndT();
            if ((US_RndT() & 1) == int(odd)) {
                // The two trial draws have moved the index on, so it goes back for KillActor() to
                // take the same ones.
                rndindex = i;
                break;
            }
        }
        KillActor(ob, dmg_arrow);
        // The level was reset for this pass, so whatever lies on the tile can only have come from
        // this death.
        const statobj_t* item = statat[20][20];
        if (odd) {
            ASSERT_NE(item, nullptr);
            EXPECT_EQ(item->itemnumber, bo_clip2);
        } else {
            EXPECT_EQ(item, nullptr);
        }
    }
}

TEST_F(Ninjas, PainBySightAndHitPoints)
{
    objtype* ninja = Spawn(kNinjaStandEast, 20, 20);
    objtype* bow = Spawn(kBowStandEast, 24, 20);
    // The sighting comes first for both: it puts them in attack mode, so the damage below counts
    // singly, and raises the speed from the 1000 they spawn with.
    FirstSighting(ninja);
    FirstSighting(bow);
    EXPECT_EQ(ninja->state, &Ninja::s_chase1);
    EXPECT_EQ(ninja->speed, 3000);
    EXPECT_EQ(bow->state, &BowNinja::s_chase1);
    EXPECT_EQ(bow->speed, 3000);
    // In attack mode the hit is not doubled: odd hit points left, the first pain.
    DamageActor(ninja, 3, dmg_normal);
    EXPECT_EQ(ninja->hitpoints, 77);
    EXPECT_EQ(ninja->state, &Ninja::s_pain);
    // 60 - 4 leaves 56, an even number, which selects s_pain1; the ninja's odd 77 selected s_pain.
    DamageActor(bow, 4, dmg_normal);
    EXPECT_EQ(bow->hitpoints, 56);
    EXPECT_EQ(bow->state, &BowNinja::s_pain1);
}

} // namespace
