// Shared main of every test binary: headless SDL drivers, a Quit that throws,
// and a hand-driven clock.
#include <gtest/gtest.h>

#include <cstdlib>

#include "tests/support/test_env.h"

int main(int argc, char** argv)
{
    // Without these SDL 1.2 falls back to drawing into the terminal.
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    testing::InitGoogleTest(&argc, argv);
    testing::AddGlobalTestEnvironment(new testenv::Environment);
    return RUN_ALL_TESTS();
}
