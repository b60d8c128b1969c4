// Boss health bars: slots, the drawn frame, column and face, colours and
// flashing, and the saved block.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <vector>

#include "engine/qe_pm.h"
#include "engine/qe_vl.h"
#include "engine/tq_checksum.h"
#include "engine/tq_sprites.h"
#include "engine/tq_view.h"
#include "play/tq_state.h"
#include "player/tq_healthmeter.h"
#include "render/tq_draw.h"
#include "render/tq_vbuf.h"
#include "tests/play_fixture.h"
#include "tests/support/sample_graphics.h"

namespace {

using testenv::ScreenPixel;

constexpr byte kUntouched = 255;
constexpr int kBoss = 5, kBoss2 = 6;  // objlist indexes of the bars' owners

class HealthBars : public testing::Test {
protected:
    void SetUp() override
    {
        playtest::EnsurePageFile();
        testenv::OpenScreen(640, 400);
        VBufInitTables();
        NewViewSize(19);  // the view is 608x304 at (16, 8); 2 pixels a unit
        HealthMeter_Reset();
        for (int i : {0, kBoss, kBoss2}) {
            objlist[i] = objstruct{};
            objlist[i].id = i + 1;
            objlist[i].starthitpoints = objlist[i].hitpoints = 100;
        }
        tics = 1;
        bordercol = 127;
    }
    void TearDown() override { HealthMeter_Reset(); }

