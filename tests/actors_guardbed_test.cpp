// The guard bed and the guard trucks: what wakes them, in order, the guards
// they release, when, and the kill total they leave.
#include <gtest/gtest.h>

#include <functional>

#include "actors/tq_act2.h"
#include "actors/tq_anyactor.h"
#include "actors/tq_props.h"
#include "engine/qe_rnd.h"
#include "play/tq_game.h"
#include "play/tq_stateindex.h"
#include "render/tq_draw.h"
#include "tests/play_fixture.h"
#include "tests/yard_fixture.h"

namespace {

// Drives the bed and the trucks on a small level that is rebuilt between cases, then reads their
// states, the guards in the actor list, the tile marks and the kill total. A test spawns an actor,
// sets up one cause for it to wake and either asks the wake test directly or steps the actor tic
// by tic with Frames. The causes are globals shared by the tests: the camp alert, notarget, the
// noise flag, the area links, the view shade and the random sequence. Level() must therefore run
// before the spawn, and the cause must be set after it.
class Sleepers : public testing::Test {
protected:
    void SetUp() override
    {
        AnyActor_Init();
        Level();
    }
    void TearDown() override
    {
        CampAlert::tripped() = false;
        notargetmode = 0;
        madenoise = 0;
    }
    // Puts back the globals that the wake causes read, so that a row of a table cannot inherit the
    // situation of the row before it.
    static void Level()
    {
        playtest::ResetLevel(32, 30);
        gamestate.difficulty = 2;
        gamestate.visplayershade = 0;
        CampAlert::tripped() = false;
        notargetmode = 0;
        madenoise = 0;
        areabyplayer[0] = true;
        // One tic a frame, so the frame counts passed to Frames can be read as tics.
        tics = 1;
    }
    static objtype* Spawn(int code, int x, int y) { return yardtest::Spawn(code, x, y); }
    static void Frames(objtype* ob, int n) { yardtest::Frames(ob, n); }
    static int Guards()
    {
        int n = 0;
        for (objtype* ob = player; ob; ob = ob->next)
            n += ob->obclass == guardobj;
        return n;
    }
    // Gives the last guard in list order, or null if there is none. The truck test takes it for
    // the guard just released, which holds as long as new actors join the list at its end.
    static objtype* LastGuard()
    {
        objtype* last = nullptr;
        for (objtype* ob = player; ob; ob = ob->next)
            if (ob->obclass == guardobj)
                last = ob;
        return last;
    }
    // ADD_FAILURE does not stop the test, so after a missed search the case still runs, with
    // whatever byte comes next.
    static void NextRnd(const std::function<bool(int)>& ok)
    {
        if (!playtest::NextRnd(ok))
            ADD_FAILURE() << "no such random byte";
    }
};

// The causes in the order they are tested: each row sets up one situation
// and says whether the bed (30, 30; the player 2 tiles east) wakes.
TEST_F(Sleepers, TheWakeTestTakesItsCausesInOrder)
{
    struct Case {
        const char* name;
        std::function<void(objtype* bed)> setup;
        bool wakes;
    };
    // Rows about causes tested behind the timer call this first. Otherwise a bed that stays asleep
    // might only show that its timer had not run out.
    const auto ring = [](objtype* bed) { bed->u.guardbed.wakeTimer = 990; };  // the next frame rings
    const Case cases[] = {
        {"the alert, far and unconnected",
         [](objtype* bed) {
             // The timer is not rung here, the area is cut off and the player is far away, yet the
             // bed must wake: the alert comes before all three.
             CampAlert::tripped() = true;
             areabyplayer[0] = false;
             playtest::Place(player, 60.5, 60.5);
             (void)bed;
         },
         true},
        {"the alert under notarget", [&](objtype* bed) { CampAlert::tripped() = true; notargetmode = 1; ring(bed); }, false},
        {"an unconnected area", [&](objtype* bed) { areabyplayer[0] = false; ring(bed); NextRnd([](int r) { return r < 64; }); }, false},
        {"the timer still running", [](objtype*) { NextRnd([](int r) { return r < 64; }); }, false},
        {"a noise instead of the timer", [](objtype*) { madenoise = 2; NextRnd([](int r) { return r < 64; }); }, true},
        {"a witness", [&](objtype* bed) {
             ring(bed);
             NextRnd([](int r) { return r >= 64; });  // the draw would fail: the witness wakes it
             objtype* guard = Spawn(108, 27, 30);   // 3 tiles west, facing east
             guard->state = &s_dummyobj;
             guard->flags |= FL_ATTACKMODE;
             guard->dir = east;
         }, true},
        {"a witness facing away", [&](objtype* bed) {
             ring(bed);
             NextRnd([](int r) { return r >= 64; });
             objtype* guard = Spawn(108, 27, 30);
             guard->state = &s_dummyobj;
             guard->flags |= FL_ATTACKMODE;
             // Only the direction differs from the row above, so the facing decides whether the
             // guard counts as a witness.
             guard->dir = west;
         }, false},
        {"a draw just below 64, lit", [&](objtype* bed) { ring(bed); NextRnd([](int r) { return r >= 56 && r < 64; }); }, true},
        {"a draw of 64 or just above", [&](objtype* bed) { ring(bed); NextRnd([](int r) { return r >= 64 && r < 72; }); }, false},
        {"too far", [&](objtype* bed) { ring(bed); playtest::Place(player, 36.5, 30.5); NextRnd([](int r) { return r < 64; }); }, false},
        {"in the dark", [&](objtype* bed) { ring(bed); gamestate.visplayershade = 1 << 20; NextRnd([](int r) { return r < 64; }); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Level();
        objtype* bed = Spawn(326, 30, 30);
        // The set-up runs after the spawn because it changes fields of the bed as well as globals.
        c.setup(bed);
        EXPECT_EQ(GuardBed_CheckWake(bed), c.wakes);
    }
}

// The kill total goes 1, 0, 1, 2: the bed gives up its own place when hit, then each guard it
// releases adds one.
TEST_F(Sleepers, AHitWakesTheBedAndItsTwoGuardsCountInsteadOfIt)
{
    objtype* bed = Spawn(326, 30, 30);
    EXPECT_EQ(gamestate.killtotal, 1);
    EXPECT_TRUE(bed->flags & FL_KILLSTAT);
    notargetmode = 1;  // nothing but the hit wakes it
    Frames(bed, 100);
    // The sleeping bed may be in either of two states. The second is found by number, so the two
    // must keep neighbouring ids.
    EXPECT_TRUE(bed->state == &s_guardbed1 || bed->state == GetStatePtr(s_guardbed1.id + 1));

    const int hp = bed->hitpoints;
    DamageActor(bed, 30, dmg_normal);
    EXPECT_EQ(bed->state, &s_guardbed3);
    // The 30 points are not taken off: the hit only wakes the bed.
    EXPECT_EQ(bed->hitpoints, hp);
    EXPECT_EQ(gamestate.killtotal, 0);
    EXPECT_FALSE(bed->flags & (FL_SHOOTABLE | FL_KILLSTAT));

    Frames(bed, 20);
    EXPECT_EQ(Guards(), 1);
    EXPECT_EQ(gamestate.killtotal, 1);
    objtype* guard = LastGuard();
    EXPECT_EQ(guard->state, &s_grdchase1);
    EXPECT_TRUE(guard->flags & FL_KILLSTAT);
    EXPECT_TRUE(guard->flags & FL_FIRSTATTACK);
    EXPECT_EQ(guard->speed, 1536);
    // The test does not move the first guard away, and the second still comes 20 tics later. A
    // truck would hold it back.
    Frames(bed, 20);
    EXPECT_EQ(Guards(), 2);
    EXPECT_EQ(gamestate.killtotal, 2);
    EXPECT_EQ(bed->state, &s_guardbed7);
}

// A free-standing truck lets out four guards 20, 40, 70 and 90 tics after
// it wakes, the wall truck three at 20, 30 and 40; a guard still on the
// truck's tile holds the next one back.
TEST_F(Sleepers, TrucksReleaseTheirGuardsOnTime)
{
    const struct {
        int code;
        // Tics counted from the frame after the one that wakes the truck.
        std::vector<int> at;
    } trucks[] = {{328, {20, 40, 70, 90}}, {329, {20, 40, 70, 90}}, {327, {20, 30, 40}}};
    for (const auto& t : trucks) {
        SCOPED_TRACE(t.code);
        Level();
        // A wall to the west, for the wall truck (327) to back into.
        tilemap[29][30] = 1;
        objtype* truck = Spawn(t.code, 30, 30);
        EXPECT_FALSE(truck->flags & FL_SHOOTABLE);
        CampAlert::tripped() = true;
        Frames(truck, 1);  // wakes
        // The alert lasts a single frame, so the releases must run on without it.
        CampAlert::tripped() = false;
        std::vector<int> seen;
        // Runs 30 tics past the latest release at 90, so a guard too many would show up in the
        // list.
        for (int tic = 1; tic <= 120; ++tic) {
            const int before = Guards();
            Frames(truck, 1);
            if (Guards() > before) {
                seen.push_back(tic);
                // Step the guard off at once so the next is not held back.
                objtype* g = LastGuard();
                EXPECT_EQ(g->x, truck->x);
                EXPECT_EQ(g->y, truck->y);
                EXPECT_FALSE(g->flags & FL_KILLSTAT);
                EXPECT_EQ(g->dir, truck->u.guardtruck.dir);
                // The guard's tile mark is moved along with it by hand: the old cell is cleared
                // and the new one set.
                actorat[30][30] = ActorCell();
                playtest::Place(g, 40.5, 40.5);
                actorat[40][40] = ActorCell::Object(g);
            }
        }
        EXPECT_EQ(seen, t.at);
        // Guards from a truck carry no FL_KILLSTAT, so unlike those from the bed they leave the
        // total at 0.
        EXPECT_EQ(gamestate.killtotal, 0);
        EXPECT_EQ(truck->state->think, nullptr);  // the last frame
    }

    // Held back: the first guard stays on the truck's tile for 15 tics.
    Level();
    objtype* truck = Spawn(328, 30, 30);
    CampAlert::tripped() = true;
    Frames(truck, 1);
    CampAlert::tripped() = false;
    Frames(truck, 20);
    ASSERT_EQ(Guards(), 1);
    // This is tic 60 after the wake. The second guard was due at 40 and is still waiting.
    Frames(truck, 40);
    EXPECT_EQ(Guards(), 1);  // the state machine lifts only the truck's own mark
    objtype* g = LastGuard();
    actorat[30][30] = ActorCell();
    playtest::Place(g, 40.5, 40.5);
    actorat[40][40] = ActorCell::Object(g);
    // One frame is enough: an overdue guard comes out once the tile is free and does not wait
    // through another interval.
    Frames(truck, 1);
    EXPECT_EQ(Guards(), 2);
}

TEST_F(Sleepers, TheWallTruckBacksIntoTheFirstWallFound)
{
    const struct {
        const char* name;
        std::vector<std::pair<int, int>> walls;
        // The shift from the tile's centre, in tiles. With a wall to the west the truck stands at
        // x 30.5 - 0.4 = 30.1 and faces east, away from the wall.
        double dx, dy;
        dirtype dir;
    } cases[] = {
        {"west", {{-1, 0}}, -0.4, 0, east},
        {"east", {{1, 0}}, 0.4, 0, west},
        {"north", {{0, -1}}, 0, -0.4, south},
        {"south", {{0, 1}}, 0, 0.4, north},
        {"west and north", {{0, -1}, {-1, 0}}, -0.4, 0, east},
        {"none", {}, 0, 0, nodir},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Level();
        // The row with two walls lists north first and still expects west, so the choice does not
        // follow the order in which the walls are set.
        for (auto [dx, dy] : c.walls)
            tilemap[30 + dx][30 + dy] = 1;
        objtype* truck = Spawn(327, 30, 30);
        EXPECT_TRUE(truck->u.guardtruck.usesWall);
        EXPECT_TRUE(truck->invisible);
        EXPECT_TRUE(truck->flags & FL_NEVERMARK);
        // The truck is entered in the wall actor map only, and its floor tile stays free in
        // actorat.
        EXPECT_TRUE(actorat[30][30].isFree());
        EXPECT_EQ(wallactormap[30][30], truck);
        EXPECT_NEAR(truck->x / 65536.0, 30.5 + c.dx, 1e-4);
        EXPECT_NEAR(truck->y / 65536.0, 30.5 + c.dy, 1e-4);
        EXPECT_EQ(truck->u.guardtruck.dir, c.dir);
    }
    // Without walls around, the free-standing kinds differ in the way they lie: 328 is horizontal
    // and 329 vertical, both in the middle of the tile.
    Level();
    objtype* flat = Spawn(328, 30, 30);
    EXPECT_EQ(flat->flags & FL_DIR_MASK, FL_DIR_HORIZ_MID);
    objtype* along = Spawn(329, 32, 30);
    EXPECT_EQ(along->flags & FL_DIR_MASK, FL_DIR_VERT_MID);
}

} // namespace
