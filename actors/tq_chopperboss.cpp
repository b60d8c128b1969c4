// The chopper boss: a helicopter on the death boss's steps. Under an open
// sky it takes off out of reach now and then, and it always comes down
// again; in the air it fires only at a player under open sky. It dies in the
// death boss's dying states.
#include <algorithm>

#include "actors/tq_act2.h"
#include "actors/tq_registrykinds.h"
#include "actors/tq_statetable.h"
#include "engine/qe_rnd.h"
#include "engine/qe_sd.h"
#include "engine/tq_sprites.h"
#include "play/tq_possound.h"
#include "player/tq_agent.h"
#include "player/tq_healthmeter.h"
#include "render/tq_draw.h"
#include "render/tq_statshapes.h"

const ChopperBoss::Level ChopperBoss::levels[2] = {{3.0, 192}, {5.0, 256}};

// Two shots in 70 tics; the altitude changes on throughout.
#define CHOPPERBOSS_STATES(X)                                                                                 \
    BOSS_STAND_AND_CHASE(X, chopperboss, DEATH, T_ChopperBossChase)                                           \
    X(s_chopperbossshoot1, 0, SPR_DEATH_W1, 30, T_ChopperBossElevate, nullptr, s_chopperbossshoot2, 0)        \
    X(s_chopperbossshoot2, 0, SPR_DEATH_SHOOT1, 10, T_ChopperBossElevate, T_Shoot, s_chopperbossshoot3, 0)    \
    X(s_chopperbossshoot3, 0, SPR_DEATH_SHOOT3, 10, T_ChopperBossElevate, nullptr, s_chopperbossshoot4, 0)    \
    X(s_chopperbossshoot4, 0, SPR_DEATH_SHOOT2, 10, T_ChopperBossElevate, T_Shoot, s_chopperbossshoot5, 0)    \
    X(s_chopperbossshoot5, 0, SPR_DEATH_SHOOT4, 10, T_ChopperBossElevate, nullptr, s_chopperbosschase1, 0)

STATE_TABLE(CHOPPERBOSS_STATES)

namespace {

constexpr double kLowest = 0.5, kHighest = 1.5;  // on the ground, in the air

} // namespace

void ChopperBoss_Spawn(int tilex, int tiley)
{
    SpawnRegistryBoss(tilex, tiley, &s_chopperbossstand, starthitpoints[DifficultyRow()][en_death],
                      FL_AMBUSH | FL_KILLSTAT);
}

void ChopperBoss_DoChaseState(objstruct* ob)
{
    EnterBossChase(ob, CHOPPERSIGHTSND, &s_chopperbosschase1, 2048);
    ob->soundPosChannel = PlaySoundAt(ob, CHOPPERFLIGHTSND);
}

void ChopperBoss_DoAttackState(objstruct* ob)
{
    if (!ob->u.chopperboss.elevated || IsOpenCeil(player->tilex, player->tiley, 1))
        NewState(ob, &s_chopperbossshoot1);
}

void ChopperBoss_DeathScream(objstruct*)
{
    SD_PlaySound(CHOPPERDEATHSND);
}

void ChopperBoss_Kill(objstruct* ob)
{
    GivePoints(5000);
    NewState(ob, &s_deathdie1);
}

void ChopperBoss_NewHealthBar(objstruct* ob)
{
    ob->healthMeterBarId = HealthMeter_NewBarEnemy(ob, SPR_DEATH_W1, 23, 20, 20, 20);
}

void T_ChopperBossChase(objstruct* ob)
{
    using namespace ChopperBoss;
    T_Chase(ob);
    auto& chopper = ob->u.chopperboss;
    chopper.levelSecs += FrameSecs();
    const Level& level = levels[Elevation::fromBool(chopper.elevated)];
    if (chopper.levelSecs > level.secs) {
        chopper.levelSecs = 0;
        if (US_RndT() < level.chance && (chopper.elevated || IsOpenCeil(ob->tilex, ob->tiley, 1))) {
            chopper.elevated = Elevation::toBool(Elevation::cycle(Elevation::fromBool(chopper.elevated)));
            // Out of reach in the air.
            if (chopper.elevated) {
                ob->flags &= ~FL_SHOOTABLE;
                ob->flags |= FL_CHOPPERINFLIGHT;
            } else {
                ob->flags |= FL_SHOOTABLE;
                ob->flags &= ~FL_CHOPPERINFLIGHT;
            }
        }
    }
    T_ChopperBossElevate(ob);
}

void T_ChopperBossElevate(objstruct* ob)
{
    vxlib::Point3f p = Object_GetPos3(ob);
    double& z = p.v[2];
    double speed = 0;
    if (ob->u.chopperboss.elevated && z < kHighest)
        speed = ChopperBoss::Constants::elevateSpeed;
    else if (!ob->u.chopperboss.elevated && z > kLowest)
        speed = -ChopperBoss::Constants::elevateSpeed;
    z = std::clamp(z + speed * FrameSecs(), kLowest, kHighest);
    Object_SetPos3(ob, p);
}