    static int NewBar(int index = kBoss) { return HealthMeter_NewBarEnemy(&objlist[index], SPR_HOS, 16, 2, 32, 30); }
    static void Draw()
    {
        VL_ClearScreen(kUntouched);
        vbuf = VBufOffset(VBufLockSurface(), viewscreeny * screen.swsurf->pitch + viewscreenx);
        HealthMeter_Draw();
        vbuf = VBufUnlockSurface();
    }
    // A pixel of the view in unscaled units.
    static byte At(int x, int y) { return ScreenPixel(viewscreenx + 2 * x, viewscreeny + 2 * y); }
    // The last row of slot 0's column: its rows are 61..131 (71 rows under
    // the face, inside a 3-unit frame).
    static byte ColumnBottom() { return At(12, 131); }
};

TEST_F(HealthBars, FourSlotsInTheUpperCorners)
{
    EXPECT_EQ(NewBar(), 1);
    EXPECT_EQ(NewBar(kBoss2), 2);
    EXPECT_EQ(NewBar(), 3);
    EXPECT_EQ(NewBar(), 4);
    EXPECT_EQ(NewBar(), 0);  // a fifth gets none
    HealthMeter_DeleteBar(2);
    EXPECT_EQ(NewBar(kBoss2), 2);

    // Two at the left and right edges, the third and fourth inside them:
    // the frame's outer corner is bordercol - 2 at its top left, - 3 at its top right.
    Draw();
    const int viewW = 608 / 2;
    for (int x : {2, viewW - 2 - 26, 2 + 26 + 2, viewW - 2 - 52 - 2}) {
        EXPECT_EQ(At(x, 35), 125) << x;
        EXPECT_EQ(At(x + 25, 35), 124) << x;
        EXPECT_EQ(At(x + 25, 134), 0) << x;  // the bottom right is black
        EXPECT_EQ(At(x + 12, 34), kUntouched) << x;
        EXPECT_EQ(At(x + 12, 135), kUntouched) << x;
    }
    EXPECT_EQ(At(27, 60), 0);  // the first bar's right edge, then the gap to the third
    EXPECT_EQ(At(28, 60), kUntouched);
    EXPECT_EQ(At(29, 60), kUntouched);
    EXPECT_EQ(At(30, 60), 125);

    HealthMeter_DeleteBar(0);  // no bar: nothing happens
    HealthMeter_DeleteBar(7);
    HealthMeter_Reset();
    for (const HealthMeter_Bar_t& bar : HealthMeter.bars)
        EXPECT_FALSE(bar.used);
    Draw();
    EXPECT_EQ(At(2, 35), kUntouched);
}

TEST_F(HealthBars, ColourAndFillFollowTheHitPoints)
{
    const int id = NewBar();
    const struct {
        int hp, start;
        byte bottom;  // the column's last row
        int emptyRows;  // rows of background at its top, of 71
    } cases[] = {
        {100, 100, 106, 0}, {75, 100, 106, 17}, {74, 100, 63, 18}, {37, 100, 63, 44}, {36, 100, 42, 45},
        {150, 100, 106, 0},  // healed above the start: a full bar
        {0, 100, 0, 71},     // dead: empty
        {-20, 100, 0, 71},
        {50, 0, 0, 71},      // no full value: empty, not a division by zero
    };
    for (const auto& c : cases) {
        objlist[kBoss].hitpoints = int16_t(c.hp);
        objlist[kBoss].starthitpoints = int16_t(c.start);
        Draw();
        EXPECT_EQ(ColumnBottom(), c.bottom) << c.hp << "/" << c.start;
        // The background (and the black line under the face above it), then the fill.
        const int top = 61;
        EXPECT_EQ(At(12, top + c.emptyRows - 1), 0) << c.hp;
        if (c.emptyRows < 71) {
            EXPECT_EQ(At(12, top + c.emptyRows), c.bottom) << c.hp;
        }
    }

    HealthMeter_SetBarColors(id, 20, 21, 22);
    HealthMeter_SetBarColors(0, 1, 2, 3);  // no bar: nothing
    objlist[kBoss].starthitpoints = 100;
    for (auto [hp, colour] : {std::pair{90, 20}, {50, 21}, {10, 22}}) {
        objlist[kBoss].hitpoints = int16_t(hp);
        Draw();
        EXPECT_EQ(ColumnBottom(), colour) << hp;
    }
}

TEST_F(HealthBars, ThePlayersOwnBarIsShadedFromOneColour)
{
    ASSERT_EQ(HealthMeter_NewBarEnemy(&objlist[0], SPR_HOS, 0, 0, 64, 64), 1);
    EXPECT_FALSE(HealthMeter_AnyBars());
    for (auto [hp, colour] : {std::pair{80, byte(69)}, {50, VBufLightTable[192][69]}, {20, VBufLightTable[128][69]}}) {
        objlist[0].hitpoints = int16_t(hp);
        Draw();
        EXPECT_EQ(ColumnBottom(), colour) << hp;
    }
    NewBar();
    EXPECT_TRUE(HealthMeter_AnyBars());
}

TEST_F(HealthBars, FlashingIsNineTicsLitThenEight)
{
    const int id = NewBar();
    HealthMeter_SetBarFlashing(id, true);
    HealthMeter_SetBarFlashing(0, true);  // no bar: nothing
    std::string seen;
    for (int frame = 0; frame < 34; frame++) {
        Draw();
        seen += ColumnBottom() == 72 ? 'F' : ColumnBottom() == 106 ? '.' : '?';
    }
    EXPECT_EQ(seen, "........FFFFFFFF.........FFFFFFFF.");
    HealthMeter_SetBarFlashing(id, false);
    Draw();
    EXPECT_EQ(ColumnBottom(), 106);
}

TEST_F(HealthBars, TheFaceIsTheSpriteCropScaledUp)
{
    NewBar();
    Draw();
    byte columns[4096];
    PM_ShapeToImage(SPR_HOS, columns, 0);
    // Face pixel (i, j) of 40 x 40 takes the sprite's (16 + i * du, 2 + j * dv),
    // the steps in 16.16 of 32 and 30 source pixels over 40.
    const int64_t du = 32 * 65536 / 40, dv = 30 * 65536 / 40;
    int misses = 0, lit = 0;
    for (int j = 0; j < 40; j++)
        for (int i = 0; i < 40; i++) {
            const byte want = columns[(16 + (i * du >> 16)) * 64 + 2 + (j * dv >> 16)];
            const byte got = ScreenPixel(viewscreenx + 2 * (2 + 3) + i, viewscreeny + 2 * (35 + 3) + j);
            misses += got != want;
            lit += want != 0;
        }
    EXPECT_EQ(misses, 0);
    EXPECT_GT(lit, 200);
    EXPECT_NE(HealthMeter.bars[0].facepic, nullptr);
}

// ---- The saved block ----------------------------------------------------------

std::vector<byte> Saved(int& sum, int start)
{
    FILE* f = std::tmpfile();
    sum = HealthMeter_SaveTheGame(f, start);
    std::vector<byte> bytes(size_t(std::ftell(f)));
    std::rewind(f);
    EXPECT_EQ(std::fread(bytes.data(), 1, bytes.size(), f), bytes.size());
    std::fclose(f);
    return bytes;
}

// Loads the block and puts the bars in place, as a saved game that passed does.
int Load(const std::vector<byte>& bytes, int start)
{
    FILE* f = std::tmpfile();
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::rewind(f);
    const int sum = HealthMeter_LoadTheGame(f, start);
    std::fclose(f);
    HealthMeter_CommitLoad();
    return sum;
}

void Put32(std::vector<byte>& b, size_t at, int32_t v)
{
    for (int i = 0; i < 4; i++)
        b[at + i] = byte(uint32_t(v) >> (8 * i));
}

TEST_F(HealthBars, TheBlockByteForByte)
{
    objlist[kBoss2].starthitpoints = 0x1234;
    NewBar();
    const int second = HealthMeter_NewBarEnemy(&objlist[kBoss2], 700, 1, 2, 3, 4);
    HealthMeter_SetBarFlashing(second, true);
    HealthMeter_SetBarColors(second, 7, 8, 9);
    HealthMeter.bars[1].flashtics = -2;
    Draw();  // builds the faces, and moves the flash on a tic: -1

    int sum = 0;
    const std::vector<byte> bytes = Saved(sum, 1000);
    ASSERT_EQ(bytes.size(), 336u);
    EXPECT_EQ(sum, DoChecksum(bytes.data(), 336, 1000));

    std::vector<byte> want(336, 0);
    auto bar = [&](size_t base, int used, int full, int obj, int flashing, int flashtics, int shape, int cx, int cy,
                   int cw, int ch, std::vector<byte> colours) {
        want[base] = byte(used);
        want[base + 2] = byte(full);
        want[base + 3] = byte(full >> 8);
        Put32(want, base + 4, obj);
        want[base + 8] = byte(flashing);
        const int ints[] = {flashtics, shape, cx, cy, cw, ch};
        for (int i = 0; i < 6; i++)
            Put32(want, base + 12 + 4 * i, ints[i]);
        const int look[] = {2, 35, 2, 100, 26, 20, 20, 1, 1};
        for (int i = 0; i < 9; i++)
            Put32(want, base + 40 + 4 * i, look[i]);
        for (int i = 0; i < 8; i++)
            want[base + 76 + i] = colours[i];
    };
    bar(0, 1, 100, kBoss, 0, 0, SPR_HOS, 16, 2, 32, 30, {106, 63, 42, 69, 0, 0, 0, 72});
    bar(84, 1, 0x1234, kBoss2, 1, -1, 700, 1, 2, 3, 4, {7, 8, 9, 69, 0, 0, 0, 72});
    EXPECT_EQ(bytes, want);  // the face pointers' place (36..39) is written 0

    // Loaded back: the same bars, faces rebuilt on the next draw.
    Draw();
    std::vector<byte> before(size_t(screen.swsurf->pitch) * screen.h);
    std::memcpy(before.data(), screen.swsurf->pixels, before.size());
    HealthMeter_Reset();
    EXPECT_EQ(Load(bytes, 1000), sum);
    EXPECT_EQ(HealthMeter.bars[0].facepic, nullptr);
    EXPECT_EQ(HealthMeter.bars[1].objindex, kBoss2);
    EXPECT_TRUE(HealthMeter.bars[1].flashing);
    Draw();
    EXPECT_EQ(std::memcmp(before.data(), screen.swsurf->pixels, before.size()), 0);
    EXPECT_NE(HealthMeter.bars[0].facepic, nullptr);
}

// A damaged block loses the bars it cannot describe; the others and the
// checksum over the bytes read stay.
TEST_F(HealthBars, DamagedBlocksClearTheirBadBars)
{
    NewBar();
    NewBar(kBoss2);
    int sum = 0;
    const std::vector<byte> good = Saved(sum, 0);

    const struct {
        const char* what;
        size_t offset;
        int32_t value;
        bool byteOnly;
    } damage[] = {
        {"used neither 0 nor 1", 84 + 0, 2, true},
        {"flashing neither 0 nor 1", 84 + 8, 7, true},
        {"owner before the list", 84 + 4, -1, false},
        {"owner past the list", 84 + 4, MAXACTORS, false},
        {"no such sprite", 84 + 16, -3, false},
        {"sprite past the page file", 84 + 16, 100000, false},
        {"crop past the sprite", 84 + 20, 40, false},
        {"empty crop", 84 + 28, 0, false},
        {"crop from above the sprite", 84 + 24, -8, false},
        {"huge crop", 84 + 32, 0x7FFFFFFF, false},
        {"off the layout to the right", 84 + 40, 300, false},
        {"below the layout", 84 + 44, 150, false},
        {"too short for its face", 84 + 52, 20, false},
        {"no width", 84 + 56, 0, false},
        {"face wider than the bar", 84 + 60, 40, false},
        {"no face", 84 + 64, 0, false},
        {"negative border", 84 + 68, -1, false},
        {"huge border line", 84 + 72, 1000, false},
    };
    for (const auto& d : damage) {
        std::vector<byte> bytes = good;
        if (d.byteOnly)
            bytes[d.offset] = byte(d.value);
        else
            Put32(bytes, d.offset, d.value);
        const int got = Load(bytes, 5);
        EXPECT_EQ(got, DoChecksum(bytes.data(), 336, 5)) << d.what;
        EXPECT_TRUE(HealthMeter.bars[0].used) << d.what;
        EXPECT_FALSE(HealthMeter.bars[1].used) << d.what;
        EXPECT_EQ(HealthMeter.bars[1].objindex, 0) << d.what;
        Draw();  // the good bar still draws
        EXPECT_EQ(At(2, 35), 125) << d.what;
    }

    // Cut short: no bars at all, and a checksum over what was there.
    std::vector<byte> cut(good.begin(), good.begin() + 200);
    EXPECT_EQ(Load(cut, 5), DoChecksum(cut.data(), 200, 5));
    for (const HealthMeter_Bar_t& bar : HealthMeter.bars)
        EXPECT_FALSE(bar.used);
}

} // namespace
