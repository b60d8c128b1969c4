// The actors' common part: class records, damage kinds, the base enemies'
// thinks, actions, states and spawns, and the hooks of the newer kinds.
#pragma once

#include "actors/tq_objutil.h"
#include <array>
#include <cstdint>

#include "engine/audiosnd.h"
#include "play/tq_state.h"
#include "vxlib/vx_vec.h"

namespace DamageType {
// A set of damage kinds in one word: kind t is bit t (t taken modulo 32).
struct Mask {
    int32_t val = 0;
    constexpr Mask() = default;
    constexpr explicit Mask(int32_t value) : val(value) {}
    constexpr Mask(damagetype t) : val(int32_t(1u << (unsigned(t) & 31))) {}
    constexpr bool has(damagetype t) const { return (uint32_t(val) >> (unsigned(t) & 31)) & 1; }
    // The sum of the two values: the union while the masks share no bit.
    constexpr Mask add(Mask m) const { return Mask(int32_t(uint32_t(val) + uint32_t(m.val))); }
};
constexpr Mask operator+(Mask a, Mask b) { return a.add(b); }
constexpr Mask maskTwo(damagetype a, damagetype b) { return Mask(a) + Mask(b); }
} // namespace DamageType

namespace Damage {
// Area damage `dist` tiles away: divided by the distance beyond one tile,
// at least 1; nothing to reduce for 0 or less.
int distReduction(int damage, double dist);
}

// A class's behaviour record; every member defaults to none.
struct objclassinfo_s {
    statetype* chaseState = nullptr;       // where a burst of shots returns to
    statetype* chokePain1State = nullptr;  // gas pain with odd hit points left (both or neither)
    statetype* chokePain2State = nullptr;  // ... with even hit points left
    bool anyAngle = false;                 // faces its own angle, not its direction
    DamageType::Mask resistDmgTypes;       // a quarter of the damage, at least 1
    DamageType::Mask immuneDmgTypes;       // no damage at all
    bool cinematicViewRemoves = false;     // leaves when the cinematic view starts, runs while it lasts
    soundnames chokeDeathSnd = soundnames(0);  // death by gas; such a class can also drown
    soundnames flameDeathSnd = soundnames(0);  // death by fire
    soundnames biteSnd = soundnames(0);        // instead of DOGATTACKSND
    bool canPickupItem = false;            // takes items it walks over; its body may be looted
    bool allowSticky = false;              // sticky arrows hold on to it
    bool triggersSticky = false;           // sets off a sticky arrow stuck nearby
    statetype* shockPainState = nullptr;   // taser pain; no class has one yet
};
typedef objclassinfo_s objclassinfo_t;

// The records of the built-in classes, by classtype.
extern const std::array<objclassinfo_t, maxobj> objclassinfos;
// The record that governs `ob` (a registry actor's own); never null.
const objclassinfo_t* Object_ClassInfo(objstruct* ob);
// The registry's half of Object_ClassInfo.
const objclassinfo_t* AnyActor_GetObjClassInfo(objstruct* ob);

void RemoteCamera_Removed(objstruct* cam);
void RemoteCamera_TargetRemoved(objstruct* cam);

// One row per dirtype (east 0 .. southeast 7, nodir 8).
struct dirtypeinfo_t {
    vxlib::Point2i move;  // unit step on the tile grid; north is -y
    int cdir;             // the cardinal direction: di_north 0, di_east 1, di_south 2, di_west 3
};
extern const dirtypeinfo_t dirtypeinfos[9];

namespace SunkFloor {
constexpr double deep = 0.3;  // the flooded floor's height in tiles
constexpr double sunk = 0.1;  // a floating item rests this far below the surface
constexpr double waveAmplitude = 0.05;
constexpr double wavePeriod = 2.0;  // seconds
constexpr double riseSpeed = deep / 3;  // a body's rise, a second
bool enabled();
int moveSpeed(int v);
// Whether a static floats on the water, and the wave height at a map position.
bool statObjIsFree(int statIndex);
double computeSineHeight(vxlib::Point2f pos);
// How far a floating object rides above the floor, in tiles (0 on dry levels).
double computeObjectHeight(const objstruct* ob);
// A body on a flooded floor floats up.
void rise(objstruct* ob);
}

