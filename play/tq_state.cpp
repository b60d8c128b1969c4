// The object list and the actor state machine.
// Hot path: DoActor and DoActors run every frame and allocate nothing; the
// records live in the fixed table objlist.
#include "play/tq_state.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "actors/tq_act2.h"
#include "engine/qe_rnd.h"
#include "engine/tq_quit.h"
#include "engine/tq_sprites.h"
#include "lighting/lt_lights.h"
#include "play/tq_areas.h"
#include "play/tq_extrastate.h"
#include "play/tq_gamestate.h"
#include "play/tq_maptables.h"
#include "play/tq_play.h"
#include "play/state_ids.h"
#include "player/tq_agent.h"

objtype objlist[MAXACTORS];
int objcount;
int lastobjindex;
objtype* newobj;
objtype* player;
objtype* camobj;

statetype s_removeobj = {StateId::s_removeobj, 0, 0, 0, nullptr, nullptr, nullptr, 0, nullptr, 0.0, nullptr};
statetype s_dummyobj = {StateId::s_dummyobj, 0, SPR_DEATHCAM, 0, nullptr, nullptr, &s_dummyobj, 0, nullptr, 0.0, nullptr};

namespace {

// kept: saved games store removal hooks by these numbers.
constexpr statefunc kRemoveHooks[RH_COUNT] = {nullptr};

// The actor pass in progress: the actor being run, and where the pass goes on
// when that actor is removed (kept up to date as later actors are removed).
objtype* passCurrent = nullptr;
bool passCurrentRemoved = false;
objtype* passResume = nullptr;

void ClearRecord(objtype* ob)
{
    std::memset(static_cast<void*>(ob), 0, sizeof(*ob));
}

int IndexOf(const objtype* ob)
{
    return int(ob - objlist);
}

// The state light follows the state's lightVal (FL_STATELIGHT).
void UpdateStateLight(objtype* ob)
{
    double want = ob->state ? ob->state->lightVal : 0.0;
    LT_Light_t* light = LT_GetLightById(ob->lightId);
    double have = light ? light->state.cfg.strength / 65536.0 : 0.0;
    if (want != have) {
        if (!light && want != 0.0) {
            ob->lightId = LT_SpawnLightPredef(ob->x, ob->y, LT_LIGHT_PREDEF_EXTRAHIGH);
            light = LT_GetLightById(ob->lightId);
        } else if (light && want == 0.0) {
            LT_DeleteLight(ob->lightId);
            ob->lightId = 0;
            light = nullptr;
        }
    }
    if (light) {
        light->state.cfg.x = ob->x;
        light->state.cfg.y = ob->y;
        light->state.cfg.strength = fixed(std::lround(want * 65536.0));
        LT_RefreshLightRegion(light);
    }
}

// A routine may leave the object without a state (remove it) or may already
// have removed it itself; either way the caller stops.
bool Gone(objtype* ob)
{
    if (ob->id == 0)
        return true;
    if (!ob->state) {
        RemoveObj(ob);
        return true;
    }
    return false;
}

} // namespace

statefunc RemoveHookFn(RemoveHookId id)
{
    if (id <= RH_NONE || id >= RH_COUNT)
        return nullptr;
    return kRemoveHooks[id];
}

void InitActorList()
{
    for (auto& ob : objlist)
        ClearRecord(&ob);
    objcount = 0;
    lastobjindex = 0;
    GetNewActor();
    player = newobj;
    camobj = player;
    esWorld = ExtraState::World();
}

int GetNewActor()
{
    if (objcount > MAXACTORS - 1)
        Quit("GetNewActor: No free spots in objlist!");
    ++objcount;

    int index = lastobjindex;
    int tries = 0;
    while (objlist[index].id != 0) {
        index = (index + 1) % MAXACTORS;
        VX_ASSERT(++tries < MAXACTORS);
    }

    newobj = &objlist[index];
    ClearRecord(newobj);
    newobj->id = index + 1;
    newobj->active = ac_no;
    newobj->ticscale = gamestate.ticscale;

    if (objcount > 1) {
        objtype* tail = &objlist[lastobjindex];
        tail->next = newobj;
        newobj->prev = tail;
    }
    lastobjindex = index;
    return newobj->id;
}

