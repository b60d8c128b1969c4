// Portals watch the view object: stepping onto a floor arrow or a ladder
// while facing it, or pressing against a wall portal's wall, queues a move to
// the partner portal found along the portal's direction. The move is made at
// the start of the next frame, never in the middle of the actor pass.
#include "actors/tq_act2.h"
#include "actors/tq_drone.h"
#include "actors/tq_portal.h"
#include "actors/tq_statetable.h"
#include "engine/qe_sd.h"
#include "engine/tq_sprites.h"
#include "play/tq_maptables.h"
#include "player/tq_agent.h"
#include "player/tq_healthmeter.h"

// Each row names Portal_Think, so the portal check goes on in whichever frame is showing. The
// arrows loop through four frames of 6 tics, 24 in all; the wall portal and the ladders have 0
// tics and lead back to themselves.
#define PORTAL_STATES(X)                                                                       \
    X(s_portal, 1, SPR_VANTOR_1, 0, Portal_Think, nullptr, s_portal, 0)                        \
    X(s_portaldown1, 0, SPR_VANTOR_DOWN_1, 6, Portal_Think, nullptr, s_portaldown2, 0)         \
    X(s_portaldown2, 0, SPR_VANTOR_DOWN_2, 6, Portal_Think, nullptr, s_portaldown3, 0)         \
    X(s_portaldown3, 0, SPR_VANTOR_DOWN_3, 6, Portal_Think, nullptr, s_portaldown4, 0)         \
    X(s_portaldown4, 0, SPR_VANTOR_DOWN_4, 6, Portal_Think, nullptr, s_portaldown1, 0)         \
    X(s_portalladderup, 0, SPR_LADDER_UP, 0, Portal_Think, nullptr, s_portalladderup, 0)       \
    X(s_portalladderdown, 0, SPR_LADDER_DOWN, 0, Portal_Think, nullptr, s_portalladderdown, 0) \
    X(s_portalup1, 0, SPR_VANTOR_UP_1, 6, Portal_Think, nullptr, s_portalup2, 0)               \
    X(s_portalup2, 0, SPR_VANTOR_UP_2, 6, Portal_Think, nullptr, s_portalup3, 0)               \
    X(s_portalup3, 0, SPR_VANTOR_UP_3, 6, Portal_Think, nullptr, s_portalup4, 0)               \
    X(s_portalup4, 0, SPR_VANTOR_UP_4, 6, Portal_Think, nullptr, s_portalup1, 0)

STATE_TABLE(PORTAL_STATES)

PortalGlobals portal{};

// The order is a contract. The same index is a map code's offset in its group of four, times 90
// the arrival angle, and times 2 the `dir` value, so reordering breaks all three. North is y - 1
// because y grows south.
const vxlib::Point2i Portal_Dirs[4] = {vxlib::vec2i(1, 0), vxlib::vec2i(0, -1), vxlib::vec2i(-1, 0),
                                       vxlib::vec2i(0, 1)};

