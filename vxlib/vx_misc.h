// Short formatted strings and small bit helpers.
#pragma once

// One short string: at most 127 characters and the NUL.
typedef char vxlib_String_t[128];

// Lets a fixed string be passed and returned by value.
typedef struct vxlib_Str_s {
    vxlib_String_t v;
} vxlib_Str_t;

// Number of set bits.
int vxlib_BitCount(unsigned x);
// floor(log2 x); x must be positive.
int vxlib_Log2(int x);

namespace vxlib {

// printf into one static buffer, cut to 126 characters. The result lasts only
// until the next call: copy it or use it at once. Main thread only.
const char* Va(const char* format, ...)
#if defined(__GNUC__)
    __attribute__((format(printf, 1, 2)))
#endif
    ;

// The same into the caller's buffer of at least 128 bytes; returns it.
char* VaString(char* string, const char* format, ...)
#if defined(__GNUC__)
    __attribute__((format(printf, 2, 3)))
#endif
    ;

} // namespace vxlib
