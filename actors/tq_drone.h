// The remote-camera drone as the renderer sees it.
#pragma once

#include "vxlib/vx_mat.h"
#include "vxlib/vx_vec.h"

struct objstruct;

namespace Drone {
// The object is a drone (and so, as the camera object, a flown one).
bool checkType(const objstruct* ob);
// The drone's 2D position in map tile units.
vxlib::Point2f viewPos(const objstruct* ob);
// Camera-to-world transform of the drone's view.
vxlib::Xform viewingXform(const objstruct* ob, double tilt);
// A drone arrow lands a drone on the wall tile at p; false when none could be placed.
bool spawnOnWall(vxlib::Point3f p, vxlib::Point2i wallPos);
// ... on the floor at p.
void spawnOnGround(vxlib::Point3f p);
} // namespace Drone
