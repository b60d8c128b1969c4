// Projectiles: the enemies' straight shots and the movement test every
// projectile of the game steps through.
#pragma once

#include "play/tq_state.h"
#include "vxlib/vx_vec.h"

struct statstruct;

// The enemy arrow and the puffs left behind missiles and gas balls.
extern statetype s_sabrecarrow;
extern statetype s_hsmoke1, s_hsmoke2, s_hsmoke3, s_hsmoke4;
extern statetype s_gassmoke1, s_gassmoke2, s_gassmoke3, s_gassmoke4;

// A new object (newobj) in `state` for `ticcount` tics, of class `cls`, on
// the tile and at the position of `from`: how every shot and puff starts.
objstruct* NewProjectileAt(const objstruct* from, statetype* state, int ticcount, classtype cls);

// Action of an enemy's shoot state: one projectile at the camera object.
void T_Launch(objstruct* ob);
// This frame's step along the projectile's angle, at most a tile each way.
void ProjectileStep(const objstruct* ob, int& movex, int& movey);
// Think of a straight-flying enemy projectile.
void T_Projectile(objstruct* ob);
// T_Projectile with a light that travels along.
void T_RocketProjectile(objstruct* ob);
// Leaves a puff of smoke where the projectile is.
void A_Smoke(objstruct* ob);

// True when the step (movex, movey) is free of walls, doors, blocking statics
// and the map's edge. A wall or door that stops it is kept in `projHit`; with
// `damageStat` a static that stops it is damaged.
bool ProjectileTryMove(objstruct* ob, int movex, int movey, bool damageStat);
// The projectile's line of flight (direction only) meets the tile's cube.
bool ProjectileHitsBox(objstruct* ob, int movex, int movey, vxlib::Point2i tile);
// The step's segment meets the static's hit box.
bool ProjectileHitsStatObj(objstruct* ob, statstruct* stat, int movex, int movey);
// The step crosses the door's plane where the door is closed.
bool ProjectileHitsDoor(objstruct* ob, int movex, int movey, int doornum);
// Puts the projectile on the target, 0.3 tile from its centre on the side it
// came from, at the target's height.
void ProjectileSnapToObj(objstruct* ob, objstruct* target);
// Puts the projectile 0.1 tile in front of the face of the tile it flew into.
void ProjectileSnapToBox(objstruct* ob, int tilex, int tiley, int movex, int movey);
