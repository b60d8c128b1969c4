/*
 * Checks how Quit ends the program: the message it leaves, the exit code, the pause and whether
 * the configuration is written. Each quit runs inside testenv::ExpectQuit, which hands the outcome
 * back for checking. The global pictable selects the case, null standing for the time before
 * graphics are up, so tests that touch it leave it null.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "engine/qe_ca.h"
#include "engine/tq_config.h"
#include "tests/support/test_env.h"

namespace {

TEST(Quit, BeforeGraphicsPrintsAndExitsOne)
{
    pictable = nullptr;
    auto ev = testenv::ExpectQuit([] { Quit("Can't open %s!", "vswap.qvd"); });
    EXPECT_EQ(ev.message, "Can't open vswap.qvd!");
    EXPECT_EQ(ev.exitCode, 1);
    EXPECT_EQ(ev.pauseMs, 800u);
    EXPECT_FALSE(ev.configWritten);
}

TEST(Quit, AfterGraphicsEmptyMessageWritesConfig)
{
    // What WriteConfig would put on disk, caught before it gets there.
    static std::vector<std::vector<uint8_t>> written;
    // The vector is static so the hook's lambda can use it without a capture; it outlives one run,
    // so a repeated test must empty it.
    written.clear();
    configseam::captureWrite = [](const std::vector<uint8_t>& bytes) { written.push_back(bytes); };
    // Shut-down frees the picture table, so each quit gets its own.
    pictable = static_cast<pictabletype*>(std::calloc(1, sizeof(pictabletype)));
    auto quiet = testenv::ExpectQuit([] { Quit(nullptr); });
    // Stops here if nothing was written, since the next line reads element 0.
    ASSERT_EQ(written.size(), 1u);
    EXPECT_EQ(written[0].size(), size_t(ConfigFileSize));
    pictable = static_cast<pictabletype*>(std::calloc(1, sizeof(pictabletype)));
    auto loud = testenv::ExpectQuit([] { Quit("MoveObj: bad dir!"); });
    configseam::captureWrite = nullptr;
    EXPECT_EQ(written.size(), 1u);
    std::free(pictable);
    pictable = nullptr;
    // Before the graphics are up there is nothing worth saving.
    configseam::captureWrite = [](const std::vector<uint8_t>& bytes) { written.push_back(bytes); };
    auto early = testenv::ExpectQuit([] { Quit(nullptr); });
    configseam::captureWrite = nullptr;
    EXPECT_EQ(written.size(), 1u) << "only the quit without a message writes the configuration";

    EXPECT_EQ(quiet.exitCode, 0);
    EXPECT_EQ(quiet.pauseMs, 0u);
    EXPECT_EQ(loud.exitCode, 1);
    EXPECT_EQ(loud.pauseMs, 1600u);
    // A null message exits with 0 only while a picture table exists; without one the same call
    // gives 1.
    EXPECT_EQ(early.exitCode, 1);
}

TEST(Quit, LongMessageIsCutToTheBuffer)
{
    std::string longText(400, 'x');
    auto ev = testenv::ExpectQuit([&] { Quit("%s", longText.c_str()); });
    EXPECT_EQ(ev.message.size(), 255u);
}

TEST(Quit, AssertionNamesConditionFileAndLine)
{
    // The message must hold the condition's source text, so the search string has to match this
    // expression.
    auto ev = testenv::ExpectQuit([] { VX_ASSERT(1 + 1 == 3); });
    EXPECT_NE(ev.message.find("1 + 1 == 3"), std::string::npos);
    EXPECT_NE(ev.message.find("quit_test.cpp"), std::string::npos);
}

TEST(Quit, OutOfMemoryNamesTheModuleAndLine)
{
    void* none = nullptr;
    // The macro call must stay on the very next line, or the expected number is wrong.
    const int line = __LINE__ + 1;
    auto ev = testenv::ExpectQuit([none] { CHECKMALLOCRESULT(none); });
    EXPECT_EQ(ev.message, "Out of memory at quit_test:" + std::to_string(line));
}

} // namespace
