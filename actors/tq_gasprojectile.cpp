// Gas balls and gas darts: thrown in an arc that lands where the camera
// object stood, the ball's burst and the green view it starts, the dart's
// gas cloud, and the fading of the green view once a frame.
// Hot path: the flights and clouds run every tic and allocate nothing.
#include "actors/tq_gasprojectile.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

#include "actors/tq_act2.h"
#include "actors/tq_projectile.h"
#include "actors/tq_skelbin.h"
#include "engine/audiosnd.h"
#include "engine/gamepal.h"
#include "engine/qe_rnd.h"
#include "engine/tq_sprites.h"
#include "lighting/lt_lights.h"
#include "play/state_ids.h"
#include "play/tq_gamestate.h"
#include "play/tq_maptables.h"
#include "play/tq_possound.h"
#include "play/tq_stateindex.h"
#include "player/tq_agent.h"
#include "render/tq_draw.h"
#include "render/tq_vbuf.h"
#include "vxlib/vx_fixed.h"

#define GAS_STATE(name, rotate, sprite, tics, think, action, next) \
    statetype name = {StateId::name, rotate, sprite, tics, think, action, next, 0, nullptr, 0.0, nullptr}

GAS_STATE(s_gasball, 1, SPR_GASBALL_1, 3, T_GasProjectile, A_Smoke, &s_gasball);
GAS_STATE(s_gasboom1, 0, SPR_GASBOOM_1, 6, nullptr, nullptr, &s_gasboom2);
GAS_STATE(s_gasboom2, 0, SPR_GASBOOM_2, 6, nullptr, nullptr, &s_gasboom3);
GAS_STATE(s_gasboom3, 0, SPR_GASBOOM_3, 6, nullptr, nullptr, nullptr);
GAS_STATE(s_enemydart1, 0, SPR_ENEMYDART_1, 6, T_EnemyDartProjectile, nullptr, &s_enemydart2);
GAS_STATE(s_enemydart2, 0, SPR_ENEMYDART_2, 6, T_EnemyDartProjectile, nullptr, &s_enemydart3);
GAS_STATE(s_enemydart3, 0, SPR_ENEMYDART_3, 6, T_EnemyDartProjectile, nullptr, &s_enemydart4);
GAS_STATE(s_enemydart4, 0, SPR_ENEMYDART_4, 6, T_EnemyDartProjectile, nullptr, &s_enemydart5);
GAS_STATE(s_enemydart5, 0, SPR_ENEMYDART_5, 6, T_EnemyDartProjectile, nullptr, &s_enemydart6);
GAS_STATE(s_enemydart6, 0, SPR_ENEMYDART_6, 6, T_EnemyDartProjectile, nullptr, &s_enemydart7);
GAS_STATE(s_enemydart7, 0, SPR_ENEMYDART_7, 6, T_EnemyDartProjectile, nullptr, &s_enemydart8);
GAS_STATE(s_enemydart8, 0, SPR_ENEMYDART_8, 6, T_EnemyDartProjectile, nullptr, &s_enemydart1);
STATEINDEX_REGISTER(s_gasball, s_gasboom1, s_gasboom2, s_gasboom3, s_enemydart1, s_enemydart2, s_enemydart3,
                    s_enemydart4, s_enemydart5, s_enemydart6, s_enemydart7, s_enemydart8);

namespace {

constexpr fixed kThrowSpeed = 0x2000;
constexpr fixed kCameraHitReach = 0xBFFF;
constexpr fixed kCameraHitHeight = 0x5FFF;  // come down to the camera's height
constexpr int kGasViewSteps = 64;           // strength of a fresh gas view
constexpr int kGasViewStepTics = 10;
constexpr int kNormalAttenuation = 5;

enum class Flight { on, landed, hit };

// One tic of flight. A projectile that lands or hits plays `sound` where it
// is and goes into `ending`.
Flight Fly(objstruct* ob, damagetype dmgtype, soundnames sound, statetype* ending)
{
    GasProjectile_t& gas = ob->u.gasProjectile;
    const unsigned scale = ob->ticscale > 0 ? unsigned(ob->ticscale) : 1u;
    gas.dist += fixed(unsigned(ob->speed) * unsigned(tics) / scale);
    Flight flight = Flight::landed;
    // A throw from (almost) on top of its target has no arc: it ends at once.
    if (GasProjectile_RecomputeHeight(ob)) {
        int movex, movey;
        ProjectileStep(ob, movex, movey);
        if (ProjectileTryMove(ob, movex, movey, true) && gas.dist < gas.targetDist) {
            ob->x += movex;
            ob->y += movey;
            flight = Flight::on;
            if (std::abs(ob->x - camobj->x) <= kCameraHitReach && std::abs(ob->y - camobj->y) <= kCameraHitReach
                && ob->heightoff <= kCameraHitHeight) {
                TakeDamage((US_RndT() >> 3) + 30, ob, dmgtype);
                flight = Flight::hit;
            }
        }
    }
    if (flight == Flight::on) {
        ob->tilex = word(ob->x >> TILESHIFT);
        ob->tiley = word(ob->y >> TILESHIFT);
    } else {
        PlaySoundLocGlobal(sound, ob->x, ob->y, ob->id);
        NewState(ob, ending);
    }
    return flight;
}

} // namespace

objstruct* GasProjectile_Throw(const objstruct* thrower, statetype* state, classtype cls, int angle,
                               fixed targetDist)
{
    objstruct* ob = NewProjectileAt(thrower, state, thrower->ticscale, cls);
    ob->dir = nodir;
    ob->angle = int16_t(angle);
    ob->speed = kThrowSpeed;
    ob->flags = FL_NEVERMARK;
    ob->active = ac_yes;
    ob->u.gasProjectile.targetDist = targetDist;
    ob->u.gasProjectile.targetHeight = kGasArcHeight;
    return ob;
}

