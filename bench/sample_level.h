// Benchmarks that run on a map of the sample data set: the files opened once
// from the data set's folder, then the level set up afresh.
#pragma once

#include <unistd.h>

#include <cstdlib>

#include "engine/qe_ca.h"
#include "engine/qe_pm.h"
#include "engine/tq_main.h"
#include "play/tq_areas.h"
#include "play/tq_game.h"
#include "play/tq_gamestate.h"

namespace benchlevel {

// Sets up sample map `map` at `difficulty` (medium unless given), every area
// connected.
inline void Load(int map, int difficulty = 1)
{
    static bool opened = false;
    if (!opened) {
        if (chdir(VANTOR_DATA_DIR) != 0)
            std::abort();
        PM_Startup();
        CA_Startup();
        opened = true;
    }
    gamestate = gametype{};
    gamestate.ticscale = 1;
    gamestate.difficulty = int16_t(difficulty);
    gamestate.mapon = int16_t(map);
    loadedgame = false;
    SetupGameLevel();
    for (bool& a : areabyplayer)
        a = true;
}

} // namespace benchlevel