void RemoveObj(objtype* gone)
{
    VX_ASSERT(gone && gone->id != 0);
    if (gone == player)
        Quit("RemoveObj: Tried to remove the player!");

    SkelbinAtk_ObjRemoved(gone);
    esWorld.removeObj(IndexOf(gone));
    Object_StopSoundPosChannel(gone);
    if (gone == camobj) {
        RemoteCamera_Removed(gone);
        camobj = player;
    }
    if (gone->remoteCameraObjNum > 0 && gone->remoteCameraObjNum < MAXACTORS)
        RemoteCamera_TargetRemoved(&objlist[gone->remoteCameraObjNum]);
    if (statefunc hook = RemoveHookFn(gone->onRemove))
        hook(gone);

    LT_DeleteLight(gone->lightId);
    gone->lightId = 0;
    HealthMeter_DeleteBar(gone->healthMeterBarId);
    gone->healthMeterBarId = 0;
    gone->state = nullptr;

    // The pass must go on behind a removed actor, not through its cleared record.
    if (gone == passCurrent)
        passCurrentRemoved = true;
    if (gone == passCurrent || gone == passResume)
        passResume = gone->next;

    // No tile may keep pointing at the cleared record: its own tile, or the
    // one ahead that a walking actor has already claimed.
    ActorCell self = ActorCell::Object(gone);
    for (int x = gone->tilex - 1; x <= gone->tilex + 1; ++x)
        for (int y = gone->tiley - 1; y <= gone->tiley + 1; ++y)
            if (TileInMap(x, y) && actorat[x][y] == self)
                actorat[x][y] = ActorCell();

    if (gone->prev) {
        if (gone->id - 1 == lastobjindex)
            lastobjindex = IndexOf(gone->prev);
        gone->prev->next = gone->next;
        if (gone->next)
            gone->next->prev = gone->prev;
    } else if (gone->next) {
        gone->next->prev = nullptr;
    }

    ClearRecord(gone);
    VX_ASSERT(objcount > 0);
    --objcount;
}

void NewState(objtype* ob, statetype* state)
{
    if (!state) {
        ob->state = nullptr;
        return;
    }
    Object_ChangeState(ob, state);
    ob->ticcount = int16_t(ob->ticscale * state->tictime);
}

void SpawnNewObj(unsigned tilex, unsigned tiley, statetype* state)
{
    GetNewActor();
    newobj->state = state;
    int duration = state->tictime * newobj->ticscale;
    newobj->ticcount = duration > 0 ? int16_t(1 + US_RndT() % duration) : 0;
    newobj->tilex = word(tilex);
    newobj->tiley = word(tiley);
    newobj->x = fixed(tilex << TILESHIFT) + 0x8000;
    newobj->y = fixed(tiley << TILESHIFT) + 0x8000;
    newobj->dir = nodir;
    if (TileInMap(int(tilex), int(tiley)))
        actorat[tilex][tiley] = ActorCell::Object(newobj);
    newobj->areanumber = byte(TileArea(int(tilex), int(tiley)));
}

void DoActor(objtype* ob)
{
    if (ob->active == ac_no && !AreaConnectedToPlayer(ob->areanumber))
        return;

    if (viewsize == 22 && !(ob->flags & FL_ACTIVECINMODE)
        && !Object_ClassInfo(ob)->cinematicViewRemoves)
        return;

    if (ob->flags & FL_STATELIGHT)
        UpdateStateLight(ob);

    // Only the object's own mark is lifted: another actor on its tile stays
    // visible to its think (a rising block, a truck releasing its next guard).
    if (!(ob->flags & (FL_NEVERMARK | FL_NONMARK)) && TileInMap(ob->tilex, ob->tiley)
        && actorat[ob->tilex][ob->tiley] == ActorCell::Object(ob))
        actorat[ob->tilex][ob->tiley] = ActorCell();

    // A null state (NewState(ob, nullptr)) removes the object like s_removeobj.
    if (ob->state == &s_removeobj || !ob->state) {
        RemoveObj(ob);
        return;
    }

    if (ob->ticcount == 0) {
        if (ob->state->think) {
            ob->state->think(ob);
            if (Gone(ob))
                return;
        }
    } else {
        ob->statetics += std::min<int>(ob->ticcount, tics);
        ob->ticcount = int16_t(ob->ticcount - tics);
        while (ob->ticcount <= 0) {
            statetype* was = ob->state;
            if (was->action) {
                was->action(ob);
                if (Gone(ob))
                    return;
            }
            if (ob->state == was)
                Object_ChangeState(ob, was->next);
            if (Gone(ob))
                return;
            if (ob->state->tictime == 0) {
                ob->ticcount = 0;
                break;
            }
            // kept: a state entered by an action through NewState already has
            // its time and gets it once more here.
            int step = ob->ticscale * ob->state->tictime;
            ob->ticcount = int16_t(ob->ticcount + step);
            if (ob->ticcount <= 0)
                ob->statetics += step;
        }
        if (ob->state->think) {
            ob->state->think(ob);
            if (Gone(ob))
                return;
        }
    }

    if (ob->flags & FL_NEVERMARK)
        return;
    if (!TileInMap(ob->tilex, ob->tiley))
        return;
    if ((ob->flags & FL_NONMARK) && !actorat[ob->tilex][ob->tiley].isFree())
        return;
    // Nor is another actor's mark overwritten when the object puts its own back.
    if (actorat[ob->tilex][ob->tiley].isObject() && actorat[ob->tilex][ob->tiley] != ActorCell::Object(ob))
        return;
    actorat[ob->tilex][ob->tiley] = ActorCell::Object(ob);
}

void DoActors()
{
    objtype* ob = player;
    while (ob) {
        passCurrent = ob;
        passCurrentRemoved = false;
        passResume = nullptr;
        DoActor(ob);
        ob = passCurrentRemoved ? passResume : ob->next;
    }
    passCurrent = nullptr;
    passResume = nullptr;
}
