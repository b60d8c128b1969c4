#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <vector>

#include "lighting/lt_persist.h"
#include "lighting/lt_world.h"
#include "tests/support/scratch_dir.h"
#include "tests/support/test_env.h"

using namespace lighting;
using namespace lighting::Persistence;

namespace {

constexpr uint32_t kIndexBytes = 180224;

std::vector<unsigned char> Pattern(int resLog2, int seed)
{
    std::vector<unsigned char> s(size_t(1) << (2 * resLog2));
    for (size_t i = 0; i < s.size(); i++)
        s[i] = static_cast<unsigned char>(i * 7 + seed);
    return s;
}

uint32_t Size(DualFile& df)
{
    df.seekEnd();
    return df.offset();
}

// Reads the surface back through the index and checks every luxel.
void ExpectStored(File& f, int tileNum, SurfFace::e face, int resLog2, int seed)
{
    LuxelPos lp(tileNum, face);
    ASSERT_TRUE(f.getSurfResLog2(lp)) << "tile " << tileNum << " face " << face;
    ASSERT_EQ(lp.lodResLog2, resLog2);
    ASSERT_EQ(lp.lodRes, 1 << resLog2);
    const auto want = Pattern(resLog2, seed);
    for (int u = 0; u < lp.lodRes; u++)
        for (int v = 0; v < lp.lodRes; v++) {
            lp.u = u;
            lp.v = v;
            unsigned char shade = 0;
            ASSERT_TRUE(f.getShade(lp, shade));
            ASSERT_EQ(shade, want[luxelPosToIndex(u, v, resLog2)]);
            ASSERT_EQ(lp.fileSurf[luxelPosToIndex(u, v, resLog2)], shade);
        }
}

bool Stored(File& f, int tileNum, SurfFace::e face)
{
    LuxelPos lp(tileNum, face);
    return f.getSurfResLog2(lp);
}

std::vector<uint8_t> ReadWhole(const std::string& path)
{
    SystemFile sf(path, "rb");
    std::vector<uint8_t> data;
    if (sf.isOpen())
        sf.readAllData(data);
    return data;
}

void Fill(DualFile& df, const std::vector<uint8_t>& bytes)
{
    if (!bytes.empty())
        df.writeTo(bytes.data(), 1, int(bytes.size()), 0);
}

void Put32(std::vector<uint8_t>& b, uint32_t off, uint32_t v)
{
    for (int i = 0; i < 4; i++)
        b[off + i] = uint8_t(v >> (8 * i));
}

uint32_t Get32(const std::vector<uint8_t>& b, uint32_t off)
{
    return b[off] | (b[off + 1] << 8) | (b[off + 2] << 16) | (uint32_t(b[off + 3]) << 24);
}

} // namespace

TEST(LightmapFile, StoresAndReadsBackInMemory)
{
    DualFile df;
    File f(&df);
    // Looking up in an empty file writes nothing.
    EXPECT_EQ(f.getSurfOffset(LuxelPos(5, SurfFace::top), false), 0u);
    EXPECT_EQ(Size(df), 0u);
    LuxelPos never(5, SurfFace::top);
    unsigned char shade = 0;
    EXPECT_FALSE(f.getShade(never, shade));
    EXPECT_FALSE(f.slowAccess());

    f.putSurf(LuxelPos(5, SurfFace::top), Pattern(3, 1), 3);
    EXPECT_EQ(Size(df), kIndexBytes + 4 + 64);
    EXPECT_EQ(f.getSurfOffset(LuxelPos(5, SurfFace::top), false), kIndexBytes);
    f.putSurf(LuxelPos(4095, SurfFace::sprite), Pattern(6, 2), 6);
    EXPECT_EQ(Size(df), kIndexBytes + 4 + 64 + 4 + 4096);
    EXPECT_EQ(df.readDf<uint32_t>(File::whichOffset(4095, SurfFace::sprite) * 4), kIndexBytes + 68);

    ExpectStored(f, 5, SurfFace::top, 3, 1);
    ExpectStored(f, 4095, SurfFace::sprite, 6, 2);
    EXPECT_FALSE(Stored(f, 5, SurfFace::bottom));

    // The same size again is overwritten in place; a larger one moves to the
    // end rather than running into the surface after it.
    f.putSurf(LuxelPos(5, SurfFace::top), Pattern(3, 9), 3);
    EXPECT_EQ(Size(df), kIndexBytes + 68 + 4100);
    f.putSurf(LuxelPos(5, SurfFace::top), Pattern(4, 3), 4);
    EXPECT_EQ(Size(df), kIndexBytes + 68 + 4100 + 4 + 256);
    ExpectStored(f, 5, SurfFace::top, 4, 3);
    ExpectStored(f, 4095, SurfFace::sprite, 6, 2);
}