// ---- Enemy kinds and their spawns -----------------------------------------------

// Spawn kinds. The base kinds' actor class is the kind + 3 (guard to the
// registry's kind, and the mutant); the bosses name their classes.
enum enemy_t : int32_t {
    en_guard, en_officer, en_ss, en_mlbg, en_dog, en_pig, en_trashcan, en_portal, en_metalblock,
    en_anyactor, en_boss, en_quellins, en_fake, en_grauvik, en_mutant, en_torvy, en_mubel, en_ressa,
    en_dolfen, en_haldis, en_tobrin, en_fat, en_spectre, en_angel, en_trans, en_uber, en_will,
    en_death, en_ravelle, en_druvek, en_tillock, en_ninja, en_bowninja, en_veltranecont,
    en_veltranesoldier, en_max
};
constexpr classtype ClassOfEnemy(enemy_t kind) { return classtype(kind + 3); }

// Hit points by difficulty (0 easiest .. 3 hardest) and kind.
extern const int16_t starthitpoints[4][en_max];
// The game's difficulty as a row of such tables: a damaged saved game's
// value reads the nearest row.
int DifficultyRow();

// Spawns by map code; each leaves the new actor in `newobj`. dir 0..3 is
// east, north, west, south; for SpawnStand -1 is asleep.
void SpawnStand(enemy_t which, int tilex, int tiley, int dir);
void SpawnPatrol(enemy_t which, int tilex, int tiley, int dir);
// A new patroller spawned on (tilex, tiley) claims the tile it faces.
void ClaimPatrolTile(objstruct* ob, int tilex, int tiley);
// An ambush marker under the actor: no wall, a neighbour's area, FL_AMBUSH.
void ProcessAmbushTile(objstruct* ob, int tilex, int tiley);
void SpawnDeadGuard(int tilex, int tiley);
void SpawnEnemyEntry(int tilex, int tiley);
void SpawnAngel(int tilex, int tiley);
void SpawnWill(int tilex, int tiley);
void SpawnRavelle(int tilex, int tiley);
void SpawnDruvek(int tilex, int tiley);
void SpawnTillock(int tilex, int tiley);
// A registry boss on its tile in `state`: class anyactorobj, the hit points,
// FL_SHOOTABLE and `flags`, counted toward the level's kills.
void SpawnRegistryBoss(int tilex, int tiley, statetype* state, int hitpoints, uint32_t flags);
// The companion hero's standing body where `ob` stands, while the drone flies.
void Corvane_Spawn(objstruct* ob);

void SpawnToxicPool(int x, int y);
void SpawnMetalBlock(int code, int x, int y);
void SpawnSteelArrow(int code, int x, int y);
void SpawnPortal(int code, int x, int y);
// The first state of a container kind; quits on an invalid code.
statetype* TrashCan_States(int code);
statetype* Portal_State(int code);
statetype* MetalBlock_States();
void CorvaneVoice_Spawn();
// The player walked `speed` this control step; the idle companion notes it.
void CorvaneVoice_Thrust(objstruct* voice, int speed);

// ---- The common think and action routines ---------------------------------------

void T_Stand(objstruct* ob);
void T_Path(objstruct* ob);
void SelectPathDir(objstruct* ob);
void T_Chase(objstruct* ob);
// The movement half of the chase: `move` units from tile centre to tile
// centre, waiting at doors; at each centre the item there (and, with
// `drown`, the water) and a new direction, dodging or not. Ends on nodir.
void ChaseMove(objstruct* ob, int32_t move, bool dodge, bool drown);
// A new chase direction: SelectDodgeDir when dodging, else SelectChaseDir.
void ChooseChaseDir(objstruct* ob, bool dodge);
// A chaser waiting at a door it opens: false while the door is not open yet.
bool ChaseDoorWait(objstruct* ob);
void T_DogChase(objstruct* ob);
void T_Shoot(objstruct* ob);
void T_DualShoot(objstruct* ob);
void T_Bite(objstruct* ob);
void T_Aim(objstruct* ob);
void T_PigDead(objstruct* ob);
void A_DeathScream(objstruct* ob);
void A_EndLevel(objstruct* ob);
void A_Victory(objstruct* ob);
void T_Rise(objstruct* ob);
// This frame's time in seconds, through whole milliseconds.
double FrameSecs();
// Periodic wake tests of sleepers; true when it wakes.
bool Guard_CheckWake(objstruct* ob);
bool Hobo_CheckWake(objstruct* ob);