namespace {

using vxlib::Point2i;

// The first code of each kind's group of four, one per direction.
constexpr int kWallPortal = 242, kArrowDown = 246, kLadderUp = 395, kLadderDown = 399, kArrowUp = 494;
constexpr int kPortalMark = 511;  // object-plane code of a portal tile
constexpr int kVentPatch = 111;

bool InGroup(int code, int first)
{
    // The upper bound is exclusive because groups can adjoin: 245 is the last wall portal and 246
    // the first down arrow.
    return code >= first && code < first + 4;
}

bool IsWallPortal(int code)
{
    return InGroup(code, kWallPortal);
}

// Floor arrows and ladders trigger by being stepped onto.
bool IsFloorPortal(int code)
{
    return InGroup(code, kArrowDown) || InGroup(code, kLadderUp) || InGroup(code, kLadderDown) ||
           InGroup(code, kArrowUp);
}

bool InBox(fixed dx, fixed dy, fixed reach)
{
    return vxlib::indelta(dx, reach) && vxlib::indelta(dy, reach);
}

// Arrows and ladders: the view object came from outside the box into it,
// with the portal ahead of it. The position is remembered either way.
bool SteppedOnto(objstruct* ob, const objstruct* view)
{
    const fixed reach = ob->minactordist;
    // Must be worked out before the two lines below overwrite the remembered position.
    const bool wasOutside = !InBox(ob->u.portal.lastPx - ob->x, ob->u.portal.lastPy - ob->y, reach);
    ob->u.portal.lastPx = view->x;
    ob->u.portal.lastPy = view->y;
    // Entering is what counts: a view object that stays in the box does not trigger again until it
    // has been outside. Coming in with the portal behind it uses up that entry too.
    if (!wasOutside || !InBox(view->x - ob->x, view->y - ob->y, reach))
        return false;
    const vxlib::Point2f ahead = vxlib::vec_sub(Object_GetPos(ob), Object_GetPos(view));
    // With the portal half a tile to the east, facing east gives 0.5 and passes, facing west gives
    // -0.5 and fails. Exactly on the centre the product is 0, which fails as well.
    return vxlib::vec_dot(ahead, Object_GetDirVec(view)) > 0;
}

// The wall portal: pressed against its wall, facing it.
bool PressedIntoWall(const objstruct* ob, const objstruct* view)
{
    Point2i wallPos;
    int wallDir;
    // Portal_FindWall has to come first, since wallPos has no value until it succeeds.
    return Portal_FindWall(ob, wallPos, wallDir) && Object_CheckHitWalls(view, wallPos) &&
           Object_CheckFacingPos(view, wallPos);
}

Point2i Step(Point2i p, int d)
{
    return vxlib::vec_add(p, Portal_Dirs[d]);
}

objstruct* FindPartner(const objstruct* ob)
{
    const int d = Portal_Dir(ob);
    if (d < 0)
        return nullptr;
    // Starts one tile away, so the portal cannot find itself, and runs to the map edge. Walls on
    // the way do not stop it, and the nearest portal wins whatever its kind or direction. Code 247
    // is offset 1, so it searches north.
    for (Point2i p = Step(Object_GetTilePos(ob), d); TileInMap(p.v[0], p.v[1]); p = Step(p, d)) {
        objstruct* other = actorat[p.v[0]][p.v[1]].object();
        if (other && other->obclass == portalobj)
            return other;
    }
    return nullptr;
}

// The first direction from `p` whose neighbour is inside the map and free.
int FreeNeighbour(Point2i p)
{
    for (int d = 0; d < 4; ++d) {
        const Point2i n = Step(p, d);
        if (TileInMap(n.v[0], n.v[1]) && actorat[n.v[0]][n.v[1]].isFree())
            return d;
    }
    return -1;
}

} // namespace

void SpawnPortal(int code, int tilex, int tiley)
{
    const int d = IsWallPortal(code) ? code - kWallPortal : 0;
    SpawnStand(en_portal, tilex, tiley, d);
    newobj->flags &= ~FL_SHOOTABLE;
    newobj->flags |= FL_BLOCKING | FL_UNBLOCKPLAYER;
}

// The four codes of a group share one state, so the direction has to be read from the code with
// Portal_Dir. Null means the code is in no group.
statetype* Portal_State(int code)
{
    if (IsWallPortal(code))
        return &s_portal;
    if (InGroup(code, kArrowDown))
        return &s_portaldown1;
    if (InGroup(code, kLadderUp))
        return &s_portalladderup;
    if (InGroup(code, kLadderDown))
        return &s_portalladderdown;
    if (InGroup(code, kArrowUp))
        return &s_portalup1;
    return nullptr;
}

int Portal_Dir(const objstruct* ob)
{
    // Code 401 is 399 + 2, so that ladder points west.
    for (int first : {kWallPortal, kArrowDown, kLadderUp, kLadderDown, kArrowUp})
        if (InGroup(ob->tile, first))
            return ob->tile - first;
    return -1;
}

bool WallPatchIsPortal(int code)
{
    return code == 107 || code == 108 || code == kVentPatch || code == 127;
}

bool WallIsPortal(int code)
{
    return code == 53;
}

bool TileIsPortal(int x, int y)
{
    // Comes before the array reads below, which have no bounds check of their own.
    if (!TileInMap(x, y))
        return false;
    return MapCode(1, x, y) == kPortalMark || WallPatchIsPortal(wallpatch[x][y]) || WallIsPortal(tilemap[x][y]);
}

