// The registry is asked for an object's record in every common routine, for
// every actor, every frame: a lookup is timed per call over every map code.
// In the boss hall, the six registry bosses chase the player at once: the
// actor pass is timed per tic.
#include <benchmark/benchmark.h>

#include "actors/tq_act2.h"
#include "actors/tq_anyactor.h"
#include "bench/sample_level.h"
#include "engine/tq_params.h"
#include "lighting/lt_lights.h"
#include "play/tq_state.h"
#include "render/tq_draw.h"

static void BM_AnyActorGet(benchmark::State& state)
{
    AnyActor_Init();
    for (auto _ : state)
        for (int code = 0; code < ANYACTOR_MAXTILES; ++code)
            benchmark::DoNotOptimize(AnyActor_Get(code)->actorBaseObClass);
    state.counters["ns_per_lookup"] = benchmark::Counter(double(state.iterations()) * ANYACTOR_MAXTILES * 1e-9,
                                                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_AnyActorGet);

static void BM_ActorPassBossHallAwake(benchmark::State& state)
{
    AnyActor_Init();
    benchlevel::Load(13);
    godmode = 1;  // the player outlives every shot and bite
    player->state = &s_dummyobj;
    for (objtype* ob = player->next; ob; ob = ob->next)
        if (ob->obclass == anyactorobj)
            FirstSighting(ob);
    tics = 1;
    for (auto _ : state) {
        DoActors();
        LT_UpdateLights();
    }
    godmode = 0;
    state.counters["us_per_tic"] =
        benchmark::Counter(double(state.iterations()) * 1e-6, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_ActorPassBossHallAwake);

BENCHMARK_MAIN();
