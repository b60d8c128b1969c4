// Actor services the play simulation calls.
#pragma once

#include "actors/tq_objutil.h"
#include <cstdint>

#include "engine/audiosnd.h"
#include "play/tq_state.h"
#include "vxlib/vx_vec.h"

namespace DamageType {
// A set of damage kinds in one word: kind t is bit t.
struct Mask {
    int32_t val = 0;
    constexpr Mask() = default;
    constexpr explicit Mask(int32_t value) : val(value) {}
    constexpr Mask(damagetype t) : val(int32_t(1u << (unsigned(t) & 31))) {}
    constexpr bool has(damagetype t) const { return (uint32_t(val) >> (unsigned(t) & 31)) & 1; }
};
constexpr Mask maskTwo(damagetype a, damagetype b) { return Mask(Mask(a).val + Mask(b).val); }
} // namespace DamageType

// Class behaviour record; only the fields the play code reads so far.
struct objclassinfo_t {
    statetype* chokePain1State;  // gas pain with odd hit points left (both or neither)
    statetype* chokePain2State;  // ... with even hit points left
    statetype* shockPainState;   // taser pain
    bool anyAngle;               // faces its own angle, not its direction
    DamageType::Mask resistDmgTypes;  // a quarter of the damage, at least 1
    DamageType::Mask immuneDmgTypes;  // no damage at all
    bool cinematicViewRemoves;   // runs in the letter-boxed cinematic view
    bool canPickupItem;          // takes items it walks over; its body may be looted
    bool allowSticky;            // sticky arrows hold on to it
    soundnames chokeDeathSnd;    // death by gas; such a class can also drown
};

// statetics = 0 when the state changes, then the state is set.
void Object_ChangeState(objstruct* ob, statetype* state);
objclassinfo_t* Object_ClassInfo(objstruct* ob);
void RemoteCamera_Removed(objstruct* cam);
void RemoteCamera_TargetRemoved(objstruct* cam);

// One row per dirtype (east 0 .. southeast 7, nodir 8).
struct dirtypeinfo_t {
    vxlib::Point2i step;  // unit step on the tile grid; north is -y
    int cdir;             // the cardinal direction: di_north 0, di_east 1, di_south 2, di_west 3
};
extern const dirtypeinfo_t dirtypeinfos[9];

namespace SunkFloor {
constexpr double deep = 0.3;  // the flooded floor's height in tiles
bool enabled();
int moveSpeed(int v);
// Whether a static floats on the water, and the wave height at a map position.
bool statObjIsFree(int statIndex);
double computeSineHeight(vxlib::Point2f pos);
// How far a floating object rides above the floor, in tiles (0 on dry levels).
double computeObjectHeight(const objstruct* ob);
}

// Enemy kinds of the common spawn routines.
enum enemy_t : int32_t { en_guard, en_officer, en_ss, en_dog, en_pig, en_mutant, en_mlbg, en_trashcan };

// Spawns by map code; each leaves the new actor in `newobj`. dir -1: snoozing.
void SpawnStand(enemy_t kind, int x, int y, int dir);
void SpawnPatrol(enemy_t kind, int x, int y, int dir);
void SpawnAngel(int x, int y);
void SpawnDeadGuard(int x, int y);
void SpawnEnemyEntry(int x, int y);
void SpawnRavelle(int x, int y);
void SpawnDruvek(int x, int y);
void SpawnTillock(int x, int y);
void SpawnToxicPool(int x, int y);
void SpawnMetalBlock(int code, int x, int y);
void SpawnSteelArrow(int code, int x, int y);
void SpawnPortal(int code, int x, int y);
// The first state of a container kind; quits on an invalid code.
statetype* TrashCan_States(int code);
void CorvaneVoice_Spawn();
// The player walked `speed` this control step; the idle companion notes it.
void CorvaneVoice_Thrust(objstruct* voice, int speed);
// A report for the companion (`channel`: a sound channel + 1 to wait for, 0
// none); taken only while it idles.
bool CorvaneVoice_TriggerType(objstruct* companion, CorvaneVoiceType::e type, int channel);

// The walls an object ran into during its current move (at most 2).
void Object_ResetHitWalls(objstruct* ob);
void Object_NewHitWall(objstruct* ob, int x, int y);

namespace CampAlert {
// The player's move may switch the camp alert off (area 0).
void tryDisable();
}

