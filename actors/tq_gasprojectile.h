// Gas balls and gas darts thrown in an arc, the gas cloud a dart leaves,
// and the green gas view a gas ball's hit starts.
#pragma once

#include "play/tq_state.h"

namespace DartGunConstants {
enum e : int {
    cloudMilli = 7000,       // life of a cloud
    cloudDamageMilli = 300,  // between poisonings
    damageChase = 16,        // the most an alerted actor or the player takes
    damageStanding = 6,      // twice what an actor not in attack mode is dealt
};
}

// The lighting's distance attenuation while the gas view lasts.
namespace GasAttackDistanceAttenuation {
enum e : int { start = 10, end = 0 };
}

// The peak of both projectiles' arcs, near the ceiling.
constexpr fixed kGasArcHeight = 0xCCCC;

extern statetype s_gasball, s_gasboom1, s_gasboom2, s_gasboom3;
extern statetype s_enemydart1, s_enemydart2, s_enemydart3, s_enemydart4, s_enemydart5, s_enemydart6,
    s_enemydart7, s_enemydart8;

// A new arcing projectile (newobj) of class `cls` in `state` at the
// thrower's place, flying at `angle` to land `targetDist` away.
objstruct* GasProjectile_Throw(const objstruct* thrower, statetype* state, classtype cls, int angle,
                               fixed targetDist);
// Fixed-point distance from `a` to `b` on the map, as the throws measure it.
fixed GasProjectile_TargetDist(const objstruct* a, const objstruct* b);

// Action of the dart throwers' shoot states: one dart at the camera object.
void T_EnemyDartThrow(objstruct* ob);
void T_GasProjectile(objstruct* ob);
void T_EnemyDartProjectile(objstruct* ob);
// heightoff from `dist` on the arc: 0 at the throw, the peak at about 0.41
// of the way, -targetHeight at targetDist. False, the height left alone,
// when no arc fits: a throw from closer than 1/256 tile, or no height.
bool GasProjectile_RecomputeHeight(objstruct* ob);
