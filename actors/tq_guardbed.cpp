// The guard bed: a sleeping guard that, once woken, gets up as two guards
// one after the other and leaves the empty bed.
#include "actors/tq_act2.h"
#include "actors/tq_objutil.h"
#include "actors/tq_props.h"
#include "actors/tq_registrykinds.h"
#include "actors/tq_statetable.h"
#include "engine/audiosnd.h"
#include "engine/qe_rnd.h"
#include "engine/tq_main.h"
#include "engine/tq_sprites.h"
#include "lighting/lt_world.h"
#include "play/tq_areas.h"
#include "play/tq_gamestate.h"
#include "play/tq_maptables.h"
#include "play/tq_play.h"
#include "play/tq_possound.h"
#include "render/tq_draw.h"

// Runs a sleeping actor through a wake-up sequence that releases two guards. The two sleeping
// states take turns every 30 tics and poll for a reason to wake. Waking, or a hit, jumps to
// s_guardbed3, and the actions of s_guardbed4 and s_guardbed6 each put one guard on the bed's
// tile. The last state leads back to itself, so the empty bed stays. The Sleeper functions are
// shared with the guard trucks, which pass in their own timer, threshold and chance.
#define GUARDBED_STATES(X)                                                                    \
    X(s_guardbed1, 0, SPR_GUARDBED1, 30, GuardBed_Think, nullptr, s_guardbed2, 0)            \
    X(s_guardbed2, 0, SPR_GUARDBED2, 30, GuardBed_Think, nullptr, s_guardbed1, 0)            \
    X(s_guardbed3, 0, SPR_GUARDBED_WAKE1, 10, nullptr, nullptr, s_guardbed4, 0)              \
    X(s_guardbed4, 0, SPR_GUARDBED_WAKE2, 10, nullptr, GuardBed_Awake, s_guardbed5, 0)       \
    X(s_guardbed5, 0, SPR_GUARDBED_WAKE3, 10, nullptr, nullptr, s_guardbed6, 0)              \
    X(s_guardbed6, 0, SPR_GUARDBED_WAKE4, 10, nullptr, GuardBed_Awake, s_guardbed7, 0)       \
    X(s_guardbed7, 0, SPR_BED, 0, nullptr, nullptr, s_guardbed7, 0)

STATE_TABLE(GUARDBED_STATES)

namespace {

bool Asleep(const objstruct* ob)
{
    return ob->state == &s_guardbed1 || ob->state == &s_guardbed2;
}

// The bed counted as one kill when it spawned. That count is taken back here because each released
// guard adds its own: for one bed killtotal goes 1, 0, 1, 2. Call it only on a sleeping bed, or
// the total drops twice.
void Wake(objstruct* ob)
{
    NewState(ob, &s_guardbed3);
    ob->flags &= ~(FL_SHOOTABLE | FL_KILLSTAT);
    ob->flags |= FL_BLOCKING;
    --gamestate.killtotal;
}

} // namespace

bool Sleeper_AlertWakes()
{
    return CampAlert::tripped() && !notargetmode;
}

// The timer stands still, keeping its value, while the sleeper's area is not marked in
// areabyplayer. A noise rings it at once, whatever it has reached. Ringing sets it back to 0, so a
// sleeper that fails its later tests waits out the threshold again unless there is more noise.
bool Sleeper_TimerRings(objstruct* ob, int32_t& wakeTimer, int32_t thresholdMs)
{
    if (!IsArea(ob->areanumber) || !areabyplayer[ob->areanumber] || notargetmode)
        return false;
    wakeTimer += tics * 100 / GetBrakTicRate();
    if (wakeTimer < thresholdMs && madenoise == 0)
        return false;
    wakeTimer = 0;
    return true;
}

