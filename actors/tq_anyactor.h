// The actor-class registry.
#pragma once

#include <cstdint>

#include "actors/tq_act2.h"
#include "play/tq_enums.h"

struct objstruct;

// Fills the registry; called once at start-up.
void AnyActor_Init();

// A registered actor kind. Every hook is called only when set; where one is
// unset, a non-zero base class lends its built-in step.
struct AnyActor_s {
    const char* name;
    statetype* (*actorStates)();
    void (*actorDeathScream)(objstruct* ob);
    void (*actorLaunch)(objstruct* shooter, objstruct* projectile);
    void (*actorDoAttackState)(objstruct* ob);
    bool (*actorIsBetterShot)(objstruct* ob);  // true: shoots from two thirds of the distance
    void (*actorPlayShootSound)(objstruct* ob);
    void (*actorBiteTakeDamage)(objstruct* ob);
    void (*actorDoShockState)(objstruct* ob);
    void (*actorSpawn)(int x, int y);
    void (*actorKill)(objstruct* ob);
    bool (*actorDamageActor)(objstruct* ob, int damage, int dmgtype);  // true: handled
    void (*actorDoPainState)(objstruct* ob);
    void (*actorDoChaseState)(objstruct* ob);
    void (*actorReactionTime)(objstruct* ob);
    void (*actorNewHealthBar)(objstruct* ob);
    void (*actorSpawnEx)(int code, int x, int y);  // preferred when set
    statetype* (*actorStatesEx)(int code);           // preferred when set
    bool (*actorPickupItem)(objstruct* ob, unsigned char itemnumber);  // true: taken
    const char* actorLogFileAlias;
    int32_t actorSprOffset;
    bool actorIsHobo;              // sleeps and is woken like a hobo
    bool actorNoKillStat;
    classtype actorBaseObClass;    // nothing: no class lends its steps
    objclassinfo_t objClassInfo;
    int32_t tile;
};
typedef AnyActor_s AnyActor_t;
typedef AnyActor_s AnyActor_Reg_t;

// True when the registry knows map code `code`.
bool AnyActor_IsReg(int code);
// The record of a known code; null otherwise.
const AnyActor_Reg_t* AnyActor_GetReg(int code);
// The record of map code `tile`; for a code not registered the empty record
// (no hooks, base class nothing). Never null.
const AnyActor_t* AnyActor_Get(int tile);

// The class whose built-in step runs for a step that names `hook`: the
// object's own when the hook is set (it has run), else the record's base
// class, or the object's own when that is nothing.
template <typename Hook>
classtype AnyActor_StepClass(classtype own, const AnyActor_t* reg, Hook hook)
{
    return hook || reg->actorBaseObClass == nothing ? own : reg->actorBaseObClass;
}

namespace anyactorseam {
// Tests register a record of their own under a map code; null removes it.
void Set(int code, const AnyActor_t* record);
} // namespace anyactorseam
