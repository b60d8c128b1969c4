// Actor services the play simulation calls.
#pragma once

#include "play/tq_state.h"
#include "vxlib/vx_vec.h"

// Class behaviour record; only the fields the play code reads so far.
struct objclassinfo_t {
    bool cinematicViewRemoves;  // runs in the letter-boxed cinematic view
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
bool enabled();
int moveSpeed(int v);
}
