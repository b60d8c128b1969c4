// The yard's things: breakable props, rolling barrels in eight views, barrel
// holders, the guard bed, the guard trucks, the rising metal block and the
// toxic pool.
#include <cmath>
#include <cstdlib>

#include "engine/tq_sprites.h"
#include "tools/sprites_art.h"

namespace {

using databuild::Image;
using databuild::Noise;
using GamePal::Ramp;
using GamePal::Shade;

// ---- Barrels ---------------------------------------------------------------------

// A barrel lying on its side, its axis turned `view` eighths of a turn from
// across the view; `roll` shifts the staves so that two frames roll.
void LyingBarrel(Image& img, Ramp ramp, int view, int roll)
{
    const double a = view * 3.14159265 / 4;
    const int half = 4 + int(std::lround(18 * std::fabs(std::cos(a))));  // half the body's length
    const int cap = 2 + int(std::lround(10 * std::fabs(std::sin(a))));   // width of the end seen
    const int cx = 32, top = 38, h = 24;
    img.ellipse(cx, 61, half + cap, 2, Shade(GamePal::Grey, 2));  // shadow
    for (int y = 0; y < h; ++y) {
        const int shade = 12 - std::abs(y - 8) / 2;
        img.rect(cx - half, top + y, 2 * half, 1, Shade(ramp, shade));
    }
    // Staves or ribs run along the body and turn past as it rolls.
    for (int k = 0; k < 4; ++k) {
        const int y = top + 2 + (k * 6 + roll * 3) % h;
        img.rect(cx - half, y, 2 * half, 1, Shade(ramp, 5));
    }
    // Two hoops round it.
    for (int side : {-1, 1})
        img.rect(cx + side * half / 2, top, 2, h, Shade(GamePal::Steel, 4));
    // The end toward the viewer: a lid with its rim.
    const int ex = (view % 4 < 2) ? cx + half : cx - half;
    img.ellipse(ex, top + h / 2, cap, h / 2, Shade(ramp, 9));
    img.ellipse(ex, top + h / 2, std::max(1, cap - 2), h / 2 - 2, Shade(ramp, 13));
}

// The wooden stand of a holder, with the barrel laid in it or not.
void Holder(Image& img, Ramp ramp, bool full)
{
    for (int x : {14, 46}) {
        img.line(x - 6, 62, x, 40, Shade(GamePal::Wood, 6));
        img.line(x + 6, 62, x, 40, Shade(GamePal::Wood, 6));
    }
    img.rect(10, 40, 44, 3, Shade(GamePal::Wood, 9));
    if (full) {
        for (int y = 0; y < 22; ++y)
            img.rect(12, 18 + y, 40, 1, Shade(ramp, 12 - std::abs(y - 7) / 2));
        img.rect(20, 18, 2, 22, Shade(GamePal::Steel, 4));
        img.rect(42, 18, 2, 22, Shade(GamePal::Steel, 4));
        img.ellipse(52, 29, 4, 11, Shade(ramp, 13));
    }
}

// Pieces flying apart, further at each stage; the last stage lies flat.
void Pieces(Image& img, Ramp ramp, int stage, int stages, unsigned seed)
{
    const int spread = 6 + stage * 22 / stages;
    const int lift = stage == stages ? 0 : (stages - stage) * 14 / stages;
    for (int i = 0; i < 14; ++i) {
        const int dx = int(Noise(i, stage, seed) % (2 * spread + 1)) - spread;
        const int y = 62 - lift - int(Noise(stage, i, seed) % (lift + 4));
        const int w = 3 + int(Noise(i, i, seed) % 5);
        img.rect(32 + dx - w / 2, y - 2, w, 3, Shade(ramp, 6 + int(Noise(i, seed, stage) % 7)));
    }
}

// ---- Props -------------------------------------------------------------------------

// An upright can: body, bands and a lid.
void Can(Image& img, Ramp ramp, int width, int height, bool lid)
{
    const int x = 32 - width / 2, top = 63 - height;
    img.ellipse(32, 62, width / 2 + 2, 2, Shade(GamePal::Grey, 2));
    for (int i = 0; i < width; ++i) {
        const int shade = 13 - std::abs(i - width / 3) * 8 / width;
        img.rect(x + i, top, 1, height, Shade(ramp, shade));
    }
    for (int y = top + 6; y < 62; y += 9)
        img.rect(x, y, width, 2, Shade(ramp, 5));
    if (lid) {
        img.ellipse(32, top, width / 2 + 2, 3, Shade(GamePal::Steel, 10));
        img.rect(29, top - 5, 6, 3, Shade(GamePal::Steel, 8));
    }
}

// A standing drum with a band of warning colour.
void Drum(Image& img, Ramp body, Ramp band, bool skull)
{
    Can(img, body, 28, 40, false);
    img.ellipse(32, 23, 14, 3, Shade(body, 14));
    img.rect(18, 36, 28, 8, Shade(band, 12));
    if (skull) {
        img.disc(32, 39, 3, Shade(GamePal::Grey, 2));
        img.rect(31, 42, 3, 2, Shade(GamePal::Grey, 2));
    } else {
        for (int x = 20; x < 44; x += 6)
            img.line(x, 43, x + 4, 37, Shade(GamePal::Grey, 2));
    }
}

// A can with a fire inside; the two frames flicker.
void FireCan(Image& img, int frame)
{
    Can(img, GamePal::Steel, 26, 32, false);
    for (int i = 0; i < 7; ++i) {
        const int h = 8 + int(Noise(i, frame, 21) % 12);
        const int x = 22 + i * 3;
        for (int y = 0; y < h; ++y)
            img.rect(x, 30 - y, 3, 1, GamePal::Fire + std::max(0, 7 - y * 8 / (h + 1)));
    }
}

// A shopping trolley: basket, handle and wheels; `side` seen end-on.
void Trolley(Image& img, bool side, Ramp ramp)
{
    const int w = side ? 18 : 40, x = 32 - w / 2;
    img.frame(x, 26, w, 20, Shade(ramp, 11));
    for (int gx = x + 4; gx < x + w; gx += 5)
        img.line(gx, 26, gx, 45, Shade(ramp, 8));
    for (int gy = 31; gy < 46; gy += 5)
        img.line(x, gy, x + w - 1, gy, Shade(ramp, 8));
    img.line(x + w - 1, 26, x + w + 5, 18, Shade(ramp, 12));
    img.rect(x + 2, 46, w - 4, 2, Shade(ramp, 9));
    for (int wx : {x + 3, x + w - 4})
        img.disc(wx, 59, 3, Shade(GamePal::Grey, 3));
    img.line(x + 3, 48, x + 3, 56, Shade(ramp, 9));
    img.line(x + w - 4, 48, x + w - 4, 56, Shade(ramp, 9));
}

// Litter on the floor after a prop is gone.
void Debris(Image& img, Ramp ramp, unsigned seed)
{
    img.ellipse(32, 61, 20, 2, Shade(GamePal::Grey, 2));
    for (int i = 0; i < 18; ++i) {
        const int x = 14 + int(Noise(i, 0, seed) % 36);
        img.rect(x, 57 + int(Noise(0, i, seed) % 5), 2 + int(Noise(i, i, seed) % 4), 2,
                 Shade(ramp, 5 + int(Noise(i, 3, seed) % 8)));
    }
}

// ---- Bed, trucks, block, pool -------------------------------------------------------

// The bed frame with a blanket over `sleepers` (0..2) guards; `breath` lifts it.
void Bed(Image& img, int sleepers, int breath)
{
    img.rect(4, 44, 56, 10, Shade(GamePal::Wood, 7));                 // frame
    img.rect(4, 54, 3, 8, Shade(GamePal::Wood, 5));
    img.rect(57, 54, 3, 8, Shade(GamePal::Wood, 5));
    img.rect(4, 30, 4, 24, Shade(GamePal::Wood, 8));                  // head board
    img.rect(6, 38, 54, 7, Shade(GamePal::Grey, 13));                 // mattress
    for (int s = 0; s < sleepers; ++s) {
        const int y = 36 - breath - s * 5;
        img.disc(14, y - 2 + s * 3, 4, Shade(GamePal::Skin, 10));     // head on the pillow
        img.rect(18, y - s, 40, 8, Shade(GamePal::Green, 8 + s * 2)); // blanket over the body
    }
}

// A guard sitting up in the bed (`others` still asleep beside him).
void BedWaking(Image& img, int others)
{
    Bed(img, others, 0);
    img.rect(20, 18, 10, 20, Shade(GamePal::Green, 10));  // upright body
    img.disc(25, 13, 5, Shade(GamePal::Skin, 11));
    img.rect(29, 24, 10, 3, Shade(GamePal::Green, 9));    // arm reaching out
}

// A truck seen from the side; its back door closed (0), half open (1), open
// with a guard in it (2) or open and empty (3).
void Truck(Image& img, int door)
{
    img.rect(2, 14, 42, 38, Shade(GamePal::Moss, 8));   // cargo box
    img.frame(2, 14, 42, 38, Shade(GamePal::Moss, 4));
    img.rect(44, 28, 18, 24, Shade(GamePal::Moss, 10)); // cab
    img.rect(48, 31, 11, 9, uint8_t(GamePal::Sky + 3)); // window
    img.rect(2, 50, 60, 4, Shade(GamePal::Grey, 4));
    for (int wx : {12, 52})
        img.disc(wx, 56, 6, Shade(GamePal::Grey, 2));
    if (door == 0)
        return;
    img.rect(10, 18, 24, 30, Shade(GamePal::Grey, 1));  // the dark inside
    if (door == 1)
        img.rect(10, 18, 12, 30, Shade(GamePal::Moss, 6));
    if (door == 2) {
        img.disc(22, 26, 4, Shade(GamePal::Skin, 10));
        img.rect(18, 30, 9, 18, Shade(GamePal::Green, 9));
    }
}

// The back of a truck filling a wall face.
void TruckWall(Image& img, int door)
{
    img.shadedRect(0, 0, 64, 64, GamePal::Moss, 8, 41);
    img.rect(6, 4, 52, 50, Shade(GamePal::Moss, 5));
    img.rect(0, 54, 64, 10, Shade(GamePal::Grey, 3));
    for (int x : {4, 54})
        img.rect(x, 56, 6, 6, Shade(GamePal::Red, 10));  // rear lights
    if (door == 0) {
        img.rect(31, 4, 2, 50, Shade(GamePal::Moss, 3));
        img.rect(26, 26, 3, 6, Shade(GamePal::Steel, 10));
        img.rect(35, 26, 3, 6, Shade(GamePal::Steel, 10));
        return;
    }
    img.rect(8, 6, 48, 48, Shade(GamePal::Grey, 1));
    if (door == 1) {
        img.disc(32, 22, 6, Shade(GamePal::Skin, 10));
        img.rect(25, 28, 14, 26, Shade(GamePal::Green, 9));
    }
}

// The block at height `h` out of 56 pixels; its posts at the corners keep
// its outline solid from the floor up.
void MetalBlock(Image& img, int h)
{
    img.rect(4, 60, 56, 4, Shade(GamePal::Steel, 5));  // the floor plate
    if (h <= 0)
        return;
    img.shadedRect(8, 60 - h, 48, h, GamePal::Steel, 10, 53);
    img.rect(8, 60 - h, 6, h, Shade(GamePal::Steel, 5));
    img.rect(50, 60 - h, 6, h, Shade(GamePal::Steel, 5));
    for (int y = 64 - h; y < 60; y += 8)
        img.rect(14, y, 36, 1, Shade(GamePal::Steel, 7));
}

void ToxicPool(Image& img)
{
    img.ellipse(32, 59, 26, 4, Shade(GamePal::Green, 6));
    img.ellipse(30, 59, 18, 3, Shade(GamePal::Green, 11));
    for (int i = 0; i < 6; ++i)
        img.disc(14 + int(Noise(i, 1, 61) % 36), 58 + int(Noise(1, i, 61) % 3), 1, Shade(GamePal::Green, 15));
}

} // namespace

