// Fixed-point geometry helpers and small angle tables of the renderer,
// shared with the actors.
#pragma once

#include "engine/tq_types.h"

// Distance between two 16.16 points; exact when they share an axis.
fixed Math_Distance2(int x1, int y1, int x2, int y2);

// The angle in degrees of each dirtype: east 0 counter-clockwise to south-east
// 315, and 360 for nodir.
extern const int dirangle[9];
