// The drone's frame and its crawl over the level's faces: clipping against
// solid tiles, outer corners, blocking statics and holes in the floor and
// ceiling textures, sliding along what it meets and climbing onto new faces.
#include <algorithm>
#include <cmath>

#include "actors/tq_act2.h"
#include "actors/tq_drone.h"
#include "actors/tq_objutil.h"
#include "engine/qe_pm.h"
#include "play/tq_act1.h"
#include "play/tq_game.h"
#include "play/tq_maptables.h"
#include "play/tq_state.h"
#include "vxlib/vx_box.h"

using namespace vxlib;

namespace Drone {

namespace {

// Solid tiles and statics are grown by this much for clipping. It must stay below offPlaneDist
// (0.11), or a drone resting on its face would already be inside that face's grown box.
constexpr double kProjSize = 0.1;
constexpr double kClimbCos = 0.7;      // steeper than this and a face may be climbed
constexpr double kCornerInset = 0.15;  // how far past a wall's end the drone turns round it
constexpr int kNoFloorPage = 194;
constexpr int kTexels = 64;
constexpr int kHoleAhead = 7;          // texels looked at beyond a move's end
constexpr byte kHorizonWall = 85;
constexpr byte kDoorBit = 0x80;
constexpr byte kOpenTexel = 255;
// Each pass slides along an axis-aligned face, so a move settles in a few;
// the cap only guards against a pass that would never settle.
constexpr int kMaxPasses = 16;

Persistence::Obj& Record(const objstruct* ob) { return Persistence::getObj(int(ob - objlist)); }

// The floor (walkPlaneNum 5) or ceiling (4) page of tile (x, y); -1 for none.
int SurfacePage(int x, int y, int walkPlaneNum)
{
    // The high byte holds the ceiling page and the low byte the floor page. Both "no page" floor
    // codes become -1, which TexelOpen treats as open throughout.
    const word code = MapCode(2, x, y);
    if (walkPlaneNum == 4)
        return (code >> 8) != 0 ? code >> 8 : -1;
    const int floor = code & 0xFF;
    return floor == 0 || floor == kNoFloorPage ? -1 : floor;
}

bool TexelOpen(int page, int u, int v)
{
    if (page < 0)
        return true;
    const byte* tex = PM_GetTexture(page);
    // Texels are stored column by column: u 2, v 5 is byte 133. A texture that cannot be had
    // counts as open.
    return !tex || tex[u * kTexels + v] == kOpenTexel;
}

bool InTexture(int u, int v) { return u >= 0 && u < kTexels && v >= 0 && v < kTexels; }

// Layers other than z 0 are solid, so the floor below and the ceiling above are met as ordinary
// unit boxes, as is everything outside the map. Within the map a nonzero tile blocks only while
// its actorat cell holds a marker, or an object where allowvismap is set.
bool SolidForClip(int x, int y, int z)
{
    if (z != 0 || !TileInMap(x, y))
        return true;
    if (tilemap[x][y] == 0)
        return false;
    const ActorCell cell = actorat[x][y];
    return cell.isMarker() || (cell.isObject() && allowvismap[x][y] != 0);
}

// For projecting displacements, which have a direction but no place: just the normal matters.
Plane3f PlaneThroughOrigin(const Point3f& normal) { return vec_pair(vec3f_zero(), normal); }

// The best hit of one pass.
struct Hit {
    // Starts beyond any hit on the move, so a t still at 2.0 means nothing was met. On equal t the
    // hit found first stays.
    double t = 2.0;
    Plane3f plane;
    int num = -1;
    bool noClimb = false;
    bool better(double cand) const { return cand > -1 && cand < t; }
};

// Where p -> next enters `box` from outside: face and t (t stays -1 when it does not).
void Enter(const Point3f& p, const Vector3f& disp, const Point3f& next, const PointPair3f& box, int& face,
           double& t)
{
    // Reset on each call because clipDisp reuses the same two variables for all its boxes.
    face = -1;
    t = -1;
    if (ray3f_hit_box(ray3f(p, disp), box))
        vec_hit_box(p, next, box, 1, face, t);
}

} // namespace

// ---- Frame -------------------------------------------------------------------

Point4f pos(const objstruct* ob) { return vec4f_point(Object_GetPos3(ob)); }

void setPos(objstruct* ob, const Point4f& p) { Object_SetPos3(ob, vec3(p)); }

Xform orientation(const objstruct* ob)
{
    const Persistence::Obj& rec = Record(ob);
    const Xform base = rec.xform * xform_rot(rec.twistAngle, 2);
    if (vec_equal(rec.tiltNormal, Point4f()))
        return base;
    // The climb multiplies from the left, as tilt() does when it folds the finished turn into
    // rec.xform, so the view does not jump when the climb ends.
    return xform_rot(rec.tiltAngle, rec.tiltNormal) * base;
}

Point4f forwardDir(const objstruct* ob) { return orientation(ob) * vec4f(1, 0, 0, 0); }

Point4f downDir(const objstruct* ob) { return orientation(ob) * vec4f(0, 0, -1, 0); }

Point3f ontoPlane(const Point3f& p, const Plane3f& plane, double offset)
{
    // Takes away the signed distance to the plane, then adds the wanted one: a point 0.5 out with
    // an offset of 0.11 ends 0.11 out. The normal must have unit length.
    return p - plane.p[1] * vec_planedot(p, plane) + plane.p[1] * offset;
}

// ---- Tile tests ----------------------------------------------------------------

bool solid(Point2i t) { return !TileInMap(t.v[0], t.v[1]) || tilemap[t.v[0]][t.v[1]] != 0; }

// Tells whether the tile in front of the struck face is a door. Faces 0 to 3 look to -x, +x, -y
// and +y; the bounds keep the neighbour inside the 64 by 64 map.
bool isDoorSide(int x, int y, int planeHitNum)
{
    auto door = [](int nx, int ny) { return (tilemap[nx][ny] & kDoorBit) != 0; };
    switch (planeHitNum) {
    case 0: return x >= 1 && door(x - 1, y);
    case 1: return x <= 62 && door(x + 1, y);
    case 2: return y >= 1 && door(x, y - 1);
    case 3: return y <= 62 && door(x, y + 1);
    default: return false;
    }
}

bool checkPointCeilTex(Point3f p, int walkPlaneNum)
{
    // Side faces have no floor or ceiling texture, so a drone on a wall finds no holes.
    if (walkPlaneNum != 4 && walkPlaneNum != 5)
        return false;
    const int x = int(std::floor(p.v[0])), y = int(std::floor(p.v[1]));
    const int u = int(kTexels * (p.v[0] - x)), v = int(kTexels * (p.v[1] - y));
    if (!InTexture(u, v))
        return false;
    return TexelOpen(SurfacePage(x, y, walkPlaneNum), u, v);
}

// Walks the move in steps of about one texel along its longer axis. Coordinates are relative to
// tile (x, y), so the walk may start outside it; those steps are passed over by InTexture.
bool checkLineCeilTex(Point3f p, Point3f nextPos, int x, int y, int walkPlaneNum, double& hitT, Plane3f& hitPlane)
{
    const int page = SurfacePage(x, y, walkPlaneNum);
    const Point2f start = vec2f(kTexels * (p.v[0] - x), kTexels * (p.v[1] - y));
    const Point2f disp = vec2f(kTexels * (nextPos.v[0] - p.v[0]), kTexels * (nextPos.v[1] - p.v[1]));
    const int dispAbs[2] = {int(std::fabs(disp.v[0])), int(std::fabs(disp.v[1]))};
    const int m = dispAbs[1] > dispAbs[0] ? 1 : 0;
    // A move shorter than a texel on both axes has no step to walk by.
    if (dispAbs[m] == 0)
        return false;
    const Point2f inc = disp / double(dispAbs[m]);
    Point2f at = start;
    for (int i = 0; i <= dispAbs[m] + kHoleAhead; i++) {
        const int u = int(at.v[0]), v = int(at.v[1]);
        if (InTexture(u, v) && TexelOpen(page, u, v)) {
            const double hitDisp = at.v[m] - start.v[m];
            // A move of 0.25 tile is 16 steps: a hole 4 texels on gives 0.25. One 20 texels on
            // lies past the end but within the look-ahead, and is capped to 1.0 so that it still
            // counts as a hit.
            hitT = std::min(std::fabs(hitDisp) / dispAbs[m], 1.0);
            hitPlane = PlaneThroughOrigin(vec3_axial(m, hitDisp < 0 ? 1.0 : -1.0));
            return true;
        }
        at += inc;
    }
    return false;
}

// ---- Clipping -----------------------------------------------------------------

void refreshClip(const objstruct* ob)
{
    // The corner tests look towards the wall, opposite to the way its face looks. For a drone on
    // face 0 of wall (10, 10), tile (9, 11) is marked when it, (9, 10) and (10, 11) are free: it
    // is where the drone arrives past the wall's end. On the floor or ceiling all marks are
    // cleared.
    const int pn = Record(ob).walkPlaneNum ^ 1;
    for (int x = 0; x < MAPSIZE; x++)
        for (int y = 0; y < MAPSIZE; y++) {
            bool mark = false;
            if (tilemap[x][y] == 0 && pn < 4) {
                auto freeAt = [&](int dx, int dy) { return !solid(vec2i(x + dx, y + dy)); };
                // A free corner beside a free side, diagonal to a solid tile.
                auto corner = [&](int dx, int dy) { return freeAt(0, dy) && freeAt(dx, 0) && !freeAt(dx, dy); };
                switch (pn) {
                case 0: mark = corner(-1, -1) || corner(-1, 1); break;
                case 1: mark = corner(1, -1) || corner(1, 1); break;
                case 2: mark = corner(-1, -1) || corner(1, -1); break;
                case 3: mark = corner(-1, 1) || corner(1, 1); break;
                }
            }
            cornertilemap[x][y] = mark;
        }
}

// Finds the earliest hit among solid tiles, wall ends, statics and holes, then removes from
// dispVec the part that runs into it. refreshClip must have run for the current face. hitPortals
// is added to, not cleared, so it collects over the passes of a move.
bool clipDisp(Point3f p, double projSize, int walkPlaneNum, Vector3f& dispVec, Plane3f& planeHit, int& planeHitNum,
              bool& noClimb, std::vector<Point2i>& hitPortals)
{
    const Point3f next = p + dispVec;
    const PointPair3f search = box_grow(box_expand(vec_pair(p, p), next), projSize);
    const Point3i low = vec_floorint(search.p[0]);
    // The upper bound is exclusive. A move from x 5.3 to 5.95, grown by 0.1, spans 5.2 to 6.05 and
    // searches tiles 5 and 6.
    const Point3i high = vec_floorint(search.p[1]) + vec3i_same(1);

    Hit best;
    int face = -1;
    double t = -1;
    for (int z = low.v[2]; z < high.v[2]; z++)
        for (int y = low.v[1]; y < high.v[1]; y++)
            for (int x = low.v[0]; x < high.v[0]; x++) {
                const PointPair3f unit = box3f(vec3f(x, y, z), vec3f(x + 1, y + 1, z + 1));
                const bool plain = z == 0 && TileInMap(x, y);

                if (SolidForClip(x, y, z)) {
                    Enter(p, dispVec, next, box_grow(unit, projSize), face, t);
                    if (best.better(t)) {
                        // The contact is tested on the grown box, but the plane kept is the tile's
                        // real face, since a climb measures offPlaneDist from it.
                        best = {t, box_plane_bynum(unit, face), face, false};
                        const byte code = plain ? tilemap[x][y] : 0;
                        // Compares the heading with the face's normal: 30 degrees off gives 0.87
                        // and may climb, 60 degrees off gives 0.5 and just slides along.
                        if (std::fabs(vec_dot(vec_normalize(dispVec), best.plane.p[1])) < kClimbCos) {
                            best.noClimb = true;
                        } else if ((face == 4 || face == 5) && checkPointCeilTex(p, face)) {
                            // An open texel in the floor or ceiling offers nothing to cling to.
                            best.noClimb = true;
                        } else if (plain && ((code & kDoorBit) || code == kHorizonWall || isDoorSide(x, y, face))) {
                            best.noClimb = true;
                        } else if (plain && code != 0 && TileIsPortal(x, y)) {
                            best.noClimb = true;
                            hitPortals.push_back(vec2i(x, y));
                        }
                    }
                }

                if (plain && cornertilemap[x][y]) {
                    PointPair3f inset = unit;
                    // The axis that runs along the wall: y for faces 0 and 1, x otherwise.
                    // Shrinking the tile on it delays the hit until the drone is 0.15 past the
                    // wall's end. In the refreshClip example that is y 11.15, and the new plane is
                    // y 11 facing +y, face 3 of the wall.
                    const int axis = walkPlaneNum == 0 || walkPlaneNum == 1 ? 1 : 0;
                    inset.p[0].v[axis] += kCornerInset;
                    inset.p[1].v[axis] -= kCornerInset;
                    Enter(p, dispVec, next, inset, face, t);
                    if (best.better(t)) {
                        // The face of the wall's end, which looks back across the corner tile.
                        Plane3f plane = box_plane_bynum(unit, face);
                        plane.p[1] = -plane.p[1];
                        best = {t, plane, face ^ 1, false};
                    }
                }

                const statstruct* stat = plain && tilemap[x][y] == 0 ? statat[x][y] : nullptr;
                if (stat && !box_empty_eq(stat->hitBox)) {
                    // hitBox is relative to its tile. Statics are slid along but not climbed.
                    const PointPair3f box = box_grow(box_translate(stat->hitBox, vec3f(x, y, 0)), projSize);
                    Enter(p, dispVec, next, box, face, t);
                    if (best.better(t))
                        best = {t, box_plane_bynum(box, face), face, true};
                }

                if ((walkPlaneNum == 4 || walkPlaneNum == 5) && plain && tilemap[x][y] == 0) {
                    // Holes matter only to a drone on the floor or ceiling. The hit has no face
                    // number and forbids climbing, so the drone stops at the edge or slides beside
                    // it.
                    Plane3f hole;
                    double holeT = -1;
                    if (checkLineCeilTex(p, next, x, y, walkPlaneNum, holeT, hole) && best.better(holeT))
                        best = {holeT, hole, -1, true};
                }
            }

    if (!(best.t < 2.0))
        return false;
    planeHit = best.plane;
    planeHitNum = best.num;
    noClimb = best.noClimb;
    // The whole part towards the face is dropped; the drone is not first moved up to the contact.
    // A dispVec of (0.3, 0.2, 0) against a face looking to -x becomes (0, 0.2, 0).
    dispVec = vec_proj(dispVec, PlaneThroughOrigin(best.plane.p[1]));
    return true;
}

// ---- Moving --------------------------------------------------------------------

namespace {

Vector3f Displacement(const objstruct* ob, double disp)
{
    // Forward can point away from the face while a climb still turns the view, so the step is
    // projected into the plane of the face, which is already the new one.
    return vec_proj(vec3(forwardDir(ob)) * disp, PlaneThroughOrigin(Record(ob).walkPlane.p[1]));
}

} // namespace

void move(objstruct* ob, double disp)
{
    // The corner marks depend on the face clung to, which the last move may have changed.
    refreshClip(ob);
    Persistence::Obj& rec = Record(ob);
    const Point3f p = vec3(pos(ob));

    std::vector<Plane3f> planeHits;
    std::vector<int> planeHitNums;
    Plane3f planeHit;
    int planeHitNum = -1;
    bool noClimb = false;
    std::vector<Point2i> hitPortals;

    Vector3f dispVec = Displacement(ob, disp);
    // Each pass starts again from p with the shortened dispVec, until one meets nothing. The
    // position is set once, after the loop.
    for (int pass = 0; pass < kMaxPasses
                       && clipDisp(p, kProjSize, rec.walkPlaneNum, dispVec, planeHit, planeHitNum, noClimb, hitPortals);
         pass++) {
        // Only the first climbable face of a move counts.
        if (!noClimb && planeHits.empty() && planeHitNum != rec.walkPlaneNum) {
            planeHits.push_back(planeHit);
            planeHitNums.push_back(planeHitNum);
        }
    }
    setPos(ob, vec4f_point(p + dispVec));

    // A climb in progress is not replaced by another; until it ends, new faces just block.
    if (!planeHits.empty() && vec_equal(rec.tiltNormal, Point4f())) {
        const Point3f n = planeHits[0].p[1];
        const Point3f up = vec3(orientation(ob) * vec4f(0, 0, 1, 0));
        // The axis that turns the drone's up direction onto the new normal: up (0, 0, 1) and
        // normal (-1, 0, 0) give (0, -1, 0). The angle starts at 0, so the view begins where it
        // was.
        rec.tiltNormal = Point4f(-vec_cross(n, up));
        rec.tiltAngle = 0;
        rec.walkPlaneNum = planeHitNums[0];
        rec.walkPlane = planeHits[0];
        // Onto the new face at once; the view turns over the next tics.
        setPos(ob, vec4f_point(ontoPlane(vec3(pos(ob)), rec.walkPlane, Constants::offPlaneDist)));
    }

    for (const Point2i& wall : hitPortals)
        Object_NewHitWall(ob, wall.v[0], wall.v[1]);
    // Done last, since both the slide and the step onto a new face may have changed the tile.
    updateAreanumber(ob);
}

// Passes through walls and starts no climb, but the step still stays in the plane of the current
// face.
void moveNoClip(objstruct* ob, double disp)
{
    setPos(ob, vec4f_point(vec3(pos(ob)) + Displacement(ob, disp)));
}

} // namespace Drone
