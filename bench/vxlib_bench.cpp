// The support library's per-object arithmetic: these run many times a frame,
// so each must stay a handful of instructions once inlined.
#include <benchmark/benchmark.h>

#include <cstdint>

#include "vxlib/vx_box.h"
#include "vxlib/vx_fixed.h"
#include "vxlib/vx_mat.h"

using namespace vxlib;

static void BM_FixedSqrt(benchmark::State& state)
{
    uint32_t a = 0x12345;  // walks the positive range
    for (auto _ : state) {
        benchmark::DoNotOptimize(fixedpt_sqrt(static_cast<fixedpt>(a)));
        // Unsigned arithmetic wraps without undefined behaviour, and the mask clears bit 31 so the
        // cast stays non-negative. A new input each time keeps the root from being computed once
        // and reused.
        a = (a * 1103515245u + 12345u) & 0x7FFFFFFF;
    }
}
BENCHMARK(BM_FixedSqrt);

static void BM_XformCompose(benchmark::State& state)
{
    Xform a = xform_rot(33, 2), b = xform_translate(vec4f(1, 2, 3, 0));
    for (auto _ : state) {
        Xform c = a * b;
        benchmark::DoNotOptimize(c);
    }
}
BENCHMARK(BM_XformCompose);

static void BM_XformApply(benchmark::State& state)
{
    Xform a = xform_rot(33, 2) * xform_translate(vec4f(1, 2, 3, 0));
    Point4f p = vec4f(0.5, 0.25, 0.125, 1);
    for (auto _ : state) {
        // The result feeds the next iteration, so each product waits for the last and the time is
        // latency, not throughput.
        p = a * p;
        benchmark::DoNotOptimize(p);
    }
}
BENCHMARK(BM_XformApply);

static void BM_RayHitBox(benchmark::State& state)
{
    PointPair3f box = box3f(vec3f(0, 0, 0), vec3f(1, 1, 1));
    // Taken as origin and direction, the ray reaches x = 0 at t = 2, where y = 0.5 and z = 0.6: a
    // hit on the unit box.
    PointPair3f ray = ray3f(vec3f(-2, 0.3, 0.7), vec3f(1, 0.1, -0.05));
    for (auto _ : state)
        benchmark::DoNotOptimize(ray3f_hit_box(ray, box));
}
BENCHMARK(BM_RayHitBox);

BENCHMARK_MAIN();
