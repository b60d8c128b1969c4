// What the kinds reached through class hooks share: the ninjas' tables and
// the common steps of their spawns, sightings and deaths.
#pragma once

#include "actors/tq_act2.h"
#include "actors/tq_statetable.h"

// The states the common code and the tests name.
namespace Ninja {
extern statetype s_stand, s_path1, s_strike1, s_strike2, s_strike3, s_chokedie1, s_die1, s_die7, s_leap1, s_leap2,
    s_airbourne, s_land1, s_land2;
}
namespace BowNinja {
extern statetype s_stand, s_path1, s_shoot1, s_chokedie1, s_die1;
}
namespace VeltraneContainer {
extern statetype s_stand, s_die1, s_die5, s_die6;
}
namespace VeltraneSoldier {
extern statetype s_stand, s_strike1, s_die1, s_die4, s_transform1;
}
namespace RocketSoldier {
extern statetype s_stand, s_shoot1;
}
namespace Missile {
extern statetype s_boom2;
}

// A row of a table whose states live in namespace `ns` (and their ids in StateId::ns).
#define NINJA_KIND_DEFINE(ns, name, rotate, sprite, tics, think, action, next, flags) \
    statetype name = {StateId::ns::name, rotate, sprite, tics, think, action, &next, flags, nullptr, 0.0, nullptr};

// Standing, the patrol and the chase, on the walking pictures of sprite prefix K.
#define NINJA_KIND_WALKS(X, K, chase)                                                  \
    X(s_stand, 1, SPR_##K##_W1_1, 0, T_Stand, nullptr, s_stand, 0)                     \
    X(s_path1, 1, SPR_##K##_W1_1, 20, T_Path, nullptr, s_path1s, 0)                    \
    X(s_path1s, 1, SPR_##K##_W1_1, 5, nullptr, nullptr, s_path2, 0)                    \
    X(s_path2, 1, SPR_##K##_W2_1, 15, T_Path, nullptr, s_path3, 0)                     \
    X(s_path3, 1, SPR_##K##_W3_1, 20, T_Path, nullptr, s_path3s, 0)                    \
    X(s_path3s, 1, SPR_##K##_W3_1, 5, nullptr, nullptr, s_path4, 0)                    \
    X(s_path4, 1, SPR_##K##_W4_1, 15, T_Path, nullptr, s_path1, 0)                     \
    CHASE_CYCLE(X, , 1, SPR_##K##_W1_1, SPR_##K##_W2_1, SPR_##K##_W3_1, SPR_##K##_W4_1, chase)

// Choking (the last four pictures are the ninja's for both kinds), pain and
// the plain death.
#define NINJA_KIND_DYING(X, K)                                                          \
    X(s_chokedie1, 0, SPR_##K##_PAIN_1, 20, nullptr, A_DeathScream, s_chokedie2, 0)     \
    X(s_chokedie2, 0, SPR_##K##_PAIN_2, 20, nullptr, nullptr, s_chokedie3, 0)           \
    X(s_chokedie3, 0, SPR_NINJA_CHOKEDIE1, 20, nullptr, nullptr, s_chokedie4, 0)        \
    X(s_chokedie4, 0, SPR_NINJA_CHOKEDIE2, 20, nullptr, nullptr, s_chokedie5, 0)        \
    X(s_chokedie5, 0, SPR_NINJA_CHOKEDIE3, 20, nullptr, nullptr, s_chokedie6, 0)        \
    X(s_chokedie6, 0, SPR_NINJA_CHOKEDIE4, 0, T_Rise, nullptr, s_chokedie6, 0)          \
    X(s_pain, 0, SPR_##K##_PAIN_1, 10, nullptr, nullptr, s_chase1, 0)                   \
    X(s_pain1, 0, SPR_##K##_PAIN_2, 10, nullptr, nullptr, s_chase1, 0)                  \
    X(s_die1, 0, SPR_##K##_DIE_1, 15, nullptr, A_DeathScream, s_die2, 0)                \
    X(s_die2, 0, SPR_##K##_DIE_2, 15, nullptr, nullptr, s_die3, 0)                      \
    X(s_die3, 0, SPR_##K##_DIE_3, 15, nullptr, nullptr, s_die4, 0)                      \
    X(s_die4, 0, SPR_##K##_DIE_4, 15, nullptr, nullptr, s_die5, 0)                      \
    X(s_die5, 0, SPR_##K##_DIE_5, 15, nullptr, nullptr, s_die6, 0)                      \
    X(s_die6, 0, SPR_##K##_DIE_6, 15, nullptr, nullptr, s_die7, 0)                      \
    X(s_die7, 0, SPR_##K##_DEAD, 0, T_Rise, nullptr, s_die7, 0)

// The kind's hit points at the game's difficulty.
int HookedKind_HitPoints(enemy_t which);
// A hooked kind on its tile in `state`, left in `newobj`: its speed, counted
// toward the level's kills (not while a saved game loads), the tile's code,
// its class and hit points, facing dir 0..3 times two (nodir otherwise) and
// shootable.
void HookedKind_Spawn(int x, int y, int dir, statetype* state, classtype cls, int hitpoints, int32_t speed);
// A new patroller walks on: distance and activity, and the tile it faces.
void NinjaKind_Patrol(objstruct* ob, int x, int y);
// The sighting sound at the actor, its chase, three times its speed.
void NinjaKind_Sighted(objstruct* ob, statetype* chase);
// 400 points; choking on gas, burning on flame, else the plain death.
void NinjaKind_Kill(objstruct* ob, int dmgtype, statetype* choke, statetype* die);
// A serum soldier of class `cls` standing in `stand`: 512 units, the serum
// soldier's hit points, an ambush marker under it taken.
void SerumSoldier_Spawn(int x, int y, statetype* stand, classtype cls);
// The serum soldiers' sighting sound at the actor, then its chase at `speed`.
void SerumSoldier_Sighted(objstruct* ob, statetype* chase, int32_t speed);
