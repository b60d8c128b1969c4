#include <gtest/gtest.h>
#include <algorithm>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "vxlib/vx_raster.h"

using namespace vxlib;

namespace {

constexpr byte kCanary = 0xCC;
constexpr fixedpt kZCanary = 0x7F7F7F7F;
constexpr byte kBackground = 0;

// A viewport inside a larger buffer whose border must never be written.
struct Target {
    static constexpr int W = 24, H = 20, VX = 4, VY = 3, VW = 16, VH = 12;
    byte pix[W * H];
    fixedpt z[W * H];

    Target()
    {
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x) {
                bool inside = x >= VX && x < VX + VW && y >= VY && y < VY + VH;
                pix[y * W + x] = inside ? kBackground : kCanary;
                z[y * W + x] = inside ? 0 : kZCanary;
            }
    }
    byte& at(int x, int y) { return pix[(y + VY) * W + x + VX]; }
    fixedpt& zat(int x, int y) { return z[(y + VY) * W + x + VX]; }
    bool bordersIntact() const
    {
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x) {
                bool inside = x >= VX && x < VX + VW && y >= VY && y < VY + VH;
                if (!inside && (pix[y * W + x] != kCanary || z[y * W + x] != kZCanary))
                    return false;
            }
        return true;
    }
    // The viewport as rows of characters: '.' untouched, '#' anything else.
    std::vector<std::string> coverage()
    {
        std::vector<std::string> rows;
        for (int y = 0; y < VH; ++y) {
            std::string row;
            for (int x = 0; x < VW; ++x)
                row += at(x, y) == kBackground ? '.' : '#';
            rows.push_back(row);
        }
        return rows;
    }
    Raster raster(RasterDrawMode::e mode, const std::vector<RasterVertex>& verts)
    {
        Raster r;
        r.screen = {pix, W, z, W};
        r.viewport = {VX, VY, VW, VH};
        r.vertexs = verts.data();
        r.numVertexs = static_cast<int>(verts.size());
        r.drawMode = mode;
        return r;
    }
};

// A screen vertex carrying texel coordinates (u, v) at depth 1 / iz.
RasterVertex V(int x, int y, float u = 0, float v = 0, float iz = 1)
{
    return RasterVertex(x, y, iz, u * iz, v * iz);
}

// Runs f(wide) with the span kernels' wide vectors on (where the processor
// has them), then off, and leaves them on.
template <typename F>
void ForWideAndNarrow(F&& f)
{
    struct WideAgain {
        ~WideAgain() { RasterUseWideVectors(true); }
    } wideAgain;
    for (bool wide : {true, false}) {
        RasterUseWideVectors(wide);
        f(wide);
    }
}

// An 8 by 8 texture whose texel tells where it came from: 10 + u + 16 v.
struct Tex8 {
    byte texels[64];
    Tex8()
    {
        for (int u = 0; u < 8; ++u)
            for (int v = 0; v < 8; ++v)
                texels[u * 8 + v] = static_cast<byte>(10 + u + 16 * v);
    }
    RasterTexture tex() { return RasterTexture(texels, 8, 8); }
};

// Shade table whose entry is the shade itself, so a pixel shows the shade used.
struct ShadeIsPixel {
    byte table[256 * 256];
    ShadeIsPixel()
    {
        for (int s = 0; s < 256; ++s)
            for (int c = 0; c < 256; ++c)
                table[s * 256 + c] = static_cast<byte>(s);
    }
};

std::vector<std::string> Draw10(const std::vector<RasterVertex>& verts, Target& t)
{
    Raster r = t.raster(RasterDrawMode::mode10_plain, verts);
    r.color = 7;
    r.drawPoly();
    return t.coverage();
}

TEST(RasterTexture, LogDimsOfPowersOfTwo)
{
    byte b;
    RasterTexture t(&b, 64, 1);
    EXPECT_EQ(t.nuLog2, 6);
    EXPECT_EQ(t.nvLog2, 0);
    RasterTexture s(&b, 2, 128);
    EXPECT_EQ(s.nuLog2, 1);
    EXPECT_EQ(s.nvLog2, 7);
}

// Sizes that are no power of two, none at all or damaged: the halvings down
// to 1, none below 2.
TEST(RasterTexture, LogDimsOfOtherSizes)
{
    byte b;
    for (int n : {INT_MIN, -64, -1, 0, 1, 3, 63, 65, 127, 1000, 1 << 30, INT_MAX}) {
        int halvings = 0;
        for (int m = n; m > 1; m >>= 1)
            ++halvings;
        RasterTexture t(&b, n, 64);
        EXPECT_EQ(t.nuLog2, halvings) << n;
        EXPECT_EQ(t.nvLog2, 6) << n;
        RasterTexture s(&b, 16, n);
        EXPECT_EQ(s.nvLog2, halvings) << n;
        EXPECT_EQ(s.nuLog2, 4) << n;
    }
}

TEST(RasterCoverage, ClockwiseRectangleCoversTopLeftHalfOpen)
{
    // The same rectangle whichever corner the list starts at.
    const std::vector<RasterVertex> corners = {V(2, 2), V(6, 2), V(6, 5), V(2, 5)};
    for (int first = 0; first < 4; ++first) {
        std::vector<RasterVertex> verts;
        for (int i = 0; i < 4; ++i)
            verts.push_back(corners[(first + i) % 4]);
        Target t;
        auto rows = Draw10(verts, t);
        for (int y = 0; y < Target::VH; ++y)
            for (int x = 0; x < Target::VW; ++x)
                EXPECT_EQ(rows[y][x] == '#', x >= 2 && x < 6 && y >= 2 && y < 5) << first << ": " << x << "," << y;
        EXPECT_EQ(t.at(2, 2), 7);
        EXPECT_TRUE(t.bordersIntact());
    }
}

TEST(RasterCoverage, PolygonsThatDrawNothing)
{
    const std::vector<std::vector<RasterVertex>> cases = {
        {V(2, 2), V(2, 5), V(6, 5), V(6, 2)},        // counter-clockwise
        {V(1, 4), V(9, 4), V(5, 4)},                 // all on one row
        {V(-9, 2), V(-1, 2), V(-1, 6), V(-9, 6)},    // left of the viewport
        {V(16, 2), V(20, 2), V(20, 6), V(16, 6)},    // right of it
        {V(2, -8), V(6, -8), V(6, 0), V(2, 0)},      // above it
        {V(2, 12), V(6, 12), V(6, 15), V(2, 15)},    // below it
        {V(2, INT_MIN), V(6, 2), V(6, 5), V(2, 5)},  // a corner at infinity
    };
    for (size_t i = 0; i < cases.size(); ++i) {
        Target t;
        auto rows = Draw10(cases[i], t);
        for (const std::string& row : rows)
            EXPECT_EQ(row, std::string(Target::VW, '.')) << "case " << i;
        EXPECT_TRUE(t.bordersIntact());
    }
}

TEST(RasterCoverage, CrossingTheTopIsWalkedFromTheTrueTop)
{
    Target t;
    // Right edge moves one column per row from (4, -4): at row 0 it is at 8.
    auto rows = Draw10({V(4, -4), V(12, 4), V(4, 4)}, t);
    EXPECT_EQ(rows[0], "....####........");
    EXPECT_EQ(rows[3], "....#######.....");
    EXPECT_EQ(rows[4], std::string(Target::VW, '.'));
    EXPECT_TRUE(t.bordersIntact());
}

TEST(RasterCoverage, TakeUncoveredIsTheUncoveredPiecesThenCover)
{
    // Every stretch of a 24-column row, over rows covered in a few ways
    // (runs touching, one column apart, at both ends), against the walk
    // and cover it stands for.
    const std::vector<std::vector<std::pair<int, int>>> rows = {
        {}, {{0, 24}}, {{5, 9}}, {{0, 3}, {4, 8}, {12, 13}, {20, 24}}, {{2, 3}, {6, 7}, {10, 11}, {14, 15}},
    };
    for (const auto& runs : rows)
        for (int x0 = 0; x0 <= 24; ++x0)
            for (int x1 = x0 - 1; x1 <= 24; ++x1) {
                RasterCoverage model, taken;
                model.reset(24, 1);
                taken.reset(24, 1);
                for (auto [a, b] : runs) {
                    model.cover(0, a, b);
                    taken.cover(0, a, b);
                }
                std::vector<std::pair<int, int>> want, got;
                model.forEachUncovered(0, x0, x1, [&](int a, int b) { want.push_back({a, b}); });
                model.cover(0, x0, x1);
                std::vector<RasterCoverage::Run> pieces = {{7, 8}};
                taken.takeUncovered(0, x0, x1, pieces);
                for (const RasterCoverage::Run& p : pieces)
                    got.push_back({p.x0, p.x1});
                ASSERT_EQ(got, want) << runs.size() << " runs, " << x0 << ".." << x1;
                std::vector<std::pair<int, int>> covered, modelCovered;
                for (const RasterCoverage::Run& r : taken.covered(0))
                    covered.push_back({r.x0, r.x1});
                for (const RasterCoverage::Run& r : model.covered(0))
                    modelCovered.push_back({r.x0, r.x1});
                ASSERT_EQ(covered, modelCovered) << runs.size() << " runs, " << x0 << ".." << x1;
            }
}

TEST(RasterCoverage, ClippedToTheViewportOnEverySide)
{
    const RasterDrawMode::e modes[] = {RasterDrawMode::mode0_skyBox, RasterDrawMode::mode2_wallsDoorsStats,
                                       RasterDrawMode::mode4_actors, RasterDrawMode::mode9_plainTextureCheck,
                                       RasterDrawMode::mode10_plain};
    Tex8 tex;
    byte lm = 100;
    ShadeIsPixel shade;
    for (RasterDrawMode::e mode : modes) {
        Target t;
        std::vector<RasterVertex> verts = {V(-30, -20, 0, 0), V(40, -20, 8, 0), V(40, 30, 8, 8), V(-30, 30, 0, 8)};
        Raster r = t.raster(mode, verts);
        r.texture = tex.tex();
        r.lightmapTexture = RasterTexture(&lm, 1, 1);
        r.shadetable = shade.table;
        r.color = 3;
        r.drawPoly();
        EXPECT_TRUE(t.bordersIntact()) << "mode " << mode;
        for (const std::string& row : t.coverage())
            EXPECT_EQ(row, std::string(Target::VW, '#')) << "mode " << mode;
    }
}

