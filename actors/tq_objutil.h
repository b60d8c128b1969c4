// Small operations on an object that the actor, player and play code share.
#pragma once

#include "vxlib/vx_vec.h"

struct objstruct;

// The object's position in tile units.
vxlib::Point2f Object_GetPos(const objstruct* ob);
// The same with z: 0 floor, 1 ceiling (heightoff 0 is 0.5).
vxlib::Point3f Object_GetPos3(const objstruct* ob);
vxlib::Point2i Object_GetTilePos(const objstruct* ob);
// The sprite of the object's state; 0 without a state.
int Object_GetShapeNum(const objstruct* ob);
// The unit tile step of the quadrant the object faces (north is -y).
vxlib::Point2i Object_CardinalDirVec(const objstruct* ob);
// A registry actor of a kind that sleeps and is woken like a hobo.
bool Object_IsHobo(const objstruct* ob);
