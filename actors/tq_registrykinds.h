// The hooks, states and template suppliers of the kinds the actor registry
// holds. Each kind's file defines its own; the registry's table names them.
#pragma once

#include <cstdint>

#include "actors/tq_anyactor.h"

// ---- Brassick, the clock boss (on the will boss's states) ---------------------

// The countdown by difficulty, in seconds, and the defence's chance of 256.
extern const int brassick_timetokill[4];
extern const int brassick_defensechance[4];
extern statetype s_brassickdefense, s_clock, s_break1, s_break2, s_break3, s_break4;
void Brassick_Spawn(int tilex, int tiley);
void Brassick_DoChaseState(objstruct* ob);
void Brassick_DoAttackState(objstruct* ob);
void Brassick_Launch(objstruct* shooter, objstruct* projectile);
bool Brassick_DamageActor(objstruct* ob, int damage, int dmgtype);
void Brassick_Kill(objstruct* ob);
void Brassick_StartDefense(objstruct* ob);
void Brassick_EndDefense(objstruct* ob);
void Brassick_ProjectileThink(objstruct* projectile);

// ---- Grendahl, chain and baton ----------------------------------------------------

namespace GrendahlConstants {
extern const int16_t starthp[4];
}
// The template record the registry copies in under code 125.
AnyActor_t Grendahl_GetAnyActor();
void Grendahl_Spawn(int tilex, int tiley);
void Grendahl_DoChaseState(objstruct* ob);
void Grendahl_NewHealthBar(objstruct* ob);
bool Grendahl_IsBetterShot(objstruct* ob);
bool Grendahl_PickupItem(objstruct* ob, unsigned char itemnumber);
void Grendahl_DeathScream(objstruct* ob);
void Grendahl_Kill(objstruct* ob);
void A_Grendahl_ChainChase(objstruct* ob);
void A_Grendahl_BattonChase(objstruct* ob);
void T_Grendahl_Shoot(objstruct* ob);
void A_Grendahl_Melee(objstruct* ob);
void A_Grendahl_GetChain(objstruct* ob);
void A_Grendahl_GetBatton(objstruct* ob);
void Grendahl_ChasePost(objstruct* ob, bool dodge);
void Grendahl_RegenHealth(objstruct* ob);
bool Grendahl_InChainStrikeRange(objstruct* ob);
bool Grendahl_ShouldUseBatton(objstruct* ob);
// The chain ammunition's object; null before his first sighting made it.
objstruct* Grendahl_GetAmmoObj(objstruct* ob);
extern statetype s_grendahlstand, s_grendahlchainchase1, s_grendahlchainstrike1, s_grendahlbattonchase1,
    s_grendahlbattonstrike1, s_grendahlgetbatton1, s_grendahlgetchain1, s_grendahlchaindie0, s_grendahlchaindie6,
    s_grendahlbattondie0, s_grendahlbattondie5;

// ---- Ombrel, the Gravmud spawn, the car boss and the chopper boss -----------------

void Ombrel_Spawn(int tilex, int tiley);
void Ombrel_DoChaseState(objstruct* ob);
void Ombrel_DoAttackState(objstruct* ob);
void Ombrel_DeathScream(objstruct* ob);
extern statetype s_ombrelstand, s_ombrelchase1, s_ombrelshoot1;

namespace GravmudSpawnConstants {
extern const int starthitpoints[4];
}
void GravmudSpawn_Spawn(int tilex, int tiley);
void GravmudSpawn_DoChaseState(objstruct* ob);
void GravmudSpawn_DoAttackState(objstruct* ob);
void GravmudSpawn_BiteTakeDamage(objstruct* ob);
void GravmudSpawn_DeathScream(objstruct* ob);
void GravmudSpawn_Kill(objstruct* ob);
void GravmudSpawn_NewHealthBar(objstruct* ob);
// A serum soldier in its transformation becomes a Gravmud spawn.
void GravmudSpawn_TransformFromSoldier(objstruct* ob);
extern statetype s_gravmudspawnstand, s_gravmudspawnchase1, s_gravmudspawnshoot1, s_gravmudspawndie1,
    s_gravmudspawndie7;

void CarBoss_Spawn(int tilex, int tiley);
void CarBoss_DoChaseState(objstruct* ob);
void CarBoss_DoAttackState(objstruct* ob);
void CarBoss_NewHealthBar(objstruct* ob);
extern statetype s_carbossstand, s_carbosschase1, s_carbossshoot1;

namespace ChopperBoss {
namespace Elevation {
enum e : int32_t { ground, sky };
constexpr e fromBool(bool elevated) { return elevated ? sky : ground; }
constexpr bool toBool(e v) { return v == sky; }
constexpr e cycle(e v) { return v == sky ? ground : sky; }
} // namespace Elevation
// How often the chopper tries to change its elevation, and the chance.
struct Level {
    double secs;
    int chance;  // of 256
    constexpr Level(double s, int c) : secs(s), chance(c) {}
};
// By Elevation::e: on the ground, in the air.
extern const Level levels[2];
namespace Constants {
constexpr double elevateSpeed = 1.0;  // height units a second
}
} // namespace ChopperBoss
void ChopperBoss_Spawn(int tilex, int tiley);
void ChopperBoss_DoChaseState(objstruct* ob);
void ChopperBoss_DoAttackState(objstruct* ob);
void ChopperBoss_DeathScream(objstruct* ob);
void ChopperBoss_Kill(objstruct* ob);
void ChopperBoss_NewHealthBar(objstruct* ob);
void T_ChopperBossChase(objstruct* ob);
void T_ChopperBossElevate(objstruct* ob);
extern statetype s_chopperbossstand, s_chopperbosschase1, s_chopperbossshoot1;

// ---- Kinds of other files: street characters, sleepers, bed, trucks, barrels --

statetype* Hooker_States();
void Hooker_Spawn(int tilex, int tiley);
statetype* Pimp_States();
void Pimp_Spawn(int tilex, int tiley);
statetype* ConArtist_States();
void ConArtist_Spawn(int tilex, int tiley);
statetype* SleepHobo_States();
void SleepHobo_Spawn(int tilex, int tiley);
statetype* BenchHobo_States();
void BenchHobo_Spawn(int tilex, int tiley);
statetype* BenchGrd_States();
void BenchGrd_Spawn(int tilex, int tiley);
// Template records; the two with a code enter it in their file's list of
// codes (three trucks, four barrels) and end the game past the last slot.
AnyActor_t GuardBed_GetAnyActor();
AnyActor_t GuardTruck_GetAnyActor(int tile);
AnyActor_t TinBarrel_GetAnyActor(int tile);
