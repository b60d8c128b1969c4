// Every projectile in flight steps through ProjectileTryMove every tic: the
// test is timed per call on the range of the sample data set (in the open,
// along a wall, through a half-open door, past a crate), and the whole actor
// pass with fifty arrows flying down the hall.
#include <benchmark/benchmark.h>

#include "actors/tq_projectile.h"
#include "actors/tq_skelbin.h"
#include "bench/sample_level.h"
#include "engine/tq_view.h"
#include "play/tq_act1.h"
#include "play/tq_state.h"
#include "player/tq_agent.h"
#include "render/tq_draw.h"

namespace {

constexpr fixed Tiles(double t) { return fixed(t * 65536); }

void SetUpRange()
{
    BuildTables();
    benchlevel::Load(2);
    ResetWeapons();
    tics = 1;
}

objtype* Projectile(double x, double y)
{
    GetNewActor();
    newobj->obclass = skelbinobj;
    newobj->state = &s_dummyobj;
    newobj->flags = FL_NEVERMARK;
    newobj->x = Tiles(x);
    newobj->y = Tiles(y);
    newobj->heightoff = -0x1999;  // where the bow's arrows fly
    return newobj;
}

void TryMove(benchmark::State& state, double x, double y, double mx, double my, bool free,
             fixed heightoff = -0x1999)
{
    SetUpRange();
    // The door across the hall stands half open.
    doorposition[tilemap[12][4] & 0x7F] = 0x8000;
    objtype* ob = Projectile(x, y);
    ob->heightoff = heightoff;
    if (ProjectileTryMove(ob, Tiles(mx), Tiles(my), false) != free) {
        state.SkipWithError("the step does not end as the case says");
        return;
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(ProjectileTryMove(ob, Tiles(mx), Tiles(my), false));
}

} // namespace

static void BM_TryMoveOpen(benchmark::State& state) { TryMove(state, 9.5, 4.5, 0.25, 0, true); }
BENCHMARK(BM_TryMoveOpen);

static void BM_TryMoveBesideAWall(benchmark::State& state) { TryMove(state, 9.5, 2.1, 0.25, 0, true); }
BENCHMARK(BM_TryMoveBesideAWall);

static void BM_TryMoveThroughADoor(benchmark::State& state) { TryMove(state, 12.4, 4.3, 0.25, 0, true); }
BENCHMARK(BM_TryMoveThroughADoor);

// Over the crate at (16, 2): its tile and picture are looked at, and missed.
static void BM_TryMovePastACrate(benchmark::State& state) { TryMove(state, 15.8, 2.5, 0.25, 0, true, 0x6000); }
BENCHMARK(BM_TryMovePastACrate);

// Fifty of the player's arrows in flight, spread over the hall beyond the
// door; broken ones are replaced so that fifty always fly.
static void BM_ActorPassFiftyArrows(benchmark::State& state)
{
    constexpr int kArrows = 50;
    SetUpRange();
    OpenDoor(tilemap[12][4] & 0x7F);
    doorposition[tilemap[12][4] & 0x7F] = 0xFFFF;
    player->state = &s_dummyobj;  // the player stands by
    player->x = Tiles(13.5);
    player->y = Tiles(4.5);
    int launched = 0;
    const auto flying = [] {
        int n = 0;
        for (objtype* ob = player->next; ob; ob = ob->next)
            n += ob->obclass == skelbinobj && ob->state == &s_arrow;
        return n;
    };
    const auto topUp = [&] {
        for (int n = flying(); n < kArrows; ++n) {
            player->fineangle = int16_t((3600 + (launched % 41 - 20) * 10) % 3600);
            ++launched;
            SkelbinProjectile_Launch(player);
        }
    };
    topUp();
    for (auto _ : state) {
        DoActors();
        topUp();
    }
    state.counters["launched"] = launched;
}
BENCHMARK(BM_ActorPassFiftyArrows)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
