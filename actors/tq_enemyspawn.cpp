// Spawning the enemies a map places: the base kinds standing, asleep or on
// patrol, the bosses, the dead guard, the entry markers and the soldier
// waves that use them, and the companion's body while the drone flies.
#include <algorithm>

#include "actors/tq_act2.h"
#include "actors/tq_anyactor.h"
#include "engine/qe_sd.h"
#include "engine/qe_sd_digi.h"
#include "engine/tq_main.h"
#include "engine/tq_quit.h"
#include "engine/tq_sprites.h"
#include "play/tq_game.h"
#include "play/tq_gamestate.h"
#include "play/tq_maptables.h"
#include "play/tq_stateindex.h"

// This state and the two after it name themselves as the next state, so an object stays in them
// until other code moves it on. An entry marker has no think; VeltraneBatch::wave finds it by its
// class.
statetype s_enemyentry = {StateId::s_enemyentry, 0, 0, 0, nullptr, nullptr, &s_enemyentry, 0, nullptr, 0.0, nullptr};
statetype s_corvane = {StateId::s_corvane, 1, SPR_CORVANE_STAND_1, 0, nullptr, nullptr, &s_corvane, 0, nullptr,
                       0.0, nullptr};
statetype VeltraneBatch::s_idle = {StateId::VeltraneBatch::s_idle, 0, 0, 0, VeltraneBatch::idle, nullptr,
                                   &VeltraneBatch::s_idle, 0, nullptr, 0.0, nullptr};
STATEINDEX_REGISTER(s_enemyentry, s_corvane, VeltraneBatch::s_idle);

namespace {

constexpr int kAmbushMarker = 106;
constexpr int kWalkSpeed = 512;
constexpr int kAnimalSpeed = 1500;

// Counts toward the level's kill ratio; a loading saved game has its totals.
void CountTowardKills(objstruct* ob)
{
    ob->flags |= FL_KILLSTAT;
    if (!loadedgame)
        ++gamestate.killtotal;
}

int16_t HitPoints(enemy_t which)
{
    // The row is clamped by DifficultyRow, but the column is not checked: each kind passed in
    // needs its own entry in the table.
    return starthitpoints[DifficultyRow()][which];
}

void SetKind(objstruct* ob, classtype cls, enemy_t which)
{
    ob->obclass = cls;
    // Both counts start equal. Code that weighs an actor's remaining health, such as
    // Druvek_ChooseArrow, compares hitpoints with starthitpoints.
    ob->hitpoints = ob->starthitpoints = HitPoints(which);
}

statetype* StandingState(enemy_t which, int code, bool snoozing)
{
    // Only the guard and the SS have a sleeping state; the other kinds get the same state awake or
    // asleep. A null result means the kind cannot stand, and SpawnStand quits on it.
    switch (which) {
    case en_guard: return snoozing ? &s_grdsnooze1 : &s_grdstand;
    case en_officer: return &s_ofcstand;
    case en_ss: return snoozing ? &s_sssnooze1 : &s_ssstand;
    case en_mlbg: return &s_mlbgstand;
    case en_mutant: return &s_mutstand;
    case en_trashcan: return TrashCan_States(228);
    case en_portal: return Portal_State(code);
    case en_metalblock: return MetalBlock_States();
    case en_anyactor: {
        const AnyActor_t* reg = AnyActor_Get(code);
        // The hook that takes the map code goes first, since one record can then give different
        // states for different codes.
        if (reg->actorStatesEx)
            return reg->actorStatesEx(code);
        return reg->actorStates ? reg->actorStates() : nullptr;
    }
    default: return nullptr;
    }
}

statetype* PatrolState(enemy_t which)
{
    // Dogs and pigs appear here but not in StandingState, so they can be placed only on patrol.
    switch (which) {
    case en_guard: return &s_grdpath1;
    case en_officer: return &s_ofcpath1;
    case en_ss: return &s_sspath1;
    case en_mlbg: return &s_mlbgpath1;
    case en_mutant: return &s_mutpath1;
    case en_dog: return &s_dogpath1;
    case en_pig: return &s_pigpath1;
    default: return nullptr;
    }
}

// A boss on its tile: standing state, class, hit points and flags.
void SpawnBoss(int tilex, int tiley, statetype* state, classtype cls, enemy_t which, uint32_t flags)
{
    // SpawnNewObj leaves the new actor in newobj. The boss spawners go on setting it up there
    // after this returns, so nothing else may be spawned in between.
    SpawnNewObj(unsigned(tilex), unsigned(tiley), state);
    SetKind(newobj, cls, which);
    newobj->flags |= FL_SHOOTABLE | flags;
    CountTowardKills(newobj);
}

// A dying scene that waits for its digitised speech, or a short pause without.
int16_t SpeechTics()
{
    return DigiMode != sds_Off ? 140 : 5;
}

} // namespace

