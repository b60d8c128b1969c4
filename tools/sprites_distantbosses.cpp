// Druvek the archer, Tillock in his gas mask, Ravelle and the winged angel
// with their darts; and the portal marks: the wall portal's glow, the floor
// arrows pointing down and up, and the ladders. No boss turns: every
// picture faces the viewer.
#include <cmath>

#include "engine/tq_sprites.h"
#include "tools/sprites_art.h"

namespace {

using databuild::FallSet;
using databuild::Image;
using databuild::Noise;
using databuild::Outfit;
using databuild::View;
using GamePal::Ramp;
using GamePal::Shade;

constexpr Outfit kDruvek{GamePal::Moss, GamePal::Wood, false, false};
constexpr Outfit kTillock{GamePal::Gold, GamePal::Grey, true, false};
constexpr Outfit kRavelle{GamePal::Red, GamePal::Stone, false, false};
constexpr Outfit kAngel{GamePal::Stone, GamePal::Gold, false, false};

// ---- Druvek ----------------------------------------------------------------------

// A hooded archer with a long bow; `draw` pulls the string (0 rest, 1 drawn,
// 2 loosed), `snap` shows an arrow caught in his fist and broken (1..3).
void DruvekUp(Image& img, int step, int draw, int snap)
{
    databuild::Figure(img, kDruvek, View::Front, step, draw > 0, 0);
    img.shadedRect(22, 20, 20, 32, GamePal::Moss, 4, 81);  // the cloak
    img.rect(27, 6, 11, 6, Shade(GamePal::Moss, 3));        // the hood
    img.rect(29, 11, 2, 1, Shade(GamePal::Gold, 14));       // eyes under it
    img.rect(34, 11, 2, 1, Shade(GamePal::Gold, 14));
    // The bow at his left, bent further as he draws.
    const int bend = draw == 1 ? 7 : 4;
    for (int y = 14; y <= 46; ++y) {
        const double t = (y - 30) / 16.0;
        img.set(14 - int(bend * (1 - t * t)), y, Shade(GamePal::Wood, 6));
        img.set(15 - int(bend * (1 - t * t)), y, Shade(GamePal::Wood, 9));
    }
    const int pull = draw == 1 ? 10 : 0;
    img.line(14, 14, 14 + pull, 30, Shade(GamePal::Stone, 14));
    img.line(14 + pull, 30, 14, 46, Shade(GamePal::Stone, 14));
    if (draw == 1)
        img.line(4, 30, 24, 30, Shade(GamePal::Wood, 11));
    if (draw == 2)
        img.disc(6, 30, 2, Shade(GamePal::Gold, 15));
    if (snap) {  // the caught arrow in his raised right hand, bending, then in two
        img.rect(44, 16 - snap * 2, 5, 5, Shade(GamePal::Skin, 8));
        if (snap < 3) {
            img.line(36, 12 - snap, 58, 20 + snap * 3, Shade(GamePal::Wood, 10));
        } else {
            img.line(36, 10, 46, 16, Shade(GamePal::Wood, 10));
            img.line(48, 20, 58, 30, Shade(GamePal::Wood, 10));
            img.set(47, 18, Shade(GamePal::Gold, 15));
        }
    }
}

// ---- Tillock, Ravelle, the angel ----------------------------------------------------

// A heavy man in a gas mask with tanks on his back; `throwing` raises a ball.
void TillockUp(Image& img, int step, int throwing)
{
    databuild::Figure(img, kTillock, View::Front, step, false, 0);
    img.shadedRect(20, 22, 24, 24, GamePal::Gold, 6, 91);  // the coat over his belly
    img.disc(32, 12, 5, Shade(GamePal::Grey, 3));           // the mask
    img.disc(29, 11, 1, Shade(GamePal::Green, 13));
    img.disc(35, 11, 1, Shade(GamePal::Green, 13));
    img.rect(30, 15, 5, 4, Shade(GamePal::Steel, 6));       // the filter
    img.rect(16, 24, 4, 14, Shade(GamePal::Green, 5));      // tanks
    img.rect(44, 24, 4, 14, Shade(GamePal::Green, 5));
    if (throwing) {
        const int y = throwing == 1 ? 8 : 18;
        img.rect(44, y, 4, 22 - y + 8, Shade(GamePal::Gold, 7));
        img.disc(47, y - 2, 4, Shade(GamePal::Green, 10));
        img.disc(46, y - 3, 1, Shade(GamePal::Green, 15));
    }
}

// A lithe woman with a red coat and a dart in her hand.
void RavelleUp(Image& img, int step, int throwing)
{
    databuild::Figure(img, kRavelle, View::Front, step, false, 0);
    img.shadedRect(24, 36, 17, 16, GamePal::Red, 6, 101);  // the coat's skirts
    img.rect(26, 4, 13, 6, Shade(GamePal::Wood, 2));        // dark hair
    img.rect(24, 8, 3, 12, Shade(GamePal::Wood, 2));
    img.rect(38, 8, 3, 12, Shade(GamePal::Wood, 2));
    if (throwing) {
        const int x = throwing == 1 ? 46 : 54;
        img.line(44, 22, x, 12, Shade(GamePal::Skin, 8));
        img.line(x, 12, x + 6, 6, Shade(GamePal::Steel, 13));
        img.set(x + 6, 6, Shade(GamePal::Green, 14));
    }
}

// A pale figure with wide wings; `throwing` flings a dart, `tired` droops.
void AngelUp(Image& img, int step, int throwing, bool tired)
{
    const int droop = tired ? 8 : 0;
    for (int side : {-1, 1})  // wings behind the figure
        for (int i = 0; i < 6; ++i)
            img.line(32 + side * 6, 18, 32 + side * (28 - i * 2), 6 + i * 7 + droop, Shade(GamePal::Stone, 12 - i));
    databuild::Figure(img, kAngel, View::Front, step, false, 0);
    img.shadedRect(24, 30, 17, 24, GamePal::Stone, 12, 111);  // the robe
    img.ellipse(32, 2, 7, 1, Shade(GamePal::Gold, 14));        // the halo
    if (throwing) {
        img.line(44, 24, 54, 12, Shade(GamePal::Skin, 9));
        img.line(54, 12, 60, 6, Shade(GamePal::Gold, 15));
    }
    if (tired)
        img.rect(28, 14, 9, 2, Shade(GamePal::Grey, 6));  // closed eyes
}

// ---- Portal marks -------------------------------------------------------------------

// The wall portal's glow: a ring of light, its bright arc turned by `view`.
void PortalGlow(Image& img, int view)
{
    for (int i = 0; i < 32; ++i) {
        const double a = i * M_PI / 16;
        const int x = 32 + int(std::lround(std::cos(a) * 14)), y = 34 + int(std::lround(std::sin(a) * 22));
        const int lit = (i / 4 + 8 - view) % 8;
        img.disc(x, y, 2, Shade(GamePal::Teal, 6 + (lit < 3 ? 9 - lit * 2 : 2)));
    }
    img.ellipse(32, 34, 8, 15, Shade(GamePal::Teal, 3));
}

// A floor arrow: a chevron painted flat near the floor, pulsing through four
// frames, pointing down or up.
void FloorArrow(Image& img, int frame, bool up)
{
    const int glow = 8 + (frame == 1 || frame == 2 ? 4 : 0) + (frame == 2 ? 3 : 0);
    for (int row = 0; row < 10; ++row) {
        const int y = up ? 50 + row : 59 - row;
        const int half = 2 + row * 2;
        img.rect(32 - half, y, half * 2, 1, Shade(GamePal::Green, glow - row / 3));
    }
    img.rect(28, up ? 60 : 46, 8, 4, Shade(GamePal::Green, glow));
}

// A ladder: two rails and rungs, rising to the ceiling or down a shaft.
void Ladder(Image& img, bool up)
{
    if (!up)
        img.ellipse(32, 60, 18, 4, Shade(GamePal::Grey, 0));  // the shaft's mouth
    const int top = up ? 0 : 20, bottom = up ? 63 : 60;
    for (int x : {20, 43}) {
        img.rect(x, top, 2, bottom - top, Shade(GamePal::Steel, 5));
        img.rect(x + 1, top, 1, bottom - top, Shade(GamePal::Steel, 9));
    }
    for (int y = top + 4; y < bottom; y += 7)
        img.rect(22, y, 21, 2, Shade(GamePal::Steel, 7 + (y / 7) % 3));
}

} // namespace

