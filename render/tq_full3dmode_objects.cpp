// The faces that are not tied to a traced tile: the sliding push wall, the
// objects of the object list and, on flooded levels, the weapon in front of
// the eye. Hot path: runs every frame; allocates nothing once the model's
// arrays have grown to the largest frame.
#include <algorithm>
#include <cmath>

#include "actors/tq_act2.h"
#include "engine/tq_view.h"
#include "play/tq_act1.h"
#include "play/tq_gamestate.h"
#include "play/tq_maptables.h"
#include "play/tq_state.h"
#include "player/tq_agent.h"
#include "render/tq_draw.h"
#include "render/tq_facequad.h"
#include "render/tq_full3dmode.h"
#include "vxlib/vx_box.h"
#include "vxlib/vx_mat.h"

using namespace vxlib;
using facequad::Quad;
using facequad::SpriteImage;
using facequad::TileTexture;
namespace SurfFace = lighting::SurfFace;

namespace {

// Traced this frame; an open neighbour tile that was traced counts too, so
// an object reaching over the edge of a seen tile is not cut off.
bool ObjectTileSeen(int tx, int ty)
{
    if (lighting::tilePosInMap(vec2i(tx, ty)) && spotvis[tx][ty])
        return true;
    for (int dy = -1; dy <= 1; dy++)
        for (int dx = -1; dx <= 1; dx++) {
            const int x = tx + dx, y = ty + dy;
            if ((dx || dy) && lighting::tilePosInMap(vec2i(x, y)) && tilemap[x][y] == 0 && spotvis[x][y])
                return true;
        }
    return false;
}

int ObjectShape(objstruct* ob)
{
    return ob->state->shapenum + ob->sproffset + (ob->state->rotate ? CalcRotate(ob) : 0);
}

// The lightmap of a push-wall side: the wall face its neighbour shows toward
// it, or full light where the neighbour lies outside the map (that side faces
// the edge and is never seen lit).
RasterTexture PushwallLight(Full3DMode& mode, Point2i neighbour, SurfFace::e face, byte*& shadetable)
{
    if (!lighting::tilePosInMap(neighbour))
        return Full3DMode::fullLightTexture(shadetable);
    return mode.getLightmapTexture(neighbour, face, shadetable, vec2f_zero());
}

} // namespace

void Full3DMode::getObjectFaces()
{
    for (objstruct* ob = player->next; ob; ob = ob->next) {
        if (ob->invisible)
            continue;
        if (!ob->state || ob->state->shapenum == 0) {
            ob->flags &= ~FL_VISABLE;
            continue;
        }
        if (!(ob->flags & FL_CHOPPERINFLIGHT) && !ObjectTileSeen(ob->tilex, ob->tiley)) {
            ob->flags &= ~FL_VISABLE;
            continue;
        }
        ob->active = ac_yes;
        TransformActor(ob);
        // Too near to project: last frame's mark stands.
        if (ob->viewheight == 0)
            continue;
        ob->flags |= FL_VISABLE;
        if (ob->flags & FL_DIR_MASK)
            getDirObjectFace(ob);
        else
            getObjectFace(ob);
    }
}

void Full3DMode::getObjectFace(objstruct* ob)
{
    const Point3f p = Object_GetPos3(ob);
    const double cx = p.v[0], cy = 64 - p.v[1], cz = p.v[2] - 0.5 + SunkFloor::computeObjectHeight(ob);
    const Point2f d = mat_xform(mat2f_rot(camobj->angle), vec2f(1, 0));
    const Point2f l = vec_rot90(d);
    const double lx = l.v[0] / 2, ly = l.v[1] / 2;

    Quad q;
    q.appendAt(static_cast<int>(model.vertVec.size()));
    q.set(0, cx + lx, cy + ly, cz, q.indices[0]);
    q.set(1, cx + lx, cy + ly, cz + 1, q.indices[1]);
    q.set(2, cx - lx, cy - ly, cz + 1, q.indices[2]);
    q.set(3, cx - lx, cy - ly, cz, q.indices[3]);
    q.spriteTexels();
    byte* shadetable;
    const RasterTexture lm =
        getLightmapTexture(Object_GetTilePos(ob), SurfFace::sprite, shadetable, vec2f(p.v[0], p.v[1]));
    addTileFace(q.corners, q.indices, q.us, q.vs, TileTexture(SpriteImage(ObjectShape(ob))), RasterTexture(), lm,
                vec4f(-d.v[0], -d.v[1], 0, 0), RasterDrawMode::mode4_actors, shadetable);
}

