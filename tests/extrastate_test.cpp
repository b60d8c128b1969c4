// The extra per-level state: its records, the sticky modes, and its section
// of the saved game.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "engine/tq_filecrc.h"
#include "play/tq_extrastate.h"
#include "vxlib/vx_stream.h"

namespace {

using ExtraState::StickyMode::e;
namespace Mode = ExtraState::StickyMode;

// Removing an id takes only the first match out of an arrow list, so {3, 5, 3} becomes {5, 3}. A
// target equal to the id drops to 0, other targets stay, and the record under the id is erased.
TEST(ExtraState, RemovingAnObjectReleasesItEverywhere)
{
    ExtraState::World world;
    world.objs[0].sticky.oids = {3, 5, 3};
    world.objs[5].sticky.targetOid = 3;
    world.objs[7].sticky.targetOid = 4;
    world.objs[3].sticky.oids = {5};
    world.removeObj(3);
    EXPECT_EQ(world.objs[0].sticky.oids, (std::vector<int>{5, 3}));
    EXPECT_EQ(world.objs[5].sticky.targetOid, 0);
    EXPECT_EQ(world.objs[7].sticky.targetOid, 4);
    EXPECT_EQ(world.objs.count(3), 0u);
}

// cycle wraps from the last mode to the first, while hasNext and next count forward without
// wrapping: two on from timed is remote, but two on from proximity is past the end.
TEST(ExtraState, StickyModesCycleAndRefuseStrangers)
{
    EXPECT_EQ(Mode::cycle(Mode::timed), Mode::proximity);
    EXPECT_EQ(Mode::cycle(Mode::proximity), Mode::remote);
    EXPECT_EQ(Mode::cycle(Mode::remote), Mode::timed);
    EXPECT_TRUE(Mode::hasNext(Mode::timed, 2));
    EXPECT_FALSE(Mode::hasNext(Mode::proximity, 2));
    EXPECT_EQ(Mode::next(Mode::timed, 2), Mode::remote);
    EXPECT_THROW(Mode::next(Mode::remote, 1), Mode::ParseException);
    try {
        // A step of 0 moves nowhere, so the exception can come only from the starting value, which
        // is none of the modes.
        Mode::hasNext(e(7), 0);
        ADD_FAILURE() << "no exception";
    } catch (const Mode::ParseException& x) {
        EXPECT_STREQ(x.what(), "out of range");
    }
    EXPECT_STREQ(Mode::strs[Mode::remote], "remote");
}

TEST(ExtraState, SpotsOffTheMapAreNeverMarked)
{
    ExtraState::World world;
    // Each pair lies one step outside a different edge of the 64 by 64 map.
    for (auto [x, y] : {std::pair{-1, 0}, {0, -1}, {64, 5}, {5, 64}})
        world.setDeadEnemyInSpot(x, y);
    // Comparing the whole grid with a fresh one also catches a mark that lands on another spot, as
    // a row overrun in a flat array would.
    EXPECT_EQ(std::memcmp(world.deadEnemyInSpot, ExtraState::World().deadEnemyInSpot, 4096), 0);
    world.setDeadEnemyInSpot(63, 0);
    EXPECT_TRUE(world.queryDeadEnemyInSpot(63, 0));
    // With (63, 0) marked, its mirror must stay clear, which shows that x and y are not swapped.
    EXPECT_FALSE(world.queryDeadEnemyInSpot(0, 63));
    EXPECT_FALSE(world.queryDeadEnemyInSpot(64, 0));
    EXPECT_FALSE(world.queryDeadEnemyInSpot(-1, -1));
}

// Counts what passes through a sink.
struct CountingSink : FileCrc::Obj {
    size_t bytes = 0;
    CountingSink() : FileCrc::Obj(0) {}
    void update(void* data, size_t size) override
    {
        bytes += size;
        // The bytes are passed on after counting, so cur() still gives a real checksum to compare.
        FileCrc::Obj::update(data, size);
    }
};

TEST(DronePersistence, ABareRecordOf1124BytesAllThroughTheSink)
{
    std::unique_ptr<FILE, int (*)(FILE*)> file(std::tmpfile(), std::fclose);
    Drone::Persistence::Obj drone;
    drone.twistAngle = 12.5;
    drone.walkPlaneNum = 4;
    drone.tiltNormal.v[3] = 1;
    drone.walkPlane.p[1].v[2] = -1;
    CountingSink sink;
    {
        vxlib::Stream out(file.get(), vxlib::StreamDirection::out, vxlib::StreamFormat::binary, &sink);
        Drone::Persistence::serialize(out, drone);
    }
    // File length and sink count must agree: a field written past the sink would be saved without
    // being covered by the checksum.
    EXPECT_EQ(std::ftell(file.get()), 1124);
    EXPECT_EQ(sink.bytes, 1124u);

    // Besides returning to the start, C requires a repositioning call between writing and reading
    // the same FILE.
    std::rewind(file.get());
    Drone::Persistence::Obj back;
    CountingSink in;
    vxlib::Stream stream(file.get(), vxlib::StreamDirection::in, vxlib::StreamFormat::binary, &in);
    Drone::Persistence::serialize(stream, back);
    EXPECT_EQ(back.twistAngle, 12.5);
    EXPECT_EQ(back.walkPlaneNum, 4);
    EXPECT_EQ(back.tiltNormal.v[3], 1);
    EXPECT_EQ(back.walkPlane.p[1].v[2], -1);
    // Nothing here sets this element; its 1 comes from the record's default construction.
    EXPECT_EQ(back.xform.mat.at(3, 3), 1);
    // Both sinks start from 0, so equal sums mean that reading fed the checksum the same data as
    // writing.
    EXPECT_EQ(in.cur(), sink.cur());
}

// A world of one record with no arrows: its section byte by byte.
struct Section : testing::Test {
    ExtraState::World world;
    std::string bytes;
    int32_t sum = 0;

