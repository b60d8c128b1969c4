// Digitised sound costs: converting page-file samples at start-up (the goal:
// all 55 sample-set sounds, about 30 seconds of 8-bit audio, well under a
// second at 44100 Hz) and placing eight channels' sounds relative to the
// view, as the per-frame update does (the goal: a few microseconds).
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/qe_sd_digi.h"
#include "play/tq_possound.h"
#include "render/tq_draw.h"

namespace {

void BM_WaveImageOneSecond(benchmark::State& state)
{
    const int rate = static_cast<int>(state.range(0));
    std::vector<byte> source(7042);
    for (size_t i = 0; i < source.size(); ++i)
        source[i] = static_cast<byte>(128 + 100 * ((i / 16) % 2 ? 1 : -1));
    std::vector<byte> image(SD_WaveImageSize(7042, rate));
    for (auto _ : state) {
        SD_BuildWaveImage(source.data(), 7042, rate, image.data());
        benchmark::DoNotOptimize(image.data());
    }
    state.counters["seconds_per_s"] = benchmark::Counter(1, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_WaveImageOneSecond)->Arg(22050)->Arg(44100);

void BM_SetSoundLocEightChannels(benchmark::State& state)
{
    viewx = 20 << 16;
    viewy = 30 << 16;
    viewsin = 0x8000;
    viewcos = 0xDDB3;
    for (auto _ : state) {
        for (int c = 0; c < NUMMIXCHANNELS; ++c) {
            SetSoundLoc((c * 5) << 16, (60 - c * 7) << 16, c % 3 == 0 ? 0 : 10);
            benchmark::DoNotOptimize(channeldist);
        }
    }
}
BENCHMARK(BM_SetSoundLocEightChannels);

} // namespace

BENCHMARK_MAIN();