// One row of texture columns read back from the first row of the viewport.
std::vector<int> DrawColumns(int width, float u0, float u1, Target& t, Tex8& tex)
{
    std::vector<RasterVertex> verts = {V(0, 0, u0, 0), V(width, 0, u1, 0), V(width, 1, u1, 0), V(0, 1, u0, 0)};
    Raster r = t.raster(RasterDrawMode::mode0_skyBox, verts);
    r.texture = tex.tex();
    r.drawPoly();
    std::vector<int> cols;
    for (int x = 0; x < width; ++x)
        cols.push_back(t.at(x, 0) - 10);
    return cols;
}

TEST(RasterSpan, RunOfEightStepsByShiftShorterRunByDivision)
{
    Tex8 tex;
    {
        // u falls by 524287/65536 over 8 pixels: the shift floors the step to
        // -65536, so pixel 1 already lies in texel -1 (column 7).
        Target t;
        EXPECT_EQ(DrawColumns(8, 65535.0f / 65536.0f, -7.0f, t, tex), (std::vector<int>{0, 7, 6, 5, 4, 3, 2, 1}));
    }
    {
        // Seven pixels over seven texels: a division by 7, not a shift by 3.
        Target t;
        EXPECT_EQ(DrawColumns(7, 0, 7, t, tex), (std::vector<int>{0, 1, 2, 3, 4, 5, 6}));
    }
    {
        // Nine pixels: a run of 8 then a run of 1 that starts at the exact value.
        Target t;
        EXPECT_EQ(DrawColumns(9, 0, 4.5f, t, tex), (std::vector<int>{0, 0, 1, 1, 2, 2, 3, 3, 4}));
    }
}

TEST(RasterSpan, PerspectiveMappingIsNonlinear)
{
    // Left end at depth 1, right end at depth 4: the texture crowds to the right.
    Tex8 tex;
    Target t;
    std::vector<RasterVertex> verts = {V(0, 0, 0, 0, 1.0f), V(16, 0, 8, 0, 0.25f), V(16, 1, 8, 0, 0.25f),
                                       V(0, 1, 0, 0, 1.0f)};
    Raster r = t.raster(RasterDrawMode::mode0_skyBox, verts);
    r.texture = tex.tex();
    r.drawPoly();
    std::vector<int> cols;
    for (int x = 0; x < 16; ++x)
        cols.push_back(t.at(x, 0) - 10);
    EXPECT_EQ(cols.front(), 0);
    EXPECT_EQ(cols.back(), 7);
    EXPECT_LE(cols[8], 2);  // halfway across the screen is a quarter of the texture
    for (int x = 1; x < 16; ++x)
        EXPECT_GE(cols[x], cols[x - 1]);
}

TEST(RasterModes, HolesPerMode)
{
    // Texel (0, 0) is a hole; every other texel is 40. Depth starts below w.
    byte texels[4] = {255, 40, 40, 40};
    byte lm[1] = {100};
    byte patch[4] = {255, 255, 255, 255};
    ShadeIsPixel shade;
    struct Case {
        RasterDrawMode::e mode;
        int holePixel;  // -1: untouched
        bool writesDepth;
    } cases[] = {
        {RasterDrawMode::mode0_skyBox, 255, false},
        {RasterDrawMode::mode1_floorCeil, -1, true},
        {RasterDrawMode::mode2_wallsDoorsStats, -1, true},
        {RasterDrawMode::mode3_wallPatches, -1, true},
        {RasterDrawMode::mode4_actors, -1, true},
        {RasterDrawMode::mode5_floorCeilShadeOnly, -1, false},
        {RasterDrawMode::mode6_wallsDoorsStatsShadeOnly, -1, false},
        {RasterDrawMode::mode7_wallPatchesShadeOnly, -1, false},
        {RasterDrawMode::mode9_plainTextureCheck, -1, false},
    };
    for (const Case& c : cases) {
        Target t;
        // A 2 by 2 quad over the 2 by 2 texture: pixel (0, 0) samples the hole.
        std::vector<RasterVertex> verts = {V(0, 0, 0, 0), V(2, 0, 2, 0), V(2, 2, 2, 2), V(0, 2, 0, 2)};
        Raster r = t.raster(c.mode, verts);
        r.texture = RasterTexture(texels, 2, 2);
        r.patchTexture = RasterTexture(patch, 2, 2);
        r.lightmapTexture = RasterTexture(lm, 1, 1);
        r.shadetable = shade.table;
        r.color = 9;
        r.drawPoly();
        SCOPED_TRACE(c.mode);
        if (c.holePixel < 0)
            EXPECT_EQ(t.at(0, 0), kBackground);
        else
            EXPECT_EQ(t.at(0, 0), c.holePixel);
        EXPECT_NE(t.at(1, 0), kBackground);
        EXPECT_EQ(t.zat(0, 0), 0);  // never written at a hole
        EXPECT_EQ(t.zat(1, 0), c.writesDepth ? 65536 : 0);
        EXPECT_TRUE(t.bordersIntact());
    }
}

TEST(RasterModes, PixelRules)
{
    Tex8 tex;
    byte lm[4] = {1, 2, 3, 4};  // 2 by 2, column-major
    byte colourIsPixel[256 * 256];
    for (int s = 0; s < 256; ++s)
        for (int c = 0; c < 256; ++c)
            colourIsPixel[s * 256 + c] = static_cast<byte>(c);
    std::vector<RasterVertex> quad = {V(0, 0, 0, 0), V(8, 0, 8, 0), V(8, 8, 8, 8), V(0, 8, 0, 8)};

    // Shade-only modes show the lightmap, which covers the face at its own resolution.
    for (RasterDrawMode::e mode : {RasterDrawMode::mode5_floorCeilShadeOnly, RasterDrawMode::mode6_wallsDoorsStatsShadeOnly}) {
        Target t;
        Raster r = t.raster(mode, quad);
        r.texture = tex.tex();
        r.lightmapTexture = RasterTexture(lm, 2, 2);
        r.drawPoly();
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x)
                ASSERT_EQ(t.at(x, y), lm[(x >> 2) * 2 + (y >> 2)]) << x << "," << y;
    }
    // Lit modes look the texel up in the shade table.
    {
        Target t;
        Raster r = t.raster(RasterDrawMode::mode1_floorCeil, quad);
        r.texture = tex.tex();
        r.lightmapTexture = RasterTexture(lm, 2, 2);
        r.shadetable = colourIsPixel;
        r.drawPoly();
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x)
                ASSERT_EQ(t.at(x, y), 10 + x + 16 * y);
    }
    // Patches: a patch texel covers the texture, a patch hole shows it.
    {
        byte texels[4] = {50, 255, 51, 52};
        byte patch[4] = {255, 255, 60, 255};
        byte one = 33;
        for (RasterDrawMode::e mode : {RasterDrawMode::mode3_wallPatches, RasterDrawMode::mode7_wallPatchesShadeOnly}) {
            Target t;
            std::vector<RasterVertex> verts = {V(0, 0, 0, 0), V(2, 0, 2, 0), V(2, 2, 2, 2), V(0, 2, 0, 2)};
            Raster r = t.raster(mode, verts);
            r.texture = RasterTexture(texels, 2, 2);
            r.patchTexture = RasterTexture(patch, 2, 2);
            r.lightmapTexture = RasterTexture(&one, 1, 1);
            r.shadetable = colourIsPixel;
            r.drawPoly();
            bool lit = mode == RasterDrawMode::mode3_wallPatches;
            EXPECT_EQ(t.at(0, 0), lit ? 50 : 33);        // patch hole: texture shows
            EXPECT_EQ(t.at(0, 1), kBackground);          // both holes
            EXPECT_EQ(t.at(1, 0), lit ? 60 : 33);        // patch covers the texture
            EXPECT_EQ(t.zat(0, 1), 0);
        }
    }
    // Mode 9 paints the colour where the texture has no hole; mode 10 everywhere.
    {
        byte texels[4] = {255, 5, 5, 255};
        Target t;
        std::vector<RasterVertex> verts = {V(0, 0, 0, 0), V(2, 0, 2, 0), V(2, 2, 2, 2), V(0, 2, 0, 2)};
        Raster r = t.raster(RasterDrawMode::mode9_plainTextureCheck, verts);
        r.texture = RasterTexture(texels, 2, 2);
        r.color = 77;
        r.drawPoly();
        EXPECT_EQ(t.coverage()[0].substr(0, 2), ".#");
        EXPECT_EQ(t.coverage()[1].substr(0, 2), "#.");
        EXPECT_EQ(t.at(1, 0), 77);
    }
}

TEST(RasterModes, ShadeIsLightmapPlusDepthClampedAt255)
{
    // iz 0.3125 gives w = 20480 and w >> 10 = 20.
    ShadeIsPixel shade;
    byte texels[1] = {1};
    for (int lmValue : {100, 235, 250}) {
        Target t;
        byte lm = static_cast<byte>(lmValue);
        std::vector<RasterVertex> verts = {V(0, 0, 0, 0, 0.3125f), V(4, 0, 1, 0, 0.3125f), V(4, 1, 1, 1, 0.3125f),
                                           V(0, 1, 0, 1, 0.3125f)};
        Raster r = t.raster(RasterDrawMode::mode2_wallsDoorsStats, verts);
        r.texture = RasterTexture(texels, 1, 1);
        r.lightmapTexture = RasterTexture(&lm, 1, 1);
        r.shadetable = shade.table;
        r.drawPoly();
        EXPECT_EQ(t.at(0, 0), std::min(lmValue + 20, 255));
        EXPECT_EQ(t.zat(3, 0), 20480);
    }
}

