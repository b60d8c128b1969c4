// While the lights fade back up, the intensity changes every frame and the
// shade scale and the 64 KB shade table are made again each time: one
// rebuild is timed per call, as a fade's frames ask for it.
#include <benchmark/benchmark.h>

#include "actors/tq_blinkinglights.h"
#include "play/tq_extrastate.h"
#include "render/tq_vbuf.h"

static void BM_UpdateMaxShadeRebuild(benchmark::State& state)
{
    VBufInitTables();
    esWorld = ExtraState::World();
    BlinkingLights::curMaxShade = -1;
    int step = 0;
    for (auto _ : state) {
        // A new shade each call: from dark up to full light and again.
        BlinkingLights::intensity() = 0.15 + (step++ % 217) / 255.0;
        BlinkingLights::updateMaxShade();
        benchmark::DoNotOptimize(BlinkingLights::shadeTable[255][255]);
    }
    state.counters["us_per_rebuild"] =
        benchmark::Counter(double(state.iterations()) * 1e-6, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_UpdateMaxShadeRebuild);

BENCHMARK_MAIN();
