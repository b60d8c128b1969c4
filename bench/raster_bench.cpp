// Fill rate of the rasteriser's textured modes on a full-screen quad, next to
// a plain memset of the same buffer as the bound (each quad also reports its
// time over that of the memset, measured in the same process).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <map>
#include <utility>
#include <vector>

#include "vxlib/vx_raster.h"

using namespace vxlib;

namespace {

struct Frame {
    int w, h;
    std::vector<byte> pix;
    std::vector<fixedpt> z;
    std::vector<byte> tex, patch, lm, shade;
    std::vector<RasterVertex> quad;

    int lmSide;

    Frame(int w_, int h_, int lmSide_ = 16)
        : w(w_), h(h_), pix(w * h), z(w * h), tex(64 * 64), patch(64 * 64), lm(lmSide_ * lmSide_), shade(256 * 256),
          lmSide(lmSide_)
    {
        for (int i = 0; i < 64 * 64; ++i) {
            tex[i] = static_cast<byte>((i * 7) % 255);
            patch[i] = (i % 5) ? 255 : static_cast<byte>(i % 200);
        }
        for (int i = 0; i < lmSide * lmSide; ++i)
            lm[i] = static_cast<byte>(i);
        for (int i = 0; i < 256 * 256; ++i)
            shade[i] = static_cast<byte>(i);
        // A wall receding to the right: depth 1 at the left edge, 3 at the right,
        // the texture repeated four times across.
        auto V = [](int x, int y, float u, float v, float depth) {
            float iz = 1.0f / depth;
            return RasterVertex(x, y, iz, u * iz, v * iz);
        };
        quad = {V(0, 0, 0, 0, 1), V(w, 0, 256, 0, 3), V(w, h, 256, 64, 3), V(0, h, 0, 64, 1)};
    }

    Raster raster(RasterDrawMode::e mode)
    {
        Raster r;
        r.screen = {pix.data(), w, z.data(), w};
        r.viewport = {0, 0, w, h};
        r.texture = RasterTexture(tex.data(), 64, 64);
        r.patchTexture = RasterTexture(patch.data(), 64, 64);
        r.lightmapTexture = RasterTexture(lm.data(), lmSide, lmSide);
        r.shadetable = shade.data();
        r.vertexs = quad.data();
        r.numVertexs = 4;
        r.drawMode = mode;
        r.color = 33;
        return r;
    }
};

// Arguments: draw mode, width, height; for mode 4 a fourth argument 1 makes
// every pixel hidden behind the stored depth (the run-skip path); for the lit
// modes 1 to 3 a fifth argument 1 draws the quad as the nearest-first pass
// does a face without holes (no hole test, no depth, as the frame draws most
// of its pixels); a sixth argument is the lightmap's side (16 by default, 64
// for a luxel per texel, as near floors have).
// The median time of a memset of a w by h frame, measured once per size.
double MemsetMs(int w, int h)
{
    static std::map<std::pair<int, int>, double> measured;
    auto found = measured.find({w, h});
    if (found != measured.end())
        return found->second;
    std::vector<byte> pix(size_t(w) * h);
    std::vector<double> ms(201);
    for (size_t i = 0; i < ms.size(); ++i) {
        const auto t0 = std::chrono::steady_clock::now();
        std::memset(pix.data(), int(i & 0xFF), pix.size());
        benchmark::DoNotOptimize(pix.data());
        benchmark::ClobberMemory();
        ms[i] = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    }
    std::sort(ms.begin(), ms.end());
    return measured[{w, h}] = ms[ms.size() / 2];
}

void BM_RasterQuad(benchmark::State& state)
{
    Frame f(static_cast<int>(state.range(1)), static_cast<int>(state.range(2)),
            state.range(5) > 0 ? static_cast<int>(state.range(5)) : 16);
    const bool hidden = state.range(3) != 0;
    const bool front = state.range(4) != 0;
    Raster r = f.raster(static_cast<RasterDrawMode::e>(state.range(0)));
    std::vector<double> drawn;
    RasterCoverage coverage;
    if (front) {
        r.coverage = &coverage;
        r.pass = RasterPass::front;
        r.owner = 1;
    }
    for (auto _ : state) {
        state.PauseTiming();
        std::fill(f.z.begin(), f.z.end(), hidden ? 0x7FFFFFFF : 0);
        if (front)
            coverage.reset(f.w, f.h);
        state.ResumeTiming();
        const auto t0 = std::chrono::steady_clock::now();
        r.drawPoly();
        benchmark::DoNotOptimize(f.pix.data());
        benchmark::ClobberMemory();
        drawn.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
    }
    state.counters["pixels/s"] =
        benchmark::Counter(static_cast<double>(f.w) * f.h * state.iterations(), benchmark::Counter::kIsRate);
    std::sort(drawn.begin(), drawn.end());
    state.counters["x_memset"] = drawn[drawn.size() / 2] / MemsetMs(f.w, f.h);
}

void BM_MemsetBound(benchmark::State& state)
{
    const int w = static_cast<int>(state.range(0)), h = static_cast<int>(state.range(1));
    std::vector<byte> pix(w * h);
    int c = 0;
    for (auto _ : state) {
        std::memset(pix.data(), ++c & 0xFF, pix.size());
        benchmark::DoNotOptimize(pix.data());
        benchmark::ClobberMemory();
    }
    state.counters["pixels/s"] =
        benchmark::Counter(static_cast<double>(w) * h * state.iterations(), benchmark::Counter::kIsRate);
}

void QuadArgs(benchmark::internal::Benchmark* b)
{
    b->ArgNames({"mode", "w", "h", "hidden", "front", "lm"});
    for (auto [w, h] : {std::pair{640, 400}, std::pair{1920, 1200}}) {
        for (int mode : {0, 1, 2, 3, 4, 5, 6, 7, 9, 10})
            b->Args({mode, w, h, 0, 0, 16});
        b->Args({4, w, h, 1, 0, 16});
        for (int mode : {1, 2, 3})
            b->Args({mode, w, h, 0, 1, 16});
        b->Args({1, w, h, 0, 1, 64});
    }
}

} // namespace

BENCHMARK(BM_RasterQuad)->Apply(QuadArgs)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MemsetBound)->ArgNames({"w", "h"})->Args({640, 400})->Args({1920, 1200})->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
