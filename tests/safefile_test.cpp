// Writing a file through a temporary beside it: a failure leaves the old file.
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <gtest/gtest.h>

#include "engine/tq_safefile.h"
#include "tests/support/scratch_dir.h"

namespace {

// Reads in binary so that the bytes compare unchanged; a file that cannot be opened gives an empty
// string.
std::string Contents(const char* path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Counts the entries of the current directory, so a leftover temporary shows up as one too many.
int FilesHere()
{
    int n = 0;
    for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator("."))
        ++n;
    return n;
}

} // namespace

TEST(SafeWriteFile, ReplacesTheFileOnlyWhenEveryStepSucceeds)
{
    testenv::ScratchDir dir;
    // The unnamed stream closes at the end of the statement, so the old text is on disk before the
    // first write.
    std::ofstream("slot") << "old game";
    auto writeNew = [](FILE* f) { return std::fputs("new game", f) >= 0; };

    EXPECT_FALSE(SafeWriteFile("slot", [](FILE* f) { std::fputs("half", f); return false; }));
    EXPECT_EQ(Contents("slot"), "old game");

    // The hook is global, so it is cleared again before the writes that must succeed.
    safefile::failBeforeRename = [](const std::string&) { return false; };
    EXPECT_FALSE(SafeWriteFile("slot", writeNew));
    safefile::failBeforeRename = nullptr;
    EXPECT_EQ(Contents("slot"), "old game");
    EXPECT_EQ(FilesHere(), 1);  // no temporary left behind

    EXPECT_TRUE(SafeWriteFile("slot", writeNew));
    EXPECT_EQ(Contents("slot"), "new game");
    EXPECT_TRUE(SafeWriteFile("fresh", writeNew));
    EXPECT_EQ(Contents("fresh"), "new game");
    EXPECT_EQ(FilesHere(), 2);

    EXPECT_FALSE(SafeWriteFile("no/such/dir/slot", writeNew));
}

TEST(SafeWriteFile, ADiskThatFillsUpLeavesTheOldFile)
{
    testenv::ScratchDir dir;
    std::ofstream("slot") << "old game";
    const std::string big(100000, 'n');
    // The last capacity is one byte short of the 100000 written. Since stdio buffers output, fputs
    // can report success and the shortage appear only at a flush or close.
    for (long capacity : {0L, 10L, 99999L}) {
        SCOPED_TRACE(capacity);
        safefile::diskCapacity = capacity;
        EXPECT_FALSE(SafeWriteFile("slot", [&](FILE* f) { return std::fputs(big.c_str(), f) >= 0; }));
        safefile::diskCapacity = -1;
        EXPECT_EQ(Contents("slot"), "old game");
        EXPECT_EQ(FilesHere(), 1);
    }
    // A capacity of exactly the file's size is enough.
    safefile::diskCapacity = 100000;
    EXPECT_TRUE(SafeWriteFile("slot", [&](FILE* f) { return std::fputs(big.c_str(), f) >= 0; }));
    safefile::diskCapacity = -1;
    EXPECT_EQ(Contents("slot"), big);
}
