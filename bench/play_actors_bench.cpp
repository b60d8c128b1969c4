// The actor pass and the door sweep run once a frame over the whole level:
// a full table of 2500 actors must pass in well under a frame's time. Every
// waiting guard tests its sight of the player each frame: the line tests are
// timed per call for the guards of the depot, the larger sample map. In the
// barracks, a hundred or five hundred awake enemies chase and shoot: the
// actor pass is timed per tic.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <vector>

#include "engine/qe_ca.h"
#include "engine/qe_pm.h"
#include "engine/tq_main.h"
#include "engine/tq_params.h"
#include "actors/tq_act2.h"
#include "lighting/lt_lights.h"
#include "play/tq_game.h"
#include "play/tq_act1.h"
#include "play/tq_areas.h"
#include "play/tq_gamestate.h"
#include "play/tq_state.h"
#include "render/tq_draw.h"
#include "bench/sample_level.h"
#include "play/tq_stateindex.h"
#include "play/tq_maptables.h"

namespace {

statetype walkA, walkB;

void Think(objtype* ob)
{
    ob->x += 16;  // something for the think to do
}

void SetUpLevel()
{
    for (auto& plane : mapsegs) {
        if (!plane)
            plane = static_cast<word*>(std::calloc(MAPSIZE * MAPSIZE, sizeof(word)));
        std::memset(plane, 0, MAPSIZE * MAPSIZE * sizeof(word));
    }
    gamestate = gametype{};
    gamestate.ticscale = 1;
    walkA = {};
    walkA.tictime = 3;
    walkA.think = Think;
    walkA.next = &walkB;
    walkB = walkA;
    walkB.next = &walkA;
    InitActorList();
    InitDoorList();
    player->state = &walkA;
    for (int i = 1; i < MAXACTORS; ++i) {
        SpawnNewObj(unsigned(i % 64), unsigned(i / 64 % 64), &walkA);
        newobj->active = ac_allways;
    }
}

} // namespace

static void BM_ActorPassFullTable(benchmark::State& state)
{
    SetUpLevel();
    tics = 2;
    for (auto _ : state)
        DoActors();
    state.SetItemsProcessed(state.iterations() * MAXACTORS);
}
BENCHMARK(BM_ActorPassFullTable);

static void BM_MoveDoorsAllOpening(benchmark::State& state)
{
    SetUpLevel();
    for (int i = 0; i < MAXDOORS; ++i)
        SpawnDoor(i, 40, true, dr_normal);
    tics = 1;
    for (auto _ : state) {
        for (int i = 0; i < MAXDOORS; ++i) {
            doorobjlist[i].action = dr_opening;
            doorposition[i] = 1;
        }
        MoveDoors();
    }
}
BENCHMARK(BM_MoveDoorsAllOpening);

