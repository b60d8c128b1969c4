// Short formatted strings and small bit helpers.
#pragma once

#include <cstdint>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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

// A hash of up to three addresses, good in its top bits: pages and images
// lie 4096 bytes apart, so the low bits alone would put them all in one slot.
inline uint64_t HashAddresses(const void* a, const void* b = nullptr, const void* c = nullptr)
{
    const uint64_t x = reinterpret_cast<uintptr_t>(a) ^ (uint64_t(reinterpret_cast<uintptr_t>(b)) << 1) ^
                       (uint64_t(reinterpret_cast<uintptr_t>(c)) << 3);
    return x * 0x9E3779B97F4A7C15u;
}

// Whether any of the eight bytes of v is b (exact: a borrow only follows a
// zero byte of v ^ b).
inline bool AnyByteIs(uint64_t v, uint8_t b)
{
    constexpr uint64_t ones = 0x0101010101010101ull;
    const uint64_t x = v ^ (ones * b);
    return ((x - ones) & ~x & (ones << 7)) != 0;
}

// Bit i set where p[i] is b, for the 16 bytes at p.
inline unsigned BytesAre16(const uint8_t* p, uint8_t b)
{
#if defined(__SSE2__)
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    return static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(v, _mm_set1_epi8(static_cast<char>(b)))));
#else
    unsigned m = 0;
    for (int i = 0; i < 16; i++)
        m |= unsigned(p[i] == b) << i;
    return m;
#endif
}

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
