// The falls every family of people shares: a figure toppling over in
// stages, and lying on the floor.
#include "tools/sprites_art.h"

namespace databuild {

using GamePal::Ramp;
using GamePal::Shade;

// `up` tipped over and squashed toward the floor: stage 1..stages of a fall.
void Topple(Image& img, const Image& up, int stage, int stages, Ramp blood)
{
    const int height = 64 - stage * 44 / stages;
    for (int y = 0; y < height; ++y) {
        const int sy = y * 64 / height;
        const int shear = (height - y) * stage / (2 * stages);
        for (int x = 0; x < 64; ++x) {
            const uint8_t c = up.at(x, sy);
            if (c != GamePal::Hole)
                img.set(x + shear, 64 - height + y, c);
        }
    }
    for (int i = 0; i < stage * 5; ++i)
        img.set(20 + int(Noise(i, stage, 11) % 24), 56 + int(Noise(stage, i, 11) % 7), Shade(blood, 5 + i % 4));
}

// `up` lying on the floor, head to the left.
void Lying(Image& img, const Image& up, Ramp blood)
{
    img.ellipse(32, 60, 26, 3, Shade(blood, 3));
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            const uint8_t c = up.at(x, y);
            if (c != GamePal::Hole)
                img.set(2 + y * 60 / 64, 58 + (x - 32) / 3, c);
        }
}

} // namespace databuild