TEST(RasterModes, ShadeRowOfEveryLuxelAtTheDepthShadesEdges)
{
    // A depth shade ds comes from iz = ds / 64 (w = ds << 10); the row is
    // lm + ds, 255 when that is negative or above 255, whether the caller
    // widens the table or the raster does.
    ShadeIsPixel shade;
    std::vector<byte> wide(kRasterWideShadeRows * 256);
    RasterWideShade(shade.table, wide.data());
    byte texels[1] = {1};
    const int32_t depthShades[] = {-300, -256, -255, -20, -1, 0, 1, 20, 255, 256, 257, 1920000};
    for (bool widened : {true, false})
        for (int32_t ds : depthShades)
            for (int lmValue = 0; lmValue < 256; ++lmValue) {
                Target t;
                byte lm = static_cast<byte>(lmValue);
                const float iz = static_cast<float>(ds) / 64.0f;
                std::vector<RasterVertex> verts = {V(0, 0, 0, 0, iz), V(4, 0, 1, 0, iz), V(4, 1, 1, 1, iz),
                                                   V(0, 1, 0, 1, iz)};
                Raster r = t.raster(RasterDrawMode::mode2_wallsDoorsStats, verts);
                r.texture = RasterTexture(texels, 1, 1);
                r.lightmapTexture = RasterTexture(&lm, 1, 1);
                r.shadetable = shade.table;
                r.shadeRows = widened ? wide.data() + kRasterWideShadeZero : nullptr;
                r.drawPoly();
                const int64_t row = int64_t(lmValue) + ds;
                ASSERT_EQ(t.at(3, 0), row < 0 || row > 255 ? 255 : row)
                    << "lm " << lmValue << ", depth shade " << ds << (widened ? ", widened" : "");
            }
    // A table changed in place between polygons is seen.
    std::vector<byte> table(shade.table, shade.table + 256 * 256);
    byte texels2[1] = {7}, lm = 9;
    std::vector<RasterVertex> verts = {V(0, 0, 0, 0), V(4, 0, 1, 0), V(4, 1, 1, 1), V(0, 1, 0, 1)};
    for (byte value : {40, 41}) {
        table[(9 + 64) * 256 + 7] = value;  // iz 1: w 65536, depth shade 64
        Target t;
        Raster r = t.raster(RasterDrawMode::mode1_floorCeil, verts);
        r.texture = RasterTexture(texels2, 1, 1);
        r.lightmapTexture = RasterTexture(&lm, 1, 1);
        r.shadetable = table.data();
        r.drawPoly();
        EXPECT_EQ(t.at(0, 0), value);
    }
}

TEST(RasterWideShades, EachTableWidenedFromItsBytesOfThisFrame)
{
    // Three tables asked in varying orders and repeats over frames, one
    // changed in place between frames: every answer is its table's bytes of
    // that frame widened, and one table's rows are the same all frame.
    std::vector<std::vector<byte>> tables(3, std::vector<byte>(256 * 256));
    for (size_t t = 0; t < tables.size(); ++t)
        for (size_t i = 0; i < tables[t].size(); ++i)
            tables[t][i] = static_cast<byte>(i * (t + 3) >> 8);
    const std::vector<std::vector<int>> frames = {{0, 0, 1, 0, 1, 1}, {1, 0, 0, 2, 2, 1, 0}, {2}, {0, 2, 0, 0}};
    RasterWideShades wide;
    std::vector<byte> expect(size_t(kRasterWideShadeRows) * 256);
    for (size_t f = 0; f < frames.size(); ++f) {
        wide.newFrame();
        tables[f % 3][(f * 977) % (256 * 256)] ^= 0x5A;
        const byte* rowsOf[3] = {};
        for (int t : frames[f]) {
            const byte* rows = wide.of(tables[t].data());
            ASSERT_NE(rows, nullptr);
            RasterWideShade(tables[t].data(), expect.data());
            ASSERT_EQ(std::memcmp(rows - kRasterWideShadeZero, expect.data(), expect.size()), 0)
                << "frame " << f << ", table " << t;
            if (rowsOf[t]) {
                EXPECT_EQ(rows, rowsOf[t]);
            }
            rowsOf[t] = rows;
        }
    }
    EXPECT_EQ(wide.of(nullptr), nullptr);
}

TEST(RasterModes, KeptWordsFollowTheLightmapTexturesAndPatch)
{
    // Each drawing through the memo must match one without it, whatever
    // changed since the words were kept: a luxel in place, the texture or
    // the patch behind the same lightmap buffer, the lightmap's size.
    std::vector<byte> table(256 * 256);
    for (int sh = 0; sh < 256; ++sh)
        for (int c = 0; c < 256; ++c)
            table[sh * 256 + c] = static_cast<byte>(sh * 7 + c);
    Tex8 a, b;
    for (byte& t : b.texels)
        t = static_cast<byte>(t + 3);
    byte patch[64];
    for (int i = 0; i < 64; ++i)
        patch[i] = i % 3 == 0 ? 200 : 255;
    byte lm[4] = {10, 20, 30, 40};
    const std::vector<RasterVertex> verts = {V(0, 0, 0, 0), V(16, 0, 8, 0), V(16, 8, 8, 8), V(0, 8, 0, 8)};
    RasterWordMemo memo;
    auto draw = [&](RasterDrawMode::e mode, Tex8& tex, int lmSize, bool withMemo) {
        Target t;
        Raster r = t.raster(mode, verts);
        r.texture = tex.tex();
        r.patchTexture = RasterTexture(patch, 8, 8);  // ignored but by mode 3
        r.lightmapTexture = RasterTexture(lm, lmSize, lmSize);
        r.shadetable = table.data();
        r.wordMemo = withMemo ? &memo : nullptr;
        r.drawPoly();
        return std::vector<byte>(t.pix, t.pix + Target::W * Target::H);
    };
    auto same = [&](RasterDrawMode::e mode, Tex8& tex, int lmSize, const char* what) {
        const std::vector<byte> kept = draw(mode, tex, lmSize, true);
        EXPECT_EQ(kept, draw(mode, tex, lmSize, false)) << what;
        return kept;
    };
    const RasterDrawMode::e m2 = RasterDrawMode::mode2_wallsDoorsStats, m3 = RasterDrawMode::mode3_wallPatches;
    const std::vector<byte> first = same(m2, a, 2, "first drawing");
    EXPECT_EQ(same(m2, a, 2, "drawn again"), first);
    lm[3] = 41;
    EXPECT_NE(same(m2, a, 2, "a luxel changed"), first);
    same(m2, b, 2, "another texture, the same lightmap buffer");
    same(m3, a, 2, "with the patch");
    same(RasterDrawMode::mode1_floorCeil, a, 2, "mode 1 after mode 3");
    same(m2, a, 1, "the buffer's first luxel only");
    lm[0] = 11;
    same(m2, a, 1, "that luxel changed");
    same(m2, a, 2, "the whole buffer again");
    // Pushed out by many other lightmaps, then changed.
    std::vector<std::vector<byte>> others(2000, std::vector<byte>(4, 50));
    for (auto& o : others) {
        Target t;
        Raster r = t.raster(m2, verts);
        r.texture = a.tex();
        r.lightmapTexture = RasterTexture(o.data(), 2, 2);
        r.shadetable = table.data();
        r.wordMemo = &memo;
        r.drawPoly();
    }
    lm[1] = 99;
    same(m2, a, 2, "after many others");
    // Texels changed in place are seen once the memo is cleared.
    a.texels[9] = 77;
    memo.clear();
    same(m2, a, 2, "texels changed, memo cleared");
}

TEST(RasterModes, StampedLightmapsAreComparedWhenTheStampDiffers)
{
    // A lightmap with a stamp it was drawn with is taken as it was; with
    // another stamp, or none, its bytes are looked at again.
    std::vector<byte> table(256 * 256);
    for (int sh = 0; sh < 256; ++sh)
        for (int c = 0; c < 256; ++c)
            table[sh * 256 + c] = static_cast<byte>(sh * 7 + c);
    Tex8 a;
    byte lm[4] = {10, 20, 30, 40};
    const std::vector<RasterVertex> verts = {V(0, 0, 0, 0), V(16, 0, 8, 0), V(16, 8, 8, 8), V(0, 8, 0, 8)};
    RasterWordMemo memo;
    auto draw = [&](uint64_t stamp, bool withMemo) {
        Target t;
        Raster r = t.raster(RasterDrawMode::mode2_wallsDoorsStats, verts);
        r.texture = a.tex();
        r.lightmapTexture = RasterTexture(lm, 2, 2);
        r.lightmapTexture.stamp = stamp;
        r.shadetable = table.data();
        r.wordMemo = withMemo ? &memo : nullptr;
        r.drawPoly();
        return std::vector<byte>(t.pix, t.pix + Target::W * Target::H);
    };
    struct Step {
        uint64_t stamp;
        byte luxel3;
        const char* what;
    } steps[] = {
        {5, 40, "first drawing, stamp 5"},   {5, 40, "stamp 5 again"},
        {0, 42, "a luxel changed, no stamp"}, {5, 40, "back to stamp 5's bytes"},
        {6, 41, "changed, stamp 6"},          {7, 43, "changed, stamp 7"},
        {0, 40, "changed, no stamp"},         {0, 44, "changed, no stamp again"},
    };
    for (const Step& st : steps) {
        lm[3] = st.luxel3;
        EXPECT_EQ(draw(st.stamp, true), draw(st.stamp, false)) << st.what;
    }
}

TEST(RasterModes, ActorsDepthTestIsStrictAndSkipsHiddenStretches)
{
    Tex8 tex;
    byte lm = 0;
    byte colourIsPixel[256 * 256];
    for (int s = 0; s < 256; ++s)
        for (int c = 0; c < 256; ++c)
            colourIsPixel[s * 256 + c] = static_cast<byte>(c);
    Target t;
    // w is 65536 across the span; stored depth: nearer, equal, farther.
    const fixedpt stored[16] = {0, 65536, 70000, 70000, 70000, 1, 2, 65535, 65537, 3, 3, 3, 3, 3, 3, 3};
    for (int x = 0; x < 16; ++x)
        t.zat(x, 0) = stored[x];
    std::vector<RasterVertex> verts = {V(0, 0, 0, 0), V(16, 0, 8, 0), V(16, 1, 8, 0), V(0, 1, 0, 0)};
    Raster r = t.raster(RasterDrawMode::mode4_actors, verts);
    r.texture = tex.tex();
    r.lightmapTexture = RasterTexture(&lm, 1, 1);
    r.shadetable = colourIsPixel;
    r.drawPoly();
    for (int x = 0; x < 16; ++x) {
        bool shown = stored[x] < 65536;
        SCOPED_TRACE(x);
        // Pixels after a hidden stretch still sample their own texel.
        EXPECT_EQ(t.at(x, 0), shown ? 10 + x / 2 : kBackground);
        EXPECT_EQ(t.zat(x, 0), shown ? 65536 : stored[x]);
    }
}

