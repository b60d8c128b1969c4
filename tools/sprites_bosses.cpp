// The registry's bosses: Brassick (the will boss's pictures) with his
// defence and his clocks, Grendahl with chain and baton, Ombrel (the uber
// boss's), the Gravmud spawn, the car (the trans boss's) and the helicopter
// (the death boss's). None of them turns: every picture faces the viewer.
#include <algorithm>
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

// ---- People -------------------------------------------------------------------

constexpr Outfit kBrassick{GamePal::Violet, GamePal::Gold, false, false};
constexpr Outfit kGrendahl{GamePal::Stone, GamePal::Red, true, false};
constexpr Outfit kOmbrel{GamePal::Teal, GamePal::Steel, true, true};

// A clock face: rim, dial, twelve marks and two hands turned by `turn`.
void ClockFace(Image& img, int cx, int cy, int rx, int ry, int turn)
{
    img.ellipse(cx, cy, rx, ry, Shade(GamePal::Gold, 8));
    if (rx > 2 && ry > 2)
        img.ellipse(cx, cy, rx - 2, ry - 2, Shade(GamePal::Stone, 14));
    for (int h = 0; h < 12; ++h) {
        const double a = h * M_PI / 6;
        img.set(cx + int(std::lround(std::cos(a) * (rx - 3))), cy + int(std::lround(std::sin(a) * (ry - 3))),
                Shade(GamePal::Grey, 2));
    }
    const double big = turn * M_PI / 4 - M_PI / 2, small = turn * M_PI / 24 + M_PI / 3;
    img.line(cx, cy, cx + int(std::cos(big) * (rx - 3)), cy + int(std::sin(big) * (ry - 3)), Shade(GamePal::Grey, 0));
    img.line(cx, cy, cx + int(std::cos(small) * (rx - 5)), cy + int(std::sin(small) * (ry - 5)),
             Shade(GamePal::Red, 6));
}

// Brassick: a long violet coat, gold watch chains, a clock on his chest.
void BrassickUp(Image& img, int step, int arm)
{
    databuild::Figure(img, kBrassick, View::Front, step, false, 0);
    img.shadedRect(24, 36, 17, 14, GamePal::Violet, 7, 8);  // the coat's skirts
    img.line(25, 24, 38, 33, Shade(GamePal::Gold, 13));
    img.line(39, 24, 26, 33, Shade(GamePal::Gold, 13));
    ClockFace(img, 32, 28, 5, 5, step);
    img.ellipse(32, 7, 6, 2, Shade(GamePal::Grey, 3));  // a top hat
    img.rect(28, 0, 9, 7, Shade(GamePal::Grey, 2));
    if (arm > 0) {  // the throwing arm raised, a clock in the hand
        img.shadedRect(41, 10 + (3 - arm) * 3, 4, 14, GamePal::Violet, 8, 9);
        ClockFace(img, 45, 8 + (3 - arm) * 3, 5, 5, arm * 2);
    }
}

// Grendahl: a heavy guard in stone grey, with his chain or his baton.
void GrendahlUp(Image& img, int step, bool chain, int swing)
{
    databuild::Figure(img, kGrendahl, View::Front, step, false, 0);
    img.shadedRect(22, 19, 21, 8, GamePal::Stone, 9, 12);  // broad shoulders
    const uint8_t link = Shade(GamePal::Steel, 11), dark = Shade(GamePal::Steel, 5);
    if (chain) {
        if (swing == 0) {  // coiled in his right hand
            for (int i = 0; i < 6; ++i)
                img.ellipse(44 + (i % 2), 30 + i * 2, 3, 1, i % 2 ? link : dark);
        } else {  // lashing out toward the viewer
            const int reach = swing * 6;
            for (int i = 0; i <= reach; i += 2)
                img.ellipse(44 + i / 2, 28 - i / 3, 2, 1, i % 4 ? link : dark);
            img.ellipse(46 + reach / 2, 26 - reach / 3, 3, 3, link);  // the weight at its end
        }
        return;
    }
    // The baton: held down, raised (swing 1-2) or brought down (3-4).
    const int top = swing == 0 ? 28 : swing <= 2 ? 2 + swing * 3 : 14 + swing * 3;
    img.rect(43, top, 3, 16, Shade(GamePal::Wood, 3));
    img.rect(43, top, 3, 3, Shade(GamePal::Steel, 9));
}