namespace {

// The depot from the sample data set, with its guards; with `statics`, a
// blocking static on the middle tile of each guard's line to the player.
std::vector<objtype*> SetUpDepot(bool statics)
{
    benchlevel::Load(1);
    std::vector<objtype*> guards;
    for (objtype* ob = player->next; ob; ob = ob->next)
        if (ob->obclass == guardobj)
            guards.push_back(ob);
    for (objtype* g : guards) {
        g->dir = nodir;  // every line is looked along in full
        const int x = ((g->x + player->x) / 2) >> 16, y = ((g->y + player->y) / 2) >> 16;
        if (statics && tilemap[x][y] == 0 && !statat[x][y] && actorat[x][y].isFree())
            SpawnStatic(x, y, 1);
    }
    return guards;
}

void PerCall(benchmark::State& state, size_t calls)
{
    state.counters["per_call"] = benchmark::Counter(double(state.iterations()) * double(calls),
                                                    benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

} // namespace

static void BM_CheckLineDepotGuards(benchmark::State& state)
{
    const std::vector<objtype*> guards = SetUpDepot(state.range(0) != 0);
    for (auto _ : state)
        for (objtype* g : guards)
            benchmark::DoNotOptimize(CheckLine(g, LineGoal::shoot));
    PerCall(state, guards.size());
}
BENCHMARK(BM_CheckLineDepotGuards)->ArgName("statics")->Arg(0)->Arg(1);

static void BM_CheckSightDepotGuards(benchmark::State& state)
{
    const std::vector<objtype*> guards = SetUpDepot(state.range(0) != 0);
    for (auto _ : state)
        for (objtype* g : guards)
            benchmark::DoNotOptimize(CheckSight(g));
    PerCall(state, guards.size());
}
BENCHMARK(BM_CheckSightDepotGuards)->ArgName("statics")->Arg(0)->Arg(1);


namespace {

// The barracks with `count` awake enemies of the soldier kinds and dogs
// chasing the player from every free floor tile, nearest the hall first.
void SetUpBarracksChase(int count)
{
    benchlevel::Load(5, 3);
    godmode = 1;  // the player outlives every shot
    player->x = (16 << 16) + 0x8000;
    player->y = (3 << 16) + 0x8000;
    player->tilex = 16;
    player->tiley = 3;
    player->state = &s_dummyobj;  // the enemies' pass alone: the player stands still
    struct Kind {
        classtype cls;
        statetype* chase;
        int speed;
    };
    const Kind kinds[] = {{guardobj, &s_grdchase1, 512 * 3}, {officerobj, &s_ofcchase1, 512 * 5},
                          {ssobj, &s_sschase1, 512 * 4},     {mlbgobj, &s_mlbgchase1, 512 * 4},
                          {mutantobj, &s_mutchase1, 512 * 3}, {dogobj, &s_dogchase1, 1500 * 2}};
    int spawned = 0;
    for (int ring = 0; ring < MAPSIZE && spawned < count; ++ring)
        for (int y = 0; y < MAPSIZE && spawned < count; ++y)
            for (int x = 0; x < MAPSIZE && spawned < count; ++x) {
                if (std::max(std::abs(x - 16), std::abs(y - 3)) != ring || tilemap[x][y] != 0
                    || !actorat[x][y].isFree() || statat[x][y] || (x == 16 && y == 3))
                    continue;
                const Kind& k = kinds[spawned % 6];
                SpawnNewObj(unsigned(x), unsigned(y), k.chase);
                newobj->obclass = k.cls;
                newobj->speed = k.speed;
                newobj->hitpoints = 100;
                newobj->flags |= FL_SHOOTABLE | FL_ATTACKMODE;
                newobj->active = ac_yes;
                ++spawned;
            }
    if (spawned < count)
        std::abort();
}

} // namespace

static void BM_ActorPassBarracksChase(benchmark::State& state)
{
    SetUpBarracksChase(int(state.range(0)));
    tics = 1;
    for (auto _ : state) {
        DoActors();
        LT_UpdateLights();  // the muzzle flashes go out as in play
    }
    godmode = 0;
    state.counters["us_per_tic"] =
        benchmark::Counter(double(state.iterations()) * 1e-6, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_ActorPassBarracksChase)->ArgName("enemies")->Arg(100)->Arg(500);

// The yard's hazards at their busiest: every free tile holds a metal block
// rising and sinking (they crush nobody: the player stands off the map's
// rows they fill), and a row of explosive barrels blows up one after the
// other, each blast testing the whole list. Timed per frame of one tic.
static void BM_ActorPassBlocksAndBarrelChain(benchmark::State& state)
{
    SetUpLevel();
    for (objtype* ob = player->next; ob;) {
        objtype* next = ob->next;
        RemoveObj(ob);
        ob = next;
    }
    for (auto& col : actorat)
        for (auto& cell : col)
            cell = ActorCell();
    player->x = player->y = 0x8000;
    player->tilex = player->tiley = 0;
    player->state = &s_dummyobj;
    gamestate.health = 100;
    godmode = 1;
    InitAreas();
    constexpr int kChain = 60;
    auto chain = [] {
        for (int x = 2; x < 2 + kChain; ++x) {
            mapsegs[1][40 * MAPSIZE + x] = 232;
            SpawnActorTile(x, 40, 232);
            newobj->active = ac_allways;
            newobj->state = GetStatePtr(newobj->state->id + 1);  // idle
            newobj->flags |= FL_ATTACKMODE;
        }
    };
    for (int i = 0; objcount < MAXACTORS - kChain - 1; ++i) {
        const int x = 2 + i % 60, y = 2 + i / 60 % 36;
        if (y == 40)
            continue;
        mapsegs[1][y * MAPSIZE + x] = 233;
        SpawnActorTile(x, y, 233);
        newobj->active = ac_allways;
        newobj->statetics = 1000;  // past its wait: it rises at once
    }
    chain();
    objtype* first = nullptr;
    tics = 1;
    int frames = 0;
    for (auto _ : state) {
        if (frames++ % 400 == 0) {
            state.PauseTiming();
            // The row stands whole again and the first one is hit.
            for (objtype* ob = player->next; ob; ob = ob->next)
                if (ob->obclass == trashcanobj) {
                    ob->state = GetStatePtr(TrashCan_States(232)->id + 1);
                    ob->ticcount = 3;
                    ob->flags = (ob->flags | FL_SHOOTABLE) & ~FL_NEVERMARK;
                    actorat[ob->tilex][ob->tiley] = ActorCell::Object(ob);
                    if (ob->tilex == 2)
                        first = ob;
                }
            DamageActor(first, 1, dmg_normal);
            state.ResumeTiming();
        }
        DoActors();
    }
    godmode = 0;
    state.counters["us_per_frame"] =
        benchmark::Counter(double(state.iterations()) * 1e-6, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_ActorPassBlocksAndBarrelChain);

BENCHMARK_MAIN();