TEST(RasterModes, NoDrawAndUnknownModesLeaveBothBuffers)
{
    Tex8 tex;
    byte lm = 0;
    ShadeIsPixel shade;
    for (int mode : {8, 11, 200}) {
        Target t;
        std::vector<RasterVertex> verts = {V(0, 0, 0, 0), V(8, 0, 8, 0), V(8, 8, 8, 8), V(0, 8, 0, 8)};
        Raster r = t.raster(static_cast<RasterDrawMode::e>(mode), verts);
        r.texture = tex.tex();
        r.lightmapTexture = RasterTexture(&lm, 1, 1);
        r.shadetable = shade.table;
        r.drawPoly();
        for (int y = 0; y < Target::VH; ++y)
            for (int x = 0; x < Target::VW; ++x) {
                ASSERT_EQ(t.at(x, y), kBackground);
                ASSERT_EQ(t.zat(x, y), 0);
            }
        EXPECT_TRUE(t.bordersIntact());
    }
}

// --- Runs over closed blocks of a texture with holes are skipped.

TEST(RasterBlocks, OpenBlocksOfTextures)
{
    std::vector<byte> tex(64 * 64, 255), patch(64 * 64, 255);
    EXPECT_EQ(RasterOpenBlocks(RasterTexture(tex.data(), 64, 64), RasterTexture()), 0u);
    tex[9 * 64 + 63] = 4;  // u 9, v 63: block (1, 7)
    EXPECT_EQ(RasterOpenBlocks(RasterTexture(tex.data(), 64, 64), RasterTexture()), uint64_t(1) << (1 * 8 + 7));
    patch[63 * 64 + 0] = 7;  // with a patch a texel is drawn where either is
    EXPECT_EQ(RasterOpenBlocks(RasterTexture(tex.data(), 64, 64), RasterTexture(patch.data(), 64, 64)),
              (uint64_t(1) << (1 * 8 + 7)) | (uint64_t(1) << (7 * 8 + 0)));
    // Too small or not a power of two: every block.
    EXPECT_EQ(RasterOpenBlocks(RasterTexture(tex.data(), 4, 4), RasterTexture()), ~uint64_t(0));
    EXPECT_EQ(RasterOpenBlocks(RasterTexture(tex.data(), 48, 64), RasterTexture()), ~uint64_t(0));
    // Rows and columns are known of any power of two, not of other sizes.
    EXPECT_EQ(RasterDrawnRows(RasterTexture(tex.data(), 4, 4), RasterTexture()), 0u);
    EXPECT_EQ(RasterDrawnRows(RasterTexture(tex.data(), 48, 64), RasterTexture()), ~uint64_t(0));
    uint64_t columns[64];
    std::fill(std::begin(columns), std::end(columns), ~uint64_t(0));
    EXPECT_TRUE(RasterDrawnColumns(RasterTexture(tex.data(), 4, 4), RasterTexture(), columns));
    EXPECT_EQ(std::count(std::begin(columns), std::end(columns), 0u), 64);
    std::fill(std::begin(columns), std::end(columns), ~uint64_t(0));
    EXPECT_FALSE(RasterDrawnColumns(RasterTexture(tex.data(), 48, 64), RasterTexture(), columns));
    EXPECT_EQ(std::count(std::begin(columns), std::end(columns), 0u), 64);
}

// Every block of several sizes (a block one texel high, eight, sixteen),
// with and without a patch, against the texels one by one; each texture is
// all holes but for a few scattered texels.
TEST(RasterBlocks, OpenBlocksOfEverySizeMatchTheTexels)
{
    const int sizes[][2] = {{8, 8}, {64, 64}, {16, 128}, {128, 16}, {32, 64}};
    for (const auto& [nu, nv] : sizes)
        for (bool patched : {false, true}) {
            SCOPED_TRACE(std::to_string(nu) + "x" + std::to_string(nv) + (patched ? " patched" : ""));
            std::vector<byte> tex(nu * nv, 255), patch(nu * nv, 255);
            for (int i = 0; i < nu * nv; i += 37 + i % 101)
                (patched && i % 2 ? patch : tex)[i] = static_cast<byte>(i % 250);
            // Rows in bands of nv / 64 where taller than 64, columns in
            // bands of nu / 64 where wider.
            uint64_t want = 0, wantRows = 0, wantColumns[64] = {};
            for (int u = 0; u < nu; ++u)
                for (int v = 0; v < nv; ++v) {
                    const int i = u * nv + v;
                    if ((patched ? tex[i] & patch[i] : tex[i]) != 255) {
                        want |= uint64_t(1) << ((u * 8 / nu) * 8 + v * 8 / nv);
                        wantRows |= uint64_t(1) << (nv > 64 ? v * 64 / nv : v);
                        wantColumns[nv > 64 ? v * 64 / nv : v] |= uint64_t(1) << (nu > 64 ? u * 64 / nu : u);
                    }
                }
            EXPECT_NE(want, 0u);
            EXPECT_NE(want, ~uint64_t(0));
            const RasterTexture texture(tex.data(), nu, nv);
            const RasterTexture withPatch = patched ? RasterTexture(patch.data(), nu, nv) : RasterTexture();
            EXPECT_EQ(RasterOpenBlocks(texture, withPatch), want);
            EXPECT_EQ(RasterDrawnRows(texture, withPatch), wantRows);
            uint64_t columns[64];
            EXPECT_TRUE(RasterDrawnColumns(texture, withPatch, columns));
            for (int band = 0; band < 64; ++band)
                EXPECT_EQ(columns[band], wantColumns[band]) << "row band " << band;
        }
}

TEST(RasterBlocks, BlocksOfATextureNotAPowerOfTwoAreNotSkipped)
{
    // Its texels have no 8 by 8 blocks: whatever blocks the caller claims
    // closed, every run is drawn.
    // Columns up to 47 reach luxel column 11 of the 8 by 8 lightmap's steps.
    std::vector<byte> tex(48 * 64, 7), lm(12 * 8, 3);
    byte shade[256 * 256];
    for (int i = 0; i < 256 * 256; ++i)
        shade[i] = static_cast<byte>(i >> 8);
    const std::vector<RasterVertex> quad = {V(0, 0, 0, 0), V(32, 0, 40, 0), V(32, 16, 40, 60), V(0, 16, 0, 60)};
    std::vector<byte> pix(32 * 16, 1);
    std::vector<fixedpt> z(32 * 16, 0);
    Raster r;
    r.screen = {pix.data(), 32, z.data(), 32};
    r.viewport = {0, 0, 32, 16};
    r.texture = RasterTexture(tex.data(), 48, 64);
    r.lightmapTexture = RasterTexture(lm.data(), 8, 8);
    r.shadetable = shade;
    r.vertexs = quad.data();
    r.numVertexs = 4;
    r.openBlocks = 0;
    for (RasterDrawMode::e mode : {RasterDrawMode::mode2_wallsDoorsStats, RasterDrawMode::mode4_actors}) {
        std::fill(pix.begin(), pix.end(), byte(1));
        std::fill(z.begin(), z.end(), 0);
        r.drawMode = mode;
        r.drawPoly();
        EXPECT_EQ(std::count(pix.begin(), pix.end(), byte(1)), 0) << "mode " << mode;
    }
}

// Draws quad in mode into the w-wide frame and depth at pix and z, with a
// 64 by 64 texture and patch and an 8 by 8 lightmap; with blocks, the
// texture's open blocks, drawn rows and drawn columns known (the patch's
// too, for modes 3 and 7).
void DrawQuadOverBlocks(byte* pix, fixedpt* z, int w, int h, const std::vector<RasterVertex>& quad,
                        RasterDrawMode::e mode, byte* tex, byte* patch, byte* lm, byte* shade, bool blocks)
{
    Raster r;
    r.screen = {pix, w, z, w};
    r.viewport = {0, 0, w, h};
    r.texture = RasterTexture(tex, 64, 64);
    if (patch)
        r.patchTexture = RasterTexture(patch, 64, 64);
    r.lightmapTexture = RasterTexture(lm, 8, 8);
    r.shadetable = shade;
    r.vertexs = quad.data();
    r.numVertexs = static_cast<int>(quad.size());
    r.drawMode = mode;
    uint64_t columns[64];
    if (blocks) {
        const bool patched =
            mode == RasterDrawMode::mode3_wallPatches || mode == RasterDrawMode::mode7_wallPatchesShadeOnly;
        const RasterTexture withPatch = patched ? r.patchTexture : RasterTexture();
        r.openBlocks = RasterOpenBlocks(r.texture, withPatch);
        r.drawnRows = RasterDrawnRows(r.texture, withPatch);
        if (RasterDrawnColumns(r.texture, withPatch, columns))
            r.drawnColumns = columns;
    }
    r.drawPoly();
}

TEST(RasterBlocks, SkippingClosedBlocksAndRowsDrawsTheSame)
{
    // A sprite-like texture: holes but for a figure in the middle and a
    // speck at one corner, so that most runs lie over closed blocks, and
    // the rows of the quads seen square over rows without a texel drawn.
    std::vector<byte> tex(64 * 64, 255), patch(64 * 64, 255), lm(8 * 8);
    for (int u = 0; u < 64; ++u)
        for (int v = 0; v < 64; ++v) {
            if (u >= 26 && u < 38 && v >= 10 && v < 60 && (u + v) % 7 != 0)
                tex[u * 64 + v] = static_cast<byte>(20 + u + v);
            if (u >= 50 && v < 3)
                patch[u * 64 + v] = static_cast<byte>(100 + v);
        }
    tex[63 * 64 + 63] = 90;
    for (int i = 0; i < 64; ++i)
        lm[i] = static_cast<byte>(i * 3);
    byte shade[256 * 256];
    for (int i = 0; i < 256 * 256; ++i)
        shade[i] = static_cast<byte>(i ^ (i >> 8));

    constexpr int W = 200, H = 64;
    auto draw = [&](RasterDrawMode::e mode, const std::vector<RasterVertex>& quad, bool blocks) {
        std::vector<byte> pix(W * H, 1);
        std::vector<fixedpt> z(W * H);
        for (int i = 0; i < W * H; ++i)
            z[i] = (i * 7919) % 140000;  // actors are hidden in places
        DrawQuadOverBlocks(pix.data(), z.data(), W, H, quad, mode, tex.data(), patch.data(), lm.data(), shade, blocks);
        return std::make_pair(pix, z);
    };
    struct Quad {
        const char* name;
        std::vector<RasterVertex> verts;
    } quads[] = {
        {"facing", {V(10, 2, 0, 0), V(80, 2, 64, 0), V(80, 62, 64, 64), V(10, 62, 0, 64)}},
        // Rows of 23 and 25 runs: the holes at both ends reach past eight.
        {"facing wide", {V(0, 2, 0, 0), V(184, 2, 64, 0), V(184, 62, 64, 64), V(0, 62, 0, 64)}},
        {"facing wider", {V(0, 2, 0, 0), V(200, 2, 64, 0), V(200, 62, 64, 64), V(0, 62, 0, 64)}},
        {"receding", {V(0, 0, 0, 0, 1), V(96, 10, 64, 0, 0.25f), V(96, 54, 64, 64, 0.25f), V(0, 64, 0, 64, 1)}},
        {"mirrored", {V(0, 0, 64, 0), V(96, 0, 0, 0), V(96, 64, 0, 64), V(0, 64, 64, 64)}},
        {"repeated across", {V(0, 0, -70, 5, 0.8f), V(96, 0, 150, 5, 0.3f), V(96, 64, 150, 90, 0.3f),
                             V(0, 64, -70, 90, 0.8f)}},
        {"clipped", {V(-40, -20, 0, 0), V(130, -20, 64, 0), V(130, 90, 64, 64), V(-40, 90, 0, 64)}},
        {"tiny steps", {V(0, 0, 31.9f, 20), V(96, 0, 32.1f, 20), V(96, 64, 32.1f, 21), V(0, 64, 31.9f, 21)}},
    };
    // The runs of holes are found eight at a time where the processor has
    // the wide vectors, one by one without.
    ForWideAndNarrow([&](bool wide) {
        for (RasterDrawMode::e mode : {RasterDrawMode::mode2_wallsDoorsStats, RasterDrawMode::mode3_wallPatches,
                                       RasterDrawMode::mode4_actors, RasterDrawMode::mode7_wallPatchesShadeOnly})
            for (const Quad& q : quads) {
                SCOPED_TRACE(std::string(q.name) + " in mode " + std::to_string(mode) + (wide ? ", wide" : ""));
                const auto all = draw(mode, q.verts, false);
                const auto skipping = draw(mode, q.verts, true);
                EXPECT_EQ(all.first, skipping.first);
                EXPECT_EQ(all.second, skipping.second);
            }
    });
}

