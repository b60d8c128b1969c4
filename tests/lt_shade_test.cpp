#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <set>
#include <vector>

#include "engine/gamepal.h"
#include "engine/qe_pm.h"
#include "lighting/tq_shade.h"
#include "tests/support/scratch_dir.h"
#include "tests/support/test_env.h"

using lighting::ShadeNearest;

namespace {

using ShadeMap = unsigned char[256][256];
struct ShadeMapBox {
    ShadeMap m;
};

// A shade table in the manner of the renderer's: row s holds, for each
// palette colour, the nearest palette colour to it dimmed to s / 255.
std::unique_ptr<ShadeMapBox> PaletteShadeMap(int levels)
{
    auto box = std::make_unique<ShadeMapBox>();
    ShadeMap* map = &box->m;
    for (int s = 0; s < 256; s++) {
        const int q = (s * levels / 256) * 255 / (levels - 1);  // a few visible steps
        for (int c = 0; c < 256; c++) {
            const auto& src = GamePal::table[c];
            const int r = src.r * q / 255, g = src.g * q / 255, b = src.b * q / 255;
            int best = 0, bestDist = 1 << 30;
            for (int k = 0; k < 255; k++) {
                const auto& p = GamePal::table[k];
                const int d = (p.r - r) * (p.r - r) + (p.g - g) * (p.g - g) + (p.b - b) * (p.b - b);
                if (d < bestDist) {
                    bestDist = d;
                    best = k;
                }
            }
            (*map)[s][c] = static_cast<unsigned char>(best);
        }
    }
    return box;
}

// Every table maps 0 to 0, never rises above the shade, never falls, and
// only moves a shade onto one that looks the same for every colour used.
void ExpectRemapProperties(const ShadeMap& map, int tex, const std::vector<unsigned char>& cols)
{
    EXPECT_EQ(ShadeNearest::apply(0, static_cast<unsigned short>(tex)), 0);
    int prev = 0;
    for (int i = 0; i < 256; i++) {
        const int t = ShadeNearest::apply(static_cast<unsigned char>(i), static_cast<unsigned short>(tex));
        ASSERT_LE(t, i) << "texture " << tex;
        ASSERT_GE(t, prev) << "texture " << tex;
        prev = t;
        for (unsigned char c : cols)
            ASSERT_EQ(map[t][c], map[i][c]) << "texture " << tex << " shade " << i << " colour " << int(c);
    }
}

} // namespace

TEST(ShadeNearest, SingleColourCollapsesToItsSteps)
{
    auto box = std::make_unique<ShadeMapBox>();
    for (int s = 0; s < 256; s++)
        box->m[s][9] = static_cast<unsigned char>(s < 64 ? 1 : s < 128 ? 2 : 3);
    ShadeNearest::calcShadeRemap(box->m, 255, {9});
    for (int i = 0; i < 256; i++)
        EXPECT_EQ(ShadeNearest::apply(static_cast<unsigned char>(i), 255), i < 64 ? 0 : i < 128 ? 64 : 128) << i;
}

TEST(ShadeNearest, TablesOfTheSamplePaletteAndTextures)
{
    testenv::ScratchDir dir;
    dir.CopyIn(testenv::DataPath("vswap.qvd"), "vswap.qvd");
    PM_Startup();
    // Tables for the first 200 walls only, so floor codes 200..255 have none.
    const int numtex = std::min(PMSpriteStart, 200);
    ASSERT_GT(numtex, 10);

    // The sample walls with page 5 made absent: it starts where page 6 does,
    // and page 6's bytes must not count as its texels.
    const int absent = 5;
    std::vector<unsigned char*> pages(PMPages, PMPages + numtex + 1);
    pages[absent] = pages[absent + 1];
    const auto map = PaletteShadeMap(16);
    ShadeNearest::init(map->m, pages.data(), numtex);
    ASSERT_TRUE(ShadeNearest::initialised());

    std::vector<unsigned char> all(256);
    for (int c = 0; c < 256; c++)
        all[c] = static_cast<unsigned char>(c);
    ExpectRemapProperties(map->m, 256, all);
    for (int t = 0; t < numtex; t++) {
        if (t == absent)
            continue;
        std::set<unsigned char> used(PMPages[t], PMPages[t] + 4096);
        ExpectRemapProperties(map->m, t, std::vector<unsigned char>(used.begin(), used.end()));
    }
    // The absent page is all colour 0, which is black at every shade.
    for (int i = 0; i < 256; i++)
        EXPECT_EQ(ShadeNearest::apply(static_cast<unsigned char>(i), static_cast<unsigned short>(absent)), 0) << i;

    // The generic table serves 256 and above and textures without a table.
    for (int i = 0; i < 256; i++) {
        const auto s = static_cast<unsigned char>(i);
        EXPECT_EQ(ShadeNearest::apply(s, 300), ShadeNearest::apply(s, 256));
        EXPECT_EQ(ShadeNearest::apply(s, 230), ShadeNearest::apply(s, 256));
    }
    // A dim-stepped table makes refinement see fewer distinct shades.
    EXPECT_LT(ShadeNearest::apply(250, 256), 250);

    // The first level's tables serve the whole run.
    std::vector<unsigned char> before(256);
    for (int i = 0; i < 256; i++)
        before[i] = ShadeNearest::apply(static_cast<unsigned char>(i), 0);
    const auto other = PaletteShadeMap(64);
    ShadeNearest::init(other->m, pages.data(), numtex);
    for (int i = 0; i < 256; i++)
        EXPECT_EQ(ShadeNearest::apply(static_cast<unsigned char>(i), 0), before[i]);
    PM_Shutdown();
}
