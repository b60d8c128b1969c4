// The Gravmud spawn: a biting creature on the death boss's steps, placed on
// maps or grown from a serum soldier. It has no health bar.
#include "actors/tq_act2.h"
#include "actors/tq_registrykinds.h"
#include "actors/tq_statetable.h"
#include "engine/qe_rnd.h"
#include "engine/tq_sprites.h"
#include "play/tq_possound.h"
#include "player/tq_agent.h"

const int GravmudSpawnConstants::starthitpoints[4] = {400, 450, 500, 550};

// One bite in 50 tics; the fall, then the body for ever.
#define GRAVMUDSPAWN_STATES(X)                                                                         \
    BOSS_STAND_AND_CHASE(X, gravmudspawn, GRAVMUDSPAWN, T_DogChase)                                    \
    X(s_gravmudspawnshoot1, 0, SPR_GRAVMUDSPAWN_SHOOT1, 30, nullptr, nullptr, s_gravmudspawnshoot2, 0) \
    X(s_gravmudspawnshoot2, 0, SPR_GRAVMUDSPAWN_SHOOT2, 10, nullptr, nullptr, s_gravmudspawnshoot3, 0) \
    X(s_gravmudspawnshoot3, 0, SPR_GRAVMUDSPAWN_SHOOT3, 10, nullptr, T_Bite, s_gravmudspawnchase1, 0)  \
    X(s_gravmudspawndie1, 0, SPR_GRAVMUDSPAWN_W1, 1, nullptr, A_DeathScream, s_gravmudspawndie2, 0)    \
    X(s_gravmudspawndie2, 0, SPR_GRAVMUDSPAWN_DIE0, 10, nullptr, nullptr, s_gravmudspawndie3, 0)       \
    X(s_gravmudspawndie3, 0, SPR_GRAVMUDSPAWN_DIE1, 10, nullptr, nullptr, s_gravmudspawndie4, 0)       \
    X(s_gravmudspawndie4, 0, SPR_GRAVMUDSPAWN_DIE2, 10, nullptr, nullptr, s_gravmudspawndie5, 0)       \
    X(s_gravmudspawndie5, 0, SPR_GRAVMUDSPAWN_DIE3, 10, nullptr, nullptr, s_gravmudspawndie6, 0)       \
    X(s_gravmudspawndie6, 0, SPR_GRAVMUDSPAWN_DIE4, 10, nullptr, nullptr, s_gravmudspawndie7, 0)       \
    X(s_gravmudspawndie7, 0, SPR_GRAVMUDSPAWN_DEAD, 0, T_Rise, nullptr, s_gravmudspawndie7, 0)

STATE_TABLE(GRAVMUDSPAWN_STATES)

namespace {
int HitPoints()
{
    return GravmudSpawnConstants::starthitpoints[DifficultyRow()];
}
} // namespace

void GravmudSpawn_Spawn(int tilex, int tiley)
{
    SpawnRegistryBoss(tilex, tiley, &s_gravmudspawnstand, HitPoints(), FL_AMBUSH | FL_KILLSTAT);
}

void GravmudSpawn_DoChaseState(objstruct* ob)
{
    EnterBossChase(ob, GRAVMUDSPAWNSIGHTSND, &s_gravmudspawnchase1, 2048);
}

void GravmudSpawn_DoAttackState(objstruct* ob)
{
    NewState(ob, &s_gravmudspawnshoot1);
}

void GravmudSpawn_BiteTakeDamage(objstruct* ob)
{
    // Two bites' worth, two damage events.
    TakeDamage(US_RndT() / 16, ob, dmg_normal);
    TakeDamage(10, ob, dmg_normal);
}

void GravmudSpawn_DeathScream(objstruct* ob)
{
    PlaySoundAt(ob, KNIGHTDEATHSND);
}

void GravmudSpawn_Kill(objstruct* ob)
{
    GivePoints(1000);
    NewState(ob, &s_gravmudspawndie1);
}

// It shows no bar: the hook keeps the death boss's from being made.
void GravmudSpawn_NewHealthBar(objstruct*) {}

void GravmudSpawn_TransformFromSoldier(objstruct* ob)
{
    ob->hitpoints = ob->starthitpoints = int16_t(HitPoints());
    ob->obclass = anyactorobj;
    ob->tile = ANYACTOR_TILE_GRAVMUDSPAWN;
}
