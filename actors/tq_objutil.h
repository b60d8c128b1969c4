// Small operations on an object that the actor, player and play code share.
#pragma once

#include <cstdint>

#include "vxlib/vx_vec.h"

struct objstruct;

// The object's position in tile units.
vxlib::Point2f Object_GetPos(const objstruct* ob);
// The same with z: 0 floor, 1 ceiling (heightoff 0 is 0.5).
vxlib::Point3f Object_GetPos3(const objstruct* ob);
vxlib::Point2i Object_GetTilePos(const objstruct* ob);
// x and y from tile units, rounded half away from zero; the tile follows.
void Object_SetPos(objstruct* ob, vxlib::Point2f p);
// x, y and heightoff from a point in tile units; the tile is left alone.
void Object_SetPoint3(objstruct* ob, vxlib::Point3f p);
// Object_SetPoint3, then the tile.
void Object_SetPos3(objstruct* ob, vxlib::Point3f p);
// The current state's sprite (without the object's sproffset).
int Object_GetShapeNum(const objstruct* ob);
// Moves the object's dynamic light, if it has one, to the object.
void Object_RefreshLightPos(objstruct* ob);
// Stops the object's positional sound and forgets its sound slot.
void Object_StopSoundPosChannel(objstruct* ob);

// Squared distance in fixed point (truncating products).
int32_t Object_DistSq(const objstruct* a, const objstruct* b);
// Both fixed-point deltas are below r.
bool Object_InSquareRadius(const objstruct* a, const objstruct* b, int32_t r);
// Whole degrees 0..359 from `ob` toward `target`, counter-clockwise from east.
int Object_AngleTo(const objstruct* ob, const objstruct* target);
// The object that fired a projectile; null for none or when it is gone.
objstruct* Object_ProjShooter(const objstruct* ob);

// Drawn near the middle of the view this frame.
bool Object_InShootDelta(const objstruct* ob);

// A registry actor of a kind that sleeps and is woken like a hobo.
bool Object_IsHobo(const objstruct* ob);
