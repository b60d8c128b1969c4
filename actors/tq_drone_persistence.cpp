/*
 * Passes a drone's transforms, twist, tilt and walk plane through a stream in one fixed order,
 * which readers and writers share, and finds a drone by its index in esWorld.objs.
 */
#include "actors/tq_drone.h"

#include "play/tq_extrastate.h"
#include "vxlib/vx_stream.h"

namespace Drone::Persistence {

vxlib::Stream& serialize(vxlib::Stream& stream, Obj& obj)
{
    return stream & obj.xform & obj.startXform & obj.viewXform & obj.startViewXform & obj.twistAngle &
           obj.tiltAngle & obj.tiltNormal & obj.walkPlaneNum & obj.walkPlane;
}

Obj& getObj(int objIndex) { return esWorld.objs[objIndex].drone; }

} // namespace Drone::Persistence
