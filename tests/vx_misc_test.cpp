/*
 * Checks the printf-style formatters, one writing into a buffer shared between calls and one into
 * a buffer the caller passes, and two integer bit helpers; both formatters cut their result to 126
 * characters.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "tests/support/test_env.h"
#include "vxlib/vx_misc.h"

namespace {

TEST(VaFormat, CutsTo126Characters)
{
    std::string wide(200, 'x');
    wide[125] = 'A';
    wide[126] = 'B';
    const char* s = vxlib::Va("%s", wide.c_str());
    EXPECT_EQ(std::strlen(s), 126u);
    EXPECT_EQ(s[125], 'A');
    EXPECT_STREQ(vxlib::Va("%d-%s", 42, "ok"), "42-ok");
}

TEST(VaFormat, OneSharedBuffer)
{
    const char* first = vxlib::Va("first %d", 1);
    // This call overwrites the text that first points at, so a result has to be used or copied
    // before the next call.
    const char* second = vxlib::Va("second %d", 2);
    EXPECT_EQ(first, second);
    EXPECT_STREQ(first, "second 2");
}

TEST(VaFormat, VaStringStaysInsideItsBuffer)
{
    struct Guarded {
        vxlib_Str_t str;
        char guard[16];
    } g;
    std::memset(&g, '#', sizeof g);
    std::string wide(300, 'y');
    EXPECT_EQ(vxlib::VaString(g.str.v, "%s", wide.c_str()), g.str.v);
    EXPECT_EQ(std::strlen(g.str.v), 126u);
    // The terminator is at index 126; the byte after it was '#' and has to be cleared as well.
    EXPECT_EQ(g.str.v[127], '\0');
    for (char c : g.guard)
        EXPECT_EQ(c, '#');
    vxlib::VaString(g.str.v, "%s", "");
    EXPECT_STREQ(g.str.v, "");
}

TEST(BitHelpers, CountAndLog)
{
    struct Case {
        unsigned x;
        int bits;
    };
    for (const Case& c : {Case{0, 0}, Case{1, 1}, Case{0xF0F0, 8}, Case{0xFFFFFFFFu, 32}})
        EXPECT_EQ(vxlib_BitCount(c.x), c.bits) << c.x;
    struct LogCase {
        int x, log;
    };
    // The logarithm rounds down, so 3 gives 1 and 2^31 - 1 gives 30.
    for (const LogCase& c : {LogCase{1, 0}, LogCase{2, 1}, LogCase{3, 1}, LogCase{64, 6}, LogCase{0x7FFFFFFF, 30}})
        EXPECT_EQ(vxlib_Log2(c.x), c.log) << c.x;
    auto event = testenv::ExpectQuit([] { vxlib_Log2(0); });
    EXPECT_NE(event.message.find("x > 0"), std::string::npos);
}

} // namespace
