// The player's movement and collision on small maps drawn as text.
#include <gtest/gtest.h>

#include <iterator>
#include <string>
#include <vector>

#include "actors/tq_act2.h"
#include "engine/qe_sd.h"
#include "engine/tq_params.h"
#include "play/tq_act1.h"
#include "play/tq_autoplay.h"
#include "play/tq_levelinfo.h"
#include "play/tq_play.h"
#include "player/tq_agent.h"
#include "render/tq_draw.h"
#include "tests/play_fixture.h"

namespace {

constexpr fixed T = TILEGLOBAL;
constexpr fixed kCentre = T / 2;

// Rows of a map drawn from tile (ox, oy); the rest of the map stays open floor
// of area 0 without border walls.
//   '#' wall   '.' floor of area 1   'e' level exit   's' exit on area 0
//   'v' victory trigger   'b' invisible blocker
void DrawMap(const std::vector<std::string>& rows, int ox = 10, int oy = 10)
{
    for (int r = 0; r < int(rows.size()); ++r) {
        for (int c = 0; c < int(rows[r].size()); ++c) {
            const int x = ox + c, y = oy + r;
            switch (rows[r][c]) {
            case '#':
                tilemap[x][y] = 1;
                actorat[x][y] = ActorCell::Marker(1);
                playtest::SetCode(0, x, y, 1);
                break;
            case '.': playtest::SetCode(0, x, y, AREATILE + 1); break;
            case 'e': playtest::SetCode(0, x, y, AREATILE + 1); playtest::SetCode(1, x, y, 105); break;
            case 's': playtest::SetCode(1, x, y, 105); break;
            case 'v': playtest::SetCode(0, x, y, AREATILE + 1); playtest::SetCode(1, x, y, 99); break;
            case 'b': playtest::SetCode(1, x, y, 342); break;
            default: break;
            }
        }
    }
}

class Movement : public testing::Test {
protected:
    void SetUp() override
    {
        playtest::ResetLevel(32, 32);
        SpawnPlayer(32, 32, 1);
        playstate = ex_stillplaying;
        thrustspeed = 0;
        noclip = false;
    }
    void TearDown() override
    {
        noclip = false;
        playstate = ex_stillplaying;
    }
    static void Place(fixed x, fixed y)
    {
        player->x = x;
        player->y = y;
        player->tilex = word(x >> TILESHIFT);
        player->tiley = word(y >> TILESHIFT);
        player->pitchangle = 0;
    }
    // An actor standing on the tile under (x, y).
    static objstruct* Actor(fixed x, fixed y, uint32_t flags, int32_t minactordist = 0)
    {
        GetNewActor();
        objstruct* ob = newobj;
        ob->x = x;
        ob->y = y;
        ob->flags = flags;
        ob->minactordist = minactordist;
        actorat[x >> TILESHIFT][y >> TILESHIFT] = ActorCell::Object(ob);
        return ob;
    }
};

TEST_F(Movement, ThrustTurnsAngleIntoAMoveAndCapsIt)
{
    Place(32 * T + kCentre, 32 * T + kCentre);
    Thrust(90, 0x4000);  // north is toward smaller y
    EXPECT_EQ(player->x, 32 * T + kCentre);
    EXPECT_EQ(player->y, 32 * T + kCentre - 0x4000);

    Place(32 * T + kCentre, 32 * T + kCentre);
    Thrust(135, 0x8000);  // both axes rounded from 23170.48
    EXPECT_EQ(player->x, 32 * T + kCentre - 23170);
    EXPECT_EQ(player->y, 32 * T + kCentre - 23170);

    Place(32 * T + kCentre, 32 * T + kCentre);
    thrustspeed = 0;
    funnyticount = 500;
    Thrust(0, 0x20000);
    EXPECT_EQ(player->x, 32 * T + kCentre + MAXTHRUST);
    EXPECT_EQ(thrustspeed, 0x20000);  // counted before the cap
    EXPECT_EQ(funnyticount, 0);
    EXPECT_EQ(player->tilex, 33);
}

TEST_F(Movement, OppositeStrafesCancel)
{
    Place(32 * T + kCentre, 32 * T + kCentre);
    player->angle = 0;
    player->fineangle = 0;
    buttonstate[bt_strafeleft] = buttonstate[bt_straferight] = true;
    ControlMovement(player);
    buttonstate[bt_strafeleft] = buttonstate[bt_straferight] = false;
    EXPECT_EQ(player->x, 32 * T + kCentre);
    EXPECT_EQ(player->y, 32 * T + kCentre);
    EXPECT_EQ(thrustspeed, 2 * 5250);
}

TEST_F(Movement, RollSlidesEvenWithoutSpeed)
{
    for (const Roll::e mode : {Roll::sky, Roll::world}) {
        LevelSpec::singleton()->roll = mode;
        Place(32 * T + kCentre, 32 * T + kCentre);
        player->pitchangle = 30;
        funnyticount = 500;
        Thrust(0, 0);
        EXPECT_EQ(player->x, 32 * T + kCentre);
        EXPECT_EQ(player->y, 32 * T + kCentre - 9830);  // 0.3 sin 30 of a tile
        EXPECT_EQ(funnyticount, 500);
    }
    LevelSpec::singleton()->roll = Roll::none;
}

// The sway is left as it was when a rolling level ends; the next, still level
// must not drift the player by it, walking or standing.
TEST_F(Movement, ASwayLeftFromARollingLevelDoesNotSlideOnAStillOne)
{
    LevelSpec::singleton()->roll = Roll::none;
    Place(32 * T + kCentre, 32 * T + kCentre);
    player->pitchangle = 3.5;
    Thrust(0, 0);
    EXPECT_EQ(player->x, 32 * T + kCentre);
    EXPECT_EQ(player->y, 32 * T + kCentre);
    Thrust(0, 5250);
    EXPECT_EQ(player->x, 32 * T + kCentre + 5250);
    EXPECT_EQ(player->y, 32 * T + kCentre);
    EXPECT_EQ(player->pitchangle, 3.5);
}

TEST_F(Movement, WallsStopTheBoxAndTheFreeAxisSlides)
{
    DrawMap({
        "#####",
        "#...#",
        "#...#",
        "#####",
    });
    // Against the north wall: the box may come to its edge, not one unit past.
    Place(12 * T + kCentre, 11 * T + PLAYERSIZE);
    objstruct* hit = nullptr;
    EXPECT_TRUE(TryMove(player, hit));
    player->y -= 1;
    EXPECT_FALSE(TryMove(player, hit));
    EXPECT_EQ(hit, nullptr);

    // Diagonally into it: the x part of the move is taken.
    Place(12 * T + kCentre, 11 * T + PLAYERSIZE + 0x100);
    Object_ResetHitWalls(player);
    Thrust(45, 0x8000);
    EXPECT_EQ(player->x, 12 * T + kCentre + 23170);
    EXPECT_EQ(player->y, 11 * T + PLAYERSIZE + 0x100);
    ASSERT_EQ(player->u.player.numHitWalls, 1);
    EXPECT_EQ(player->u.player.hitWalls[0], vxlib::vec2i(12, 10));

    // Into the corner both parts are blocked and the player stays.
    Place(13 * T + T - PLAYERSIZE - 1, 11 * T + PLAYERSIZE);
    Thrust(45, 0x4000);
    EXPECT_EQ(player->x, 13 * T + T - PLAYERSIZE - 1);
    EXPECT_EQ(player->y, 11 * T + PLAYERSIZE);

    // An invisible blocker stops the box like a wall.
    DrawMap({"b"}, 30, 40);
    Place(29 * T + T - PLAYERSIZE - 1, 40 * T + kCentre);
    Thrust(0, 0x1000);
    EXPECT_EQ(player->x, 29 * T + T - PLAYERSIZE - 1);
}

TEST_F(Movement, BlockingActors)
{
    struct Case {
        const char* name;
        uint32_t flags;
        int32_t minactordist;
        fixed offset;
        bool blocks;
    };
    const Case cases[] = {
        {"shootable at the default distance", FL_SHOOTABLE, 0, 0xd800, true},
        {"one unit further", FL_SHOOTABLE, 0, 0xd801, false},
        {"blocking", FL_BLOCKING, 0, 0x8000, true},
        {"own distance", FL_BLOCKING, 0x8000, 0x8000, true},
        {"one unit past its own distance", FL_BLOCKING, 0x8000, 0x8001, false},
        {"unblock wins over shootable", FL_SHOOTABLE | FL_BLOCKING | FL_UNBLOCKPLAYER, 0, 0x4000, false},
        {"neither shootable nor blocking", FL_NEVERMARK, 0, 0x4000, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        playtest::ResetLevel(32, 32);
        const fixed px = 32 * T + kCentre, py = 32 * T + kCentre;
        Place(px, py);
        objstruct* other = Actor(px + c.offset, py - c.offset / 2, c.flags, c.minactordist);
        objstruct* hit = nullptr;
        EXPECT_EQ(TryMove(player, hit), !c.blocks);
        EXPECT_EQ(hit, c.blocks ? other : nullptr);
    }

    // The player never blocks itself, even when marked on its tile.
    playtest::ResetLevel(32, 32);
    Place(32 * T + kCentre, 32 * T + kCentre);
    player->flags |= FL_SHOOTABLE;
    actorat[32][32] = ActorCell::Object(player);
    objstruct* hit = nullptr;
    EXPECT_TRUE(TryMove(player, hit));
}

TEST_F(Movement, BlockerLearnsThePushAndThePlayerSlidesPast)
{
    Place(32 * T + kCentre, 32 * T + kCentre);
    objstruct* guard = Actor(33 * T + kCentre, 32 * T + kCentre + 0xd800 + 0x800, FL_SHOOTABLE);
    Thrust(315, 0x8000);  // south-east: the full move hits the guard
    EXPECT_EQ(guard->pushMove, vxlib::vec2i(23170, 23170));
    // The x part alone clears it.
    EXPECT_EQ(player->x, 32 * T + kCentre + 23170);
    EXPECT_EQ(player->y, 32 * T + kCentre);
}

TEST_F(Movement, MovingPushWallBlocksUpToItsTrailingEdge)
{
    struct Case {
        int dir;
        fixed x, y;  // the player's position on the free side, just touching
        fixed stepx, stepy;  // one unit into the wall
    };
    const int wx = 20, wy = 20;
    const uint16_t pos = 40;
    const Case cases[] = {
        {di_north, wx * T + kCentre, wy * T + (63 - pos) * 1024 + PLAYERSIZE + 1, 0, -1},
        {di_south, wx * T + kCentre, wy * T + pos * 1024 - PLAYERSIZE - 1, 0, 1},
        {di_west, wx * T + (63 - pos) * 1024 + PLAYERSIZE + 1, wy * T + kCentre, -1, 0},
        {di_east, wx * T + pos * 1024 - PLAYERSIZE - 1, wy * T + kCentre, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dir);
        playtest::ResetLevel(32, 32);
        tilemap[wx][wy] = 127;
        actorat[wx][wy] = ActorCell::Marker(5);
        pwallx = wx;
        pwally = wy;
        pwalldir = uint8_t(c.dir);
        pwallpos = pos;
        pwallstate = 1;
        Place(c.x, c.y);
        Object_ResetHitWalls(player);
        objstruct* hit = nullptr;
        EXPECT_TRUE(TryMove(player, hit));
        Place(c.x + c.stepx, c.y + c.stepy);
        EXPECT_FALSE(TryMove(player, hit));
        EXPECT_EQ(player->u.player.numHitWalls, 0);  // the moving wall is no hit wall
    }
    pwallstate = 0;
}

TEST_F(Movement, TileChecksEndTheLevel)
{
    DrawMap({"######", "#..evs", "######"});
    struct Case {
        int tilex;
        exit_t expected;
    };
    const Case cases[] = {{12, ex_stillplaying}, {13, ex_completed}, {14, ex_victorious}, {15, ex_secretlevel}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tilex);
        playstate = ex_stillplaying;
        Place((c.tilex - 1) * T + kCentre, 11 * T + kCentre);
        Thrust(0, T);  // capped: ends on the next tile
        EXPECT_EQ(player->tilex, c.tilex);
        EXPECT_EQ(playstate, c.expected);
        EXPECT_EQ(player->areanumber, c.tilex == 15 ? 0 : 1);
    }
}

TEST_F(Movement, OutsideTheMapBlocks)
{
    // No border walls: the edge of the map is the wall.
    struct Case {
        fixed x, y;
        int angle;
    };
    const Case cases[] = {
        {PLAYERSIZE + 0x100, 40 * T, 180},
        {64 * T - PLAYERSIZE - 0x100, 40 * T, 0},
        {40 * T, PLAYERSIZE + 0x100, 90},
        {40 * T, 64 * T - PLAYERSIZE - 0x100, 270},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.angle);
        Place(c.x, c.y);
        Thrust(c.angle, 0x8000);
        EXPECT_EQ(player->x, c.x);
        EXPECT_EQ(player->y, c.y);
    }