// A stored 7 reads row 3 and a stored -1 reads row 0.
int DifficultyRow()
{
    // A difficulty from a damaged saved game reads the nearest row.
    return std::clamp<int>(gamestate.difficulty, 0, 3);
}

void SpawnRegistryBoss(int tilex, int tiley, statetype* state, int hitpoints, uint32_t flags)
{
    SpawnNewObj(unsigned(tilex), unsigned(tiley), state);
    newobj->obclass = anyactorobj;
    // The hit points come from the caller, not from the difficulty table, and must fit in 16 bits:
    // at most 32767.
    newobj->hitpoints = newobj->starthitpoints = int16_t(hitpoints);
    newobj->flags |= FL_SHOOTABLE | flags;
    CountTowardKills(newobj);
}

// A dir of 0 to 3 is a facing in quarter turns; a negative dir places the actor asleep.
void SpawnStand(enemy_t which, int tilex, int tiley, int dir)
{
    const int code = MapCode(1, tilex, tiley);
    const bool snoozing = dir < 0;
    statetype* state = StandingState(which, code, snoozing);
    // The state is tested before anything is spawned, so no half-made actor comes into being.
    if (!state)
        Quit("SpawnStand: kind %d of map code %d has no standing state", int(which), code);
    SpawnNewObj(unsigned(tilex), unsigned(tiley), state);
    switch (which) {
    case en_ss:
        newobj->flags |= FL_SHOOTABLE;  // asleep or not
        [[fallthrough]];
    case en_guard:
    case en_officer:
    case en_mlbg:
    case en_mutant:
        newobj->speed = kWalkSpeed;
        CountTowardKills(newobj);
        break;
    case en_trashcan:
    case en_portal:
    case en_metalblock:
        // 0x8000 is half a tile. These fixtures get no walking speed and do not count as kills.
        newobj->minactordist = 0x8000;
        break;
    default:
        break;
    }
    newobj->tile = word(code);
    ProcessAmbushTile(newobj, tilex, tiley);
    // This sets the class and hit points for every kind, so the switch above deals only with what
    // differs.
    SetKind(newobj, ClassOfEnemy(which), which);
    if (snoozing) {
        // A negative dir cannot be turned into a direction, so sleepers face east.
        newobj->dir = east;
        newobj->flags |= FL_SNOOZE;
    } else {
        // dirtype has eight directions, so a quarter turn is two steps: dir 3 becomes 6.
        newobj->dir = dirtype(dir * 2);
        newobj->flags |= FL_SHOOTABLE;
    }
}

void SpawnPatrol(enemy_t which, int tilex, int tiley, int dir)
{
    statetype* state = PatrolState(which);
    // Unlike SpawnStand, a negative dir is an error here, as a patroller must have a way to walk.
    if (!state || dir < 0 || dir > 3)
        Quit("SpawnPatrol: kind %d cannot patrol toward %d", int(which), dir);
    SpawnNewObj(unsigned(tilex), unsigned(tiley), state);
    newobj->speed = which == en_dog || which == en_pig ? kAnimalSpeed : kWalkSpeed;
    // Pigs flee and stay out of the kill total.
    if (which == en_pig)
        newobj->flags |= FL_DODGEFLEE;
    else
        CountTowardKills(newobj);
    newobj->tile = MapCode(1, tilex, tiley);
    SetKind(newobj, ClassOfEnemy(which), which);
    newobj->dir = dirtype(dir * 2);
    // One whole tile is left to walk, which matches the tile ahead that ClaimPatrolTile takes.
    newobj->distance = TILEGLOBAL;
    newobj->flags |= FL_SHOOTABLE;
    newobj->active = ac_yes;
    // This comes after dir is set, because the tile to claim is looked up from it.
    ClaimPatrolTile(newobj, tilex, tiley);
}

void ClaimPatrolTile(objstruct* ob, int tilex, int tiley)
{
    // The patroller already owns the tile it walks into; x and y stay at the
    // spawn tile's centre. One facing off the map keeps its own tile.
    const vxlib::Point2i step = dirtypeinfos[ob->dir].move;
    const int nx = tilex + step.v[0], ny = tiley + step.v[1];
    if (!TileInMap(nx, ny))
        return;
    // A patroller placed at (10, 20) with a step of (1, 0) frees that cell and is entered at (11,
    // 20). Both cells must change together with tilex and tiley, or the map and the actor disagree
    // about where it stands.
    actorat[tilex][tiley] = ActorCell();
    ob->tilex = word(nx);
    ob->tiley = word(ny);
    actorat[nx][ny] = ActorCell::Object(ob);
}

void ProcessAmbushTile(objstruct* ob, int tilex, int tiley)
{
    if (MapCode(0, tilex, tiley) != kAmbushMarker)
        return;
    // The tile is opened before its code is read again below: by then the marker has given way to
    // a neighbour's area code, where there is one.
    OpenAmbushTile(tilex, tiley);
    // Without a neighbouring area the marker stays: the actor has no area.
    ob->areanumber = byte(AreaOfCode(MapCode(0, tilex, tiley)));
    ob->flags |= FL_AMBUSH;
}