// ---- The soldier waves --------------------------------------------------------------

namespace VeltraneBatch {
extern statetype s_idle;
void spawn(int tilex, int tiley);
void idle(objstruct* ob);
void wave();
} // namespace VeltraneBatch

// ---- Hooks of the newer kinds ---------------------------------------------------

namespace CampAlert {
// The player's move may switch the camp alert off (area 0).
void tryDisable();
bool& tripped();
bool& enabled();
} // namespace CampAlert

// Breakable containers take every hit themselves.
void TrashCan_DamageActor(objstruct* ob, int damage, int dmgtype);
// The coin boss catches an incoming arrow.
bool Druvek_SnapArrow(objstruct* ob);
// A report for the companion (`channel`: a sound channel + 1 to wait for, 0
// none); taken only while it idles.
bool CorvaneVoice_TriggerType(objstruct* companion, CorvaneVoiceType::e type, int channel);

namespace Ninja {
extern statetype s_chase1, s_pain, s_pain1;
void spawnStand(int x, int y, int dir);
void spawnPatrol(int x, int y, int dir);
bool snapArrow(objstruct* ob, int dmgtype);  // true: dodged, the hit is ignored
void doChaseState(objstruct* ob);
void doAttackState(objstruct* ob);
void doPainState(objstruct* ob);
void doReactionTime(objstruct* ob);
void biteTakeDamage(objstruct* ob);
void deathScream(objstruct* ob);
bool tryLeap(objstruct* ob);
void airbourne(objstruct* ob);
void kill(objstruct* ob, int dmgtype);
} // namespace Ninja
namespace BowNinja {
extern statetype s_chase1, s_pain, s_pain1;
void spawnStand(int x, int y, int dir);
void spawnPatrol(int x, int y, int dir);
void doChaseState(objstruct* ob);
void doAttackState(objstruct* ob);
void doPainState(objstruct* ob);
void doReactionTime(objstruct* ob);
void deathScream(objstruct* ob);
void kill(objstruct* ob, int dmgtype);
} // namespace BowNinja
namespace VeltraneContainer {
void spawnStand(int x, int y, int code);
void checkLevelEnd(objstruct* ob);
int spawnCount();
int left();
bool immunity(objstruct* ob, damagetype kind);
void deathScream(objstruct* ob);
void kill(objstruct* ob, int dmgtype);
} // namespace VeltraneContainer
namespace VeltraneSoldier {
extern statetype s_chase1;
void spawnStand(int x, int y, int code);
void doChaseState(objstruct* ob);
void doAttackState(objstruct* ob);
void biteTakeDamage(objstruct* ob);
void deathScream(objstruct* ob);
void kill(objstruct* ob, int dmgtype);
void transform(objstruct* ob);
} // namespace VeltraneSoldier
namespace RocketSoldier {
extern statetype s_chase1;
void spawnStand(int x, int y, int code);
void doChaseState(objstruct* ob);
void doAttackState(objstruct* ob);
void launch(objstruct* ob);
} // namespace RocketSoldier
namespace Missile {
extern statetype s_proj, s_boom1;
void spawn(objstruct* shooter);
// The rocket soldier's missile bursts where it is.
void explode(objstruct* ob);
}
namespace Spotlight {
void spawnPatrol(int x, int y, int dir);
}
namespace BlinkingLights {
bool enabled();
void spawnObject();
// The faces' shade table and the shade scale of stored lightmaps while the
// level's lights blink.
byte* getShadeTable();
const byte* getShadeScale();
}