TEST(RasterBlocks, ARunWhoseValueHardlyFallsIsSkippedOnlyWhenItsLastPixelIsAHole)
{
    // A run steps by the floor of an eighth of its change, so one whose v
    // falls by a few 65536ths ends just below the next run's first value.
    // Here those few units take a run's last pixels from the closed blocks
    // of rows 48 to 55 into row 47, which is drawn. Each row's v falls by a
    // unit of 16.16 every 8 columns, from another start below 48 + 16 units.
    std::vector<byte> tex(64 * 64, 255), lm(8 * 8, 40);
    for (int u = 0; u < 64; ++u)
        for (int v = 0; v < 48; ++v)
            tex[u * 64 + v] = static_cast<byte>(30 + (u + v) % 50);
    byte shade[256 * 256];
    for (int i = 0; i < 256 * 256; ++i)
        shade[i] = static_cast<byte>(i ^ (i >> 8));
    constexpr int W = 96, H = 16;
    constexpr float unit = 1.0f / 65536;
    auto draw = [&](RasterDrawMode::e mode, bool blocks) {
        std::vector<byte> pix(W * H, 1);
        std::vector<fixedpt> z(W * H, 0);
        for (int y = 0; y < H; ++y) {
            const float v0 = 48 + (4 + y) * unit;
            const std::vector<RasterVertex> quad = {V(0, y, 2, v0), V(W, y, 40, v0 - 12 * unit),
                                                    V(W, y + 1, 40, v0 - 12 * unit), V(0, y + 1, 2, v0)};
            DrawQuadOverBlocks(pix.data(), z.data(), W, H, quad, mode, tex.data(), nullptr, lm.data(), shade, blocks);
        }
        return std::make_pair(pix, z);
    };
    ForWideAndNarrow([&](bool wide) {
        for (RasterDrawMode::e mode : {RasterDrawMode::mode2_wallsDoorsStats, RasterDrawMode::mode4_actors,
                                       RasterDrawMode::mode6_wallsDoorsStatsShadeOnly}) {
            SCOPED_TRACE("mode " + std::to_string(mode) + (wide ? ", wide" : ""));
            const auto all = draw(mode, false);
            // Some pixels of row 47 are there to be kept.
            ASSERT_NE(std::count(all.first.begin(), all.first.end(), byte{1}), W * H);
            const auto skipping = draw(mode, true);
            EXPECT_EQ(all.first, skipping.first);
            EXPECT_EQ(all.second, skipping.second);
        }
    });
}

// --- Wide spans against a pixel-by-pixel model of the stepping: the span's
// fractions, one division at each run of 8 (and at its end), the integer
// steps of each run wrapping as 32-bit registers do.

struct SpanEnd {
    int x;
    float u, v, iz;  // texel coordinates at depth 1 / iz
};

// A one-row polygon: its span runs from the left end's values to the right's.
std::vector<RasterVertex> RowQuad(int y, const SpanEnd& l, const SpanEnd& r)
{
    return {V(l.x, y, l.u, l.v, l.iz), V(r.x, y, r.u, r.v, r.iz), V(r.x, y + 1, r.u, r.v, r.iz),
            V(l.x, y + 1, l.u, l.v, l.iz)};
}

int32_t ModelTrunc(float f) { return f > -2147483648.0f && f < 2147483648.0f ? static_cast<int32_t>(f) : INT32_MIN; }

// The pixels and depths a textured mode draws for one span in a row of the
// given width (pix and z are that row).
void ModelSpan(const Raster& r, const SpanEnd& l, const SpanEnd& e, byte* pix, fixedpt* z)
{
    int nx = e.x - l.x, start = l.x;
    const float fnx = static_cast<float>(nx);
    const float lf[3] = {l.u * l.iz, l.v * l.iz, l.iz}, rf[3] = {e.u * e.iz, e.v * e.iz, e.iz};
    float val[3], inc[3];
    for (int f = 0; f < 3; ++f) {
        val[f] = lf[f];
        inc[f] = (rf[f] - lf[f]) / fnx;
        if (l.x < 0)
            val[f] += inc[f] * static_cast<float>(-l.x);
    }
    if (l.x < 0) {
        nx += l.x;
        start = 0;
    }
    if (start + nx > r.viewport.w)
        nx = r.viewport.w - start;
    auto values = [](const float* f, uint32_t* out) {
        const float zz = 65536.0f / f[2];
        out[0] = ModelTrunc(f[0] * zz);
        out[1] = ModelTrunc(f[1] * zz);
        out[2] = ModelTrunc(f[2] * 65536.0f);
    };
    const RasterTexture &t = r.texture, &lm = r.lightmapTexture;
    for (int x = 0; x < nx; x += 8) {
        const int len = nx - x < 8 ? nx - x : 8;
        uint32_t at[3], next[3], step[3];
        values(val, at);
        for (int f = 0; f < 3; ++f)
            val[f] = len == 8 ? val[f] + inc[f] * 8 : val[f] + inc[f] * static_cast<float>(len);
        values(val, next);
        for (int f = 0; f < 3; ++f)
            step[f] = len == 8 ? static_cast<uint32_t>(static_cast<int32_t>(next[f] - at[f]) >> 3)
                               : static_cast<uint32_t>(static_cast<int32_t>(next[f] - at[f]) / len);
        for (int i = 0; i < len; ++i) {
            const int32_t u = static_cast<int32_t>(at[0] + step[0] * i), v = static_cast<int32_t>(at[1] + step[1] * i);
            const int32_t w = static_cast<int32_t>(at[2] + step[2] * i);
            const int uc = (u >> 16) & (t.nu - 1), vc = (v >> 16) & (t.nv - 1);
            byte col = t.tex[uc * t.nv + vc];
            if (r.drawMode == RasterDrawMode::mode0_skyBox) {
                pix[start + x + i] = col;
                continue;
            }
            if (r.drawMode == RasterDrawMode::mode3_wallPatches && r.patchTexture.tex[uc * t.nv + vc] != 255)
                col = r.patchTexture.tex[uc * t.nv + vc];
            if (col == 255)
                continue;
            if (r.drawMode == RasterDrawMode::mode4_actors && z[start + x + i] >= w)
                continue;  // actors only where nearer than what is there
            const int lmv = lm.tex[(uc / (t.nu / lm.nu)) * lm.nv + vc / (t.nv / lm.nv)];
            const unsigned s = static_cast<unsigned>(lmv + (w >> shadeAttShift));
            pix[start + x + i] = r.shadetable[(s > 255 ? 255 : s) * 256 + col];
            z[start + x + i] = w;
        }
    }
}

// A wide view whose spans cross many blocks of runs, with textures of a
// few shapes and holes.
struct WideView {
    static constexpr int W = 1400, H = 10;
    std::vector<byte> pix = std::vector<byte>(W * H, 1);
    std::vector<fixedpt> z = std::vector<fixedpt>(W * H, 0);
    std::vector<byte> tex, patch, lm, shade = std::vector<byte>(256 * 256);

    // A texture of nu by nv, a lightmap lmNu by lmNv, holes where asked.
    WideView(int nu, int nv, int lmNu, int lmNv, bool holes) : tex(nu * nv), patch(nu * nv, 255), lm(lmNu * lmNv)
    {
        for (int i = 0; i < nu * nv; ++i) {
            tex[i] = static_cast<byte>(holes && i % 7 < 2 ? 255 : (i * 37) % 250);
            if (i % 5 == 0)
                patch[i] = static_cast<byte>(i % 240);
        }
        for (int i = 0; i < lmNu * lmNv; ++i)
            lm[i] = static_cast<byte>((i * 53) % 256);
        for (int i = 0; i < 256 * 256; ++i)
            shade[i] = static_cast<byte>((i * 131) >> 8 ^ i);
        texDims = {nu, nv, lmNu, lmNv};
    }
    struct {
        int nu, nv, lmNu, lmNv;
    } texDims;

    Raster raster(RasterDrawMode::e mode, const std::vector<RasterVertex>& quad)
    {
        Raster r;
        r.screen = {pix.data(), W, z.data(), W};
        r.viewport = {0, 0, W, H};
        r.texture = RasterTexture(tex.data(), texDims.nu, texDims.nv);
        r.patchTexture = RasterTexture(patch.data(), texDims.nu, texDims.nv);
        r.lightmapTexture = RasterTexture(lm.data(), texDims.lmNu, texDims.lmNv);
        r.shadetable = shade.data();
        r.vertexs = quad.data();
        r.numVertexs = 4;
        r.drawMode = mode;
        return r;
    }
};

