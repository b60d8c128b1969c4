// Static lighting of the larger sample map (map 1) as level set-up spawns
// it: every luxel of every face that exists (8x8 surfaces, sprite faces too)
// through cacheShade. Reported per kind of light as ns per luxel per gathered
// light, and as ms for the whole level with all its lights. Then the
// lighting mode on the same level, refining every face until it is stored:
// ms for the level and the surfaces stored at each resolution.
//
// The worlds are built in an empty directory, so no stored lightmap file of
// the data set is read.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <vector>

#include "engine/qe_ca.h"
#include "engine/qe_pm.h"
#include "engine/tq_main.h"
#include "lighting/lt_world.h"
#include "play/tq_game.h"
#include "play/tq_gamestate.h"
#include "render/tq_vbuf.h"

namespace {

using lighting::Light;
namespace SurfFace = lighting::SurfFace;

enum Kind { point, directional, area, all };

// The lights the level set-up spawns on map 1.
const std::vector<Light>& DepotLights()
{
    static std::vector<Light> lights = [] {
        std::vector<Light> l;
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        if (chdir(VANTOR_DATA_DIR) != 0)
            return l;
        VBufInitTables();  // the nearest-shade tables are built from it
        PM_Startup();
        CA_Startup();
        NewGame(2, 0);
        gamestate.mapon = 1;
        SetupGameLevel();
        l = LT_world->lights;
        char scratch[] = "/tmp/vantor_lighting_bench_XXXXXX";
        if (!mkdtemp(scratch) || chdir(scratch) != 0)
            l.clear();
        return l;
    }();
    return lights;
}

bool IsKind(const Light& l, Kind kind)
{
    switch (kind) {
    case point: return !l.directional;
    case directional: return l.directional && !l.area;
    case area: return l.area;
    default: return true;
    }
}

struct Pass {
    double seconds = 0;
    double luxelLights = 0;  // surface luxels times the lights their face gathered
};

// A fresh world of the level holding only the lights of `kind`, shaded whole.
Pass ShadeLevel(Kind kind)
{
    LT_ResetWorld();
    LT_PrepareWorldForFrame();
    lighting::World& w = *LT_world.get();
    w.lights.clear();
    for (const Light& l : DepotLights())
        if (IsKind(l, kind))
            w.lights.push_back(l);

    Pass pass;
    const auto t0 = std::chrono::steady_clock::now();
    for (int tileNum = 0; tileNum < lighting::MapConstants::tiles; tileNum++) {
        const vxlib::Point2i tile = lighting::tileNumToPos(tileNum);
        for (int f = SurfFace::first; f <= SurfFace::last; f++) {
            const SurfFace::e face = SurfFace::e(f);
            unsigned char* tex = nullptr;
            const bool exists = face == SurfFace::sprite ? !w.tileIsSolid(tile) : w.foundFaceOnTile(tile, face, tex);
            if (!exists)
                continue;
            lighting::LuxelPos lp(tileNum, face);
            for (lp.u = 0; lp.u < 8; lp.u++)
                for (lp.v = 0; lp.v < 8; lp.v++)
                    benchmark::DoNotOptimize(w.cacheShade(lp));
            pass.luxelLights += 64.0 * w.tileMap[size_t(tileNum)].faces[face].numLightIds;
        }
    }
    pass.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    return pass;
}

void BM_LightKind(benchmark::State& state)
{
    const Kind kind = Kind(state.range(0));
    if (DepotLights().empty()) {
        state.SkipWithError("map 1 of the sample data set did not load");
        return;
    }
    double seconds = 0, luxelLights = 0;
    for (auto _ : state) {
        const Pass pass = ShadeLevel(kind);
        state.SetIterationTime(pass.seconds);
        seconds += pass.seconds;
        luxelLights += pass.luxelLights;
    }
    state.counters["ns_per_luxel_light"] = luxelLights > 0 ? seconds * 1e9 / luxelLights : 0;
    state.counters["luxel_lights"] = luxelLights / double(state.iterations());
}

void BM_LightLevel(benchmark::State& state)
{
    if (DepotLights().empty()) {
        state.SkipWithError("map 1 of the sample data set did not load");
        return;
    }
    double seconds = 0;
    for (auto _ : state) {
        const Pass pass = ShadeLevel(all);
        state.SetIterationTime(pass.seconds);
        seconds += pass.seconds;
    }
    state.counters["ms_for_level"] = seconds * 1e3 / double(state.iterations());
    state.counters["lights"] = double(DepotLights().size());
}

// The lighting mode over a fresh world of the level with all its lights.
void BM_LightingMode(benchmark::State& state)
{
    if (DepotLights().empty()) {
        state.SkipWithError("map 1 of the sample data set did not load");
        return;
    }
    double seconds = 0;
    int byRes[7] = {};
    for (auto _ : state) {
        LT_ResetWorld();
        LT_PrepareWorldForFrame();
        LT_world->lights = DepotLights();
        const auto t0 = std::chrono::steady_clock::now();
        LightingMode::run();
        const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        state.SetIterationTime(s);
        seconds += s;
        std::fill(std::begin(byRes), std::end(byRes), 0);
        for (int tileNum = 0; tileNum < lighting::MapConstants::tiles; tileNum++)
            for (int f = SurfFace::first; f <= SurfFace::last; f++) {
                lighting::LuxelPos lp(tileNum, SurfFace::e(f));
                if (LT_world->file.getSurfResLog2(lp))
                    byRes[lp.lodResLog2]++;
            }
    }
    state.counters["ms_for_level"] = seconds * 1e3 / double(state.iterations());
    state.counters["stored_at_8"] = byRes[3];
    state.counters["stored_at_16"] = byRes[4];
    state.counters["stored_at_32"] = byRes[5];
    state.counters["stored_at_64"] = byRes[6];
}

} // namespace

BENCHMARK(BM_LightKind)->ArgName("point")->Arg(point)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_LightKind)->ArgName("directional")->Arg(directional)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_LightKind)->ArgName("area")->Arg(area)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_LightLevel)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_LightingMode)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

BENCHMARK_MAIN();