TEST(LightmapFile, ShadesStayReadableAcrossStores)
{
    DualFile df;
    File f(&df);
    f.putSurf(LuxelPos(1, SurfFace::east), Pattern(3, 4), 3);
    LuxelPos held(1, SurfFace::east);
    ASSERT_TRUE(f.getSurfResLog2(held));
    // Enough stores to move the memory copy; shades come from the offset,
    // never from a pointer kept across the stores.
    for (int t = 100; t < 140; t++)
        f.putSurf(LuxelPos(t, SurfFace::bottom), Pattern(6, t), 6);
    held.u = 7;
    held.v = 2;
    unsigned char shade = 0;
    ASSERT_TRUE(f.getShade(held, shade));
    EXPECT_EQ(shade, Pattern(3, 4)[luxelPosToIndex(7, 2, 3)]);
    ExpectStored(f, 1, SurfFace::east, 3, 4);
}

// Little-endian values whole inside the bytes, cut short at the end (the
// missing high bytes read as 0), and the position each read leaves. With a
// disk file a short read goes to the disk, which fails, so it reads only
// whole values there.
TEST(LightmapFile, ReadsValuesUpToTheEndAndLeavesThePositionAfterThem)
{
    testenv::ScratchDir dir;
    auto* sf = new SystemFile("r.qvd", "w+b");
    ASSERT_TRUE(sf->isOpen());
    DualFile mem;
    auto* disk = new DualFile(sf);
    const std::vector<uint8_t> bytes = {1, 2, 3, 4, 5, 6};
    Fill(mem, bytes);
    Fill(*disk, bytes);
    struct Case {
        uint32_t off, value, after;
    };
    for (const Case c : {Case{0, 0x04030201, 4}, Case{2, 0x06050403, 6}, Case{3, 0x060504, 6}, Case{6, 0, 6}}) {
        for (DualFile* df : {&mem, disk}) {
            if (df->sf && c.off + 4 > bytes.size())
                continue;
            EXPECT_EQ(df->readDf<uint32_t>(c.off), c.value) << "at " << c.off;
            EXPECT_EQ(df->offset(), c.after) << "at " << c.off;
            if (df->sf) {
                EXPECT_EQ(df->sf->offset(), c.after) << "disk at " << c.off;
            }
        }
    }
    EXPECT_EQ(mem.readDf<uint16_t>(4), 0x0605);
    EXPECT_EQ(mem.readDf<int32_t>(1), 0x05040302);
    delete sf;
    delete disk;
}

TEST(LightmapFile, RoundTripsOnDisk)
{
    testenv::ScratchDir dir;
    EXPECT_FALSE(fileExists("3.qvd"));
    {
        auto* sf = new SystemFile("3.qvd", "w+b");
        ASSERT_TRUE(sf->isOpen());
        auto* df = new DualFile(sf);
        File f(df);
        EXPECT_TRUE(f.slowAccess());
        f.putSurf(LuxelPos(130, SurfFace::north), Pattern(5, 6), 5);
        f.putSurf(LuxelPos(0, SurfFace::bottom), Pattern(3, 8), 3);
        ExpectStored(f, 130, SurfFace::north, 5, 6);
        delete sf;  // the owner closes the disk file before the dual file
        delete df;
    }
    EXPECT_TRUE(fileExists("3.qvd"));
    EXPECT_EQ(std::filesystem::file_size("3.qvd"), kIndexBytes + 4 + 1024 + 4 + 64);

    DualFile df;
    Fill(df, ReadWhole("3.qvd"));
    File f(&df);
    ExpectStored(f, 130, SurfFace::north, 5, 6);
    ExpectStored(f, 0, SurfFace::bottom, 3, 8);
    EXPECT_FALSE(Stored(f, 131, SurfFace::north));
}