void OmbrelUp(Image& img, int step, bool aiming, int flash)
{
    databuild::Figure(img, kOmbrel, View::Front, step, aiming, flash);
    img.shadedRect(20, 18, 3, 34, GamePal::Teal, 4, 13);  // the cape behind him
    img.shadedRect(42, 18, 3, 34, GamePal::Teal, 4, 14);
    img.rect(29, 11, 7, 2, Shade(GamePal::Steel, 13));  // goggles
}

// ---- The Gravmud spawn ------------------------------------------------------------

// A heap of living mud on stubby legs; `gape` opens its maw, `sink` melts it.
void Gravmud(Image& img, int step, int gape, int sink)
{
    const int s = (step & 1) ? 2 : 0;
    const int top = 26 + sink * 6;
    if (sink < 4) {
        img.rect(22 + s, 52, 6, 10, Shade(GamePal::Wood, 3));
        img.rect(37 - s, 52, 6, 10, Shade(GamePal::Wood, 3));
    }
    for (int y = top; y < 62; ++y)
        for (int x = 12; x < 52; ++x) {
            const double dx = (x - 32) / 19.0, dy = (y - 46.0 - sink * 2) / (20.0 - sink * 3);
            if (dx * dx + dy * dy <= 1.0)
                img.set(x, y, Shade(GamePal::Wood, 5 + int(Noise(x, y, 21) % 4) - (y > 54 ? 2 : 0)));
        }
    if (sink >= 4)
        return;
    // Arms that drip, eyes that glow.
    img.rect(10, 40 - s, 5, 14, Shade(GamePal::Wood, 4));
    img.rect(49, 40 + s, 5, 14, Shade(GamePal::Wood, 4));
    img.disc(25, top + 10, 2, Shade(GamePal::Green, 14));
    img.disc(39, top + 10, 2, Shade(GamePal::Green, 14));
    img.ellipse(32, top + 20, 8, 1 + gape * 2, Shade(GamePal::Red, 2));
    for (int t = 0; t < gape; ++t) {
        img.set(27 + t * 3, top + 19, Shade(GamePal::Stone, 15));
        img.set(28 + t * 3, top + 21 + gape, Shade(GamePal::Stone, 15));
    }
}

// ---- The car ------------------------------------------------------------------------

// An armoured car seen from its front quarter; `flash` lights the roof gun,
// `wreck` burns it out.
void Car(Image& img, int step, int flash, int wreck)
{
    const Ramp paint = wreck ? GamePal::Grey : GamePal::Green;
    const int bounce = (step & 1) && !wreck ? 1 : 0;
    img.ellipse(32, 61, 28, 2, Shade(GamePal::Grey, 1));
    for (int wx : {12, 52}) {  // wheels, treads turning
        img.disc(wx, 54, 7, Shade(GamePal::Grey, 2));
        img.disc(wx, 54, 3, Shade(GamePal::Steel, 6));
        img.set(wx + ((step & 2) ? 2 : -2), 54 + ((step & 1) ? 2 : -2), Shade(GamePal::Steel, 10));
    }
    img.shadedRect(6, 36 - bounce, 52, 16, paint, 5, 31);     // body
    img.shadedRect(18, 22 - bounce, 28, 15, paint, 7, 32);    // cab
    img.rect(30, 24 - bounce, 14, 8, wreck ? Shade(GamePal::Grey, 1) : GamePal::Sky + 3);  // windscreen
    img.rect(33, 27 - bounce, 3, 5, Shade(GamePal::Skin, 8));  // the driver
    img.rect(8, 42 - bounce, 8, 4, wreck ? Shade(GamePal::Grey, 3) : Shade(GamePal::Gold, 14));  // lamps
    img.rect(48, 42 - bounce, 8, 4, wreck ? Shade(GamePal::Grey, 3) : Shade(GamePal::Gold, 14));
    img.rect(22, 46 - bounce, 20, 2, Shade(GamePal::Steel, 4));  // grille
    // The roof gun.
    img.rect(22, 16 - bounce, 8, 6, Shade(GamePal::Steel, 5));
    img.rect(12, 17 - bounce, 12, 3, Shade(GamePal::Steel, 3));
    if (flash) {
        img.disc(10, 18 - bounce, 2 + flash, GamePal::Fire + 4);
        img.disc(10, 18 - bounce, flash, GamePal::Fire + 7);
    }
    for (int i = 0; i < wreck * 14; ++i) {  // flames and soot
        const int x = 10 + int(Noise(i, wreck, 41) % 44), y = 14 + int(Noise(wreck, i, 41) % 30);
        img.disc(x, y, 1 + int(Noise(i, i, 41) % 3), i % 3 ? GamePal::Fire + int(Noise(i, 7, 41) % 6) : Shade(GamePal::Grey, 1));
    }
}