SPRITE_ART(druvek)
{
    static const int kWalk[4] = {SPR_DRUVEK_W1, SPR_DRUVEK_W2, SPR_DRUVEK_W3, SPR_DRUVEK_W4};
    for (int i = 0; i < 4; ++i)
        if (shape == kWalk[i]) {
            DruvekUp(img, i, 0, 0);
            return true;
        }
    if (shape == SPR_DRUVEK_SHOOT1 || shape == SPR_DRUVEK_SHOOT2) {
        DruvekUp(img, 0, shape == SPR_DRUVEK_SHOOT1 ? 1 : 2, 0);
        return true;
    }
    if (shape >= SPR_DRUVEK_SNAPARROW1 && shape <= SPR_DRUVEK_SNAPARROW3) {
        DruvekUp(img, 0, 0, shape - SPR_DRUVEK_SNAPARROW1 + 1);
        return true;
    }
    return FallSet(shape, SPR_DRUVEK_DIE1, 3, SPR_DRUVEK_DEAD, img, [](Image& up) { DruvekUp(up, 0, 0, 0); });
}

SPRITE_ART(tillock)
{
    if (shape == SPR_TILLOCK_W1 || (shape >= SPR_TILLOCK_W2 && shape <= SPR_TILLOCK_W4)) {
        TillockUp(img, shape == SPR_TILLOCK_W1 ? 0 : shape - SPR_TILLOCK_W2 + 1, 0);
        return true;
    }
    if (shape == SPR_TILLOCK_SHOOT1 || shape == SPR_TILLOCK_SHOOT2) {
        TillockUp(img, 0, shape == SPR_TILLOCK_SHOOT1 ? 1 : 2);
        return true;
    }
    return FallSet(shape, SPR_TILLOCK_DIE1, 3, SPR_TILLOCK_DEAD, img, [](Image& up) { TillockUp(up, 0, 0); });
}

