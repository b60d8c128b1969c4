/*
 * Exercises three layers of actor handling: the linked object list, the state machine that DoActor
 * runs for one actor, and the pass that DoActors makes over the list. The fixtures begin with
 * ResetLevel, which leaves the player as the one object in the list. Much of what is tested lives
 * in globals, so a test sets tics or gamestate.ticscale before the call and reads newobj right
 * after a spawn. State routines report back through trail and runs, which SetUp empties.
 */
#include <gtest/gtest.h>

#include <vector>

#include "tests/play_fixture.h"
#include "tests/support/test_env.h"

namespace {

using playtest::ResetLevel;

class ObjectList : public testing::Test {
protected:
    void SetUp() override { ResetLevel(); }
};

// GetNewActor returns the id, which is the slot plus one. This takes the slot from newobj instead,
// so it must be read before another spawn.
int NewActorIndex()
{
    GetNewActor();
    return int(newobj - objlist);
}

TEST_F(ObjectList, PlayerIsFirstAndTableHolds2500)
{
    EXPECT_EQ(player, &objlist[0]);
    EXPECT_EQ(player->id, 1);
    EXPECT_EQ(camobj, player);
    // The player holds slot 0 and id 1, so slot i gets id i + 1 and MAXACTORS - 1 spawns fill the
    // table.
    for (int i = 1; i < MAXACTORS; ++i)
        ASSERT_EQ(GetNewActor(), i + 1);
    EXPECT_EQ(objcount, MAXACTORS);
    EXPECT_EQ(objlist[MAXACTORS - 1].prev, &objlist[MAXACTORS - 2]);
    auto q = testenv::ExpectQuit([] { GetNewActor(); });
    EXPECT_EQ(q.message, "GetNewActor: No free spots in objlist!");
}

TEST_F(ObjectList, FreedSlotsAreReusedBehindTheTailAndJoinTheEnd)
{
    gamestate.ticscale = 3;
    for (int i = 1; i < MAXACTORS; ++i)
        GetNewActor();
    // Unlinking from the middle joins the neighbours (4 and 6) and leaves the tail, where the next
    // search starts, in place.
    RemoveObj(&objlist[5]);
    RemoveObj(&objlist[10]);
    EXPECT_EQ(objlist[4].next, &objlist[6]);
    EXPECT_EQ(objlist[6].prev, &objlist[4]);

    // The search starts at the tail (2499) and wraps to the start.
    EXPECT_EQ(NewActorIndex(), 5);
    EXPECT_EQ(newobj->id, 6);
    EXPECT_EQ(newobj->ticscale, 3);
    EXPECT_EQ(newobj->prev, &objlist[MAXACTORS - 1]);
    EXPECT_EQ(NewActorIndex(), 10);
    // The list keeps spawn order, not slot order: 10 follows 5, which follows 2499.
    EXPECT_EQ(newobj->prev, &objlist[5]);
    // The mark names the tail's slot, not the highest one in use, so it reads 10 while slot 2499
    // is still taken.
    EXPECT_EQ(lastobjindex, 10);
}

TEST_F(ObjectList, RemovingTheTailMovesTheMarkBack)
{
    int a = NewActorIndex();
    int b = NewActorIndex();
    RemoveObj(&objlist[b]);
    EXPECT_EQ(lastobjindex, a);
    EXPECT_EQ(objlist[a].next, nullptr);
    EXPECT_EQ(objlist[b].id, 0);
    EXPECT_EQ(objcount, 2);
}

TEST_F(ObjectList, RemovingThePlayerQuits)
{
    auto q = testenv::ExpectQuit([] { RemoveObj(player); });
    EXPECT_EQ(q.message, "RemoveObj: Tried to remove the player!");
}

TEST_F(ObjectList, RemovedObjectLeavesNoTileMark)
{
    statetype still = {};
    // SpawnNewObj enters the object in actorat itself. RemoveObj has to take it out again, or the
    // tile would point at a slot that a later spawn can reuse.
    SpawnNewObj(7, 8, &still);
    objtype* ob = newobj;
    EXPECT_EQ(actorat[7][8].object(), ob);
    RemoveObj(ob);
    EXPECT_TRUE(actorat[7][8].isFree());
}

TEST_F(ObjectList, SpawnNewObjStaggersTimersAndCentresOnTheTile)
{
    playtest::FillArea(3, 4, 3, 4, 5);
    statetype timed = {};
    timed.tictime = 10;
    SpawnNewObj(3, 4, &timed);
    // Positions are 16.16 fixed point: the centre of tile 3 is 0x30000 + 0x8000 = 0x38000.
    EXPECT_EQ(newobj->x, (3 << 16) + 0x8000);
    EXPECT_EQ(newobj->y, (4 << 16) + 0x8000);
    EXPECT_EQ(newobj->dir, nodir);
    EXPECT_EQ(newobj->areanumber, 5);
    // The first ticcount may be anything from 1 to tictime, so the test checks the range. A
    // tictime of 0 means untimed and has to stay 0.
    EXPECT_GE(newobj->ticcount, 1);
    EXPECT_LE(newobj->ticcount, 10);

    statetype untimed = {};
    SpawnNewObj(3, 5, &untimed);
    EXPECT_EQ(newobj->ticcount, 0);
}

TEST_F(ObjectList, OutOfRangeRemovalHookIsIgnored)
{
    EXPECT_EQ(RemoveHookFn(RH_NONE), nullptr);
    EXPECT_EQ(RemoveHookFn(RemoveHookId(12345)), nullptr);
    EXPECT_EQ(RemoveHookFn(RemoveHookId(-1)), nullptr);
}

// ---- the state machine ----------------------------------------------------

std::vector<char> trail;
// The fixture chains sA (5 tics) to sB (3 tics) to sC, which is untimed and repeats. sD stands
// apart, reached through ActAToD or a state that names it as next. In trail, small letters are
// actions and the capital is a think.
statetype sA, sB, sC, sD;
void ActA(objtype*) { trail.push_back('a'); }
void ActB(objtype*) { trail.push_back('b'); }
void ThinkC(objtype*) { trail.push_back('C'); }
// Changes the state from inside an action, so DoActor finds ob->state different when the action
// returns.
void ActAToD(objtype* ob)
{
    trail.push_back('a');
    NewState(ob, &sD);
}

class StateMachine : public testing::Test {
protected:
    void SetUp() override
    {
        ResetLevel();
        trail.clear();
        // A test may rewire these globals, as the one with ActAToD does, so they are built afresh
        // each time.
        sA = {};
        sA.tictime = 5;
        sA.action = ActA;
        sA.next = &sB;
        sB = {};
        sB.tictime = 3;
        sB.action = ActB;
        sB.next = &sC;
        sC = {};
        sC.think = ThinkC;
        sC.next = &sC;
        sD = {};
        sD.tictime = 4;
        sD.next = &sD;
        GetNewActor();
        ob = newobj;
        ob->active = ac_allways;
        ob->tilex = 10;
        ob->tiley = 10;
    }
    objtype* ob = nullptr;
};

TEST_F(StateMachine, LongFramesRunEveryExpiredStateInOrder)
{
    struct Case {
        int ticscale, tics;
        statetype* end;
        int ticcount;
        const char* trail;
        int statetics;
    };
    // An overrun carries into the next state. After 7 tics sA stands at 5 - 7 = -2, and sB's 3
    // bring it to 1. With ticscale 2 the states last 10 and 6 tics, so 12 tics give -2 and then 4.
    // statetics reads 0 again after a change.
    const Case cases[] = {
        {1, 4, &sA, 1, "", 4},       // within the first state
        {1, 5, &sB, 3, "a", 0},      // exactly used up: next state, full time
        {1, 7, &sB, 1, "a", 0},      // two tics into the next state
        {1, 8, &sC, 0, "abC", 0},    // a 0-tic state ends the chain and thinks
        {1, 10, &sC, 0, "abC", 0},
        {2, 12, &sB, 4, "a", 0},     // durations scale by ticscale
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "ticscale " << c.ticscale << " tics " << c.tics);
        trail.clear();
        ob->ticscale = int16_t(c.ticscale);
        ob->state = nullptr;
        NewState(ob, &sA);
        tics = c.tics;
        DoActor(ob);
        EXPECT_EQ(ob->state, c.end);
        EXPECT_EQ(ob->ticcount, c.ticcount);
        EXPECT_EQ(std::string(trail.begin(), trail.end()), c.trail);
        EXPECT_EQ(ob->statetics, c.statetics);
    }
}