    // With noclip the player walks through walls, but not to within two tiles
    // of the low edges nor past tile 63.
    for (auto& col : actorat)
        for (auto& cell : col)
            cell = ActorCell::Marker(1);
    noclip = true;
    Place(30 * T + kCentre, 30 * T + kCentre);
    Thrust(0, 0x8000);
    EXPECT_EQ(player->x, 31 * T);
    Place(2 * T + 0x4000, 30 * T + kCentre);
    Thrust(180, 0x8000);
    EXPECT_EQ(player->x, 2 * T + 0x4000);
    Place(63 * T + 0x4000, 30 * T + kCentre);
    Thrust(0, 0xafff);
    EXPECT_EQ(player->x, 63 * T + 0x4000);
}

TEST_F(Movement, CompanionHearsTheWholeSpeedAskedFor)
{
    CorvaneVoice_Spawn();
    objstruct* voice = newobj;
    player->u.player.corvaneVoiceObjNum = int32_t(voice - objlist);
    Place(32 * T + kCentre, 32 * T + kCentre);

    // A strafe and a walk above the cap: the companion gets their sum, uncapped.
    buttonstate[bt_strafeleft] = true;
    controly = -1000;
    ControlMovement(player);
    EXPECT_TRUE(voice->u.corvanevoice.gotThrust);
    EXPECT_EQ(voice->u.corvanevoice.thrustSpeed, 5250 + 150000);

    // After the victory it hears nothing.
    voice->u.corvanevoice.gotThrust = false;
    gamestate.victoryflag = true;
    ControlMovement(player);
    EXPECT_FALSE(voice->u.corvanevoice.gotThrust);

    buttonstate[bt_strafeleft] = false;
    controly = 0;
}

