// The actor pass and the door sweep run once a frame over the whole level:
// a full table of 2500 actors must pass in well under a frame's time.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>

#include "engine/qe_ca.h"
#include "play/tq_act1.h"
#include "play/tq_areas.h"
#include "play/tq_gamestate.h"
#include "play/tq_state.h"
#include "render/tq_draw.h"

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

BENCHMARK_MAIN();
