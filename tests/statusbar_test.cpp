// The status bar's fields: which latched picture goes where, recorded at the
// latch blitter, and drawn for real over the sample status bar.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/gfx_chunks.h"
#include "engine/qe_ca.h"
#include "engine/qe_vl.h"
#include "engine/tq_params.h"
#include "engine/tq_view.h"
#include "play/tq_game.h"
#include "play/tq_gamestate.h"
#include "player/tq_agent.h"
#include "player/tq_statusbar.h"
#include "tests/support/sample_graphics.h"
#include "tools/grfile.h"

namespace {

// One call to the latch blitter, in screen pixels. Equality over all members lets whole vectors be
// compared, so a test checks pictures, places and drawing order at once.
struct Blit {
    unsigned pic;
    int x, y;
    bool operator==(const Blit&) const = default;
};

std::vector<Blit> blits;

void Record(unsigned pic, int x, int y)
{
    blits.push_back({pic, x, y});
}

class StatusBar : public testenv::PlayScreenGraphics {
protected:
    void SetUp() override
    {
        // The base class replaces gamestate with a fresh one, so the weapon has to be set after
        // it. The recorder goes in last, on an empty list.
        PlayScreenGraphics::SetUp();
        gamestate.weapon = wp_pistol;
        godmode = 0;
        viewsize = 19;
        blits.clear();
        statusbarseam::SetBlit(Record);
    }
    void TearDown() override
    {
        statusbarseam::SetBlit(nullptr);
        godmode = 0;
        // Together ingame and viewsize can hold the fields back, so a test that changed them must
        // not leave them set for the next.
        ingame = false;
        viewsize = 19;
        PlayScreenGraphics::TearDown();
    }
    // The pictures of one column-aligned field at 640x400: 16 pixels a column,
    // rows from the bottom of the bar.
    static Blit At(unsigned pic, int column, int row) { return {pic, column * 16, 400 - 2 * (40 - row)}; }
    // Counts on the ten digit pictures being numbered in a row from N_0PIC.
    static unsigned Digit(int d) { return unsigned(N_0PIC + d); }
};

TEST_F(StatusBar, NumbersAreRightAlignedAndLoseTheirLeadingDigits)
{
    // Seven digits in a field of six: the leading 1 is dropped and 234567 fills columns 6 to 11.
    LatchNumber(6, 16, 6, 1234567);
    EXPECT_EQ(blits, (std::vector<Blit>{At(Digit(2), 6, 16), At(Digit(3), 7, 16), At(Digit(4), 8, 16),
                                        At(Digit(5), 9, 16), At(Digit(6), 10, 16), At(Digit(7), 11, 16)}));
    blits.clear();
    // Unused cells are blitted as blanks, not skipped: 12 gives four blanks, then 1 and 2, so
    // older digits are painted over.
    gamestate.score = 12;
    DrawScore();
    EXPECT_EQ(blits, (std::vector<Blit>{At(N_BLANKPIC, 6, 16), At(N_BLANKPIC, 7, 16), At(N_BLANKPIC, 8, 16),
                                        At(N_BLANKPIC, 9, 16), At(Digit(1), 10, 16), At(Digit(2), 11, 16)}));
    blits.clear();
    gamestate.health = 0;
    DrawHealth();
    EXPECT_EQ(blits, (std::vector<Blit>{At(N_BLANKPIC, 21, 16), At(N_BLANKPIC, 22, 16), At(Digit(0), 23, 16)}));

    // The floor is the map plus one, and map 20 shows 18.
    const int oldMap = mapon;
    // Map 0 is floor 1 behind a blank, map 9 is the first to need a tens digit, and map 20 would
    // be 21 by the plain rule.
    const struct {
        int map;
        unsigned tens, ones;
    } floors[] = {{0, N_BLANKPIC, Digit(1)}, {9, Digit(1), Digit(0)}, {20, Digit(1), Digit(8)}};
    for (const auto& f : floors) {
        blits.clear();
        mapon = f.map;
        DrawLevel();
        EXPECT_EQ(blits, (std::vector<Blit>{At(f.tens, 2, 16), At(f.ones, 3, 16)})) << f.map;
    }
    mapon = oldMap;
}

TEST_F(StatusBar, FaceByHealthBandFrameAndGodMode)
{
    // The band is (100 - health) / 16 in whole numbers: 85 gives 0 and the first face, 84 gives 1
    // and the second, 4 and 1 both give 6 and the seventh. The frame picks A, B or C within a
    // band. At zero or below it is FACE8APIC, even with frame 2 or god mode on.
    struct Case {
        int health, frame, god;
        unsigned pic;
    } cases[] = {
        {100, 0, 0, FACE1APIC},     {100, 2, 0, FACE1CPIC},     {85, 1, 0, FACE1BPIC},
        {84, 0, 0, FACE2APIC},      {4, 1, 0, FACE7BPIC},       {1, 0, 0, FACE7APIC},
        {0, 2, 0, FACE8APIC},       {-5, 0, 1, FACE8APIC},      {50, 1, 1, GODMODEFACE2PIC},
    };
    for (const Case& c : cases) {
        blits.clear();
        gamestate.health = int16_t(c.health);
        gamestate.faceframe = int16_t(c.frame);
        godmode = c.god;
        DrawFace();
        EXPECT_EQ(blits, (std::vector<Blit>{At(c.pic, 17, 4)})) << c.health << " " << c.frame << " " << c.god;
    }
}

TEST_F(StatusBar, AmmunitionDigitsShiftAndTheQuiverFills)
{
    // The quiver picture follows the count, 0 showing the first and 8 the ninth, and stays at the
    // ninth above that, so 120 looks the same as 8.
    const struct {
        int arrows;
        unsigned quiver;
    } cases[] = {{0, QUIVERPIC1}, {3, QUIVERPIC4}, {8, QUIVERPIC9}, {120, QUIVERPIC9}};
    for (const auto& [arrows, quiver] : cases) {
        blits.clear();
        gamestate.ammo[wp_pistol] = int16_t(arrows);
        DrawAmmo();
        // Three digit cells, then the quiver. This is an assertion because the lines below index
        // into the list and would read past a shorter one.
        ASSERT_EQ(blits.size(), 4u);
        // 5 screen pixels right of the columns; the quiver at bar pixel 98 of the top row.
        EXPECT_EQ(blits[2], (Blit{Digit(arrows % 10), 28 * 16 + 5, 352})) << arrows;
        EXPECT_EQ(blits[3], (Blit{quiver, 98 * 2, 320})) << arrows;
        // A shift left behind in scxtrans would move whatever is drawn next.
        EXPECT_EQ(scxtrans, 0);
    }
    // With no weapon in hand the field shows none.
    blits.clear();
    gamestate.weapon = wp_none;
    DrawAmmo();
    // DrawWeapon adds nothing for wp_none, so all four blits are DrawAmmo's: two blanks, a 0 and
    // the first quiver picture.
    DrawWeapon();
    EXPECT_EQ(blits, (std::vector<Blit>{{N_BLANKPIC, 26 * 16 + 5, 352}, {N_BLANKPIC, 27 * 16 + 5, 352},
                                        {Digit(0), 28 * 16 + 5, 352}, {QUIVERPIC1, 196, 320}}));
}

TEST_F(StatusBar, KeysAndWeapon)
{
    GiveKey(key_gold);
    GiveKey(key_green);
    blits.clear();
    GiveKey(key_skeleton);  // no slot in this layout, but the keys are redrawn

    EXPECT_EQ(blits, (std::vector<Blit>{At(GOLDKEYPIC, 30, 4), At(NOKEYPIC, 30, 20), At(GREENKEYPIC, 31, 4),
                                        At(NOKEYPIC, 31, 20)}));
    blits.clear();
    gamestate.keys = 0xF;
    DrawKeys();
    EXPECT_EQ(blits, (std::vector<Blit>{At(GOLDKEYPIC, 30, 4), At(SILVERKEYPIC, 30, 20), At(GREENKEYPIC, 31, 4),
                                        At(REDKEYPIC, 31, 20)}));

    const struct {
        weapontype weapon;
        unsigned pic;
    } weapons[] = {{wp_knife, KNIFEPIC}, {wp_chaingun, GATLINGGUNPIC}, {wp_stickyarrow, STICKYTIMEDPIC},
                   {wp_dronearrow, DRONEARROWPIC}};
    for (const auto& [weapon, pic] : weapons) {
        blits.clear();
        gamestate.weapon = weapon;
        DrawWeapon();
        EXPECT_EQ(blits, (std::vector<Blit>{At(pic, 32, 8)})) << weapon;
    }
}

TEST_F(StatusBar, NothingOverTheFullScreenViewsInPlay)
{
    auto drawAll = [] {
        DrawFace();
        DrawHealth();
        DrawLevel();
        DrawScore();
        DrawAmmo();
        DrawQuiver();
        DrawWeapon();
        DrawKeys();
        DrawCoins();
    };
    ingame = true;
    for (int size : {21, 22}) {
        viewsize = size;
        drawAll();
        EXPECT_TRUE(blits.empty()) << size;
    }
    // Outside play every size draws; StatusDrawFace is never held back.
    ingame = false;
    viewsize = 21;
    drawAll();
    // The terms follow the calls in drawAll: face 1, health 3, level 2, score 6, ammunition 4 with
    // its quiver, the quiver again 1, weapon 1, keys 4, which makes 22. DrawCoins adds none.
    EXPECT_EQ(blits.size(), 1u + 3 + 2 + 6 + 4 + 1 + 1 + 4);
    ingame = true;
    blits.clear();
    StatusDrawFace(HOLLANOUCHPIC);
    EXPECT_EQ(blits, (std::vector<Blit>{At(HOLLANOUCHPIC, 17, 4)}));
}

// Every field picture the counters can draw lies inside a panel of the
// sample status bar, and no two of them overlap.
TEST_F(StatusBar, SamplePicturesFitTheirPanels)
{
    // At 320x200 the scale is one, so blit positions, picture sizes and panel rectangles share the
    // same units.
    testenv::OpenScreen(320, 200);
    NewViewSize(19);
    struct Rect {
        unsigned pic;
        int x, y, w, h;
    };
    std::vector<Rect> drawn;
    auto collect = [&] {
        for (const Blit& b : blits) {
            // The table starts at the first picture, hence the STARTPICS offset. Taking 160 from y
            // makes it count from the top of the bar.
            const pictabletype size = pictable[b.pic - STARTPICS];
            drawn.push_back({b.pic, b.x, b.y - (200 - 40), size.width, size.height});
        }
        blits.clear();
    };
    gamestate.score = 999999;
    gamestate.health = 100;
    mapon = 8;
    // Odd weapons get all the keys and even ones none, so both the key pictures and the empty
    // slots are collected.
    for (int w = 0; w < wp_max; ++w) {
        gamestate.weapon = weapontype(w);
        gamestate.ammo[w] = 888;
        gamestate.keys = int16_t(w & 1 ? 0xF : 0);
        DrawPlayScreen(19);
        collect();
    }
    for (int face = FACE1APIC; face <= GODMODEFACE3PIC; ++face)
        StatusDrawFace(unsigned(face));
    StatusDrawFace(HOLLANOUCHPIC);
    collect();

    const std::vector<databuild::StatusField>& panels = databuild::StatusBarFields();
    for (const Rect& r : drawn) {
        SCOPED_TRACE(testing::Message() << "picture " << r.pic << " at " << r.x << "," << r.y);
        if (r.pic >= QUIVERPIC1 && r.pic <= QUIVERPIC9) {
            // The quiver covers the bar from top to bottom in its own columns.
            EXPECT_EQ(r.x, 98);
            EXPECT_EQ(r.y, 0);
            EXPECT_EQ(r.w, 32);
            EXPECT_EQ(r.h, 40);
            continue;
        }
        // The whole picture must lie in a single panel; touching the panel's edge counts as
        // inside.
        const bool inside = std::any_of(panels.begin(), panels.end(), [&](const databuild::StatusField& p) {
            return r.x >= p.x && r.y >= p.y && r.x + r.w <= p.x + p.w && r.y + r.h <= p.y + p.h;
        });
        EXPECT_TRUE(inside);
        for (const Rect& o : drawn) {
            // Pictures with the same top left corner are alternatives for one slot, such as the
            // digits of a column. The strict comparisons let neighbours share an edge. Quivers are
            // in this list too, so other pictures are checked against them.
            const bool samePlace = o.x == r.x && o.y == r.y;
            const bool overlap = r.x < o.x + o.w && o.x < r.x + r.w && r.y < o.y + o.h && o.y < r.y + r.h;
            EXPECT_TRUE(samePlace || !overlap) << "overlaps picture " << o.pic << " at " << o.x << "," << o.y;
        }
    }
    testenv::OpenScreen(640, 400);
    NewViewSize(19);
}

TEST_F(StatusBar, FieldsAreDrawnFromTheLatches)
{
    statusbarseam::SetBlit(nullptr);
    NewViewSize(19);
    gamestate.health = 37;
    gamestate.ammo[wp_pistol] = 5;
    DrawPlayScreen(19);
    // Each field's picture, pixel for pixel, at its place (2x2 blocks).
    auto misses = [](unsigned pic, int sx, int sy) {
        const databuild::Image img = databuild::PictureArt(int(pic));
        // Counts the art pixels that the screen shows differently, so 0 is an exact match. The + 1
        // samples the lower right pixel of each 2x2 block.
        int n = 0;
        for (int j = 0; j < img.h; j++)
            for (int i = 0; i < img.w; i++)
                n += testenv::ScreenPixel(sx + 2 * i + 1, sy + 2 * j + 1) != img.at(i, j);
        return n;
    };
    EXPECT_EQ(misses(Digit(3), 22 * 16, 352), 0);
    EXPECT_EQ(misses(Digit(7), 23 * 16, 352), 0);
    EXPECT_EQ(misses(FACE4APIC, 17 * 16, 328), 0);  // band (100 - 37) / 16 = 3
    EXPECT_EQ(misses(Digit(5), 28 * 16 + 5, 352), 0);
    EXPECT_EQ(misses(QUIVERPIC6, 196, 320), 0);
    EXPECT_EQ(misses(GUNPIC, 32 * 16, 336), 0);
}

} // namespace
