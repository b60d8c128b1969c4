// Positional sound of objects: the pan tables, positions relative to the
// view, and sounds that follow objects under SDL's dummy audio driver.
#include <gtest/gtest.h>

#include <SDL.h>
#include <vector>

#include "engine/qe_sd.h"
#include "play/tq_possound.h"
#include "play/tq_state.h"
#include "render/tq_draw.h"
#include "tests/digi_fixture.h"

namespace {

constexpr fixed Tiles(double t) { return static_cast<fixed>(t * 65536); }

// The view at the origin looking along +x (right is +y), unless a test turns it.
struct ViewAtOrigin : testing::Test {
    void SetUp() override
    {
        viewx = viewy = 0;
        viewsin = 0;
        viewcos = 0x10000;
    }
};

TEST(PanTables, RightIsTheMirrorOfLeft)
{
    for (int x = 0; x < 15; ++x)
        for (int j = 0; j < 30; ++j)
            ASSERT_EQ(righttable[x][j], lefttable[x][29 - j]) << x << "," << j;
    for (int x = 8; x < 15; ++x)
        for (int j = 0; j < 30; ++j)
            ASSERT_EQ(lefttable[x][j], 8);
}

TEST_F(ViewAtOrigin, PositionsFollowDepthAndOffset)
{
    struct Case {
        double ahead, right;
        int left, rightPos;
    };
    const Case cases[] = {
        {0, 0, 0, 0},        // at the listener: both ears full
        {0, -0.5, 0, 0},     // offset -1 mirrors offset 0
        {0, 1.5, 6, 0},      // one to two tiles right
        {0, -1.5, 0, 6},     // one to two tiles left (offset -2)
        {3.2, 0, 2, 1},      // row 3, offset 0 leans right
        {8.5, 0, 8, 8},      // eight tiles ahead
        {-8.5, 3, 8, 8},     // well behind
        {-6.5, 0, 6, 6},     // behind counts like in front: row 7
        {0, 40, 8, 8},       // far right clamps to offset 14
        {0, -40, 8, 8},      // far left clamps to -15
    };
    for (const Case& c : cases) {
        SetSoundLoc(Tiles(c.ahead), Tiles(c.right), -1);
        EXPECT_EQ(leftchannel, c.left) << c.ahead << "," << c.right;
        EXPECT_EQ(rightchannel, c.rightPos) << c.ahead << "," << c.right;
        EXPECT_EQ(channeldist, 0);
    }
    // Turned a quarter: ahead is -y (north on the map), right is +x.
    viewsin = 0x10000;
    viewcos = 0;
    SetSoundLoc(Tiles(1.5), Tiles(-0.5), -1);
    EXPECT_EQ(leftchannel, 6);
    EXPECT_EQ(rightchannel, 0);
    // Relative to the view point.
    viewx = Tiles(10);
    viewy = Tiles(10);
    SetSoundLoc(Tiles(10), Tiles(10), 0);
    EXPECT_EQ(leftchannel + rightchannel + channeldist, 0);
}

TEST_F(ViewAtOrigin, DistanceAttenuation)
{
    struct Case {
        double ahead;
        int maxTiles, dist;
    };
    const Case cases[] = {
        {0, 0, 0},      {16, 0, 127},   // the default range counts double
        {32, 0, 255},   {50, 0, 255},   // ...so 32 tiles is already the farthest
        {7, 14, 127},   {14, 14, 255},  {20, 14, 255},
        {5, 10, 127},   {30, -1, 0},    // no attenuation
    };
    for (const Case& c : cases) {
        SetSoundLoc(Tiles(c.ahead), 0, c.maxTiles);
        EXPECT_EQ(channeldist, c.dist) << c.ahead << " of " << c.maxTiles;
    }
    // Positions far off the map stay the farthest.
    SetSoundLoc(0x7FFF0000, 0x7FFF0000, 14);
    EXPECT_EQ(channeldist, 255);
}

// A paused mixer, a live object list and test samples for the sounds used.
class Following : public ViewAtOrigin {
protected:
    digitest::PausedMixer mixer;

