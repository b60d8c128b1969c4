// Face lightmaps on a world of stored and computed surfaces: the dynamic
// light's samples and their blocks, the reach round the camera, the sprite's
// blend by the player's angle, and the shade tables and scaling of the
// blinking lights.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "actors/tq_blinkinglights.h"
#include "lighting/lt_lights.h"
#include "play/tq_extrastate.h"
#include "lighting/lt_world.h"
#include "play/tq_game.h"
#include "play/tq_gamestate.h"
#include "play/tq_maptables.h"
#include "play/tq_state.h"
#include "render/tq_full3dmode.h"
#include "render/tq_vbuf.h"
#include "tests/lt_textmap.h"
#include "tests/play_fixture.h"
#include "tests/support/scratch_dir.h"

using namespace lighting;
using lttest::P;

namespace {

struct Lightmaps : testing::Test {
    testenv::ScratchDir dir;
    lttest::TextMap map{std::vector<std::string>(60, std::string(60, '.'))};
    int statshape[4096] = {};
    int dirstatshape[4096] = {};
    bool doorhorz[64] = {};
    unsigned char* pages[4] = {};
    unsigned char* sprites[1] = {};
    Full3DMode mode;
    const int oldFlags = ffDataTopRight;

    void SetUp() override
    {
        playtest::EnsureShadeTables();
        gamestate = gametype{};
        gamestate.mapon = 7;
        InitActorList();
        player->tilex = player->tiley = 20;
        player->x = player->y = (20 << 16) + 0x8000;
        player->angle = 0;
        LT_ResetLights();
        LT_ResetWorld();
        LT_world->setMapData(P(20, 20), map.floorceil, statshape, dirstatshape, map.tilemap, map.allowvismap,
                             doorhorz, pages, map.pageflags, sprites, 0, 0);
        esWorld = ExtraState::World();
        ffDataTopRight = 0;
    }
    void TearDown() override
    {
        esWorld = ExtraState::World();
        ffDataTopRight = oldFlags;
        LT_ResetLights();
    }