// ---- The helicopter -----------------------------------------------------------------

// A gunship seen head on: the rotor's blades at `blade`, its guns flashing
// left or right (`flash` -1, 1), `wreck` tilting and burning it.
void Helicopter(Image& img, int blade, int flash, int wreck)
{
    const Ramp paint = wreck > 2 ? GamePal::Grey : GamePal::Steel;
    const int tilt = wreck;
    // Rotor: two blades, their sweep shown by the angle.
    const double a = blade * M_PI / 4;
    const int rx = int(std::cos(a) * 30), ry = int(std::sin(a) * 3);
    if (wreck < 5) {
        img.line(32 - rx, 10 - ry + tilt, 32 + rx, 10 + ry - tilt, Shade(GamePal::Grey, 2));
        img.line(32 - rx, 11 - ry + tilt, 32 + rx, 11 + ry - tilt, Shade(GamePal::Grey, 4));
    }
    img.rect(31, 11, 3, 8, Shade(GamePal::Grey, 3));  // mast
    // Fuselage and cockpit bubble.
    img.ellipse(32, 32 + tilt, 17, 14, Shade(paint, 7));
    img.ellipse(32, 30 + tilt, 15, 11, Shade(paint, 9));
    img.ellipse(33, 30 + tilt, 8, 7, wreck ? Shade(GamePal::Grey, 1) : GamePal::Sky + 2);
    img.ellipse(35, 27 + tilt, 3, 2, wreck ? Shade(GamePal::Grey, 3) : GamePal::Sky + 6);  // glint
    img.rect(30, 32 + tilt, 5, 4, Shade(GamePal::Skin, 7));  // the pilot
    // Stub wings with guns, skids below.
    img.rect(6, 36 + tilt, 52, 3, Shade(paint, 5));
    img.rect(4, 38 + tilt, 8, 3, Shade(GamePal::Grey, 3));
    img.rect(52, 38 + tilt, 8, 3, Shade(GamePal::Grey, 3));
    if (flash) {
        const int fx = flash < 0 ? 3 : 61;
        img.disc(fx, 39, 3, GamePal::Fire + 4);
        img.disc(fx, 39, 1, GamePal::Fire + 7);
    }
    img.line(20, 46 + tilt, 16, 54, Shade(GamePal::Grey, 3));
    img.line(44, 46 + tilt, 48, 54, Shade(GamePal::Grey, 3));
    img.rect(8, 54, 16, 2, Shade(GamePal::Grey, 4));
    img.rect(40, 54, 16, 2, Shade(GamePal::Grey, 4));
    for (int i = 0; i < wreck * 8; ++i) {
        const int x = 16 + int(Noise(i, wreck, 51) % 32), y = 18 + int(Noise(wreck, i, 51) % 28);
        img.disc(x, y, 1 + int(Noise(i, 3, 51) % 2), i % 2 ? GamePal::Fire + int(Noise(i, 9, 51) % 6) : Shade(GamePal::Grey, 1));
    }
}

// A burnt-out wreck on the floor.
void Wreck(Image& img, Ramp ramp)
{
    img.ellipse(32, 60, 28, 3, Shade(GamePal::Grey, 0));
    img.shadedRect(8, 48, 48, 12, ramp, 3, 61);
    for (int i = 0; i < 24; ++i)
        img.set(8 + int(Noise(i, 1, 61) % 48), 44 + int(Noise(i, 2, 61) % 16), Shade(GamePal::Grey, int(Noise(i, 3, 61) % 4)));
    for (int i = 0; i < 6; ++i)
        img.disc(14 + i * 7, 46 - int(Noise(i, 4, 61) % 4), 1, GamePal::Fire + 2 + i % 3);
}

// ---- Drawers ------------------------------------------------------------------------

