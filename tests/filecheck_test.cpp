// The data-file check and the message texts.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/tq_checksum.h"
#include "engine/tq_filecheck.h"
#include "engine/tq_msgs.h"
#include "tests/support/scratch_dir.h"
#include "tests/support/test_env.h"

namespace {

void WriteFile(const char* name, const std::string& bytes)
{
    std::ofstream(name, std::ios::binary).write(bytes.data(), std::streamsize(bytes.size()));
}

int32_t Sum(const std::string& bytes)
{
    return DoChecksum(reinterpret_cast<const byte*>(bytes.data()), int(bytes.size()), 0);
}

TEST(FileCheck, FilesAreSummedInBlocksOf512)
{
    testenv::ScratchDir dir;
    std::string bytes(1024, '\0');
    for (size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = char(i * 37 % 251);
    WriteFile("exact.qvd", bytes);
    // Two blocks and an empty read: the pair across 511 and 512 is not counted.
    EXPECT_EQ(FileCheck::fileSum("exact.qvd"), Sum(bytes.substr(0, 512)) + Sum(bytes.substr(512)));
    EXPECT_NE(FileCheck::fileSum("exact.qvd"), Sum(bytes));

    // One byte moved inside a block and across the boundary: the pairs it
    // makes inside a block count, those across the boundary do not.
    std::string within = bytes, across = bytes;
    std::swap(within[100], within[101]);
    std::swap(across[511], across[512]);
    WriteFile("within.qvd", within);
    WriteFile("across.qvd", across);
    EXPECT_EQ(FileCheck::fileSum("within.qvd"), Sum(within.substr(0, 512)) + Sum(within.substr(512)));
    EXPECT_EQ(FileCheck::fileSum("across.qvd"), Sum(across.substr(0, 512)) + Sum(across.substr(512)));
    EXPECT_NE(FileCheck::fileSum("within.qvd"), FileCheck::fileSum("across.qvd"));
    EXPECT_NE(FileCheck::fileSum("across.qvd"), FileCheck::fileSum("exact.qvd"));

    WriteFile("one.qvd", "x");
    EXPECT_EQ(FileCheck::fileSum("one.qvd"), 0);
    EXPECT_EQ(FileCheck::fileSum("missing.qvd"), 0);
}

TEST(FileCheck, AnAlteredFileEndsTheProgram)
{
    testenv::ScratchDir dir;
    dir.CopyIn(testenv::DataPath("msgs.qvd"), "msgs.qvd");
    dir.CopyIn(testenv::DataPath("lights.qvd"), "lights.qvd");
    dir.CopyIn(testenv::DataPath("arrow.qvd"), "arrow.qvd");
    // The shipped files pass.
    FileCheck::run();
    std::ofstream("msgs.qvd", std::ios::app) << "one more line\n";
    const auto quit = testenv::ExpectQuit([] { FileCheck::run(); });
    EXPECT_EQ(quit.message, "Game file msgs.qvd has unexpected checksum!\n");
    std::filesystem::remove("msgs.qvd");
    EXPECT_EQ(testenv::ExpectQuit([] { FileCheck::run(); }).message, "Game file msgs.qvd has unexpected checksum!\n");
}

// The game itself, on the sample data with its messages file altered: the
// check ends it before the title loop; --nofilecheck lets it go on.
TEST(FileCheck, TheGameChecksUnlessToldNotTo)
{
    testenv::ScratchDir dir;
    testenv::CopySampleData(".");
    std::ofstream("msgs.qvd", std::ios::app) << "x";
    const std::string here = std::filesystem::current_path().string();
    const auto checked = testenv::RunVantor("--nowait --nosound", here);
    EXPECT_EQ(checked.exitCode, 1);
    EXPECT_NE(checked.output.find("Game file msgs.qvd has unexpected checksum!"), std::string::npos) << checked.output;
    // Unchecked, start-up goes on to the level test, whose absent map ends it.
    const auto unchecked = testenv::RunVantor("--tedlevel 19 --nowait --nosound --nofilecheck", here);
    EXPECT_EQ(unchecked.output.find("unexpected checksum"), std::string::npos) << unchecked.output;
    EXPECT_NE(unchecked.output.find("CA_CacheMap: map 19 is not in gamemaps.qvd"), std::string::npos)
        << unchecked.output;
}

TEST(Messages, TheShippedFileHoldsEveryMessage)
{
    testenv::ScratchDir dir;
    dir.CopyIn(testenv::DataPath("msgs.qvd"), "msgs.qvd");
    LoadMessages();
    for (int n = 0; n < MSG_LAST; ++n) {
        ASSERT_NE(msgs[n], nullptr) << n;
        EXPECT_EQ(std::string(msgs[n]).find("undefined"), std::string::npos) << n;
        EXPECT_EQ(std::string(msgs[n]).back(), '\n') << n;
    }
    EXPECT_STREQ(msgs[MSG_GETFRUIT1], "An apple.\n");
}

TEST(Messages, LinesAreNumberedAsTheFileHasThem)
{
    testenv::ScratchDir dir;
    std::string text;
    for (int n = 0; n < 10; ++n)
        text += "line " + std::to_string(n) + (n == 3 ? "\r\n" : "\n");
    // Line 5 is far too long: its first 127 characters stand for it.
    const std::string longLine(300, 'L');
    text.replace(text.find("line 5\n"), 7, longLine + "\n");
    WriteFile("msgs.qvd", text);
    LoadMessages();
    EXPECT_STREQ(msgs[0], "line 0\n");
    EXPECT_STREQ(msgs[3], "line 3");
    EXPECT_EQ(std::string(msgs[5]), longLine.substr(0, 127));
    EXPECT_STREQ(msgs[6], "line 6\n");
    EXPECT_STREQ(msgs[9], "line 9\n");
    for (int n = 10; n < MSG_LAST; ++n)
        EXPECT_EQ(std::string(msgs[n]), "message " + std::to_string(n) + " undefined!\n");

    // Without the file the table stays as it is.
    std::filesystem::remove("msgs.qvd");
    LoadMessages();
    EXPECT_STREQ(msgs[0], "line 0\n");
}

} // namespace
