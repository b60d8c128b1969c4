// PLACEHOLDER: stand-ins for routines of modules not built yet. Each does
// the least its callers rely on; delete a row when its module lands.
#include <algorithm>
#include <array>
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
#include "engine/tq_view.h"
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
#include "player/tq_statusbar.h"
#include "render/tq_draw.h"
#include "vxlib/vx_fixed.h"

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
// PLACEHOLDER: nothing floats up until the flooded levels exist.
void rise(objstruct*) {}
} // namespace SunkFloor

// PLACEHOLDER: the state records of kinds not built yet. Each keeps its
// number; waiting states think with SightPlayer, chases stand, attacks and
// pains return to the chase, deaths rest on the body. They wear the guard's
// pictures until their own tables and art exist.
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
// The taser's shock deaths of the soldier kinds.
PLACEHOLDER_HOLD(s_grdshock1, 0, SPR_GRD_DEAD);
PLACEHOLDER_HOLD(s_ofcshock1, 0, SPR_OFC_DEAD);
PLACEHOLDER_HOLD(s_ssshock1, 0, SPR_SS_DEAD);
PLACEHOLDER_HOLD(s_mlbgshock1, 0, SPR_MLBG_DEAD);
PLACEHOLDER_HOLD(s_mutshock1, 0, SPR_MUT_DEAD);
PLACEHOLDER_HOLD(s_spectrechase1, 1, SPR_GRD_W1_1);
// No number is known for the spectre's death, nor for three bosses' first
// attack states: they stay out of the index (id 0).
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
PLACEHOLDER_THEN(s_angelshoot1, SPR_GRD_SHOOT1, s_angelchase1);
PLACEHOLDER_THEN(s_willshoot1, SPR_GRD_SHOOT1, s_willchase1);
PLACEHOLDER_STATE(s_transshoot1, 0, 0, SPR_GRD_SHOOT1, 10, nullptr, nullptr, &s_transchase1);
PLACEHOLDER_STATE(s_ubershoot1, 0, 0, SPR_GRD_SHOOT1, 10, nullptr, nullptr, &s_uberchase1);
PLACEHOLDER_STATE(s_deathshoot1, 0, 0, SPR_GRD_SHOOT1, 10, nullptr, nullptr, &s_deathchase1);
// The bosses' standing states, and the dying states their spawns retime.
PLACEHOLDER_WAIT(s_angelstand, SPR_GRD_S_1);
PLACEHOLDER_WAIT(s_willstand, SPR_GRD_S_1);
PLACEHOLDER_WAIT(s_ravellestand, SPR_GRD_S_1);
PLACEHOLDER_WAIT(s_druvekstand, SPR_GRD_S_1);
PLACEHOLDER_WAIT(s_tillockstand, SPR_GRD_S_1);
PLACEHOLDER_STATE(s_willdie2, StateId::s_willdie2, 0, SPR_GRD_DEAD, 10, nullptr, nullptr, &s_willdie2);
PLACEHOLDER_STATE(s_druvekdie2, StateId::s_druvekdie2, 0, SPR_GRD_DEAD, 5, nullptr, nullptr, &s_druvekdie2);
PLACEHOLDER_STATE(s_tillockdie2, StateId::s_tillockdie2, 0, SPR_GRD_DEAD, 5, nullptr, nullptr, &s_tillockdie2);
PLACEHOLDER_THEN(s_assemblypain, SPR_GRD_PAIN_1, s_dummyobj);
// The newer kinds' chases and pains that their class records name.
PLACEHOLDER_STATE(Ninja::s_chase1, StateId::Ninja::s_chase1, 1, SPR_GRD_W1_1, 0, nullptr, nullptr, &Ninja::s_chase1);
PLACEHOLDER_STATE(Ninja::s_pain, StateId::Ninja::s_pain, 2, SPR_GRD_PAIN_1, 10, nullptr, nullptr, &Ninja::s_chase1);
PLACEHOLDER_STATE(Ninja::s_pain1, StateId::Ninja::s_pain1, 2, SPR_GRD_PAIN_2, 10, nullptr, nullptr, &Ninja::s_chase1);
PLACEHOLDER_STATE(BowNinja::s_chase1, StateId::BowNinja::s_chase1, 1, SPR_GRD_W1_1, 0, nullptr, nullptr,
                  &BowNinja::s_chase1);
PLACEHOLDER_STATE(BowNinja::s_pain, StateId::BowNinja::s_pain, 2, SPR_GRD_PAIN_1, 10, nullptr, nullptr,
                  &BowNinja::s_chase1);
PLACEHOLDER_STATE(BowNinja::s_pain1, StateId::BowNinja::s_pain1, 2, SPR_GRD_PAIN_2, 10, nullptr, nullptr,
                  &BowNinja::s_chase1);
PLACEHOLDER_STATE(VeltraneSoldier::s_chase1, StateId::VeltraneSoldier::s_chase1, 1, SPR_GRD_W1_1, 0, nullptr,
                  nullptr, &VeltraneSoldier::s_chase1);
