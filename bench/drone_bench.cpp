// A flown drone moves once a frame; every clipped move first rebuilds the
// corner map of the whole level. On the drone course: a move along the long
// wall's face, a move over the grating beside its gaps, and the corner map
// alone (its share of a move).
#include <benchmark/benchmark.h>

#include "actors/tq_drone.h"
#include "bench/sample_level.h"
#include "play/tq_state.h"

namespace {

constexpr int kDroneCourse = 16;

objtype* DroneAt(bool onWall)
{
    benchlevel::Load(kDroneCourse);
    if (onWall)
        Drone::spawnOnWall(vxlib::vec3f(3.5, 4.95, 0.7), vxlib::vec2i(3, 5));  // the long wall's face
    else
        Drone::spawnOnGround(vxlib::vec3f(13.05, 2.5, 0.11));  // on the grating's first bar
    objtype* drone = camobj;
    if (!Drone::checkType(drone))
        std::abort();
    Drone::Persistence::getObj(int(drone - objlist)).twistAngle = onWall ? 90 : 0;  // heading east
    return drone;
}

void MoveBackAndForth(benchmark::State& state, bool onWall)
{
    objtype* drone = DroneAt(onWall);
    double disp = 0.05;
    for (auto _ : state) {
        Drone::move(drone, disp);
        disp = -disp;
    }
    state.counters["us_per_move"] =
        benchmark::Counter(double(state.iterations()) * 1e-6, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_DroneMoveAlongWall(benchmark::State& state) { MoveBackAndForth(state, true); }
void BM_DroneMoveOverGrating(benchmark::State& state) { MoveBackAndForth(state, false); }

void BM_DroneRefreshClip(benchmark::State& state)
{
    objtype* drone = DroneAt(true);
    for (auto _ : state) {
        Drone::refreshClip(drone);
        benchmark::DoNotOptimize(Drone::cornertilemap[7][4]);
    }
    state.counters["us_per_refresh"] =
        benchmark::Counter(double(state.iterations()) * 1e-6, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

} // namespace

BENCHMARK(BM_DroneMoveAlongWall);
BENCHMARK(BM_DroneMoveOverGrating);
BENCHMARK(BM_DroneRefreshClip);

BENCHMARK_MAIN();