TEST_F(Movement, WaterSplashesOnlyWhereTheWaterBegins)
{
    // Floor codes of a row of tiles walked in turn; the low byte counts.
    struct Step {
        int floor;
        bool splash;
    };
    const Step steps[] = {
        {194, true},            // onto water
        {194, false},           // along it
        {0x0300 | 194, false},  // the high byte is no floor
        {7, true},              // off it
        {195, false},           // the other water codes are quiet
        {196, false},
        {194, true},
        {196, true},            // from water onto another kind
    };
    const int y = 20;
    playtest::SetCode(2, 9, y, 7);
    for (int i = 0; i < int(std::size(steps)); ++i)
        playtest::SetCode(2, 10 + i, y, steps[i].floor);

    param_nosound = true;
    param_debugmode = true;  // every sound asked for is then named on the normal queue
    const std::string splash = std::string("Playing: ") + SD_SoundName(SPLASHSND) + "\n";
    Place(9 * T + kCentre, y * T + kCentre);
    Thrust(0, 0);  // a known floor to start from: the last code seen is kept
    for (int i = 0; i < int(std::size(steps)); ++i) {
        SCOPED_TRACE(i);
        Place((10 + i) * T + kCentre, y * T + kCentre);
        ResetMessages();
        Thrust(0, 0);
        EXPECT_EQ(testenv::QueueText(MsgQId::normal), steps[i].splash ? splash : "");
    }
    param_nosound = false;
    param_debugmode = false;
}

