// Starting the game on one sample map, as `vantor --tedlevel N` would, in a
// scratch copy of the sample data, and playing it on a pilot's clock.
#pragma once

#include <SDL.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/tq_main.h"
#include "engine/tq_params.h"
#include "menus/tq_dataset.h"
#include "play/tq_game.h"
#include "tests/pilot.h"
#include "tests/support/scratch_dir.h"
#include "tests/support/test_env.h"

namespace pilottest {

// Copies the sample data into the current (scratch) directory and starts
// the game up for map `map`, windowed, without waiting at the title, with
// `extra` words after those.
inline void StartTedLevel(int map, std::vector<std::string> extra = {})
{
    std::filesystem::copy(std::filesystem::path(testenv::DataPath("")), std::filesystem::current_path(),
                          std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing);
    std::vector<std::string> words = {"vantor", "--tedlevel", std::to_string(map), "--nowait", "--windowed"};
    words.insert(words.end(), extra.begin(), extra.end());
    std::vector<char*> argv;
    for (std::string& w : words)
        argv.push_back(w.data());
    argv.push_back(nullptr);
    CheckParameters(static_cast<int>(words.size()), argv.data());
    CheckForEpisodes();
    InitGame();
}

// Plays from the title loop with `pilot` as the clock; what starts playing
// stays playing, so a test can hear it begin. The end of the run is its Quit.
inline quitseam::QuitEvent PlayOnPilot(Pilot& pilot)
{
    SDL_PauseAudio(1);
    ingame = false;  // until the level of this run is set up
    vclock::SetSource(&pilot);
    const auto end = testenv::ExpectQuit([] { DemoLoop(); });
    vclock::SetSource(&testenv::Clock());
    return end;
}

} // namespace pilottest
