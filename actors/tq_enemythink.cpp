// The think and action routines the base enemy kinds share: watching,
// patrolling, chasing, shooting, biting, dying. Registry kinds reach them
// through their records' hooks and base classes.
// Hot path: the thinks run for every awake actor every frame; they
// allocate nothing.
#include <cstdlib>

#include "actors/tq_act2.h"
#include "actors/tq_anyactor.h"
#include "actors/tq_drone.h"
#include "engine/qe_ca.h"
#include "engine/qe_rnd.h"
#include "engine/qe_sd.h"
#include "engine/tq_quit.h"
#include "lighting/lt_lights.h"
#include "lighting/lt_world.h"
#include "play/tq_act1.h"
#include "play/tq_areas.h"
#include "play/tq_game.h"
#include "play/tq_gamestate.h"
#include "play/tq_maptables.h"
#include "play/tq_physics.h"
#include "play/tq_play.h"
#include "play/tq_possound.h"
#include "play/tq_stateindex.h"
#include "player/tq_agent.h"
#include "render/tq_draw.h"

namespace {

constexpr int kPathArrow = 90;  // plane-1 codes 90..97: east .. southeast

bool InDemo()
{
    return demorecord || demoplayback;
}

void SnapToTileCentre(objstruct* ob)
{
    ob->x = (fixed(ob->tilex) << TILESHIFT) + 0x8000;
    ob->y = (fixed(ob->tiley) << TILESHIFT) + 0x8000;
}

// An actor waiting for a door: false while it is still opening.
bool PassDoor(objstruct* ob)
{
    if (ob->distance >= 0)
        return true;
    const int door = -ob->distance - 1;
    // A door number from a damaged saved game names no door: walk on.
    if (door < MAXDOORS) {
        OpenDoor(door);
        if (doorobjlist[door].action != dr_open)
            return false;
    }
    ob->distance = TILEGLOBAL;
    if (!InDemo())
        TryWalk(ob);
    return true;
}

// A walker waits at its door or moves within its tile: true when this
// frame's step ends there.
bool StepEndsInTile(objstruct* ob, int32_t move)
{
    if (!PassDoor(ob))
        return true;
    if (ob->distance > move) {
        MoveObj(ob, move);
        return true;
    }
    return false;
}

// A chaser reaching the centre of its tile: the rest of its step, and the
// item and (for those that drown) the water there.
void ReachTileCentre(objstruct* ob, int32_t& move, bool drown = true)
{
    SnapToTileCentre(ob);
    move -= ob->distance;
    CheckItemPickup(ob);
    if (drown)
        Oxygen::tryDamageEnemy(ob);
}

// The chance out of 256 that a chasing actor with a clear line fires now.
int ChaseFireChance(const objstruct* ob)
{
    const int dist = Object_TileDist(ob, camobj);
    if (InDemo()) {
        if (dist == 0 || (dist == 1 && ob->distance <= 0x3FFF))
            return 300;
        return int(unsigned(tics * 16) / unsigned(dist));
    }
    int chance = 300;
    if (dist != 0) {
        chance = int(unsigned(tics * 16) / unsigned(dist));
        if (dist == 1 && std::abs(camobj->x - ob->x) <= 0x13FFF && std::abs(camobj->y - ob->y) <= 0x13FFF)
            chance = 300;
    }
    if (Drone::checkType(camobj) && dist > 3)
        chance = 0;
    return chance;
}

// A registry kind with an attack of its own makes it; true when it did.
bool RegistryAttack(objstruct* ob, const AnyActor_t* reg)
{
    if (!reg->actorDoAttackState)
        return false;
    reg->actorDoAttackState(ob);
    return true;
}

// Enters the attack of a ranged chaser; false for a class that has none.
bool EnterRangedAttack(objstruct* ob)
{
    const AnyActor_t* reg = AnyActor_Get(ob->tile);
    if (RegistryAttack(ob, reg))
        return true;
    statetype* attack = nullptr;
    switch (AnyActor_StepClass(ob->obclass, reg, reg->actorDoAttackState)) {
    case guardobj: attack = &s_grdshoot1; break;
    case officerobj: attack = &s_ofcshoot1; break;
    case ssobj: attack = &s_ssshoot1; break;
    case mlbgobj: attack = &s_mlbgshoot1; break;
    case mutantobj: attack = &s_mutshoot1; break;
    case angelobj: attack = &s_angelshoot1; break;
    case transobj: attack = &s_transshoot1; break;
    case uberobj: attack = &s_ubershoot1; break;
    case willobj: attack = &s_willshoot1; break;
    case deathobj: attack = &s_deathshoot1; break;
    case bowninjaobj: BowNinja::doAttackState(ob); return true;
    case rocketsoldierobj: RocketSoldier::doAttackState(ob); return true;
    default: return false;
    }
    NewState(ob, attack);
    return true;
}

// A melee chaser within reach: true when it went into its attack and the
// chase ends for this frame.
bool EnterMeleeAttack(objstruct* ob)
{
    const AnyActor_t* reg = AnyActor_Get(ob->tile);
    if (RegistryAttack(ob, reg))
        return true;
    switch (AnyActor_StepClass(ob->obclass, reg, reg->actorDoAttackState)) {
    case dogobj: NewState(ob, &s_dogjump1); return true;
    case angelobj: NewState(ob, &s_angelshoot1); return true;
    case willobj: NewState(ob, &s_willshoot1); return true;
    // These strike and still move on.
    case ninjaobj: Ninja::doAttackState(ob); return false;
    case veltranesoldierobj: VeltraneSoldier::doAttackState(ob); return false;
    default: return false;
    }
}

soundnames ShotSound(classtype cls)
{
    switch (cls) {
    case guardobj: return GRDFIRESND;
    case officerobj: return OFCFIRESND;
    case ssobj: return SSFIRESND;
    case mlbgobj: return MLBGFIRESND;
    case mutantobj: return MUTFIRESND;
    case ravelleobj: return RAVELLETHROWSND;
    case druvekobj: return DRUVEKSHOOTSND;
    case tillockobj: return TILLOCKTHROWSND;
    default: return NAZIFIRESND;
    }
}

bool IsBetterShot(objstruct* ob, const AnyActor_t* reg)
{
    if (reg->actorIsBetterShot)
        return reg->actorIsBetterShot(ob);
    const classtype cls = AnyActor_StepClass(ob->obclass, reg, reg->actorIsBetterShot);
    return cls == ssobj || cls == mlbgobj;
}

// The common part of the sleepers' wake tests, once a second of waiting.
bool WakeTimerRings(objstruct* ob)
{
    ob->u.hobo.wakeTimer += tics * 100 / GetBrakTicRate();
    if (ob->u.hobo.wakeTimer < 1000)
        return false;
    ob->u.hobo.wakeTimer = 0;
    return true;
}

bool SeesTheLitPlayer(objstruct* ob)
{
    return LT_GetShadePlayer(int(ob - objlist)) >= gamestate.visplayershade;
}

} // namespace