PLACEHOLDER_STATE(RocketSoldier::s_chase1, StateId::RocketSoldier::s_chase1, 1, SPR_GRD_W1_1, 0, nullptr, nullptr,
                  &RocketSoldier::s_chase1);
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
        StateIndexRegistrar(s_grdshock1, s_ofcshock1, s_ssshock1, s_mlbgshock1, s_mutshock1, s_spectrechase1,
                            s_angelchase1, s_angeldie1, s_transchase1, s_transdie0, s_uberchase1, s_uberdie0,
                            s_willchase1, s_willdie1, s_deathchase1, s_deathdie1, s_ravellechase1, s_ravelledie1,
                            s_druvekchase1, s_druvekdie1, s_tillockchase1, s_tillockdie1, s_angelshoot1,
                            s_willshoot1, s_angelstand, s_willstand, s_ravellestand, s_druvekstand,
                            s_tillockstand, s_willdie2, s_druvekdie2, s_tillockdie2, s_assemblypain,
                            Ninja::s_chase1, Ninja::s_pain, Ninja::s_pain1, BowNinja::s_chase1, BowNinja::s_pain,
                            BowNinja::s_pain1, VeltraneSoldier::s_chase1, RocketSoldier::s_chase1);
    }
} placeholderStateIndex;

// PLACEHOLDER: the spawns of kinds not built yet. Each leaves its actor in
// `newobj` doing nothing, with the class and the flags its callers read.
static void PlaceholderSpawn(classtype cls, int x, int y, int dir)
{
    SpawnNewObj(unsigned(x), unsigned(y), &s_dummyobj);
    newobj->obclass = cls;
    newobj->flags |= FL_SHOOTABLE;
    newobj->dir = dir >= 0 && dir < 4 ? dirtype(dir * 2) : nodir;
    newobj->tile = MapCode(1, x, y);
}
void SpawnToxicPool(int x, int y) { PlaceholderSpawn(inertobj, x, y, 0); }
void SpawnMetalBlock(int, int x, int y) { PlaceholderSpawn(metalblockobj, x, y, 0); }
void SpawnSteelArrow(int, int x, int y) { PlaceholderSpawn(arrowobj, x, y, 0); }
void SpawnPortal(int, int x, int y) { PlaceholderSpawn(portalobj, x, y, 0); }
statetype* TrashCan_States(int)
{
    return &s_dummyobj;
}
statetype* Portal_State(int)
{
    return &s_dummyobj;
}
statetype* MetalBlock_States()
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
// PLACEHOLDER: until the blinking lights flicker, the default shade table
// and no scaling.
static const std::array<byte, 256> kIdentityScale = [] {
    std::array<byte, 256> a{};
    for (int i = 0; i < 256; i++)
        a[size_t(i)] = byte(i);
    return a;
}();
byte* placeholderShadeTable = nullptr;
const byte* placeholderShadeScale = kIdentityScale.data();
byte* getShadeTable() { return placeholderShadeTable; }
const byte* getShadeScale() { return placeholderShadeScale; }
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
const objclassinfo_t* AnyActor_GetObjClassInfo(objstruct* ob)
{
    if (ob->obclass < 0 || ob->obclass >= maxobj)
        Quit("ob->obclass >= 0 && ob->obclass < maxobj");
    if (ob->obclass == anyactorobj)
        return &AnyActor_Get(ob->tile)->objClassInfo;
    return &objclassinfos[ob->obclass];
}

// PLACEHOLDER: the kinds' own hooks, each doing the least of what the common
// routines rely on; their states come with the kinds.
void TrashCan_DamageActor(objstruct*, int, int) {}
bool Druvek_SnapArrow(objstruct*)
{
    return false;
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
// PLACEHOLDER: no search light arms the camp alert yet.
bool& CampAlert::enabled()
{
    static bool armed = false;
    return armed;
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
void doAttackState(objstruct*) {}
void biteTakeDamage(objstruct* ob) { TakeDamage(US_RndT() >> 4, ob, dmg_normal); }
void deathScream(objstruct* ob) { PlaySoundLocGlobal(DEATHSCREAM1SND, ob->x, ob->y, ob->id); }
void tryLeap(objstruct*) {}
void kill(objstruct*, int) { GivePoints(400); }
} // namespace Ninja
namespace BowNinja {
void doChaseState(objstruct* ob) { Ninja::doChaseState(ob); }
void doPainState(objstruct*) {}
void doReactionTime(objstruct* ob) { Ninja::doReactionTime(ob); }
void doAttackState(objstruct*) {}
void deathScream(objstruct* ob) { Ninja::deathScream(ob); }
void kill(objstruct*, int) { GivePoints(400); }
} // namespace BowNinja
namespace VeltraneSoldier {
void doChaseState(objstruct* ob)
{
    SightAndSpeed(ob, VELTRANESOLDIERSIGHTSND, 1);
    ob->speed = 2560;
}
void doAttackState(objstruct*) {}
void biteTakeDamage(objstruct* ob) { TakeDamage(US_RndT() >> 4, ob, dmg_normal); }
void deathScream(objstruct* ob) { PlaySoundLocGlobal(DEATHSCREAM1SND, ob->x, ob->y, ob->id); }
void kill(objstruct*, int) { GivePoints(1000); }
void transform(objstruct*) {}
} // namespace VeltraneSoldier
namespace RocketSoldier {
void doChaseState(objstruct* ob) { SightAndSpeed(ob, VELTRANESOLDIERSIGHTSND, 2); }
void doAttackState(objstruct*) {}
} // namespace RocketSoldier
namespace VeltraneContainer {
void deathScream(objstruct*) {}
}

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
