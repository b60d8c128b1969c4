// The actor registry: kinds that plug into the common enemy routines through
// a record found by the map code they were spawned from.
#pragma once

#include <cstdint>

#include "actors/tq_act2.h"
#include "play/tq_enums.h"

struct objstruct;

// A registered actor kind. Every hook is called only when set; where one is
// unset, a non-zero base class lends its built-in step.
struct AnyActor_s {
    const char* name;  // no routine reads it
    statetype* (*actorStates)();
    void (*actorDeathScream)(objstruct* ob);
    void (*actorLaunch)(objstruct* shooter, objstruct* projectile);
    void (*actorDoAttackState)(objstruct* ob);
    bool (*actorIsBetterShot)(objstruct* ob);  // true: shoots from two thirds of the distance
    void (*actorPlayShootSound)(objstruct* ob);
    void (*actorBiteTakeDamage)(objstruct* ob);
    void (*actorDoShockState)(objstruct* ob);  // no routine calls it
    void (*actorSpawn)(int tilex, int tiley);
    void (*actorKill)(objstruct* ob);
    bool (*actorDamageActor)(objstruct* ob, int damage, int dmgtype);  // true: handled
    void (*actorDoPainState)(objstruct* ob);
    void (*actorDoChaseState)(objstruct* ob);
    void (*actorReactionTime)(objstruct* ob);
    void (*actorNewHealthBar)(objstruct* ob);
    void (*actorSpawnEx)(int tile, int tilex, int tiley);  // preferred when set
    statetype* (*actorStatesEx)(int tile);                 // preferred when set
    bool (*actorPickupItem)(objstruct* ob, unsigned char itemnumber);  // true: taken
    const char* actorLogFileAlias;  // no live routine reads it
    int32_t actorSprOffset;         // added to every sprite the object shows
    bool actorIsHobo;               // sleeps and is woken like a hobo
    bool actorNoKillStat;           // no routine reads it
    classtype actorBaseObClass;     // nothing: no class lends its steps
    objclassinfo_t objClassInfo;
    int32_t tile;  // the code a template was made for; read only by AnyActor_Init
};
typedef AnyActor_s AnyActor_t;

// The map codes of the static records.
enum AnyActor_Tile_s : int32_t {
    ANYACTOR_TILE_NONE = 0,
    ANYACTOR_TILE_BRASSICK = 143,
    ANYACTOR_TILE_GHOOKER = 504,
    ANYACTOR_TILE_RHOOKER = 505,
    ANYACTOR_TILE_CONARTIST = 506,
    ANYACTOR_TILE_GPIMP = 507,
    ANYACTOR_TILE_SLEEPHOBO = 508,
    ANYACTOR_TILE_RPIMP = 509,
    ANYACTOR_TILE_BENCHHOBO = 510,
    ANYACTOR_TILE_OMBREL = 333,
    ANYACTOR_TILE_GRENDAHL = 125,
    ANYACTOR_TILE_GRAVMUDSPAWN = 136,
    ANYACTOR_TILE_BENCHGRD = 529,
    ANYACTOR_TILE_CARBOSS = 334,
    ANYACTOR_TILE_CHOPPERBOSS = 343,
};

constexpr int ANYACTOR_MAXRECORDS = 64;
constexpr int ANYACTOR_MAXTILES = 2048;

// Builds the records and the code map; InitGame calls it once before any
// level is set up. Calling it again builds the same registry.
void AnyActor_Init();
// True for a code in 1..2047 that has a record.
bool AnyActor_IsReg(int tile);
// The record of map code `tile`; for a code not registered record 0 (no
// hooks, base class nothing, class info all zero). Never null.
const AnyActor_t* AnyActor_Get(int tile);
// The class info of a registry actor's record, else its class's entry.
const objclassinfo_t* AnyActor_GetObjClassInfo(objstruct* ob);

// The class whose built-in step runs for a step that names `hook`: the
// object's own when the hook is set (it has run), else the record's base
// class, or the object's own when that is nothing.
template <typename Hook>
classtype AnyActor_StepClass(classtype own, const AnyActor_t* reg, Hook hook)
{
    return hook || reg->actorBaseObClass == nothing ? own : reg->actorBaseObClass;
}

namespace anyactorseam {
// Tests lend the registry a record of their own under a map code, read in
// place for as long as it is lent; null gives the code back its own record
// (or none).
void Set(int code, const AnyActor_t* record);
} // namespace anyactorseam