bool ChaseDoorWait(objstruct* ob)
{
    return PassDoor(ob);
}

// ---- Waiting and patrolling --------------------------------------------------

void T_Stand(objstruct* ob)
{
    SightPlayer(ob);
}

void SelectPathDir(objstruct* ob)
{
    const int arrow = int(MapCode(1, ob->tilex, ob->tiley)) - kPathArrow;
    if (arrow >= 0 && arrow <= 7)
        ob->dir = dirtype(arrow);
    ob->distance = TILEGLOBAL;
    if (!TryWalk(ob))
        ob->dir = nodir;
}

void T_Path(objstruct* ob)
{
    if (SightPlayer(ob))
        return;
    if (ob->dir == nodir) {
        SelectPathDir(ob);
        if (ob->dir == nodir)
            return;
    }
    int32_t move = ob->speed * tics;
    while (move) {
        if (StepEndsInTile(ob, move))
            return;
        // Off the map there is no tile to stand on (64 included).
        if (!TileInMap(ob->tilex, ob->tiley))
            Quit("T_Path hit a wall at %u,%u, dir %u", unsigned(ob->tilex), unsigned(ob->tiley), unsigned(ob->dir));
        SnapToTileCentre(ob);
        move -= ob->distance;
        SelectPathDir(ob);
        if (ob->dir == nodir)
            return;
    }
}

// ---- Chasing ------------------------------------------------------------------

void T_Chase(objstruct* ob)
{
    if (gamestate.victoryflag)
        return;
    bool dodge = false;
    if (CheckLine(ob, LineGoal::shoot, camobj)) {
        ob->hidden = 0;
        if (US_RndT() < ChaseFireChance(ob)) {
            ob->angle = int16_t(Object_AngleTo(ob, camobj));
            EnterRangedAttack(ob);
            return;
        }
        dodge = true;
    } else {
        ob->hidden = 1;
    }

    // A ticscale below 1 (a damaged saved game) counts as 1.
    const unsigned scale = ob->ticscale > 0 ? unsigned(ob->ticscale) : 1u;
    if (ob->dir == nodir) {
        ChooseChaseDir(ob, dodge);
        if (ob->dir == nodir)
            return;
    }
    ChaseMove(ob, SunkFloor::moveSpeed(int(unsigned(ob->speed * tics) / scale)), dodge, true);
}

