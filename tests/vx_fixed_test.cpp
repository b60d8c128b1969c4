/*
 * Pins the exact integer results of the 16.16 fixed-point routines, where 0x10000 is 1.0,
 * including their rounding and overflow.
 */
#include <gtest/gtest.h>

#include "vxlib/vx_fixed.h"

namespace {

TEST(Fixed, SquareRootTable)
{
    struct Case {
        fixedpt in, out;
    };
    // The last bit follows neither plain truncation nor rounding: 92681.9 gives 92681, but
    // 46340.95 gives 46341. Negative input returns -1.
    const Case cases[] = {
        {0x40000, 0x20000},    {0x90000, 0x30000},  {100 << 16, 10 << 16}, {0x20000, 92681},
        {0x8000, 46341},       {0xFFFF, 0x10000},   {1, 256},              {2147483647, 11863283},
        {-5, -1},              {0, 0},              {0x10000, 0x10000},
    };
    for (const Case& c : cases)
        EXPECT_EQ(fixedpt_sqrt(c.in), c.out) << c.in;
}

TEST(Fixed, MultiplicationsRoundDifferently)
{
    struct Case {
        fixed a, b, truncated, rounded;
    };
    // The truncated form rounds down, not toward zero: -1 * 0x8000 shifts to -1. The rounded form
    // adds half first and gets 0.
    const Case cases[] = {
        {0x18000, 0x8000, 0xC000, 0xC000},
        {1, 0x8000, 0, 1},
        {-1, 0x8000, -1, 0},
        {-0x10000, 0x10000, -0x10000, -0x10000},
        {0x7FFF0000, 0x20000, -0x20000, -0x20000},  // low 32 bits of the 64-bit result
    };
    for (const Case& c : cases) {
        EXPECT_EQ(fixedpt_mul(c.a, c.b), c.truncated) << c.a << "*" << c.b;
        EXPECT_EQ(FixedMul(c.a, c.b), c.rounded) << c.a << "*" << c.b;
    }
}

TEST(Fixed, DivisionTruncatesTowardZero)
{
    // The divisor is the raw value 3, not 3.0: 2^32 / 3.
    EXPECT_EQ(fixedpt_div(0x10000, 3), 1431655765);
    EXPECT_EQ(fixedpt_div(-0x10000, 3), -1431655765);
    EXPECT_EQ(fixedpt_div(0x30000, 0x20000), 0x18000);
}

TEST(Fixed, Interpolation)
{
    for (fixed t : {0, 0x1234, 0x10000, -7})
        EXPECT_EQ(FixedLerp(0x4321, 0x4321, t), 0x4321);
    EXPECT_EQ(FixedLerp(0, 0x10000, 0x8000), 0x8000);
    EXPECT_EQ(FixedLerp(-12345, 98765, 0), -12345);
    EXPECT_EQ(FixedLerp(-12345, 98765, 0x10000), 98765);

    EXPECT_EQ(vxlib::lerpi(0, 100, 1, 3), 33);
    // The weighted sum is divided once: (100 * 2 + 0 * 1) / 3 = 66, while 100 + (-100) / 3 would
    // give 67.
    EXPECT_EQ(vxlib::lerpi(100, 0, 1, 3), 66);
    EXPECT_EQ(vxlib::lerpi(-7, 9, 0, 5), -7);
    EXPECT_EQ(vxlib::lerpi(-7, 9, 5, 5), 9);
    EXPECT_EQ(vxlib::lerpi(0, -100, 1, 3), -33);  // truncates toward zero
}

} // namespace
