// Dynamic lights: the table and its chain, the thinks of the predefined
// kinds, the cell cache they brighten, and the table's saved-game section.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <algorithm>
#include <tuple>
#include <vector>

#include "engine/qe_rnd.h"
#include "engine/tq_checksum.h"
#include "lighting/lt_lights.h"
#include "render/tq_draw.h"
#include "vxlib/vx_fixed.h"

namespace {

constexpr fixed kTile = 0x10000;

struct Lights : testing::Test {
    void SetUp() override
    {
        LT_ResetLights();
        LT()->blackOutElectricLights = false;
        tics = 1;
    }
    void TearDown() override { LT_ResetLights(); }

    static LT_Light_t& Slot(int i) { return LT()->lights[i]; }
    // The slots of the chain, newest first.
    static std::vector<int> Chain()
    {
        std::vector<int> slots;
        if (LT()->numLights == 0)
            return slots;
        for (LT_Light_t* l = &Slot(LT()->lastLightIndex); l && slots.size() <= 500; l = l->prev)
            slots.push_back(int(l - LT()->lights));
        return slots;
    }
    // Intensity of the cell at the tile position (x, y), as drawn this frame.
    static LT_Spectra_t At(double x, double y)
    {
        return LT_ComputeLightTileIntensity(int(x * 8), int(y * 8));
    }
    static void Think(int n)
    {
        for (int i = 0; i < n; i++)
            LT_UpdateLights();
    }
};

TEST_F(Lights, FiveHundredLightsTheFullTableAndReusedSlots)
{
    for (int i = 0; i < 500; i++)
        ASSERT_EQ(LT_NewLight(), i + 1);
    EXPECT_EQ(LT_NewLight(), 0);
    EXPECT_EQ(LT_SpawnLightPredef(kTile, kTile, LT_LIGHT_PREDEF_HIGH), 0);
    EXPECT_EQ(LT()->numLights, 500);
    EXPECT_EQ(Chain().size(), 500u);

    LT_DeleteLight(123);
    EXPECT_EQ(LT_NewLight(), 123);
    EXPECT_EQ(LT()->lastLightIndex, 122);
    EXPECT_EQ(Chain().size(), 500u);
}

TEST_F(Lights, DeletingTheOnlyTheNewestAndAFreedLight)
{
    const int only = LT_NewLight();
    LT_DeleteLight(only);
    EXPECT_EQ(LT()->lastLightIndex, 0);
    EXPECT_EQ(LT()->numLights, 0);
    EXPECT_TRUE(Chain().empty());

    const int a = LT_NewLight(), b = LT_NewLight(), c = LT_NewLight();
    LT_DeleteLight(c);
    EXPECT_EQ(LT()->lastLightIndex, b - 1);
    EXPECT_EQ(Chain(), (std::vector<int>{b - 1, a - 1}));

    // An id whose slot is free holds no light: deleting it again, or one
    // never given, leaves the chain and the count alone.
    const int d = LT_NewLight();
    EXPECT_EQ(d, c);  // the freed slot after the newest is taken again
    LT_DeleteLight(b);
    LT_DeleteLight(b);
    LT_DeleteLight(0);
    LT_DeleteLight(501);
    EXPECT_EQ(LT()->numLights, 2);
    EXPECT_EQ(Chain(), (std::vector<int>{d - 1, a - 1}));
    EXPECT_EQ(LT_GetLightById(b), nullptr);
    EXPECT_EQ(Slot(a - 1).next, &Slot(d - 1));
}

TEST_F(Lights, FadesEndOnTheirTablesValuesAndGo)
{
    // The muzzle flash: 20 tics from its start values to its end values.
    const int id = LT_SpawnLightPredef(10 * kTile, 10 * kTile, LT_LIGHT_PREDEF_MUZZLEFLASH);
    const LT_Light_Cfg_t start = LT()->predefCfgs[LT_LIGHT_PREDEF_MUZZLEFLASH].cfg;
    const LT_Light_Cfg_t end = LT()->predefCfgs[LT_LIGHT_PREDEF_MUZZLEFLASH].fade.cfg;
    Think(10);
    const LT_Light_t* l = LT_GetLightById(id);
    ASSERT_NE(l, nullptr);
    EXPECT_EQ(l->state.cfg.att0, (start.att0 + end.att0) / 2);
    EXPECT_EQ(l->state.cfg.ambient, FixedLerp(start.ambient, end.ambient, 0x8000));
    Think(9);
    ASSERT_NE(LT_GetLightById(id), nullptr);
    Think(1);
    EXPECT_EQ(LT_GetLightById(id), nullptr);
    EXPECT_EQ(LT()->numLights, 0);

    // Fading down: dark at the end, and gone on the 35th tic.
    const int down = LT_SpawnLightPredef(10 * kTile, 10 * kTile, LT_LIGHT_PREDEF_FADE_DOWN);
    tics = 5;
    Think(6);
    ASSERT_NE(LT_GetLightById(down), nullptr);
    EXPECT_GT(LT_GetLightById(down)->state.cfg.strength, 0);
    EXPECT_LT(LT_GetLightById(down)->state.cfg.strength, 0x10000);
    Think(1);
    EXPECT_EQ(LT_GetLightById(down), nullptr);

    // A life-timed light goes after its tics.
    tics = 1;
    const int timed = LT_NewLight();
    LT_GetLightById(timed)->state.cfg.think = LT_LIGHT_THINKID_LIFETIMED;
    LT_GetLightById(timed)->state.cfg.lifeTics = 3;
    Think(2);
    EXPECT_NE(LT_GetLightById(timed), nullptr);
    Think(1);
    EXPECT_EQ(LT_GetLightById(timed), nullptr);
}

TEST_F(Lights, ABlinkingLightIsLitSixteenTicsAndDarkAHundred)
{
    const int id = LT_SpawnLightPredef(20 * kTile, 20 * kTile, LT_LIGHT_PREDEF_BLINK);
    std::vector<int> lit;  // strength after each think, 1 lit
    for (int i = 0; i < 240; i++) {
        LT_UpdateLights();
        lit.push_back(LT_GetLightById(id)->state.cfg.strength != 0);
    }
    // Toggled on the 16th think, back on the 116th, off again on the 132nd.
    for (int i = 0; i < 240; i++) {
        const int n = i + 1;
        const bool expect = n < 16 || (n >= 116 && n < 132) || n >= 232;
        EXPECT_EQ(lit[size_t(i)], expect) << "think " << n;
    }
}

TEST_F(Lights, JitterDrawsOnlyForItsNonZeroAmountsAroundTheCapturedBase)
{
    const fixed x = 30 * kTile, y = 30 * kTile;
    const int id = LT_SpawnLightPredef(x, y, LT_LIGHT_PREDEF_FORCEFIELD);
    const LT_Light_Cfg_t base = LT_GetLightById(id)->state.cfg;
    rndindex = 0;
    LT_UpdateLights();  // the start draws the phase
    const int phase = LT_GetLightById(id)->state.jitter.ticsElapsed;
    EXPECT_EQ(rndindex, 1);
    // Each period draws three numbers: att2, x and y; strength and att0 have no amount.
    for (int period = 0; period < 20; period++) {
        const int drawn = rndindex;
        tics = 6;
        LT_UpdateLights();
        EXPECT_EQ((rndindex - drawn + 256) % 256, 3) << period;
        const LT_Light_Cfg_t& c = LT_GetLightById(id)->state.cfg;
        EXPECT_EQ(c.strength, base.strength);
        EXPECT_EQ(c.att0, base.att0);
        for (auto [v, b, a] : {std::tuple{c.att2, base.att2, 3 * kTile}, {c.x, x, 0x3333}, {c.y, y, 0x3333}})
            EXPECT_TRUE(v == b || v == b - a || v == b + a) << period;
    }
    EXPECT_GE(phase, 0);
    EXPECT_LT(phase, 6);
}

TEST_F(Lights, CellsSumTheirLightsDarkeningElectricAndOffTheGrid)
{
    const int lamp = LT_SpawnLightPredef(10 * kTile, 10 * kTile, LT_LIGHT_PREDEF_HIGH);
    const LT_Spectra_t lit = At(10, 10);
    EXPECT_GT(lit, 0xF000);
    EXPECT_LT(At(10.9, 10), lit);
    EXPECT_EQ(At(14, 10), 0);  // past the disc of radius 3.5

    // A darkening light pulls the sum below zero.
    LT_SpawnLightPredef(40 * kTile, 40 * kTile, LT_LIGHT_PREDEF_EMPPROJ);
    EXPECT_LT(At(40, 40), 0);

    // A black-out takes the electric lights away once their cells are refreshed.
    LT_GetLightById(lamp)->state.electric = true;
    LT()->blackOutElectricLights = true;
    LT_RefreshAllLightRegions();
    EXPECT_EQ(At(10, 10), 0);
    LT()->blackOutElectricLights = false;
    LT_RefreshAllLightRegions();
    EXPECT_EQ(At(10, 10), lit);

    for (auto [cx, cy] : {std::pair{-1, 5}, {5, -1}, {512, 5}, {5, 512}})
        EXPECT_EQ(LT_ComputeLightTileIntensity(cx, cy), 0);
}

// Known dark: worked out since its last stale mark, and no light. A box is
// known only when all of it is, across the words of the row (cy 60 to 67).
TEST_F(Lights, CellsAreKnownDarkOnlyOnceWorkedOutAndUntilMarkedStale)
{
    auto work = [](int cx0, int cy0, int cx1, int cy1) {
        for (int cx = cx0; cx <= cx1; cx++)
            for (int cy = cy0; cy <= cy1; cy++)
                LT_ComputeLightTileIntensity(cx, cy);
    };
    EXPECT_FALSE(LT_LightTilesKnownDark(80, 60, 87, 67));
    work(80, 60, 87, 66);
    EXPECT_FALSE(LT_LightTilesKnownDark(80, 60, 87, 67));
    EXPECT_TRUE(LT_LightTilesKnownDark(80, 60, 87, 66));
    work(80, 67, 87, 67);
    EXPECT_TRUE(LT_LightTilesKnownDark(80, 60, 87, 67));
    EXPECT_TRUE(LT_LightTilesKnownDark(83, 63, 83, 63));
    for (auto [cx0, cy0, cx1, cy1] : {std::tuple{-1, 60, 87, 67}, {80, -1, 87, 67}, {80, 60, 512, 67},
                                      {80, 60, 87, 512}, {81, 60, 80, 67}, {80, 61, 87, 60}})
        EXPECT_FALSE(LT_LightTilesKnownDark(cx0, cy0, cx1, cy1)) << cx0 << "," << cy0 << "," << cx1 << "," << cy1;

    // A light on cell (84, 64) marks the cells round it stale; its lit cell
    // stays unknown.
    const int lamp = LT_NewLight();
    LT_Light_Cfg_t& c = LT_GetLightById(lamp)->state.cfg;
    c.x = 84 * 0x2000 + 0x1000;
    c.y = 64 * 0x2000 + 0x1000;
    c.reach = 0x2000;
    c.strength = c.att0 = 0x10000;
    LT_RefreshLightRegion(LT_GetLightById(lamp));
    EXPECT_FALSE(LT_LightTilesKnownDark(80, 60, 87, 67));
    EXPECT_FALSE(LT_LightTilesKnownDark(85, 65, 85, 65));
    EXPECT_TRUE(LT_LightTilesKnownDark(80, 60, 82, 67));
    work(80, 60, 87, 67);
    EXPECT_FALSE(LT_LightTilesKnownDark(80, 60, 87, 67));
    EXPECT_FALSE(LT_LightTilesKnownDark(84, 64, 84, 64));
    EXPECT_TRUE(LT_LightTilesKnownDark(85, 60, 87, 67));
    LT_DeleteLight(lamp);
    EXPECT_FALSE(LT_LightTilesKnownDark(84, 64, 84, 64));
    work(80, 60, 87, 67);
    EXPECT_TRUE(LT_LightTilesKnownDark(80, 60, 87, 67));

    // A darkening light's cells add nothing, so they count as dark.
    LT_SpawnLightPredef(84 * 0x2000, 64 * 0x2000, LT_LIGHT_PREDEF_EMPPROJ);
    work(80, 60, 87, 67);
    ASSERT_LT(LT_ComputeLightTileIntensity(84, 64), 0);
    EXPECT_TRUE(LT_LightTilesKnownDark(80, 60, 87, 67));

    // A reset and the frame counter's wrap forget every cell.
    LT_ResetLights();
    EXPECT_FALSE(LT_LightTilesKnownDark(80, 60, 87, 67));
    work(80, 60, 87, 67);
    LT_frameid = 0xFFFFFFFF;
    LT_IncFrameId();
    EXPECT_FALSE(LT_LightTilesKnownDark(80, 60, 87, 67));
}

TEST_F(Lights, AMovedLightLeavesNoCellLitBehind)
{
    const int id = LT_SpawnLightPredef(10 * kTile, 10 * kTile, LT_LIGHT_PREDEF_HIGH);
    ASSERT_GT(At(10, 10), 0);
    LT_Light_t* l = LT_GetLightById(id);
    l->state.cfg.x = 30 * kTile;
    LT_RefreshLightRegion(l);
    EXPECT_EQ(At(10, 10), 0);
    EXPECT_GT(At(30, 10), 0);
    // Jitter moves it by itself.
    const int field = LT_SpawnLightPredef(50 * kTile, 50 * kTile, LT_LIGHT_PREDEF_FORCEFIELD);
    for (int i = 0; i < 60; i++) {
        LT_UpdateLights();
        const LT_Light_Cfg_t& c = LT_GetLightById(field)->state.cfg;
        // A cell just outside the light's disc where it stands now.
        const fixed w = c.reach >> 1;
        const double outside = (c.x - w - 0x2000) / 65536.0;
        EXPECT_EQ(At(outside, c.y / 65536.0), 0) << i;
    }
}

TEST_F(Lights, TheFrameCounterSkipsZeroAndClearsTheCellsWhenItWraps)
{
    LT_SpawnLightPredef(10 * kTile, 10 * kTile, LT_LIGHT_PREDEF_HIGH);
    const LT_Spectra_t lit = At(10, 10);
    LT()->lights[0].state.cfg.strength = 0;  // changed without a refresh: the cell keeps its sum
    EXPECT_EQ(At(10, 10), lit);
    LT_frameid = 0xFFFFFFFE;
    LT_IncFrameId();
    EXPECT_EQ(LT_frameid, 0xFFFFFFFFu);
    EXPECT_EQ(At(10, 10), lit);
    LT_IncFrameId();
    EXPECT_EQ(LT_frameid, 1u);
    EXPECT_EQ(At(10, 10), 0);
}

// ---- The saved-game section -------------------------------------------------

std::vector<uint8_t> Saved(int* sum = nullptr)
{
    FILE* f = std::tmpfile();
    const int s = LT_SaveTheGame(f, 0);
    if (sum)
        *sum = s;
    std::vector<uint8_t> bytes(size_t(std::ftell(f)));
    std::rewind(f);
    EXPECT_EQ(std::fread(bytes.data(), 1, bytes.size(), f), bytes.size());
    std::fclose(f);
    return bytes;
}

// Reads a section and commits it, as a saved game that passed as a whole does.
int Load(const std::vector<uint8_t>& bytes)
{
    FILE* f = std::tmpfile();
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::rewind(f);
    const int s = LT_LoadTheGame(f, 0);
    std::fclose(f);
    LT_CommitLoad();
    return s;
}

// The section's sum folded by hand: one block per field as laid out.
int ReferenceSum(const std::vector<uint8_t>& b)
{
    int sum = 0;
    size_t at = 0;
    auto block = [&](size_t n) {
        sum = DoChecksum(&b[at], int(n), sum);
        at += n;
    };
    for (int slot = 0; slot < 500; slot++)
        for (size_t n : {4, 304, 4, 4})
            block(n);
    for (size_t n : {4, 4, 1, 1})
        block(n);
    return sum;
}

uint32_t Word(const std::vector<uint8_t>& b, size_t at)
{
    return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | uint32_t(b[at + 3]) << 24;
}

void PutWord(std::vector<uint8_t>& b, size_t at, uint32_t v)
{
    for (int k = 0; k < 4; k++)
        b[at + size_t(k)] = uint8_t(v >> (8 * k));
}

TEST_F(Lights, AnEmptyTableIsAllZeros)
{
    int sum = -1;
    const std::vector<uint8_t> bytes = Saved(&sum);
    ASSERT_EQ(bytes.size(), 158010u);
    EXPECT_EQ(std::count(bytes.begin(), bytes.end(), 0), 158010);
    EXPECT_EQ(sum, 0);
}

// Lights left in slots 0, 7 and 499, with states of their own.
void ThreeLights()
{
    for (int i = 0; i < 500; i++)
        LT_NewLight();
    for (int id = 1; id <= 500; id++)
        if (id != 1 && id != 8 && id != 500)
            LT_DeleteLight(id);
    LT_Light_t* l = LT_GetLightById(8);
    l->state.predefCfg = LT()->predefCfgs[LT_LIGHT_PREDEF_FORCEFIELD];
    l->state.cfg = l->state.predefCfg.cfg;
    l->state.cfg.x = 0x123456;
    l->state.jitter.start = true;
    l->state.electric = true;
    l->state.blink.off = true;
    l->state.predef = LT_LIGHT_PREDEF_FORCEFIELD;
    LT_GetLightById(500)->state.predefCfg = LT()->predefCfgs[LT_LIGHT_PREDEF_EXPLODE];
    LT_GetLightById(500)->state.cfg.think = LT_LIGHT_THINKID_FADE;
    LT()->blackOutGlobalAmbient = true;
}

TEST_F(Lights, SlotsZeroSevenAndLastRoundTripWithTheirChain)
{
    ThreeLights();
    const std::vector<int> chain = Chain();
    ASSERT_EQ(chain, (std::vector<int>{499, 7, 0}));
    LT_Light_t before[500];
    std::memcpy(static_cast<void*>(before), LT()->lights, sizeof before);
    int sum = 0;
    const std::vector<uint8_t> bytes = Saved(&sum);
    EXPECT_EQ(sum, ReferenceSum(bytes));
    // Slot 7: id 8, the older neighbour slot 0 (1), the newer slot 499 (500).
    const size_t s7 = 7 * 316;
    EXPECT_EQ(Word(bytes, s7), 8u);
    EXPECT_EQ(Word(bytes, s7 + 308), 1u);
    EXPECT_EQ(Word(bytes, s7 + 312), 500u);
    EXPECT_EQ(Word(bytes, s7 + 4 + 28), 0x123456u);  // cfg.x
    EXPECT_EQ(bytes[s7 + 4 + 300], 1);               // electric
    EXPECT_EQ(bytes[s7 + 4 + 57], 0);                // a pad
    EXPECT_EQ(Word(bytes, 158000), 3u);
    EXPECT_EQ(Word(bytes, 158004), 499u);

    LT_ResetLights();
    LT()->blackOutGlobalAmbient = false;
    EXPECT_EQ(Load(bytes), sum);
    EXPECT_EQ(Chain(), chain);
    EXPECT_EQ(LT()->numLights, 3);
    EXPECT_TRUE(LT()->blackOutGlobalAmbient);
    for (int i = 0; i < 500; i++) {
        const LT_Light_t& l = LT()->lights[i];
        EXPECT_EQ(l.id, before[i].id) << i;
        EXPECT_EQ(l.prev ? l.prev - LT()->lights : -1, before[i].prev ? before[i].prev - LT()->lights : -1) << i;
        EXPECT_EQ(l.next ? l.next - LT()->lights : -1, before[i].next ? before[i].next - LT()->lights : -1) << i;
        EXPECT_EQ(std::memcmp(&l.state.cfg, &before[i].state.cfg, sizeof l.state.cfg), 0) << i;
    }
    EXPECT_EQ(LT()->lights[7].state.predefCfg.jitter.tics, 6);
    EXPECT_TRUE(LT()->lights[7].state.jitter.start);

    // Any byte changed in a state image, a pad too, changes the sum read;
    // each byte chosen between zeros, so both its pairs change.
    for (size_t at : {s7 + 4 + 38, s7 + 4, size_t(499 * 316 + 4 + 302)}) {
        std::vector<uint8_t> changed = bytes;
        changed[at] ^= 0x10;
        EXPECT_NE(Load(changed), sum) << at;
        EXPECT_EQ(Load(changed), ReferenceSum(changed)) << at;
    }
}

TEST_F(Lights, ASectionWithDamagedLinksOrCountsIsNotKept)
{
    ThreeLights();
    const std::vector<uint8_t> good = Saved();
    const size_t s0 = 0, s7 = 7 * 316, s499 = 499 * 316;
    struct {
        const char* what;
        size_t at;
        uint32_t value;
    } cases[] = {
        {"prev past the table", s7 + 308, 501},
        {"next below nothing", s0 + 312, 0xFFFFFFFF},
        {"newest past the table", 158004, 500},
        {"newest a free slot", 158004, 3},
        {"a count above the chain", 158000, 4},
        {"a count below the chain", 158000, 2},
        {"a loop", s0 + 308, 500},
        {"a link not answered", s499 + 308, 1},
        {"a slot's id not its own", s7, 9},
        {"a fade over no tics", s499 + 4 + 236, 0},
        {"a jitter over no tics", s7 + 4 + 296, 0},
    };
    for (const auto& c : cases) {
        std::vector<uint8_t> bad = good;
        PutWord(bad, c.at, c.value);
        LT_ResetLights();
        LT_NewLight();
        // Even a stored sum that matches the damage fails the checkpoint,
        // and the table that stands is kept.
        EXPECT_NE(Load(bad), ReferenceSum(bad)) << c.what;
        EXPECT_EQ(LT()->numLights, 1) << c.what;
        EXPECT_NE(LT_GetLightById(1), nullptr) << c.what;
        EXPECT_EQ(Chain(), std::vector<int>{0}) << c.what;
        LT_UpdateLights();
        EXPECT_EQ(LT_NewLight(), 2) << c.what;
    }
    // The good section loads.
    EXPECT_EQ(Load(good), ReferenceSum(good));
    EXPECT_EQ(LT()->numLights, 3);
}

} // namespace