    void SetUp() override
    {
        ViewAtOrigin::SetUp();
        ASSERT_TRUE(mixer.Start());
        for (int d : {CARENGINEDIGISND, OPENDOORDIGISND, HALTDIGISND})
            mixer.Give(d);
        InitActorList();
    }
    void TearDown() override { mixer.Stop(); }
    objtype* Spawn(double x, double y)
    {
        int id = GetNewActor();
        objtype* ob = &objlist[id - 1];
        ob->x = Tiles(x);
        ob->y = Tiles(y);
        ob->tilex = static_cast<word>(ob->x >> 16);
        ob->tiley = static_cast<word>(ob->y >> 16);
        return ob;
    }
};

TEST_F(Following, SoundFollowsAMovingObjectAndStopsWithIt)
{
    objtype* car = Spawn(3.5, 0);
    const int result = PlaySoundLocGlobal(CARENGINESND, car->x, car->y, car->id);
    ASSERT_GE(result, 4);  // a shared-group channel, + 1
    car->soundPosChannel = result;
    const int channel = result - 1;
    const channelSoundPos_t& pos = channelSoundPos[channel];
    EXPECT_EQ(pos.valid, 1);
    EXPECT_EQ(pos.objId, car->id);
    EXPECT_EQ(pos.maxTileDist, 10);
    // Straight ahead, three tiles: row 3, offset 0; 3.5 of 10 tiles.
    EXPECT_EQ(sddigiseam::LastPanning(channel).left, 255 - 16 * 2);
    EXPECT_EQ(sddigiseam::LastPanning(channel).right, 255 - 16 * 1);
    EXPECT_EQ(sddigiseam::LastPanning(channel).distance, 89);

    // The car drives off to the right; the next frame's update follows it.
    car->x = Tiles(0.5);
    car->y = Tiles(1.5);
    UpdateSoundLoc();
    EXPECT_EQ(pos.globalsoundx, car->x);
    EXPECT_EQ(pos.globalsoundy, car->y);
    EXPECT_EQ(sddigiseam::LastPanning(channel).left, 255 - 16 * 6);
    EXPECT_EQ(sddigiseam::LastPanning(channel).right, 255);

    // Removing it stops its looping sound and forgets the record.
    RemoveObj(car);
    EXPECT_FALSE(SD_ChannelPlaying(channel));
    EXPECT_EQ(pos.valid, 0);
    EXPECT_EQ(car->soundPosChannel, 0);
}

TEST_F(Following, ClearedSoundStaysWhereItsObjectWasLastSeen)
{
    objtype* guard = Spawn(0.5, -1.5);
    const int result = PlaySoundLocGlobal(HALTSND, guard->x, guard->y, guard->id);
    ASSERT_GT(result, 0);
    const channelSoundPos_t& pos = channelSoundPos[result - 1];
    guard->y = Tiles(-0.5);
    UpdateSoundLoc();

    RemoveObj(guard);  // no looping sound: the shout plays on where he was
    EXPECT_EQ(pos.valid, 1);
    EXPECT_EQ(pos.objId, 0);
    EXPECT_TRUE(SD_ChannelPlaying(result - 1));
    // Another object taking the freed slot does not carry the sound off.
    objtype* other = Spawn(20, 20);
    ASSERT_EQ(other, guard);
    UpdateSoundLoc();
    EXPECT_EQ(pos.globalsoundy, Tiles(-0.5));
    EXPECT_EQ(sddigiseam::LastPanning(result - 1).left, 255);

    // A record naming a free slot keeps its place too.
    channelSoundPos[result - 1].objId = 77;
    UpdateSoundLoc();
    EXPECT_EQ(pos.globalsoundy, Tiles(-0.5));

    // A record whose channel stops is dropped from the update.
    SD_StopChannel(result - 1);
    EXPECT_EQ(pos.valid, 0);
}

TEST_F(Following, SoundsThatDoNotStartLeaveTheRecordsAlone)
{
    const std::vector<channelSoundPos_t> before(std::begin(channelSoundPos), std::end(channelSoundPos));
    auto unchanged = [&] {
        for (int c = 0; c < NUMMIXCHANNELS; ++c)
            if (channelSoundPos[c].valid != before[c].valid || channelSoundPos[c].objId != before[c].objId)
                return false;
        return true;
    };
    // No sample for it: nothing plays.
    EXPECT_EQ(PlaySoundLocGlobal(GETKEYSND, 0, 0, 1), 0);
    // No digitised sound at all.
    EXPECT_EQ(PlaySoundLocGlobal(HITWALLSND, 0, 0, 1), 0);
    EXPECT_EQ(PlaySoundLocGlobal(0xFFFF, 0, 0, 1), 0);
    // No channel to be had.
    Mix_GroupChannels(3, 7, -1);
    EXPECT_EQ(PlaySoundLocGlobal(OPENDOORSND, 0, 0, 1), 0);
    Mix_GroupChannels(3, 7, 1);
    EXPECT_TRUE(unchanged());
}

} // namespace