TEST_F(StateMachine, ActionThatChangesStateSkipsNextAndDoublesTheNewDuration)
{
    sA.action = ActAToD;
    NewState(ob, &sA);
    tics = 5;
    DoActor(ob);
    EXPECT_EQ(ob->state, &sD);
    // NewState gave 4 tics and the loop adds the state's own 4 again.
    EXPECT_EQ(ob->ticcount, 8);
    EXPECT_EQ(std::string(trail.begin(), trail.end()), "a");
}

TEST_F(StateMachine, NullStateRemovesAtTheNextRun)
{
    // A null state is only a request: slot, id and ticcount stay as they are until DoActor next
    // runs.
    NewState(ob, &sA);
    NewState(ob, nullptr);
    EXPECT_EQ(ob->ticcount, 5);
    EXPECT_EQ(ob->id, 2);
    DoActor(ob);
    EXPECT_EQ(ob->id, 0);
    EXPECT_EQ(objcount, 1);
}

TEST_F(StateMachine, RemoveStateRemovesBeforeAnyRoutine)
{
    // Without a think routine, the state's address alone must bring about the removal.
    s_removeobj.think = nullptr;
    ob->state = &s_removeobj;
    DoActor(ob);
    EXPECT_EQ(ob->id, 0);
    EXPECT_TRUE(actorat[10][10].isFree());
}

