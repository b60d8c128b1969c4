// Search lights and the camp alert.
#include "actors/tq_spotlight.h"

#include "actors/tq_objutil.h"
#include "actors/tq_statetable.h"
#include "engine/tq_sprites.h"
#include "engine/qe_sd.h"
#include "engine/tq_quit.h"
#include "lighting/lt_lights.h"
#include "play/tq_extrastate.h"
#include "play/tq_maptables.h"
#include "play/tq_state.h"
#include "render/tq_draw.h"

namespace CampAlert {

// Hands out a reference into esWorld, so callers both read the flag and assign through it.
bool& enabled()
{
    return esWorld.campAlert.enabled;
}

bool& tripped()
{
    return esWorld.campAlert.tripped;
}

void trip()
{
    if (tripped())
        return;
    tripped() = true;
    SD_PlaySound(CAMPALERTSND);
}

// Clearing enabled is enough to get rid of the lights: each one sees it in its next path call and
// ends itself.
void tryDisable()
{
    if (enabled() && !tripped() && player->areanumber == 0)
        enabled() = false;
}

} // namespace CampAlert

namespace Spotlight {

namespace StateId = ::StateId::Spotlight;

#define SPOTLIGHT_STATES(X) X(s_path, 0, SPR_DEMO, 0, path, nullptr, s_path, 0)

// STATE_DEFINE writes StateId::s_path, which the alias above turns into the Spotlight group's
// number, so the table must stay inside this namespace.
STATE_TABLE(SPOTLIGHT_STATES)

namespace {

// The spawn tile keeps the light's mark while it lives; a freed record must
// not stay named there, or the object that reuses it is met where it is not.
void ClearMarks(const objstruct* ob)
{
    const ActorCell self = ActorCell::Object(ob);
    for (auto& column : actorat)
        for (ActorCell& cell : column)
            if (cell == self)
                cell = ActorCell();
}

} // namespace

// The object stands on its spawn tile while tilex and tiley already name the next one, a whole
// tile away; path relies on that pairing. dir counts quarter turns and is doubled for the
// eight-way dirtype: dir 1 becomes 2 and steps tiley by -1.
void spawnPatrol(int tilex, int tiley, int dir)
{
    SpawnNewObj(unsigned(tilex), unsigned(tiley), &s_path);
    objstruct* ob = newobj;
    ob->speed = SPDSPOTLIGHT;
    ob->tile = MapCode(1, tilex, tiley);
    ob->obclass = inertobj;
    ob->dir = dirtype(dir * 2);
    ob->hitpoints = ob->starthitpoints = 1;
    ob->distance = TILEGLOBAL;
    ob->flags |= FL_NEVERMARK;
    ob->active = ac_yes;
    static constexpr int kStep[4][2] = {{1, 0}, {0, -1}, {-1, 0}, {0, 1}};
    ob->tilex = word(tilex + kStep[dir & 3][0]);
    ob->tiley = word(tiley + kStep[dir & 3][1]);
    ob->lightId = LT_SpawnLightPredef(ob->x, ob->y, LT_LIGHT_PREDEF_SPOTLIGHT);
    CampAlert::enabled() = true;
}

void path(objstruct* ob)
{
    if (CampAlert::tripped() || !CampAlert::enabled()) {
        ClearMarks(ob);
        ob->state = nullptr;
        return;
    }
    // Compared squared, so 1.21 means 1.1 tiles: offsets of 0.8 and 0.7 give 1.13 and trip the
    // alert, 0.9 and 0.7 give 1.30 and do not. Walls are not considered.
    const vxlib::Point2f d = vxlib::vec_sub(Object_GetPos(ob), Object_GetPos(player));
    if (d.v[0] * d.v[0] + d.v[1] * d.v[1] < kTripDistSq)
        CampAlert::trip();
    if (ob->dir == nodir) {
        SelectPathDir(ob);
        if (ob->dir == nodir)
            return;
    }
    int32_t move = ob->speed * tics;
    while (move != 0) {
        if (move < ob->distance) {
            moveObj(ob, move);
            break;
        }
        ob->x = fixed(ob->tilex) * TILEGLOBAL + TILEGLOBAL / 2;
        ob->y = fixed(ob->tiley) * TILEGLOBAL + TILEGLOBAL / 2;
        // Taken off before SelectPathDir, which may set a new distance. At 500 a tic, a tile takes
        // about 131 tics.
        move -= ob->distance;
        SelectPathDir(ob);
    }
    Object_RefreshLightPos(ob);
}

// A diagonal moves the full amount on both axes, so distance counts along one axis. path passes
// less than distance, which keeps the rest above zero.
void moveObj(objstruct* ob, int32_t move)
{
    switch (ob->dir) {
    case east: ob->x += move; break;
    case northeast: ob->x += move; ob->y -= move; break;
    case north: ob->y -= move; break;
    case northwest: ob->x -= move; ob->y -= move; break;
    case west: ob->x -= move; break;
    case southwest: ob->x -= move; ob->y += move; break;
    case south: ob->y += move; break;
    case southeast: ob->x += move; ob->y += move; break;
    case nodir: return;
    default: Quit("MoveObj: bad dir!");
    }
    ob->distance -= move;
}

} // namespace Spotlight
