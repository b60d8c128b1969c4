// Basic types shared by every module.
#pragma once

#include <cstdint>

typedef uint8_t byte;
typedef uint16_t word;
typedef uint32_t longword;
typedef bool boolean;      // one byte, as the saved records store it
typedef int32_t fixed;     // 16.16 fixed point; one tile is 0x10000

constexpr fixed TILEGLOBAL = 0x10000;
constexpr int TILESHIFT = 16;
constexpr int MAPSIZE = 64;
