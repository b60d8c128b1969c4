// Time per frame of the renderer's visible-tile sweep from fixed viewpoints
// on the larger sample map (map 1 of the sample data set).
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdlib>
#include <memory>
#include <vector>

#include "engine/qe_ca.h"
#include "lighting/lt_tilevis.h"
#include "lighting/lt_world.h"

namespace {

struct Level {
    bool loaded = false;
    uint8_t tilemap[4096] = {};      // 64 x + y, as the play code keeps it
    uint8_t allowvismap[4096] = {};
    std::vector<vxlib::Point2f> views;
};

bool OpenTile(const Level& l, int x, int y)
{
    return x >= 0 && x < 64 && y >= 0 && y < 64 && l.tilemap[64 * x + y] == 0;
}

const Level& Depot()
{
    static Level l = [] {
        Level l;
        char old[4096];
        if (!getcwd(old, sizeof old) || chdir(VANTOR_DATA_DIR) != 0)
            return l;
        CA_Startup();
        CA_CacheMap(1);
        // Wall codes are solid; doors and floors are open, as in play.
        for (int x = 0; x < 64; x++)
            for (int y = 0; y < 64; y++) {
                const word code = mapsegs[0][y * 64 + x];
                l.tilemap[64 * x + y] = code >= 1 && code <= 89 ? uint8_t(code) : 0;
            }
        CA_Shutdown();
        if (chdir(old) != 0)
            return l;
        // Fixed anchors spread over the map, each moved to the nearest open
        // tile in reading order of a growing square.
        const int anchors[][2] = {{5, 5}, {20, 5}, {33, 10}, {40, 4}, {4, 14}, {22, 17}, {38, 12}, {30, 16}};
        for (const auto& a : anchors)
            for (int r = 0; r < 64; r++) {
                bool found = false;
                for (int dy = -r; dy <= r && !found; dy++)
                    for (int dx = -r; dx <= r && !found; dx++)
                        if (OpenTile(l, a[0] + dx, a[1] + dy)) {
                            l.views.push_back(vxlib::vec2f(a[0] + dx + 0.5, a[1] + dy + 0.5));
                            found = true;
                        }
                if (found)
                    break;
            }
        l.loaded = !l.views.empty();
        return l;
    }();
    return l;
}

template <bool View>
void Sweep(benchmark::State& state)
{
    const Level& level = Depot();
    if (!level.loaded) {
        state.SkipWithError("sample map 1 not found in " VANTOR_DATA_DIR);
        return;
    }
    lighting::TileTracer tracer;
    tracer.setMapData(nullptr, level.tilemap, nullptr, level.allowvismap);
    auto tiles = std::make_unique<lighting::TilePosSet>();
    const double angles[] = {0, 45, 90, 135, 180, 225, 270, 315};
    // One frame: every viewpoint once, each with its own heading.
    int listed = 0;
    for (auto _ : state) {
        listed = 0;
        for (size_t i = 0; i < level.views.size(); i++) {
            tiles->reset();
            if (View)
                tracer.vis(level.views[i], angles[i % 8], 90, *tiles);
            else
                tracer.vis(level.views[i], *tiles);
            listed += tiles->count();
        }
        benchmark::DoNotOptimize(listed);
    }
    state.counters["views"] = double(level.views.size());
    state.counters["tiles/view"] = double(listed) / double(level.views.size());
    state.counters["per_view"] = benchmark::Counter(double(level.views.size()),
                                                    benchmark::Counter::kIsIterationInvariantRate |
                                                        benchmark::Counter::kInvert);
}

// The renderer's sweep: the player's view wedge of 90 degrees.
void BM_ViewSweep(benchmark::State& state) { Sweep<true>(state); }
BENCHMARK(BM_ViewSweep);

// The full-circle sweep (the flown drone's view).
void BM_FullSweep(benchmark::State& state) { Sweep<false>(state); }
BENCHMARK(BM_FullSweep);

} // namespace

BENCHMARK_MAIN();
