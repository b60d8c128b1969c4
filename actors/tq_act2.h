// Actor services the play simulation calls.
#pragma once

#include "play/tq_state.h"
#include "vxlib/vx_vec.h"

// Class behaviour record; only the fields the play code reads so far.
struct objclassinfo_t {
    bool cinematicViewRemoves;  // runs in the letter-boxed cinematic view
    bool anyAngle;              // faces its own angle, not its direction
};

// statetics = 0 when the state changes, then the state is set.
void Object_ChangeState(objstruct* ob, statetype* state);
objclassinfo_t* Object_ClassInfo(objstruct* ob);
void Object_StopSoundPosChannel(objstruct* ob);
void RemoteCamera_Removed(objstruct* cam);
void RemoteCamera_TargetRemoved(objstruct* cam);

struct dirtypeinfo_t {
    vxlib::Point2i step;  // unit step on the tile grid; north is -y
};
extern const dirtypeinfo_t dirtypeinfos[9];

namespace SunkFloor {
constexpr double deep = 0.3;  // the flooded floor's height in tiles
bool enabled();
int moveSpeed(int v);
// Whether a static floats on the water, and the wave height at a map position.
bool statObjIsFree(int statIndex);
double computeSineHeight(vxlib::Point2f pos);
}