TEST_F(StateMachine, MarksItsTileUnlessToldNotTo)
{
    NewState(ob, &sA);
    DoActor(ob);
    EXPECT_EQ(actorat[10][10].object(), ob);

    ob->flags |= FL_NEVERMARK;
    // The run before left ob on this tile, so it is emptied by hand; a mark found now could only
    // come from the next call.
    actorat[10][10] = ActorCell();
    DoActor(ob);
    EXPECT_TRUE(actorat[10][10].isFree());

    ob->flags = FL_NONMARK;
    actorat[10][10] = ActorCell::Marker(127);
    DoActor(ob);
    EXPECT_EQ(actorat[10][10], ActorCell::Marker(127));
}

TEST_F(StateMachine, SleepingAreaAndCinematicViewHoldTheActor)
{
    NewState(ob, &sA);
    DoActor(ob);  // marks its tile
    ob->active = ac_no;
    ob->areanumber = 3;  // not joined to the player's area 0
    // Five tics would use up sA, so finding sA afterwards proves that the actor was held.
    tics = 5;
    DoActor(ob);
    EXPECT_EQ(ob->state, &sA);

    ob->areanumber = 40;  // no area at all: never joined
    DoActor(ob);
    EXPECT_EQ(ob->state, &sA);

    // ac_yes runs the actor whatever its area, which leaves the view size as the one thing holding
    // it.
    ob->active = ac_yes;
    viewsize = 22;
    DoActor(ob);
    EXPECT_EQ(ob->state, &sA);
    EXPECT_EQ(actorat[10][10].object(), ob);

    ob->flags |= FL_ACTIVECINMODE;
    DoActor(ob);
    EXPECT_EQ(ob->state, &sB);
}

TEST_F(StateMachine, StateLightFollowsLightValAndTheActor)
{
    statetype lit = {};
    lit.tictime = 2;
    lit.lightVal = 0.5;
    lit.next = &sD;  // sD has no light
    ob->flags |= FL_STATELIGHT;
    ob->x = 0x50000;
    ob->y = 0x60000;
    NewState(ob, &lit);
    // lit lasts two calls at one tic each. The first makes the light, the second moves it and then
    // leaves lit, and the third finds sD without a light and releases it.
    tics = 1;
    DoActor(ob);
    ASSERT_NE(ob->lightId, 0);
    LT_Light_t* light = LT_GetLightById(ob->lightId);
    ASSERT_NE(light, nullptr);
    EXPECT_EQ(light->state.cfg.strength, 0x8000);
    EXPECT_EQ(light->state.cfg.x, 0x50000);

    ob->x = 0x70000;
    DoActor(ob);  // the frame that leaves `lit` still carries the light
    EXPECT_EQ(light->state.cfg.x, 0x70000);
    EXPECT_EQ(ob->state, &sD);

    DoActor(ob);
    EXPECT_EQ(ob->lightId, 0);
    EXPECT_EQ(playtest::LiveLights(), 0);
}