TEST(LightmapFile, DamagedFilesKeepTheirGoodSurfaces)
{
    // A good file with two surfaces; each case damages a third entry.
    DualFile good;
    {
        File f(&good);
        f.putSurf(LuxelPos(10, SurfFace::west), Pattern(3, 1), 3);
        f.putSurf(LuxelPos(20, SurfFace::south), Pattern(4, 2), 4);
    }
    std::vector<uint8_t> base = good.rf.cache;
    const uint32_t size = uint32_t(base.size());
    const uint32_t badEntry = File::whichOffset(30, SurfFace::top) * 4;
    const uint32_t firstSurf = kIndexBytes;

    struct Case {
        const char* what;
        uint32_t entry;  // offset stored in the damaged entry
        bool cutTail;    // a 64x64 surface whose shades stop short at the end
    } cases[] = {
        {"past the end", size + 10, false},
        {"at the end", size, false},
        {"inside the index", 8, false},
        {"size field cut", size - 2, false},
        {"huge offset", 0xFFFFFFF0u, false},
        {"surface cut", size, true},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> bytes = base;
        Put32(bytes, badEntry, c.entry);
        if (c.cutTail) {
            bytes.resize(size + 4 + 1000, 0);
            Put32(bytes, size, 6);
        }
        DualFile df;
        Fill(df, bytes);
        testing::internal::CaptureStdout();
        File f(&df);
        const std::string out = testing::internal::GetCapturedStdout();
        EXPECT_NE(out.find("damaged"), std::string::npos) << c.what;
        EXPECT_FALSE(Stored(f, 30, SurfFace::top)) << c.what;
        ExpectStored(f, 10, SurfFace::west, 3, 1);
        ExpectStored(f, 20, SurfFace::south, 4, 2);
        // The surface can be stored again, at the end.
        f.putSurf(LuxelPos(30, SurfFace::top), Pattern(3, 5), 3);
        ExpectStored(f, 30, SurfFace::top, 3, 5);
    }

    // Bad sizes in a stored surface: only that surface is dropped.
    for (int32_t resLog2 : {2, 7, -1, 0x7FFFFFFF, 0}) {
        std::vector<uint8_t> bytes = base;
        Put32(bytes, firstSurf, uint32_t(resLog2));
        DualFile df;
        Fill(df, bytes);
        testing::internal::CaptureStdout();
        File f(&df);
        testing::internal::GetCapturedStdout();
        EXPECT_FALSE(Stored(f, 10, SurfFace::west)) << resLog2;
        ExpectStored(f, 20, SurfFace::south, 4, 2);
    }

    // A file too short for its index holds nothing and is rebuilt on a store.
    for (uint32_t len : {1u, 100u, kIndexBytes - 1}) {
        DualFile df;
        Fill(df, std::vector<uint8_t>(base.begin(), base.begin() + len));
        testing::internal::CaptureStdout();
        File f(&df);
        EXPECT_NE(testing::internal::GetCapturedStdout().find("too short"), std::string::npos);
        EXPECT_FALSE(Stored(f, 10, SurfFace::west));
        f.putSurf(LuxelPos(11, SurfFace::top), Pattern(3, 3), 3);
        EXPECT_EQ(Size(df), kIndexBytes + 68);
        ExpectStored(f, 11, SurfFace::top, 3, 3);
    }
}

namespace {

// A disk file that dies after `budget` more bytes, as a killed run would.
struct DyingFile : SystemFile {
    size_t budget;
    DyingFile(const std::string& path, size_t budget_) : SystemFile(path, "w+b"), budget(budget_) {}
    void writeData(const void* p, int size, int count) override
    {
        const size_t n = size_t(size) * size_t(count);
        if (n > budget)
            throw Exception("killed");
        budget -= n;
        SystemFile::writeData(p, size, count);
    }
};

} // namespace

TEST(LightmapFile, InterruptedStoreLeavesNoEntryPastTheEnd)
{
    testenv::ScratchDir dir;
    const uint32_t entryAt = File::whichOffset(7, SurfFace::north) * 4;
    for (size_t cut : {0u, 3u, 4u, 40u, 68u, 71u, 72u}) {
        {
            auto* sf = new DyingFile("7.qvd", kIndexBytes + cut);
            DualFile df(sf);
            File f(&df);
            try {
                f.putSurf(LuxelPos(7, SurfFace::north), Pattern(3, 1), 3);
            } catch (const Exception&) {
            }
            delete sf;
        }
        const auto bytes = ReadWhole("7.qvd");
        ASSERT_GE(bytes.size(), kIndexBytes) << cut;
        const uint32_t entry = Get32(bytes, entryAt);
        EXPECT_TRUE(entry == 0 || uint64_t(entry) + 68 <= bytes.size()) << "cut after " << cut;
        EXPECT_EQ(entry != 0, cut >= 72) << cut;
    }
}

TEST(LightmapFile, FileLayerErrors)
{
    RamFile rf;
    rf.writeData("abcd", 1, 4);
    EXPECT_EQ(rf.offset(), 4u);
    rf.seekTo(4);  // the end itself is allowed
    try {
        rf.seekTo(5);
        ADD_FAILURE() << "seek past the end";
    } catch (const Exception& e) {
        EXPECT_EQ(e.s, "seekTo went beyond end of file");
    }
    char buf[8] = {};
    rf.seekTo(2);
    rf.readData(buf, 1, 8);  // reads what is left
    EXPECT_EQ(std::string(buf), "cd");
    EXPECT_EQ(rf.offset(), 4u);

    testenv::ScratchDir dir;
    SystemFile missing("nothing/here.qvd", "rb");
    EXPECT_FALSE(missing.isOpen());
    DualFile df(&missing);
    EXPECT_FALSE(df.isOpen());
    EXPECT_TRUE(DualFile().isOpen());
}
