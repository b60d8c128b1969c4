// The lighting as the game reaches it: the level's lightmap file in its three
// modes, the lighting mode, the column and pixel shade queries with their
// remembered keys, the player's light level, and the frame's ambient.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <vector>

#include "engine/tq_params.h"
#include "engine/tq_view.h"
#include "lighting/lt_lights.h"
#include "lighting/lt_world.h"
#include "play/tq_gamestate.h"
#include "play/tq_state.h"
#include "render/tq_draw.h"
#include "render/tq_vbuf.h"
#include "tests/lt_textmap.h"
#include "tests/support/scratch_dir.h"
#include "tests/support/test_env.h"

using namespace lighting;
using lttest::P;
using vxlib::vec3f;

namespace {

namespace fs = std::filesystem;

std::vector<uint8_t> FileBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

// The level's world over a text map; the map arrays are the test's own.
struct Frame : testing::Test {
    testenv::ScratchDir dir;
    lttest::TextMap map{{"#######", "#.....#", "#.....#", "#.....#", "#.....#", "#######"}};
    int statshape[4096] = {};
    int dirstatshape[4096] = {};
    bool doorhorz[64] = {};
    unsigned char pages[3][4096] = {};
    unsigned char sprites[3][4096] = {};
    unsigned char* pagePtrs[4] = {pages[0], pages[1], pages[2], pages[2] + 4096};
    unsigned char* spritePtrs[3] = {sprites[0], sprites[1], sprites[2]};

    void SetUp() override
    {
        static bool tables = false;
        if (!tables)
            VBufInitTables();
        tables = true;
        param_writelightmaps = false;
        gamestate = gametype{};
        gamestate.mapon = 5;
        InitActorList();
        Place(player, 2.5, 2.5);
        LT_ResetLights();
    }
    void TearDown() override
    {
        param_writelightmaps = false;
        LT_Shutdown();
    }

