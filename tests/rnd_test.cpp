#include <gtest/gtest.h>

#include <vector>

#include "engine/qe_rnd.h"
#include "tests/support/test_env.h"

namespace {

std::vector<int> Draw(int n)
{
    std::vector<int> v;
    for (int i = 0; i < n; ++i)
        v.push_back(US_RndT());
    return v;
}

TEST(RandomTable, SeedZeroIsRepeatableAndWraps)
{
    US_InitRndT(0);
    auto first = Draw(512);
    US_InitRndT(0);
    auto second = Draw(512);
    EXPECT_EQ(first, second);
    EXPECT_EQ(first[0], 0x08);
    EXPECT_EQ(first[1], 0x6D);
    EXPECT_EQ(first[255], 0x00);  // the 256th call reads index 0
    EXPECT_EQ(first[256], 0x08);  // and the sequence starts again
}

TEST(RandomTable, ClockSeedUsesMillisecondsOverSixteen)
{
    testenv::Clock().now = 0x1234;
    US_InitRndT(1);
    EXPECT_EQ(rndindex, (0x1234 >> 4) & 255);
}

TEST(RandomTable, Ranges)
{
    for (int i = 0; i < 300; ++i)
        EXPECT_EQ(US_RndTRange(3, 3), 3);
    rndindex = 0;  // next bytes: 0x08, 0x6D, 0xDC
    EXPECT_EQ(US_RndTRange(0, 1), 0);
    EXPECT_EQ(US_RndTRange(0, 1), 0);
    EXPECT_EQ(US_RndTRange(0, 1), 1);
    rndindex = 0;
    EXPECT_EQ(US_RndTRange(-3, 3), -3 + 8 * 7 / 256);
    for (int i = 0; i < 256; ++i) {
        double d = US_RndTRange(0.5, 1.0);
        EXPECT_GE(d, 0.5);
        EXPECT_LT(d, 1.0);
    }
}

} // namespace