fixed GasProjectile_TargetDist(const objstruct* a, const objstruct* b)
{
    return fixedpt_sqrt(Object_DistSq(a, b));
}

void T_EnemyDartThrow(objstruct* ob)
{
    GasProjectile_Throw(ob, &s_enemydart1, needleobj, Object_AngleTo(ob, camobj),
                        GasProjectile_TargetDist(ob, camobj));
}

bool GasProjectile_RecomputeHeight(objstruct* ob)
{
    const GasProjectile_t& gas = ob->u.gasProjectile;
    const fixed B = gas.targetDist, h = gas.targetHeight, x = gas.dist;
    if (h <= 0)
        return false;
    const fixed BB = fixedpt_mul(B, B);
    const fixed c = fixedpt_div(BB, 4 * h);
    const fixed D = BB - fixedpt_mul(4 * -c, h);  // 2 B squared
    // NOTE: B below 1/256 tile squares to 0 in fixed point; there is no arc
    // to fly then, and the slope below would divide by zero.
    if (D <= 0 || c == 0)
        return false;
    const fixed k = fixedpt_div(-(B + fixedpt_sqrt(D)), 2 * -c);
    const fixed a = fixedpt_div(fixedpt_mul(k, k), 4 * h);
    ob->heightoff = fixedpt_mul(k, x) - fixedpt_mul(a, fixedpt_mul(x, x));
    return true;
}

void T_GasProjectile(objstruct* ob)
{
    if (Fly(ob, dmg_gas, GASPROJHITSND, &s_gasboom1) == Flight::hit) {
        gamestate.gasattack_shadegen = kGasViewSteps;
        gamestate.gasattack_tics = kGasViewStepTics;
    }
}

// The dart becomes a gas cloud where it ends.
void T_EnemyDartProjectile(objstruct* ob)
{
    Fly(ob, dmg_normal, MISSILEHITSND, &s_dartcloud1);
}

void T_GasCloud(objstruct* ob)
{
    DartGunProj_t& cloud = ob->u.skelbinProjectile.u.dartGunProj;
    const int rate = GetBrakTicRate();
    const int64_t life = rate * DartGunConstants::cloudMilli / 100;  // 490 tics at the usual rate

    cloud.cloudTics += tics;
    Object_SeekFreeTile(ob, fixed(0x8000 / life * tics));
    if (cloud.cloudTics >= life)
        NewState(ob, nullptr);  // gone after this tic, which still poisons

    const fixed radius = fixed(int64_t(cloud.cloudTics) * 0x20000 / life + 0x10000);  // 1 to 3 tiles
    cloud.cloudDamageTics += tics;
    if (cloud.cloudDamageTics < rate * DartGunConstants::cloudDamageMilli / 100)
        return;
    cloud.cloudDamageTics = 0;

    // Falls from 16 to 0 over the cloud's life; standing actors always take 3.
    const int chase = int(std::max<int64_t>(0, (life - cloud.cloudTics) * DartGunConstants::damageChase / life));
    const int standing = DartGunConstants::damageStanding / 2;
    const int tx0 = std::max(0, (ob->x - radius) >> TILESHIFT), tx1 = std::min(MAPSIZE - 1, (ob->x + radius) >> TILESHIFT);
    const int ty0 = std::max(0, (ob->y - radius) >> TILESHIFT), ty1 = std::min(MAPSIZE - 1, (ob->y + radius) >> TILESHIFT);
    for (int ty = ty0; ty <= ty1; ++ty)
        for (int tx = tx0; tx <= tx1; ++tx) {
            objstruct* actor = actorat[tx][ty].object();
            if (!actor || !(actor->flags & FL_SHOOTABLE) || !Object_InSquareRadius(actor, ob, radius))
                continue;
            const int d = (actor->flags & FL_ATTACKMODE) ? chase : standing;
            if (d != 0)
                DamageActor(actor, d, dmg_gas);
        }
    if (chase != 0 && Object_InSquareRadius(player, ob, radius))
        TakeDamage(chase, ob, dmg_gas);
}

void PL_GasAttack()
{
    int& shade = gamestate.gasattack_shadegen;
    if (shade <= 0)
        return;
    const int old = shade;
    // A step for every 10 tics past the first 10 waiting, as many as are left.
    int64_t waited = int64_t(gamestate.gasattack_tics) + tics;
    if (waited > kGasViewStepTics) {
        const int64_t steps = std::min<int64_t>(shade, (waited - 1) / kGasViewStepTics);
        shade -= int(steps);
        waited -= steps * kGasViewStepTics;
    }
    gamestate.gasattack_tics = int32_t(std::clamp<int64_t>(waited, INT32_MIN, INT32_MAX));

    if (old == kGasViewSteps && shade <= kGasViewSteps - 1) {
        VBufSetLightTable(gamepal, 0, 255, 0);
        LT_SetDistAttenuation(GasAttackDistanceAttenuation::start);
    }
    if (shade == 0) {
        VBufSetLightTable(gamepal, 0, 0, 0);
        // kept: the attenuation stays at 0 until the next reset.
        LT_SetDistAttenuation(GasAttackDistanceAttenuation::end);
    } else {
        LT_SetDistAttenuation(shade * GasAttackDistanceAttenuation::start / (kGasViewSteps - 1));
    }
}

void PL_ResetGasAttack()
{
    VBufSetLightTable(gamepal, 0, 0, 0);
    gamestate.gasattack_shadegen = 0;
    gamestate.gasattack_tics = 0;
    LT_SetDistAttenuation(kNormalAttenuation);
}
