// Records of the saved game written field by field: each field of a record
// (reached through its VisitFields list) goes little-endian to its own
// offset in an image as large as the record, padding zeroed and pointer
// fields left 0 for the caller to encode. Reading refuses a bool that is
// neither 0 nor 1, which no record ever held.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>

#include "vxlib/vx_vec.h"

namespace saverecord {

template <typename T>
struct IsPoint : std::false_type {};
template <typename T, int N>
struct IsPoint<vxlib::Point<T, N>> : std::true_type {};
template <typename T>
struct IsPointPair : std::false_type {};
template <typename T, int N>
struct IsPointPair<vxlib::PointPair<T, N>> : std::true_type {};

template <size_t Size>
struct Bits;
template <> struct Bits<1> { using type = uint8_t; };
template <> struct Bits<2> { using type = uint16_t; };
template <> struct Bits<4> { using type = uint32_t; };
template <> struct Bits<8> { using type = uint64_t; };

inline void PutLE(uint8_t* out, uint64_t bits, size_t size)
{
    for (size_t i = 0; i < size; ++i)
        out[i] = uint8_t(bits >> (8 * i));
}

inline uint64_t GetLE(const uint8_t* in, size_t size)
{
    uint64_t bits = 0;
    for (size_t i = 0; i < size; ++i)
        bits |= uint64_t(in[i]) << (8 * i);
    return bits;
}

// Calls leaf(field, offset) for every scalar, bool and pointer inside `x`.
template <typename T, typename Leaf>
void VisitLeaves(T& x, const char* base, Leaf& leaf)
{
    using U = std::remove_const_t<T>;
    if constexpr (std::is_array_v<U>) {
        for (auto& element : x)
            VisitLeaves(element, base, leaf);
    } else if constexpr (std::is_arithmetic_v<U> || std::is_enum_v<U> || std::is_pointer_v<U>) {
        leaf(x, size_t(reinterpret_cast<const char*>(&x) - base));
    } else if constexpr (IsPoint<U>::value) {
        VisitLeaves(x.v, base, leaf);
    } else if constexpr (IsPointPair<U>::value) {
        VisitLeaves(x.p, base, leaf);
    } else {
        VisitFields(x, [&](const char*, auto& field) { VisitLeaves(field, base, leaf); });
    }
}

// The image of `rec`; `image` holds sizeof(R) bytes.
template <typename R>
void Encode(const R& rec, uint8_t* image)
{
    std::memset(image, 0, sizeof(R));
    auto leaf = [image](const auto& field, size_t offset) {
        using T = std::remove_cvref_t<decltype(field)>;
        if constexpr (std::is_same_v<T, bool>) {
            image[offset] = field ? 1 : 0;
        } else if constexpr (!std::is_pointer_v<T>) {
            typename Bits<sizeof(T)>::type bits;
            std::memcpy(&bits, &field, sizeof bits);
            PutLE(image + offset, bits, sizeof(T));
        }
    };
    VisitLeaves(rec, reinterpret_cast<const char*>(&rec), leaf);
}

// Fills `rec` from an image; pointer fields become null. False for a bool
// byte other than 0 or 1 (the record is then partly filled).
template <typename R>
bool Decode(const uint8_t* image, R& rec)
{
    bool ok = true;
    auto leaf = [image, &ok](auto& field, size_t offset) {
        using T = std::remove_cvref_t<decltype(field)>;
        if constexpr (std::is_same_v<T, bool>) {
            ok = ok && image[offset] <= 1;
            field = image[offset] == 1;
        } else if constexpr (std::is_pointer_v<T>) {
            field = nullptr;
        } else {
            const auto bits = typename Bits<sizeof(T)>::type(GetLE(image + offset, sizeof(T)));
            std::memcpy(&field, &bits, sizeof bits);
        }
    };
    VisitLeaves(rec, reinterpret_cast<const char*>(&rec), leaf);
    return ok;
}

} // namespace saverecord
