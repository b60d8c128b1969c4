// Static-object shapes, the pickups in view and the open-sky test.
#pragma once

#include <cstdint>

#include "play/tq_act1.h"

// The pickup and burn test of a static on a tile seen this frame: a static
// less than a tile ahead of the view point and within half a tile to the
// side is taken (a bonus) or burns the player (a fire), or both.
void StatBonusPickup(statobj_t* stat);
// The shape to draw now for a static whose base shape is `shapenum`:
// its animation (advancing a periodic one's timer), its proximity shapes and
// the red scenery of area 0.
int AnimatedStatObjShapeNum(statobj_t* stat, int shapenum);

namespace RedScenery {
// Shapes drawn red in area 0, as SPR_REDSCENERY1 onward in this order.
inline constexpr int16_t shapes[5] = {SPR_STAT_13, SPR_TROLLEY, SPR_SHIPSCENERY11, SPR_FASTFOOD_DESK, SPR_SHOPSIGN6};
int remap(uint8_t areanumber, int shapenum);
} // namespace RedScenery

// Every tile of the square of radius r round (xc, yc) lies in the map, is not
// a wall and has no ceiling.
bool IsOpenCeil(int xc, int yc, int r);
