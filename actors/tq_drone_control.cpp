// The flown drone each frame: the player's input turns and moves it, a climb
// onto a new face turns the view, the use button presses the switch under it,
// and the flight ends when it loses its surface or the drone weapons go away.
// Also the camera the renderer takes from it.
#include <algorithm>
#include <cmath>

#include "actors/tq_act2.h"
#include "actors/tq_drone.h"
#include "actors/tq_objutil.h"
#include "play/tq_autoplay.h"
#include "play/tq_gamestate.h"
#include "play/tq_maptables.h"
#include "play/tq_play.h"
#include "play/tq_state.h"
#include "player/tq_agent.h"
#include "render/tq_draw.h"

using namespace vxlib;

namespace Drone {

namespace {

constexpr double kTurnUnits = 20.0;      // controlx units to the degree
constexpr int kMoveScale = 150;          // controly units to 1/65536 tile
constexpr double kMaxForward = 0.6875;   // tiles a frame
constexpr int kNoFloorPage = 194;
constexpr byte kDoorBit = 0x80;
constexpr byte kSwitchOn = 120, kSwitchOff = 128;

Persistence::Obj& Record(const objstruct* ob) { return Persistence::getObj(int(ob - objlist)); }

Point3i TileOf(const Point4f& p) { return vec_floorint(vec3(p)); }

} // namespace

void idle(objstruct* ob)
{
    Object_ResetHitWalls(ob);
    Persistence::Obj& rec = Record(ob);
    if (controlx != 0)
        rec.twistAngle = normalize_angle(rec.twistAngle + controlx / kTurnUnits, 360);
    if (controly != 0) {
        // Forward input is negative: only forward is capped.
        const double disp = std::min(-(controly * kMoveScale) / 65536.0, kMaxForward);
        if (noclip)
            moveNoClip(ob, disp);
        else
            move(ob, disp);
    }
    tilt(ob);

    const double heading = vec_angle(forwardDir(ob));
    ob->angle = int16_t(normalize_angle(-heading, 360));
    ob->fineangle = int16_t(ob->angle * 3600 / 360);

    checkSwitch(ob);
    if (!noclip && checkSurface(ob))
        decommission(ob);
    if (camobj == ob && gamestate.weapon != wp_dronearrow && gamestate.weapon != wp_remote)
        decommission(ob);
}

void tilt(objstruct* ob)
{
    Persistence::Obj& rec = Record(ob);
    if (vec_equal(rec.tiltNormal, Point4f()))
        return;
    rec.tiltAngle = std::min(rec.tiltAngle + FrameSecs() * Constants::tiltSpeed, 90.0);
    if (rec.tiltAngle >= 90.0) {
        rec.xform = xform_rot(rec.tiltAngle, rec.tiltNormal) * rec.xform;
        rec.tiltNormal = Point4f();
        rec.tiltAngle = 0;
    }
}

bool checkSurface(const objstruct* ob)
{
    const Point4f p = pos(ob), down = downDir(ob);
    const Point3i t = TileOf(p + down), s = TileOf(p);
    if (t.v[0] != s.v[0] || t.v[1] != s.v[1]) {
        // On a wall: any of four probes beside the drone that still meets a
        // wall (not a door) or the floor or ceiling layer holds it.
        const Xform o = orientation(ob);
        for (int i = 0; i < 4; i++) {
            const Point4f d = o * vec4_axial(i / 2, i % 2 ? 1.0 : -1.0);
            const Point3i q = TileOf(p + d * Constants::droneSize + down);
            const int qx = q.v[0], qy = q.v[1];
            if (TileInMap(qx, qy) && (q.v[2] != 0 || (tilemap[qx][qy] != 0 && !(tilemap[qx][qy] & kDoorBit))))
                return false;
        }
        return true;
    }
    if (!TileInMap(t.v[0], t.v[1]))
        return true;
    const word code = MapCode(2, t.v[0], t.v[1]);
    if (t.v[2] < 0)
        return (code & 0xFF) == kNoFloorPage;
    if (t.v[2] > 0)
        return (code >> 8) == 0;
    return false;
}

void checkSwitch(const objstruct* ob)
{
    const Point3i t = TileOf(pos(ob) + downDir(ob));
    const int x = t.v[0], y = t.v[1];
    if (!TileInMap(x, y) || !buttonstate[bt_use] || buttonheld[bt_use])
        return;
    if (wallpatch[x][y] == kSwitchOn || wallpatch[x][y] == kSwitchOff) {
        buttonheld[bt_use] = true;
        WallSwitch_Toggle(x, y);
    }
}

Xform viewingXform(const objstruct* ob, double cameraHeight)
{
    const Point3f p = Object_GetPos3(ob);
    const double h = cameraHeight >= 0 ? cameraHeight : p.v[2];
    // Model space has y = 64 - map y: the drone's map-axis orientation is
    // conjugated by the flip.
    const Xform flip = xform_negcpt(1);
    return xform_translate(vec4f(p.v[0], 64 - p.v[1], h, 0)) * flip * orientation(ob) * flip;
}

Point2f viewPos(const objstruct* ob) { return Object_GetPos(ob); }

} // namespace Drone
