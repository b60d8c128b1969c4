// The game palette: our own 256 colours, shared by the engine and the data builder.
//
//   0..15    base colours (0 black, 14 yellow, 15 white)
//   16..239  fourteen ramps of 16 shades, darkest first (see GamePal)
//   240..247 fire, 248..254 sky, 255 the hole colour (never drawn)
#pragma once

#include <SDL.h>
#include <array>
#include <cstdint>

namespace GamePal {

// First index of each 16-shade ramp; shade 0 is the darkest, 15 the lightest.
enum Ramp : uint8_t {
    Grey = 16,
    Red = 32,
    Orange = 48,
    Gold = 64,
    Green = 80,
    Teal = 96,
    Blue = 112,
    Violet = 128,
    Skin = 144,
    Brick = 160,
    Wood = 176,
    Stone = 192,
    Steel = 208,
    Moss = 224,
};

constexpr uint8_t Fire = 240;  // 8 entries, dark red to white-yellow
constexpr uint8_t Sky = 248;   // 7 entries, deep to pale blue
constexpr uint8_t Hole = 255;  // transparent texel, sprite background

// Index of `shade` (0..15) in `ramp`.
constexpr uint8_t Shade(Ramp ramp, int shade)
{
    return static_cast<uint8_t>(ramp + (shade < 0 ? 0 : shade > 15 ? 15 : shade));
}

struct Rgb {
    uint8_t r, g, b;
};

// The palette as 8-bit components.
extern const std::array<Rgb, 256> table;

} // namespace GamePal

// The game palette as the video layer uses it; filled from GamePal::table.
extern SDL_Color gamepal[256];
