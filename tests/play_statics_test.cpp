/*
 * Checks how static objects are placed, damaged, dropped and removed, and how their hit boxes
 * follow from their sprites. SpawnStatic, PlaceItemType, DamageStatic and RemoveStatic share the
 * record table with its mark laststatobj, the tile maps and the totals in gamestate, so most tests
 * make a call and then read those globals. The Statics fixture resets the level first because of
 * that shared state. Hit boxes are tested on small sprites built in memory and then on the sample
 * page file, where the expected box is measured from the expanded image.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "engine/qe_pm.h"
#include "tests/play_fixture.h"
#include "tests/support/scratch_dir.h"
#include "tests/support/test_env.h"

namespace {

class Statics : public testing::Test {
protected:
    void SetUp() override { playtest::ResetLevel(); }
};

TEST(StaticKinds, TableInvariants)
{
    // The last row only ends the table, which is why the loops over rows stop at NUMSTATINFO - 1.
    EXPECT_EQ(statinfo[NUMSTATINFO - 1].picnum, -1);
    for (int i = 0; i < NUMSTATINFO - 1; ++i) {
        const StatInfo_t& r = statinfo[i];
        SCOPED_TRACE(i);
        ASSERT_GE(r.picnum, 0);
        ASSERT_LT(r.picnum, NUMSPRITES);
        // Flat statics stand either across or along the tile, never both.
        uint32_t dir = r.specialFlags & FL_DIR_MASK;
        EXPECT_TRUE(dir == 0 || dir == FL_DIR_VERT_MID || dir == FL_DIR_HORIZ_MID);
        if (r.damagedpicnum > 0) {
            EXPECT_EQ(r.type, block);
        }
    }
    // Type -1 means this row and -2 means row 109, as SpawnByKind checks. A row inserted above
    // would shift them all.
    EXPECT_EQ(statinfo[108].picnum, 490);  // SPR_KEYGREEN: negative types count from here
    EXPECT_EQ(statinfo[130].anim.period.rangeEnd, 25);
}

TEST_F(Statics, SpawnRefusesWallsAndDoors)
{
    tilemap[4][4] = 12;
    tilemap[5][4] = 0x80;
    EXPECT_EQ(SpawnStatic(4, 4, 1), nullptr);
    EXPECT_EQ(SpawnStatic(5, 4, 1), nullptr);
    EXPECT_EQ(SpawnStatic(-1, 4, 1), nullptr);
    // A refused spawn must not use up a record, so the mark is still at the start of the table.
    EXPECT_EQ(laststatobj, statobjlist);
    EXPECT_EQ(statat[4][4], nullptr);
}

TEST_F(Statics, SpawnByKind)
{
    playtest::FillArea(6, 6, 6, 6, 4);
    playtest::SetCode(1, 6, 6, 25);
    statobj_t* block = SpawnStatic(6, 6, 1);  // SPR_STAT_1, block
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(actorat[6][6], ActorCell::Marker(127));
    // The shape maps store the picture plus one, so that 0 can mean an empty tile: picture 3 is
    // stored as 4.
    EXPECT_EQ(statshapemap[6][6], 3 + 1);
    EXPECT_EQ(block->areanumber, 4);
    EXPECT_EQ(block->tile, 25);
    EXPECT_EQ(statat[6][6], block);

    statobj_t* pane = SpawnStatic(7, 6, 220);  // glass along the tile
    // This map also keeps the direction, in the sign: picture 1049 is -1050 for a pane along the
    // tile and 1050 for one across it.
    EXPECT_EQ(dirstatshapemap[7][6], -(1049 + 1));
    EXPECT_EQ(pane->flags, uint32_t(FL_DIR_VERT_MID));
    SpawnStatic(8, 6, 221);
    EXPECT_EQ(dirstatshapemap[8][6], 1049 + 1);

    statobj_t* crown = SpawnStatic(9, 6, 32);
    EXPECT_EQ(crown->flags, uint32_t(FL_BONUS));
    EXPECT_EQ(crown->itemnumber, bo_crown);
    EXPECT_EQ(statshapemap[9][6], 0);  // bonus items stay off the shape maps
    EXPECT_EQ(gamestate.treasuretotal, 1);
    // With loadedgame set, a spawn leaves the treasure total alone. The flag is global and has to
    // be cleared again, or later spawns would go uncounted.
    loadedgame = true;
    SpawnStatic(10, 6, 32);
    EXPECT_EQ(gamestate.treasuretotal, 1);
    loadedgame = false;

    EXPECT_EQ(SpawnStatic(11, 6, 239)->flags, 0u);  // bo_clip2 is no pickup
    EXPECT_EQ(SpawnStatic(12, 6, -2)->type, 109);   // negative: after the green key
    EXPECT_EQ(SpawnStatic(13, 6, 4)->lightId != 0, true);  // BURNING_2 lamp
    EXPECT_EQ(SpawnStatic(14, 6, 0)->areanumber, 0);
    // Code 5 in plane 0 names no area. The record then gets NUMAREAS, one past the last area,
    // because 0 is a real area.
    playtest::SetCode(0, 15, 6, 5);
    EXPECT_EQ(SpawnStatic(15, 6, 0)->areanumber, NUMAREAS);  // no area code
}

TEST_F(Statics, HostagesCountedOnceExceptOnTheConveyor)
{
    statobj_t* h = SpawnStatic(5, 5, 60);  // SPR_HCOP
    EXPECT_EQ(gamestate.hostagetotal, 1);
    // Damage swaps the static for one of another row, and the swap must not count the same hostage
    // twice.
    DamageStatic(5, 5, h, 0);  // turns into its pain picture, row 224
    ASSERT_NE(statat[5][5], nullptr);
    EXPECT_EQ(statat[5][5]->type, 224);
    EXPECT_EQ(gamestate.hostagetotal, 1);

    // On this map, with this code in plane 2, row 61 leaves the total at 1, while row 74 still
    // raises it.
    gamestate.mapon = 12;
    playtest::SetCode(2, 6, 5, 0x3000 | 141);
    SpawnStatic(6, 5, 61);
    EXPECT_EQ(gamestate.hostagetotal, 1);
    SpawnStatic(7, 5, 74);  // no hostage actor: counted even there
    EXPECT_EQ(gamestate.hostagetotal, 2);
}

TEST_F(Statics, RemovalMovesTheMarkAndClearsTheBlockOnBothPaths)
{
    statobj_t* a = SpawnStatic(1, 1, 1);
    statobj_t* b = SpawnStatic(2, 1, 1);
    statobj_t* c = SpawnStatic(3, 1, 1);
    // The mark points one past the highest record in use. Removing a lower record leaves a hole
    // with shapenum -1 and keeps the mark. Both ways out have to free actorat, or the tile would
    // go on blocking with nothing on it.
    EXPECT_EQ(laststatobj, statobjlist + 3);

    EXPECT_EQ(RemoveStatic(1, 1, a), b);  // not the highest: the next record
    EXPECT_TRUE(actorat[1][1].isFree());
    EXPECT_EQ(a->shapenum, -1);
    EXPECT_EQ(laststatobj, statobjlist + 3);

    EXPECT_EQ(RemoveStatic(3, 1, c), nullptr);  // the highest: mark down by one
    EXPECT_TRUE(actorat[3][1].isFree());
    EXPECT_EQ(laststatobj, statobjlist + 2);
    EXPECT_EQ(statat[3][1], nullptr);

    EXPECT_EQ(SpawnStatic(4, 1, 0), a);  // the free record is taken first
}

TEST_F(Statics, TooManyStatics)
{
    // The remainder and quotient by 64 give each static its own tile. SpawnStatic stops one record
    // short of MAXSTATS and quits on the next call.
    for (int i = 0; i < MAXSTATS - 1; ++i)
        ASSERT_NE(SpawnStatic(i % 64, i / 64, 0), nullptr);
    auto q = testenv::ExpectQuit([] { SpawnStatic(10, 50, 0); });
    EXPECT_EQ(q.message, "Too many static objects!\n");
}

TEST_F(Statics, DroppedItems)
{
    SpawnStatic(5, 5, 25);  // first aid on the floor
    // A clip is refused where a static already lies, but a key is placed all the same and takes
    // over statat.
    EXPECT_EQ(PlaceItemType(bo_clip, 5, 5), nullptr);
    statobj_t* key = PlaceItemType(bo_key1, 5, 5);
    ASSERT_NE(key, nullptr);
    EXPECT_EQ(statat[5][5], key);
    EXPECT_EQ(key->itemnumber, bo_key1);
    EXPECT_EQ(key->flags, uint32_t(FL_BONUS));

    GetNewActor();
    newobj->tile = 326;
    actorat[6][5] = ActorCell::Object(newobj);
    EXPECT_EQ(PlaceItemType(bo_clip, 6, 5), nullptr);

    auto q = testenv::ExpectQuit([] { PlaceItemType(999, 7, 5); });
    EXPECT_EQ(q.message, "PlaceItemType: couldn't find type!");
}

TEST_F(Statics, DropAtTheMarkCarriesNothingFromAnEarlierLevel)
{
    // Fills the record at the mark with leftovers. The drop takes this very record, so it has to
    // overwrite each of these fields.
    statobjlist[0].prox.enabled = true;
    statobjlist[0].allowsight = true;
    statobjlist[0].useactorxy = 1;
    statobjlist[0].areanumber = 9;
    playtest::FillArea(5, 5, 5, 5, 3);
    statobj_t* s = PlaceItemType(bo_clip, 5, 5);
    ASSERT_EQ(s, statobjlist);
    EXPECT_FALSE(s->prox.enabled);
    EXPECT_FALSE(s->allowsight);
    EXPECT_EQ(s->useactorxy, 0);
    EXPECT_EQ(s->areanumber, 3);
}

TEST_F(Statics, DropsUseTheWholeTable)
{
    for (int i = 0; i < MAXSTATS; ++i)
        ASSERT_NE(PlaceItemType(bo_clip, i % 64, i / 64), nullptr) << i;
    // A drop may also use the last record, which SpawnStatic does not, and a full table gives
    // nullptr instead of quitting.
    EXPECT_EQ(PlaceItemType(bo_clip, 20, 50), nullptr);
}

TEST_F(Statics, GlassBreaksByTheTable)
{
    struct Case {
        int row, heightoff, after;
    };
    // The sign of heightoff picks between two broken forms: row 220 becomes 222 for 1 and 237 for
    // -1. In each case the tile still blocks afterwards.
    const Case cases[] = {
        {220, 1, 222}, {220, -1, 237}, {221, 1, 223}, {221, -1, 238},
        {222, -1, 222}, {223, -1, 223},  // a broken pane has no further form
        {230, 0, 230},                   // its pain picture has no row
        {180, 0, 184},                   // bricks break into the next bricks
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "row " << c.row << " heightoff " << c.heightoff);
        // The cases share tile (5, 5), so what the previous one left there has to go.
        playtest::ResetLevel();
        statobj_t* s = SpawnStatic(5, 5, c.row);
        DamageStatic(5, 5, s, c.heightoff);
        ASSERT_NE(statat[5][5], nullptr);
        EXPECT_EQ(statat[5][5]->type, c.after);
        EXPECT_EQ(actorat[5][5], ActorCell::Marker(127));
    }
}

// A compiled sprite: columns left..right, each one post of rows top..bottom-1.
std::vector<uint8_t> Shape(int left, int right, int top, int bottom)
{
    // The words are 16-bit, low byte first: left, right, one offset per column, then for each
    // column bottom * 2, a 0, top * 2 and a closing 0. Shape(20, 40, 10, 51) has 21 columns, so
    // its header takes 4 + 42 = 46 bytes and its posts 21 * 8 = 168.
    int cols = right - left + 1;
    std::vector<uint8_t> s(4 + 2 * cols);
    // Grows the buffer only for writes past its end. The offsets lie in the header, already sized,
    // so post is still the end of the buffer after its offset is stored.
    auto put = [&s](size_t at, int v) {
        if (s.size() < at + 2)
            s.resize(at + 2);
        s[at] = uint8_t(v);
        s[at + 1] = uint8_t(v >> 8);
    };
    put(0, left);
    put(2, right);
    for (int c = 0; c < cols; ++c) {
        size_t post = s.size();
        put(4 + 2 * c, int(post));
        put(post, bottom * 2);
        put(post + 2, 0);
        put(post + 4, top * 2);
        put(post + 6, 0);
    }
    return s;
}

TEST(StaticHitBox, FromTheOpaquePartOfTheShape)
{
    std::vector<uint8_t> s = Shape(20, 40, 10, 51);  // columns 20-40, rows 10-50
    struct Case {
        uint32_t flags;
        double x0, y0, x1, y1;
    };
    // Half the width from column 20 to 40, or 0.15625 of a tile. The box is centred on the tile,
    // from 0.34375 to 0.65625. Rows count down from the top, so row 50 gives the lower edge 1 -
    // 50/64 = 0.21875.
    const double r = 20 / 64.0 / 2;
    // A direction flag on its own flattens the box to 0.4 to 0.6 on one axis. With another flag
    // beside it there is no match, and the box is square again.
    const Case cases[] = {
        {0, 0.5 - r, 0.5 - r, 0.5 + r, 0.5 + r},
        {FL_DIR_HORIZ_MID, 0.5 - r, 0.4, 0.5 + r, 0.6},
        {FL_DIR_VERT_MID, 0.4, 0.5 - r, 0.6, 0.5 + r},
        {FL_DIR_VERT_MID | FL_BONUS, 0.5 - r, 0.5 - r, 0.5 + r, 0.5 + r},  // exact match only
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.flags);
        statstruct::Box3f box;
        ASSERT_TRUE(StaticHitBoxFromShape(s.data(), s.size(), c.flags, box));
        EXPECT_DOUBLE_EQ(box.p[0][0], c.x0);
        EXPECT_DOUBLE_EQ(box.p[0][1], c.y0);
        EXPECT_DOUBLE_EQ(box.p[1][0], c.x1);
        EXPECT_DOUBLE_EQ(box.p[1][1], c.y1);
        EXPECT_DOUBLE_EQ(box.p[0][2], 1 - 50 / 64.0);
        EXPECT_DOUBLE_EQ(box.p[1][2], 1 - 10 / 64.0);
    }
}

TEST(StaticHitBox, NoBoxForLinesOrDamagedShapes)
{
    statstruct::Box3f box;
    // One column has no width, and rows 20 to 21 hold a single row with no height, so neither
    // shape gives a box.
    std::vector<uint8_t> column = Shape(30, 30, 0, 64);
    EXPECT_FALSE(StaticHitBoxFromShape(column.data(), column.size(), 0, box));
    std::vector<uint8_t> row = Shape(0, 63, 20, 21);
    EXPECT_FALSE(StaticHitBoxFromShape(row.data(), row.size(), 0, box));
    EXPECT_EQ(box.p[1][0], 0.0);

    std::vector<uint8_t> bad = Shape(20, 40, 10, 51);
    bad[2] = 200;  // rightpix beyond the sprite
    EXPECT_FALSE(StaticHitBoxFromShape(bad.data(), bad.size(), 0, box));
    bad = Shape(20, 40, 10, 51);
    bad[4] = 0xFF;  // first column's posts far outside the page
    bad[5] = 0x7F;
    // Each column's posts take 8 bytes, so this drops all of column 40's while its offset still
    // points past the new end.
    bad.resize(bad.size() - 8);  // and the last post list cut short
    // Only what lies inside the page counts: the box of columns 21 to 39.
    ASSERT_TRUE(StaticHitBoxFromShape(bad.data(), bad.size(), 0, box));
    EXPECT_DOUBLE_EQ(box.p[0][0], 0.5 - 18 / 64.0 / 2);
    EXPECT_DOUBLE_EQ(box.p[1][0], 0.5 + 18 / 64.0 / 2);
    EXPECT_DOUBLE_EQ(box.p[0][2], 1 - 50 / 64.0);
    EXPECT_DOUBLE_EQ(box.p[1][2], 1 - 10 / 64.0);
    EXPECT_FALSE(StaticHitBoxFromShape(nullptr, 0, 0, box));
}

// Every blocking static of the sample data set gets the box of its sprite's
// opaque pixels, read here from the page file's expanded images instead.
TEST_F(Statics, HitBoxesOfTheSampleSprites)
{
    testenv::ScratchDir dir;
    dir.CopyIn(testenv::DataPath("vswap.qvd"), "vswap.qvd");
    PM_Startup();
    int withBox = 0;
    for (int row = 0; row < NUMSTATINFO - 1; ++row) {
        if (statinfo[row].type != block)
            continue;
        SCOPED_TRACE(row);
        playtest::ResetLevel();
        statobj_t* s = SpawnStatic(5, 5, row);
        ASSERT_NE(s, nullptr);
        // A static can take its box from a separate mask picture; 0 or less means its own picture
        // counts.
        int pic = s->hitmaskpicnum > 0 ? s->hitmaskpicnum : s->shapenum;
        const byte* image = PMSprites[pic];
        // The limits start reversed, so an image with no opaque pixel ends with min above max and
        // counts as having no box. Pixels are stored column by column, and 255 is transparent.
        int minx = 64, maxx = 0, miny = 64, maxy = 0;
        for (int x = 0; x < 64; ++x)
            for (int y = 0; y < 64; ++y)
                if (image[x * 64 + y] != 255) {
                    minx = std::min(minx, x);
                    maxx = std::max(maxx, x);
                    miny = std::min(miny, y);
                    maxy = std::max(maxy, y);
                }
        // The comparison is strict because a single row or column has no extent; for such sprites
        // the box stays zero.
        if (!(minx < maxx && miny < maxy)) {
            EXPECT_EQ(s->hitBox.p[1][2], 0.0);
            continue;
        }
        ++withBox;
        double r = (maxx - minx) / 64.0 / 2;
        double lo = s->flags == FL_DIR_HORIZ_MID ? 0.4 : 0.5 - r;
        EXPECT_DOUBLE_EQ(s->hitBox.p[0][1], s->flags == FL_DIR_VERT_MID ? 0.5 - r : lo);
        EXPECT_DOUBLE_EQ(s->hitBox.p[1][0], s->flags == FL_DIR_VERT_MID ? 0.6 : 0.5 + r);
        EXPECT_DOUBLE_EQ(s->hitBox.p[0][2], 1 - maxy / 64.0);
        EXPECT_DOUBLE_EQ(s->hitBox.p[1][2], 1 - miny / 64.0);
    }
    // Without this the test would also pass if hardly any sprite had a box.
    EXPECT_GT(withBox, 10);
    PM_Shutdown();
}

TEST_F(Statics, CeilingStrobeLightsOncePerCycle)
{
    statobj_t* s = SpawnStatic(5, 5, 146);
    int before = playtest::LiveLights();
    std::vector<int> spawnedAt;
    for (int t = 1; t <= 120; ++t) {
        // Each call sees exactly one tic pass. The five pictures last 10 tics each, so the cycle
        // wraps to 689 at t = 50 and 100, and that is when a light appears.
        gamestate.PrevLoopTimeCount = t - 1;
        gamestate.TimeCount = t;
        // Counted anew before each call, so that a light ending between calls cannot hide a new
        // one.
        int n = playtest::LiveLights();
        InvokeStatThink(s);
        if (playtest::LiveLights() > n)
            spawnedAt.push_back(t);
        EXPECT_EQ(s->shapenum, 689 + (t / 10) % 5);
    }
    EXPECT_EQ(spawnedAt, (std::vector<int>{50, 100}));
    EXPECT_GT(playtest::LiveLights(), before);
}

} // namespace
