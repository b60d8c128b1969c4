// Scenery of the first area: animated fires and blowers, the smuggler at his
// counter, and the pieces of scenery the first area shows in red.
#include <cmath>

#include "engine/tq_sprites.h"
#include "render/tq_statshapes.h"
#include "tools/sprites_art.h"

namespace databuild {
namespace {

using GamePal::Shade;

// A small fire on the floor; the flame tongues sway with the frame.
void SmallFire(Image& img, int frame)
{
    img.ellipse(32, 61, 15, 2, Shade(GamePal::Grey, 2));  // the scorched spot
    for (int i = 0; i < 9; i++) {
        const int x = 19 + i * 3 + static_cast<int>(Noise(i, frame, 5) % 3) - 1;
        const int edge = i < 4 ? 4 - i : i - 4;  // shorter toward the sides
        const int h = 30 - edge * 4 + static_cast<int>(Noise(frame, i, 6) % 10);
        for (int y = 0; y < h; y++) {
            const int sway = static_cast<int>(std::lround(2 * std::sin((y + frame * 3 + i) * 0.5)));
            const int heat = 7 - y * 8 / (h + 1);  // white at the root, dark red at the tip
            img.rect(x + sway * y / h, 60 - y, 4 - y * 3 / h, 1, GamePal::Fire + (heat < 0 ? 0 : heat));
        }
    }
    img.rect(20, 59, 25, 2, Shade(GamePal::Wood, 2));  // embers
}

// A vent in the ceiling blowing puffs of air downward; each frame the
// puffs have fallen further.
void CeilingBlower(Image& img, int frame)
{
    img.shadedRect(20, 0, 24, 5, GamePal::Steel, 7, 11);
    for (int x = 22; x < 42; x += 3)
        img.rect(x, 1, 1, 3, Shade(GamePal::Steel, 2));
    for (int p = 0; p < 3; p++) {
        const int y = 8 + ((frame * 5 + p * 9) % 24);
        const int r = 2 + y / 10;
        img.ellipse(32 + (p - 1) * 5, y, r + 1, r, Shade(GamePal::Grey, 13 - y / 6));
    }
}

// The smuggler behind the armoury counter; near, he holds out his wares.
void Smuggler(Image& img, bool near)
{
    Figure(img, Outfit{GamePal::Moss, GamePal::Wood, false, false}, View::Front, 0, near, 0);
    img.shadedRect(8, 40, 48, 22, GamePal::Wood, 8, 21);  // the counter
    img.rect(8, 40, 48, 2, Shade(GamePal::Wood, 12));
    if (near) {
        img.rect(26, 34, 14, 5, Shade(GamePal::Steel, 9));  // a box of arrows on the counter
        img.rect(28, 33, 1, 2, Shade(GamePal::Red, 10));
        img.rect(33, 33, 1, 2, Shade(GamePal::Red, 10));
    }
}

void Trolley(Image& img)
{
    img.shadedRect(14, 30, 36, 22, GamePal::Steel, 8, 31);
    img.frame(14, 30, 36, 22, Shade(GamePal::Steel, 4));
    img.rect(12, 28, 40, 2, Shade(GamePal::Steel, 11));
    img.line(50, 30, 56, 20, Shade(GamePal::Steel, 5));  // the handle
    for (int x : {20, 44}) {
        img.disc(x, 57, 4, Shade(GamePal::Grey, 2));
        img.disc(x, 57, 1, Shade(GamePal::Grey, 9));
    }
}

// A ship's console: a panel on a stand with a row of lamps.
void Console(Image& img)
{
    img.shadedRect(16, 24, 32, 26, GamePal::Steel, 7, 41);
    img.rect(20, 28, 24, 10, Shade(GamePal::Teal, 4));
    for (int i = 0; i < 4; i++)
        img.disc(22 + i * 7, 44, 1, Shade(GamePal::Gold, 13 - i * 2));
    img.rect(28, 50, 8, 12, Shade(GamePal::Steel, 4));
}

void ShopSign(Image& img)
{
    img.rect(31, 30, 2, 32, Shade(GamePal::Steel, 5));
    img.shadedRect(12, 8, 40, 22, GamePal::Blue, 9, 51);
    img.frame(12, 8, 40, 22, Shade(GamePal::Gold, 12));
    DrawText(img, 17, 16, "SHOP", Shade(GamePal::Gold, 14));
}

// The same picture with every ramp colour taken to the red ramp at its shade.
void Redden(Image& img)
{
    for (uint8_t& c : img.px)
        if (c >= GamePal::Grey && c < GamePal::Moss + 16)
            c = Shade(GamePal::Red, (c - GamePal::Grey) % 16);
}

} // namespace
} // namespace databuild

SPRITE_ART(scenery)
{
    using namespace databuild;
    if (shape >= SPR_SMALLFIRE_1 && shape < SPR_SMALLFIRE_1 + 4) {
        SmallFire(img, shape - SPR_SMALLFIRE_1);
        return true;
    }
    if (shape >= SPR_CEILBLOW_1 && shape < SPR_CEILBLOW_1 + 5) {
        CeilingBlower(img, shape - SPR_CEILBLOW_1);
        return true;
    }
    switch (shape) {
    case SPR_SMUGGLER_ARMORY1: Smuggler(img, false); return true;
    case SPR_SMUGGLER_ARMORY2: Smuggler(img, true); return true;
    case SPR_TROLLEY: Trolley(img); return true;
    case SPR_SHIPSCENERY11: Console(img); return true;
    case SPR_SHOPSIGN6: ShopSign(img); return true;
    default: break;
    }
    // The first area's red scenery: the pictures it replaces, in red.
    if (shape >= SPR_REDSCENERY1 && shape <= SPR_REDSCENERY5) {
        if (!SpriteArt(RedScenery::shapes[shape - SPR_REDSCENERY1], img))
            return false;
        Redden(img);
        return true;
    }
    return false;
}
