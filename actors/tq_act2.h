// Actor services the play simulation calls.
#pragma once

#include "play/tq_state.h"
#include "vxlib/vx_vec.h"

// Class behaviour record; only the fields the play code reads so far.
struct objclassinfo_t {
    bool cinematicViewRemoves;  // runs in the letter-boxed cinematic view
    bool anyAngle;              // faces its own angle, not its direction
};

// statetics = 0 when the state changes, then the state is set.
void Object_ChangeState(objstruct* ob, statetype* state);
objclassinfo_t* Object_ClassInfo(objstruct* ob);
void Object_StopSoundPosChannel(objstruct* ob);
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
