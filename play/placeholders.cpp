// PLACEHOLDER: stand-ins for routines of modules not built yet. Each does
// the least its callers rely on; delete a row when its module lands.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "actors/tq_act2.h"
#include "actors/tq_anyactor.h"
#include "actors/tq_drone.h"
#include "actors/tq_skelbin.h"
#include "engine/gfx_chunks.h"
#include "engine/qe_ca.h"
#include "engine/qe_rnd.h"
#include "engine/tq_main.h"
#include "engine/qe_clock.h"
#include "engine/qe_sd.h"
#include "engine/qe_us.h"
#include "engine/qe_vh.h"
#include "engine/qe_vl.h"
#include "engine/tq_params.h"
#include "engine/tq_checksum.h"
#include "engine/tq_view.h"
#include "lighting/lt_lights.h"
#include "lighting/lt_world.h"
#include "menus/tq_inter.h"
#include "menus/tq_menu.h"
#include "play/tq_act1.h"
#include "play/tq_areas.h"
#include "play/tq_autoplay.h"
#include "play/tq_extrastate.h"
#include "play/tq_game.h"
#include "play/tq_gamestate.h"
#include "play/tq_play.h"
#include "play/tq_possound.h"
#include "play/tq_state.h"
#include "play/tq_stateindex.h"
#include "play/state_ids.h"
#include "play/tq_maptables.h"
#include "player/tq_agent.h"
#include "render/tq_draw.h"
#include "vxlib/vx_fixed.h"

// PLACEHOLDER: a small light table: ids are slots + 1, strength starts at 1.0.
static LT_Light_t placeholderLights[500];
LT_Light_t* LT_GetLightById(int id)
{
    if (id <= 0 || id > 500 || placeholderLights[id - 1].id == 0)
        return nullptr;
    return &placeholderLights[id - 1];
}
int LT_SpawnLightPredef(fixed x, fixed y, LT_Light_Predef_t)
{
    for (int i = 0; i < 500; ++i) {
        if (placeholderLights[i].id == 0) {
            placeholderLights[i] = LT_Light_t{};
            placeholderLights[i].id = i + 1;
            placeholderLights[i].state.cfg.x = x;
            placeholderLights[i].state.cfg.y = y;
            placeholderLights[i].state.cfg.strength = 0x10000;
            return i + 1;
        }
    }
    return 0;
}
void LT_DeleteLight(int id)
{
    if (LT_Light_t* l = LT_GetLightById(id))
        *l = LT_Light_t{};
}
void LT_RefreshLightRegion(LT_Light_t*)
{
}

// PLACEHOLDER: actor services.
void Object_ChangeState(objstruct* ob, statetype* state)
{
    if (state != ob->state)
        ob->statetics = 0;
    ob->state = state;
}
// PLACEHOLDER: the class records, as far as damage and pick-ups read them.
objclassinfo_t* Object_ClassInfo(objstruct* ob)
{
    using DamageType::Mask;
    using DamageType::maskTwo;
    static objclassinfo_t table[maxobj] = {};
    static bool filled = false;
    if (!filled) {
        filled = true;
        auto soldier = [](classtype cls, statetype* choke1, statetype* choke2, bool pickup) {
            table[cls].chokePain1State = choke1;
            table[cls].chokePain2State = choke2;
            table[cls].canPickupItem = pickup;
            table[cls].allowSticky = true;
        };
        soldier(guardobj, &s_grdchokepain1, &s_grdchokepain2, true);
        soldier(officerobj, &s_ofcchokepain1, &s_ofcchokepain2, false);
        soldier(ssobj, &s_sschokepain1, &s_sschokepain2, true);
        soldier(mlbgobj, &s_mlbgchokepain1, &s_mlbgchokepain2, false);
        soldier(mutantobj, &s_mutchokepain1, &s_mutchokepain2, false);
        table[dogobj].immuneDmgTypes = Mask(dmg_gas);
        table[angelobj].resistDmgTypes = Mask(dmg_gas);
        table[angelobj].immuneDmgTypes = Mask(dmg_gas);
        for (classtype cls : {transobj, uberobj, willobj, druvekobj, tillockobj, ravelleobj})
            table[cls].resistDmgTypes = maskTwo(dmg_gas, dmg_sticky);
        table[ravelleobj].immuneDmgTypes = Mask(dmg_gas);
        for (classtype cls : {dogobj, angelobj, transobj, uberobj, willobj, deathobj, ravelleobj, druvekobj,
                              tillockobj, ninjaobj, bowninjaobj, veltranecontobj, veltranesoldierobj,
                              rocketsoldierobj})
            table[cls].allowSticky = true;
        for (classtype cls : {veltranesoldierobj, rocketsoldierobj})
            table[cls].canPickupItem = true;
        for (classtype cls : {rocketobj, hrocketobj, gasballobj, skelbinobj, arrowobj, sabrecarrowobj})
            table[cls].anyAngle = table[cls].cinematicViewRemoves = true;
        table[needleobj].cinematicViewRemoves = true;
        for (classtype cls : {corvaneobj, missileobj, droneobj})
            table[cls].anyAngle = true;
    }
    static objclassinfo_t none{};
    if (ob->obclass <= nothing || ob->obclass >= maxobj || ob->obclass == anyactorobj)
        return &none;
    return &table[ob->obclass];
}
void RemoteCamera_Removed(objstruct*)
{
}
void RemoteCamera_TargetRemoved(objstruct*)
{
}
namespace SunkFloor {
// Bit 0x80 of the level's feature flags floods the level.
bool enabled()
{
    return (GetFeatureFlags() & 0x80) != 0;
}
int moveSpeed(int v)
{
    return enabled() ? v / 2 : v;
}
} // namespace SunkFloor

