// Shapes the use key changes: fruit trees and the trees picked bare, freed
// hostages cheering, and the log discs.
#include "engine/tq_sprites.h"
#include "tools/sprites_art.h"

namespace {

using databuild::Image;
using GamePal::Ramp;
using GamePal::Shade;

// A tree in a tub with its crown; `fruit` ripe on it, or none.
void FruitTree(Image& img, Ramp fruit, bool ripe)
{
    img.shadedRect(24, 54, 16, 8, GamePal::Wood, 6, 1);  // tub
    img.rect(30, 24, 4, 31, Shade(GamePal::Wood, 5));
    for (int i = 0; i < 7; i++) {
        const int dx = (i - 3) * 6;
        img.line(32, 22, 32 + dx, 12 + (i % 2) * 4, Shade(GamePal::Green, 6));
        img.ellipse(32 + dx, 14 + (i % 2) * 4, 6, 3, Shade(GamePal::Green, 7 + i % 4));
    }
    if (!ripe)
        return;
    for (int i = 0; i < 5; i++)
        img.ellipse(25 + i * 3, 25 + (i & 1), 2, 4, Shade(fruit, 12 + i % 3));
}

// The hostage's figure with both arms thrown up.
void Cheering(Image& img, Ramp clothes)
{
    databuild::Figure(img, databuild::Outfit{clothes, clothes, false, false}, databuild::View::Front, 0, false, 0);
    for (int side : {-1, 1}) {
        const int x = 32 + side * 10;
        img.line(32 + side * 8, 21, x + side * 4, 6, Shade(clothes, 8));
        img.line(32 + side * 7, 21, x + side * 3, 6, Shade(clothes, 8));
        img.disc(x + side * 4, 5, 2, Shade(GamePal::Skin, 9));
    }
}

void LogDisc(Image& img, Ramp ramp)
{
    img.ellipse(32, 58, 10, 4, Shade(ramp, 9));
    img.ellipse(32, 58, 7, 2, Shade(ramp, 13));
    img.ellipse(32, 58, 2, 1, Shade(GamePal::Grey, 1));
}

} // namespace

SPRITE_ART(use)
{
    switch (shape) {
    case SPR_BANANATREE: FruitTree(img, GamePal::Gold, true); return true;
    case SPR_COCONUTTREE: FruitTree(img, GamePal::Wood, true); return true;
    case 761: FruitTree(img, GamePal::Gold, false); return true;  // the banana tree picked bare
    case 497: FruitTree(img, GamePal::Wood, false); return true;  // the coconut tree picked bare
    case 833: Cheering(img, GamePal::Blue); return true;
    case 834: case 835: Cheering(img, GamePal::Violet); return true;
    case 429: Cheering(img, GamePal::Steel); return true;
    case 1206: Cheering(img, GamePal::Orange); return true;
    case 1208: Cheering(img, GamePal::Gold); return true;
    case 1210: Cheering(img, GamePal::Wood); return true;
    case 1212: Cheering(img, GamePal::Red); return true;
    case 1214: Cheering(img, GamePal::Grey); return true;
    case 1216: Cheering(img, GamePal::Blue); return true;
    case SPR_RIDDLE: LogDisc(img, GamePal::Gold); return true;
    case SPR_DISK: LogDisc(img, GamePal::Blue); return true;
    case SPR_CASS: LogDisc(img, GamePal::Red); return true;
    case SPR_VIDEO1: case SPR_VIDEO2: LogDisc(img, GamePal::Teal); return true;
    default: return false;
    }
}
