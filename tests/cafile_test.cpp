/*
 * Runs the loader, the archive search and the file writer on real files in a scratch directory
 * that the fixture makes empty for each of its tests. Member builds archive entries in memory, Put
 * stores the image, and FromArchive searches it and returns the text or a marker, so a test
 * controls each byte the search walks over. The last two tests do without the fixture: one catches
 * the quit of CA_CannotOpen, the other reads an archive from the test data.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

#include "engine/qe_cafile.h"
#include "tests/support/test_env.h"

namespace {

namespace fs = std::filesystem;

class CaFile : public testing::Test {
protected:
    void SetUp() override
    {
        // The process id and the test name keep parallel runs apart; sharing a directory, one
        // test's cleanup would delete the other's files.
        dir = fs::temp_directory_path() /
              ("vantor_cafile_" + std::to_string(getpid()) + "_" +
               testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    std::string Path(const std::string& name) const { return (dir / name).string(); }

    // The explicit length keeps NUL bytes in the image. A failed ASSERT_NE returns from Put only,
    // so the calling test goes on.
    void Put(const std::string& name, const std::string& bytes) const
    {
        std::FILE* f = std::fopen(Path(name).c_str(), "wb");
        ASSERT_NE(f, nullptr);
        std::fwrite(bytes.data(), 1, bytes.size(), f);
        std::fclose(f);
    }

    // Loads through the archive routine; "<none>" when it fails.
    std::string FromArchive(const std::string& archive, const std::string& name)
    {
        // Starts from a junk pointer to show that a failed load sets it to null and doesn't just
        // leave it alone.
        void* buffer = reinterpret_cast<void*>(1);
        int32_t length = -1;
        if (!CA_LoadArchiveFile(Path(archive).c_str(), Path(name).c_str(), &buffer, &length)) {
            EXPECT_EQ(buffer, nullptr);
            return "<none>";
        }
        std::string s(static_cast<char*>(buffer), static_cast<size_t>(length));
        // The loader adds a NUL that its length doesn't count: "log text" gives length 8, and
        // index 8 is read here.
        EXPECT_EQ(static_cast<char*>(buffer)[length], '\0');
        std::free(buffer);
        return s;
    }

    fs::path dir;
};

// One archive entry: the name and its NUL, four size bytes with the lowest first, then the
// contents. The size may disagree with the contents, as the damaged images need; 500 is stored as
// F4 01 00 00 and -1 as four FF bytes.
std::string Member(const std::string& name, const std::string& bytes, int32_t size)
{
    std::string out = name;
    out.push_back('\0');
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<char>((static_cast<uint32_t>(size) >> (8 * i)) & 0xFF));
    return out + bytes;
}
std::string Member(const std::string& name, const std::string& bytes)
{
    return Member(name, bytes, static_cast<int32_t>(bytes.size()));
}

TEST_F(CaFile, LoadsWholeFiles)
{
    // The length must be given, since a plain literal would end at its embedded NUL.
    Put("data.bin", std::string("ab\0cd", 5));
    void* buffer = nullptr;
    int32_t length = 0;
    ASSERT_TRUE(CA_LoadFile(Path("data.bin").c_str(), &buffer, &length));
    EXPECT_EQ(length, 5);
    EXPECT_EQ(std::string(static_cast<char*>(buffer), 5), std::string("ab\0cd", 5));
    std::free(buffer);

    Put("empty.bin", "");
    buffer = reinterpret_cast<void*>(1);
    EXPECT_FALSE(CA_LoadFile(Path("empty.bin").c_str(), &buffer));
    EXPECT_EQ(buffer, nullptr);
    EXPECT_FALSE(CA_LoadFile(Path("missing.bin").c_str(), &buffer));
    EXPECT_FALSE(CA_LoadFile(dir.string().c_str(), &buffer));  // a directory is not a file
    EXPECT_EQ(buffer, nullptr);
}

TEST_F(CaFile, ArchiveMembersAndLooseFiles)
{
    // Member names are the full paths the loader is asked for.
    std::string help = Path("helpart.qvd"), log = Path("log011.qvd"), blank = Path("blank.qvd");
    // The lone NUL at the end is an empty name, which marks the end of the archive. The size 0
    // member sits before the log, so the search must also step over an entry without contents.
    Put("arc.qvd", Member(help, "archived help") + Member(blank, "") + Member(log, "log text") + '\0');
    EXPECT_EQ(FromArchive("arc.qvd", "log011.qvd"), "log text");
    EXPECT_EQ(FromArchive("arc.qvd", "blank.qvd"), "");  // size 0 is found
    EXPECT_EQ(FromArchive("arc.qvd", "log012.qvd"), "<none>");
    EXPECT_EQ(FromArchive("arc.qvd", "log01"), "<none>");  // names match exactly
    EXPECT_EQ(FromArchive("arc.qvd", "helpart.qvd"), "archived help");
    Put("helpart.qvd", "loose help");
    EXPECT_EQ(FromArchive("arc.qvd", "helpart.qvd"), "loose help");  // the loose file wins
    EXPECT_EQ(FromArchive("no-archive.qvd", "log011.qvd"), "<none>");
}

TEST_F(CaFile, DamagedArchivesFindNothing)
{
    std::string log = Path("log011.qvd");
    struct Case {
        const char* what;
        std::string image;
    };
    // The cut size field has two of its four bytes. The lying member claims 0x7FFFFFF0 bytes but
    // has three, so stepping over it leaves the file and "hidden" must not be found.
    const Case cases[] = {
        {"size runs past the end", Member(log, "short", 500) + '\0'},
        {"negative size", Member(log, "x", -1) + '\0'},
        {"size field cut", log + std::string("\0\x05\x00", 3)},
        {"name without its NUL", log},
        {"skipped member lies", Member(Path("other"), "abc", 0x7FFFFFF0) + Member(log, "hidden") + '\0'},
        {"no end marker", Member(Path("other"), "abc")},
    };
    for (const Case& c : cases) {
        Put("bad.qvd", c.image);
        EXPECT_EQ(FromArchive("bad.qvd", "log011.qvd"), "<none>") << c.what;
    }
    // without the end marker a member before the end is still found
    Put("open.qvd", Member(log, "found"));
    EXPECT_EQ(FromArchive("open.qvd", "log011.qvd"), "found");
}

TEST_F(CaFile, WriteReplacesTheWholeFile)
{
    std::string path = Path("demo0.qvd");
    // Written first, so that a writer which kept the old tail would load back 100 bytes, not 5.
    std::string longer(100, 'L');
    ASSERT_TRUE(CA_WriteFile(path.c_str(), longer.data(), 100));
    ASSERT_TRUE(CA_WriteFile(path.c_str(), "short", 5));
    void* buffer = nullptr;
    int32_t length = 0;
    ASSERT_TRUE(CA_LoadFile(path.c_str(), &buffer, &length));
    EXPECT_EQ(std::string(static_cast<char*>(buffer), static_cast<size_t>(length)), "short");
    std::free(buffer);

    struct stat st{};
    ASSERT_EQ(stat(path.c_str(), &st), 0);
    // Only the owner's bits and the execute bits are checked, as the rest depend on the umask.
    EXPECT_EQ(st.st_mode & 0700, 0600);
    EXPECT_EQ(st.st_mode & 0111, 0);

    EXPECT_FALSE(CA_WriteFile(Path("no/such/dir/file").c_str(), "x", 1));
    EXPECT_FALSE(CA_WriteFile(path.c_str(), "x", 0));
    EXPECT_TRUE(fs::exists(path));
}

TEST(CaCannotOpen, QuitsWithTheNameAsText)
{
    // The %s must come out unchanged, which fails if the name is ever used as a format string.
    auto event = testenv::ExpectQuit([] { CA_CannotOpen("vswap.%s"); });
    EXPECT_EQ(event.message, "Can't open vswap.%s!\n");
    EXPECT_EQ(event.exitCode, 1);
}

TEST(CaSampleData, LogArchiveHoldsTheLogArticles)
{
    // Bare names, as this archive stores them; a loose file of the same name in the working
    // directory would be loaded first.
    for (const char* name : {"log011.qvd", "log012.qvd", "log013.qvd", "log014.qvd"}) {
        void* buffer = nullptr;
        int32_t length = 0;
        ASSERT_TRUE(CA_LoadArchiveFile(testenv::DataPath("logarchive.qvd").c_str(), name, &buffer, &length)) << name;
        std::string text(static_cast<char*>(buffer), static_cast<size_t>(length));
        std::free(buffer);
        EXPECT_EQ(text.rfind("^P", 0), 0u) << name;
        EXPECT_NE(text.find("^E"), std::string::npos) << name;
    }
}

} // namespace