// The pixels and depths drawn against the model's.
void ExpectTheModelsView(const WideView& drawn, const WideView& model)
{
    for (int y = 0; y < WideView::H; ++y)
        for (int x = 0; x < WideView::W; ++x) {
            const int i = y * WideView::W + x;
            ASSERT_EQ(drawn.pix[i], model.pix[i]) << "pixel " << x << ", " << y;
            ASSERT_EQ(drawn.z[i], model.z[i]) << "depth " << x << ", " << y;
        }
}

// Draws each row's span in mode into drawn (its raster set up further by
// prepare) and into the model, and expects the same pixels and depths.
template <typename Prepare>
void ExpectRowsMatchTheModel(WideView& drawn, WideView& model, RasterDrawMode::e mode,
                             const std::pair<SpanEnd, SpanEnd> (&rows)[WideView::H], Prepare prepare)
{
    for (int y = 0; y < WideView::H; ++y) {
        const auto quad = RowQuad(y, rows[y].first, rows[y].second);
        Raster r = drawn.raster(mode, quad);
        prepare(r);
        r.drawPoly();
        ModelSpan(model.raster(mode, quad), rows[y].first, rows[y].second, model.pix.data() + y * WideView::W,
                  model.z.data() + y * WideView::W);
    }
    ExpectTheModelsView(drawn, model);
}

// One span per row: long, clipped at either side, ending inside a run, and
// short; perspective that makes the depth shade change inside runs, depths
// whose values wrap, and the texture repeated many times.
const std::pair<SpanEnd, SpanEnd> kWideSpans[WideView::H] = {
    {{0, 0, 0, 1.0f}, {1400, 300, 64, 0.2f}},
    {{-333, -40, 5, 0.9f}, {1650, 500, 70, 0.3f}},
    {{3, 17.5f, -9, 0.05f}, {1101, 18.5f, 80, 3.0f}},
    {{515, 0, 0, 1.0f}, {526, 8, 8, 1.0f}},
    {{700, 2, 2, 0.5f}, {701, 2, 2, 0.5f}},
    {{10, 0, 0, 40000.0f}, {1390, 64, 64, 0.001f}},
    {{-5, 1000.0f, -700, 0.7f}, {1399, -1000, 2000, 0.7f}},
    {{511, 3, 3, 0.8f}, {1025, 200, 3, 0.6f}},
    // A two-pixel run whose depth steps by a seventh of 2^32: its eighth
    // pixel, past the span, wraps back to the first one's depth shade.
    {{600, 4, 4, 1.0f}, {602, 9, 6, 18725.572265625f}},
    // The same in a two-pixel run after seven whole ones.
    {{0, 4, 4, -524287.5f}, {58, 9, 6, 18725.09375f}},
};

TEST(RasterWideSpans, EveryModeMatchesThePixelModel)
{
    struct Case {
        const char* name;
        int nu, nv, lmNu, lmNv;
        bool holes;
    } cases[] = {
        {"a luxel per 8 by 8 texels", 64, 64, 8, 8, false},
        {"a luxel per texel", 64, 64, 64, 64, false},
        {"tall texture, luxel per 4 by 2", 16, 128, 4, 64, false},
        {"with holes", 64, 32, 16, 16, true},
        // Texel indexes up to 2^16 - 1, and past what 16 bits hold.
        {"256 by 256 texels", 256, 256, 32, 32, false},
        {"512 by 256 texels, with holes", 512, 256, 64, 16, true},
    };
    // With the wide vectors where the processor has them, and without.
    ForWideAndNarrow([&](bool wide) {
        for (const Case& c : cases)
            for (RasterDrawMode::e mode : {RasterDrawMode::mode0_skyBox, RasterDrawMode::mode1_floorCeil,
                                           RasterDrawMode::mode2_wallsDoorsStats, RasterDrawMode::mode3_wallPatches,
                                           RasterDrawMode::mode4_actors}) {
                SCOPED_TRACE(std::string(c.name) + " in mode " + std::to_string(mode) + (wide ? ", wide" : ""));
                WideView drawn(c.nu, c.nv, c.lmNu, c.lmNv, c.holes), model(c.nu, c.nv, c.lmNu, c.lmNv, c.holes);
                if (mode == RasterDrawMode::mode4_actors) {
                    // Depth already there: stretches of nearer and of farther,
                    // and stretches that change at every pixel.
                    for (int i = 0; i < WideView::W * WideView::H; ++i) {
                        const int stretch = (i / 13) % 3;
                        const fixedpt at = stretch == 0   ? INT32_MIN
                                           : stretch == 1 ? INT32_MAX
                                                          : static_cast<fixedpt>(uint32_t(i) * 2654435761u);
                        drawn.z[i] = model.z[i] = at;
                    }
                }
                ExpectRowsMatchTheModel(drawn, model, mode, kWideSpans, [](Raster&) {});
            }
    });
}

TEST(RasterWideSpans, SpriteRowsMatchThePixelModel)
{
    // Rows whose v/z and 1/z do not step, as a sprite's at roll 0: one v
    // and one depth along each, u stepping. Long rows over several blocks
    // of runs (several pixels a texel, u rising or falling), clipped at both
    // sides, u repeating or mirrored, a row with
    // the u/z and 1/z of the row above and another v, one pixel, one run,
    // depth shades at both ends of the table. Each texture follows the last
    // with the same rows, the last of them with the first one's u/z and
    // 1/z, so that columns kept for one texture are not taken for another;
    // drawn with and without the texture's blocks and rows known.
    const std::pair<SpanEnd, SpanEnd> rows[WideView::H] = {
        {{0, 0, 5.5f, 1.0f}, {1400, 64, 5.5f, 1.0f}},
        {{-333, -10, 20.25f, 0.5f}, {1650, 90, 20.25f, 0.5f}},
        {{515, 0, 3, 1.0f}, {526, 8, 3, 1.0f}},
        {{700, 2, 2, 0.5f}, {701, 2, 2, 0.5f}},
        {{10, 64, 40.75f, 2.0f}, {90, 0, 40.75f, 2.0f}},
        {{10, 64, 41.75f, 2.0f}, {90, 0, 41.75f, 2.0f}},
        {{600, 0, 63.9f, 0.25f}, {608, 64, 63.9f, 0.25f}},
        {{3, 0, -7, 3.0f}, {1397, 3220, -7, 3.0f}},
        {{0, 60, 9, 0.001f}, {1400, 4, 9, 0.001f}},
        {{0, 0, 60.5f, 1.0f}, {1400, 64, 60.5f, 1.0f}},  // the first row's u/z and 1/z
    };
    struct Case {
        int nu, nv, lmNu, lmNv;
    } cases[] = {{64, 64, 16, 16}, {16, 128, 4, 64}, {64, 64, 8, 8}, {512, 256, 64, 16}};
    uint64_t columns[64];
    ForWideAndNarrow([&](bool wide) {
        for (bool known : {false, true})
            for (const Case& c : cases)
                for (RasterDrawMode::e mode : {RasterDrawMode::mode1_floorCeil, RasterDrawMode::mode2_wallsDoorsStats,
                                               RasterDrawMode::mode3_wallPatches, RasterDrawMode::mode4_actors}) {
                    SCOPED_TRACE(std::to_string(c.nu) + "x" + std::to_string(c.nv) + " in mode " +
                                 std::to_string(mode) + (known ? ", blocks known" : "") + (wide ? ", wide" : ""));
                    WideView drawn(c.nu, c.nv, c.lmNu, c.lmNv, true), model(c.nu, c.nv, c.lmNu, c.lmNv, true);
                    // Actors over depth nearer, farther, changing at every
                    // pixel, and their own row's.
                    if (mode == RasterDrawMode::mode4_actors)
                        for (int i = 0; i < WideView::W * WideView::H; ++i) {
                            const int stretch = (i / 13) % 4;
                            const float iz = rows[i / WideView::W].first.iz;
                            drawn.z[i] = model.z[i] = stretch == 0   ? INT32_MIN
                                                      : stretch == 1 ? INT32_MAX
                                                      : stretch == 2 ? static_cast<fixedpt>(uint32_t(i) * 2654435761u)
                                                                     : ModelTrunc(iz * 65536.0f);
                        }
                    ExpectRowsMatchTheModel(drawn, model, mode, rows, [&](Raster& r) {
                        if (known) {
                            const RasterTexture patch =
                                mode == RasterDrawMode::mode3_wallPatches ? r.patchTexture : RasterTexture();
                            r.openBlocks = RasterOpenBlocks(r.texture, patch);
                            r.drawnRows = RasterDrawnRows(r.texture, patch);
                            if (RasterDrawnColumns(r.texture, patch, columns))
                                r.drawnColumns = columns;
                        }
                    });
                }
    });
}

