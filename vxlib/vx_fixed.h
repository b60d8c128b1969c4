// 16.16 fixed-point arithmetic shared by play, lighting and the rasteriser.
// Header functions: every unit shares the one definition here. Nothing allocates.
#pragma once

#include <cstdint>

#include "engine/tq_types.h"

typedef fixed fixedpt;

// Truncating product: the shift rounds toward minus infinity.
inline fixedpt fixedpt_mul(fixedpt a, fixedpt b)
{
    return static_cast<fixedpt>((static_cast<int64_t>(a) * b) >> 16);
}

// Rounding product, halves toward plus infinity. Not interchangeable with
// fixedpt_mul: callers rely on each one's rounding.
inline fixed FixedMul(fixed a, fixed b)
{
    return static_cast<fixed>((static_cast<int64_t>(a) * b + 0x8000) >> 16);
}

// Quotient truncated toward zero. b must not be 0.
inline fixedpt fixedpt_div(fixedpt a, fixedpt b)
{
    return static_cast<fixedpt>((static_cast<int64_t>(a) << 16) / static_cast<int64_t>(b));
}

// Newton's iteration; -1 for a negative argument. Kept step for step: arcs and
// lights depend on the exact results.
inline fixedpt fixedpt_sqrt(fixedpt a)
{
    if (a < 0)
        return -1;
    if (a == 0 || a == 0x10000)
        return a;
    bool invert = false;
    if (a >= 7 && a <= 0xFFFF) {
        a = fixedpt_div(0x10000, a);
        invert = true;
    }
    int count = 16;
    if (a > 0x10000) {
        count = 0;
        for (fixedpt t = a; t != 0; t >>= 2)
            ++count;
    }
    fixedpt l = (a >> 1) + 1;
    for (int i = 0; i < count; ++i)
        l = (l + fixedpt_div(a, l)) >> 1;
    return invert ? fixedpt_div(0x10000, l) : l;
}

// a at t = 0, b at t = 0x10000; each term rounds toward minus infinity on its own.
inline fixed FixedLerp(fixed a, fixed b, fixed t)
{
    if (a == b)
        return a;
    // 32-bit sum, wrapping like the products it adds
    return static_cast<fixed>(static_cast<uint32_t>(fixedpt_mul(a, 0x10000 - t)) +
                              static_cast<uint32_t>(fixedpt_mul(b, t)));
}

namespace vxlib {

// From a (t = 0) to b (t = d) in plain ints; 32-bit products, division
// truncating toward zero. d must not be 0.
inline int lerpi(int a, int b, int t, int d)
{
    uint32_t sum = static_cast<uint32_t>(d - t) * static_cast<uint32_t>(a) +
                   static_cast<uint32_t>(b) * static_cast<uint32_t>(t);
    return static_cast<int32_t>(sum) / d;
}

} // namespace vxlib
