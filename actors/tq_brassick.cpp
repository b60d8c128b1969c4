// Brassick: a will boss with a countdown. Sighting him starts it, and the
// player dies when it runs out; his clocks hurt and switch the time warp on;
// badly hurt he may turn invulnerable for a while; his death drops a key and
// stops the countdown and the warp. He moves, shoots and dies through the
// will boss's states.
#include <cstdlib>

#include "actors/tq_act2.h"
#include "actors/tq_projectile.h"
#include "actors/tq_registrykinds.h"
#include "actors/tq_statetable.h"
#include "engine/qe_rnd.h"
#include "engine/qe_sd.h"
#include "engine/tq_sprites.h"
#include "engine/tq_view.h"
#include "lighting/lt_lights.h"
#include "play/tq_act1.h"
#include "play/tq_gamestate.h"
#include "play/tq_possound.h"
#include "player/tq_agent.h"
#include "player/tq_healthmeter.h"
#include "render/tq_draw.h"

const int brassick_timetokill[4] = {150, 120, 90, 60};
const int brassick_defensechance[4] = {20, 30, 40, 50};

// The defence, then the clock in flight and its burst.
#define BRASSICK_STATES(X)                                                                        \
    X(s_brassickdefense, 0, SPR_BRASSICK_DEFENSE, 250, nullptr, Brassick_EndDefense, s_willchase1s, 0) \
    X(s_clock, 1, SPR_CLOCKPROJ_1, 3, Brassick_ProjectileThink, nullptr, s_clock, 0)              \
    X(s_break1, 0, SPR_CLOCKPROJ_BREAK1, 6, nullptr, nullptr, s_break2, 0)                        \
    X(s_break2, 0, SPR_CLOCKPROJ_BREAK2, 6, nullptr, nullptr, s_break3, 0)                        \
    X(s_break3, 0, SPR_CLOCKPROJ_BREAK3, 6, nullptr, nullptr, s_break4, 0)

BRASSICK_STATES(STATE_DECLARE)
extern statetype s_break4;
BRASSICK_STATES(STATE_DEFINE)
STATE_DEFINE_LAST(s_break4, 0, SPR_CLOCKPROJ_BREAK4, 6, nullptr, nullptr, 0)
STATEINDEX_REGISTER(s_brassickdefense, s_clock, s_break1, s_break2, s_break3, s_break4);

namespace {

constexpr fixed kClockHitReach = 0xBFFF;  // just under three quarters of a tile
constexpr int kDefenseTics = 250;

} // namespace

void Brassick_Spawn(int tilex, int tiley)
{
    SpawnWill(tilex, tiley);
    newobj->obclass = anyactorobj;
}

void Brassick_DoChaseState(objstruct* ob)
{
    EnterBossChase(ob, OSTRELSIGHTSND, &s_willchase1, 2048);
    gamestate.brassick_timer = brassick_timetokill[DifficultyRow()] * 1000 * GetBrakTicRate() / 100;
    gamestate.brassick_suicide = true;
}

void Brassick_UpdateTimer()
{
    if (gamestate.brassick_timer <= 0)
        return;
    gamestate.brassick_timer -= tics;
    if (gamestate.brassick_timer > 0)
        return;
    gamestate.brassick_timer = 0;
    if (gamestate.brassick_suicide) {
        gamestate.brassick_suicide = false;
        Suicide();
    }
}

void Brassick_DoAttackState(objstruct* ob)
{
    const int d = DifficultyRow();
    if (ob->hitpoints < starthitpoints[d][en_will] / 3 && US_RndT() < brassick_defensechance[d])
        Brassick_StartDefense(ob);
    else
        NewState(ob, &s_willshoot1);
}

void Brassick_StartDefense(objstruct* ob)
{
    const int id = LT_SpawnLightPredef(ob->x, ob->y, LT_LIGHT_PREDEF_HIGH);
    if (LT_Light_t* light = LT_GetLightById(id)) {
        light->state.cfg.think = LT_LIGHT_THINKID_LIFETIMED;
        light->state.cfg.lifeTics = kDefenseTics;
    }
    NewState(ob, &s_brassickdefense);
    // With all bars taken he has none (id 0), and nothing flashes.
    HealthMeter_SetBarFlashing(ob->healthMeterBarId, true);
}

void Brassick_EndDefense(objstruct* ob)
{
    HealthMeter_SetBarFlashing(ob->healthMeterBarId, false);
}

bool Brassick_DamageActor(objstruct* ob, int, int)
{
    return ob->state == &s_brassickdefense;
}

void Brassick_Launch(objstruct*, objstruct* projectile)
{
    PlaySoundAt(projectile, BRASSICKSHOOTSND);
    NewState(projectile, &s_clock);
}

void Brassick_ProjectileThink(objstruct* projectile)
{
    int movex, movey;
    ProjectileStep(projectile, movex, movey);
    if (!ProjectileTryMove(projectile, movex, movey, true)) {
        PlaySoundAt(projectile, CLOCKPROJHITSND);
        NewState(projectile, &s_break1);
        return;
    }
    projectile->x += movex;
    projectile->y += movey;
    if (std::abs(projectile->x - player->x) <= kClockHitReach && std::abs(projectile->y - player->y) <= kClockHitReach) {
        objstruct* shooter = Object_ProjShooter(projectile);
        TakeDamage(US_RndT() / 8, shooter ? shooter : projectile, dmg_normal);
        TimeWarp_SetEnabled(true);
        NewState(projectile, nullptr);
        SD_PlaySound(TIMEWARPFASTSND);
        return;
    }
    projectile->tilex = word(projectile->x >> TILESHIFT);
    projectile->tiley = word(projectile->y >> TILESHIFT);
}

void Brassick_Kill(objstruct* ob)
{
    GivePoints(5000);
    NewState(ob, &s_willdie1);
    PlaceItemType(bo_key1, ob->tilex, ob->tiley);
    TimeWarp_SetEnabled(false);
    gamestate.brassick_timer = 0;
    gamestate.brassick_suicide = false;
}
