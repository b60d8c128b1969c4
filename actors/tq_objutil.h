// Small operations on an object that the actor, player and play code share.
// They keep no state of their own.
#pragma once

#include "engine/tq_types.h"
#include "vxlib/vx_vec.h"

struct objstruct;
struct statestruct;

// ---- Positions and state ----------------------------------------------------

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
namespace ObjectUtil {
// Remembers the object-plane code under the object's tile in `tile`.
void setTile(objstruct* ob);
}
// statetics = 0 when the state changes, then the state is set.
void Object_ChangeState(objstruct* ob, statestruct* state);
// The current state's sprite (without the object's sproffset).
int Object_GetShapeNum(const objstruct* ob);
void Object_RemoveShootable(objstruct* ob);
// Moves the object's own light to where it stands.
void Object_RefreshLightPos(objstruct* ob);
// Stops the object's looping sound; its sounds stop following it.
void Object_StopSoundPosChannel(objstruct* ob);

// ---- Distances and directions -----------------------------------------------

// The larger of the tile-coordinate differences.
int Object_TileDist(const objstruct* a, const objstruct* b);
// Squared distance in fixed point (truncating products).
fixed Object_DistSq(const objstruct* a, const objstruct* b);
// Distance in tiles, height included.
double Object_Dist(const objstruct* a, const objstruct* b);
bool Object_InSquareRadius(const objstruct* a, const objstruct* b, fixed r);
// Whole degrees 0..359 from `ob` toward `target`, counter-clockwise from east.
int Object_AngleTo(const objstruct* ob, const objstruct* target);
vxlib::Point2f Object_DirTo(const objstruct* a, const objstruct* b);
// Unit vector of the facing, in map axes (y grows south).
vxlib::Point2f Object_GetDirVec(const objstruct* ob);
// Tile step of the facing's quadrant.
vxlib::Point2i Object_CardinalDirVec(const objstruct* ob);
// `p` is the tile straight in front.
bool Object_CheckFacingPos(const objstruct* ob, vxlib::Point2i p);

// ---- Free tiles ---------------------------------------------------------------

// Not a wall, door or off the map; statics and actors do not count.
bool CheckFreeTile(int tx, int ty);
// The first free tile of the 2 by 2 block nearest (x, y) replaces tilex/tiley.
void ClosestFreeTile(fixed x, fixed y, int& tilex, int& tiley);
// Settles the object toward the centre of a free tile and the floor.
void Object_SeekFreeTile(objstruct* ob, fixed moveDelta);

// ---- Walls bumped into during the current move (at most 2) -------------------

void Object_ResetHitWalls(objstruct* ob);
void Object_NewHitWall(objstruct* ob, int x, int y);
bool Object_CheckHitWalls(const objstruct* ob, vxlib::Point2i p);

// ---- Predicates -----------------------------------------------------------------

// Drawn near the middle of the view this frame.
bool Object_InShootDelta(const objstruct* ob);
// The use button was pressed at the object; true once per press.
bool Object_CheckUsed(const objstruct* ob);
// A registry actor of a kind that sleeps and is woken like a hobo.
bool Object_IsHobo(const objstruct* ob);
// The object that fired a projectile; null for none or when it is gone.
objstruct* Object_ProjShooter(const objstruct* ob);