    // A fresh world of map 5 with a lamp in the room's middle.
    void Reset()
    {
        LT_ResetWorld();
        Light lamp;
        lamp.pos = vec3f(3.5, 2.5, 0.5);
        lamp.tilePos = P(3, 2);
        lamp.range = 4;
        lamp.intensity = 1;
        lamp.att2 = 0.5;
        LT_world->lights.push_back(lamp);
        Attach();
    }
    void Attach()
    {
        LT_world->setMapData(P(player->tilex, player->tiley), map.floorceil, statshape, dirstatshape, map.tilemap,
                             map.allowvismap, doorhorz, pagePtrs, map.pageflags, spritePtrs, 3, 3);
    }
    static void Place(objtype* ob, double x, double y)
    {
        ob->x = fixed(x * 65536);
        ob->y = fixed(y * 65536);
        ob->tilex = word(ob->x >> 16);
        ob->tiley = word(ob->y >> 16);
    }
    // Stores an 8x8 surface whose luxel (u, v) holds shade(u, v).
    static void Store(int x, int y, SurfFace::e face, const std::function<int(int, int)>& shade)
    {
        std::vector<unsigned char> s(64);
        for (int u = 0; u < 8; u++)
            for (int v = 0; v < 8; v++)
                s[size_t(u * 8 + v)] = static_cast<unsigned char>(shade(u, v));
        LT_world->file.putSurf(LuxelPos(P(x, y), face), s, 3);
    }
    static bool Stored(int x, int y, SurfFace::e face) { return LT_world->surfStored(LuxelPos(P(x, y), face)); }
    static LuxelPos At(int x, int y, SurfFace::e face, int u, int v)
    {
        LuxelPos lp(P(x, y), face);
        LT_world->getSurfLodRes(lp);
        lp.u = u;
        lp.v = v;
        return lp;
    }
};

TEST_F(Frame, TheLevelsLightmapFileInItsThreeModes)
{
    fs::create_directory("lightdata");

    // Neither stored nor to be written: the lightmaps live in memory only,
    // and the lighting mode stores every face there.
    Reset();
    EXPECT_EQ(LT_world->forceCache, ForceCache::off);
    LightingMode::run();
    for (auto [x, y, face] : {std::tuple{1, 1, SurfFace::bottom}, {1, 1, SurfFace::top}, {1, 1, SurfFace::north},
                              {5, 4, SurfFace::east}, {3, 3, SurfFace::sprite}})
        EXPECT_TRUE(Stored(x, y, face)) << x << "," << y << " face " << face;
    EXPECT_FALSE(Stored(0, 0, SurfFace::bottom));  // inside rock
    EXPECT_TRUE(fs::is_empty("lightdata"));

    // With the switch, a missing file is written through as surfaces finish.
    param_writelightmaps = true;
    Reset();
    ASSERT_TRUE(fs::exists("lightdata/5.qvd"));
    LightingMode::run();
    const std::vector<uint8_t> inMemory = LT_world->file.df->rf.cache;
    LT_Shutdown();
    EXPECT_EQ(FileBytes("lightdata/5.qvd"), inMemory);
    EXPECT_GT(inMemory.size(), 180224u);

    // A stored file is read, drawn with its surfaces, and never written: its
    // missing surfaces are computed luxel by luxel, kept in memory.
    {
        std::vector<uint8_t> one(180224 + 68, 0);
        one[(tilePosToNum(P(1, 1)) * 11 + SurfFace::bottom) * 4 + 2] = 180224 >> 16;  // the offset 180224
        one[(tilePosToNum(P(1, 1)) * 11 + SurfFace::bottom) * 4 + 1] = (180224 >> 8) & 0xFF;
        one[180224] = 3;
        std::fill(one.begin() + 180228, one.end(), 77);
        std::ofstream("lightdata/5.qvd", std::ios::binary).write(reinterpret_cast<const char*>(one.data()), long(one.size()));
    }
    const std::vector<uint8_t> stored = FileBytes("lightdata/5.qvd");
    Reset();
    EXPECT_EQ(LT_world->forceCache, ForceCache::on);
    LuxelPos lp = At(1, 1, SurfFace::bottom, 2, 5);
    EXPECT_EQ(LT_world->getShade(lp), 77);
    lp = At(3, 2, SurfFace::bottom, 4, 4);  // under the lamp: computed, not the board
    const unsigned char underLamp = LT_world->getShade(lp);
    EXPECT_GT(underLamp, 191);
    LightingMode::run();
    EXPECT_TRUE(Stored(4, 4, SurfFace::bottom));
    LT_Shutdown();
    EXPECT_EQ(FileBytes("lightdata/5.qvd"), stored);

    // A file that cannot be made leaves the lightmaps in memory.
    fs::remove_all("lightdata");
    gamestate.mapon = 6;
    Reset();
    EXPECT_EQ(LT_world->file.df->sf, nullptr);
    LightingMode::run();
    EXPECT_TRUE(Stored(2, 2, SurfFace::bottom));
    EXPECT_FALSE(fs::exists("lightdata"));

    // Shut down, the world stays but no longer reaches the closed file.
    LT_Shutdown();
    EXPECT_EQ(LT_world->file.df, nullptr);
    EXPECT_FALSE(Stored(2, 2, SurfFace::bottom));
    LightingMode::run();
    EXPECT_EQ(LT_CacheSurfs(5), 5);
}

TEST_F(Frame, APassAfterTheLightingModeHasNothingLeftToDo)
{
    Reset();
    for (int x = 1; x <= 5; x++) {
        LuxelPos lp = At(x, 2, SurfFace::bottom, 0, 0);
        LT_world->getShade(lp);
    }
    LightingMode::run();
    EXPECT_EQ(LT_world->curLodRes, 8);
    for (const auto& loc : LT_world->surfLocMap)
        EXPECT_EQ(loc.first, 0);
    const uint64_t before = LT_world->luxelsComputed;
    EXPECT_EQ(LT_CacheSurfs(14), 14);
    EXPECT_EQ(LT_world->luxelsComputed, before);
}

TEST_F(Frame, ColumnAndPixelQueriesRememberTheirLastLuxelAndClamp)
{
    Reset();
    Store(1, 1, SurfFace::north, [](int, int v) { return 100 + v; });
    Store(2, 1, SurfFace::north, [](int, int v) { return 200 + v; });
    LuxelPos a = At(1, 1, SurfFace::north, 0, 3), b = At(2, 1, SurfFace::north, 0, 3);
    EXPECT_EQ(LT_GetShadeWall(a, 0), 103);
    EXPECT_EQ(LT_GetShadeWall(b, 0), 103);  // the same v: the last shade, whatever the tile
    b.v = 4;
    EXPECT_EQ(LT_GetShadeWall(b, 0), 204);
    a.v = 5;
    EXPECT_EQ(LT_GetShadeWall(a, 0x10000), 255);
    a.v = 6;
    EXPECT_EQ(LT_GetShadeWall(a, -0x10000), 0);
    a.v = 7;
    EXPECT_EQ(LT_GetShadeWall(a, 0x80), 107);

    // A sprite blends its column with the next, the last with the first.
    Store(3, 3, SurfFace::sprite, [](int u, int) { return u == 7 ? 200 : u == 0 ? 100 : 0; });
    player->angle = 9;  // 9 of a column's 45 degrees on from column 7
    LuxelPos s = At(3, 3, SurfFace::sprite, 7, 2);
    EXPECT_EQ(LT_GetShadeSprite(s, 0), (36 * 200 + 9 * 100) / 45);
    EXPECT_EQ(s.u, 7);
    s.v = 3;
    EXPECT_EQ(LT_GetShadeSprite(s, -0x20000), 0);

    // A floor pixel adds the dynamic light of its cell, the row counted
    // from the far edge; keyed on u and v together.
    Store(2, 2, SurfFace::bottom, [](int, int) { return 50; });
    LT_SpawnLightPredef(20 * 0x2000 + 0x1000, 30 * 0x2000 + 0x1000, LT_LIGHT_PREDEF_SMALL);
    const LT_Spectra_t cell = LT_ComputeLightTileIntensity(20, 30);
    ASSERT_GT(cell, 0);
    LuxelPos f = At(2, 2, SurfFace::bottom, 1, 1);
    EXPECT_EQ(LT_GetShadeFast(f, 20 << 13, (30 ^ 511) << 13, 0), std::min(255, (50 * 256 + cell) >> 8));
    EXPECT_EQ(LT_GetShadeFast(f, 0, 0, 0), std::min(255, (50 * 256 + cell) >> 8));
    f.u = 2;
    EXPECT_EQ(LT_GetShadeFast(f, 0, 0, 0), 50);
    f.v = 2;
    EXPECT_EQ(LT_GetShadeFast(f, 0, 0, 0x10000), 255);
}

TEST_F(Frame, ThePlayersLightUnderfootAndAgainstWhatLiesBehindHim)
{
    Reset();
    // The floor under him is dark but for luxel row v 7, which the polygon
    // floor draws along the tile's north edge; behind him, to the west, the
    // floors are lit.
    Store(4, 2, SurfFace::bottom, [](int, int v) { return v == 7 ? 160 : 0; });
    for (int x : {1, 2, 3})
        Store(x, 2, SurfFace::bottom, [](int, int) { return 250; });
    Place(player, 4.5, 2.05);
    const vxlib::Point3f c = LT_world->computePointFromUV(4, 7, SurfFace::bottom, 1.0 / 8);
    EXPECT_NEAR(c.v[1], 1 - 7.5 / 8, 1e-9);  // row 7 lies at the north edge
    gamestate.visplayershade = 64;
    gamestate.visplayersegmenttiles = 3;
    EXPECT_EQ(LT_GetShadePlayer(0), 160);

    // A tile east and above him, a watcher sees him dark on his own tile
    // but against the lit floor beyond; the player himself traces nothing.
    Place(player, 4.5, 2.5);
    GetNewActor();
    objtype* watcher = newobj;
    Place(watcher, 5.5, 2.5);
    watcher->heightoff = 0x10000;
    const int watcherIndex = int(watcher - objlist);
    EXPECT_EQ(LT_GetShadePlayer(0), 0);
    EXPECT_EQ(LT_GetShadePlayer(watcherIndex), 250);
    gamestate.visplayershade = 251;
    EXPECT_EQ(LT_GetShadePlayer(watcherIndex), 0);

    // Dynamic light at his feet counts, capped at full.
    gamestate.visplayershade = 64;
    LT_SpawnLightPredef(player->x, player->y, LT_LIGHT_PREDEF_EXTRAHIGH);
    const LT_Spectra_t one = LT_ComputeLightTileIntensity(player->x >> 13, player->y >> 13);
    EXPECT_EQ(LT_GetShadePlayer(0), (one * 256) >> 16);
    LT_SpawnLightPredef(player->x, player->y, LT_LIGHT_PREDEF_EXTRAHIGH);
    EXPECT_EQ(LT_GetShadePlayer(0), 255);
}

TEST_F(Frame, TheFramesAmbientAndTheCarriedLight)
{
    Reset();
    const int flash = LT_SpawnLightPredef(0x30000, 0x30000, LT_LIGHT_PREDEF_MUZZLEFLASH);
    const int other = LT_SpawnLightPredef(0x30000, 0x30000, LT_LIGHT_PREDEF_MUZZLEFLASH);
    LT_InitFrame();
    EXPECT_EQ(LT()->ambient, 2 * 0x0CCC);
    LT_GetLightById(other)->state.cfg.disabled = true;
    LT_InitFrame();
    EXPECT_EQ(LT()->ambient, 0x0CCC);
    LT_GetLightById(flash)->state.electric = true;
    LT()->blackOutElectricLights = true;
    LT_InitFrame();
    EXPECT_EQ(LT()->ambient, 0);
    LT()->blackOutElectricLights = false;

    // Without a carried light: the plain fall-off by projected scale.
    viewheight = 160;
    heightnumerator = 0x400000;
    ++LT_frameid;
    EXPECT_EQ(LT_PrecomputeIntensity(40, 3), 40 * 65536 / 80);
    // With one, by distance; at distance 0 the distance comes from the scale.
    Light lamp;
    lamp.actor = 511;
    lamp.intensity = 0.6;
    lamp.att1 = 0.5;
    lamp.att2 = 0.25;
    LT_world->lightDefs.push_back(lamp);
    ASSERT_TRUE(LT_SpawnPlayerLight(511));
    EXPECT_EQ(LT_PrecomputeIntensity(40, 3), 40 * 65536 / 80);  // fetched once a frame
    ++LT_frameid;
    EXPECT_EQ(LT_PrecomputeIntensity(40, 3), std::lround(0.6 / (1 + 1.5 + 2.25) * 65536));
    const double d = ((0x400000 / 40) << 5) / 65536.0;
    EXPECT_EQ(LT_PrecomputeIntensity(40, 0), std::lround(0.6 / (1 + 0.5 * d + 0.25 * d * d) * 65536));
}

} // namespace
