#include "render/tq_math.h"

const int dirangle[9] = {0, 45, 90, 135, 180, 225, 270, 315, 360};