void ChaseMove(objstruct* ob, int32_t move, bool dodge, bool drown)
{
    while (move) {
        if (StepEndsInTile(ob, move))
            return;
        ReachTileCentre(ob, move, drown);
        ChooseChaseDir(ob, dodge);
        if (ob->dir == nodir)
            return;
    }
}

void ChooseChaseDir(objstruct* ob, bool dodge)
{
    if (dodge)
        SelectDodgeDir(ob);
    else
        SelectChaseDir(ob);
}

void T_DogChase(objstruct* ob)
{
    if (ob->dir == nodir) {
        SelectDodgeDir(ob);
        if (ob->dir == nodir)
            return;
    }
    int32_t move = ob->speed * tics;
    while (move) {
        // The view object is in reach before this frame's step ends.
        if (std::abs(camobj->x - ob->x) - move <= TILEGLOBAL && std::abs(camobj->y - ob->y) - move <= TILEGLOBAL
            && EnterMeleeAttack(ob))
            return;
        if (ob->distance > move) {
            MoveObj(ob, move);
            return;
        }
        ReachTileCentre(ob, move);
        SelectDodgeDir(ob);
        if (ob->obclass == ninjaobj)
            Ninja::tryLeap(ob);
        if (ob->dir == nodir)
            return;
    }
}

// ---- Attacks ------------------------------------------------------------------

void T_Shoot(objstruct* ob)
{
    if (!AreaConnectedToPlayer(ob->areanumber))
        return;
    const AnyActor_t* reg = AnyActor_Get(ob->tile);
    if (CheckLine(ob, LineGoal::shoot, camobj)) {
        int dist = Object_TileDist(ob, camobj);
        if (IsBetterShot(ob, reg))
            dist = dist * 2 / 3;
        const bool seen = (ob->flags & FL_VISABLE) != 0;
        const int base = thrustspeed >= 6000 ? 160 : 256;
        const int hitchance = base - dist * (seen ? 16 : 8);
        if (US_RndT() < hitchance) {
            const int shift = dist <= 1 ? 2 : dist <= 3 ? 3 : 4;
            TakeDamage(US_RndT() >> shift, ob, dmg_normal);
        }
    }
    if (reg->actorPlayShootSound)
        reg->actorPlayShootSound(ob);
    else
        PlaySoundAt(ob, ShotSound(AnyActor_StepClass(ob->obclass, reg, reg->actorPlayShootSound)));
    LT_SpawnLightPredef(ob->x, ob->y, LT_LIGHT_PREDEF_MUZZLEFLASH);
    madenoise = 2;
}

void T_DualShoot(objstruct* ob)
{
    if (ob->dualShots > 0) {
        --ob->dualShots;
        T_Shoot(ob);
    } else if (ob->dropWeaponStateId != 0) {
        statetype* drop = GetStatePtr(ob->dropWeaponStateId);
        ob->dropWeaponStateId = 0;
        // A number from a damaged saved game that names no state: chase.
        NewState(ob, drop ? drop : Object_ClassInfo(ob)->chaseState);
    } else {
        NewState(ob, Object_ClassInfo(ob)->chaseState);
    }
}

void T_Bite(objstruct* ob)
{
    const soundnames bite = Object_ClassInfo(ob)->biteSnd;
    PlaySoundAt(ob, bite != 0 ? bite : DOGATTACKSND);
    if (std::abs(camobj->x - ob->x) > 0x20000 || std::abs(camobj->y - ob->y) > 0x20000)
        return;
    if (US_RndT() >= 180)
        return;
    const AnyActor_t* reg = AnyActor_Get(ob->tile);
    if (reg->actorBiteTakeDamage) {
        reg->actorBiteTakeDamage(ob);
        return;
    }
    switch (AnyActor_StepClass(ob->obclass, reg, reg->actorBiteTakeDamage)) {
    case dogobj: TakeDamage(US_RndT() >> 4, ob, dmg_normal); break;
    case willobj:
        TakeDamage(US_RndT() >> 4, ob, dmg_normal);
        TakeDamage(10, ob, dmg_normal);
        break;
    case ninjaobj: Ninja::biteTakeDamage(ob); break;
    case veltranesoldierobj: VeltraneSoldier::biteTakeDamage(ob); break;
    default: break;
    }
}

void T_Aim(objstruct* ob)
{
    ob->angle = int16_t(Object_AngleTo(ob, camobj));
}

// ---- Bodies and deaths -----------------------------------------------------------

