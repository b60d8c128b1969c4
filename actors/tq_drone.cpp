// The drone's states, its two landings and the end of a flight.
#include "actors/tq_drone.h"

#include "actors/tq_act2.h"
#include "actors/tq_objutil.h"
#include "engine/tq_sprites.h"
#include "play/state_ids.h"
#include "play/tq_maptables.h"
#include "play/tq_state.h"
#include "play/tq_stateindex.h"
#include "vxlib/vx_box.h"

using namespace vxlib;

namespace Drone {

const double angles[4] = {180, 0, 270, 90};
uint8_t cornertilemap[64][64];

statetype s_idle = {StateId::Drone::s_idle, 0, SPR_HSMOKE_1, 0, idle, nullptr, &s_idle, 0, nullptr, 0.0, nullptr};
statetype s_smoke1 = {StateId::Drone::s_smoke1, 0, SPR_DRONE_SMOKE1, 12, nullptr, nullptr, &s_smoke2, 0, nullptr,
                      0.0, nullptr};
statetype s_smoke2 = {StateId::Drone::s_smoke2, 0, SPR_DRONE_SMOKE2, 12, nullptr, nullptr, nullptr, 0, nullptr, 0.0,
                      nullptr};
STATEINDEX_REGISTER(s_idle, s_smoke1, s_smoke2);

namespace {

// Moving onto a surface: a side face 0.11 out, an edge strike's second face 0.1.
constexpr double kEdgeOffset = 0.1;

objstruct* NewDrone(Point3f p)
{
    GetNewActor();
    objstruct* ob = newobj;
    ob->state = &s_idle;
    Object_SetPos3(ob, p);
    ob->dir = nodir;
    ob->active = ac_yes;
    ob->flags = FL_NEVERMARK;
    ob->obclass = droneobj;
    Persistence::getObj(int(ob - objlist)) = Persistence::Obj();  // every field at its default
    return ob;
}

// The drone becomes the camera; the hero's body stays where the player stood.
void TakeControl(objstruct* ob)
{
    camobj = ob;
    Corvane_Spawn(player);
    ob->u.remoteCamera.corvaneObjNum = int32_t(newobj - objlist);
    updateAreanumber(camobj);
}

} // namespace

bool checkType(const objstruct* ob) { return ob && ob->obclass == droneobj; }

void updateAreanumber(objstruct* ob)
{
    ob->areanumber = byte(MapCode(0, ob->tilex, ob->tiley) - AREATILE);
}

bool spawnOnWall(Point3f p, Point2i wallPos)
{
    const int wx = wallPos.v[0], wy = wallPos.v[1];
    if (TileInMap(wx, wy) && tilemap[wx][wy] == 85)
        return false;

    const PointPair3f box = box3f(vec3f(wx, wy, 0), vec3f(wx + 1, wy + 1, 1));
    bool foundFirst = false;
    Xform xform;
    int walkPlaneNum = 0;
    Plane3f walkPlane;
    for (int i = 0; i < 4; i++) {
        const Plane3f plane = box_plane_bynum(box, i);
        if (!(vec_planedot(p, plane) > 0))
            continue;
        if (!foundFirst) {
            p = ontoPlane(p, plane, Constants::offPlaneDist);
            xform = xform_rot(angles[i], 2);
            walkPlaneNum = i;
            walkPlane = plane;
            foundFirst = true;
        } else {
            // Near a vertical edge: out from the second face too, on the first face's heading.
            p = ontoPlane(p, plane, kEdgeOffset);
            break;
        }
    }
    if (!foundFirst)
        return false;

    // Stand up: turn about the drone's own y axis so its up points along the face normal.
    xform = xform_rot(90, xform.mat.col(1)) * xform;

    objstruct* ob = NewDrone(p);
    Persistence::Obj& rec = Persistence::getObj(int(ob - objlist));
    rec.xform = xform;
    rec.walkPlaneNum = walkPlaneNum;
    rec.walkPlane = walkPlane;

    if (checkSurface(ob)) {
        ob->state = &s_removeobj;
        return false;
    }
    TakeControl(ob);
    return true;
}

void spawnOnGround(Point3f p)
{
    if (checkPointCeilTex(p, 5))
        return;
    objstruct* ob = NewDrone(p);
    Persistence::Obj& rec = Persistence::getObj(int(ob - objlist));
    rec.walkPlaneNum = 5;
    rec.walkPlane = vec_pair(vec3f_zero(), vec3f(0, 0, 1));
    TakeControl(ob);
}

void decommission(objstruct* ob)
{
    RemoteCamera_Removed(camobj);
    camobj = player;
    ob->heightoff = 0;  // the smoke shows at mid height
    NewState(ob, &s_smoke1);
}

} // namespace Drone