bool Portal_FindWall(const objstruct* ob, Point2i& wallPos, int& wallDir)
{
    for (int d = 0; d < 4; ++d) {
        const Point2i p = Step(Object_GetTilePos(ob), d);
        // The nonzero tilemap test keeps an open tile that carries the portal mark from being
        // taken for a wall. On failure wallPos and wallDir are left unset.
        if (TileInMap(p.v[0], p.v[1]) && tilemap[p.v[0]][p.v[1]] != 0 && TileIsPortal(p.v[0], p.v[1])) {
            wallPos = p;
            wallDir = d;
            return true;
        }
    }
    return false;
}

void Portal_Think(objstruct* ob)
{
    // While a health bar is up the portal is hidden and queues nothing, but SteppedOnto below
    // still follows the view object.
    const bool bars = HealthMeter_AnyBars();
    ob->invisible = bars;
    const objstruct* view = camobj;
    const bool wall = IsWallPortal(ob->tile);
    if (wall) {
        Point2i wallPos;
        int wallDir;
        if (Portal_FindWall(ob, wallPos, wallDir))
            ob->dir = dirtype(wallDir * 2);
        if (!InBox(view->x - ob->x, view->y - ob->y, ob->minactordist))
            return;
    } else if (!SteppedOnto(ob, view)) {
        return;
    }
    // There is one transport slot, so the first portal to fill it keeps it. The test stands after
    // SteppedOnto so that the remembered position stays current while a transport waits.
    if (portal.transport.pending || bars)
        return;
    if (wall && !PressedIntoWall(ob, view))
        return;

    objstruct* partner = FindPartner(ob);
    if (!partner)
        return;
    Point2i t = Object_GetTilePos(partner);
    int a = -1;
    soundnames snd = PORTALSND;
    Point2i partnerWall;
    int partnerWallDir;
    if (IsWallPortal(partner->tile) && Portal_FindWall(partner, partnerWall, partnerWallDir)) {
        // A wall to the north, index 1, gives 3: the arrival faces south, 270 degrees.
        a = (partnerWallDir + 2) % 4;  // facing away from the wall
        if (wallpatch[partnerWall.v[0]][partnerWall.v[1]] == kVentPatch)
            snd = VENTPORTALSND;
    } else if (IsFloorPortal(partner->tile)) {
        snd = SEWERPORTALSND;
        // Here the arrival stays on the partner's own tile and the free neighbour decides just the
        // facing.
        a = FreeNeighbour(t);
    }
    // Mostly for a wall portal with no portal wall beside it: the arrival moves to a free
    // neighbouring tile and faces on in the same direction.
    if (a < 0) {
        a = FreeNeighbour(t);
        if (a >= 0)
            t = Step(t, a);
    }
    // Between two floor portals a boxed-in partner still works, facing east. With a wall portal at
    // either end the move is dropped.
    if (a < 0 && !wall && IsFloorPortal(ob->tile) && IsFloorPortal(partner->tile))
        a = 0;
    if (a < 0)
        return;

    // Tile 10 becomes 10 * 0x10000 + 0x8000, which is 10.5 tiles.
    portal.transport = {fixed(t.v[0]) * 0x10000 + 0x8000, fixed(t.v[1]) * 0x10000 + 0x8000, uint16_t(a * 90),
                        uint16_t(snd), true, int(partner - objlist)};
}

void Portal_TeleportPlayer(fixed x, fixed y, int angle)
{
    objstruct* view = camobj;
    view->x = x;
    view->y = y;
    view->angle = int16_t(angle);
    // Tenths of a degree, so 270 becomes 2700.
    view->fineangle = int16_t(angle * 3600 / 360);
    view->tilex = word(x >> 16);
    view->tiley = word(y >> 16);
    if (view == player)
        Thrust(0, 0);
    else
        Drone::updateAreanumber(view);
}

void Portal_ProcessPendingTransport()
{
    PortalTransport& t = portal.transport;
    if (!t.pending)
        return;
    Portal_TeleportPlayer(t.x, t.y, t.angle);
    t.pending = false;
    // The index may come from a saved game, so it is checked before use.
    if (t.objNum >= 0 && t.objNum < MAXACTORS) {
        objstruct& dest = objlist[t.objNum];
        // Marks the view object as already inside the destination's box. Without this a floor
        // portal would see it step in and could send it straight back. It must follow the
        // teleport, because it copies the new position.
        dest.u.portal.lastPx = camobj->x;
        dest.u.portal.lastPy = camobj->y;
    }
    SD_PlaySound(soundnames(t.snd));
}

void Portal_ResetTransport()
{
    portal.transport = {};
}
