// Portals and ladders on small drawn levels: what triggers each kind, where
// the partner is found, where and how the player arrives, and that a queued
// transport never outlives its level.
#include <gtest/gtest.h>

#include <SDL_mixer.h>

#include "actors/tq_act2.h"
#include "actors/tq_portal.h"
#include "actors/tq_objutil.h"
#include "play/tq_game.h"
#include "player/tq_healthmeter.h"
#include "tests/digi_fixture.h"
#include "tests/game_fixture.h"
#include "tests/play_fixture.h"
#include "tests/savegame_fixture.h"

namespace {

using gametest::LevelTest;
using savetest::PlayedDepot;

constexpr int kWallNorth = 243, kWallSouth = 245;       // wall portals leading north, south
constexpr int kArrowDownEast = 246, kArrowDownNorth = 247;
constexpr int kArrowUpWest = 496;
constexpr int kLadderUpEast = 395, kLadderDownWest = 401;

class Portals : public testing::Test {
protected:
    digitest::PausedMixer mixer;

    void SetUp() override
    {
        static constexpr soundnames kSounds[] = {PORTALSND, VENTPORTALSND, SEWERPORTALSND, DRUVEKSIGHTSND};
        ASSERT_TRUE(mixer.StartWith(kSounds));
        playtest::ResetLevel(40, 40);
        HealthMeter_Reset();
        Portal_ResetTransport();
        viewsize = 21;
        ingame = true;
    }
    void TearDown() override
    {
        Portal_ResetTransport();
        ingame = false;
        mixer.Stop();
    }
    static objtype* Portal(int code, int x, int y)
    {
        playtest::SetCode(1, x, y, code);
        SpawnPortal(code, x, y);
        return newobj;
    }
    // The player at (x, y) in tile units facing `angle`, with no wall bumped.
    static void Stand(double x, double y, int angle)
    {
        playtest::Place(player, x, y);
        player->angle = int16_t(angle);
        Object_ResetHitWalls(player);
    }
    // One frame of the portal's think, from where the player stands.
    static bool Fires(objtype* portalOb)
    {
        Portal_Think(portalOb);
        return portal.transport.pending;
    }
    // From (fromX, fromY) onto (toX, toY) facing `angle`, a frame at each.
    static bool WalksOnto(objtype* portalOb, double fromX, double fromY, double toX, double toY, int angle)
    {
        Stand(fromX, fromY, angle);
        Fires(portalOb);
        Stand(toX, toY, angle);
        return Fires(portalOb);
    }
    static void Wall(int x, int y, int code, int patch = 0)
    {
        tilemap[x][y] = byte(code);
        actorat[x][y] = ActorCell::Marker(code);
        wallpatch[x][y] = byte(patch);
    }
};

TEST_F(Portals, ALadderTakesThePlayerToItsPartnerOnceEachTimeHeStepsOn)
{
    objtype* up = Portal(kLadderUpEast, 10, 10);
    objtype* down = Portal(kLadderDownWest, 20, 10);
    Wall(15, 10, 1);  // walls on the way are passed over
    EXPECT_EQ(up->flags & (FL_SHOOTABLE | FL_BLOCKING | FL_UNBLOCKPLAYER), uint32_t(FL_BLOCKING | FL_UNBLOCKPLAYER));
    EXPECT_EQ(up->minactordist, 0x8000);

    Stand(10.5, 11.6, 90);  // south of the ladder, facing it
    EXPECT_FALSE(Fires(up));
    Stand(10.5, 10.9, 90);
    ASSERT_TRUE(Fires(up));
    const PortalTransport t = portal.transport;
    EXPECT_EQ(t.x, (20 << 16) + 0x8000);
    EXPECT_EQ(t.y, (10 << 16) + 0x8000);
    EXPECT_EQ(t.angle, 0) << "facing the first free neighbour: east";
    EXPECT_EQ(t.snd, SEWERPORTALSND);
    EXPECT_EQ(t.objNum, int(down - objlist));
    EXPECT_EQ(player->x, fixed(10.5 * 65536)) << "not moved before the next frame";

    Mix_HaltChannel(-1);
    Portal_ProcessPendingTransport();
    EXPECT_FALSE(portal.transport.pending);
    EXPECT_EQ(player->x, (20 << 16) + 0x8000);
    EXPECT_EQ(player->tilex, 20);
    EXPECT_EQ(player->angle, 0);
    EXPECT_EQ(player->fineangle, 0);
    EXPECT_EQ(down->u.portal.lastPx, player->x);
    EXPECT_EQ(down->u.portal.lastPy, player->y);
    EXPECT_GE(digitest::ChannelOf(SEWERPORTALSND), 0);

    // Standing on the arrival ladder does nothing; off it and back on, facing it, does.
    EXPECT_FALSE(Fires(down));
    Stand(20.6, 10.5, 180);
    EXPECT_FALSE(Fires(down)) << "never left the box";
    Stand(21.6, 10.5, 180);
    EXPECT_FALSE(Fires(down));
    Stand(20.9, 10.5, 180);
    ASSERT_TRUE(Fires(down));
    EXPECT_EQ(portal.transport.objNum, int(up - objlist));

    // While one waits, no other portal queues another.
    const PortalTransport waiting = portal.transport;
    Stand(10.5, 11.6, 90);
    Fires(up);
    Stand(10.5, 10.9, 90);
    Fires(up);
    EXPECT_EQ(portal.transport.objNum, waiting.objNum);
}

TEST_F(Portals, FloorArrowsFireOnlyWhenWalkedOntoFacingThem)
{
    objtype* arrow = Portal(kArrowDownEast, 10, 10);
    Portal(kArrowUpWest, 30, 10);
    const struct {
        const char* what;
        double fromX, fromY, toX, toY;
        int angle;
        bool fires;
    } cases[] = {
        {"forwards from the south", 10.5, 11.6, 10.5, 10.9, 90, true},
        {"forwards from the west", 9.4, 10.5, 10.1, 10.5, 0, true},
        {"backwards, the arrow behind him", 10.5, 11.6, 10.5, 10.9, 270, false},
        {"already inside", 10.6, 10.4, 10.5, 10.7, 90, false},
        {"passing beside it", 11.2, 11.6, 11.2, 10.5, 90, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Portal_ResetTransport();
        EXPECT_EQ(WalksOnto(arrow, c.fromX, c.fromY, c.toX, c.toY, c.angle), c.fires);
    }
}

TEST_F(Portals, AWallPortalFiresWhenThePlayerPressesIntoItsWallFacingIt)
{
    // A vent south of the first, wall 53 north of the second, one above the other.
    objtype* byVent = Portal(kWallNorth, 10, 20);
    objtype* byWall = Portal(kWallSouth, 10, 10);
    Wall(10, 21, 10, 111);
    Wall(10, 9, 53);
    const struct {
        const char* what;
        double x, y;
        int angle;
        bool bumped;
        bool fires;
    } cases[] = {
        {"pressing south into the vent", 10.5, 20.5, 270, true, true},
        {"at the box's edge", 10.0, 20.5, 270, true, true},
        {"not facing it", 10.5, 20.5, 0, true, false},
        {"facing it without pressing", 10.5, 20.5, 270, false, false},
        {"more than half a tile aside", 10.5 + 0.51, 20.5, 270, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Portal_ResetTransport();
        Stand(c.x, c.y, c.angle);
        if (c.bumped)
            Object_NewHitWall(player, 10, 21);
        EXPECT_EQ(Fires(byVent), c.fires);
    }
    EXPECT_EQ(byVent->dir, south) << "turned to its wall";

    // Arriving by the plain wall: facing away from it, the plain sound.
    Portal_ResetTransport();
    Stand(10.5, 20.5, 270);
    Object_NewHitWall(player, 10, 21);
    ASSERT_TRUE(Fires(byVent));
    EXPECT_EQ(portal.transport.y, (10 << 16) + 0x8000);
    EXPECT_EQ(portal.transport.angle, 270);
    EXPECT_EQ(portal.transport.snd, PORTALSND);
    // Arriving by the vent: its own sound.
    Portal_ResetTransport();
    Stand(10.5, 10.5, 90);
    Object_NewHitWall(player, 10, 9);
    ASSERT_TRUE(Fires(byWall));
    EXPECT_EQ(portal.transport.y, (20 << 16) + 0x8000);
    EXPECT_EQ(portal.transport.angle, 90);
    EXPECT_EQ(portal.transport.snd, VENTPORTALSND);
}

TEST_F(Portals, NoPartnerNoBossBarAndNoStrayCode)
{
    // Toward the map's edge with no portal on the way.
    objtype* lone = Portal(kArrowDownNorth, 10, 10);
    Portal(kArrowUpWest, 11, 5);  // beside the line, not on it
    EXPECT_FALSE(WalksOnto(lone, 10.5, 11.6, 10.5, 10.9, 90));

    // A code that is no portal's (a damaged saved game): no partner, no crash.
    objtype* arrow = Portal(kArrowDownEast, 10, 30);
    Portal(kArrowUpWest, 20, 30);
    arrow->tile = 300;
    EXPECT_EQ(Portal_Dir(arrow), -1);
    EXPECT_FALSE(WalksOnto(arrow, 10.5, 31.6, 10.5, 30.9, 90));
    arrow->tile = kArrowDownEast;

    // A boss's bar on screen: every portal invisible and inert.
    playtest::SetCode(1, 40, 50, 214);
    SpawnActorTile(40, 50, 214);
    FirstSighting(newobj);
    ASSERT_TRUE(HealthMeter_AnyBars());
    EXPECT_FALSE(WalksOnto(arrow, 10.5, 31.6, 10.5, 30.9, 90));
    EXPECT_TRUE(arrow->invisible);
    HealthMeter_Reset();
    EXPECT_TRUE(WalksOnto(arrow, 10.5, 31.6, 10.5, 30.9, 90));
    EXPECT_FALSE(arrow->invisible);
}

// A transport queued as a level ends, or before a game is loaded, must not
// carry the player on the next level.
TEST_F(LevelTest, LevelSetUpDropsAWaitingTransport)
{
    Open({gametest::Room(0)});
    Start(0);
    SetupGameLevel();
    portal.transport = {5 << 16, 5 << 16, 90, PORTALSND, true, 3};
    SetupGameLevel();
    EXPECT_FALSE(portal.transport.pending);
}

TEST_F(PlayedDepot, LoadingAGameDropsAWaitingTransport)
{
    const savetest::Body body = savetest::SaveBody();
    portal.transport = {5 << 16, 5 << 16, 90, PORTALSND, true, 3};
    loadedgame = true;
    ASSERT_TRUE(savetest::LoadBody(body.bytes).loaded);
    EXPECT_FALSE(portal.transport.pending);
}

} // namespace