SPRITE_ART(yard)
{
    if (shape >= SPR_TINBARREL_1 && shape < SPR_TINBARREL_1 + 8) {
        LyingBarrel(img, GamePal::Steel, shape - SPR_TINBARREL_1, 0);
        return true;
    }
    if (shape >= SPR_WOODBARREL_1 && shape < SPR_WOODBARREL_1 + 8) {
        LyingBarrel(img, GamePal::Wood, shape - SPR_WOODBARREL_1, 0);
        return true;
    }
    if (shape >= SPR_WOODBARRELANI_1 && shape < SPR_WOODBARRELANI_1 + 8) {
        LyingBarrel(img, GamePal::Wood, shape - SPR_WOODBARRELANI_1, 1);
        return true;
    }
    if (shape >= SPR_METALBLOCK1 && shape <= SPR_METALBLOCK8) {
        MetalBlock(img, (shape - SPR_METALBLOCK1) * 14);
        return true;
    }
    switch (shape) {
    case SPR_TINBARREL_INHOLDER: Holder(img, GamePal::Steel, true); return true;
    case SPR_TINBARREL_INHOLDER_FREE: case SPR_WOODBARREL_INHOLDER_FREE: Holder(img, GamePal::Steel, false); return true;
    case SPR_WOODBARREL_INHOLDER: Holder(img, GamePal::Wood, true); return true;
    case SPR_TINBARREL_BREAK1: Pieces(img, GamePal::Steel, 1, 4, 71); return true;
    case SPR_TINBARREL_BREAK2: Pieces(img, GamePal::Steel, 2, 4, 71); return true;
    case SPR_TINBARREL_BREAK4: Pieces(img, GamePal::Steel, 3, 4, 71); return true;
    case SPR_TINBARREL_BREAK5: Pieces(img, GamePal::Steel, 4, 4, 71); return true;
    case SPR_WOODBARREL_BREAK1: Pieces(img, GamePal::Wood, 1, 3, 73); return true;
    case SPR_WOODBARREL_BREAK3: Pieces(img, GamePal::Wood, 2, 3, 73); return true;
    case SPR_WOODBARREL_BREAK4: Pieces(img, GamePal::Wood, 3, 3, 73); return true;
    case SPR_GUARDBED1: Bed(img, 2, 0); return true;
    case SPR_GUARDBED2: Bed(img, 2, 2); return true;
    case SPR_GUARDBED_WAKE1: BedWaking(img, 1); return true;
    case SPR_GUARDBED_WAKE3: BedWaking(img, 0); return true;
    case SPR_BED: Bed(img, 0, 0); return true;
    case SPR_GUARDTRUCK1: Truck(img, 0); return true;
    case SPR_GUARDTRUCK2: Truck(img, 1); return true;
    case SPR_GUARDTRUCK3: Truck(img, 2); return true;
    case SPR_GUARDTRUCK11: Truck(img, 3); return true;
    case SPR_GUARDTRUCKWALL1: TruckWall(img, 0); return true;
    case SPR_GUARDTRUCKWALL2: TruckWall(img, 1); return true;
    case SPR_GUARDTRUCKWALL6: TruckWall(img, 2); return true;
    case SPR_TOXICPOOL: ToxicPool(img); return true;
    case SPR_TRASHCAN1: Can(img, GamePal::Grey, 24, 36, true); return true;
    case SPR_TRASHCAN2_A: FireCan(img, 0); return true;
    case SPR_TRASHCAN2_B: FireCan(img, 1); return true;
    case SPR_TRASHCAN3: Can(img, GamePal::Green, 26, 32, true); return true;
    case SPR_TOXICBARREL: Drum(img, GamePal::Green, GamePal::Gold, true); return true;
    case SPR_EXPLBARREL: Drum(img, GamePal::Red, GamePal::Gold, false); return true;
    case SPR_TROLLEY2: Trolley(img, false, GamePal::Blue); return true;
    case SPR_TROLLEY_SIDE: Trolley(img, true, GamePal::Steel); return true;
    case SPR_TROLLEY2_SIDE: Trolley(img, true, GamePal::Blue); return true;
    case SPR_PROP_COLLAPSE: Pieces(img, GamePal::Steel, 2, 3, 79); return true;
    case SPR_FLOOR_DEBRIS1: Debris(img, GamePal::Grey, 83); return true;
    case SPR_FLOOR_DEBRIS2: Debris(img, GamePal::Steel, 89); return true;
    default: return false;
    }
}
