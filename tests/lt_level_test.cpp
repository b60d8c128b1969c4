// The lighting of a sample level as the game builds it: level set-up spawns
// the light definitions of "lights.qvd" into the level's world, and a walk
// out of a dark room into the courtyard brings the player under sky light.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/qe_ca.h"
#include "engine/qe_in.h"
#include "engine/qe_pm.h"
#include "engine/tq_main.h"
#include "engine/tq_params.h"
#include "lighting/lt_lights.h"
#include "lighting/lt_world.h"
#include "play/tq_act1.h"
#include "play/tq_game.h"
#include "play/tq_maptables.h"
#include "play/tq_play.h"
#include "play/tq_state.h"
#include "tests/game_fixture.h"
#include "tests/pilot.h"
#include "tests/render_scene.h"
#include "tests/support/sample_graphics.h"
#include "tests/support/scratch_dir.h"
#include "tests/support/test_env.h"

namespace {

using lighting::Light;
using lighting::World;
using vxlib::vec3f;

const databuild::TextMap& SampleMap(int number)
{
    for (const auto& map : gametest::SampleMaps())
        if (map.number == number)
            return map;
    ADD_FAILURE() << "no sample map " << number;
    return gametest::SampleMaps().front();
}

int CountAt(const World& w, int actor, const vxlib::Point3f& pos)
{
    int n = 0;
    for (const Light& l : w.lights)
        n += l.actor == actor && vxlib::vec_length(l.pos - pos) < 1e-9;
    return n;
}

// The shade of the floor luxel under the player, as the lighting computes it.
int ShadeUnderPlayer()
{
    World& w = *LT_world.get();
    lighting::LuxelPos lp(vxlib::vec2i(player->tilex, player->tiley), lighting::SurfFace::bottom);
    w.getSurfLodRes(lp);
    lp.u = (player->x >> (16 - lp.lodResLog2)) & (lp.lodRes - 1);
    lp.v = (player->y >> (16 - lp.lodResLog2)) & (lp.lodRes - 1);
    return w.cacheShade(lp);
}

struct MapOneLights : gametest::LevelTest {
    void SetUp() override { dir.CopyIn(testenv::DataPath("lights.qvd"), "lights.qvd"); }
};

TEST_F(MapOneLights, SetUpSpawnsLampsBoundStaticsSkyAndThePlayersLamp)
{
    Open(gametest::SampleMaps());
    Start(1);
    SetupGameLevel();
    const World& w = *LT_world.get();
    const databuild::TextMap& map = SampleMap(1);
    auto plane = [&](int p, int x, int y) { return map.planes[p][y * MAPSIZE + x]; };

    // Every lamp wall lights each open neighbour just in front of its face,
    // every floor lamp its tile, every lit lamp static its own tile.
    int lampWalls = 0, floorLamps = 0, hanging = 0;
    for (int y = 0; y < MAPSIZE; ++y)
        for (int x = 0; x < MAPSIZE; ++x) {
            if (tilemap[x][y] == 20) {
                for (const auto& d : {std::pair{1, 0}, {0, 1}, {-1, 0}, {0, -1}}) {
                    const int nx = x + d.first, ny = y + d.second;
                    if (!TileInMap(nx, ny) || tilemap[nx][ny])
                        continue;
                    EXPECT_EQ(CountAt(w, 513, vec3f(nx + 0.5 - 0.4 * d.first, ny + 0.5 - 0.4 * d.second, 0.6)), 1)
                        << "lamp wall " << x << "," << y;
                    ++lampWalls;
                }
            } else if (!tilemap[x][y] && (plane(2, x, y) & 0xFF) == 188) {
                EXPECT_EQ(CountAt(w, 540, vec3f(x + 0.5, y + 0.5, 0.1)), 1) << "floor lamp " << x << "," << y;
                ++floorLamps;
            }
            if (plane(1, x, y) == 37) {
                EXPECT_EQ(CountAt(w, 0, vec3f(x + 0.5, y + 0.5, 0.85)), 1) << "hanging lamp " << x << "," << y;
                ++hanging;
            }
        }
    EXPECT_GT(lampWalls, 0);
    EXPECT_GT(floorLamps, 0);
    EXPECT_GT(hanging, 0);
    for (const Light& l : w.lights) {
        if (l.actor == 0) {
            EXPECT_EQ(l.tilePos, vxlib::vec2i(int(l.pos.v[0]), int(l.pos.v[1])));
        }
    }

    // The day-time mark: the sun (the first definition of its kind) and the
    // sky once; a second call adds no sky.
    int sky = 0, sun = 0;
    for (const Light& l : w.lights) {
        sky += l.area;
        sun += l.actor == 512 && l.directional && !l.area;
    }
    EXPECT_EQ(sky, 1);
    EXPECT_EQ(sun, 1);
    const size_t before = w.lights.size();
    LT_SpawnAreaLights();
    EXPECT_EQ(w.lights.size(), before);
    EXPECT_EQ(w.lights.size(), size_t(lampWalls + floorLamps + hanging + sky + sun));

    Light carried;
    ASSERT_TRUE(w.getPlayerLight(carried));
    EXPECT_EQ(carried.actor, 511);

    // The next level starts with a world of its own, the old one released.
    const size_t definitions = w.lightDefs.size();
    Start(0);
    SetupGameLevel();
    const World& next = *LT_world.get();
    EXPECT_FALSE(next.getPlayerLight(carried));
    for (const Light& l : next.lights)
        EXPECT_NE(l.actor, 513);
    EXPECT_EQ(next.lightDefs.size(), definitions);
}

TEST(MapOneWalk, FromTheDarkStartRoomIntoTheCourtyardTheFloorBrightens)
{
    testenv::ScratchDir dir;
    for (const char* f : {"vswap.qvd", "maphead.qvd", "gamemaps.qvd", "vgahead.qvd", "vgadict.qvd", "vgagraph.qvd",
                          "audiohed.qvd", "audiot.qvd", "lights.qvd"})
        dir.CopyIn(testenv::DataPath(f), f);
    rendertest::OpenScreen(320, 200);
    PM_Startup();
    CA_Startup();
    testenv::LoadPlayScreenGraphics();

    param_tedlevel = 1;
    NewGame(2, 0);
    startgame = false;
    gamestate.mapon = int16_t(param_tedlevel);
    SetupGameLevel();
    ASSERT_EQ(player->tilex, 3);
    ASSERT_EQ(player->tiley, 12);
    LT_PrepareWorldForFrame();
    const int dark = ShadeUnderPlayer();

    // East through the door into the courtyard, open to the sky.
    pilottest::Pilot pilot({{5.5, 12.5}, {7.5, 12.5}, {9.5, 12.5}});
    pilot.stopAtEnd();
    vclock::SetSource(&pilot);
    PlayLoop();
    vclock::SetSource(&testenv::Clock());
    pilot.releaseAll();
    IN_ProcessEvents();

    EXPECT_EQ(pilot.reached(), 3u);
    EXPECT_EQ(player->tilex, 9);
    EXPECT_EQ(player->tiley, 12);
    const int lit = ShadeUnderPlayer();
    EXPECT_EQ(dark, 0);
    EXPECT_GE(lit, 200);

    PM_Shutdown();
    CA_Shutdown();
    playstate = ex_stillplaying;
    param_tedlevel = -1;
}

// The world is built when the level needs it, so a damaged light file meets
// the game's own ending rather than a start-up that has not begun.
TEST(MapOneBinary, ADamagedLightFileEndsTheLevelTestWithItsMessage)
{
    testenv::ScratchDir dir;
    for (const auto& entry : std::filesystem::directory_iterator(VANTOR_TEST_DATA_DIR))
        if (entry.is_regular_file() && !testenv::IsPlayersFile(entry.path().filename().string()))
            dir.CopyIn(entry.path().string(), entry.path().filename().string());
    std::ifstream in("lights.qvd");
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    in.close();
    const size_t sky = text.find("<area>true</area>");
    ASSERT_NE(sky, std::string::npos);
    text.replace(text.rfind("<directional>true</directional>", sky), 31, "<directional>false</directional>");
    std::ofstream("lights.qvd", std::ios::binary) << text;

    // The light file's own reader, not the data-file check, is what is tried here.
    const auto run = testenv::RunVantor("--tedlevel 1 --nowait --nosound --nofilecheck",
                                        std::filesystem::current_path().string());
    EXPECT_EQ(run.exitCode, 1) << run.output;
    EXPECT_NE(run.output.find("incompatible light parameters"), std::string::npos) << run.output;
}

} // namespace
