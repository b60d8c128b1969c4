// Speed of the FM synthesiser: nine busy channels at 44100 Hz. The goal is
// at least 100 times real time ("realtime_x" counter).
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/fmopl.h"

namespace {

void SetUpBusyChip(fmopl::Chip& chip)
{
    static const int offs[9] = {0, 1, 2, 8, 9, 10, 16, 17, 18};
    chip.write(0x01, 0x20);
    chip.write(0xBD, 0xC0);  // deep tremolo and vibrato
    for (int n = 0; n < 9; ++n) {
        int m = offs[n], c = m + 3;
        chip.write(0x20 + m, 0xE1);
        chip.write(0x20 + c, 0xE2);
        chip.write(0x40 + m, 0x10);
        chip.write(0x40 + c, 0x08);
        chip.write(0x60 + m, 0xF4);
        chip.write(0x60 + c, 0xF3);
        chip.write(0x80 + m, 0x24);
        chip.write(0x80 + c, 0x35);
        chip.write(0xE0 + m, n & 3);
        chip.write(0xE0 + c, 0);
        chip.write(0xC0 + n, 0x0A | (n & 1));
        chip.write(0xA0 + n, 0x40 + n * 20);
        chip.write(0xB0 + n, 0x31);
    }
}

void BM_NineChannels(benchmark::State& state)
{
    constexpr int kRate = 44100;
    const int frames = static_cast<int>(state.range(0));
    fmopl::Chip chip(3579545, kRate);
    SetUpBusyChip(chip);
    std::vector<int16_t> buf(2 * frames);
    int note = 0;
    for (auto _ : state) {
        // A new note now and then, as music does.
        int n = note++ % 9;
        chip.write(0xB0 + n, 0x11);
        chip.write(0xA0 + n, 0x40 + (note * 37) % 200);
        chip.write(0xB0 + n, 0x31);
        chip.render(buf.data(), frames);
        benchmark::DoNotOptimize(buf.data());
    }
    state.SetItemsProcessed(state.iterations() * frames);
    state.counters["realtime_x"] =
        benchmark::Counter(static_cast<double>(frames) / kRate, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_NineChannels)->Arg(512)->Arg(44100);

} // namespace

BENCHMARK_MAIN();
