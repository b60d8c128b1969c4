// Ombrel: a shooting boss on the uber boss's steps, with states and sounds
// of his own; he dies in the uber boss's dying states.
#include "actors/tq_act2.h"
#include "actors/tq_registrykinds.h"
#include "actors/tq_statetable.h"
#include "engine/tq_sprites.h"
#include "play/tq_possound.h"

// Three shots in 60 tics.
#define OMBREL_STATES(X)                                                                 \
    BOSS_STAND_AND_CHASE(X, ombrel, UBER, T_Chase)                                       \
    X(s_ombrelshoot1, 0, SPR_UBER_SHOOT1, 30, nullptr, T_Shoot, s_ombrelshoot2, 0)       \
    X(s_ombrelshoot2, 0, SPR_UBER_SHOOT2, 6, nullptr, nullptr, s_ombrelshoot3, 0)        \
    X(s_ombrelshoot3, 0, SPR_UBER_SHOOT1, 6, nullptr, T_Shoot, s_ombrelshoot4, 0)        \
    X(s_ombrelshoot4, 0, SPR_UBER_SHOOT2, 6, nullptr, nullptr, s_ombrelshoot5, 0)        \
    X(s_ombrelshoot5, 0, SPR_UBER_SHOOT1, 6, nullptr, T_Shoot, s_ombrelshoot6, 0)        \
    X(s_ombrelshoot6, 0, SPR_UBER_SHOOT2, 6, nullptr, nullptr, s_ombrelchase1, 0)

STATE_TABLE(OMBREL_STATES)

void Ombrel_Spawn(int tilex, int tiley)
{
    SpawnRegistryBoss(tilex, tiley, &s_ombrelstand, starthitpoints[DifficultyRow()][en_uber], FL_KILLSTAT);
    ProcessAmbushTile(newobj, tilex, tiley);
}

void Ombrel_DoChaseState(objstruct* ob)
{
    EnterBossChase(ob, OMBRELSIGHTSND, &s_ombrelchase1, 2000);
}

void Ombrel_DoAttackState(objstruct* ob)
{
    NewState(ob, &s_ombrelshoot1);
}

void Ombrel_DeathScream(objstruct* ob)
{
    PlaySoundAt(ob, OMBRELDIESND);
}
