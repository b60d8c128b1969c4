// Gas and fire: the gas ball from eight sides, its burst, the enemy's dart
// spinning, a body burning to death in 22 frames and what is left of it.
#include <cmath>

#include "engine/tq_sprites.h"
#include "tools/sprites_art.h"

namespace {

using databuild::Image;
using databuild::Noise;
using GamePal::Ramp;
using GamePal::Shade;

constexpr double kPi = 3.14159265358979;

int Round(double v)
{
    return int(std::lround(v));
}

// A sickly green ball at flying height, a darker band round it that turns
// with the view, lit from above.
void GasBall(Image& img, int view)
{
    img.disc(32, 32, 8, Shade(GamePal::Moss, 7));
    img.disc(31, 31, 6, Shade(GamePal::Green, 9));
    const double a = view * kPi / 4;
    for (int k = -7; k <= 7; ++k) {
        const int x = 32 + Round(k * std::cos(a) * 0.9), y = 32 + Round(k * 0.35 + 2 * std::sin(a));
        img.set(x, y, Shade(GamePal::Moss, 4));
        img.set(x, y + 1, Shade(GamePal::Moss, 5));
    }
    img.disc(29, 28, 2, Shade(GamePal::Green, 14));
    // Wisps leaking out behind it.
    for (int k = 0; k < 3; ++k)
        img.set(32 - Round(std::cos(a) * (10 + k * 2)), 30 + k, Shade(GamePal::Green, 6 + k));
}

// Green gas bursting out, the puffs spreading and thinning over the frames.
void GasBurst(Image& img, int frame)
{
    const int spread = 5 + frame * 6, r = 5 + frame * 2;
    for (int k = 0; k < 7; ++k) {
        const double a = k * 2 * kPi / 7 + frame * 0.5;
        const int cx = 32 + Round(std::cos(a) * spread), cy = 34 + Round(std::sin(a) * spread * 0.6);
        for (int y = -r; y <= r; ++y)
            for (int x = -r; x <= r; ++x)
                if (x * x + y * y <= r * r && (frame == 0 || (Noise(cx + x, cy + y, frame) & 3) >= unsigned(frame)))
                    img.set(cx + x, cy + y, Shade(GamePal::Green, 11 - frame * 2 - (y < 0 ? 0 : 2)));
    }
    if (frame == 0)
        img.disc(32, 34, 6, Shade(GamePal::Green, 14));
}

// A dart turned `frame` eighths of a turn in the picture's plane.
void SpinningDart(Image& img, int frame)
{
    const double a = frame * kPi / 4;
    const double c = std::cos(a), s = std::sin(a);
    const int hx = 32 + Round(c * 9), hy = 32 - Round(s * 9), tx = 32 - Round(c * 9), ty = 32 + Round(s * 9);
    img.line(tx, ty, hx, hy, Shade(GamePal::Wood, 9));
    img.disc(hx, hy, 1, Shade(GamePal::Steel, 13));
    // A green feather tuft at the tail.
    img.line(tx, ty, tx - Round(s * 3), ty - Round(c * 3), Shade(GamePal::Green, 10));
    img.line(tx, ty, tx + Round(s * 3), ty + Round(c * 3), Shade(GamePal::Green, 8));
}

// A standing figure blackened by fire.
Image CharredFigure()
{
    Image body(64, 64, GamePal::Hole);
    databuild::Figure(body, databuild::Outfit{GamePal::Grey, GamePal::Grey, false, false}, databuild::View::Front, 0,
                      false, 0);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x)
            if (body.at(x, y) != GamePal::Hole)
                body.at(x, y) = Shade(GamePal::Grey, 1 + int(Noise(x, y, 7) % 3));
    return body;
}

// Tongues of fire rising from every column of `img`'s figure; `strength`
// 0..15 sets how tall and hot they are.
void Flames(Image& img, int frame, int strength)
{
    for (int x = 0; x < 64; ++x) {
        int top = 64;
        for (int y = 0; y < 64; ++y)
            if (img.at(x, y) != GamePal::Hole && !(img.at(x, y) >= GamePal::Fire && img.at(x, y) < GamePal::Sky)) {
                top = y;
                break;
            }
        if (top == 64)
            continue;
        const int tongue = 2 + int(Noise(x, frame, 11) % unsigned(3 + strength));
        for (int k = 0; k < tongue; ++k) {
            const int heat = 7 - k * 7 / tongue;  // white at the root, red at the tip
            img.set(x, top - k, GamePal::Fire + (strength > 6 ? heat : heat / 2));
        }
        // Embers eating into the body below the flame.
        for (int y = top; y < 64; ++y)
            if (img.at(x, y) != GamePal::Hole && Noise(x, y, frame) % 12 < unsigned(strength / 5))
                img.at(x, y) = GamePal::Fire + 2 + int(Noise(y, x, frame) % 4);
    }
}

// Frame `f` of the burning death: on its feet (0-7), falling (8-13), then
// burning out on the floor (14-21).
void Burning(Image& img, int f)
{
    const Image body = CharredFigure();
    // Falling squashes the figure toward its feet and spreads it sideways.
    const double fall = f < 8 ? 0.0 : f < 14 ? (f - 7) / 6.0 : 1.0;
    const double sy = 1.0 - 0.78 * fall, sx = 1.0 + 0.8 * fall;
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            const int srcY = 62 - Round((62 - y) / sy), srcX = 32 + Round((x - 32) / sx);
            if (srcY >= 0 && srcY < 64 && srcX >= 0 && srcX < 64 && body.at(srcX, srcY) != GamePal::Hole)
                img.at(x, y) = body.at(srcX, srcY);
        }
    // Strongest while standing, dying down on the floor.
    const int strength = f < 14 ? 12 + (f & 1) : 12 - (f - 14) * 3 / 2;
    Flames(img, f, strength);
}

// A charred heap on the floor with a last wisp of smoke.
void CharredBody(Image& img)
{
    img.ellipse(32, 60, 20, 3, Shade(GamePal::Grey, 1));
    img.shadedRect(18, 55, 28, 5, GamePal::Grey, 2, 9);
    img.ellipse(14, 57, 5, 3, Shade(GamePal::Grey, 3));
    for (int k = 0; k < 6; ++k)
        img.set(22 + int(Noise(k, 1, 5) % 20), 56 + int(Noise(k, 2, 5) % 4), GamePal::Fire + 3);
    for (int k = 0; k < 8; ++k)
        img.set(30 + Round(std::sin(k * 0.8) * 2), 52 - k * 2, Shade(GamePal::Grey, 8 - k / 2));
}

} // namespace

SPRITE_ART(gas)
{
    if (shape >= SPR_GASBALL_1 && shape <= SPR_GASBALL_8) {
        GasBall(img, shape - SPR_GASBALL_1);
        return true;
    }
    if (shape >= SPR_GASBOOM_1 && shape <= SPR_GASBOOM_3) {
        GasBurst(img, shape - SPR_GASBOOM_1);
        return true;
    }
    if (shape >= SPR_ENEMYDART_1 && shape <= SPR_ENEMYDART_8) {
        SpinningDart(img, shape - SPR_ENEMYDART_1);
        return true;
    }
    if (shape >= SPR_FLAMEDEATH_1 && shape <= SPR_FLAMEDEATH_22) {
        Burning(img, shape - SPR_FLAMEDEATH_1);
        return true;
    }
    if (shape == SPR_CHARREDBODY) {
        CharredBody(img);
        return true;
    }
    return false;
}