    void SetUp() override
    {
        ExtraState::Obj& arrow = world.objs[9];
        arrow.sticky.targetOid = 4;
        arrow.sticky.mode = Mode::proximity;
        arrow.sticky.timeElapsed = 1.5;
        arrow.ninja.t = 0.75;
        world.objs[0].sticky.oids = {9, 2};
        world.veltraneContainer = {2, 5};
        world.blinkingLights = {0.5, 3};
        world.campAlert = {false, true};
        world.setDeadEnemyInSpot(10, 20);
        std::unique_ptr<FILE, int (*)(FILE*)> file(std::tmpfile(), std::fclose);
        // Load starts its sink from the same 100; with another start value the two sums could not
        // be compared.
        FileCrc::Obj sink(100);
        // A fatal failure in SetUp makes googletest skip the test body, so no test runs on an
        // empty section.
        ASSERT_TRUE(world.save(file.get(), sink));
        sum = sink.cur();
        bytes.resize(size_t(std::ftell(file.get())));
        std::rewind(file.get());
        ASSERT_EQ(std::fread(bytes.data(), 1, bytes.size(), file.get()), bytes.size());
    }

    // Loads `data` over a world holding one marker record.
    bool Load(const std::string& data, ExtraState::World& into, int32_t* loadedSum = nullptr)
    {
        std::unique_ptr<FILE, int (*)(FILE*)> file(std::tmpfile(), std::fclose);
        std::fwrite(data.data(), 1, data.size(), file.get());
        std::rewind(file.get());
        FileCrc::Obj sink(100);
        const bool ok = into.load(file.get(), sink);
        // The sum is handed out even when the load was refused, so it means something only
        // together with a true result.
        if (loadedSum)
            *loadedSum = sink.cur();
        return ok;
    }
};

TEST_F(Section, ALoadedWorldIsTheSavedOne)
{
    // Entry 0: key, target, two arrows, flag, mode, time, jump, drone (1124).
    const size_t entry0 = 4 + 4 + 4 + 8 + 1 + 4 + 8 + 40 + 1124;
    // Record 9 has no arrows, so it is 8 bytes shorter than record 0: 1189 against 1197. With the
    // 4-byte record count and the tail, the section comes to 6508 bytes.
    const size_t entry9 = 4 + 4 + 4 + 1 + 4 + 8 + 40 + 1124;
    EXPECT_EQ(bytes.size(), 4 + entry0 + entry9 + 8 + 12 + 2 + 4096);

    ExtraState::World back;
    int32_t loadedSum = 0;
    ASSERT_TRUE(Load(bytes, back, &loadedSum));
    EXPECT_EQ(loadedSum, sum);
    ASSERT_EQ(back.objs.size(), 2u);
    EXPECT_EQ(back.objs[0].sticky.oids, (std::vector<int>{9, 2}));
    const ExtraState::ObjSticky& arrow = back.objs[9].sticky;
    EXPECT_EQ(arrow.targetOid, 4);
    EXPECT_EQ(arrow.mode, Mode::proximity);
    EXPECT_EQ(arrow.timeElapsed, 1.5);
    EXPECT_FALSE(arrow.detonate);
    EXPECT_EQ(back.objs[9].ninja.t, 0.75);
    EXPECT_EQ(back.veltraneContainer.destroyed, 2);
    EXPECT_EQ(back.veltraneContainer.total, 5);
    EXPECT_EQ(back.blinkingLights.intensity, 0.5);
    EXPECT_EQ(back.blinkingLights.lastPatternNum, 3);
    EXPECT_FALSE(back.campAlert.tripped);
    EXPECT_TRUE(back.campAlert.enabled);
    EXPECT_EQ(std::memcmp(back.deadEnemyInSpot, world.deadEnemyInSpot, 4096), 0);
}

TEST_F(Section, ADamagedSectionIsRefusedAndChangesNothing)
{
    // Entry 0 lies first: count, key 0, target, arrow count, arrows 9 and 2,
    // flag, mode; entry 9 follows its drone record.
    const size_t oidsCount = 12, mode0 = 4 + 4 + 4 + 4 + 8 + 1;
    const size_t key9 = 4 + 4 + 4 + 4 + 8 + 1 + 4 + 8 + 40 + 1124;
    const size_t spots = bytes.size() - 4096;
    // Copies the number's four bytes in the machine's own order; the explicit length keeps zero
    // bytes in the string.
    auto int32 = [](int32_t v) { return std::string(reinterpret_cast<const char*>(&v), 4); };
    const struct {
        const char* what;
        size_t offset;
        std::string with;
    } cases[] = {
        {"more records than objects", 0, int32(2501)},
        {"a count past the file", 0, int32(40)},
        {"more arrows than objects", oidsCount, int32(-1)},
        {"a mode not in the table", mode0, int32(3)},
        {"a negative mode", mode0, int32(-1)},
        {"a key past the object list", key9, int32(2500)},
        {"a negative arrow", oidsCount + 4, int32(-2)},
        {"a spot flag of 2", spots + 100, std::string(1, '\x02')},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::string damaged = bytes;
        // As many bytes are replaced as are put in, so everything after the damage keeps its
        // offset.
        damaged.replace(c.offset, c.with.size(), c.with);
        ExtraState::World into;
        into.objs[42].sticky.targetOid = 7;
        EXPECT_FALSE(Load(damaged, into));
        // The size is checked first because the lookup by key below would itself create a missing
        // record 42.
        ASSERT_EQ(into.objs.size(), 1u);
        EXPECT_EQ(into.objs[42].sticky.targetOid, 7);
    }
    // The cuts leave nothing, half the record count, the first record alone, all but one byte of
    // what precedes the spots, and all but the last byte of the section.
    for (size_t cut : {size_t(0), size_t(2), key9, spots - 1, spots + 4095}) {
        SCOPED_TRACE(cut);
        ExtraState::World into;
        EXPECT_FALSE(Load(bytes.substr(0, cut), into));
    }
}

} // namespace
