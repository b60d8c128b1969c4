// The player's weapons and their animation settings.
#pragma once

#include <cstdint>

namespace ArrowAttack {
// Reads the weapon animation settings "arrow.qvd" (defaults when absent).
void readXml();
} // namespace ArrowAttack

struct objstruct;

enum keytype { key_gold, key_silver, key_green, key_red, key_bonus, key_skeleton };

struct keytypeinfo_t {
    const char* name;
};
extern const keytypeinfo_t keytypeinfos[6];

bool HaveKey(int key);
void SkelbinAtk_ObjRemoved(objstruct* ob);
void HealthMeter_DeleteBar(int barId);
// Draws the boss health bars over the view.
void HealthMeter_Draw();
// Draws the boss timer display over the view.
void LedDraw();

#include "play/tq_enums.h"

extern objstruct* LastAttacker;  // the last actor to hurt the player
extern objstruct* killerobj;     // what killed the player; null for none

struct weaponinfo_t {
    int maxammo;
};
extern const weaponinfo_t weapinfo[9];

void SpawnPlayer(int x, int y, int dir);
void TakeDamage(int points, objstruct* attacker, damagetype dmgtype);
void Thrust(int angle, int32_t speed);
void ResetWeapons();
void GiveKey(int key);
void GiveWeapon(int weapon);
void HealthMeter_Reset();
void TimeWarp_SetEnabled(bool enabled);
void TimeWarp_Update();
void TaserAtk_UpdateWeaponRaise();
void WeaponShudder_UpdatePhysics();
void Lid_UpdateState();
void EmpAtk_UpdateRecharge();
void StatusDrawFace(unsigned int pic);
void DrawFace();
void DrawHealth();
void DrawLevel();
void DrawAmmo();
void DrawKeys();
void DrawWeapon();
void DrawScore();
void DrawCoins();

namespace Oxygen {
void reset();
void give(int amount);
int maxAmount();
void useOverTime(int tics);
}
