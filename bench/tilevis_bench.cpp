// Time per frame of the renderer's visible-tile sweep from fixed viewpoints.
#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "lighting/lt_tilevis.h"
#include "lighting/lt_world.h"

namespace {

struct Level {
    uint8_t tilemap[4096] = {};
    uint8_t allowvismap[4096] = {};
};

// Rooms of 7x7 joined by doorways on a 8-tile grid, with pillars: many
// walls near the eye, long views down the rows of doorways.
Level RoomGrid()
{
    Level l;
    for (int x = 0; x < 64; x++)
        for (int y = 0; y < 64; y++) {
            const bool wall = x % 8 == 0 || y % 8 == 0 || x == 63 || y == 63;
            const bool door = (x % 8 == 0 && y % 8 == 4) || (y % 8 == 0 && x % 8 == 4);
            const bool pillar = x % 8 == 2 && y % 8 == 6;
            l.tilemap[64 * x + y] = (wall && !door) || pillar ? 1 : 0;
        }
    return l;
}

struct View {
    double x, y, angle;
};

const View kViews[] = {
    {4.5, 4.5, 0},     {4.5, 4.5, 315},  {20.5, 36.5, 90}, {36.5, 12.5, 180},
    {60.5, 60.5, 135}, {12.5, 4.5, 270}, {44.5, 28.5, 45}, {28.5, 52.5, 0},
};

void BM_ViewSweep(benchmark::State& state)
{
    static Level level = RoomGrid();
    lighting::TileTracer tracer;
    tracer.setMapData(nullptr, level.tilemap, nullptr, level.allowvismap);
    auto tiles = std::make_unique<lighting::TilePosSet>();
    const View& v = kViews[state.range(0)];
    for (auto _ : state) {
        tiles->reset();
        tracer.vis(vxlib::vec2f(v.x, v.y), v.angle, 90, *tiles);
        benchmark::DoNotOptimize(tiles->count());
    }
    state.counters["tiles"] = tiles->count();
}
BENCHMARK(BM_ViewSweep)->DenseRange(0, int(std::size(kViews)) - 1);

void BM_FullSweep(benchmark::State& state)
{
    static Level level = RoomGrid();
    lighting::TileTracer tracer;
    tracer.setMapData(nullptr, level.tilemap, nullptr, level.allowvismap);
    auto tiles = std::make_unique<lighting::TilePosSet>();
    const View& v = kViews[state.range(0)];
    for (auto _ : state) {
        tiles->reset();
        tracer.vis(vxlib::vec2f(v.x, v.y), *tiles);
        benchmark::DoNotOptimize(tiles->count());
    }
    state.counters["tiles"] = tiles->count();
}
BENCHMARK(BM_FullSweep)->DenseRange(0, int(std::size(kViews)) - 1);

} // namespace

BENCHMARK_MAIN();
