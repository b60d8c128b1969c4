// The drone's smoke and the hero's body that stands where the player was
// while the drone flies.
#include <cmath>

#include "engine/tq_sprites.h"
#include "tools/sprites_art.h"

namespace {

using databuild::Image;
using GamePal::Shade;

// A grey cloud with a few sparks of the burst-out camera; the second frame
// is larger and thinner.
void DroneSmoke(Image& img, int frame)
{
    const int r = 9 + frame * 6;
    for (int k = 0; k < 7; ++k) {
        const double a = k * 0.8976 + frame * 0.5;
        const int cx = 32 + int(std::lround(std::cos(a) * (r - 3)));
        const int cy = 32 + int(std::lround(std::sin(a) * (r - 4) * 0.8));
        img.disc(cx, cy, r / 2 + 2, Shade(GamePal::Grey, 8 - frame * 2 + k % 3));
    }
    img.disc(32, 32, r / 2, Shade(GamePal::Grey, 11 - frame * 2));
    for (int k = 0; k < 5; ++k)
        img.set(24 + k * 4, 24 + (k * 7) % 16, GamePal::Fire + 6 - frame * 2);
    if (frame == 1)  // thinning out
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 64; ++x)
                if ((x + y) % 3 == 0)
                    img.at(x, y) = GamePal::Hole;
}

} // namespace

SPRITE_ART(drone)
{
    if (shape == SPR_DRONE_SMOKE1 || shape == SPR_DRONE_SMOKE2) {
        DroneSmoke(img, shape - SPR_DRONE_SMOKE1);
        return true;
    }
    if (shape >= SPR_CORVANE_STAND_1 && shape <= SPR_CORVANE_STAND_8) {
        // The hero in a dark green field coat.
        const databuild::Outfit hero{GamePal::Moss, GamePal::Wood, false, false};
        databuild::Figure(img, hero, databuild::ViewOf(shape - SPR_CORVANE_STAND_1), 0, false, 0);
        return true;
    }
    return false;
}
