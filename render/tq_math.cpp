#include "render/tq_math.h"

#include <cstdlib>

#include "vxlib/vx_fixed.h"

const int dirangle[9] = {0, 45, 90, 135, 180, 225, 270, 315, 360};

fixed Math_Distance2(int x1, int y1, int x2, int y2)
{
    const fixed dx = std::abs(x2 - x1), dy = std::abs(y2 - y1);
    // Along one axis the distance is exact, without the square root's rounding.
    if (dx == 0)
        return dy;
    if (dy == 0)
        return dx;
    return fixedpt_sqrt(fixedpt_mul(dx, dx) + fixedpt_mul(dy, dy));
}
