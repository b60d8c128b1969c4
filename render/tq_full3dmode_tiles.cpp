// The faces of one traced tile: floor, ceiling, a wall toward each solid
// neighbour, the static standing on it and the door in it.
// Hot path: runs for every traced tile of every frame; allocates nothing.
#include <algorithm>

#include "actors/tq_act2.h"
#include "engine/qe_ca.h"
#include "engine/qe_pm.h"
#include "engine/tq_quit.h"
#include "engine/tq_view.h"
#include "play/tq_act1.h"
#include "play/tq_game.h"
#include "play/tq_levelinfo.h"
#include "play/tq_maptables.h"
#include "play/tq_state.h"
#include "render/tq_facequad.h"
#include "render/tq_full3dmode.h"
#include "render/tq_statshapes.h"

using namespace vxlib;
using facequad::Quad;
using facequad::SpriteImage;
using facequad::TileTexture;
namespace SurfFace = lighting::SurfFace;

const int doorlock_to_doorpage[9][2] = {
    {0, 1}, {3, 1}, {4, 1}, {5, 1}, {6, 1}, {12, 1}, {2, 9}, {7, 10}, {8, 11},
};

namespace {

constexpr int kLatticeRow = 65;
constexpr int kDefaultDoorBase = 272;

int DoorPageBase() { return ffDataBottomRight != 0 ? ffDataBottomRight : kDefaultDoorBase; }

// The door of a door tile's code. The door list only ever fills these
// codes, so a number past it is a broken invariant (or a damaged saved game).
const doorobj_t& DoorOfCode(byte code)
{
    const int door = code & 0x7F;
    if (door >= MAXDOORS)
        Quit("getTileFaces: door %i of tile code %i is past the door list", door, code);
    const doorobj_t& doorobj = doorobjlist[door];
    VX_ASSERT(doorobj.lock < dr_max);
    return doorobj;
}

struct WallCase {
    int dx, dy;           // the neighbour
    int corner[4][3];     // corner offsets: x, y0 and z (0 floor, 1 ceiling)
    int index[4];         // lattice offsets from B
    double nx, ny;        // normal
    SurfFace::e face;
    bool vertical;        // across X
    int mirror0, mirror1; // neighbour codes shown mirrored
};

// West, east, south, north, in that order.
constexpr int C = Full3DMode::ceilingLattice;
const WallCase kWalls[4] = {
    {-1, 0, {{0, 0, 0}, {0, 0, 1}, {0, 1, 1}, {0, 1, 0}}, {0, C, C + 65, 65}, 1, 0, SurfFace::west, true, 24, 33},
    {1, 0, {{1, 1, 0}, {1, 1, 1}, {1, 0, 1}, {1, 0, 0}}, {66, C + 66, C + 1, 1}, -1, 0, SurfFace::east, true, -1, -1},
    {0, 1, {{1, 0, 0}, {1, 0, 1}, {0, 0, 1}, {0, 0, 0}}, {1, C + 1, C, 0}, 0, 1, SurfFace::south, false, 25, 34},
    {0, -1, {{0, 1, 0}, {0, 1, 1}, {1, 1, 1}, {1, 1, 0}}, {65, C + 65, C + 66, 66}, 0, -1, SurfFace::north, false, -1, -1},
};

} // namespace

word Full3DMode::extraWallRemap(int x, int y, word wall)
{
    if (MapCode(1, x, y) == 10)
        return static_cast<word>(std::min(wall + LevelSpec::singleton()->extraWallTile, PMSpriteStart - 1));
    return wall;
}

void Full3DMode::getWallTextures(int x, int y, int tilex, int tiley, bool vertical, byte*& walltex, byte*& patchtex)
{
    const byte code = tilemap[x][y];
    int picture;
    int patch = 0;
    objstruct* wallActor = wallactormap[tilex][tiley];
    if (wallActor && wallActor->state) {
        picture = PMSpriteStart + wallActor->state->shapenum;
    } else {
        picture = extraWallRemap(x, y, vertical ? vertwall[code] : horizwall[code]);
        patch = wallpatch[x][y];
    }

    const byte open = tilemap[tilex][tiley];
    if (open & 0x80) {
        const doorobj_t& doorobj = DoorOfCode(open);
        walltex = PM_GetTexture(DoorPageBase() + 2 * doorlock_to_doorpage[doorobj.lock][1] + (vertical ? 1 : 0));
    } else if (picture < PMSpriteStart) {
        walltex = PM_GetTexture(picture);
    } else {
        walltex = SpriteImage(picture - PMSpriteStart);
    }

    // NOTE: patch codes index the wall tables, which end at 128; a larger
    // code (a damaged map) has no patch.
    if (patch != 0 && patch < MAXWALLCODES)
        patchtex = PM_GetTexture(vertical ? vertwall[patch] : horizwall[patch]);
    else
        patchtex = nullptr;
}

