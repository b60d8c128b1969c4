#include <gtest/gtest.h>

#include <climits>

#include "engine/tq_checksum.h"

namespace {

TEST(Checksum, AdjacentPairsWithinOneCall)
{
    const byte b[] = {1, 2, 3, 0xFF, 0x00};
    struct Case {
        int length, start, sum;
    };
    const Case cases[] = {
        {3, 0, 4},           // (1^2) + (2^3)
        {3, 100, 104},       // added to the running sum
        {1, 7, 7},           // a single byte adds nothing
        {0, -7, -7},
        {5, 0, 3 + 1 + (3 ^ 0xFF) + 0xFF},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DoChecksum(b, c.length, c.start), c.sum) << c.length;

    // split calls: the pair across the split is not counted
    int split = DoChecksum(b + 2, 3, DoChecksum(b, 2, 0));
    EXPECT_EQ(split, (1 ^ 2) + (3 ^ 0xFF) + 0xFF);
    EXPECT_NE(split, DoChecksum(b, 5, 0));
}

TEST(Checksum, WrapsAsSigned32Bits)
{
    const byte b[] = {0x00, 0xFF};
    EXPECT_EQ(DoChecksum(b, 2, INT_MAX), INT_MIN + 0xFE);
}

} // namespace