bool Sleeper_SeesLitPlayer(objstruct* ob, int chance)
{
    // Drawn ahead of the tests, so each call uses up one random number even if the line or the
    // distance fails. With values from 0 to 255, a chance of 64 passes one time in four and 128
    // every other time.
    const int r = US_RndT();
    return CheckLine(ob, LineGoal::shoot, player) && Object_TileDist(ob, player) <= 5 && r < chance
        && LT_GetShadePlayer(int(ob - objlist)) >= gamestate.visplayershade;
}

// The guard is left in newobj. Both callers go on to change it there, so nothing else may be
// spawned before they have picked it up.
void Sleeper_ReleaseGuard(objstruct* at)
{
    PlaySoundLocGlobal(HOBOAWAKESND, at->x, at->y, at->id);
    SpawnNewObj(at->tilex, at->tiley, &s_grdchase1);
    newobj->obclass = guardobj;
    newobj->hitpoints = newobj->starthitpoints = starthitpoints[DifficultyRow()][en_guard];
    newobj->dir = nodir;
    newobj->speed = 1536;
    newobj->flags |= FL_SHOOTABLE | FL_ATTACKMODE;
}

statetype* GuardBed_States()
{
    return &s_guardbed1;
}

void GuardBed_Spawn(int tilex, int tiley)
{
    SpawnStand(en_anyactor, tilex, tiley, 0);
    newobj->flags |= FL_KILLSTAT;
    // A bed set up while a saved game loads is not counted again.
    if (!loadedgame)
        ++gamestate.killtotal;
    newobj->flags |= FL_BLOCKING;
}

void GuardBed_Think(objstruct* ob)
{
    if (GuardBed_CheckWake(ob))
        Wake(ob);
}

// No hit points are taken here. The sleep test keeps a second hit, landing while the guards get
// up, from restarting the sequence and lowering killtotal again.
bool GuardBed_DamageActor(objstruct* ob, int, int)
{
    if (Asleep(ob))
        Wake(ob);
    return true;
}

// A tripped alarm wakes the bed without waiting for the timer. Otherwise the costlier searches run
// only when the timer rings, and an alerted actor close by is enough before the player's light is
// considered.
bool GuardBed_CheckWake(objstruct* ob)
{
    if (Sleeper_AlertWakes())
        return true;
    if (!Sleeper_TimerRings(ob, ob->u.guardbed.wakeTimer, 1000))
        return false;
    if (GuardBed_CheckProx(ob))
        return true;
    return Sleeper_SeesLitPlayer(ob, 64);
}

bool GuardBed_CheckProx(objstruct* ob)
{
    for (int x = ob->tilex - 3; x <= ob->tilex + 3; ++x)
        for (int y = ob->tiley - 3; y <= ob->tiley + 3; ++y) {
            // The search covers 7 by 7 tiles and can reach past the map's edge, so this test must
            // come before actorat is indexed.
            if (!TileInMap(x, y))
                continue;
            objstruct* other = actorat[x][y].object();
            if (!other || other == ob)
                continue;
            // Both flags are required, not just one. Guards from Sleeper_ReleaseGuard carry both,
            // so a guard from one bed can wake another bed near it.
            if ((other->flags & (FL_SHOOTABLE | FL_ATTACKMODE)) != (FL_SHOOTABLE | FL_ATTACKMODE))
                continue;
            if (CheckSightDir(other, ob) && CheckLine(ob, LineGoal::sight, other))
                return true;
        }
    return false;
}

// Runs twice for each bed, and each guard brings its own kill count to replace the one Wake took
// away.
void GuardBed_Awake(objstruct* ob)
{
    Sleeper_ReleaseGuard(ob);
    newobj->flags |= FL_FIRSTATTACK;
    T_Aim(newobj);
    newobj->flags |= FL_KILLSTAT;
    ++gamestate.killtotal;
}

AnyActor_t GuardBed_GetAnyActor()
{
    AnyActor_t r{};
    r.name = "guard bed";
    r.actorStates = GuardBed_States;
    r.actorSpawn = GuardBed_Spawn;
    r.actorDamageActor = GuardBed_DamageActor;
    r.actorIsHobo = true;
    r.tile = 326;
    return r;
}