void Full3DMode::getTileFaces(Point2i tile)
{
    const int tx = tile.v[0], ty = tile.v[1];
    if (!lighting::tilePosInMap(tile))
        return;
    spotvis[tx][ty] = 1;

    const double x = tx, y0 = 63 - ty;
    const bool flooded = SunkFloor::enabled();
    const double f = flooded ? SunkFloor::deep : 0.0;
    const double h = 1 - f;
    const double c = 63 * f;
    const int B = (63 - ty) * kLatticeRow + tx;
    const word p = MapCode(2, tx, ty);
    byte* shadetable;
    Quad q;

    // Floor, always.
    q.set(0, x, y0, f, B);
    q.set(1, x, y0 + 1, f, B + 65);
    q.set(2, x + 1, y0 + 1, f, B + 66);
    q.set(3, x + 1, y0, f, B + 1);
    q.texels(0, 0, 63, 63, 0, 63, 63, 0);
    RasterTexture lm = getLightmapTexture(tile, SurfFace::bottom, shadetable, vec2f_zero());
    addTileFace(q.corners, q.indices, q.us, q.vs, TileTexture(PM_GetTexture(AnimWall::apply(p & 0xFF))),
                RasterTexture(), lm, vec4f(0, 0, 1, 0), RasterDrawMode::mode1_floorCeil, shadetable);

    // Ceiling, unless the tile is open to the sky.
    if (p >> 8) {
        q.set(0, x, y0 + 1, 1, B + C + 65);
        q.set(1, x, y0, 1, B + C);
        q.set(2, x + 1, y0, 1, B + C + 1);
        q.set(3, x + 1, y0 + 1, 1, B + C + 66);
        lm = getLightmapTexture(tile, SurfFace::top, shadetable, vec2f_zero());
        addTileFace(q.corners, q.indices, q.us, q.vs, TileTexture(PM_GetTexture(p >> 8)), RasterTexture(), lm,
                    vec4f(0, 0, -1, 0), RasterDrawMode::mode1_floorCeil, shadetable);
    }

    // Walls toward solid neighbours.
    for (const WallCase& w : kWalls) {
        const Point2i n = vec2i(tx + w.dx, ty + w.dy);
        if (!lighting::tilePosInMap(n) || !lighting::tileIsSolid(&tilemap[0][0], n))
            continue;
        const byte code = tilemap[n.v[0]][n.v[1]];
        if (code == lighting::MapConstants::horizonWallTile)
            continue;
        for (int i = 0; i < 4; i++)
            q.set(i, x + w.corner[i][0], y0 + w.corner[i][1], w.corner[i][2] ? 1.0 : f, B + w.index[i]);
        if (code == w.mirror0 || code == w.mirror1)
            q.texels(63, 63, 0, 0, 63 - c, 0, 0, 63 - c);
        else
            q.texels(0, 0, 63, 63, 63 - c, 0, 0, 63 - c);
        byte *walltex, *patchtex;
        getWallTextures(n.v[0], n.v[1], tx, ty, w.vertical, walltex, patchtex);
        lm = getLightmapTexture(tile, w.face, shadetable, vec2f_zero());
        addTileFace(q.corners, q.indices, q.us, q.vs, TileTexture(walltex),
                    patchtex ? TileTexture(patchtex) : RasterTexture(), lm, vec4f(w.nx, w.ny, 0, 0),
                    patchtex ? RasterDrawMode::mode3_wallPatches : RasterDrawMode::mode2_wallsDoorsStats, shadetable);
    }

    // The camera's world position, for the faces that turn to its side.
    const double camX = camobj->x / 65536.0, camY = 64 - camobj->y / 65536.0;

    // The static object on the tile.
    statobj_t* s = statat[tx][ty];
    if (s && s->shapenum != -1)
        StatBonusPickup(s);
    if (s && s->shapenum != -1) {
        byte* tex = SpriteImage(AnimatedStatObjShapeNum(s, s->shapenum));
        q.appendAt(static_cast<int>(model.vertVec.size()));
        if (!(s->flags & FL_DIR_MASK)) {
            const Point2f d = mat_xform(mat2f_rot(camobj->angle), vec2f(1, 0));
            const Point2f l = vec_rot90(d);
            const double lx = l.v[0] / 2, ly = l.v[1] / 2;
            double H = h, k = c;
            if (flooded && SunkFloor::statObjIsFree(static_cast<int>(s - statobjlist))) {
                const double wave = SunkFloor::computeSineHeight(GetStatObjPos(s));
                H = 1 - (f - wave);
                k = 64 * (f - wave);
            }
            const double cx = x + 0.5, cy = y0 + 0.5;
            q.set(0, cx + lx, cy + ly, f, q.indices[0]);
            q.set(1, cx + lx, cy + ly, f + H, q.indices[1]);
            q.set(2, cx - lx, cy - ly, f + H, q.indices[2]);
            q.set(3, cx - lx, cy - ly, f, q.indices[3]);
            q.texels(0, 0, 64, 64, 64 - k, 0, 0, 64 - k);
            lm = getLightmapTexture(tile, SurfFace::sprite, shadetable, vec2f(tx + 0.5, ty + 0.5));
            addTileFace(q.corners, q.indices, q.us, q.vs, TileTexture(tex), RasterTexture(), lm,
                        vec4f(-d.v[0], -d.v[1], 0, 0), RasterDrawMode::mode2_wallsDoorsStats, shadetable);
        } else {
            // Through the tile's centre, on the camera's side; the position
            // bits inside the tile are not used.
            const bool acrossX = s->flags & FL_DIR_VERT_FLAG;
            const bool fromLow = acrossX ? x + 0.5 > camX : y0 + 0.5 > camY;
            // The quad's end points along its plane, left to right.
            double a0, a1;
            if (acrossX)
                a0 = fromLow ? y0 + 1 : y0, a1 = fromLow ? y0 : y0 + 1;
            else
                a0 = fromLow ? x : x + 1, a1 = fromLow ? x + 1 : x;
            double nx, ny;
            const SurfFace::e face = q.midPanel(acrossX, fromLow, x, y0, a0, a1, f, nx, ny);
            q.texels(0, 0, 63, 63, 63 - c, 0, 0, 63 - c);
            lm = getLightmapTexture(tile, face, shadetable, vec2f_zero());
            addTileFace(q.corners, q.indices, q.us, q.vs, TileTexture(tex), RasterTexture(), lm,
                        vec4f(nx, ny, 0, 0), RasterDrawMode::mode2_wallsDoorsStats, shadetable);
        }
    }

    // The door in the tile: a panel through its centre, shortened as it opens.
    const byte code = tilemap[tx][ty];
    if (code & 0x80) {
        const doorobj_t& doorobj = DoorOfCode(code);
        const double open = doorposition[code & 0x7F] / 65536.0;
        const int page = DoorPageBase() + 2 * doorlock_to_doorpage[doorobj.lock][0] + (doorobj.vertical ? 1 : 0);
        q.appendAt(static_cast<int>(model.vertVec.size()));
        const bool fromLow = doorobj.vertical ? x + 0.5 > camX : y0 + 0.5 > camY;
        double a0, a1, u0, u1;  // panel ends along its plane and their texels, left to right
        if (doorobj.vertical) {
            if (fromLow)
                a0 = y0 + 1, a1 = y0 + open, u0 = 63 * open, u1 = 63;
            else
                a0 = y0 + open, a1 = y0 + 1, u0 = 0, u1 = 63 - 63 * open;
        } else {
            if (fromLow)
                a0 = x + open, a1 = x + 1, u0 = 0, u1 = 63 - 63 * open;
            else
                a0 = x + 1, a1 = x + open, u0 = 63 * open, u1 = 63;
        }
        double nx, ny;
        const SurfFace::e face = q.midPanel(doorobj.vertical, fromLow, x, y0, a0, a1, f, nx, ny);
        q.texels(u0, u0, u1, u1, 63 - c, 0, 0, 63 - c);
        lm = getLightmapTexture(tile, face, shadetable, vec2f_zero());
        addTileFace(q.corners, q.indices, q.us, q.vs, TileTexture(PM_GetTexture(page)), RasterTexture(), lm,
                    vec4f(nx, ny, 0, 0), RasterDrawMode::mode2_wallsDoorsStats, shadetable);
    }
}
