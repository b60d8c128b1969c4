/*
 * Puts a hand-driven clock and a throwing Quit handler in place for the whole run of a test
 * program, and takes both out at its end. The helpers beside it find and copy the sample data,
 * read a message queue as text, and run the real game through a shell, where that clock and
 * handler do not reach.
 */
#include "tests/support/test_env.h"

#include <array>
#include <cstdio>
#include <filesystem>
#include <sys/wait.h>

#include "play/tq_gamestate.h"

namespace testenv {
namespace {
vclock::ManualSource clock;
} // namespace

void Environment::SetUp()
{
    vclock::SetSource(&clock);
    quitseam::SetHandler(quitseam::ThrowingHandler);
}

void Environment::TearDown()
{
    quitseam::SetHandler(nullptr);
    vclock::SetSource(nullptr);
}

vclock::ManualSource& Clock() { return clock; }

std::string DataPath(const std::string& name) { return std::string(VANTOR_TEST_DATA_DIR) + "/" + name; }

bool IsPlayersFile(const std::string& name) { return name.starts_with("config.") || name.starts_with("savegam"); }

void CopySampleData(const std::string& to, bool withLightmaps)
{
    for (const auto& entry : std::filesystem::directory_iterator(DataPath(""))) {
        const std::string name = entry.path().filename().string();
        // Only names at the top level are tested; directories are copied whole.
        if (IsPlayersFile(name) || (!withLightmaps && name == "lightdata"))
            continue;
        std::filesystem::copy(entry.path(), std::filesystem::path(to) / name,
                              std::filesystem::copy_options::recursive |
                                  std::filesystem::copy_options::overwrite_existing);
    }
}

std::string QueueText(int queue)
{
    const MsgQ_t& q = gamestate.msgQs[queue];
    std::string text;
    // The queue is a ring of four lines: with first 3 and size 2 this reads slot 3, then slot 0.
    for (int i = 0; i < q.size && i < 4; i++)
        text += q.strs[(q.first + i) % 4];
    return text;
}

RunResult RunVantor(const std::string& args, const std::string& workdir)
{
    std::string cmd = "cd '" + workdir + "' && SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy '" +
                      std::string(VANTOR_BINARY) + "' " + args + " 2>&1";
    RunResult result;
    FILE* pipe = popen(cmd.c_str(), "r");
    if (!pipe)
        return result;
    std::array<char, 4096> chunk;
    size_t n;
    while ((n = fread(chunk.data(), 1, chunk.size(), pipe)) > 0)
        result.output.append(chunk.data(), n);
    int status = pclose(pipe);
    // Here -1 means the command did not exit by itself, the same value as when popen fails.
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

} // namespace testenv
