// Seams shared by every test: Quit throws quitseam::QuitCalled, time is a
// ManualSource, data files come from the sample data set in the build tree.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "engine/qe_clock.h"
#include "engine/tq_quit.h"

namespace testenv {

class Environment : public testing::Environment {
public:
    void SetUp() override;
    void TearDown() override;
};

// The clock every test runs on; reset to 0 before each test binary starts.
vclock::ManualSource& Clock();

// Path of a file of the sample data set.
std::string DataPath(const std::string& name);

// A file the game writes for the player (his configuration, saved games).
// A game played in the built data set leaves them there; tests that copy the
// data set leave them behind, so they see the set as it was built.
bool IsPlayersFile(const std::string& name);

// Copies the sample data set into `to`, but the player's files; without
// `withLightmaps` the stored lightmaps stay behind too.
void CopySampleData(const std::string& to, bool withLightmaps = true);

// Runs `body`, expects it to Quit, and returns what Quit would have done.
template <typename F>
quitseam::QuitEvent ExpectQuit(F&& body)
{
    try {
        body();
    } catch (const quitseam::QuitCalled& q) {
        return q.event;
    }
    ADD_FAILURE() << "expected a Quit";
    return {};
}

// The lines a message queue of the game state shows, oldest first, joined.
std::string QueueText(int queue);

// Result of running the game binary in a subprocess.
struct RunResult {
    int exitCode = -1;
    std::string output;  // standard output and standard error together
};
// Runs the vantor binary with `args` (already shell-quoted) in `workdir`,
// under the dummy drivers.
RunResult RunVantor(const std::string& args, const std::string& workdir);

} // namespace testenv
