// The remote-camera drone: what the renderer asks of it, and its pose kept
// with the extra per-level state.
#pragma once

#include "vxlib/vx_mat.h"
#include "vxlib/vx_vec.h"

struct objstruct;

namespace vxlib {
class Stream;
}

namespace Drone {
// The object is a drone (and so, as the camera object, a flown one).
bool checkType(const objstruct* ob);
// The drone's 2D position in map tile units.
vxlib::Point2f viewPos(const objstruct* ob);
// Camera-to-world transform of the drone's view.
vxlib::Xform viewingXform(const objstruct* ob, double tilt);

namespace Persistence {

// A drone's pose, one per drone object, saved with the game.
struct Obj {
    vxlib::Xform xform;           // base rotation: local +x forward, +z away from the surface
    vxlib::Xform startXform;      // identity
    vxlib::Xform viewXform;       // identity
    vxlib::Xform startViewXform;  // identity
    double twistAngle = 0;        // heading about the drone's up axis, degrees
    double tiltAngle = 0;         // progress of a climb onto a new face, degrees
    vxlib::Point4f tiltNormal;    // axis of the climb; zero when none
    int walkPlaneNum = 0;         // face (0..5) the drone clings to
    vxlib::PointPair3f walkPlane; // that face's plane
};

// Every field in declaration order, bare: 1124 bytes in binary form.
vxlib::Stream& serialize(vxlib::Stream& stream, Obj& obj);

} // namespace Persistence
// A drone arrow lands a drone on the wall tile at p; false when none could be placed.
bool spawnOnWall(vxlib::Point3f p, vxlib::Point2i wallPos);
// ... on the floor at p.
void spawnOnGround(vxlib::Point3f p);
// Ends the flight of the drone `ob`: the view goes back to the player.
void decommission(objstruct* ob);
} // namespace Drone