// PLACEHOLDER: lightmap refinement and the dynamic lights.
int LT_CacheSurfs(int ms)
{
    return ms;
}
void LT_ResetLights()
{
    for (int id = 1; id <= 500; ++id)
        LT_DeleteLight(id);
}
void LT_UpdateLights() {}
// PLACEHOLDER: until the lighting frame cycle exists every spot is fully lit.
int LT_GetShadePlayer(int)
{
    return 255;
}

// PLACEHOLDER: the light table's saved-game section holds an empty table:
// 500 free slots (id, 304 bytes of state, prev, next), the two counts and the
// two black-out flags, each field summed by itself. What is read is not kept.
namespace {
constexpr size_t kLightStateBytes = 304;
constexpr int kLightSlots = 500;
int LightSection(FILE* file, int checksum, bool writing)
{
    auto field = [&](size_t size) {
        byte bytes[kLightStateBytes] = {};
        if (writing)
            std::fwrite(bytes, 1, size, file);
        else if (std::fread(bytes, 1, size, file) != size)
            return;
        checksum = DoChecksum(bytes, int(size), checksum);
    };
    for (int slot = 0; slot < kLightSlots; ++slot)
        for (size_t size : {size_t(4), kLightStateBytes, size_t(4), size_t(4)})
            field(size);
    for (size_t size : {4, 4, 1, 1})
        field(size);
    return checksum;
}
} // namespace
int LT_SaveTheGame(FILE* file, int checksum)
{
    return LightSection(file, checksum, true);
}
int LT_LoadTheGame(FILE* file, int checksum)
{
    return LightSection(file, checksum, false);
}

// PLACEHOLDER: menus and screens.
void LevelCompleted() {}
void Victory() {}
void CheckHighScore(int, unsigned short) {}
void PreloadGraphics() {}
void EndText(int) {}
std::string logDiscChoice;
void LogDiscScreens(const char* choice)
{
    logDiscChoice = choice;
}
void DoJukebox() {}
bool DebugKeys()
{
    return false;
}


// PLACEHOLDER: the actors' state records. Each keeps its number; waiting
// states think with SightPlayer, chases stand, pains return to the chase,
// deaths rest on the body. Every kind wears the guard's pictures until its
// own tables and art exist.
static void WaitForPlayer(objtype* ob)
{
    SightPlayer(ob);
}
#define PLACEHOLDER_STATE(name, id, rotate, sprite, tics, think, action, next) \
    statetype name = {id, rotate, sprite, tics, think, action, next, 0, nullptr, 0.0, nullptr}
#define PLACEHOLDER_WAIT(name, sprite) \
    PLACEHOLDER_STATE(name, StateId::name, 1, sprite, 0, WaitForPlayer, nullptr, &name)
#define PLACEHOLDER_HOLD(name, rotate, sprite) \
    PLACEHOLDER_STATE(name, StateId::name, rotate, sprite, 0, nullptr, nullptr, &name)
#define PLACEHOLDER_THEN(name, sprite, next) \
    PLACEHOLDER_STATE(name, StateId::name, 0, sprite, 10, nullptr, nullptr, &next)