void SpawnDeadGuard(int tilex, int tiley)
{
    SpawnNewObj(unsigned(tilex), unsigned(tiley), &s_grddie4);
    newobj->obclass = inertobj;
    if (!demorecord && !demoplayback)
        newobj->flags |= FL_NEVERMARK;
    allowvismap[tilex][tiley] = 1;
}

void SpawnTillock(int tilex, int tiley)
{
    SpawnBoss(tilex, tiley, &s_tillockstand, tillockobj, en_tillock, FL_AMBUSH);
    newobj->speed = kWalkSpeed;
    ObjectUtil::setTile(newobj);
    // The length is written into the shared state, not into the actor, so it follows the sound
    // mode at the time of spawning.
    s_tillockdie2.tictime = SpeechTics();
}

void SpawnDruvek(int tilex, int tiley)
{
    SpawnBoss(tilex, tiley, &s_druvekstand, druvekobj, en_druvek, FL_AMBUSH | FL_ACTIVECINMODE);
    newobj->speed = kWalkSpeed;
    // The projectile kind is valid from the start, before Druvek_ChooseArrow first picks one.
    newobj->u.druvek.skelbinProjVariant = SkelbinProjVariant::arrow;
    ObjectUtil::setTile(newobj);
    // This replaces the 5 tics in the state table, giving 140 when digitised sound is on.
    s_druvekdie2.tictime = SpeechTics();
}

void SpawnRavelle(int tilex, int tiley)
{
    SpawnBoss(tilex, tiley, &s_ravellestand, ravelleobj, en_ravelle, FL_AMBUSH);
    newobj->speed = kWalkSpeed;
}

void SpawnAngel(int tilex, int tiley)
{
    SpawnBoss(tilex, tiley, &s_angelstand, angelobj, en_angel, 0);
    // The angel lies in ambush only on a marked tile; the other bosses here are given FL_AMBUSH
    // outright.
    ProcessAmbushTile(newobj, tilex, tiley);
    ObjectUtil::setTile(newobj);
}

void SpawnWill(int tilex, int tiley)
{
    SpawnBoss(tilex, tiley, &s_willstand, willobj, en_will, FL_AMBUSH);
    // Unless both tests pass, the state keeps the length it already has.
    if (SoundBlasterPresent && DigiMode != sds_Off)
        s_willdie2.tictime = 140;
}

void SpawnEnemyEntry(int tilex, int tiley)
{
    SpawnNewObj(unsigned(tilex), unsigned(tiley), &s_enemyentry);
    newobj->obclass = enemyentryobj;
    // Plain assignment drops any flags set by the spawn.
    newobj->flags = FL_NEVERMARK;
    newobj->active = ac_yes;
    // The marker must not occupy its own tile, because VeltraneBatch::wave sends soldiers only to
    // entries whose cell is free.
    actorat[tilex][tiley] = ActorCell();
}

void Corvane_Spawn(objstruct* ob)
{
    SpawnNewObj(ob->tilex, ob->tiley, &s_corvane);
    // The spawn is given only a tile, so the exact position is copied over afterwards.
    Object_SetPos(newobj, Object_GetPos(ob));
    newobj->angle = ob->angle;
    newobj->dir = nodir;
    newobj->obclass = corvaneobj;
    newobj->flags = FL_NEVERMARK;
    newobj->active = ac_yes;
}

// ---- Soldier waves ------------------------------------------------------------------

void VeltraneBatch::spawn(int tilex, int tiley)
{
    SpawnNewObj(unsigned(tilex), unsigned(tiley), &s_idle);
    newobj->obclass = inertobj;
    newobj->active = ac_yes;
}

void VeltraneBatch::idle(objstruct* ob)
{
    // The batch waits until the player stands in its own area; a connected area is not enough.
    if (player->areanumber != ob->areanumber)
        return;
    wave();
    // Leaving s_idle ends the waiting, so each batch sends one wave.
    NewState(ob, nullptr);
}

void VeltraneBatch::wave()
{
    // The entry markers are not used up, so a later batch can send soldiers through the same ones.
    for (objstruct* ob = player->next; ob; ob = ob->next) {
        // The map test guards the actorat lookup that follows.
        if (ob->obclass != enemyentryobj || !TileInMap(ob->tilex, ob->tiley))
            continue;
        // Soldiers come only where the player does not see them arrive.
        if (!actorat[ob->tilex][ob->tiley].isFree() || CheckLine(ob, LineGoal::shoot))
            continue;
        Ninja::spawnStand(ob->tilex, ob->tiley, 0);
        // newobj is now the soldier just spawned. He is woken and sent through FirstSighting, so
        // he does not stand and wait to notice the player.
        newobj->active = ac_yes;
        FirstSighting(newobj);
    }
}