void T_PigDead(objstruct* ob)
{
    if (gamestate.health > 99 || !Object_CheckUsed(ob))
        return;
    if (ob->state == &s_pigdead0)
        NewState(ob, &s_pigdead1);
    else
        NewState(ob, GetStatePtr(ob->state->id + 1));
    HealSelf(15);
    SD_PlaySound(PIGEATSND);
}

void A_DeathScream(objstruct* ob)
{
    const objclassinfo_t* info = Object_ClassInfo(ob);
    if (ob->killdmgtype == dmg_gas && info->chokeDeathSnd != 0) {
        PlaySoundAt(ob, info->chokeDeathSnd);
        return;
    }
    if (ob->killdmgtype == dmg_flame && info->flameDeathSnd != 0) {
        PlaySoundAt(ob, info->flameDeathSnd);
        return;
    }
    if ((mapon == 18 || mapon == 19) && US_RndT() == 0
        && ((ob->obclass >= guardobj && ob->obclass <= pigobj) || ob->obclass == mutantobj)) {
        PlaySoundAt(ob, DEATHSCREAM6SND);
        return;
    }

    const AnyActor_t* reg = AnyActor_Get(ob->tile);
    if (reg->actorDeathScream) {
        reg->actorDeathScream(ob);
        return;
    }
    static constexpr soundnames kGuardScreams[7] = {DEATHSCREAM1SND, DEATHSCREAM2SND, DEATHSCREAM3SND,
                                                    DEATHSCREAM4SND, DEATHSCREAM5SND, DEATHSCREAM6SND,
                                                    DOGDEATHSND};
    switch (AnyActor_StepClass(ob->obclass, reg, reg->actorDeathScream)) {
    case guardobj: PlaySoundAt(ob, kGuardScreams[US_RndT() % 7]); break;
    case officerobj: PlaySoundAt(ob, NEINSOVASSND); break;
    case ssobj: PlaySoundAt(ob, LEBENSND); break;
    case mlbgobj: PlaySoundAt(ob, MLBGDEATHSND); break;
    case dogobj: PlaySoundAt(ob, SPLASHSND); break;
    case pigobj: PlaySoundAt(ob, PIGDIESND); break;
    case mutantobj: PlaySoundAt(ob, AHHHGSND); break;
    // The bosses scream over the whole level.
    case angelobj: SD_PlaySound(ANGELDEATHSND); break;
    case transobj: SD_PlaySound(TRANSDEATHSND); break;
    case uberobj: SD_PlaySound(UBERDEATHSND); break;
    case willobj: SD_PlaySound(OSTRELDEATHSND); break;
    case deathobj: SD_PlaySound(KNIGHTDEATHSND); break;
    case ravelleobj: SD_PlaySound(RAVELLEDEATHSND); break;
    case druvekobj: SD_PlaySound(DRUVEKDEATHSND); break;
    case tillockobj: SD_PlaySound(TILLOCKDEATHSND); break;
    case ninjaobj: Ninja::deathScream(ob); break;
    case bowninjaobj: BowNinja::deathScream(ob); break;
    case veltranecontobj: VeltraneContainer::deathScream(ob); break;
    case veltranesoldierobj:
    case rocketsoldierobj: VeltraneSoldier::deathScream(ob); break;
    default: break;
    }
}

void A_EndLevel(objstruct*)
{
    playstate = ex_completed;
}

void A_Victory(objstruct*)
{
    playstate = ex_victorious;
}

double FrameSecs()
{
    return (tics * 100 / GetBrakTicRate()) / 1000.0;
}

void T_Rise(objstruct* ob)
{
    SunkFloor::rise(ob);
}

// ---- Sleepers ---------------------------------------------------------------------

bool Guard_CheckWake(objstruct* ob)
{
    if (!WakeTimerRings(ob))
        return false;
    const int dist = Object_TileDist(player, ob);
    const int r = US_RndT();
    if (!CheckLine(ob, LineGoal::shoot) || (dist >= 2 && r >= 64))
        return false;
    return SeesTheLitPlayer(ob);
}

bool Hobo_CheckWake(objstruct* ob)
{
    // Hurting an unaware hobo wakes the others at once.
    if (wakeHobos > 0)
        return true;
    if (!WakeTimerRings(ob))
        return false;
    // The reach of a player with fewer than four coins, which is every player.
    const int dist = Object_TileDist(player, ob);
    US_RndT();  // the draw the larger purses' reaches would use
    if (!CheckLine(ob, LineGoal::shoot) || dist > 1)
        return false;
    return SeesTheLitPlayer(ob);
}