// The five soldier kinds: waiting, chase, pains and deaths.
#define PLACEHOLDER_SOLDIER(k)                                  \
    PLACEHOLDER_WAIT(s_##k##stand, SPR_GRD_S_1);                \
    PLACEHOLDER_WAIT(s_##k##path1, SPR_GRD_W1_1);               \
    PLACEHOLDER_HOLD(s_##k##chase1, 1, SPR_GRD_W1_1);           \
    PLACEHOLDER_THEN(s_##k##pain, SPR_GRD_PAIN_1, s_##k##chase1); \
    PLACEHOLDER_THEN(s_##k##pain1, SPR_GRD_PAIN_2, s_##k##chase1); \
    PLACEHOLDER_THEN(s_##k##chokepain1, SPR_GRD_PAIN_1, s_##k##chase1); \
    PLACEHOLDER_THEN(s_##k##chokepain2, SPR_GRD_PAIN_2, s_##k##chase1); \
    PLACEHOLDER_HOLD(s_##k##shock1, 0, SPR_GRD_DEAD);           \
    PLACEHOLDER_HOLD(s_##k##chokedie1, 0, SPR_GRD_DEAD);        \
    PLACEHOLDER_HOLD(s_##k##die1, 0, SPR_GRD_DEAD)
#define PLACEHOLDER_SOLDIER_STATES(k)                                                          \
    s_##k##stand, s_##k##path1, s_##k##chase1, s_##k##pain, s_##k##pain1, s_##k##chokepain1, \
        s_##k##chokepain2, s_##k##shock1, s_##k##chokedie1, s_##k##die1
PLACEHOLDER_SOLDIER(grd);
PLACEHOLDER_SOLDIER(ofc);
PLACEHOLDER_SOLDIER(ss);
PLACEHOLDER_SOLDIER(mlbg);
PLACEHOLDER_SOLDIER(mut);
PLACEHOLDER_WAIT(s_grdsnooze1, SPR_GRD_S_1);
PLACEHOLDER_WAIT(s_sssnooze1, SPR_GRD_S_1);
PLACEHOLDER_THEN(s_grdwake1, SPR_GRD_S_1, s_grdchase1);
PLACEHOLDER_THEN(s_sswake1, SPR_GRD_S_1, s_sschase1);
PLACEHOLDER_THEN(s_grdpickpistol1, SPR_GRD_S_1, s_grdchase1);
PLACEHOLDER_THEN(s_grddroppistol1, SPR_GRD_S_1, s_grdchase1);
PLACEHOLDER_THEN(s_grdpickmg1, SPR_GRD_S_1, s_grdchase1);
PLACEHOLDER_THEN(s_grddropmg1, SPR_GRD_S_1, s_grdchase1);
PLACEHOLDER_THEN(s_sspickmg1, SPR_GRD_S_1, s_sschase1);
PLACEHOLDER_THEN(s_ssdropmg1, SPR_GRD_S_1, s_sschase1);
PLACEHOLDER_WAIT(s_dogpath1, SPR_GRD_W1_1);
PLACEHOLDER_HOLD(s_dogchase1, 1, SPR_GRD_W1_1);
PLACEHOLDER_HOLD(s_dogdie1, 0, SPR_GRD_DEAD);
PLACEHOLDER_WAIT(s_pigpath1, SPR_GRD_W1_1);
PLACEHOLDER_HOLD(s_pigchase1, 1, SPR_GRD_W1_1);
PLACEHOLDER_HOLD(s_pigdie1, 0, SPR_GRD_DEAD);
PLACEHOLDER_HOLD(s_piggib1, 0, SPR_GRD_DEAD);
PLACEHOLDER_HOLD(s_spectrechase1, 1, SPR_GRD_W1_1);
// No number is known for the spectre's death yet: it stays out of the index.
PLACEHOLDER_STATE(s_spectredie1, 0, 0, SPR_GRD_DEAD, 0, nullptr, nullptr, &s_spectredie1);
#define PLACEHOLDER_BOSS(k, die)                   \
    PLACEHOLDER_HOLD(s_##k##chase1, 1, SPR_GRD_W1_1); \
    PLACEHOLDER_HOLD(die, 0, SPR_GRD_DEAD)
PLACEHOLDER_BOSS(angel, s_angeldie1);
PLACEHOLDER_BOSS(trans, s_transdie0);
PLACEHOLDER_BOSS(uber, s_uberdie0);
PLACEHOLDER_BOSS(will, s_willdie1);
PLACEHOLDER_BOSS(death, s_deathdie1);
PLACEHOLDER_BOSS(ravelle, s_ravelledie1);
PLACEHOLDER_BOSS(druvek, s_druvekdie1);
PLACEHOLDER_BOSS(tillock, s_tillockdie1);
PLACEHOLDER_WAIT(s_angelstand, SPR_GRD_S_1);
PLACEHOLDER_WAIT(s_ravellestand, SPR_GRD_S_1);
PLACEHOLDER_WAIT(s_druvekstand, SPR_GRD_S_1);
PLACEHOLDER_WAIT(s_tillockstand, SPR_GRD_S_1);
PLACEHOLDER_THEN(s_assemblypain, SPR_GRD_PAIN_1, s_dummyobj);
// The burning death: 22 full-bright states of 6 tics (the 22nd puts the
// flame light out), then the body for ever.
statetype s_flamedeath1, s_flamedeath2, s_flamedeath3, s_flamedeath4, s_flamedeath5, s_flamedeath6,
    s_flamedeath7, s_flamedeath8, s_flamedeath9, s_flamedeath10, s_flamedeath11, s_flamedeath12,
    s_flamedeath13, s_flamedeath14, s_flamedeath15, s_flamedeath16, s_flamedeath17, s_flamedeath18,
    s_flamedeath19, s_flamedeath20, s_flamedeath21, s_flamedeath22, s_flamedeath23;
static struct PlaceholderStateIndex {
    PlaceholderStateIndex()
    {
        statetype* flames[] = {&s_flamedeath1, &s_flamedeath2, &s_flamedeath3, &s_flamedeath4, &s_flamedeath5,
                               &s_flamedeath6, &s_flamedeath7, &s_flamedeath8, &s_flamedeath9, &s_flamedeath10,
                               &s_flamedeath11, &s_flamedeath12, &s_flamedeath13, &s_flamedeath14,
                               &s_flamedeath15, &s_flamedeath16, &s_flamedeath17, &s_flamedeath18,
                               &s_flamedeath19, &s_flamedeath20, &s_flamedeath21, &s_flamedeath22,
                               &s_flamedeath23};
        for (int i = 0; i < 23; ++i) {
            const bool burning = i < 22;
            *flames[i] = statetype{StateId::s_flamedeath1 + i, 0,
                                   int16_t(burning ? int(SPR_GRD_DIE_1) + i % 3 : int(SPR_GRD_DEAD)), int16_t(burning ? 6 : 0),
                                   nullptr, i == 21 ? DeleteActorLight : nullptr,
                                   burning ? flames[i + 1] : flames[i], burning ? int32_t(FL_FULLBRIGHT) : 0,
                                   nullptr, 0.0, nullptr};
            StateIndex_Register(*flames[i]);
        }
        StateIndexRegistrar(PLACEHOLDER_SOLDIER_STATES(grd), PLACEHOLDER_SOLDIER_STATES(ofc),
                            PLACEHOLDER_SOLDIER_STATES(ss), PLACEHOLDER_SOLDIER_STATES(mlbg),
                            PLACEHOLDER_SOLDIER_STATES(mut), s_grdsnooze1, s_sssnooze1, s_grdwake1, s_sswake1,
                            s_grdpickpistol1, s_grddroppistol1, s_grdpickmg1, s_grddropmg1, s_sspickmg1,
                            s_ssdropmg1, s_dogpath1, s_dogchase1, s_dogdie1, s_pigpath1, s_pigchase1,
                            s_pigdie1, s_piggib1, s_spectrechase1, s_angelchase1, s_angeldie1, s_transchase1,
                            s_transdie0, s_uberchase1, s_uberdie0, s_willchase1, s_willdie1, s_deathchase1,
                            s_deathdie1, s_ravellechase1, s_ravelledie1, s_druvekchase1, s_druvekdie1,
                            s_tillockchase1, s_tillockdie1, s_angelstand, s_ravellestand, s_druvekstand,
                            s_tillockstand, s_assemblypain);
    }
} placeholderStateIndex;

// PLACEHOLDER: the spawns. Each leaves its actor in `newobj` in its waiting
// state, with the kind's hit points, speed and flags; patrols stand where
// they spawn until the path routines exist.
static classtype EnemyClass(enemy_t kind)
{
    static constexpr classtype kClass[] = {guardobj, officerobj, ssobj, dogobj, pigobj, mutantobj, mlbgobj,
                                           trashcanobj};
    return kClass[kind];
}
static int16_t EnemyHitPoints(classtype cls)
{
    static constexpr int16_t kBoss[4][4] = {
        {150, 175, 200, 225}, {400, 450, 600, 900}, {850, 950, 1550, 2400}, {950, 1050, 1550, 2400}};
    const int d = std::clamp<int>(gamestate.difficulty, 0, 3);
    switch (cls) {
    case guardobj: case dogobj: case pigobj: return 25;
    case officerobj: return 80;
    case ssobj: case mlbgobj: case mutantobj: return 100;
    case angelobj: return kBoss[0][d];
    case ravelleobj: return kBoss[1][d];
    case druvekobj: return kBoss[2][d];
    case tillockobj: return kBoss[3][d];
    default: return 0;
    }
}
static void CountKill(objtype* ob)
{
    ob->flags |= FL_KILLSTAT;
    if (!loadedgame)
        ++gamestate.killtotal;
}
// The ambush marker under a standing actor: no wall, a neighbour's area.
static void ProcessAmbushTile(objtype* ob, int x, int y)
{
    if (MapCode(0, x, y) != 106)
        return;
    tilemap[x][y] = 0;
    static constexpr int kOrder[4][2] = {{1, 0}, {0, -1}, {0, 1}, {-1, 0}};
    word code = 106;
    for (const auto& d : kOrder)
        if (MapCode(0, x + d[0], y + d[1]) > 106)
            code = MapCode(0, x + d[0], y + d[1]);
    ob->areanumber = byte(AreaOfCode(code));
    ob->flags |= FL_AMBUSH;
}
static void PlaceholderSpawn(classtype cls, int x, int y, int dir, statetype* state = &s_dummyobj)
{
    SpawnNewObj(unsigned(x), unsigned(y), state);
    newobj->obclass = cls;
    newobj->flags |= FL_SHOOTABLE;
    newobj->dir = dir >= 0 && dir < 4 ? dirtype(dir * 2) : nodir;
    newobj->temp1 = int16_t(dir);  // the raw direction, -1 for snoozing
    newobj->tile = MapCode(1, x, y);
    newobj->hitpoints = newobj->starthitpoints = EnemyHitPoints(cls);
}
static statetype* WaitingState(classtype cls, bool patrol, bool snoozing)
{
    switch (cls) {
    case guardobj: return snoozing ? &s_grdsnooze1 : patrol ? &s_grdpath1 : &s_grdstand;
    case officerobj: return patrol ? &s_ofcpath1 : &s_ofcstand;
    case ssobj: return snoozing ? &s_sssnooze1 : patrol ? &s_sspath1 : &s_ssstand;
    case mlbgobj: return patrol ? &s_mlbgpath1 : &s_mlbgstand;
    case mutantobj: return patrol ? &s_mutpath1 : &s_mutstand;
    case dogobj: return &s_dogpath1;
    case pigobj: return &s_pigpath1;
    default: return &s_dummyobj;
    }
}
void SpawnStand(enemy_t kind, int x, int y, int dir)
{
    const classtype cls = EnemyClass(kind);
    PlaceholderSpawn(cls, x, y, dir, WaitingState(cls, false, dir < 0));
    if (cls == trashcanobj) {
        newobj->minactordist = 0x8000;
        return;
    }
    newobj->speed = 512;
    CountKill(newobj);
    ProcessAmbushTile(newobj, x, y);
    if (dir < 0) {
        newobj->dir = east;
        newobj->flags |= FL_SNOOZE;
        if (cls != ssobj)
            newobj->flags &= ~FL_SHOOTABLE;
    }
}
void SpawnPatrol(enemy_t kind, int x, int y, int dir)
{
    const classtype cls = EnemyClass(kind);
    PlaceholderSpawn(cls, x, y, dir, WaitingState(cls, true, false));
    newobj->active = ac_yes;
    newobj->distance = 0x10000;
    newobj->speed = cls == dogobj || cls == pigobj ? 1500 : 512;
    if (cls == pigobj)
        newobj->flags |= FL_DODGEFLEE;
    else
        CountKill(newobj);
}
static void SpawnBoss(classtype cls, int x, int y, statetype* state, uint32_t flags)
{
    PlaceholderSpawn(cls, x, y, 0, state);
    newobj->dir = nodir;
    newobj->speed = 512;
    newobj->flags |= flags;
    CountKill(newobj);
}
void SpawnAngel(int x, int y)
{
    SpawnBoss(angelobj, x, y, &s_angelstand, 0);
    ProcessAmbushTile(newobj, x, y);
}
void SpawnDeadGuard(int x, int y) { PlaceholderSpawn(inertobj, x, y, 0); }
void SpawnEnemyEntry(int x, int y) { PlaceholderSpawn(enemyentryobj, x, y, 0); }
void SpawnRavelle(int x, int y) { SpawnBoss(ravelleobj, x, y, &s_ravellestand, FL_AMBUSH); }
void SpawnDruvek(int x, int y) { SpawnBoss(druvekobj, x, y, &s_druvekstand, FL_AMBUSH | FL_ACTIVECINMODE); }
void SpawnTillock(int x, int y) { SpawnBoss(tillockobj, x, y, &s_tillockstand, FL_AMBUSH); }
void SpawnToxicPool(int x, int y) { PlaceholderSpawn(inertobj, x, y, 0); }
void SpawnMetalBlock(int, int x, int y) { PlaceholderSpawn(metalblockobj, x, y, 0); }
void SpawnSteelArrow(int, int x, int y) { PlaceholderSpawn(arrowobj, x, y, 0); }
void SpawnPortal(int, int x, int y) { PlaceholderSpawn(portalobj, x, y, 0); }
statetype* TrashCan_States(int)
{
    return &s_dummyobj;
}
void CorvaneVoice_Spawn()
{
    GetNewActor();
    newobj->obclass = corvaneobj;
    newobj->state = &s_dummyobj;
    newobj->flags = FL_NEVERMARK;
}
namespace VeltraneContainer {
static int spawned = 0;
void spawnStand(int x, int y, int) { PlaceholderSpawn(veltranecontobj, x, y, 0); ++spawned; }
int spawnCount() { return spawned; }
int left() { return spawned; }
bool immunity(objstruct*, damagetype kind) { return kind != dmg_explode && kind != dmg_sticky; }
void kill(objstruct*, int) { GivePoints(1000); }
} // namespace VeltraneContainer
namespace VeltraneSoldier {
void spawnStand(int x, int y, int) { PlaceholderSpawn(veltranesoldierobj, x, y, 0); }
}
namespace RocketSoldier {
void spawnStand(int x, int y, int) { PlaceholderSpawn(rocketsoldierobj, x, y, 0); }
}
namespace VeltraneBatch {
void spawn(int x, int y) { PlaceholderSpawn(veltranesoldierobj, x, y, 0); }
}
namespace Ninja {
void spawnStand(int x, int y, int dir) { PlaceholderSpawn(ninjaobj, x, y, dir); }
void spawnPatrol(int x, int y, int dir) { PlaceholderSpawn(ninjaobj, x, y, dir); newobj->active = ac_yes; }
} // namespace Ninja
namespace BowNinja {
void spawnStand(int x, int y, int dir) { PlaceholderSpawn(bowninjaobj, x, y, dir); }
void spawnPatrol(int x, int y, int dir) { PlaceholderSpawn(bowninjaobj, x, y, dir); newobj->active = ac_yes; }
} // namespace BowNinja
namespace Spotlight {
void spawnPatrol(int x, int y, int dir) { PlaceholderSpawn(inertobj, x, y, dir); }
}
namespace BlinkingLights {
bool enabled()
{
    return (GetFeatureFlags() & 0x100) != 0;
}
void spawnObject()
{
    GetNewActor();
    newobj->state = &s_dummyobj;
    newobj->flags = FL_NEVERMARK;
}
} // namespace BlinkingLights
void Portal_ProcessPendingTransport() {}
void PL_GasAttack() {}
void PL_ResetGasAttack() {}
void Brassick_UpdateTimer() {}
// PLACEHOLDER: the registry holds no kinds of its own yet; tests may lend it some.
static std::map<int, const AnyActor_t*>& RegisteredKinds()
{
    static std::map<int, const AnyActor_t*> kinds;
    return kinds;
}
void anyactorseam::Set(int code, const AnyActor_t* record)
{
    if (record)
        RegisteredKinds()[code] = record;
    else
        RegisteredKinds().erase(code);
}
bool AnyActor_IsReg(int code)
{
    return RegisteredKinds().count(code) != 0;
}
const AnyActor_Reg_t* AnyActor_GetReg(int code)
{
    auto it = RegisteredKinds().find(code);
    return it == RegisteredKinds().end() ? nullptr : it->second;
}
const AnyActor_t* AnyActor_Get(int tile)
{
    static const AnyActor_t none{};
    const AnyActor_t* reg = AnyActor_GetReg(tile);
    return reg ? reg : &none;
}

// PLACEHOLDER: the kinds' own hooks, each doing the least of what the common
// routines rely on; their states come with the kinds.
void TrashCan_DamageActor(objstruct*, int, int) {}
bool Druvek_SnapArrow(objstruct*)
{
    return false;
}
bool Hobo_CheckWake(objstruct*)
{
    return wakeHobos > 0;
}
// The companion is always idle: every report is taken.
bool CorvaneVoice_TriggerType(objstruct* companion, CorvaneVoiceType::e type, int channel)
{
    if (type < 0 || type >= CorvaneVoiceType::last)
        return false;
    companion->u.corvanevoice.typeReceivedMask |= 1 << type;
    companion->u.corvanevoice.listenChannelReceived[type] = channel;
    return true;
}
bool& CampAlert::tripped()
{
    static bool alert = false;
    return alert;
}
static void SightAndSpeed(objstruct* ob, soundnames sound, int factor)
{
    PlaySoundLocGlobal(uint16_t(sound), ob->x, ob->y, ob->id);
    ob->speed *= factor;
}
namespace Ninja {
bool snapArrow(objstruct*, int)
{
    return false;
}
void doChaseState(objstruct* ob) { SightAndSpeed(ob, NINJASIGHTSND, 3); }
void doPainState(objstruct*) {}
void doReactionTime(objstruct* ob) { ob->temp2 = int16_t(US_RndT() / 4 + 1); }
void kill(objstruct*, int) { GivePoints(400); }
} // namespace Ninja
namespace BowNinja {
void doChaseState(objstruct* ob) { Ninja::doChaseState(ob); }
void doPainState(objstruct*) {}
void doReactionTime(objstruct* ob) { Ninja::doReactionTime(ob); }
void kill(objstruct*, int) { GivePoints(400); }
} // namespace BowNinja
namespace VeltraneSoldier {
void doChaseState(objstruct* ob)
{
    SightAndSpeed(ob, VELTRANESOLDIERSIGHTSND, 1);
    ob->speed = 2560;
}
void kill(objstruct*, int) { GivePoints(1000); }
void transform(objstruct*) {}
} // namespace VeltraneSoldier
namespace RocketSoldier {
void doChaseState(objstruct* ob) { SightAndSpeed(ob, VELTRANESOLDIERSIGHTSND, 2); }
} // namespace RocketSoldier

// PLACEHOLDER: what the arrows reach of kinds not built yet. The missile
// vanishes; a blast hurts nobody; a gas cloud goes once through its frames;
// a stuck sticky arrow stays and never goes off; the companion says nothing.
namespace Missile {
void explode(objstruct* ob) { NewState(ob, nullptr); }
}
void A_Explode(objstruct*) {}
void T_GasCloud(objstruct* ob)
{
    if (ob->state == &s_dartcloud6)
        NewState(ob, nullptr);
}
void T_StickyArrow(objstruct*) {}
void A_StickyExplode(objstruct*) {}
void CorvaneVoice_NiceShot(objstruct*, int32_t) {}
// PLACEHOLDER: no drone is ever landed, so a drone arrow on a wall is given back.
namespace Drone {
bool spawnOnWall(vxlib::Point3f, vxlib::Point2i) { return false; }
void spawnOnGround(vxlib::Point3f) {}
// PLACEHOLDER: ending a flight gives the view back to the player and the
// drone goes at once (no smoke yet).
void decommission(objstruct* ob)
{
    RemoteCamera_Removed(camobj);
    camobj = player;
    ob->heightoff = 0;
    NewState(ob, &s_removeobj);
}
} // namespace Drone
// PLACEHOLDER: the idle companion notes the hit it will comment on.
void CorvaneVoice_Damage(objstruct* voice, damagetype type, int points)
{
    if (voice->obclass != corvaneobj)
        return;
    voice->u.corvanevoice.gotDamage = true;
    voice->u.corvanevoice.dmgtype = type;
    voice->u.corvanevoice.damagePoints = points;
}