// Sprites seen near, each texel over several pixels and rows, as whole
// polygons: drawn with the wide vectors as without them, pixel for pixel
// and depth for depth. The second sprite, over the first, has other texels
// in the words of the same addresses, u falling and its first texture row
// the first one's last. Then a grate seen straight ahead, its v/z and 1/z
// steady along its rows, reaching past the view's right edge down to the
// frame's last row (where the address checks see a run read too far): its
// depth changes from row to row, its texture row only every few.
TEST(RasterWideSpans, SpritesSeenNearDrawAsPixelByPixel)
{
    constexpr int W = 320, H = 240;
    std::vector<byte> first(64 * 64), second(64 * 64), lm(8 * 8), shade(256 * 256);
    for (int u = 0; u < 64; ++u)
        for (int v = 0; v < 64; ++v) {
            first[u * 64 + v] = (u * v + u) % 5 == 0 || u < 3 ? byte(255) : static_cast<byte>(u + v);
            second[u * 64 + v] = (u + 2 * v) % 3 == 0 ? byte(255) : static_cast<byte>(100 + u);
        }
    for (int i = 0; i < 64; ++i)
        lm[i] = static_cast<byte>(i * 4);
    for (int i = 0; i < 256 * 256; ++i)
        shade[i] = static_cast<byte>((i >> 8) ^ (i & 0xFF));
    const float iz = 0.5f;
    const std::vector<RasterVertex> near = {V(10, 4, 0, 0, iz), V(266, 4, 64, 0, iz), V(266, 204, 64, 64, iz),
                                            V(10, 204, 0, 64, iz)};
    const std::vector<RasterVertex> mirrored = {V(10, 30, 64, 63, iz), V(266, 30, 0, 63, iz),
                                                V(266, 239, 0, 127, iz), V(10, 239, 64, 127, iz)};
    const std::vector<RasterVertex> grate = {V(3, 100, 0, 0, 0.1f), V(333, 100, 64, 0, 0.1f),
                                             V(333, 240, 64, 16, 1.0f), V(3, 240, 0, 16, 1.0f)};
    for (RasterDrawMode::e mode : {RasterDrawMode::mode1_floorCeil, RasterDrawMode::mode4_actors}) {
        std::vector<byte> pix[2];
        std::vector<fixedpt> z[2];
        ForWideAndNarrow([&](bool wide) {
            std::vector<byte>& p = pix[wide] = std::vector<byte>(W * H);
            std::vector<fixedpt>& d = z[wide] = std::vector<fixedpt>(W * H);
            // The actors' depth test against nearer, farther and their own.
            for (int i = 0; i < W * H; ++i) {
                p[i] = static_cast<byte>(i % 251);
                d[i] = i % 3 == 0 ? 0 : i % 3 == 1 ? INT32_MAX : ModelTrunc(iz * 65536.0f);
            }
            for (bool blocks : {false, true}) {
                DrawQuadOverBlocks(p.data(), d.data(), W, H, near, mode, first.data(), nullptr, lm.data(),
                                   shade.data(), blocks);
                DrawQuadOverBlocks(p.data(), d.data(), W, H, mirrored, mode, second.data(), nullptr, lm.data(),
                                   shade.data(), blocks);
                DrawQuadOverBlocks(p.data(), d.data(), W, H, grate, mode, first.data(), nullptr, lm.data(),
                                   shade.data(), blocks);
            }
        });
        SCOPED_TRACE("mode " + std::to_string(mode));
        int drawn = 0;
        for (int i = 0; i < W * H; ++i)
            drawn += pix[true][i] != i % 251;
        EXPECT_GT(drawn, W * H / 4);
        for (int i = 0; i < W * H; ++i) {
            ASSERT_EQ(pix[true][i], pix[false][i]) << "pixel " << i % W << ", " << i / W;
            ASSERT_EQ(z[true][i], z[false][i]) << "depth at " << i % W << ", " << i / W;
        }
    }
}

TEST(RasterWideSpans, SpansAfterOnesThatStartAlikeMatchThePixelModel)
{
    // Each row's span is drawn after the row above's: the same u/z and 1/z
    // again with another v (so the values kept from the row above serve),
    // then spans that differ from the one before in one thing only: where
    // u/z or 1/z starts, how it steps, or the width; in the second view,
    // the same with 1/z that does not step; in the third, spans of one run,
    // a narrow wall's rows, of three widths over which u/z and 1/z step
    // alike. (The values are chosen so that u/z and 1/z step exactly.)
    const SpanEnd a{3, 0, 0, 1.0f}, b{131, 48, 64, 2.0f}, a4{3, 4, 0, 1.0f}, u0{3, 0, 0, 1.0f};
    struct Row {
        RasterDrawMode::e mode;
        SpanEnd l, r;
    };
    const Row views[3][WideView::H] = {{
        {RasterDrawMode::mode2_wallsDoorsStats, a, b},
        {RasterDrawMode::mode2_wallsDoorsStats, {3, 0, 40, 1.0f}, {131, 48, 7, 2.0f}},
        {RasterDrawMode::mode2_wallsDoorsStats, a4, {131, 50, 64, 2.0f}},  // u/z starts elsewhere
        {RasterDrawMode::mode2_wallsDoorsStats, a4, {131, 42, 64, 2.0f}},  // u/z steps otherwise
        {RasterDrawMode::mode2_wallsDoorsStats, a4, {131, 56, 64, 1.5f}},  // 1/z steps otherwise
        {RasterDrawMode::mode2_wallsDoorsStats, u0, {133, 8452.0634765625f, 64, 0.4921875f}},
        {RasterDrawMode::mode2_wallsDoorsStats, u0, {134, 8585.2158203125f, 30, 0.48828125f}},  // wider
        {RasterDrawMode::mode2_wallsDoorsStats, a, {131, 24, 64, 2.0f}},
        {RasterDrawMode::mode2_wallsDoorsStats, {3, 0, 0, 2.0f}, {131, 16, 64, 3.0f}},  // 1/z starts elsewhere
        {RasterDrawMode::mode4_actors, a, {40, 9, 50, 1.25f}},
    }, {
        {RasterDrawMode::mode2_wallsDoorsStats, a, {131, 48, 64, 1.0f}},
        {RasterDrawMode::mode2_wallsDoorsStats, {3, 0, 30, 1.0f}, {131, 48, 5, 1.0f}},
        {RasterDrawMode::mode2_wallsDoorsStats, {3, 0, 0, 2.0f}, {131, 24, 64, 2.0f}},  // another 1/z
        {RasterDrawMode::mode2_wallsDoorsStats, {3, 0, 0, 2.0f}, {131, 16, 64, 3.0f}},  // 1/z steps
        {RasterDrawMode::mode2_wallsDoorsStats, {3, 0, 0, 2.0f}, {131, 24, 64, 2.0f}},  // and then not
        {RasterDrawMode::mode2_wallsDoorsStats, {3, 0, 9, 2.0f}, {131, 24, 33, 2.0f}},
        {RasterDrawMode::mode1_floorCeil, a, {131, 48, 64, 1.0f}},
        {RasterDrawMode::mode1_floorCeil, {3, 0, 20, 1.0f}, {131, 48, 7, 1.0f}},
        {RasterDrawMode::mode4_actors, a, {131, 48, 64, 1.0f}},
        {RasterDrawMode::mode4_actors, a, {131, 40, 64, 1.0f}},  // u/z steps otherwise
    }, {
        {RasterDrawMode::mode2_wallsDoorsStats, a, {7, 6, 40, 2.0f}},
        {RasterDrawMode::mode2_wallsDoorsStats, {3, 0, 9, 1.0f}, {7, 6, 13, 2.0f}},
        {RasterDrawMode::mode2_wallsDoorsStats, a, {11, 8, 40, 3.0f}},  // a whole run
        {RasterDrawMode::mode2_wallsDoorsStats, {3, 0, 5, 1.0f}, {5, 4, 40, 1.5f}},  // two pixels
        {RasterDrawMode::mode2_wallsDoorsStats, {3, 0, 30, 1.0f}, {5, 4, 17, 1.5f}},
        {RasterDrawMode::mode1_floorCeil, {3, 0, 20, 1.0f}, {5, 4, 3, 1.5f}},
        {RasterDrawMode::mode2_wallsDoorsStats, {3, 2, 0, 1.0f}, {5, 4, 17, 1.5f}},  // u/z starts elsewhere
        {RasterDrawMode::mode2_wallsDoorsStats, a, {5, 4, 17, 2.0f}},  // 1/z steps otherwise
        {RasterDrawMode::mode4_actors, a, {7, 6, 40, 2.0f}},
        {RasterDrawMode::mode2_wallsDoorsStats, a, {7, 6, 21, 2.0f}},
    }};
    for (const auto& rows : views) {
        WideView drawn(64, 64, 16, 16, false), model(64, 64, 16, 16, false);
        for (int y = 0; y < WideView::H; ++y) {
            const auto quad = RowQuad(y, rows[y].l, rows[y].r);
            drawn.raster(rows[y].mode, quad).drawPoly();
            ModelSpan(model.raster(rows[y].mode, quad), rows[y].l, rows[y].r, model.pix.data() + y * WideView::W,
                      model.z.data() + y * WideView::W);
        }
        ExpectTheModelsView(drawn, model);
    }
}

TEST(RasterWideSpans, PassesDrawTheirPiecesAsThePlainPassDoes)
{
    // Earlier polygons cover stretches of each row (ending and starting
    // inside runs and at block edges); the front pass fills the rest as the
    // plain pass would, with depth in the kept stretch. The behind pass, the
    // whole row kept for owners, draws only where the owner number is not
    // above its own, with depth where the row is kept for it.
    const std::pair<int, int> covered[] = {{0, 3}, {9, 17}, {510, 530}, {1020, 1030}, {1200, 1399}};
    for (RasterDrawMode::e mode : {RasterDrawMode::mode1_floorCeil, RasterDrawMode::mode2_wallsDoorsStats,
                                   RasterDrawMode::mode3_wallPatches})
        for (RasterPass::e pass : {RasterPass::front, RasterPass::behind}) {
            SCOPED_TRACE("mode " + std::to_string(mode) + " pass " + std::to_string(pass));
            const bool holes = pass == RasterPass::behind;
            WideView plain(64, 64, 16, 16, holes), gated(64, 64, 16, 16, holes);
            const bool front = pass == RasterPass::front;
            const int k0 = front ? 100 : 300, k1 = front ? 1300 : 900;
            RasterCoverage coverage;
            coverage.reset(WideView::W, WideView::H);
            for (int y = 0; y < WideView::H; ++y) {
                coverage.keep(y, k0, k1);
                if (!front)
                    coverage.keep(y, 0, WideView::W, RasterCoverage::owners);
                for (auto [a, b] : covered)
                    coverage.cover(y, a, b);
            }
            coverage.clearUncoveredKept(gated.z.data(), WideView::W);
            // Behind: owner 5 draws where the owners are at most 5, and
            // where none is. The pieces come right to left, as nearer ones
            // may.
            const auto ownerAt = [](int x) { return x % 11 < 4 ? 9 : x % 6; };
            for (int y = 0; y < WideView::H && !front; ++y)
                for (int x = WideView::W - 1; x >= 0; --x)
                    if (ownerAt(x) != 0)
                        coverage.own(y, x, x + 1, static_cast<uint16_t>(ownerAt(x)));
            for (int y = 0; y < WideView::H; ++y) {
                const auto quad = RowQuad(y, kWideSpans[y].first, kWideSpans[y].second);
                plain.raster(mode, quad).drawPoly();
                Raster r = gated.raster(mode, quad);
                r.pass = pass;
                r.coverage = &coverage;
                r.owner = 5;
                r.drawPoly();
            }
            for (int y = 0; y < WideView::H; ++y)
                for (int x = 0; x < WideView::W; ++x) {
                    bool drawn = x % 11 >= 4;
                    if (front) {
                        drawn = true;
                        for (auto [a, b] : covered)
                            drawn = drawn && (x < a || x >= b);
                    }
                    const int i = y * WideView::W + x;
                    ASSERT_EQ(gated.pix[i], drawn ? plain.pix[i] : 1) << "pixel " << x << ", " << y;
                    if (drawn && x >= k0 && x < k1) {
                        ASSERT_EQ(gated.z[i], plain.z[i]) << "depth " << x << ", " << y;
                    }
                }
        }
}

