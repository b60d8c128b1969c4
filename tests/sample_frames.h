// Whole frames of the sample maps: the built data set linked into a scratch
// directory whose lightmap folder the test fills (stored, full light or
// none), each map set up as a new level, and poses taken from the tiles the
// player can walk to from the start.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/qe_ca.h"
#include "engine/qe_pm.h"
#include "engine/qe_vl.h"
#include "engine/tq_main.h"
#include "engine/tq_view.h"
#include "lighting/lt_world.h"
#include "play/tq_act1.h"
#include "play/tq_game.h"
#include "play/tq_gamestate.h"
#include "play/tq_state.h"
#include "player/tq_agent.h"
#include "render/tq_draw.h"
#include "tests/render_scene.h"
#include "tests/support/sample_graphics.h"
#include "tests/support/scratch_dir.h"
#include "tests/support/test_env.h"

namespace sampleframes {

// The maps of the sample data set.
inline const std::vector<int>& SampleMapNumbers()
{
    static const std::vector<int> maps = [] {
        std::vector<int> m;
        for (const auto& entry : std::filesystem::directory_iterator(std::string(VANTOR_SOURCE_DIR) + "/data/maps")) {
            const std::string name = entry.path().filename().string();
            if (name.rfind("map", 0) == 0 && name.size() > 5)
                m.push_back(std::stoi(name.substr(3, 2)));
        }
        std::sort(m.begin(), m.end());
        return m;
    }();
    return maps;
}

namespace Light {
enum e { stored, full, computed };
inline const char *Name(e l) { return l == stored ? "stored" : l == full ? "full" : "computed"; }
} // namespace Light

struct Pose {
    double x, y; // map tiles
    int fineangle;
};

// A scratch directory holding every file of the data set but its lightmaps.
class SampleData : public testing::Test {
protected:
    testenv::ScratchDir dir;

    void SetUp() override
    {
        const std::filesystem::path data = testenv::DataPath("");
        for (const auto& entry : std::filesystem::directory_iterator(data))
            if (entry.path().filename() != "lightdata" && !testenv::IsPlayersFile(entry.path().filename().string()))
                std::filesystem::create_symlink(entry.path(), entry.path().filename());
        std::filesystem::create_directory("lightdata");
        rendertest::OpenScreen(320, 200);
        PM_Startup();
        CA_Startup();
        // A pose on a pickup takes it while the frame is drawn, which draws
        // on the status bar.
        testenv::LoadPlayScreenGraphics();
    }
    void TearDown() override
    {
        CA_Shutdown();
        PM_Shutdown();
    }

    // Whether the data set was built with its lightmaps (the sanitizer build's is
    // not).
    static bool HasStoredLightmaps() { return std::filesystem::exists(testenv::DataPath("lightdata/0.qvd")); }

    // Sets map `map` up as a new level lit as asked.
    void StartMap(int map, Light::e light)
    {
        const std::string file = "lightdata/" + std::to_string(map) + ".qvd";
        std::filesystem::remove(file);
        if (light == Light::stored)
            std::filesystem::copy_file(testenv::DataPath(file), file);
        else if (light == Light::full)
            dir.Write(file, rendertest::FullLightFileBytes());
        NewGame(1, 0);
        gamestate.mapon = int16_t(map);
        gamestate.episode = 0;
        loadedgame = false;
        SetupGameLevel();
        camobj = player;
        tics = 0; // a frame drawn twice keeps the sky where it was
    }

    // Open tiles reached from the player's start through open tiles and doors,
    // in the order a flood from the start finds them.
    static std::vector<std::pair<int, int>> ReachableTiles()
    {
        std::vector<std::pair<int, int>> open, queue = {{player->tilex, player->tiley}};
        bool seen[MAPSIZE][MAPSIZE] = {};
        seen[player->tilex][player->tiley] = true;
        for (size_t i = 0; i < queue.size(); i++) {
            const auto [x, y] = queue[i];
            if (tilemap[x][y] == 0)
                open.push_back(queue[i]);
            const int steps[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
            for (const auto& s : steps) {
                const int nx = x + s[0], ny = y + s[1];
                if (nx < 0 || ny < 0 || nx >= MAPSIZE || ny >= MAPSIZE || seen[nx][ny])
                    continue;
                const byte code = tilemap[nx][ny];
                if (code == 0 || (code & 0x80)) {
                    seen[nx][ny] = true;
                    queue.push_back({nx, ny});
                }
            }
        }
        return open;
    }

    static bool BoxIsOpen(double x, double y)
    {
        const double half = PLAYERSIZE / 65536.0;
        for (int tx = int(x - half); tx <= int(x + half); tx++)
            for (int ty = int(y - half); ty <= int(y + half); ty++)
                if (tilemap[tx][ty] != 0)
                    return false;
        return true;
    }

    // `count` poses spread over the reachable tiles, each off the tile's
    // centre and facing its own way.
    static std::vector<Pose> SpreadPoses(int count, int seed)
    {
        const std::vector<std::pair<int, int>> tiles = ReachableTiles();
        std::vector<Pose> poses;
        if (tiles.empty())
            return poses;
        for (int i = 0; i < count; i++) {
            const auto [tx, ty] = tiles[(size_t(i) * tiles.size()) / size_t(count)];
            const int k = i * 7 + seed;
            double fx = 0.2 + 0.15 * (k % 5), fy = 0.8 - 0.15 * (k % 4);
            // The player's box keeps clear of every tile that is not open.
            while (!BoxIsOpen(tx + fx, ty + fy)) {
                fx += (0.5 - fx) * 0.25;
                fy += (0.5 - fy) * 0.25;
            }
            poses.push_back({tx + fx, ty + fy, (k * 1237 + 411) % 3600});
        }
        return poses;
    }

    // Every door of the level at one position.
    static void SetDoors(uint16_t position)
    {
        for (int i = 0; i < doornum && i < MAXDOORS; i++)
            doorposition[i] = position;
    }

    static void PlaceCamera(const Pose& p)
    {
        player->x = fixed(p.x * 65536);
        player->y = fixed(p.y * 65536);
        player->tilex = word(player->x >> 16);
        player->tiley = word(player->y >> 16);
        player->fineangle = int16_t(p.fineangle);
        player->angle = int16_t(p.fineangle / 10);
        camobj = player;
    }

    // The whole screen after one frame drawn over a screen of colour `fill`.
    static std::vector<byte> DrawOver(byte fill)
    {
        SDL_FillRect(screen.swsurf, nullptr, fill);
        LT_PrepareWorldForFrame(); // as the play loop does before each frame
        ThreeDRefresh();
        // A sky-box level leaves the screen keyed, so it is read under a lock.
        const byte *px = VL_LockSurface(screen.swsurf);
        std::vector<byte> frame;
        frame.reserve(size_t(screen.w) * screen.h);
        for (int y = 0; y < screen.h; y++)
            frame.insert(frame.end(), px + size_t(y) * screen.swsurf->pitch,
                         px + size_t(y) * screen.swsurf->pitch + screen.w);
        VL_UnlockSurface(screen.swsurf);
        return frame;
    }
};

} // namespace sampleframes