void Full3DMode::getDirObjectFace(objstruct* ob)
{
    const Point2f o = Object_GetPos(ob), cam = Object_GetPos(camobj);
    const double ox = o.v[0], oy = 64 - o.v[1];
    const bool acrossX = ob->flags & FL_DIR_VERT_FLAG;
    // Toward the camera's side of the plane, left to right as seen from there.
    const bool fromLow = acrossX ? ox > cam.v[0] : oy > 64 - cam.v[1];
    double a0, a1;
    if (acrossX)
        a0 = fromLow ? oy + 0.5 : oy - 0.5, a1 = fromLow ? oy - 0.5 : oy + 0.5;
    else
        a0 = fromLow ? ox - 0.5 : ox + 0.5, a1 = fromLow ? ox + 0.5 : ox - 0.5;

    Quad q;
    q.appendAt(static_cast<int>(model.vertVec.size()));
    double nx, ny;
    // The panel helper runs through a tile's centre; the object's own centre
    // is that of the "tile" half a unit below and to the left of it.
    const SurfFace::e face = q.midPanel(acrossX, fromLow, ox - 0.5, oy - 0.5, a0, a1, 0, nx, ny);
    q.spriteTexels();
    byte* shadetable;
    const RasterTexture lm = getLightmapTexture(Object_GetTilePos(ob), face, shadetable, vec2f_zero());
    addTileFace(q.corners, q.indices, q.us, q.vs, TileTexture(SpriteImage(ObjectShape(ob))), RasterTexture(), lm,
                vec4f(nx, ny, 0, 0), RasterDrawMode::mode4_actors, shadetable);
}

void Full3DMode::getPushwallFaces()
{
    if (pwallstate == 0)
        return;
    static constexpr int kStep[4][2] = {{0, 1}, {1, 0}, {0, -1}, {-1, 0}};  // north, east, south, west
    const double moved = (pwallstate & 0x7F) / 128.0;
    double px = pwallx, py = 63 - pwally;
    if (pwalldir < 4) {
        px += kStep[pwalldir][0] * moved;
        py += kStep[pwalldir][1] * moved;
    }
    const int tx = pwallx, ty = pwally;

    struct Side {
        double x0, y0, x1, y1;  // bottom corners, left then right, offsets from P
        bool acrossX;
        int dx, dy;             // the neighbour tile (map axes) whose face lights it
        SurfFace::e face;
        double nx, ny;
    };
    static constexpr Side kSides[4] = {
        {1, 0, 1, 1, true, 1, 0, SurfFace::west, 1, 0},     // east
        {0, 1, 0, 0, true, -1, 0, SurfFace::east, -1, 0},   // west
        {1, 1, 0, 1, false, 0, -1, SurfFace::south, 0, 1},  // north
        {0, 0, 1, 0, false, 0, 1, SurfFace::north, 0, -1},  // south
    };
    for (const Side& s : kSides) {
        Quad q;
        q.appendAt(static_cast<int>(model.vertVec.size()));
        q.set(0, px + s.x0, py + s.y0, 0, q.indices[0]);
        q.set(1, px + s.x0, py + s.y0, 1, q.indices[1]);
        q.set(2, px + s.x1, py + s.y1, 1, q.indices[2]);
        q.set(3, px + s.x1, py + s.y1, 0, q.indices[3]);
        q.spriteTexels();
        byte* shadetable;
        const RasterTexture lm = PushwallLight(*this, vec2i(tx + s.dx, ty + s.dy), s.face, shadetable);
        const word page = s.acrossX ? vertwall[pwalltile] : horizwall[pwalltile];
        addTileFace(q.corners, q.indices, q.us, q.vs, TileTexture(PM_GetTexture(page)), RasterTexture(), lm,
                    vec4f(s.nx, s.ny, 0, 0), RasterDrawMode::mode4_actors, shadetable);
    }
}