SPRITE_ART(brassick)
{
    if (shape >= SPR_WILL_W1 && shape <= SPR_WILL_W4) {
        BrassickUp(img, shape - SPR_WILL_W1, 0);
        return true;
    }
    if (shape >= SPR_WILL_SHOOT1 && shape <= SPR_WILL_SHOOT4) {
        static constexpr int kArm[4] = {1, 2, 3, 2};  // wound up, raised, thrown, back
        BrassickUp(img, 0, kArm[shape - SPR_WILL_SHOOT1]);
        return true;
    }
    if (shape == SPR_BRASSICK_DEFENSE) {  // the clocks stopped round him: a ring of light
        BrassickUp(img, 0, 0);
        for (int r : {29, 30})
            for (int t = 0; t < 360; t += 2) {
                const double a = t * M_PI / 180;
                img.set(32 + int(std::cos(a) * r), 32 + int(std::sin(a) * r), t % 30 < 14 ? Shade(GamePal::Gold, 15) : 15);
            }
        return true;
    }
    return FallSet(shape, SPR_WILL_DIE1, 3, SPR_WILL_DEAD, img, [](Image& up) { BrassickUp(up, 0, 0); });
}

SPRITE_ART(clock)
{
    if (shape >= SPR_CLOCKPROJ_1 && shape <= SPR_CLOCKPROJ_8) {
        // Seen from eight sides: face on, edge on, the back.
        const int view = shape - SPR_CLOCKPROJ_1;
        const int rx = std::max(2, int(std::lround(std::abs(std::cos(view * M_PI / 4)) * 9)));
        if (view == 4)
            img.ellipse(32, 32, rx, 9, Shade(GamePal::Gold, 6));
        else
            ClockFace(img, 32, 32, rx, 9, view);
        img.rect(31, 21, 3, 2, Shade(GamePal::Gold, 12));  // the winding crown
        return true;
    }
    if (shape >= SPR_CLOCKPROJ_BREAK1 && shape <= SPR_CLOCKPROJ_BREAK4) {
        // Glass, springs and cogs flying apart, fewer as they fall.
        const int stage = shape - SPR_CLOCKPROJ_BREAK1 + 1;
        for (int i = 0; i < 18 - stage * 3; ++i) {
            const double a = i * 2.4;
            const int r = stage * 5 + int(Noise(i, stage, 71) % 5);
            const int x = 32 + int(std::cos(a) * r), y = 32 + int(std::sin(a) * r) + stage * 2;
            img.disc(x, y, i % 3 == 0 ? 2 : 1, i % 2 ? Shade(GamePal::Gold, 10) : Shade(GamePal::Stone, 14));
        }
        return true;
    }
    return false;
}

SPRITE_ART(grendahl)
{
    if (shape >= SPR_GRENDAHL_CHAIN_W1 && shape <= SPR_GRENDAHL_CHAIN_W4) {
        GrendahlUp(img, shape - SPR_GRENDAHL_CHAIN_W1, true, 0);
        return true;
    }
    if (shape >= SPR_GRENDAHL_CHAIN_STRIKE1 && shape <= SPR_GRENDAHL_CHAIN_STRIKE3) {
        GrendahlUp(img, 0, true, shape - SPR_GRENDAHL_CHAIN_STRIKE1 + 1);
        return true;
    }
    if (shape >= SPR_GRENDAHL_BATTON_W1 && shape <= SPR_GRENDAHL_BATTON_W4) {
        GrendahlUp(img, shape - SPR_GRENDAHL_BATTON_W1, false, 0);
        return true;
    }
    if (shape >= SPR_GRENDAHL_BATTON_STRIKE1 && shape <= SPR_GRENDAHL_BATTON_STRIKE4) {
        GrendahlUp(img, 0, false, shape - SPR_GRENDAHL_BATTON_STRIKE1 + 1);
        return true;
    }
    // Changing weapons: the one in hand goes to his belt, the other comes up.
    if (shape >= SPR_GRENDAHL_GETBATTON1 && shape <= SPR_GRENDAHL_GETBATTON6) {
        const int i = shape - SPR_GRENDAHL_GETBATTON1;
        GrendahlUp(img, 0, i < 3, 0);
        img.rect(26, 36, 13, 3, Shade(GamePal::Steel, 7 + i));  // the chain stowed
        return true;
    }
    if (shape >= SPR_GRENDAHL_GETCHAIN2 && shape <= SPR_GRENDAHL_GETCHAIN6) {
        const int i = shape - SPR_GRENDAHL_GETCHAIN2 + 1;
        GrendahlUp(img, 0, i >= 3, 0);
        img.rect(26, 36, 13, 3, Shade(GamePal::Wood, 3 + i));  // the baton stowed
        return true;
    }
    if (FallSet(shape, SPR_GRENDAHL_CHAIN_DIE1, 4, SPR_GRENDAHL_CHAIN_DEAD, img,
                [](Image& up) { GrendahlUp(up, 0, true, 0); }))
        return true;
    return FallSet(shape, SPR_GRENDAHL_BATTON_DIE1, 3, SPR_GRENDAHL_BATTON_DEAD, img,
                   [](Image& up) { GrendahlUp(up, 0, false, 0); });
}