TEST_F(Movement, SpawnFacesTheMapDirection)
{
    const int angles[4] = {90, 0, 270, 180};
    for (int dir = 0; dir < 4; ++dir) {
        playtest::ResetLevel(32, 32);
        SpawnPlayer(5, 6, dir);
        EXPECT_EQ(player->angle, angles[dir]);
        EXPECT_EQ(player->fineangle, angles[dir] * 10);
        EXPECT_EQ(player->x, 5 * T + kCentre);
        EXPECT_EQ(player->y, 6 * T + kCentre);
        EXPECT_EQ(player->state, &s_player);
        EXPECT_EQ(player->obclass, playerobj);
        EXPECT_EQ(player->flags, uint32_t(FL_NEVERMARK | FL_STATELIGHT | FL_ACTIVECINMODE));
    }
    // Its tile checks run at once: a start on an exit ends the level.
    playtest::ResetLevel(32, 32);
    DrawMap({"e"}, 7, 7);
    playstate = ex_stillplaying;
    SpawnPlayer(7, 7, 0);
    EXPECT_EQ(playstate, ex_completed);
    EXPECT_EQ(player->areanumber, 1);
}

TEST_F(Movement, BobCountersFollowTheDistanceWalked)
{
    gamestate.bobber = gamestate.bobber2 = 0;
    gamestate.bobdir = gamestate.bobdir2 = false;
    gamestate.bobberdist = 0;
    Place(20 * T, 20 * T);

    // Walk one bob step (a tenth of a tile) per call, 24 times.
    const int16_t bobber[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1, 0, 1, 2, 3, 4};
    for (int i = 0; i < 24; ++i) {
        gamestate.bobberx = player->x;
        gamestate.bobbery = player->y;
        player->x += 0x1999;
        WeaponBobble_Update();
        EXPECT_EQ(gamestate.bobber, bobber[i]) << i;
        EXPECT_EQ(gamestate.bobber2, i < 20 ? i + 1 : 19 - (i - 20)) << i;
    }
    EXPECT_EQ(gamestate.bobberdist, 0);

    // Less than a step is kept for later.
    gamestate.bobberx = player->x;
    player->x += 0x1000;
    WeaponBobble_Update();
    EXPECT_EQ(gamestate.bobberdist, 0x1000);
    EXPECT_EQ(gamestate.bobber, 4);

    // Standing, both fall back by one a call and stop at 0 rising.
    gamestate.bobberx = player->x;
    gamestate.bobbery = player->y;
    for (int i = 0; i < 20; ++i)
        WeaponBobble_Update();
    EXPECT_EQ(gamestate.bobber, 0);
    EXPECT_EQ(gamestate.bobber2, 0);
    EXPECT_FALSE(gamestate.bobdir);
    EXPECT_FALSE(gamestate.bobdir2);
}

} // namespace
