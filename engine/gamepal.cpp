#include "engine/gamepal.h"

#include <array>

namespace GamePal {
namespace {

constexpr Rgb Mix(Rgb a, Rgb b, int num, int den)
{
    return Rgb{static_cast<uint8_t>(a.r + (b.r - a.r) * num / den),
               static_cast<uint8_t>(a.g + (b.g - a.g) * num / den),
               static_cast<uint8_t>(a.b + (b.b - a.b) * num / den)};
}

// A ramp runs from a dark tone through the colour itself to a light tone,
// so the shade tables find a near neighbour at every brightness.
struct RampDef {
    Rgb dark, mid, light;
};

constexpr RampDef ramps[14] = {
    {{8, 8, 8}, {128, 128, 128}, {252, 252, 252}},       // grey
    {{24, 0, 0}, {176, 24, 16}, {255, 160, 144}},        // red
    {{28, 10, 0}, {200, 100, 20}, {255, 208, 150}},      // orange
    {{28, 20, 0}, {200, 160, 32}, {255, 244, 170}},      // gold
    {{0, 20, 0}, {40, 150, 40}, {190, 255, 170}},        // green
    {{0, 18, 20}, {20, 130, 130}, {170, 250, 240}},      // teal
    {{0, 4, 32}, {40, 70, 190}, {180, 200, 255}},        // blue
    {{16, 0, 28}, {120, 50, 170}, {230, 190, 255}},      // violet
    {{40, 20, 10}, {200, 140, 100}, {255, 224, 200}},    // skin
    {{30, 8, 4}, {150, 60, 40}, {240, 170, 140}},        // brick
    {{24, 12, 4}, {130, 80, 40}, {236, 196, 140}},       // wood
    {{20, 18, 16}, {120, 114, 104}, {232, 226, 212}},    // stone
    {{10, 14, 20}, {96, 112, 132}, {220, 232, 248}},     // steel
    {{12, 16, 4}, {96, 110, 40}, {214, 226, 160}},       // moss
};

constexpr Rgb base[16] = {
    {0, 0, 0},       {0, 0, 168},     {0, 168, 0},     {0, 168, 168},
    {168, 0, 0},     {168, 0, 168},   {168, 84, 0},    {168, 168, 168},
    {84, 84, 84},    {84, 84, 252},   {84, 252, 84},   {84, 252, 252},
    {252, 84, 84},   {252, 84, 252},  {252, 252, 84},  {252, 252, 252},
};

constexpr std::array<Rgb, 256> Build()
{
    std::array<Rgb, 256> pal{};
    for (int i = 0; i < 16; ++i)
        pal[i] = base[i];
    for (int r = 0; r < 14; ++r) {
        for (int s = 0; s < 16; ++s) {
            const RampDef& d = ramps[r];
            pal[16 + r * 16 + s] = s < 8 ? Mix(d.dark, d.mid, s, 8) : Mix(d.mid, d.light, s - 8, 7);
        }
    }
    constexpr Rgb fire[3] = {{64, 0, 0}, {240, 96, 0}, {255, 250, 200}};
    for (int s = 0; s < 8; ++s)
        pal[Fire + s] = s < 4 ? Mix(fire[0], fire[1], s, 4) : Mix(fire[1], fire[2], s - 4, 3);
    for (int s = 0; s < 7; ++s)
        pal[Sky + s] = Mix(Rgb{24, 48, 120}, Rgb{190, 220, 250}, s, 6);
    pal[Hole] = Rgb{152, 0, 136};
    return pal;
}

} // namespace

const std::array<Rgb, 256> table = Build();

} // namespace GamePal

namespace {

struct GamePalInit {
    GamePalInit()
    {
        for (int i = 0; i < 256; ++i)
            gamepal[i] = SDL_Color{GamePal::table[i].r, GamePal::table[i].g, GamePal::table[i].b, 0};
    }
};

} // namespace

SDL_Color gamepal[256];
// Defined after gamepal: initialisation runs in order within this file.
static GamePalInit gamepalInit;