// Per-frame updates of the play loop.
void Portal_ProcessPendingTransport();
// The tile is a portal wall (by its object code, wall patch or wall code).
bool TileIsPortal(int x, int y);
void PL_GasAttack();
void PL_ResetGasAttack();
void Brassick_UpdateTimer();
void EmpBlackOut_Update();
void EmpBlackOut_End();

// ---- Routines the arrows reach in other kinds ------------------------------

// The splash of an explosion where the object is.
void A_Explode(objstruct* ob);
// Think of a gas cloud.
void T_GasCloud(objstruct* ob);
// Think of a sticky arrow stuck to a wall or an actor.
void T_StickyArrow(objstruct* ob);
// A sticky arrow goes off where it is.
void A_StickyExplode(objstruct* ob);
// The companion's word on a shot that flipped a switch at `distSq` from the player.
void CorvaneVoice_NiceShot(objstruct* voice, int32_t distSq);
// The player survived a hit that cost `points` of health.
void CorvaneVoice_Damage(objstruct* voice, damagetype type, int points);

// ---- States other code enters -----------------------------------------------------

// Waiting.
extern statetype s_grdstand, s_grdpath1, s_grdsnooze1, s_ofcstand, s_ofcpath1, s_ssstand, s_sspath1,
    s_sssnooze1, s_mlbgstand, s_mlbgpath1, s_mutstand, s_mutpath1, s_dogpath1, s_pigpath1;
// Waking and chasing.
extern statetype s_grdwake1, s_grdchase1, s_ofcchase1, s_sswake1, s_sschase1, s_mlbgchase1, s_dogchase1,
    s_pigchase1, s_mutchase1, s_spectrechase1, s_angelchase1, s_transchase1, s_uberchase1, s_willchase1,
    s_deathchase1, s_ravellechase1, s_druvekchase1, s_tillockchase1;
// Attacking.
extern statetype s_grdshoot1, s_ofcshoot1, s_ssshoot1, s_mlbgshoot1, s_mutshoot1, s_dogjump1, s_angelshoot1,
    s_transshoot1, s_ubershoot1, s_willshoot1, s_deathshoot1;
// Pain.
extern statetype s_grdpain, s_grdpain1, s_ofcpain, s_ofcpain1, s_mutpain, s_mutpain1, s_sspain, s_sspain1,
    s_mlbgpain, s_mlbgpain1, s_assemblypain, s_grdchokepain1, s_grdchokepain2, s_ofcchokepain1, s_ofcchokepain2,
    s_sschokepain1, s_sschokepain2, s_mlbgchokepain1, s_mlbgchokepain2, s_mutchokepain1, s_mutchokepain2;
// Deaths.
extern statetype s_grdshock1, s_grdchokedie1, s_grddie1, s_grddie4, s_ofcshock1, s_ofcchokedie1, s_ofcdie1,
    s_mutshock1, s_mutchokedie1, s_mutdie1, s_ssshock1, s_sschokedie1, s_ssdie1, s_mlbgshock1, s_mlbgchokedie1,
    s_mlbgdie1, s_dogdie1, s_pigdie1, s_piggib1, s_pigdead0, s_pigdead1, s_pigdead6, s_spectredie1, s_angeldie1,
    s_transdie0, s_uberdie0, s_willdie1, s_deathdie1, s_ravelledie1, s_druvekdie1, s_tillockdie1;
// Boss states the spawns enter or retime, and where a pause of the will
// boss's chase leads.
extern statetype s_angelstand, s_willstand, s_willdie2, s_willchase1s, s_ravellestand, s_druvekstand, s_druvekdie2,
    s_tillockstand, s_tillockdie2;
// Markers and bodies.
extern statetype s_enemyentry, s_corvane;
// The burning death: 22 states of 6 tics, then the body for ever.
extern statetype s_flamedeath1, s_flamedeath22, s_flamedeath23;
// Taking up and dropping a weapon.
extern statetype s_grdpickpistol1, s_grddroppistol1, s_grdpickmg1, s_grddropmg1, s_sspickmg1, s_ssdropmg1;
