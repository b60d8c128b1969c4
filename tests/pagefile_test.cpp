/*
 * Builds page files in memory, writes them as vswap.qvd to a scratch directory and checks what
 * PM_Startup makes of them. A PageSet holds the pages in order, with spriteStart and soundStart
 * splitting them into walls, sprites and sounds, the last page being the sound info. Results are
 * read from the page manager's globals, which a test may use until TearDown shuts it down. Damaged
 * files are made by changing a few bytes of a good one, and the text given to Quit is compared in
 * full. The header takes 6 bytes of counts, then a 4-byte offset and a 2-byte length for each
 * page.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <utility>
#include <vector>

#include "engine/qe_pm.h"
#include "engine/tq_sprites.h"
#include "player/tq_weapinfo.h"
#include "render/tq_statshapes.h"
#include "tests/support/scratch_dir.h"
#include "tests/support/test_env.h"
#include "tools/bytes.h"
#include "tools/pagefile.h"
#include "tools/sprites_art.h"

namespace {

using databuild::Bytes;
using databuild::PageSet;

// 4096 bytes are one 64 by 64 wall in a single colour.
std::vector<uint8_t> WallPage(uint8_t colour) { return std::vector<uint8_t>(4096, colour); }

// A sprite with one post per column from `left` to `right`, rows 8..39 in colour 7.
std::vector<uint8_t> BarSprite(int left, int right)
{
    // 255 is the background, which the encoder leaves out of the posts. Both edges are inclusive,
    // hence the + 1: columns 10 to 20 make a bar 11 wide.
    databuild::Image img(64, 64, 255);
    img.rect(left, 8, right - left + 1, 32, 7);
    return databuild::EncodeSprite(img);
}

// Loads a page set written to vswap.qvd in a scratch directory.
struct PageFileFixture : testing::Test {
    testenv::ScratchDir dir;

    void Load(const PageSet& set) { LoadBytes(databuild::PageFileBytes(set)); }
    void LoadBytes(const std::vector<uint8_t>& bytes)
    {
        dir.Write("vswap.qvd", bytes);
        PM_Startup();
    }
    // For files that must be refused. The file is overwritten on each call, so a loop can try one
    // damaged file after another in the same directory.
    std::string QuitText(const std::vector<uint8_t>& bytes)
    {
        dir.Write("vswap.qvd", bytes);
        return testenv::ExpectQuit([] { PM_Startup(); }).message;
    }
    // Runs after refused loads as well, so PM_Shutdown is also called when PM_Startup did not
    // finish.
    void TearDown() override { PM_Shutdown(); }
};

TEST_F(PageFileFixture, SampleSetReadsBackPageForPage)
{
    dir.CopyIn(testenv::DataPath("vswap.qvd"), "vswap.qvd");
    PM_Startup();
    // The pages are made afresh from the art, so a sample file that has fallen behind the
    // generator fails here.
    const PageSet set = databuild::SamplePages();
    ASSERT_EQ(ChunksInFile, static_cast<int>(set.pages.size()));
    EXPECT_EQ(PMSpriteStart, set.spriteStart);
    EXPECT_EQ(PMSoundStart, set.soundStart);
    for (int i = 0; i < ChunksInFile; i++) {
        const auto& want = set.pages[i];
        // A page's size reaches to the next page's start, so a pad byte after it counts.
        ASSERT_GE(PM_GetPageSize(i), want.size()) << "page " << i;
        ASSERT_LE(PM_GetPageSize(i), want.size() + 1) << "page " << i;
        // An absent page has no bytes to compare, and its vector's data pointer may be null.
        if (!want.empty()) {
            ASSERT_EQ(0, std::memcmp(PM_GetPage(i), want.data(), want.size())) << "page " << i;
        }
        if (i >= PMSpriteStart && i < PMSoundStart) {
            ASSERT_EQ((PM_GetPage(i) - PMPageData) & 1, 0) << "sprite page " << i << " is odd";
        }
    }
    databuild::Image art;
    for (int shape = 0; shape < PMSoundStart - PMSpriteStart; shape++) {
        // A shape without art must still decode, to a picture of nothing but background.
        if (!databuild::SpriteArt(shape, art))
            art = databuild::Image(64, 64, 255);
        // Decoded sprites are stored column by column, so the art is turned to the same order
        // before comparing.
        ASSERT_EQ(0, std::memcmp(PMSprites[shape], art.columns().data(), 4096)) << "sprite " << shape;
    }
}

// The shapes the weapon table, the overlay and the first map's scenery show
// are all drawn, and an animation's frames differ from each other.
TEST_F(PageFileFixture, SampleSetDrawsTheOverlayAndSceneryShapes)
{
    dir.CopyIn(testenv::DataPath("vswap.qvd"), "vswap.qvd");
    PM_Startup();
    std::vector<int> shapes = {SPR_DEMO, SPR_BOWFIRE_ATK1, SPR_BOWFIRE_ATK2, SPR_DRONECAM, SPR_DRONEBOW_READY_ANIM,
                               SPR_SMUGGLER_ARMORY1, SPR_SMUGGLER_ARMORY2};
    for (const weaponinfo_t& w : weapinfo)
        shapes.push_back(w.weaponscale);
    for (int i = 0; i < 5; i++)
        shapes.push_back(401 + i);  // the knife's frames
    for (int i = 0; i < 5; i++)
        shapes.push_back(SPR_REDSCENERY1 + i);
    for (int i = 0; i < 4; i++)
        shapes.push_back(SPR_SMALLFIRE_1 + i);
    for (int i = 0; i < 5; i++)
        shapes.push_back(SPR_CEILBLOW_1 + i);
    for (int shape : shapes)
        EXPECT_GT(PM_GetSpriteSize(shape), 0u) << "sprite " << shape;
    // Compares the decoded pixels, not the page bytes, so two frames that merely encode
    // differently do not pass as different.
    const auto differ = [](int a, int b) { return std::memcmp(PMSprites[a], PMSprites[b], 4096) != 0; };
    // Only neighbouring frames are compared; a first and last frame that look alike are allowed.
    for (const auto& [first, count] : {std::pair{401, 5}, std::pair{int(SPR_SMALLFIRE_1), 4},
                                       std::pair{int(SPR_CEILBLOW_1), 5}})
        for (int i = 1; i < count; i++)
            EXPECT_TRUE(differ(first + i - 1, first + i)) << "sprite " << first + i;
    EXPECT_TRUE(differ(SPR_SMUGGLER_ARMORY1, SPR_SMUGGLER_ARMORY2));
    EXPECT_TRUE(differ(SPR_DRONEBOW_READY, SPR_DRONEBOW_READY_ANIM));
    EXPECT_TRUE(differ(SPR_BOWFIRE_ATK1, SPR_BOWFIRE_ATK2));
    // The red scenery: the shapes it stands for, each pixel of a ramp taken
    // to the red ramp.
    for (int i = 0; i < 5; i++) {
        SCOPED_TRACE(i);
        const byte* base = PMSprites[RedScenery::shapes[i]];
        const byte* red = PMSprites[SPR_REDSCENERY1 + i];
        for (int p = 0; p < 4096; p++) {
            // Ramps are 16 colours long, so only the place within the ramp survives: Grey + 35
            // becomes Red + 3. Colours from 240 up, the background 255 among them, stay as they
            // are.
            if (base[p] >= GamePal::Grey && base[p] < 240)
                ASSERT_EQ(red[p], GamePal::Red + (base[p] - GamePal::Grey) % 16) << p;
            else
                ASSERT_EQ(red[p], base[p]) << p;
        }
    }
}

TEST_F(PageFileFixture, OddPagesGetOnePadBeforeSpritesAndTheInfoPage)
{
    PageSet set;
    // Page 1 has three bytes, which would put the sprite at the odd offset 4099. The sound has one
    // byte, which would do the same to the info page.
    set.pages = {WallPage(1), {9, 9, 9}, BarSprite(0, 3), {5}, {1, 2, 3, 4}};
    set.spriteStart = 2;
    set.soundStart = 3;
    Load(set);
    EXPECT_EQ(PM_GetPage(1)[0], 9);  // pages before the pad are unchanged
    EXPECT_EQ(PM_GetPageSize(1), 4u);  // three bytes and the pad
    EXPECT_EQ(PM_GetPage(1)[3], 0);
    EXPECT_EQ(PM_GetPage(2) - PMPageData, 4096 + 4);
    EXPECT_TRUE(PMSoundInfoPagePadded);  // the one-byte sound left the info page odd
    // The last page has no successor, so its size is measured to the end of the data.
    EXPECT_EQ(PM_GetEnd() - PM_GetPage(4), 4);
    // The wall, 3 + 1 bytes, the sprite, 1 + 1 bytes of sound and 4 of info.
    EXPECT_EQ(PMPageDataSize, 4096u + 4 + set.pages[2].size() + 2 + 4);
}

TEST_F(PageFileFixture, AbsentPageHasNoBytesAndPointsAtTheNextPage)
{
    PageSet set;
    set.pages = {WallPage(1), {}, WallPage(2), {0, 0}};
    // Equal starts mean a file without sprites; page 3 is the info page.
    set.spriteStart = set.soundStart = 3;
    Load(set);
    EXPECT_EQ(PM_GetPageSize(1), 0u);
    EXPECT_EQ(PM_GetPage(1), PM_GetPage(2));
    // Two walls of 4096 bytes leave the info page at an even offset, so no pad is needed.
    EXPECT_FALSE(PMSoundInfoPagePadded);
}

TEST_F(PageFileFixture, IllegalPageNumbersQuit)
{
    PageSet set;
    // Two pages make 0 and 1 the legal numbers, so 2 tests the first one past the end.
    set.pages = {WallPage(1), {0, 0}};
    set.spriteStart = set.soundStart = 1;
    Load(set);
    EXPECT_EQ(testenv::ExpectQuit([] { PM_GetPage(-1); }).message, "PM_GetPage: Tried to access illegal page: -1");
    EXPECT_EQ(testenv::ExpectQuit([] { PM_GetPage(2); }).message, "PM_GetPage: Tried to access illegal page: 2");
    EXPECT_EQ(testenv::ExpectQuit([] { PM_GetPageSize(2); }).message,
              "PM_GetPageSize: Tried to access illegal page: 2");
}

TEST_F(PageFileFixture, SpriteColumnsOutsideItsRangeKeepTheBackground)
{
    PageSet set;
    set.pages = {WallPage(1), BarSprite(10, 20), {0, 0}};
    set.spriteStart = 1;
    set.soundStart = 2;
    Load(set);
    const byte* img = PMSprites[0];
    for (int x = 0; x < 64; x++)
        for (int y = 0; y < 64; y++) {
            bool ink = x >= 10 && x <= 20 && y >= 8 && y < 40;
            // The index is x * 64 + y, column first. Swapping the two would turn the bar on its
            // side.
            ASSERT_EQ(img[x * 64 + y], ink ? 7 : 255) << x << "," << y;
        }
    byte other[4096];
    // The last argument is the background colour: the corner now reads 0 instead of 255, while the
    // ink at column 10, row 8 keeps its 7.
    PM_ShapeToImage(0, other, 0);
    EXPECT_EQ(other[0], 0);
    EXPECT_EQ(other[10 * 64 + 8], 7);
}

TEST_F(PageFileFixture, HoleFlagsScanOnlyWhatTheFileHas)
{
    std::vector<uint8_t> holed = WallPage(3);
    // The hole is the very last byte, so a scan that stops one short would miss it.
    holed[4095] = 255;
    PageSet set;
    // The short page has two bytes and only two more follow it, so a scan of a full 4096 would
    // leave the file's data.
    set.pages = {WallPage(1), holed, {255, 255}, {0, 0}};  // a short page that holds 255
    set.spriteStart = set.soundStart = 3;
    Load(set);
    EXPECT_EQ(pmpageflagsarr[0], 0);
    EXPECT_EQ(pmpageflagsarr[1], 1);
    EXPECT_EQ(pmpageflagsarr[2], 1);
    EXPECT_EQ(pmpageflagsarr[3], 0);
    // The flag array is longer than this file's page list, and entries past the list read 0.
    EXPECT_EQ(pmpageflagsarr[200], 0);
}

TEST_F(PageFileFixture, MissingFileCannotBeOpened)
{
    EXPECT_EQ(testenv::ExpectQuit([] { PM_Startup(); }).message, "Can't open vswap.qvd!\n");
}

// Damaged files: each gets a message, never a read or write outside the file.
TEST_F(PageFileFixture, DamagedFilesQuitWithAClearMessage)
{
    PageSet good;
    good.pages = {WallPage(1), BarSprite(2, 5), {0, 0}};
    good.spriteStart = 1;
    good.soundStart = 2;
    const std::vector<uint8_t> base = databuild::PageFileBytes(good);
    const uint32_t size = static_cast<uint32_t>(base.size());
    // The counts and the tables for three pages take 24 bytes, then comes the wall: the sprite
    // starts at 4120.
    const size_t spriteAt = 6 + 6 * 3 + 4096;  // the sprite page's offset in the file

    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        std::string message;
    };
    // Swaps the sprite before the file is built, so the offsets and lengths fit the short page and
    // only the sprite itself is wrong.
    auto withSprite = [&](std::vector<uint8_t> sprite) {
        PageSet set = good;
        set.pages[1] = std::move(sprite);
        return set;
    };
    // Works on a copy of the good file, so each case carries its own damage and no other.
    auto edit = [&](auto change) {
        Bytes b{base};
        change(b);
        return b.data;
    };
    // Each case spoils one rule, and the numbers in the messages follow from it. 200 pages need 6
    // + 200 * 6 = 1206 header bytes. Offsets sit at 6 + 4 * page, so 6 + 4 is page 1 and 6 + 8 is
    // page 2. The six-byte sprite claims columns 0 to 63, whose table alone would take 128 bytes
    // after the 4-byte header.
    std::vector<Case> cases = {
        {"shorter than the counts", {3, 0, 1}, "vswap.qvd: page file is truncated (3 bytes)"},
        {"offset table past the end", {200, 0, 1, 0, 1, 0, 0, 0},
         "vswap.qvd: page file is truncated (8 bytes, header needs 1206)"},
        {"sprites after sounds", edit([](Bytes& b) { b.put16(2, 3); }),
         "vswap.qvd: bad page counts (3 pages, sprites from 3, sounds from 2)"},
        {"offset past the end", edit([&](Bytes& b) { b.put32(6 + 4, size + 10); }),
         "Illegal page offset for page 1: " + std::to_string(size + 10) + " (filesize: " + std::to_string(size) + ")"},
        {"offset before the first page", edit([](Bytes& b) { b.put32(6 + 4, 5); }),
         "Illegal page offset for page 1: 5 (filesize: " + std::to_string(size) + ")"},
        {"pages out of order", edit([&](Bytes& b) { b.put32(6 + 8, spriteAt - 100); }),
         "vswap.qvd: page 1 ends before it starts (offset " + std::to_string(spriteAt) + ", next page at " +
             std::to_string(spriteAt - 100) + ")"},
        {"stored length past the end", edit([&](Bytes& b) {
             b.put32(6 + 8, 0);  // the info page absent: the sprite's stored length counts
             // The lengths follow the three offsets, so page 1's length is at 6 + 12 + 2.
             b.put16(6 + 12 + 2, 60000);
         }),
         "vswap.qvd: page 1 runs past the end of the file"},
        {"sprite columns past 63", edit([&](Bytes& b) { b.put16(spriteAt + 2, 64); }),
         "vswap.qvd: sprite 0 has columns outside 0..63"},
        {"sprite column table past its page", databuild::PageFileBytes(withSprite({0, 0, 63, 0, 4, 0})),
         "vswap.qvd: sprite 0 has a column table past its page"},
        {"sprite shorter than its header", databuild::PageFileBytes(withSprite({0, 0})),
         "vswap.qvd: sprite 0 is shorter than its header"},
        {"post list offset past its page", edit([&](Bytes& b) { b.put16(spriteAt + 4, 5000); }),
         "vswap.qvd: sprite 0 has a post list past its page"},
        {"post rows past 64", edit([&](Bytes& b) {
             // The first column's entry, low byte first, is at byte 4 of the sprite, after the
             // words for the first and last column. It counts from the start of the sprite page,
             // so spriteAt is added to reach the post in the file.
             size_t post = spriteAt + b.data[spriteAt + 4] + 256 * b.data[spriteAt + 5];
             b.put16(post, 200);
         }),
         "vswap.qvd: sprite 0 has a post outside rows 0..63"},
        {"post pixels outside its page", edit([&](Bytes& b) {
             size_t post = spriteAt + b.data[spriteAt + 4] + 256 * b.data[spriteAt + 5];
             // A post's second word places its pixels; 30000 is far past this small sprite's page.
             b.put16(post + 2, 30000);
         }),
         "vswap.qvd: sprite 0 has a post outside its page"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(QuitText(c.bytes), c.message) << c.what;
}

} // namespace