void Full3DMode::getPlayerWeaponFaces()
{
    // The aim point 0.55 tiles ahead, in map axes (y grows southward).
    const Point2f s = Object_GetPos(player);
    const double a = player->fineangle * 360.0 / 3600.0;
    Point2f e = vec_add(s, mat_xform(mat2f_rot(-a), vec2f(0.55, 0)));

    // Pulled back in front of the walls round the player; each later wall
    // tests the shortened segment.
    const Point2i lo = vec2i(player->tilex - 1, player->tiley - 1);
    const Point2i hi = vec2i(player->tilex + 2, player->tiley + 2);
    Point2i cell = lo;
    for (int i = 0; i < 9; i++, cell = vec_box_inc(vec_pair(lo, hi), cell)) {
        if (!lighting::tilePosInMap(cell))
            continue;
        const byte code = tilemap[cell.v[0]][cell.v[1]];
        if (code < 1 || code > 127)
            continue;
        const PointPair<double, 2> box = box_grow(box_cell(vec2f(cell.v[0], cell.v[1])), 0.15);
        double t = -1;
        const Point2f h = vec_hit_box(s, e, box, t);
        const Point2f off = vec_sub(h, vec2f(cell.v[0] + 0.5, cell.v[1] + 0.5));
        if (t >= 0 && t <= 1 && std::max(std::fabs(off.v[0]), std::fabs(off.v[1])) < 0.66)
            e = h;
    }

    const double S = gamestate.bobber * 0.05 / 10 + 0.6;
    const double k = (gamestate.bobber2 - 10) / 10.0;
    const Point2f d = mat_xform(mat2f_rot(player->angle), vec2f(1, 0));
    const Point2f l = vec_rot90(d);
    const Point3f l3 = vec3f(l.v[0], l.v[1], 0);
    const Point3f q0 = vec_add(vec3f(e.v[0], 64 - e.v[1], 0.5 - 0.5 * S), vec_scale(l3, S / 2 - 0.03 * k));
    const Point3f q1 = vec_add(q0, vec3f(0, 0, S));
    const Point3f q2 = vec_sub(q1, vec_scale(l3, S));
    const Point3f q3 = vec_sub(q2, vec3f(0, 0, S));

    Quad q;
    q.appendAt(static_cast<int>(model.vertVec.size()));
    q.set(0, q0, q.indices[0]);
    q.set(1, q1, q.indices[1]);
    q.set(2, q2, q.indices[2]);
    q.set(3, q3, q.indices[3]);
    q.spriteTexels();

    int shape = player->state && player->state->shapenum != 0
                    ? player->state->shapenum
                    : weapinfo[gamestate.weapon].weaponscale + gamestate.weaponframe;
    shape = AnimateShockerWeapon(shape, false);
    byte* shadetable;
    const Point2i tile = vec2i(static_cast<int>(e.v[0]), static_cast<int>(e.v[1]));
    const RasterTexture lm = getLightmapTexture(tile, SurfFace::sprite, shadetable, e);
    addTileFace(q.corners, q.indices, q.us, q.vs, TileTexture(SpriteImage(shape)), RasterTexture(), lm,
                vec4f(-d.v[0], -d.v[1], 0, 0), RasterDrawMode::mode4_actors, shadetable);
}
