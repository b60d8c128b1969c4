// Every level start writes a whole saved-game body (the level-start
// snapshot) and every death reads one back: how long each takes with the
// object table full, on the sample depot.
#include <benchmark/benchmark.h>

#include <SDL.h>

#include <cstdio>
#include <unistd.h>

#include "engine/qe_ca.h"
#include "engine/qe_pm.h"
#include "engine/tq_savegame.h"
#include "play/tq_game.h"
#include "play/tq_gamestate.h"
#include "play/tq_state.h"

namespace {

// Both benchmarks call this, but the level is built once per process, so they share one game
// state; the flag is set last, so a failed folder change is tried again by the next caller.
bool SetUpDepot()
{
    static bool ready = false;
    if (ready)
        return true;
    if (chdir(VANTOR_DATA_DIR) != 0)
        return false;
    SDL_Init(0);
    PM_Startup();
    CA_Startup();
    NewGame(1, 0);
    gamestate.mapon = 1;
    SetupGameLevel();
    // The spawn itself must raise objcount, or this never ends. Tiles run along x from 1 to 62,
    // then y steps on: object 100 lands on (39, 2), inside the map's border.
    while (objcount < MAXACTORS)
        SpawnNewObj(unsigned(objcount % 62 + 1), unsigned(objcount / 62 % 62 + 1), &s_dummyobj);
    ready = true;
    return true;
}

} // namespace

static void BM_SaveTheGame(benchmark::State& state)
{
    if (!SetUpDepot()) {
        state.SkipWithError("no sample data");
        return;
    }
    FILE* file = std::tmpfile();
    for (auto _ : state) {
        // Each save overwrites the one before, so the position after the loop is one body's
        // length, which the byte count multiplies by the iterations.
        std::rewind(file);
        benchmark::DoNotOptimize(SaveTheGame(file, nullptr, 0, 0));
    }
    state.SetBytesProcessed(state.iterations() * std::ftell(file));
    std::fclose(file);
}
BENCHMARK(BM_SaveTheGame)->Unit(benchmark::kMillisecond);

static void BM_LoadTheGame(benchmark::State& state)
{
    if (!SetUpDepot()) {
        state.SkipWithError("no sample data");
        return;
    }
    FILE* file = std::tmpfile();
    // Written before timing starts, so the loop measures reading alone.
    SaveTheGame(file, nullptr, 0, 0);
    for (auto _ : state) {
        std::rewind(file);
        if (!LoadTheGame(file, 0, 0)) {
            state.SkipWithError("the body did not load");
            break;
        }
    }
    std::fclose(file);
}
BENCHMARK(BM_LoadTheGame)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
