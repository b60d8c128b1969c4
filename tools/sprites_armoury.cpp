// The armoury's wares: the bows of each arrow kind lying on the floor, their
// arrows, the ammunition belt, the oxygen tank and the eaten bowl; and the
// player pinned by an arrow, then pulling it out.
#include "engine/tq_sprites.h"
#include "tools/sprites_art.h"

namespace databuild {
namespace {

using GamePal::Ramp;
using GamePal::Shade;

// An arrow lying from (x0, y0) to its point at (x1, y1).
void LyingArrow(Image& img, int x0, int y0, int x1, int y1, uint8_t tip)
{
    img.line(x0, y0, x1, y1, Shade(GamePal::Wood, 10));
    img.disc(x1, y1, 1, tip);
    img.line(x0, y0 - 1, x0 + 3, y0 - 1, Shade(GamePal::Grey, 14));  // fletching
    img.line(x0, y0 + 1, x0 + 3, y0 + 1, Shade(GamePal::Grey, 14));
}

// A bow lying on the floor, its limbs in `ramp`, its string taut.
void LyingBow(Image& img, Ramp ramp)
{
    for (int i = 0; i <= 34; i++) {
        const int x = 15 + i, y = 50 - (i * (34 - i)) / 40;
        img.rect(x, y, 1, 3, Shade(ramp, 8 + (i & 1) * 2));
    }
    img.line(15, 52, 49, 52, Shade(GamePal::Grey, 14));
    img.shadedRect(30, 43, 5, 6, GamePal::Wood, 5, 3);  // the grip
}

void TripleBow(Image& img)
{
    LyingBow(img, GamePal::Red);
    for (int k = -1; k <= 1; k++)
        LyingArrow(img, 24, 58, 44, 56 + k * 3, Shade(GamePal::Steel, 13));
}

void DartTube(Image& img)
{
    img.shadedRect(12, 50, 40, 5, GamePal::Green, 8, 7);
    img.rect(12, 50, 3, 5, Shade(GamePal::Steel, 11));  // the mouthpiece
    img.rect(49, 49, 4, 7, Shade(GamePal::Steel, 9));
    for (int i = 0; i < 3; i++)
        LyingArrow(img, 22 + i * 8, 60, 28 + i * 8, 60, Shade(GamePal::Green, 13));
}

void StickyBow(Image& img)
{
    LyingBow(img, GamePal::Violet);
    LyingArrow(img, 20, 58, 44, 58, Shade(GamePal::Violet, 12));
    img.disc(45, 58, 3, Shade(GamePal::Violet, 13));  // the sticky head
}

void DroneBow(Image& img)
{
    LyingBow(img, GamePal::Teal);
    img.shadedRect(38, 55, 8, 6, GamePal::Steel, 9, 5);  // the drone folded on the arrow
    img.set(41, 57, Shade(GamePal::Red, 14));
    LyingArrow(img, 18, 58, 38, 58, Shade(GamePal::Teal, 12));
}

// A bundle of arrows tied with a cord, their heads in `tip`.
void ArrowBundle(Image& img, int count, uint8_t tip)
{
    for (int i = 0; i < count; i++) {
        const int y = 50 + i * 3;
        LyingArrow(img, 16, y, 46, y, tip);
    }
    img.rect(28, 49, 3, count * 3 + 2, Shade(GamePal::Wood, 4));
}

void DartBox(Image& img)
{
    img.shadedRect(20, 48, 24, 14, GamePal::Green, 6, 9);
    img.frame(20, 48, 24, 14, Shade(GamePal::Green, 2));
    for (int i = 0; i < 4; i++)
        img.rect(24 + i * 5, 44, 2, 5, Shade(GamePal::Wood, 10));  // darts standing in the box
}

void AmmoBelt(Image& img)
{
    img.ellipse(32, 56, 22, 6, Shade(GamePal::Wood, 6));
    img.ellipse(32, 56, 18, 3, GamePal::Hole);
    for (int i = 0; i < 4; i++)
        img.shadedRect(13 + i * 10, 53, 7, 8, GamePal::Wood, 9, unsigned(i + 1));  // the pouches
    img.frame(29, 58, 6, 5, Shade(GamePal::Gold, 13));  // the buckle
}

void OxygenTank(Image& img)
{
    // Inside the 32 by 32 corner (20, 32) that the oxygen bar shows.
    img.shadedRect(26, 38, 14, 24, GamePal::Teal, 8, 17);
    img.ellipse(32, 38, 7, 3, Shade(GamePal::Teal, 11));
    img.rect(30, 33, 5, 4, Shade(GamePal::Steel, 10));  // the valve
    img.rect(28, 33, 9, 1, Shade(GamePal::Steel, 13));
    img.rect(26, 48, 14, 2, Shade(GamePal::Gold, 12));  // the band
}

void EatenBowl(Image& img)
{
    img.ellipse(32, 58, 14, 4, Shade(GamePal::Grey, 13));
    img.ellipse(32, 58, 10, 2, Shade(GamePal::Grey, 9));
    for (int i = 0; i < 4; i++)
        img.set(26 + i * 4, 58 + (i & 1), Shade(GamePal::Green, 6));  // crumbs
}

// The player pinned by an arrow (frame 0), then reaching for it, pulling,
// and holding it out (frames 1 to 3).
void Pinned(Image& img, int frame)
{
    Figure(img, Outfit{GamePal::Blue, GamePal::Steel, false, false}, View::Front, 0, frame > 0, 0);
    const uint8_t shaft = Shade(GamePal::Wood, 10), head = Shade(GamePal::Steel, 13);
    switch (frame) {
    case 0: img.line(22, 34, 34, 30, shaft); break;
    case 1: img.line(22, 34, 34, 30, shaft); img.disc(23, 34, 2, Shade(GamePal::Skin, 10)); break;
    case 2: img.line(14, 36, 26, 32, shaft); break;
    default: img.line(8, 24, 20, 20, shaft); img.disc(20, 20, 1, head); break;
    }
    if (frame < 2)
        img.disc(21, 34, 1, Shade(GamePal::Grey, 14));  // the fletching standing out of him
}

} // namespace
} // namespace databuild

SPRITE_ART(armoury)
{
    using namespace databuild;
    switch (shape) {
    case SPR_MINISKELBIN: TripleBow(img); return true;
    case SPR_DARTGUN: DartTube(img); return true;
    case SPR_EMPGUN_WEAPON_ITEM: StickyBow(img); return true;
    case SPR_DRONEARROW_WEAPON_ITEM: DroneBow(img); return true;
    case SPR_MINISKELBINAMMO: ArrowBundle(img, 3, Shade(GamePal::Red, 12)); return true;
    case SPR_DARTGUNAMMO: DartBox(img); return true;
    case SPR_EMPGUN_AMMO_ITEM: ArrowBundle(img, 3, Shade(GamePal::Violet, 13)); return true;
    case SPR_AMMOBELT: AmmoBelt(img); return true;
    case SPR_OXYGENTANK: OxygenTank(img); return true;
    case SPR_VELTRANE_FOOD_EATEN: EatenBowl(img); return true;
    case SPR_PLAYERDRAIN: case SPR_PLAYERPULLARROW1: case SPR_PLAYERPULLARROW2: case SPR_PLAYERPULLARROW3:
        Pinned(img, shape - SPR_PLAYERDRAIN);
        return true;
    default: return false;
    }
}
