// Levels for the set-up, play-loop and game-loop tests: map files written
// into a scratch directory from the sample maps or from planes built here.
#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "engine/qe_ca.h"
#include "engine/tq_main.h"
#include "lighting/lt_world.h"
#include "play/tq_game.h"
#include "play/tq_maptables.h"
#include "tests/play_fixture.h"
#include "tests/render_scene.h"
#include "tests/support/scratch_dir.h"
#include "tests/support/test_env.h"
#include "tools/textmap.h"

namespace gametest {

inline const std::vector<databuild::TextMap>& SampleMaps()
{
    static std::vector<databuild::TextMap> maps = [] {
        std::vector<databuild::TextMap> m;
        std::string error;
        EXPECT_TRUE(databuild::LoadAllMaps(std::string(VANTOR_SOURCE_DIR) + "/data/maps", m, error)) << error;
        return m;
    }();
    return maps;
}

// A closed room: walls of code 1 round open floor of area 0.
inline databuild::TextMap Room(int number)
{
    databuild::TextMap map;
    map.number = number;
    map.name = "room";
    for (auto& plane : map.planes)
        plane.assign(MAPSIZE * MAPSIZE, 0);
    for (int y = 0; y < MAPSIZE; ++y)
        for (int x = 0; x < MAPSIZE; ++x) {
            const bool edge = x == 0 || y == 0 || x == MAPSIZE - 1 || y == MAPSIZE - 1;
            map.planes[0][y * MAPSIZE + x] = edge ? 1 : AREATILE;
        }
    map.planes[1][32 * MAPSIZE + 32] = 19;  // the player, facing north
    return map;
}

inline uint16_t& Code(databuild::TextMap& map, int plane, int x, int y)
{
    return map.planes[plane][y * MAPSIZE + x];
}

// A scratch directory holding a map file of the given maps and the sample
// page file, with the map file opened. Each test starts a new game.
struct LevelTest : testing::Test {
    testenv::ScratchDir dir;

    void Open(const std::vector<databuild::TextMap>& maps)
    {
        std::vector<uint8_t> head, data;
        databuild::MapFileBytes(maps, head, data);
        dir.Write("maphead.qvd", head);
        dir.Write("gamemaps.qvd", data);
        // The cache also opens the graphics and audio files.
        for (const char* f : {"vgahead.qvd", "vgadict.qvd", "vgagraph.qvd", "audiohed.qvd", "audiot.qvd"})
            dir.CopyIn(testenv::DataPath(f), f);
        playtest::EnsurePageFile();
        CA_Startup();
        // Frames are drawn: the play loop refreshes the view each pass.
        rendertest::OpenScreen(320, 200);
        testenv::LoadPlayScreenGraphics();
        CA_CacheGrChunk(STARTFONT);  // the messages' font, as start-up loads it
    }
    void Start(int map, int difficulty = 1)
    {
        NewGame(difficulty, 0);
        gamestate.mapon = int16_t(map);
        startgame = false;
        loadedgame = false;
    }
    void TearDown() override { CA_Shutdown(); }
};

// Asked at every clock read, says once per level when its first frame has
// been drawn. A level's set-up starts the frame count again at 1 and each
// frame drawn adds one; the loading screen before play reads the clock too.
class FirstFrame {
public:
    bool operator()()
    {
        if (LT_frameid == 1)
            setUp_ = true;
        else if (setUp_ && LT_frameid > 1) {
            setUp_ = false;
            return true;
        }
        return false;
    }

private:
    bool setUp_ = false;
};

} // namespace gametest
