// Fixed-point geometry helpers of the renderer.
#pragma once

#include "engine/tq_types.h"

// Distance between two 16.16 points; exact when they share an axis.
fixed Math_Distance2(int x1, int y1, int x2, int y2);
