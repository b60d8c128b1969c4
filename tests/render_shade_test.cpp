/*
 * Compares the colour matches and the two shade tables with plain searches over the palette, then
 * checks the choice of the active table and the view buffer helpers. The ShadeTables tests read
 * tables built once for their suite. The active table and its id in gamestate are globals that
 * outlive a test, so the selection steps depend on their order.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "engine/gamepal.h"
#include "play/tq_gamestate.h"
#include "render/tq_vbuf.h"

namespace {

// The match as first designed: double-precision distances, best starting at
// index 0 and 200000, replaced only on a strictly smaller distance.
byte ReferenceGetColor(int r, int g, int b)
{
    int best = 0;
    // Above the largest squared distance between two byte colours, 3 * 255 * 255 = 195075, so
    // entry 0 replaces it for such colours.
    double bestDist = 200000.0;
    for (int i = 0; i < 256; i++) {
        const double dr = gamepal[i].r - r, dg = gamepal[i].g - g, db = gamepal[i].b - b;
        const double d = dr * dr + dg * dg + db * db;
        if (d < bestDist) {
            bestDist = d;
            best = i;
        }
    }
    return static_cast<byte>(best);
}

class ShadeTables : public testing::Test {
protected:
    // Runs once, before the first test of the suite; the tests only read the two source tables.
    static void SetUpTestSuite() { VBufInitTables(); }
};

TEST_F(ShadeTables, BothTablesMatchTheReferenceBlendEverywhere)
{
    struct Fog {
        const VBufLightTable_t& table;
        int r, g, b;
    };
    for (const Fog& fog : {Fog{s_vbufLightTableDefault, 0, 0, 0}, Fog{s_vbufLightTableGreen, 0, 255, 0}}) {
        for (int s = 0; s < 256; s++)
            for (int i = 0; i < 256; i++) {
                // Integer division cuts the fraction off: shade 128 of a channel at 100 gives
                // 12800 / 255 = 50 over black, and (12800 + 127 * 255) / 255 = 177 where the fog
                // is 255.
                const int r = (s * gamepal[i].r + (255 - s) * fog.r) / 255;
                const int g = (s * gamepal[i].g + (255 - s) * fog.g) / 255;
                const int b = (s * gamepal[i].b + (255 - s) * fog.b) / 255;
                ASSERT_EQ(fog.table[s][i], ReferenceGetColor(r, g, b))
                    << "fog " << fog.g << " shade " << s << " colour " << i;
            }
    }
}

TEST_F(ShadeTables, FullShadeIsTheFirstEntryOfTheColourAndNoShadeTheFog)
{
    const byte black = ReferenceGetColor(0, 0, 0), green = ReferenceGetColor(0, 255, 0);
    for (int i = 0; i < 256; i++) {
        int first = 0;
        // Ends at i at the latest, since an entry equals itself. Only the three colour bytes
        // count.
        while (std::memcmp(&gamepal[first], &gamepal[i], 3) != 0)
            first++;
        ASSERT_EQ(s_vbufLightTableDefault[255][i], first) << i;
        ASSERT_EQ(s_vbufLightTableDefault[0][i], black) << i;
        ASSERT_EQ(s_vbufLightTableGreen[0][i], green) << i;
    }
}

TEST_F(ShadeTables, SelectionRecordsItsIdAndALoadedGameRestoresIt)
{
    VBufSetLightTable(gamepal, 0, 255, 0);
    EXPECT_EQ(gamestate.lightTableId, LightTableId::greenGas);
    EXPECT_EQ(std::memcmp(VBufLightTable, s_vbufLightTableGreen, sizeof VBufLightTable), 0);

    // Set by hand, as a loaded game would leave it: the id has changed but the active table is
    // still the green one.
    gamestate.lightTableId = LightTableId::normal;
    VBufRecoverLightTable();
    EXPECT_EQ(std::memcmp(VBufLightTable, s_vbufLightTableDefault, sizeof VBufLightTable), 0);

    // Leaves green active, which the refused ids below must not disturb.
    gamestate.lightTableId = LightTableId::greenGas;
    VBufRecoverLightTable();
    EXPECT_EQ(std::memcmp(VBufLightTable, s_vbufLightTableGreen, sizeof VBufLightTable), 0);

    // An id no selection writes (1, or a damaged saved game) changes nothing.
    for (int id : {1, 77, -5}) {
        gamestate.lightTableId = static_cast<LightTableId::e>(id);
        VBufRecoverLightTable();
        EXPECT_EQ(std::memcmp(VBufLightTable, s_vbufLightTableGreen, sizeof VBufLightTable), 0) << id;
    }
    // Puts the default back, so the green table does not carry over into later tests.
    VBufSetDefaultLightTable();
    EXPECT_EQ(gamestate.lightTableId, LightTableId::normal);
}

TEST(ColourMatch, TiesGoToTheLowestIndex)
{
    SDL_Color pal[256] = {};
    for (int i = 0; i < 256; i++)
        pal[i] = SDL_Color{200, 200, 200, 0};
    // Both lie at squared distance 25 + 25 = 50 from (5, 5, 0); the grey entries are at 116050.
    pal[7] = SDL_Color{10, 0, 0, 0};
    pal[9] = SDL_Color{0, 10, 0, 0};  // as far from (5, 5, 0) as entry 7
    EXPECT_EQ(VBufGetColor(5, 5, 0, pal), 7);
    EXPECT_EQ(VBufGetColor(200, 200, 200, pal), 0);
}

TEST(ColourMatch, BestIndexWeighsGreenMostAndStopsAtAnExactMatch)
{
    for (int i = 0; i < 256; i += 17) {
        int first = 0;
        while (std::memcmp(&gamepal[first], &gamepal[i], 3) != 0)
            first++;
        EXPECT_EQ(VBufFindBestIndex(gamepal[i].r, gamepal[i].g, gamepal[i].b), first) << i;
    }
    // Against a reference with the weights R 11, G 59, B 30.
    for (int c = 0; c < 256; c += 5) {
        const int r = c, g = 255 - c, b = (c * 7) & 255;
        int best = 255, bestError = INT32_MAX;
        for (int i = 0; i < 256; i++) {
            const int d = std::abs(gamepal[i].r - r) * 11 + std::abs(gamepal[i].g - g) * 59 +
                          std::abs(gamepal[i].b - b) * 30;
            // The largest d is 255 * 100 = 25500, whose square, 650250000, still fits an int. The
            // strict comparison keeps the lowest index on a tie.
            if (d * d < bestError) {
                bestError = d * d;
                best = i;
            }
        }
        EXPECT_EQ(VBufFindBestIndex(r, g, b), best) << r << "," << g << "," << b;
    }
}

TEST(ViewBuffer, OffsetsWritesAndUnlock)
{
    byte pixels[4 * 3] = {};
    const VBuf_t buf = VBuf(pixels, 4);
    // Row 1, column 1 of the 4-wide picture. Only the write position moves; start stays at the
    // first pixel.
    const VBuf_t row = VBufOffset(buf, 1 * 4 + 1);
    EXPECT_EQ(row.start, pixels);
    VBufWriteColor(row, 0, 9);
    VBufWritePix2D(row, 1, 8);
    VBufSetDefaultLightTable();
    // Offset 4 is one row down, so the write lands on 5 + 4 = 9, through the table's row for shade
    // 0.
    VBufWritePix(row, 4, 0, 15);
    EXPECT_EQ(pixels[5], 9);
    EXPECT_EQ(pixels[6], 8);
    EXPECT_EQ(pixels[9], VBufLightTable[0][15]);

    SDL_Surface* surf = SDL_CreateRGBSurface(SDL_SWSURFACE, 8, 8, 8, 0, 0, 0, 0);
    ASSERT_NE(surf, nullptr);
    VBuf_t locked = VBufLockSurfaceEx(surf);
    EXPECT_EQ(locked.start, surf->pixels);
    EXPECT_EQ(locked.pitch, surf->pitch);
    // The returned buffer is cleared, so assigning it back leaves no pointer into the unlocked
    // surface.
    locked = VBufUnlockSurfaceEx(surf);
    EXPECT_EQ(locked.start, nullptr);
    EXPECT_EQ(locked.pix, nullptr);
    SDL_FreeSurface(surf);
}

} // namespace
