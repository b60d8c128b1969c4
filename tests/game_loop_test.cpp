#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <functional>
#include <sstream>
#include <vector>

#include "engine/gamepal.h"
#include "engine/qe_clock.h"
#include "engine/qe_sd.h"
#include "engine/qe_vl.h"
#include "engine/gfx_chunks.h"
#include "menus/tq_inter.h"
#include "engine/tq_params.h"
#include "engine/tq_main.h"
#include "play/tq_game.h"
#include "play/tq_play.h"
#include "play/tq_state.h"
#include "player/tq_agent.h"
#include "tests/game_fixture.h"
#include "tests/screen_reader.h"
#include "tests/support/key_script.h"
#include "tools/grfile.h"

namespace {

using gametest::Reader;
using gametest::ScriptedClock;

struct Visit {
    int map;
    int health;
    std::string snapshot;  // the level-start snapshot of the map when play began
    uint64_t slept;        // milliseconds the game had waited by then
    bool operator==(const Visit&) const = default;
};

std::string ReadFile(const std::string& name)
{
    std::ifstream in(name, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The map number a snapshot holds: the game state follows the tic rate and
// its checkpoint, with each field at its place in the record. -1 for none.
int SnapshotMap(const std::string& body)
{
    const size_t at = 8 + offsetof(gametype, mapon);
    if (body.size() < at + 2)
        return -1;
    return int16_t(uint8_t(body[at]) | uint8_t(body[at + 1]) << 8);
}

struct GameLoopTest : gametest::LevelTest {
    ScriptedClock clock;
    Reader reader;

    void SetUp() override
    {
        std::vector<databuild::TextMap> maps;
        for (int n = 0; n <= 20; ++n) {
            databuild::TextMap map = gametest::SampleMaps().front();
            map.number = n;
            maps.push_back(map);
        }
        Open(maps);
        // The death sequence draws into the screen.
        if (!SDL_WasInit(SDL_INIT_VIDEO)) {
            ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
        }
        fullscreen = false;
        screen.w = 320;
        screen.h = 200;
        screen.bits = 8;
        VL_SetVGAPlaneMode();
        vclock::SetSource(&clock);
    }
    void TearDown() override
    {
        vclock::SetSource(&testenv::Clock());
        VL_Shutdown();
        LevelTest::TearDown();
    }

    // Plays a game from map 0: each time a level starts, the next step of
    // `plan` ends it (a play state, or taking the relic); returns the levels
    // played. The plan must end in a victory.
    std::vector<Visit> Play(const std::vector<int>& plan)
    {
        std::vector<Visit> visits;
        size_t step = 0;
        clock.onWait = [&] { reader.Read(clock.now); };
        // A step acts once a frame of the level has been drawn.
        gametest::FirstFrame firstFrame;
        clock.onRead = [&] {
            if (!firstFrame() || !ingame || playstate != ex_stillplaying || step >= plan.size())
                return;
            visits.push_back(
                {gamestate.mapon, gamestate.health, ReadFile(LevelStartRecall::fileName()), clock.slept});
            const int what = plan[step++];
            if (what < 0) {
                gamestate.health = 55;  // what the relic map's snapshot holds
                tarvokflag = true;
                tarvokx = player->x + 0x4000;
                tarvoky = player->y;
                tarvokangle = 180;
                playstate = ex_completed;
            } else {
                playstate = exit_t(what);
            }
        };
        NewGame(1, 0);
        GameLoop();
        clock.onRead = nullptr;
        clock.onWait = nullptr;
        EXPECT_EQ(step, plan.size());
        return visits;
    }
};

constexpr int kRelic = -1;

TEST_F(GameLoopTest, ARoadThroughTheSecretMapTheRelicADeathAndVictory)
{
    // A stale snapshot of the relic map left by another game.
    std::ofstream("savegamlev20.qvd") << "stale";

    const auto visits = Play({ex_died, ex_completed, ex_completed, ex_completed, ex_completed, ex_secretlevel,
                              ex_completed, kRelic, ex_died, ex_victorious});
    std::vector<int> maps, health;
    for (const Visit& v : visits) {
        maps.push_back(v.map);
        health.push_back(v.health);
        EXPECT_EQ(SnapshotMap(v.snapshot), v.map) << "map " << v.map;
    }
    EXPECT_EQ(maps, (std::vector<int>{0, 0, 1, 2, 3, 4, 15, 5, 20, 20}));
    // A death rewinds to the level's start: the health the snapshot holds.
    EXPECT_EQ(health[1], 1);
    EXPECT_EQ(health[9], 55);
    EXPECT_FALSE(ingame);
    EXPECT_FALSE(tarvokflag);
}

// Whether `shot` shows picture `chunk` at (x, y).
bool Shows(const std::vector<byte>& shot, int chunk, int x, int y)
{
    const databuild::Image pic = databuild::PictureArt(chunk);
    for (int j = 0; j < pic.h; ++j)
        for (int i = 0; i < pic.w; ++i)
            if (shot[(y + j) * 320 + x + i] != pic.at(i, j))
                return false;
    return true;
}

TEST_F(GameLoopTest, TheVictoryRoadShowsTheTallyTheVictoryAndTakesANameForTheTable)
{
    for (HighScore& s : Scores)
        s = {"Someone", 10, 1, 0};
    Play({ex_completed, ex_victorious});
    EXPECT_TRUE(std::any_of(reader.shots.begin(), reader.shots.end(),
                            [](const auto& shot) { return Shows(shot, L_GUYPIC, 0, 16) || Shows(shot, L_GUY2PIC, 0, 16); }))
        << "the tally of map 0";
    EXPECT_TRUE(std::any_of(reader.shots.begin(), reader.shots.end(),
                            [](const auto& shot) { return Shows(shot, L_HOLLANWINSPIC, 8, 4); }))
        << "the victory screen";
    ASSERT_TRUE(reader.typed);
    EXPECT_STREQ(Scores[0].name, "robin");
    EXPECT_EQ(Scores[0].score, gamestate.score);
    EXPECT_EQ(Scores[0].completed, 2);
    EXPECT_STREQ(Scores[1].name, "Someone");

    // The table shows the name: ink of the table's colour where it is printed.
    auto inkInRow = [] {
        int ink = 0;
        for (int y = 76; y < 76 + 12; ++y)
            for (int x = 16; x < 150; ++x)
                ink += testenv::ScreenPixel(x, y) == 19;
        return ink;
    };
    DrawHighScores();
    const int named = inkInRow();
    Scores[0].name[0] = '\0';
    DrawHighScores();
    EXPECT_GT(named, inkInRow() + 20);
}

TEST_F(GameLoopTest, TheRelicPutsThePlayerWhereItWasTaken)
{
    Play({kRelic, ex_victorious});
    // After the game the player record is still the relic map's.
    EXPECT_EQ(gamestate.mapon, 20);
    EXPECT_EQ(player->x, tarvokx);
    EXPECT_EQ(player->y, tarvoky);
    EXPECT_EQ(player->angle, 180);
    EXPECT_EQ(player->tilex, tarvokx >> 16);
}

TEST_F(GameLoopTest, TheRelicSoundIsWaitedOutWithDigitisedSoundOn)
{
    // With digitised sound on the wait is a fixed 150 tics; without it, the
    // wait for a sound that never started ends at once.
    for (SDSMode mode : {sds_SoundBlaster, sds_Off}) {
        SCOPED_TRACE(int(mode));
        DigiMode = mode;
        const auto visits = Play({kRelic, ex_victorious});
        DigiMode = sds_Off;
        ASSERT_EQ(visits.size(), 2u);
        const uint64_t waited = visits[1].slept - visits[0].slept;
        if (mode == sds_Off)
            EXPECT_LT(waited, 150u * 100 / 7);
        else
            EXPECT_GE(waited, 150u * 100 / 7);
    }
}

TEST_F(GameLoopTest, TheDeathTurnFacesTheKillerOrTurnsHalfRound)
{
    struct Case {
        int dx, dy;  // the killer's offset in tiles; 0, 0 for none
        int16_t start, want;
    } cases[] = {{0, 0, 90, 270}, {0, 0, 300, 120}, {3, 0, 90, 0}, {0, -3, 200, 90}, {-2, 2, 10, 225}};
    for (const Case& c : cases) {
        Start(3);
        SetupGameLevel();
        killerobj = nullptr;
        if (c.dx || c.dy) {
            GetNewActor();
            newobj->x = player->x + c.dx * TILEGLOBAL;
            newobj->y = player->y + c.dy * TILEGLOBAL;
            killerobj = newobj;
        }
        player->angle = c.start;
        gamestate.health = 0;
        Died();
        EXPECT_EQ(player->angle, c.want) << c.dx << "," << c.dy << " from " << c.start;
        EXPECT_EQ(player->fineangle, c.want * 10);
        EXPECT_EQ(gamestate.health, 100);
        // Back with the starting weapons: the bow and eight arrows.
        EXPECT_EQ(gamestate.weapon, wp_pistol);
        EXPECT_EQ(gamestate.ammo[wp_pistol], 8);
    }
}

TEST(SecretLevel, RoutesOutAndBack)
{
    struct Case {
        int map;
        exit_t how;
        bool taken;
        int next;
    } cases[] = {
        {4, ex_secretlevel, true, 15}, {4, ex_completed, false, 4},  {15, ex_completed, true, 5},
        {12, ex_secretlevel, true, 16}, {16, ex_completed, true, 13}, {7, ex_secretlevel, false, 7},
    };
    for (const Case& c : cases) {
        playstate = c.how;
        int16_t map = int16_t(c.map);
        EXPECT_EQ(SecretLevel::nextLevelAny(map), c.taken) << c.map;
        EXPECT_EQ(map, c.next) << c.map;
    }
    playstate = ex_stillplaying;
}

} // namespace
