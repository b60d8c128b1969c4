/*
 * Pushes walls across a bare level and follows switch arrows to the tiles they work. A push test
 * lays its walls with SetWall, starts one with PushWall and steps MovePWalls until pwallstate is 0
 * again, since the resting place shows only after the stop. The switch tests write arrow codes
 * into plane 1 and ask GetSwitchTargetPos where the chain ends. The level lives in globals, so
 * both fixtures reset it before each test.
 */
#include <gtest/gtest.h>

#include "tests/play_fixture.h"
#include "tests/support/test_env.h"

namespace {

class PushWalls : public testing::Test {
protected:
    void SetUp() override
    {
        playtest::ResetLevel(10, 12);
        SetWall(10, 10, 5);
        // Differs from the wall code 5, so the slide test can tell that the patch arrived along
        // with the wall.
        wallpatch[10][10] = 7;
        playtest::SetCode(1, 10, 10, 98);
    }
    // Writes the wall to tilemap, actorat and plane 0 alike; the slide test reads all three back.
    static void SetWall(int x, int y, int code)
    {
        tilemap[x][y] = byte(code);
        actorat[x][y] = ActorCell::Marker(code);
        playtest::SetCode(0, x, y, code);
    }
    // Runs the wall to its end; the number of frames it took.
    int RunToStop()
    {
        tics = 1;
        int frames = 0;
        // The cap turns a wall that never stops into a return of 1000 instead of a hang.
        while (pwallstate != 0 && frames < 1000) {
            MovePWalls();
            ++frames;
        }
        return frames;
    }
};

TEST_F(PushWalls, SlidesFourTilesAndCountsASecret)
{
    PushWall(10, 10, di_north);
    EXPECT_EQ(pwallstate, 1);
    EXPECT_EQ(gamestate.secretcount, 1);
    EXPECT_EQ(tilemap[10][10], 127);
    EXPECT_EQ(tilemap[10][9], 127);
    EXPECT_EQ(actorat[10][9], ActorCell::Marker(5));  // the entered tile blocks
    EXPECT_EQ(MapCode(1, 10, 10), 0);
    EXPECT_EQ(MapCode(0, 10, 10), AREATILE);

    tics = 64;
    MovePWalls();
    EXPECT_EQ(pwallpos, 32);
    // The state starts at 1, so 64 tics bring it to 65, and half of that rounded down is the 32
    // above. At one tic a frame, 447 more frames reach 512, which is four tiles of 128 tics.
    EXPECT_EQ(RunToStop(), 512 - 65);
    for (int y = 7; y <= 10; ++y) {
        EXPECT_EQ(tilemap[10][y], 0) << y;
        EXPECT_TRUE(actorat[10][y].isFree()) << y;
    }
    EXPECT_EQ(tilemap[10][6], 5);
    EXPECT_EQ(wallpatch[10][6], 7);
    EXPECT_EQ(actorat[10][6], ActorCell::Marker(5));
}

TEST_F(PushWalls, RefusalsAndOneAtATime)
{
    SetWall(20, 20, 6);
    SetWall(20, 19, 6);
    PushWall(20, 20, di_north);  // the tile ahead is a wall
    EXPECT_EQ(pwallstate, 0);
    EXPECT_EQ(gamestate.secretcount, 0);

    PushWall(10, 10, di_north);
    // Nothing was put at (20, 21), so only the wall already moving can be the reason for this
    // refusal.
    PushWall(20, 20, di_south);  // ignored while the first one moves
    EXPECT_EQ(pwallx, 10);
    EXPECT_EQ(gamestate.secretcount, 1);
    EXPECT_EQ(tilemap[20][21], 0);

    RunToStop();

    // With nothing moving: no wall there, or no such direction.
    PushWall(30, 30, di_north);
    EXPECT_EQ(pwallstate, 0);
    EXPECT_EQ(tilemap[30][29], 0);
    SetWall(40, 40, 5);
    for (int dir : {-1, 4, 7}) {
        PushWall(40, 40, dir);
        EXPECT_EQ(pwallstate, 0) << dir;
        // A push that had started would have left 127 here.
        EXPECT_EQ(tilemap[40][40], 5) << dir;
    }
    EXPECT_EQ(gamestate.secretcount, 1);
}

TEST_F(PushWalls, StopsShortOfThePlayerAndOfActors)
{
    // The wall enters row 9, then row 8, and must rest there, one tile short of the player in row
    // 7.
    playtest::PlacePlayer(10, 7);
    PushWall(10, 10, di_north);
    RunToStop();
    EXPECT_EQ(tilemap[10][8], 5);
    EXPECT_EQ(tilemap[10][9], 0);

    playtest::ResetLevel(10, 12);
    SetWall(10, 10, 5);
    GetNewActor();
    actorat[10][8] = ActorCell::Object(newobj);
    PushWall(10, 10, di_north);
    RunToStop();
    EXPECT_EQ(tilemap[10][9], 5);
    EXPECT_EQ(actorat[10][8].object(), newobj);
}

TEST_F(PushWalls, MapBorderIsSolid)
{
    SetWall(0, 30, 5);
    PushWall(0, 30, di_west);
    EXPECT_EQ(pwallstate, 0);

    // One column further in, there is room for a single step: the wall ends in column 0.
    SetWall(1, 40, 5);
    PushWall(1, 40, di_west);
    RunToStop();
    EXPECT_EQ(tilemap[0][40], 5);
    EXPECT_EQ(tilemap[1][40], 0);
}

class SwitchTargets : public testing::Test {
protected:
    void SetUp() override { playtest::ResetLevel(); }
    static void Code(int x, int y, int code) { playtest::SetCode(1, x, y, code); }
};

TEST_F(SwitchTargets, FollowsArrowsToPushWallsAndDoors)
{
    Code(5, 5, 92);   // north
    Code(5, 2, 90);   // then east
    Code(9, 2, 98);   // a push wall
    vxlib::Point2i pos;
    dirtype dir;
    ASSERT_TRUE(GetSwitchTargetPos(5, 5, pos, dir));
    EXPECT_EQ(pos, vxlib::vec2(9, 2));
    // The direction is that of the last arrow followed, not of the one on the switch.
    EXPECT_EQ(dir, east);

    // A key-locked door on the way is passed over; an unlocked one is taken.
    Code(20, 5, 96);  // south
    SpawnDoor(20, 8, false, dr_lock2);
    SpawnDoor(20, 11, false, dr_elevator);
    ASSERT_TRUE(GetSwitchTargetPos(20, 5, pos, dir));
    EXPECT_EQ(pos, vxlib::vec2(20, 11));
    EXPECT_EQ(dir, south);
}

TEST_F(SwitchTargets, LoopsDeadEndsAndTheConveyor)
{
    vxlib::Point2i pos;
    dirtype dir;
    EXPECT_FALSE(GetSwitchTargetPos(5, 5, pos, dir));  // no arrow on the switch

    Code(30, 30, 90);  // east, north, west, south: back to the start
    Code(32, 30, 92);
    Code(32, 28, 94);
    Code(30, 28, 96);
    EXPECT_FALSE(GetSwitchTargetPos(30, 30, pos, dir));

    Code(60, 40, 90);  // runs off the map
    EXPECT_FALSE(GetSwitchTargetPos(60, 40, pos, dir));

    gamestate.mapon = 12;
    Code(7, 7, 99);
    ASSERT_TRUE(GetSwitchTargetPos(7, 7, pos, dir));
    EXPECT_EQ(pos, vxlib::vec2(7, 7));
    EXPECT_EQ(dir, nodir);
}

} // namespace