    static void Store(int x, int y, SurfFace::e face, int resLog2, int shade)
    {
        const int n = 1 << resLog2;
        LT_world->file.putSurf(LuxelPos(P(x, y), face), std::vector<unsigned char>(size_t(n * n), byte(shade)),
                               resLog2);
    }
    // A light on the one 1/8-tile cell under (x, y) tiles, of `strength`.
    static void CellLight(double x, double y, fixed strength)
    {
        LT_Light_t* l = LT_GetLightById(LT_NewLight());
        l->state.cfg.x = (fixed(x * 8) << 13) + 0x1000;
        l->state.cfg.y = (fixed(y * 8) << 13) + 0x1000;
        l->state.cfg.reach = 0x2000;
        l->state.cfg.strength = strength;
        l->state.cfg.att0 = 0x10000;
        LT_RefreshLightRegion(l);
    }
    struct Result {
        vxlib::RasterTexture tex;
        byte* table;
        byte at(int u, int v) const { return tex.tex[u * tex.nu + v]; }
        int count(byte shade) const
        {
            int n = 0;
            for (int i = 0; i < tex.nu * tex.nv; i++)
                n += tex.tex[i] == shade;
            return n;
        }
    };
    Result Get(int x, int y, SurfFace::e face, vxlib::Point2f spritePos = vxlib::vec2f(0, 0))
    {
        Result r;
        r.table = reinterpret_cast<byte*>(1);
        r.tex = mode.getLightmapTexture(P(x, y), face, r.table, spritePos);
        return r;
    }
};

TEST_F(Lightmaps, ADynamicSampleLightsOneLuxelAtEightAndABlockAtSixtyFour)
{
    // Floor cell (iu 2, iv 5): u along x, v from the tile's north edge.
    for (int resLog2 : {3, 6}) {
        LT_ResetLights();
        const int x = resLog2 == 3 ? 21 : 22, n = 1 << resLog2, L = n / 8;
        Store(x, 20, SurfFace::bottom, resLog2, 100);
        CellLight(x + 2.5 / 8, 21 - 5.5 / 8, 0x4000);
        const Result r = Get(x, 20, SurfFace::bottom);
        ASSERT_EQ(r.tex.nu, n);
        EXPECT_EQ(r.count(164), L * L) << n;
        EXPECT_EQ(r.count(100), n * n - L * L) << n;
        EXPECT_EQ(r.at(2 * L, 5 * L), 164) << n;
        EXPECT_EQ(r.at(3 * L - 1, 6 * L - 1), 164) << n;
        EXPECT_EQ(r.table, nullptr);
    }
    // A wall takes the light of the cells along its foot, at every height.
    LT_ResetLights();
    Store(23, 20, SurfFace::north, 3, 100);
    CellLight(23 + 4.5 / 8, 20 + 0.5 / 8, 0x4000);
    const Result wall = Get(23, 20, SurfFace::north);
    for (int v = 0; v < 8; v++)
        EXPECT_EQ(wall.at(4, v), 164) << v;
    EXPECT_EQ(wall.count(164), 8);
}

TEST_F(Lightmaps, DynamicLightReachesFifteenTilesFromTheCamera)
{
    struct {
        int x, y;
        bool lit;
    } cases[] = {{35, 20, true}, {36, 20, false}, {20, 5, true}, {20, 4, false}, {5, 35, true}, {4, 36, false}};
    for (const auto& c : cases) {
        Store(c.x, c.y, SurfFace::bottom, 3, 100);
        CellLight(c.x + 0.5 / 8, c.y + 1 - 0.5 / 8, 0x4000);
        EXPECT_EQ(Get(c.x, c.y, SurfFace::bottom).count(164), c.lit ? 1 : 0) << c.x << "," << c.y;
        EXPECT_EQ(Full3DMode::dynamicLightmapAllowed(P(c.x, c.y)), c.lit);
    }
}

TEST_F(Lightmaps, SaturationAndADarkeningLight)
{
    Store(21, 21, SurfFace::bottom, 3, 200);
    CellLight(21 + 0.5 / 8, 22 - 0.5 / 8, 0x20000);
    CellLight(21 + 1.5 / 8, 22 - 0.5 / 8, 0x4000);
    const Result r = Get(21, 21, SurfFace::bottom);
    EXPECT_EQ(r.at(0, 0), 255);
    EXPECT_EQ(r.at(1, 0), 255);
    EXPECT_EQ(r.count(200), 62);
    // A light that darkens adds nothing (its sum is below zero).
    Store(22, 21, SurfFace::bottom, 3, 100);
    CellLight(22 + 0.5 / 8, 22 - 0.5 / 8, -0x8000);
    ASSERT_LT(LT_ComputeLightTileIntensity(22 * 8, 21 * 8 + 7), 0);
    EXPECT_EQ(Get(22, 21, SurfFace::bottom).count(100), 64);
}

// A face whose cells were all found dark skips asking them again; a light
// that comes later near any cell it samples must still show. The lit bytes
// are those of a face that sees the light on its first look.
TEST_F(Lightmaps, ALightArrivingOnAFaceSeenDarkShowsAsOnAFreshLook)
{
    std::vector<byte> fresh, again;
    auto bytes = [](const Result& r) { return std::vector<byte>(r.tex.tex, r.tex.tex + r.tex.nu * r.tex.nv); };
    // One cell lit, with a stale mark only on it and the cells after it.
    auto dot = [](int cx, int cy) {
        LT_Light_t* l = LT_GetLightById(LT_NewLight());
        l->state.cfg.x = (cx << 13) + 0x1000;
        l->state.cfg.y = (cy << 13) + 0x1000;
        l->state.cfg.strength = 0x4000;
        l->state.cfg.att0 = 0x10000;
        LT_RefreshLightRegion(l);
    };
    const SurfFace::e faces[] = {SurfFace::bottom, SurfFace::top,   SurfFace::east,     SurfFace::west,
                                 SurfFace::south,  SurfFace::north, SurfFace::midEast, SurfFace::midSouth};
    for (SurfFace::e face : faces) {
        Store(25, 25, face, 6, 100);
        int lit = 0;
        for (int cx = 25 * 8 - 1; cx <= 26 * 8; cx++)
            for (int cy = 25 * 8 - 1; cy <= 26 * 8; cy++) {
                LT_ResetLights();
                dot(cx, cy);
                fresh = bytes(Get(25, 25, face));
                LT_ResetLights();
                ASSERT_EQ(Get(25, 25, face).count(100), 64 * 64);
                dot(cx, cy);
                again = bytes(Get(25, 25, face));
                ASSERT_EQ(again, fresh) << SurfFace::strs[face] << " cell " << cx << "," << cy;
                lit += fresh != std::vector<byte>(fresh.size(), 100);
            }
        // Every cell of a floor or ceiling, and a row of them for a wall.
        EXPECT_EQ(lit, face == SurfFace::bottom || face == SurfFace::top ? 64 : 8) << SurfFace::strs[face];
    }
}

// A stored face lit again with what it was lit with last is handed the same
// bytes and stamp; a change of the light, the stored shades, their size or a
// blinking scale gives the bytes of the new inputs under a stamp not seen
// before.
TEST_F(Lightmaps, AStoredFaceLitAgainFollowsEveryChangeOfItsInputs)
{
    struct Cell {
        int iu, iv;
        fixed strength;
    };
    struct Step {
        const char* what;
        int resLog2, base;   // stored: resLog2 -1 keeps what is there
        double blink;        // blinking intensity, 0 off
        std::vector<Cell> cells;
    };
    const Step steps[] = {
        {"first", 6, 100, 0, {{2, 5, 0x4000}}},
        {"again", -1, 100, 0, {{2, 5, 0x4000}}},
        {"light moved", -1, 100, 0, {{3, 5, 0x4000}}},
        {"light stronger", -1, 100, 0, {{3, 5, 0x8000}}},
        {"second light", -1, 100, 0, {{3, 5, 0x8000}, {7, 0, 0x4000}}},
        {"stored again", 6, 120, 0, {{3, 5, 0x8000}, {7, 0, 0x4000}}},
        {"smaller", 3, 120, 0, {{3, 5, 0x8000}, {7, 0, 0x4000}}},
        {"larger", 6, 120, 0, {{3, 5, 0x8000}, {7, 0, 0x4000}}},
        {"blinking", -1, 120, 128.5 / 255, {{3, 5, 0x8000}, {7, 0, 0x4000}}},
        {"blinking dimmer", -1, 120, 64.5 / 255, {{3, 5, 0x8000}, {7, 0, 0x4000}}},
        {"blinking off", -1, 120, 0, {{3, 5, 0x8000}, {7, 0, 0x4000}}},
        {"off again", -1, 120, 0, {{3, 5, 0x8000}, {7, 0, 0x4000}}},
    };
    const int X = 22, Y = 22;
    std::vector<uint64_t> stamps;
    std::vector<byte> last;
    int n = 0;
    for (const Step& st : steps) {
        if (st.resLog2 >= 0) {
            Store(X, Y, SurfFace::bottom, st.resLog2, st.base);
            n = 1 << st.resLog2;
        }
        ffDataTopRight = st.blink > 0 ? 0x100 : 0;
        if (st.blink > 0)
            BlinkingLights::intensity() = st.blink;
        LT_ResetLights();
        for (const Cell& c : st.cells)
            CellLight(X + (c.iu + 0.5) / 8, Y + 1 - (c.iv + 0.5) / 8, c.strength);
        const Result r = Get(X, Y, SurfFace::bottom);
        ASSERT_EQ(r.tex.nu, n) << st.what;
        // The stored shade (scaled while blinking), each cell's light on its block.
        const byte base = st.blink > 0 ? BlinkingLights::getShadeScale()[st.base] : byte(st.base);
        std::vector<byte> want(size_t(n * n), base);
        const int L = n / 8;
        for (const Cell& c : st.cells)
            for (int u = c.iu * L; u < (c.iu + 1) * L; u++)
                for (int v = c.iv * L; v < (c.iv + 1) * L; v++)
                    want[size_t(u * n + v)] = byte(std::min(255, base + (c.strength >> 8)));
        const std::vector<byte> got(r.tex.tex, r.tex.tex + n * n);
        EXPECT_EQ(got, want) << st.what;
        // A blinking scale's bytes are made afresh each time, without a stamp.
        if (st.blink > 0)
            EXPECT_EQ(r.tex.stamp, 0u) << st.what;
        else if (got == last && stamps.back() != 0)
            EXPECT_EQ(r.tex.stamp, stamps.back()) << st.what;  // found as made
        else
            EXPECT_TRUE(r.tex.stamp != 0 && std::count(stamps.begin(), stamps.end(), r.tex.stamp) == 0) << st.what;
        stamps.push_back(r.tex.stamp);
        last = got;
    }
}

// The samples follow the face kind's block surface wherever it is changed:
// a floor whose v runs south takes the light of the cell mirrored across.
TEST_F(Lightmaps, TheSamplesFollowTheFaceKindsSurface)
{
    Store(21, 20, SurfFace::bottom, 3, 100);
    CellLight(21 + 2.5 / 8, 21 - 5.5 / 8, 0x4000);
    EXPECT_EQ(Get(21, 20, SurfFace::bottom).at(2, 5), 164);
    lighting::BlockSurf& floor = LT_world->blockSurfByFace[SurfFace::bottom];
    const lighting::BlockSurf kept = floor;
    floor.q0 = vxlib::vec3f(0, 0, 0);
    floor.e1 = vxlib::vec3f(0, 1, 0);
    const Result r = Get(21, 20, SurfFace::bottom);
    EXPECT_EQ(r.at(2, 2), 164);
    EXPECT_EQ(r.count(164), 1);
    // u run west alone: the samples fall in the tile to the west, unlit.
    floor = kept;
    floor.e0 = vxlib::vec3f(-1, 0, 0);
    const int litWest = Get(21, 20, SurfFace::bottom).count(164);
    floor = kept;
    EXPECT_EQ(litWest, 0);
    EXPECT_EQ(Get(21, 20, SurfFace::bottom).at(2, 5), 164);
}

TEST_F(Lightmaps, StoredShadesAreUsedAsTheyStandUnlessLightFallsOnThem)
{
    Store(24, 24, SurfFace::bottom, 3, 100);
    LuxelPos lp(P(24, 24), SurfFace::bottom);
    LT_world->getSurfLodRes(lp);
    const Result plain = Get(24, 24, SurfFace::bottom);
    EXPECT_EQ(plain.tex.tex, lp.fileSurf);
    EXPECT_EQ(plain.table, nullptr);
    CellLight(24.01, 24.99, 0x4000);
    const Result lit = Get(24, 24, SurfFace::bottom);
    EXPECT_NE(lit.tex.tex, lp.fileSurf);
    EXPECT_EQ(lp.fileSurf[0], 100);  // the stored shades stay
    EXPECT_EQ(lit.at(0, 0), 164);
}

TEST_F(Lightmaps, BlinkingLightsTablesAndTheScaleOfStoredShades)
{
    // Half light: full light's shade 255 scaled to 128, so 100 to 50.
    ffDataTopRight = 0x100;
    BlinkingLights::intensity() = 128.5 / 255;
    const byte* blinkTable = BlinkingLights::getShadeTable();

    // No dynamic light: the blinking table, the shades as they are.
    Store(25, 20, SurfFace::bottom, 3, 100);
    Result r = Get(25, 20, SurfFace::bottom);
    EXPECT_EQ(r.table, blinkTable);
    EXPECT_EQ(r.count(100), 64);

    // Light on a stored surface: its base shades scaled first, then lit,
    // and drawn with the default table.
    CellLight(25 + 0.5 / 8, 21 - 0.5 / 8, 0x4000);
    r = Get(25, 20, SurfFace::bottom);
    EXPECT_EQ(r.table, nullptr);
    EXPECT_EQ(r.at(0, 0), 50 + 64);
    EXPECT_EQ(r.count(50), 63);

    // A computed surface (the board, here) keeps its shades unscaled.
    CellLight(26 + 0.5 / 8, 21 - 0.5 / 8, 0x4000);
    r = Get(26, 20, SurfFace::bottom);
    EXPECT_EQ(r.table, nullptr);
    EXPECT_EQ(r.at(0, 0), 95 + 64);
    EXPECT_EQ(r.at(4, 4), 95);
    EXPECT_EQ(r.at(0, 4), 191);
}

TEST_F(Lightmaps, ASpriteIsLitByTheColumnsAroundThePlayersAngle)
{
    // Column u of the stored sprite holds 10 + 10 u.
    std::vector<unsigned char> s(64);
    for (int u = 0; u < 8; u++)
        for (int v = 0; v < 8; v++)
            s[size_t(u * 8 + v)] = byte(10 + 10 * u);
    LT_world->file.putSurf(LuxelPos(P(27, 27), SurfFace::sprite), s, 3);
    struct {
        int angle;
        int shade;
    } cases[] = {
        {0, 10},                            // column 0 alone
        {44, (1 * 10 + 44 * 20) / 45},      // just short of column 1: mostly it
        {45, 20},
        {359, (1 * 80 + 44 * 10) / 45},     // column 7 blends with column 0
        {-1, (1 * 80 + 44 * 10) / 45},      // a damaged saved game's angles fold into the circle
        {-32768, (8 * 80 + 37 * 10) / 45},  // 352: column 7, 37 degrees on
        {32767, (38 * 10 + 7 * 20) / 45},   // 7: column 0, 7 degrees on
    };
    for (const auto& c : cases) {
        player->angle = int16_t(c.angle);
        const Result r = Get(27, 27, SurfFace::sprite, vxlib::vec2f(27.5, 27.5));
        EXPECT_EQ(r.count(byte(c.shade)), 64) << c.angle;
    }
    // At 64 columns the steps are 5 degrees while the columns stand 5.625
    // apart; every column is the same.
    LT_world->file.putSurf(LuxelPos(P(28, 27), SurfFace::sprite), std::vector<unsigned char>(4096, 90), 6);
    player->angle = 359;
    EXPECT_EQ(Get(28, 27, SurfFace::sprite, vxlib::vec2f(28.5, 27.5)).count(90), 4096);

    // Dynamic light at the sprite's point lights all of it.
    CellLight(27.5, 27.5, 0x4000);
    player->angle = 45;
    const Result lit = Get(27, 27, SurfFace::sprite, vxlib::vec2f(27.5, 27.5));
    EXPECT_EQ(lit.count(20 + 64), 64);
    EXPECT_EQ(lit.table, nullptr);
}

} // namespace