namespace VeltraneContainer {
void spawnStand(int x, int y, int code);
int spawnCount();
int left();
}
namespace VeltraneSoldier {
void spawnStand(int x, int y, int code);
}
namespace RocketSoldier {
void spawnStand(int x, int y, int code);
}
namespace VeltraneBatch {
void spawn(int x, int y);
}
namespace Ninja {
void spawnStand(int x, int y, int dir);
void spawnPatrol(int x, int y, int dir);
}
namespace BowNinja {
void spawnStand(int x, int y, int dir);
void spawnPatrol(int x, int y, int dir);
}
namespace Spotlight {
void spawnPatrol(int x, int y, int dir);
}
namespace BlinkingLights {
bool enabled();
void spawnObject();
}

// Per-frame updates of the play loop.
void Portal_ProcessPendingTransport();
void PL_GasAttack();
void PL_ResetGasAttack();
void Brassick_UpdateTimer();
void EmpBlackOut_Update();
void EmpBlackOut_End();

// ---- Hooks of the damage, death and sighting routines ----------------------

// Breakable containers take every hit themselves.
void TrashCan_DamageActor(objstruct* ob, int damage, int dmgtype);
// The coin boss catches an incoming arrow.
bool Druvek_SnapArrow(objstruct* ob);
// A sleeper's wake test, run every frame it waits.
bool Hobo_CheckWake(objstruct* ob);
// The player's health is low: the idle companion answers with a line.
bool CorvaneVoice_TriggerType(objstruct* companion, CorvaneVoiceType::e type, int channel);

namespace CampAlert {
bool& tripped();
}
namespace Ninja {
bool snapArrow(objstruct* ob, int dmgtype);  // true: dodged, the hit is ignored
void doChaseState(objstruct* ob);
void doPainState(objstruct* ob);
void doReactionTime(objstruct* ob);
void kill(objstruct* ob, int dmgtype);
} // namespace Ninja
namespace BowNinja {
void doChaseState(objstruct* ob);
void doPainState(objstruct* ob);
void doReactionTime(objstruct* ob);
void kill(objstruct* ob, int dmgtype);
} // namespace BowNinja
namespace VeltraneContainer {
bool immunity(objstruct* ob, damagetype kind);
void kill(objstruct* ob, int dmgtype);
} // namespace VeltraneContainer
namespace VeltraneSoldier {
void doChaseState(objstruct* ob);
void kill(objstruct* ob, int dmgtype);
void transform(objstruct* ob);
} // namespace VeltraneSoldier
namespace RocketSoldier {
void doChaseState(objstruct* ob);
}
namespace Missile {
// The rocket soldier's missile bursts where it is.
void explode(objstruct* ob);
}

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

// ---- States the common routines enter ----------------------------------------

// Waking and chasing.
extern statetype s_grdwake1, s_grdchase1, s_ofcchase1, s_sswake1, s_sschase1, s_mlbgchase1, s_dogchase1,
    s_pigchase1, s_mutchase1, s_spectrechase1, s_angelchase1, s_transchase1, s_uberchase1, s_willchase1,
    s_deathchase1, s_ravellechase1, s_druvekchase1, s_tillockchase1;
// Pain.
extern statetype s_grdpain, s_grdpain1, s_ofcpain, s_ofcpain1, s_mutpain, s_mutpain1, s_sspain, s_sspain1,
    s_mlbgpain, s_mlbgpain1, s_assemblypain, s_grdchokepain1, s_grdchokepain2, s_ofcchokepain1, s_ofcchokepain2,
    s_sschokepain1, s_sschokepain2, s_mlbgchokepain1, s_mlbgchokepain2, s_mutchokepain1, s_mutchokepain2;
// Deaths.
extern statetype s_grdshock1, s_grdchokedie1, s_grddie1, s_ofcshock1, s_ofcchokedie1, s_ofcdie1, s_mutshock1,
    s_mutchokedie1, s_mutdie1, s_ssshock1, s_sschokedie1, s_ssdie1, s_mlbgshock1, s_mlbgchokedie1, s_mlbgdie1,
    s_dogdie1, s_pigdie1, s_piggib1, s_spectredie1, s_angeldie1, s_transdie0, s_uberdie0, s_willdie1,
    s_deathdie1, s_ravelledie1, s_druvekdie1, s_tillockdie1;
// The burning death: 22 states of 6 tics, then the body for ever.
extern statetype s_flamedeath1, s_flamedeath22, s_flamedeath23;
// Taking up and dropping a weapon.
extern statetype s_grdpickpistol1, s_grddroppistol1, s_grdpickmg1, s_grddropmg1, s_sspickmg1, s_ssdropmg1;
