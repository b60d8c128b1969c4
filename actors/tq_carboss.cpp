// The car boss: a shooting boss on the trans boss's steps whose engine runs
// from its sighting to its death. It dies in the trans boss's dying states.
#include "actors/tq_act2.h"
#include "actors/tq_registrykinds.h"
#include "actors/tq_statetable.h"
#include "engine/tq_sprites.h"
#include "play/tq_possound.h"
#include "player/tq_healthmeter.h"

// Four shots in 100 tics, the muzzle lit between them.
#define CARBOSS_STATES(X)                                                                               \
    BOSS_STAND_AND_CHASE(X, carboss, TRANS, T_Chase)                                                    \
    X(s_carbossshoot1, 0, SPR_TRANS_SHOOT1, 30, nullptr, T_Shoot, s_carbossshoot2, 0)                   \
    X(s_carbossshoot2, 0, SPR_TRANS_SHOOT2, 10, nullptr, nullptr, s_carbossshoot3, int32_t(FL_FULLBRIGHT)) \
    X(s_carbossshoot3, 0, SPR_TRANS_SHOOT1, 10, nullptr, T_Shoot, s_carbossshoot4, 0)                   \
    X(s_carbossshoot4, 0, SPR_TRANS_SHOOT3, 10, nullptr, nullptr, s_carbossshoot5, int32_t(FL_FULLBRIGHT)) \
    X(s_carbossshoot5, 0, SPR_TRANS_SHOOT1, 10, nullptr, T_Shoot, s_carbossshoot6, 0)                   \
    X(s_carbossshoot6, 0, SPR_TRANS_SHOOT2, 10, nullptr, nullptr, s_carbossshoot7, int32_t(FL_FULLBRIGHT)) \
    X(s_carbossshoot7, 0, SPR_TRANS_SHOOT1, 10, nullptr, T_Shoot, s_carbossshoot8, 0)                   \
    X(s_carbossshoot8, 0, SPR_TRANS_SHOOT3, 10, nullptr, nullptr, s_carbosschase1, 0)

STATE_TABLE(CARBOSS_STATES)

void CarBoss_Spawn(int tilex, int tiley)
{
    SpawnRegistryBoss(tilex, tiley, &s_carbossstand, starthitpoints[DifficultyRow()][en_trans],
                      FL_AMBUSH | FL_CANNOTOPENDOORS | FL_KILLSTAT);
}

void CarBoss_DoChaseState(objstruct* ob)
{
    EnterBossChase(ob, CARBOSSSIGHTSND, &s_carbosschase1, 2048);
    // The engine follows the car; its death stops it.
    ob->soundPosChannel = PlaySoundAt(ob, CARENGINESND);
}

void CarBoss_DoAttackState(objstruct* ob)
{
    NewState(ob, &s_carbossshoot1);
}

void CarBoss_NewHealthBar(objstruct* ob)
{
    ob->healthMeterBarId = HealthMeter_NewBarEnemy(ob, SPR_TRANS_W1, 30, 16, 24, 24);
}
