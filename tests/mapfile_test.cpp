#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>

#include "engine/qe_ca.h"
#include "tests/support/scratch_dir.h"
#include "tests/support/test_env.h"
#include "tools/bytes.h"
#include "tools/textmap.h"

namespace {

using databuild::Bytes;
using databuild::TextMap;

const std::string kMapSources = std::string(VANTOR_SOURCE_DIR) + "/data/maps";

struct MapFileFixture : testing::Test {
    testenv::ScratchDir dir;

    void Start(const std::vector<uint8_t>& head, const std::vector<uint8_t>& data)
    {
        dir.Write("maphead.qvd", head);
        dir.Write("gamemaps.qvd", data);
        CAL_SetupMapFile();
    }
    std::string QuitText(const std::vector<uint8_t>& head, const std::vector<uint8_t>& data, int map = -1)
    {
        dir.Write("maphead.qvd", head);
        dir.Write("gamemaps.qvd", data);
        return testenv::ExpectQuit([&] {
                   CAL_SetupMapFile();
                   if (map >= 0)
                       CA_CacheMap(map);
               })
            .message;
    }
    void TearDown() override { CA_Shutdown(); }
};

TEST_F(MapFileFixture, SampleMapsReadBackAsTheirTextSources)
{
    std::vector<TextMap> maps;
    std::string error;
    ASSERT_TRUE(databuild::LoadAllMaps(kMapSources, maps, error)) << error;
    ASSERT_GE(maps.size(), 2u);
    dir.CopyIn(testenv::DataPath("maphead.qvd"), "maphead.qvd");
    dir.CopyIn(testenv::DataPath("gamemaps.qvd"), "gamemaps.qvd");
    CAL_SetupMapFile();
    EXPECT_EQ(RLEWtag, databuild::kRlewTag);
    int present = 0;
    for (auto* h : mapheaderseg)
        present += h != nullptr;
    EXPECT_EQ(present, static_cast<int>(maps.size()));
    for (const auto& map : maps) {
        CA_CacheMap(map.number);
        EXPECT_EQ(mapon, map.number);
        EXPECT_STREQ(mapheaderseg[map.number]->name, map.name.c_str());
        EXPECT_EQ(mapheaderseg[map.number]->width, 64);
        for (int p = 0; p < MAPPLANES; p++)
            ASSERT_EQ(0, std::memcmp(mapsegs[p], map.planes[p].data(), 8192)) << map.file << " plane " << p;
    }
}

TEST(TextMaps, LegendCodesLandInThePlanes)
{
    databuild::Legend legend;
    std::string error;
    ASSERT_TRUE(databuild::LoadLegend(kMapSources + "/legend.txt", legend, error)) << error;
    testenv::ScratchDir dir;
    std::ofstream("tiny.txt") << "name: Tiny\nnumber: 5\nfloor: 40\nceiling: 42\nflags: 0x42\ngrid:\n"
                                 "######\n#^.#.#\n#.gD,#\n###%##\n";
    TextMap map;
    ASSERT_TRUE(databuild::ParseTextMap("tiny.txt", legend, map, error)) << error;
    auto at = [&](int p, int x, int y) { return map.planes[p][y * 64 + x]; };
    EXPECT_EQ(at(0, 63, 0), 0x42);          // the flags corner
    EXPECT_EQ(at(0, 1, 1), 107);            // the first room
    EXPECT_EQ(at(0, 4, 2), 108);            // a second room behind the door
    EXPECT_EQ(at(0, 3, 2), 90);             // walls above and below: a vertical door
    EXPECT_EQ(at(1, 1, 1), 19);             // player facing north
    EXPECT_EQ(at(1, 2, 2), 108);            // guard
    EXPECT_EQ(at(0, 3, 3), 2);              // the push wall is stone ...
    EXPECT_EQ(at(1, 3, 3), 98);             // ... marked in plane 1
    EXPECT_EQ(at(2, 1, 1), 40 | 42 << 8);   // floor and ceiling pages
    EXPECT_EQ(at(2, 4, 2), 28 | 42 << 8);   // carpet under the map's ceiling
    EXPECT_EQ(at(0, 30, 30), 1);            // outside the drawing: rock
}

TEST(TextMaps, AMapsOwnLegendLinesHoldForItAlone)
{
    databuild::Legend legend;
    std::string error;
    ASSERT_TRUE(databuild::LoadLegend(kMapSources + "/legend.txt", legend, error)) << error;
    testenv::ScratchDir dir;
    // '?' is new, 'g' is redefined for this map only.
    std::ofstream("own.txt") << "name: Own\nnumber: 5\nlegend:\n? floor 322 floor snoozing guard\n"
                                "g 7 0 0 dark brick\ngrid:\n#####\n#^?g#\n#####\n";
    TextMap map;
    ASSERT_TRUE(databuild::ParseTextMap("own.txt", legend, map, error)) << error;
    EXPECT_EQ(map.planes[1][1 * 64 + 2], 322);
    EXPECT_EQ(map.planes[0][1 * 64 + 3], 7);
    EXPECT_EQ(legend.at('g').object, 108);  // the shared legend is untouched

    std::ofstream("twice.txt") << "name: Twice\nnumber: 5\nlegend:\n? floor 1 floor a\n? floor 2 floor b\ngrid:\n#\n";
    EXPECT_FALSE(databuild::ParseTextMap("twice.txt", legend, map, error));
    EXPECT_EQ(error, "twice.txt:5: '?' is in the map's legend twice");
    std::ofstream("bad.txt") << "name: Bad\nnumber: 5\nlegend:\n? wall 1 0 x\ngrid:\n#\n";
    EXPECT_FALSE(databuild::ParseTextMap("bad.txt", legend, map, error));
    EXPECT_EQ(error, "bad.txt:4: expected: char plane0 plane1 plane2 description");
}

TEST(TextMaps, BadSourcesAreRefusedWithFileAndLine)
{
    databuild::Legend legend;
    std::string error;
    ASSERT_TRUE(databuild::LoadLegend(kMapSources + "/legend.txt", legend, error)) << error;
    struct Case {
        const char* text;
        const char* message;
    } cases[] = {
        {"name: A\nnumber: 1\ngrid:\n###\n#?#\n", "bad.txt:5: '?' is not in the legend"},
        {"name: A\nnumber: 1\ngrid:\n#.#\n.D.\n#.#\n", "bad.txt: the door at 1,1 needs walls on two opposite sides"},
        {"name: A\nnumber: 60\ngrid:\n#\n", "bad.txt: needs a name (up to 15 characters), a number 0..59 and a grid"},
        {"name: A\nnumber: 1\ncolour: 3\ngrid:\n#\n", "bad.txt:3: unknown setting 'colour'"},
    };
    testenv::ScratchDir dir;
    for (const auto& c : cases) {
        std::ofstream("bad.txt") << c.text;
        TextMap map;
        EXPECT_FALSE(databuild::ParseTextMap("bad.txt", legend, map, error));
        EXPECT_EQ(error, c.message);
    }
}

TEST_F(MapFileFixture, AddingOneTextFileAddsAMap)
{
    std::filesystem::copy(kMapSources, "maps");
    // 18 is a number the sample episode leaves empty.
    std::ofstream("maps/map18_annex.txt") << "name: Annex\nnumber: 18\ngrid:\n#####\n#>.s#\n#####\n";
    std::vector<TextMap> maps;
    std::string error;
    ASSERT_TRUE(databuild::LoadAllMaps("maps", maps, error)) << error;
    std::vector<uint8_t> head, data;
    databuild::MapFileBytes(maps, head, data);
    Start(head, data);
    ASSERT_NE(mapheaderseg[18], nullptr);
    CA_CacheMap(18);
    EXPECT_EQ(mapsegs[1][1 * 64 + 1], 20);
    EXPECT_EQ(mapsegs[1][1 * 64 + 3], 111);

    std::ofstream("maps/map08_twin.txt") << "name: Twin\nnumber: 18\ngrid:\n#\n";
    EXPECT_FALSE(databuild::LoadAllMaps("maps", maps, error));
    EXPECT_NE(error.find("map number 18 is also used by"), std::string::npos) << error;
}

TEST_F(MapFileFixture, HeaderAtOffsetZeroIsReadAndNegativeIsAbsent)
{
    // One map whose 38-byte header opens the file, its planes after it.
    std::vector<uint16_t> plane(4096, 0x0101);
    std::vector<uint16_t> expanded{8192};
    auto rlew = databuild::RlewCompress(plane, 0xFEFE);
    expanded.insert(expanded.end(), rlew.begin(), rlew.end());
    auto tessel = databuild::TesselCompress(expanded);
    Bytes packed;
    packed.u16(static_cast<unsigned>(expanded.size() * 2));
    packed.append(tessel);
    Bytes data;
    for (int p = 0; p < 3; p++)
        data.u32(38 + p * static_cast<uint32_t>(packed.size()));
    for (int p = 0; p < 3; p++)
        data.u16(static_cast<unsigned>(packed.size()));
    data.u16(64);
    data.u16(64);
    for (int i = 0; i < 16; i++)
        data.u8(i < 4 ? "Zero"[i] : 0);
    for (int p = 0; p < 3; p++)
        data.append(packed.data);
    Bytes head;
    head.u16(0xFEFE);
    head.u32(0);
    for (int i = 1; i < 60; i++)
        head.u32(0xFFFFFFFF);
    Start(head.data, data.data);
    ASSERT_NE(mapheaderseg[0], nullptr);
    EXPECT_STREQ(mapheaderseg[0]->name, "Zero");
    EXPECT_EQ(mapheaderseg[1], nullptr);
    CA_CacheMap(0);
    EXPECT_EQ(mapsegs[2][4095], 0x0101);
    EXPECT_EQ(testenv::ExpectQuit([] { CA_CacheMap(1); }).message, "CA_CacheMap: map 1 is not in gamemaps.qvd");
}

// Expands `words` (a Tessel stream) into `n` words, the rest left at 0xEEEE.
std::vector<uint16_t> Tessel(const std::vector<uint8_t>& stream, int n)
{
    std::vector<uint16_t> out(n + 4, 0xEEEE);
    CAL_TesselExpand(stream.data(), stream.size(), out.data(), n * 2, "test");
    out.resize(n);
    return out;
}

TEST(MapExpansion, TesselCopiesAndLiterals)
{
    // near copy distance 1 count 5 repeats the previous word five times
    EXPECT_EQ(Tessel({0x34, 0x12, 0x05, 0xA7, 0x01}, 6), (std::vector<uint16_t>(6, 0x1234)));
    // escaped literals keep their tag byte high
    EXPECT_EQ(Tessel({0x00, 0xA7, 0x55, 0x00, 0xA8, 0x66}, 2), (std::vector<uint16_t>{0xA755, 0xA866}));
    // far copy from word 0
    EXPECT_EQ(Tessel({1, 0, 2, 0, 0x02, 0xA8, 0, 0}, 4), (std::vector<uint16_t>{1, 2, 1, 2}));
    // a copy longer than what is left stops the expansion, keeping what came before
    EXPECT_EQ(Tessel({7, 0, 0x09, 0xA7, 0x01}, 4), (std::vector<uint16_t>{7, 0xEEEE, 0xEEEE, 0xEEEE}));
}

TEST(MapExpansion, RlewRunsAndPlainWords)
{
    std::vector<uint8_t> stream = {0x11, 0x00, 0xCD, 0xAB, 0x03, 0x00, 0x22, 0x00, 0xCC, 0xAB};
    std::vector<uint16_t> out(5);
    CA_RLEWexpand(stream.data(), stream.size(), out.data(), 10, 0xABCD, "test");
    EXPECT_EQ(out, (std::vector<uint16_t>{0x11, 0x22, 0x22, 0x22, 0xABCC}));
}

// The builder's packings and the game's expansions undo each other, also for
// words that look like tags: the run tag itself and both copy tags.
TEST(MapExpansion, PackedPlanesExpandToTheOriginal)
{
    std::vector<uint16_t> plane;
    for (int i = 0; i < 4096; i++) {
        const uint16_t tricky[] = {databuild::kRlewTag, 0xA700, 0xA7FF, 0xA801, static_cast<uint16_t>(i & 7)};
        plane.push_back(i % 97 < 40 ? 1 : i % 13 == 0 ? tricky[(i / 13) % 5] : static_cast<uint16_t>(i * 31 % 600));
    }
    std::vector<uint16_t> rlew{8192};
    auto packed = databuild::RlewCompress(plane, databuild::kRlewTag);
    rlew.insert(rlew.end(), packed.begin(), packed.end());
    auto tessel = databuild::TesselCompress(rlew);
    ASSERT_LT(tessel.size(), 8192u);

    std::vector<uint16_t> expanded(rlew.size());
    CAL_TesselExpand(tessel.data(), tessel.size(), expanded.data(), static_cast<int32_t>(rlew.size() * 2), "t");
    ASSERT_EQ(expanded, rlew);
    std::vector<uint16_t> out(4096);
    CA_RLEWexpand(reinterpret_cast<const byte*>(expanded.data() + 1), (expanded.size() - 1) * 2, out.data(), 8192,
                  databuild::kRlewTag, "t");
    EXPECT_EQ(out, plane);
}

TEST(MapExpansion, DamagedStreamsQuit)
{
    std::vector<uint16_t> out(8);
    struct Case {
        const char* what;
        bool tessel;
        std::vector<uint8_t> stream;
        const char* message;
    } cases[] = {
        {"near copy before the start", true, {1, 0, 0x02, 0xA7, 0x05}, "t: back-reference outside the expanded data"},
        {"near copy of distance 0", true, {1, 0, 0x02, 0xA7, 0x00}, "t: back-reference outside the expanded data"},
        {"far copy of unwritten words", true, {1, 0, 0x02, 0xA8, 0x05, 0}, "t: back-reference outside the expanded data"},
        {"stream ends inside a word", true, {1, 0, 2}, "t: compressed data ends early"},
        {"stream ends before the distance", true, {1, 0, 0x02, 0xA7}, "t: compressed data ends early"},
        {"stream too short for the plane", true, {1, 0}, "t: compressed data ends early"},
        {"run past the plane", false, {0xCD, 0xAB, 0x09, 0x00, 0x01, 0x00}, "t: a run goes past the end of the plane"},
        {"run without its value", false, {0xCD, 0xAB, 0x02, 0x00}, "t: run-length data ends early"},
        {"data short of the plane", false, {0x01, 0x00}, "t: run-length data ends early"},
    };
    for (const auto& c : cases) {
        auto ev = testenv::ExpectQuit([&] {
            if (c.tessel)
                CAL_TesselExpand(c.stream.data(), c.stream.size(), out.data(), 8, "t");
            else
                CA_RLEWexpand(c.stream.data(), c.stream.size(), out.data(), 8, 0xABCD, "t");
        });
        EXPECT_EQ(ev.message, c.message) << c.what;
    }
}

TEST_F(MapFileFixture, DamagedMapFilesQuitNamingTheFile)
{
    std::vector<TextMap> maps;
    std::string error;
    ASSERT_TRUE(databuild::LoadAllMaps(kMapSources, maps, error)) << error;
    std::vector<uint8_t> head, data;
    databuild::MapFileBytes(maps, head, data);
    const uint32_t headerAt = head[2] | head[3] << 8 | head[4] << 16;  // map 0
    auto patched = [](std::vector<uint8_t> bytes, size_t at, std::vector<uint8_t> with) {
        std::copy(with.begin(), with.end(), bytes.begin() + at);
        return bytes;
    };
    std::vector<uint8_t> shortHead(head.begin(), head.begin() + 100);
    ASSERT_GT(data.size(), 40u);
    std::vector<uint8_t> junk = data;
    std::fill(junk.begin() + 2, junk.begin() + 40, 0xA7);  // map 0 plane 0: copies from before the start

    EXPECT_EQ(QuitText(shortHead, data), "maphead.qvd: map header file is truncated (100 of 242 bytes)");
    EXPECT_EQ(QuitText(patched(head, 2, {0xF0, 0xFF, 0, 0}), data),
              "gamemaps.qvd: header of map 0 at 65520 lies past the end of the file");
    EXPECT_EQ(QuitText(head, patched(data, headerAt, {0xF0, 0xFF, 0, 0})),
              "gamemaps.qvd: plane 0 of map 0 lies outside the file");
    EXPECT_EQ(QuitText(head, junk, 0), "gamemaps.qvd: map 0 plane 0: back-reference outside the expanded data");
    EXPECT_EQ(QuitText(head, patched(data, 0, {1, 0}), 0), "gamemaps.qvd: map 0 plane 0: the expanded size 1 is too small");
    std::filesystem::remove("gamemaps.qvd");
    EXPECT_EQ(testenv::ExpectQuit([] { CAL_SetupMapFile(); }).message, "Can't open gamemaps.qvd!\n");
    std::filesystem::remove("maphead.qvd");
    EXPECT_EQ(testenv::ExpectQuit([] { CAL_SetupMapFile(); }).message, "Can't open maphead.qvd!\n");
}

} // namespace
