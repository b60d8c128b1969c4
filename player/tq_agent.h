// The player: its think, controls and movement, its weapons and their
// animation settings.
#pragma once

#include <cstdint>
#include <cstdio>

#include "player/tq_arrowattack.h"
#include "player/tq_weapinfo.h"

struct objstruct;
struct statestruct;

enum keytype { key_gold, key_silver, key_green, key_red, key_bonus, key_skeleton };

struct keytypeinfo_t {
    const char* name;
};
extern const keytypeinfo_t keytypeinfos[6];

bool HaveKey(int key);
void SkelbinAtk_ObjRemoved(objstruct* ob);

#include "play/tq_act1.h"
#include "play/tq_enums.h"
#include "player/tq_healthmeter.h"
#include "player/tq_led.h"
#include "player/tq_statusbar.h"

extern objstruct* LastAttacker;  // the last actor to hurt the player
extern objstruct* killerobj;     // what killed the player; null for none

// ---- Health, damage, pick-ups ------------------------------------------------

// Hurts the player by the difficulty and damage-kind rules; at 0 health the
// player dies with `attacker` as the killer.
void TakeDamage(int points, objstruct* attacker, damagetype dmgtype);
struct statstruct;
// `ob` touches the bonus static `check`: taken or left by the item table.
void GetBonus(objstruct* ob, statstruct* check);
// The player touches a burning static (once a frame while he does).
void BurnPlayer();
// The player dies at once.
void Suicide();
// health += points, at most 100; redraws health and face.
void HealSelf(int points);
void GivePoints(int points);
void GiveKey(int key);
// The fruit's own sound and message, and 10 health.
void GiveFruit(tq_stat_t itemnumber);
// Never true in play: coins are never given.
bool CanUseCoins(int n);
// The voice companion of the level, or null when there is none.
objstruct* PlayerCompanion();

// The pinned player: an arrow drains his health, then he pulls it out.
extern statestruct s_playerdrain, s_playerpullarrow1, s_playerpullarrow2, s_playerpullarrow3;
void T_PlayerDrain(objstruct* ob);
void T_PlayerPullArrow(objstruct* ob);

// Oxygen of flooded levels: 300 at most, down to -60, the excess hurts.
namespace Oxygen {
int16_t& current();
void reset();
void give(int amount);
void use(int amount);
int maxAmount();
int tankAmount();
// Once a frame on flooded levels with the frame's tics.
void useOverTime(int tics);
// The player stands under an open ceiling.
bool outside();
// The oxygen shown as the player's bar while it is under water.
void draw();
// Flooded levels drown enemies that can choke, now and then.
void tryDamageEnemy(objstruct* ob);
// Tics not yet turned into oxygen used; not saved.
extern int useTics;
} // namespace Oxygen

// The boss clock's slowed time: ends 600 tics after it began.
void TimeWarp_SetEnabled(bool enabled);
void TimeWarp_Update();

// ---- Weapons -------------------------------------------------------------------

void ResetWeapons();
void GiveWeapon(int weapon);
// Adds ammunition to a weapon slot, up to its limit; may take up an owned
// empty weapon when the knife is out for want of arrows.
void GiveAmmo(int ammo, weapontype wt);
bool CanUseWeaponType(int weapon);
// The next (or previous) usable weapon from the current one.
weapontype CycleWeaponType(bool next);
// The current weapon ran dry: the next lower usable one, else the knife.
void OutOfAmmoWeaponSwitch();
// Only the plain state changes weapons at once.
bool WeaponChangeAllowed();
// Some arrow `ob` fired sticks somewhere in remote mode.
bool HasRemoteStickyObjs(objstruct* ob);
// The player's sticky-arrow mode: timed 0, proximity 1, remote 2.
int PlayerStickyMode();
void WeaponShudder_UpdatePhysics();
// Per-frame updates of weapons nothing in play uses: they have nothing to do.
void TaserAtk_UpdateWeaponRaise();
void Lid_UpdateState();
void EmpAtk_UpdateRecharge();

// The knife's stab and the detonator: 0 tics, think T_Attack.
extern statestruct s_attack;
struct attackinfo_t {
    int8_t tics, attack, frame;
};
// Attack codes: 0 none, 2 stab, 5 detonate, -1 the end.
extern const attackinfo_t attackinfo[9][14];
void T_Attack(objstruct* ob);
void UpdateAttack(objstruct* ob);
void KnifeAttack(objstruct* ob);
void RemoteAttack(objstruct* ob);

// ---- Think and controls ------------------------------------------------------

struct statestruct;
extern statestruct s_player;  // the plain state: 0 tics, think T_Player

extern int32_t thrustspeed;  // speeds asked for in this control step, before capping
extern uint16_t plux, pluy;  // player x and y >> 8, after each control step
extern int facetimes;        // tics the special face stays while a demo runs

void T_Player(objstruct* ob);
// One control step: strafe, turn, sway, walk, bob. Every player think calls it.
void ControlMovement(objstruct* ob);
// ControlMovement, then plux, pluy and the tile from the new position.
void PlayerControlStep(objstruct* ob);
void RotatePlayer(objstruct* ob);
void RollPlayer(objstruct* ob);
void UpdateFace();

namespace Player {
// In s_player, or idle or held in the current weapon's bow table.
bool isIdle(objstruct* ob);
} // namespace Player

// ---- Movement and collision ----------------------------------------------------

constexpr int32_t PLAYERSIZE = 0x5800;  // half the side of the collision box
constexpr int32_t MAXTHRUST = 0xafff;   // the most one Thrust moves

// Moves the player `speed` fixed units toward `angle` degrees, then checks
// its tile for exits; speed 0 only refreshes tile, area and the checks.
void Thrust(int angle, int32_t speed);
// Moves with wall sliding: the whole move, else one axis, else none.
void ClipMove(objstruct* ob, int32_t xmove, int32_t ymove);
// True when the object's box is free where it stands; a blocking actor is
// left in `hitobj`. Tiles outside the map block.
bool TryMove(objstruct* ob, objstruct*& hitobj);
// Does `other` stop the player's box? (flags only; the distance is TryMove's)
bool BlocksPlayer(const objstruct* other);
// Places the player at level set-up; dir 0 north, 1 east, 2 south, 3 west.
void SpawnPlayer(int tilex, int tiley, int dir);
// Counts the distance walked since the control step began into the bob.
void WeaponBobble_Update();

namespace WaterSplash {
// The splash sound when the player steps on or off shallow water.
void check();
} // namespace WaterSplash

namespace physics {
class Particle;
}

namespace playerseam {
// Where ControlMovement sends its moves: Thrust in the game, a recorder in
// tests. nullptr restores Thrust.
using ThrustFn = void (*)(int angle, int32_t speed);
void SetThrust(ThrustFn fn);
// The sway of rolling levels, kept for the whole run.
physics::Particle& SwayParticle();
} // namespace playerseam

// ---- Weapons, use and attacks (used by the thinks) -------------------------

// Selects the weapon of a pressed weapon key.
void CheckWeaponChange();
// Fresh attack press while in s_player.
void Cmd_Fire();
// The use action on the tile in front of the player; decides itself
// whether the press is fresh.
void Cmd_Use();
// Flips the wall switch on the tile and operates what its chain drives.
void WallSwitch_Toggle(int checkx, int checky);

// The end of every attack: may change to the chosen or another usable weapon.
void UpdateWeaponPostAttack(objstruct* ob);
// Reveals the arrows of the player's last shot (the bow's release frame).
void SkelbinAtk_Reveal();
