/*
 * Checks the random number table against a literal copy of its 256 bytes, then the seeding from
 * the clock and the scaling of bytes to a range. Draw collects successive results and Table parses
 * the hex text, so the two can be compared entry by entry. The position rndindex is global and
 * carries over between calls, so a test sets it, directly or by US_InitRndT, before expecting
 * particular values.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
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

// The fixed table, row by row as the design prints it: recorded demos and
// repeatable levels rely on every byte.
const char* const kTableRows[16] = {
    "00 08 6D DC DE F1 95 6B 4B F8 FE 8C 10 42 4A 15", "D3 2F 50 F2 9A 1B CD 80 A1 59 4D 24 5F 6E 55 30",
    "D4 8C D3 F9 16 4F C8 32 1C BC 34 8C CA 78 44 91", "3E 46 B8 BE 5B C5 98 E0 95 68 19 B2 FC B6 CA B6",
    "8D C5 04 51 B5 F2 91 2A 27 E3 9C C6 E1 C1 DB 5D", "7A AF F9 00 AF 8F 46 EF 2E F6 A3 35 A3 6D A8 87",
    "02 EB 19 5C 14 91 8A 4D 45 A6 4E B0 AD D4 A6 71", "5E A1 29 32 EF 31 6F A4 46 3C 02 25 AB 4B 88 9C",
    "0B 38 2A 92 8A E5 49 92 4D 3D 62 C4 87 6A 3F C5", "C3 56 60 CB 71 65 AA F7 B5 71 50 FA 6C 07 FF ED",
    "81 E2 4F 6B 70 A6 67 F1 18 DF EF 78 C6 3A 3C 52", "80 03 B8 42 8F E0 91 E0 51 CE A3 2D 3F 5A A8 72",
    "3B 21 9F 5F 1C 8B 7B 62 7D C4 0F 46 C2 FD 36 0E", "6D E2 47 11 A1 5D BA 57 F4 8A 14 34 7B FB 1A 24",
    "11 2E 34 E7 E8 4C 1F DD 54 25 D8 A5 D4 6A C5 F2", "62 2B 27 AF FE 91 BE 54 76 DE BB 88 78 A3 EC F9",
};

std::vector<int> Table()
{
    // The step is 3 over a pair and its space, but 2 after a row's last pair, where p[2] is the
    // terminator and 3 would skip it.
    std::vector<int> table;
    for (const char* row : kTableRows)
        for (const char* p = row; *p; p += p[2] ? 3 : 2)
            table.push_back(static_cast<int>(std::strtol(std::string(p, 2).c_str(), nullptr, 16)));
    return table;
}

TEST(RandomTable, SeedZeroWalksTheWholeTableAndWraps)
{
    const std::vector<int> table = Table();
    ASSERT_EQ(table.size(), 256u);
    US_InitRndT(0);
    auto first = Draw(512);
    US_InitRndT(0);
    EXPECT_EQ(Draw(512), first);
    // The first call reads index 1, the 256th index 0; then it starts again.
    for (int i = 0; i < 512; ++i)
        ASSERT_EQ(first[i], table[(i + 1) % 256]) << "call " << i;
}

TEST(RandomTable, ClockSeedUsesMillisecondsOverSixteen)
{
    // 0x1234 >> 4 is 0x123, and the mask keeps 0x23.
    testenv::Clock().now = 0x1234;
    US_InitRndT(1);
    EXPECT_EQ(rndindex, (0x1234 >> 4) & 255);
}

TEST(RandomTable, Ranges)
{
    for (int i = 0; i < 300; ++i)
        EXPECT_EQ(US_RndTRange(3, 3), 3);
    // Over two values the bytes scale to 8 * 2 / 256 = 0, 109 * 2 / 256 = 0 and 220 * 2 / 256 = 1.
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
