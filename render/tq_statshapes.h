// Static-object shapes and the pickups in view.
#pragma once

#include "play/tq_act1.h"

// The pickup and burn test of a static on a tile seen this frame.
void StatBonusPickup(statobj_t* stat);
// The shape to show now for an animated static.
int AnimatedStatObjShapeNum(statobj_t* stat, int shapenum);