// ---- the actor pass --------------------------------------------------------

std::vector<int> runs;
objtype* victim;
bool spawnIntoVictim;
statetype sCount;
// Removes the next actor in mid-pass if it is the victim. victim is cleared first, or a new tail
// in the same slot would match again when its predecessor runs.
void CountAndMaybeRemove(objtype* ob)
{
    runs[ob - objlist]++;
    if (victim && ob->next == victim) {
        objtype* gone = victim;
        victim = nullptr;
        RemoveObj(gone);
        if (spawnIntoVictim) {
            GetNewActor();
            newobj->state = &sCount;
            newobj->active = ac_allways;
        }
    }
}
void RemoveSelf(objtype* ob)
{
    runs[ob - objlist]++;
    ob->state = nullptr;
}
// Leaves its own state before spawning, so it spawns just once.
void SpawnOnce(objtype* ob)
{
    runs[ob - objlist]++;
    ob->state = &sCount;
    GetNewActor();
    newobj->state = &sCount;
    newobj->active = ac_allways;
}

class ActorPass : public testing::Test {
protected:
    void SetUp() override
    {
        ResetLevel();
        runs.assign(MAXACTORS, 0);
        victim = nullptr;
        spawnIntoVictim = false;
        sCount = {};
        sCount.think = CountAndMaybeRemove;
        player->state = &sCount;
    }
    // Brings the list to n actors, the player included. They are never given a tile, so
    // FL_NEVERMARK keeps them out of actorat.
    void Fill(int n)
    {
        for (int i = 1; i < n; ++i) {
            GetNewActor();
            newobj->state = &sCount;
            newobj->active = ac_allways;
            newobj->flags = FL_NEVERMARK;
        }
    }
};

TEST_F(ActorPass, RemovingTheSuccessorKeepsThePassGoing)
{
    Fill(5);
    // Slot 1 removes slot 2 during its own run. A next pointer saved before that run would lead
    // into the freed slot.
    victim = &objlist[2];
    DoActors();
    EXPECT_EQ(runs[0], 1);
    EXPECT_EQ(runs[1], 1);
    EXPECT_EQ(runs[2], 0);
    EXPECT_EQ(runs[3], 1);
    EXPECT_EQ(runs[4], 1);
}

TEST_F(ActorPass, SuccessorSlotReusedByANewTailSkipsNobody)
{
    Fill(MAXACTORS);
    // Here a saved pointer to slot 2 would land on the new tail and skip slots 3 to 2499.
    victim = &objlist[2];
    spawnIntoVictim = true;  // the full table hands slot 2 out again, as the tail
    DoActors();
    for (int i = 0; i < MAXACTORS; ++i)
        ASSERT_EQ(runs[i], 1) << "object index " << i;  // slot 2: the new tail
    EXPECT_EQ(objlist[2].prev, &objlist[MAXACTORS - 1]);
}

TEST_F(ActorPass, SelfRemovalAndSpawnsDuringThePass)
{
    Fill(4);
    statetype removeSelf = {};
    removeSelf.think = RemoveSelf;
    statetype spawnOnce = {};
    spawnOnce.think = SpawnOnce;
    objlist[1].state = &removeSelf;
    objlist[3].state = &spawnOnce;  // the tail spawns: the new actor runs now
    DoActors();
    EXPECT_EQ(runs[1], 1);
    EXPECT_EQ(objlist[1].id, 0);
    EXPECT_EQ(runs[2], 1);
    EXPECT_EQ(runs[3], 1);
    // The search starts from the tail, slot 3, so the spawn takes slot 4 although slot 1 is
    // already free.
    EXPECT_EQ(lastobjindex, 4);
    EXPECT_EQ(runs[4], 1);
}

} // namespace
