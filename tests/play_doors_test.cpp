/*
 * Drives the sliding doors and the area links they control through small hand-built levels,
 * without the game loop. The fixture rebuilds the level for each door test and spawns a door in
 * slot 0 between two areas; a test then requests an action, advances MoveDoors frame by frame and
 * reads back action, position, tile marker and area tables. Those tables are global, so level,
 * areas, player and doors have to be set up in that order before anything is checked.
 */
#include <gtest/gtest.h>

#include <string>

#include "player/tq_agent.h"
#include "tests/play_fixture.h"
#include "tests/support/test_env.h"

namespace {

using playtest::FillArea;

// Area 1 west of x = 10, area 2 east of it, a vertical door at (10, 10)
// between them; the player in area 1.
class Doors : public testing::Test {
protected:
    void SetUp() override
    {
        playtest::ResetLevel(5, 10);
        FillArea(0, 0, 9, 63, 1);
        FillArea(11, 0, 63, 63, 2);
        // The player comes before InitAreas, which takes the first reachable area from the tile he
        // stands on.
        playtest::PlacePlayer(5, 10);
        InitAreas();
        // Spawned after the areas are filled, because the door tile takes its own area from the
        // tile to its west.
        SpawnDoor(10, 10, true, dr_normal);
    }
    // Door time passes only here: frames * frameTics tics in all, with one MoveDoors call per
    // frame, so Run(1, 10) tests one long frame and Run(10) ten short ones.
    void Run(int frames, int frameTics = 1)
    {
        tics = frameTics;
        for (int i = 0; i < frames; ++i)
            MoveDoors();
    }
    // Refers to the slot rather than to a spawned door, so it can be bound before SetUp runs;
    // doors spawned by a test itself start at index 1.
    doorobj_t& door = doorobjlist[0];
};

TEST_F(Doors, OpenWaitCloseAndConnectAreas)
{
    // A door tile holds 0x80 plus the door number, here 0, and the actor map carries the same
    // value while the door blocks the way.
    EXPECT_EQ(tilemap[10][10], 0x80);
    EXPECT_EQ(actorat[10][10], ActorCell::Marker(0x80));
    EXPECT_EQ(TileArea(10, 10), 1);  // the door tile copies its west side
    EXPECT_FALSE(areabyplayer[2]);

    OpenDoor(0);
    Run(1);
    EXPECT_EQ(areaconnect[1][2], 1);
    EXPECT_EQ(areaconnect[2][1], 1);
    EXPECT_TRUE(areabyplayer[2]);
    // Full travel takes 64 one-tic frames: after 1 + 62 the door is still moving, and the next
    // frame ends it at 0xFFFF.
    Run(62);
    EXPECT_EQ(door.action, dr_opening);
    Run(1);
    EXPECT_EQ(door.action, dr_open);
    EXPECT_EQ(doorposition[0], 0xFFFF);
    EXPECT_TRUE(actorat[10][10].isFree());

    // The open door waits 300 tics; frame 299 must leave it alone and frame 300 starts the
    // closing, which marks the tile as blocked again.
    Run(299);
    EXPECT_EQ(door.action, dr_open);
    Run(1);
    EXPECT_EQ(door.action, dr_closing);
    EXPECT_EQ(actorat[10][10], ActorCell::Marker(0x80));
    Run(64);
    EXPECT_EQ(door.action, dr_closed);
    EXPECT_EQ(areaconnect[1][2], 0);
    EXPECT_FALSE(areabyplayer[2]);
    EXPECT_TRUE(areabyplayer[1]);
}

TEST_F(Doors, PositionNeverWrapsOnLongFrames)
{
    door.action = dr_opening;
    // At about 1024 a tic, ten tics add 10240 to 61440, giving 71680; kept in 16 bits that would
    // wrap to 6144 and the door would look nearly shut.
    doorposition[0] = 0xF000;
    Run(1, 10);
    EXPECT_EQ(door.action, dr_open);
    EXPECT_EQ(doorposition[0], 0xFFFF);

    door.action = dr_closing;
    actorat[10][10] = ActorCell::Marker(0x80);
    // The same in the other direction: 2048 less 10240 is below zero and has to stop at 0.
    doorposition[0] = 0x0800;
    Run(1, 10);
    EXPECT_EQ(door.action, dr_closed);
    EXPECT_EQ(doorposition[0], 0);
}

TEST_F(Doors, BlockedDoorKeepsTryingToClose)
{
    OpenDoor(0);
    Run(64);
    GetNewActor();
    actorat[10][10] = ActorCell::Object(newobj);  // stands in the doorway for long
    // 40000 tics are more than a signed 16-bit count can hold (32767), so a wait counter of that
    // width must not run on while the door is blocked.
    Run(40000);
    EXPECT_EQ(door.action, dr_open);
    actorat[10][10] = ActorCell();
    Run(1);
    EXPECT_EQ(door.action, dr_closing);
}

TEST_F(Doors, TwoDoorsBetweenTheSameAreas)
{
    SpawnDoor(10, 20, true, dr_normal);
    OpenDoor(0);
    OpenDoor(1);
    Run(64);
    // The link is a count of open doors, not a flag: closing one of two leaves 1, and area 2 stays
    // reachable.
    EXPECT_EQ(areaconnect[1][2], 2);
    CloseDoor(1);
    Run(64);
    EXPECT_EQ(doorobjlist[1].action, dr_closed);
    EXPECT_EQ(areaconnect[1][2], 1);
    EXPECT_TRUE(areabyplayer[2]);
}

TEST_F(Doors, SidesWithoutAreasLeaveConnectionsAlone)
{
    // Set before the door is spawned; with a wall code on one side there is no pair of areas to
    // link, so the whole table must stay zero.
    playtest::SetCode(0, 31, 30, 5);  // a wall code east of the door
    SpawnDoor(30, 30, true, dr_normal);
    OpenDoor(1);
    Run(64);
    EXPECT_EQ(doorobjlist[1].action, dr_open);
    for (auto& row : areaconnect)
        for (auto n : row)
            EXPECT_EQ(n, 0);
}

TEST_F(Doors, OnTheMapBorder)
{
    FillArea(0, 0, 0, 63, 1);
    SpawnDoor(0, 40, true, dr_normal);   // west side outside the map
    SpawnDoor(40, 63, false, dr_normal); // south side outside the map
    OpenDoor(1);
    OpenDoor(2);
    Run(64);
    EXPECT_EQ(doorobjlist[1].action, dr_open);
    EXPECT_EQ(doorobjlist[2].action, dr_open);
    CloseDoor(1);
    CloseDoor(2);
    Run(64);
    EXPECT_EQ(doorobjlist[1].action, dr_closed);
    EXPECT_EQ(doorobjlist[2].action, dr_closed);
    // Closing may take back only what opening added, so a door with a side off the map must leave
    // the count at 0 and not below it.
    EXPECT_EQ(areaconnect[1][2], 0);
}

TEST_F(Doors, ObstaclesKeepTheDoorOpen)
{
    OpenDoor(0);
    Run(64);

    // An actor stepping into the closing doorway sends it back.
    CloseDoor(0);
    // Ten tics leave the door partly closed, so the actor meets it in motion and not at either
    // end.
    Run(10);
    GetNewActor();
    objtype* ob = newobj;
    actorat[10][10] = ActorCell::Object(ob);
    Run(1);
    EXPECT_EQ(door.action, dr_opening);
    Run(64);
    actorat[10][10] = ActorCell();

    // The player reaching into the doorway from the west.
    player->x = (10 << 16) - 0x5000;
    // The player's centre is at 9.69, still in tile 9, so it is his width that reaches into the
    // doorway.
    player->tilex = 9;
    CloseDoor(0);
    EXPECT_EQ(door.action, dr_open);
    playtest::PlacePlayer(5, 10);

    // An actor in the east tile only blocks when it overlaps the door tile.
    ob->tilex = 11;
    ob->tiley = 10;
    // At 11.5 the actor is half a tile from the door tile and does not block; at 11.31, set below,
    // it does.
    ob->x = (11 << 16) + 0x8000;
    actorat[11][10] = ActorCell::Object(ob);
    CloseDoor(0);
    EXPECT_EQ(door.action, dr_closing);
    // The close that succeeded has started the door and marked its tile, so both are put back by
    // hand before the second try.
    door.action = dr_open;
    actorat[10][10] = ActorCell();
    ob->x = (11 << 16) + 0x5000;
    CloseDoor(0);
    EXPECT_EQ(door.action, dr_open);
}

TEST_F(Doors, DeadEnemyInAClosedDoorOpensIt)
{
    esWorld.setDeadEnemyInSpot(10, 10);
    Run(1);
    EXPECT_EQ(door.action, dr_opening);
}

TEST_F(Doors, NothingMovesAfterVictory)
{
    OpenDoor(0);
    gamestate.victoryflag = true;
    Run(100);
    EXPECT_EQ(doorposition[0], 0);
}

TEST_F(Doors, SwitchOperatedDoorStaysOpenAndRefusesTheUseKey)
{
    door.switchoperated = true;
    OpenDoor(0);
    // Well past the 64 tics of opening and 300 of waiting after which an ordinary door would start
    // to close.
    Run(2000);
    EXPECT_EQ(door.action, dr_open);
    vxlib_Str_s reason;
    EXPECT_FALSE(CanOperateDoor(0, reason));
    EXPECT_STREQ(reason.v, "This door is switch operated!\n");

    // With a lock and its key in hand the door may be used, although switchoperated is still set.
    door.lock = dr_lock2;
    gamestate.keys = 1 << key_silver;
    EXPECT_TRUE(CanOperateDoor(0, reason));
}

TEST_F(Doors, Locks)
{
    struct Case {
        int lock, keys;
        bool ok;
        const char* reason;
    };
    // The skeleton key opens lock 4 but not lock 5, which needs the bonus key; a lock that is
    // refused names its key.
    const Case cases[] = {
        {dr_lock1, 1 << key_gold, true, ""},
        {dr_lock1, 0, false, "Find the Gold key to open this door!\n"},
        {dr_lock3, 1 << key_gold, false, "Find the Green key to open this door!\n"},
        {dr_lock4, 1 << key_skeleton, true, ""},
        {dr_lock5, 1 << key_skeleton, false, "Find the Bonus key to open this door!\n"},
        {dr_lock5, 1 << key_bonus, true, ""},
        {dr_elevator, 0, true, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "lock " << c.lock);
        door.lock = door_t(c.lock);
        gamestate.keys = int16_t(c.keys);
        // A new string for each case, so that a refusal's text cannot carry over into a case that
        // expects none.
        vxlib_Str_s reason;
        EXPECT_EQ(CanOperateDoor(0, reason), c.ok);
        EXPECT_STREQ(reason.v, c.reason);
    }
}

TEST_F(Doors, BlockedAreaAndTheUseKey)
{
    gamestate.blocked_area = 2;
    vxlib_Str_s reason;
    EXPECT_FALSE(CanOperateDoor(0, reason));
    EXPECT_STREQ(reason.v, "You cannot open this door!\n");
    OperateDoor(0);
    EXPECT_EQ(door.action, dr_closed);

    gamestate.blocked_area = 0;
    OperateDoor(0);
    EXPECT_EQ(door.action, dr_opening);
    OperateDoor(0);  // an opening door is still marked in its tile: stays
    EXPECT_EQ(door.action, dr_opening);
}

TEST_F(Doors, SixtyFifthDoorQuits)
{
    // Starts at 1 because SetUp's door already holds slot 0; the loop fills the rest, and the next
    // spawn has to quit.
    for (int i = 1; i < MAXDOORS; ++i)
        SpawnDoor(i, 30, true, dr_normal);
    auto q = testenv::ExpectQuit([] { SpawnDoor(1, 40, true, dr_normal); });
    EXPECT_EQ(q.message, "64+ doors on level!");
}

TEST(Areas, PlayerWithoutAreaAndConnectionChains)
{
    playtest::ResetLevel(5, 5);
    playtest::SetCode(0, 5, 5, 3);  // no area code
    playtest::PlacePlayer(5, 5);
    InitAreas();
    for (bool b : areabyplayer)
        EXPECT_FALSE(b);

    playtest::FillArea(5, 5, 5, 5, 0);
    playtest::PlacePlayer(5, 5);
    // Links are written in both directions, as an open door does; area 7 is reachable only through
    // 4, so ConnectAreas has to follow the chain.
    areaconnect[0][4] = areaconnect[4][0] = 1;
    areaconnect[4][7] = areaconnect[7][4] = 1;
    ConnectAreas();
    EXPECT_TRUE(areabyplayer[0]);
    EXPECT_TRUE(areabyplayer[4]);
    EXPECT_TRUE(areabyplayer[7]);
    EXPECT_FALSE(areabyplayer[1]);
    EXPECT_FALSE(AreaConnectedToPlayer(37));
    EXPECT_FALSE(AreaConnectedToPlayer(200));
}

} // namespace
