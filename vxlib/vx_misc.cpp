#include "vxlib/vx_misc.h"

#include <cstdarg>
#include <cstdio>

#include "engine/tq_quit.h"

namespace {

// The formatter gets 127 bytes, so at most 126 characters; the last byte of
// the 128 is a NUL of its own.
void Format(char* buffer, const char* format, va_list args)
{
    std::vsnprintf(buffer, sizeof(vxlib_String_t) - 1, format, args);
    buffer[sizeof(vxlib_String_t) - 1] = '\0';
}

} // namespace

int vxlib_BitCount(unsigned x)
{
    int n = 0;
    for (; x; x &= x - 1)
        ++n;
    return n;
}

int vxlib_Log2(int x)
{
    VX_ASSERT(x > 0);
    int n = 0;
    while (x >>= 1)
        ++n;
    return n;
}

namespace vxlib {

const char* Va(const char* format, ...)
{
    static vxlib_String_t buffer;
    va_list args;
    va_start(args, format);
    Format(buffer, format, args);
    va_end(args);
    return buffer;
}

char* VaString(char* string, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    Format(string, format, args);
    va_end(args);
    return string;
}

} // namespace vxlib
