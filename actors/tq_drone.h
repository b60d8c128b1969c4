// The remote-camera drone: fired onto a wall or the floor by the drone arrow,
// it crawls over the level's faces, steered by the player, while the frame is
// drawn from its eyes. Its pose lives in the extra per-level state.
#pragma once

#include <cstdint>
#include <vector>

#include "vxlib/vx_mat.h"
#include "vxlib/vx_vec.h"

struct objstruct;
struct statestruct;

namespace vxlib {
class Stream;
}

namespace Drone {

// A plane: a point on it and its unit normal.
using Plane3f = vxlib::PointPair3f;

namespace Constants {
constexpr double droneSize = 0.2;     // reach of the support probes
constexpr double tiltSpeed = 90.0;    // degrees a second of a climb onto a new face
constexpr double offPlaneDist = 0.11; // distance kept from the face clung to
}

// Heading about z, by side face 0..3, before the drone stands up on it.
extern const double angles[4];
// Outer-corner tiles for the current face, [x][y]; rebuilt before every clipped move.
extern uint8_t cornertilemap[64][64];

extern statestruct s_idle, s_smoke1, s_smoke2;

// The object is a drone (and so, as the camera object, a flown one).
bool checkType(const objstruct* ob);
// The drone's 2D position in map tile units.
vxlib::Point2f viewPos(const objstruct* ob);
// Camera-to-world transform of the drone's view; a cameraHeight below 0
// takes the drone's own height.
vxlib::Xform viewingXform(const objstruct* ob, double cameraHeight);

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

// The record of object `objIndex` (0-based), made with defaults when missing.
Obj& getObj(int objIndex);

} // namespace Persistence

// A drone arrow struck the wall tile `wallPos` at p. True when a drone was
// made and is flown; false: the caller gives the arrow back.
bool spawnOnWall(vxlib::Point3f p, vxlib::Point2i wallPos);
// A drone arrow came down on the floor at p; no drone over an open texel.
void spawnOnGround(vxlib::Point3f p);
// Ends the flight of the drone `ob`: the view goes back to the player, the
// hero's body goes and the drone ends in smoke.
void decommission(objstruct* ob);
void updateAreanumber(objstruct* ob);

// ---- Frame -------------------------------------------------------------------

vxlib::Point4f pos(const objstruct* ob);
void setPos(objstruct* ob, const vxlib::Point4f& p);
// Climb in progress x base rotation x twist about the drone's own up axis.
vxlib::Xform orientation(const objstruct* ob);
vxlib::Point4f forwardDir(const objstruct* ob);
vxlib::Point4f downDir(const objstruct* ob);
// p moved along the plane's normal to `offset` from it.
vxlib::Point3f ontoPlane(const vxlib::Point3f& p, const Plane3f& plane, double offset);

// ---- Movement and clipping ------------------------------------------------------

// Moves `disp` tiles along the forward direction (negative: back), clipped,
// climbing onto the first climbable face it runs into.
void move(objstruct* ob, double disp);
void moveNoClip(objstruct* ob, double disp);
// One clipping pass: true when dispVec met something; it then slides along it.
bool clipDisp(vxlib::Point3f p, double projSize, int walkPlaneNum, vxlib::Vector3f& dispVec, Plane3f& planeHit,
              int& planeHitNum, bool& noClimb, std::vector<vxlib::Point2i>& hitPortals);
void refreshClip(const objstruct* ob);
// True when the floor (walkPlaneNum 5) or ceiling (4) texel at p is open.
bool checkPointCeilTex(vxlib::Point3f p, int walkPlaneNum);
// The first open texel of tile (x, y) along p -> nextPos and up to 8 texels on.
bool checkLineCeilTex(vxlib::Point3f p, vxlib::Point3f nextPos, int x, int y, int walkPlaneNum, double& hitT,
                      Plane3f& hitPlane);
bool isDoorSide(int x, int y, int planeHitNum);
bool solid(vxlib::Point2i t);

// ---- Control -------------------------------------------------------------------

void idle(objstruct* ob);
void tilt(objstruct* ob);
// True when the drone has lost its surface.
bool checkSurface(const objstruct* ob);
void checkSwitch(const objstruct* ob);

} // namespace Drone