SPRITE_ART(ravelle)
{
    if (shape >= SPR_RAVELLE_W1 && shape <= SPR_RAVELLE_W4) {
        RavelleUp(img, shape - SPR_RAVELLE_W1, 0);
        return true;
    }
    if (shape == SPR_RAVELLE_SHOOT1 || shape == SPR_RAVELLE_SHOOT2) {
        RavelleUp(img, 0, shape == SPR_RAVELLE_SHOOT1 ? 1 : 2);
        return true;
    }
    return FallSet(shape, SPR_RAVELLE_DIE1, 3, SPR_RAVELLE_DEAD, img, [](Image& up) { RavelleUp(up, 0, 0); });
}

SPRITE_ART(angel)
{
    if (shape >= SPR_ANGEL_W1 && shape <= SPR_ANGEL_W4) {
        AngelUp(img, shape - SPR_ANGEL_W1, 0, false);
        return true;
    }
    if (shape == SPR_ANGEL_SHOOT1 || shape == SPR_ANGEL_SHOOT2) {
        AngelUp(img, 0, shape == SPR_ANGEL_SHOOT2 ? 1 : 0, false);
        return true;
    }
    if (shape == SPR_ANGEL_TIRED1) {
        AngelUp(img, 0, 0, true);
        return true;
    }
    // Seven pictures of the fall, the last the body.
    return FallSet(shape, SPR_ANGEL_DIE1, 6, SPR_ANGEL_DIE7, img, [](Image& up) { AngelUp(up, 0, 0, false); });
}

SPRITE_ART(portals)
{
    if (shape >= SPR_VANTOR_1 && shape <= SPR_VANTOR_8) {
        PortalGlow(img, shape - SPR_VANTOR_1);
        return true;
    }
    if (shape >= SPR_VANTOR_DOWN_1 && shape <= SPR_VANTOR_DOWN_4) {
        FloorArrow(img, shape - SPR_VANTOR_DOWN_1, false);
        return true;
    }
    if (shape >= SPR_VANTOR_UP_1 && shape <= SPR_VANTOR_UP_4) {
        FloorArrow(img, shape - SPR_VANTOR_UP_1, true);
        return true;
    }
    if (shape == SPR_LADDER_UP || shape == SPR_LADDER_DOWN) {
        Ladder(img, shape == SPR_LADDER_UP);
        return true;
    }
    return false;
}
