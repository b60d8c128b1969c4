// Shapes drawn over the whole view: the knife in the player's hand, the
// drone camera's frame and the drone bow's blinking frame.
#include "engine/tq_sprites.h"
#include "tools/sprites_art.h"

namespace databuild {
namespace {

using GamePal::Shade;

constexpr int kKnife = 401;  // the knife slot's first overlay shape
constexpr int kKnifeFrames = 5;

// The knife held at the bottom centre; frames 1 to 4 thrust it forward
// (up and smaller) and draw it back.
void Knife(Image& img, int frame)
{
    static constexpr int kReach[kKnifeFrames] = {0, 6, 12, 7, 2};
    const int r = kReach[frame];
    const int tipY = 30 - r, baseY = 48 - r / 2;
    const int half = 4 - r / 6;
    // The blade narrows to its point; a light edge runs up its left side.
    for (int y = tipY; y < baseY; y++) {
        const int w = 1 + (y - tipY) * half / (baseY - tipY);
        img.rect(32 - w, y, 2 * w + 1, 1, Shade(GamePal::Steel, 9));
        img.set(32 - w, y, Shade(GamePal::Steel, 14));
    }
    img.rect(32 - half - 3, baseY, 2 * half + 7, 3, Shade(GamePal::Gold, 8));  // the guard
    img.shadedRect(30, baseY + 3, 5, 10, GamePal::Wood, 6, 61);                // the grip
    img.ellipse(32, baseY + 12, 9, 5, Shade(GamePal::Skin, 9));                // the hand
    img.ellipse(32, 63, 7, 6, Shade(GamePal::Skin, 7));
    for (int k = 0; k < 3; k++)
        img.rect(26 + k * 4, baseY + 10, 3, 1, Shade(GamePal::Skin, 5));  // knuckles
}

// Corner brackets, a cross at the centre and a recording lamp: a frame laid
// over the whole view, open in the middle.
void DroneCam(Image& img)
{
    const uint8_t c = Shade(GamePal::Green, 12);
    for (int i = 0; i < 10; i++) {
        for (int k : {1, 62}) {
            img.set(1 + i, k, c);
            img.set(62 - i, k, c);
            img.set(k, 1 + i, c);
            img.set(k, 62 - i, c);
        }
    }
    img.rect(29, 32, 7, 1, c);
    img.rect(32, 29, 1, 7, c);
    img.disc(56, 6, 2, Shade(GamePal::Red, 12));
}

} // namespace
} // namespace databuild

SPRITE_ART(overlay)
{
    using namespace databuild;
    if (shape >= kKnife && shape < kKnife + kKnifeFrames) {
        Knife(img, shape - kKnife);
        return true;
    }
    if (shape == SPR_DRONECAM) {
        DroneCam(img);
        return true;
    }
    // The drone bow at rest with its sight lamp lit: it blinks against the plain one.
    if (shape == SPR_DRONEBOW_READY_ANIM) {
        if (!SpriteArt(SPR_DRONEBOW_READY, img))
            return false;
        img.disc(32, 24, 2, Shade(GamePal::Red, 13));
        return true;
    }
    return false;
}