SPRITE_ART(ombrel)
{
    if (shape >= SPR_UBER_W1 && shape <= SPR_UBER_W4) {
        OmbrelUp(img, shape - SPR_UBER_W1, false, 0);
        return true;
    }
    if (shape == SPR_UBER_SHOOT1 || shape == SPR_UBER_SHOOT2) {
        OmbrelUp(img, 0, true, shape == SPR_UBER_SHOOT1 ? 2 : 0);
        return true;
    }
    return FallSet(shape, SPR_UBER_DIE1, 4, SPR_UBER_DEAD, img, [](Image& up) { OmbrelUp(up, 0, false, 0); });
}

SPRITE_ART(gravmud)
{
    if (shape >= SPR_GRAVMUDSPAWN_W1 && shape <= SPR_GRAVMUDSPAWN_W4) {
        Gravmud(img, shape - SPR_GRAVMUDSPAWN_W1, 1, 0);
        return true;
    }
    if (shape >= SPR_GRAVMUDSPAWN_SHOOT1 && shape <= SPR_GRAVMUDSPAWN_SHOOT3) {
        Gravmud(img, 0, 2 + (shape - SPR_GRAVMUDSPAWN_SHOOT1), 0);
        return true;
    }
    if (shape >= SPR_GRAVMUDSPAWN_DIE0 && shape <= SPR_GRAVMUDSPAWN_DEAD) {
        const int sink = shape - SPR_GRAVMUDSPAWN_DIE0;  // 0..5, the last a puddle
        Gravmud(img, 0, sink < 2 ? 3 : 0, std::min(sink, 5));
        return true;
    }
    return false;
}

SPRITE_ART(car)
{
    if (shape >= SPR_TRANS_W1 && shape <= SPR_TRANS_W4) {
        Car(img, shape - SPR_TRANS_W1, 0, 0);
        return true;
    }
    if (shape >= SPR_TRANS_SHOOT1 && shape <= SPR_TRANS_SHOOT3) {
        Car(img, 0, shape - SPR_TRANS_SHOOT1, 0);
        return true;
    }
    if (shape >= SPR_TRANS_DIE1 && shape <= SPR_TRANS_DIE3) {
        Car(img, 0, 0, shape - SPR_TRANS_DIE1 + 1);
        return true;
    }
    if (shape == SPR_TRANS_DEAD) {
        Wreck(img, GamePal::Green);
        return true;
    }
    return false;
}

SPRITE_ART(helicopter)
{
    if (shape >= SPR_DEATH_W1 && shape <= SPR_DEATH_W4) {
        Helicopter(img, shape - SPR_DEATH_W1, 0, 0);
        return true;
    }
    if (shape >= SPR_DEATH_SHOOT1 && shape <= SPR_DEATH_SHOOT4) {
        const int i = shape - SPR_DEATH_SHOOT1;
        Helicopter(img, i, i % 2 ? 0 : (i == 0 ? -1 : 1), 0);
        return true;
    }
    if (shape >= SPR_DEATH_DIE1 && shape <= SPR_DEATH_DIE6) {
        Helicopter(img, shape - SPR_DEATH_DIE1, 0, shape - SPR_DEATH_DIE1 + 1);
        return true;
    }
    if (shape == SPR_DEATH_DEAD) {
        Wreck(img, GamePal::Steel);
        return true;
    }
    return false;
}

} // namespace