// A magnified unlit polygon whose rows repeat: a row takes the pixels of
// the row above where its texels are the same. Every row must be the one
// drawn with its neighbours covered, also where the row above was left
// undrawn (covered stretches that change from row to row) or its span
// starts elsewhere.
struct UnlitRows {
    static constexpr int W = 700, H = 48;
    std::vector<byte> tex = std::vector<byte>(64 * 64);
    UnlitRows()
    {
        for (int i = 0; i < 64 * 64; ++i)
            tex[i] = static_cast<byte>(2 + (i * 37) % 251);
    }
    // Rows where drawn(y) holds, the columns where open(y, x) does.
    template <typename Rows, typename Open>
    std::vector<byte> draw(const std::vector<RasterVertex>& quad, Rows drawn, Open open, const byte* texels,
                           std::vector<byte> pix = std::vector<byte>(W * H, 1)) const
    {
        RasterCoverage coverage;
        coverage.reset(W, H);
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x)
                if (!drawn(y) || !open(y, x))
                    coverage.cover(y, x, x + 1);
        std::vector<fixedpt> z(W * H, 0);
        Raster r;
        r.screen = {pix.data(), W, z.data(), W};
        r.viewport = {0, 0, W, H};
        r.texture = RasterTexture(const_cast<byte*>(texels), 64, 64);
        r.vertexs = quad.data();
        r.numVertexs = static_cast<int>(quad.size());
        r.drawMode = RasterDrawMode::mode0_skyBox;
        r.pass = RasterPass::uncovered;
        r.coverage = &coverage;
        r.drawPoly();
        return pix;
    }
};

TEST(RasterUnlitRows, RowsDrawnTogetherAreTheRowsDrawnAlone)
{
    const UnlitRows t;
    const std::vector<RasterVertex> quads[] = {
        // facing; slanted sides, so the span's start moves; texels changing
        // across the rows; a texel a row;
        {V(5, 0, 0, 0), V(690, 0, 40, 0), V(690, 48, 40, 10), V(5, 48, 0, 10)},
        {V(3, 0, 0, 0, 1), V(680, 5, 64, 0, 0.3f), V(685, 45, 64, 9, 0.3f), V(40, 47, 0, 9, 1)},
        {V(0, 0, 3, 0, 0.9f), V(699, 0, 3, 64, 0.2f), V(699, 48, 14, 64, 0.2f), V(0, 48, 14, 0, 0.9f)},
        {V(8, 0, 0, 0), V(670, 3, 30, 0), V(675, 48, 30, 48), V(8, 45, 0, 48)},
        // one texel row along each row: as the row above, or its v shifted;
        // the texel rows changing along the rows, v as the row above's
        {V(5, 0, 0, 0), V(690, 0, 0, 40), V(690, 48, 10, 40), V(5, 48, 10, 0)},
        {V(5, 0, 0, 0), V(690, 0, 0, 40), V(690, 48, 10, 48), V(5, 48, 10, 8)},
        {V(5, 0, 0, 0), V(690, 0, 4, 40), V(690, 48, 14, 40), V(5, 48, 10, 0)},
        // v/z as the row above's, 1/z not
        {V(5, 0, 0, 0, 1), V(690, 0, 0, 40, 1), V(690, 48, 10, 80, 0.5f), V(5, 48, 10, 0, 0.5f)},
    };
    const auto all = [](int) { return true; };
    const auto even = [](int y) { return y % 2 == 0; };
    const auto odd = [](int y) { return y % 2 == 1; };
    const auto everywhere = [](int, int) { return true; };
    // Covered stretches that start, end and vanish from row to row; and
    // one that comes every third row only.
    const auto open = [](int y, int x) {
        const int a = (y * 37) % 500, b = a + (y * 13) % 300, c = 300 + (y % 3) * 9;
        return !((x >= a && x < b) || (x >= c && x < 400) || (y % 5 == 2 && x % 64 < 20));
    };
    const auto steady = [](int y, int x) { return !((x >= 300 && x < 340) || (y % 3 == 1 && x >= 100 && x < 200)); };
    for (size_t q = 0; q < std::size(quads); ++q) {
        SCOPED_TRACE("quad " + std::to_string(q));
        std::vector<byte> alone = t.draw(quads[q], even, everywhere, t.tex.data());
        alone = t.draw(quads[q], odd, everywhere, t.tex.data(), alone);
        EXPECT_EQ(t.draw(quads[q], all, everywhere, t.tex.data()), alone);
        const auto check = [&](auto covering) {
            const std::vector<byte> gated = t.draw(quads[q], all, covering, t.tex.data());
            for (int y = 0; y < UnlitRows::H; ++y)
                for (int x = 0; x < UnlitRows::W; ++x) {
                    const int i = y * UnlitRows::W + x;
                    ASSERT_EQ(gated[i], covering(y, x) ? alone[i] : 1) << "pixel " << x << ", " << y;
                }
        };
        check(open);
        check(steady);
    }
}

TEST(RasterUnlitRows, APolygonTakesNothingFromTheRowsOfTheOneBefore)
{
    // Two polygons one above the other, their texels the same in every
    // row, in textures of different colours: the lower one's first row
    // has its own texture's pixels.
    const UnlitRows t;
    std::vector<byte> other(t.tex.size());
    for (size_t i = 0; i < other.size(); ++i)
        other[i] = static_cast<byte>(t.tex[i] ^ 0x55);
    const std::vector<RasterVertex> upper{V(0, 0, 2, 0), V(640, 0, 2, 64), V(640, 20, 2.5f, 64), V(0, 20, 2.5f, 0)};
    const std::vector<RasterVertex> lower{V(0, 20, 2, 0), V(640, 20, 2, 64), V(640, 40, 2.5f, 64), V(0, 40, 2.5f, 0)};
    const auto all = [](int) { return true; };
    const auto open = [](int, int) { return true; };
    const std::vector<byte> both = t.draw(lower, all, open, other.data(), t.draw(upper, all, open, t.tex.data()));
    const std::vector<byte> alone = t.draw(lower, all, open, other.data());
    for (int y = 20; y < 40; ++y)
        for (int x = 0; x < 640; ++x)
            ASSERT_EQ(both[y * UnlitRows::W + x], alone[y * UnlitRows::W + x]) << "pixel " << x << ", " << y;
    EXPECT_NE(both[19 * UnlitRows::W + 5], both[20 * UnlitRows::W + 5]);
}

TEST(RasterCoverage, OwnedStretchesLastTheFrame)
{
    // A reset leaves nothing owned, so what one frame drew hides nothing
    // from the next.
    RasterCoverage coverage;
    coverage.reset(100, 2);
    coverage.own(0, 40, 50, 3);
    coverage.own(0, 10, 20, 4);
    coverage.own(0, 0, 10, 4);
    coverage.own(1, 5, 5, 7);   // empty: nothing
    coverage.own(2, 0, 10, 7);  // past the rows: nothing
    const std::vector<std::tuple<int, int, int>> expected = {{40, 50, 3}, {10, 20, 4}, {0, 10, 4}};
    std::vector<std::tuple<int, int, int>> got;
    for (const RasterCoverage::OwnedRun& r : coverage.owned(0))
        got.emplace_back(r.x0, r.x1, r.owner);
    EXPECT_EQ(got, expected);
    EXPECT_TRUE(coverage.owned(1).empty());
    coverage.reset(100, 2);
    EXPECT_TRUE(coverage.owned(0).empty());
}

// --- Golden image: a perspective, lit, textured quad.

std::string GoldenPath() { return std::string(VANTOR_SOURCE_DIR) + "/tests/golden/raster_quad.pgm"; }

TEST(RasterGolden, PerspectiveLitQuadMatchesTheStoredImage)
{
    constexpr int W = 64, H = 48;
    // A checker texture with a frame, a 4 by 4 lightmap ramp, shade darkens.
    byte texels[32 * 32];
    for (int u = 0; u < 32; ++u)
        for (int v = 0; v < 32; ++v)
            texels[u * 32 + v] = static_cast<byte>(u == 0 || v == 0 ? 250 : (((u >> 2) ^ (v >> 2)) & 1) ? 200 : 60);
    byte lm[16];
    for (int i = 0; i < 16; ++i)
        lm[i] = static_cast<byte>(40 + i * 12);
    static byte shade[256 * 256];
    for (int s = 0; s < 256; ++s)
        for (int c = 0; c < 256; ++c)
            shade[s * 256 + c] = static_cast<byte>(c * s / 255);
    std::vector<byte> pix(W * H, 0);
    std::vector<fixedpt> z(W * H, 0);
    // A floor seen in perspective: near edge at depth 1, far edge at depth 3.
    auto P = [](int x, int y, float u, float v, float depth) { return V(x, y, u, v, 1.0f / depth); };
    std::vector<RasterVertex> verts = {P(18, 6, 0, 0, 3), P(46, 6, 32, 0, 3), P(62, 44, 32, 32, 1), P(2, 44, 0, 32, 1)};
    Raster r;
    r.screen = {pix.data(), W, z.data(), W};
    r.viewport = {0, 0, W, H};
    r.texture = RasterTexture(texels, 32, 32);
    r.lightmapTexture = RasterTexture(lm, 4, 4);
    r.shadetable = shade;
    r.vertexs = verts.data();
    r.numVertexs = 4;
    r.drawMode = RasterDrawMode::mode1_floorCeil;
    r.drawPoly();

    if (std::getenv("VANTOR_UPDATE_GOLDEN")) {
        std::ofstream out(GoldenPath(), std::ios::binary);
        out << "P5\n" << W << " " << H << "\n255\n";
        out.write(reinterpret_cast<const char*>(pix.data()), pix.size());
    }
    std::ifstream in(GoldenPath(), std::ios::binary);
    ASSERT_TRUE(in) << "missing " << GoldenPath() << " (set VANTOR_UPDATE_GOLDEN=1 to write it)";
    std::string magic;
    int w = 0, h = 0, maxval = 0;
    in >> magic >> w >> h >> maxval;
    in.get();
    ASSERT_EQ(magic, "P5");
    ASSERT_EQ(w, W);
    ASSERT_EQ(h, H);
    std::vector<byte> golden(W * H);
    in.read(reinterpret_cast<char*>(golden.data()), golden.size());
    ASSERT_EQ(in.gcount(), W * H);
    int differing = 0;
    for (int i = 0; i < W * H; ++i)
        differing += pix[i] != golden[i];
    EXPECT_EQ(differing, 0);
}

} // namespace
