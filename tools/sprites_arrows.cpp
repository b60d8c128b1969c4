// Arrows: the kinds in flight from eight sides, the enemy's arrow, breaking
// arrows, the rose blast, the dart's cloud, the stuck sticky arrow, smoke and
// gas puffs, and the bow's frames over the view for every arrow kind.
#include <cmath>

#include "engine/tq_sprites.h"
#include "tools/sprites_art.h"

namespace {

using databuild::Image;
using GamePal::Ramp;
using GamePal::Shade;

// How one kind of arrow looks.
struct Look {
    Ramp shaft;
    int shaftShade;
    Ramp head;
    Ramp fletch;
    int length;   // pixels seen from the side
    bool glowing; // a fire or rose glow round the head
    bool blob;    // a sticky glob in place of a point
};

constexpr Look kArrow{GamePal::Wood, 9, GamePal::Steel, GamePal::Grey, 38, false, false};
constexpr Look kRose{GamePal::Wood, 8, GamePal::Red, GamePal::Red, 38, true, false};
constexpr Look kFire{GamePal::Wood, 7, GamePal::Orange, GamePal::Gold, 38, true, false};
constexpr Look kDart{GamePal::Green, 8, GamePal::Steel, GamePal::Green, 24, false, false};
constexpr Look kSticky{GamePal::Wood, 9, GamePal::Violet, GamePal::Violet, 36, false, true};
constexpr Look kDrone{GamePal::Teal, 9, GamePal::Steel, GamePal::Teal, 36, false, false};
constexpr Look kEnemy{GamePal::Grey, 4, GamePal::Steel, GamePal::Red, 38, false, false};

// One view of an arrow centred on row 32 (the height it flies at). View 0
// flies at the viewer, 4 away from him, 2 with its point to his left.
void FlyingArrow(Image& img, const Look& look, int view)
{
    const uint8_t shaft = Shade(look.shaft, look.shaftShade), shaftDark = Shade(look.shaft, look.shaftShade - 3);
    const uint8_t head = Shade(look.head, look.glowing ? 15 : 12), vane = Shade(look.fletch, 11);
    if (view == 0 || view == 4) {
        // Head-on: the point (or the nock) in a cross of vanes, nearer ones larger.
        const int r = view == 0 ? 3 : 5;
        for (int k = 1; k <= r; ++k) {
            img.set(32 - k, 32 - k, vane);
            img.set(32 + k, 32 - k, vane);
            img.set(32, 32 + k, vane);
        }
        if (view == 4) {
            img.disc(32, 32, 1, shaftDark);
            return;
        }
        if (look.glowing)
            img.disc(32, 32, 4, Shade(look.head, 8));
        img.disc(32, 32, look.blob ? 3 : 2, head);
        img.set(32, 32, Shade(look.head, 15));
        return;
    }
    const double a = view * 3.14159265358979 / 4;
    const int dir = std::sin(a) > 0 ? -1 : 1;        // the point's side: -1 left
    const double depth = std::cos(a);                 // > 0 toward the viewer
    const int half = int(std::lround(look.length / 2.0 * std::fabs(std::sin(a))));
    const int hx = 32 + dir * half, tx = 32 - dir * half;
    // Foreshortened views lean: the nearer end sits a little lower.
    const int lean = int(std::lround(depth * 3));
    const int hy = 32 + lean, ty = 32 - lean;
    img.line(tx, ty, hx, hy, shaft);
    img.line(tx, ty + 1, hx, hy + 1, shaftDark);
    // Vanes sweep back from the shaft to the tail.
    for (int k = 0; k < 2; ++k) {
        const int bx = tx + dir * (6 + 3 * k), by = ty + (hy - ty) * (6 + 3 * k) / std::max(1, 2 * half);
        img.line(bx, by, tx + dir * 3 * k, by - 3, vane);
        img.line(bx, by + 1, tx + dir * 3 * k, by + 4, Shade(look.fletch, 8));
    }
    if (look.glowing) {
        img.disc(hx, hy, 4, Shade(look.head, 6));
        img.disc(hx, hy, 3, Shade(look.head, 11));
    }
    if (look.blob) {
        img.disc(hx, hy, 3, Shade(look.head, 9));
        img.set(hx - 1, hy - 1, Shade(look.head, 14));
        return;
    }
    // A point: a small triangle ahead of the shaft.
    for (int k = 0; k < 4; ++k)
        img.rect(hx + dir * k - (dir < 0 ? 0 : 0), hy - (3 - k), 1, 2 * (3 - k) + 1, head);
    img.set(hx + dir * 3, hy, Shade(look.head, 15));
}

// Splinters flying apart and falling, frame 0 to 3.
void Breaking(Image& img, int frame)
{
    const int spread = 3 + frame * 4, drop = frame * frame * 2;
    for (int k = 0; k < 5; ++k) {
        const double a = k * 1.2566 + frame * 0.3;
        const int cx = 32 + int(std::lround(std::cos(a) * spread)), cy = 32 + drop + int(std::lround(std::sin(a) * spread / 2));
        const int dx = int(std::lround(std::cos(a + frame) * 4)), dy = int(std::lround(std::sin(a + frame) * 3));
        img.line(cx - dx, cy - dy, cx + dx, cy + dy, Shade(GamePal::Wood, 10 - frame));
    }
    if (frame < 2)
        img.disc(32, 32, 2 - frame, Shade(GamePal::Steel, 13));
}

// A burst of petals and fire, growing over the three frames.
void RoseBlast(Image& img, int frame)
{
    const int r = 8 + frame * 7;
    img.disc(32, 32, r, Shade(GamePal::Red, 7 + frame));
    img.disc(32, 32, r * 2 / 3, GamePal::Fire + 3 + frame);
    img.disc(32, 32, r / 3, GamePal::Fire + 6 + (frame > 0));
    for (int k = 0; k < 8; ++k) {
        const double a = k * 0.7854 + frame * 0.4;
        img.disc(32 + int(std::lround(std::cos(a) * r)), 32 + int(std::lround(std::sin(a) * r)), 2,
                 Shade(GamePal::Red, 12));
    }
}

// Puffs of `ramp` round the centre, lit from above; `grow` widens them.
void Puffs(Image& img, Ramp ramp, int grow, int shade, int seed)
{
    for (int k = 0; k < 6; ++k) {
        const double a = k * 1.047 + seed;
        const int r = 5 + grow;
        const int cx = 32 + int(std::lround(std::cos(a) * (4 + grow))), cy = 34 + int(std::lround(std::sin(a) * (3 + grow / 2)));
        img.disc(cx, cy, r, Shade(ramp, shade));
        img.disc(cx - 1, cy - 2, r / 2, Shade(ramp, shade + 3));
    }
}

// A thin puff that thins out: every other texel left open as it fades.
void ThinPuff(Image& img, Ramp ramp, int frame)
{
    Image puff(64, 64, GamePal::Hole);
    Puffs(puff, ramp, frame * 2, 9 - frame, frame);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x)
            if (puff.at(x, y) != GamePal::Hole && (frame < 2 || (x + y + frame) % (frame == 2 ? 2 : 3) == 0))
                img.set(x, y, puff.at(x, y));
}

// ---- The bow over the view --------------------------------------------------

enum BowFrame { kRaise, kDraw, kHold, kRelease, kLower, kBowFrames };

struct BowKind {
    int first;  // SPR_BOW_<kind>_RAISE
    Ramp bow;
    Look arrow;
    int arrows;  // nocked at once
};

constexpr BowKind kBows[] = {
    {SPR_BOW_PISTOL_RAISE, GamePal::Wood, kArrow, 1},
    {SPR_BOW_MACHINEGUN_RAISE, GamePal::Wood, kRose, 1},
    {SPR_BOW_CHAINGUN_RAISE, GamePal::Brick, kFire, 1},
    {SPR_BOW_MINISKELBIN_RAISE, GamePal::Wood, kArrow, 3},
    {SPR_BOW_DARTGUN_RAISE, GamePal::Moss, kDart, 1},
    {SPR_BOW_STICKYARROW_RAISE, GamePal::Wood, kSticky, 1},
    {SPR_BOW_DRONEARROW_RAISE, GamePal::Teal, kDrone, 1},
};

// The bow held across the bottom of the view, the arrow pointing ahead (up
// the picture). `lift` moves the bow down, `pull` draws the string back,
// `tilt` lowers its right end.
void Bow(Image& img, const BowKind& kind, int lift, int pull, int tilt, bool nocked, bool quiver)
{
    const int baseY = 40 + lift;
    const int bend = pull / 3;
    int leftX = 10, leftY = baseY + 14, rightX = 53, rightY = baseY + 14 + tilt;
    for (int i = 0; i <= 43; ++i) {
        const int x = 10 + i;
        const int off = i - 21;
        const int y = baseY + (off * off) * (12 + bend) / 441 - bend + tilt * i / 43;
        img.rect(x, y, 1, 4, Shade(kind.bow, 8 + (i & 1) + (i > 18 && i < 25 ? 3 : 0)));
    }
    const int nockX = 32, nockY = baseY + 4 + pull + tilt / 2;
    const uint8_t string = Shade(GamePal::Grey, 14);
    if (quiver) {
        img.line(leftX, leftY, nockX, nockY + 1, string);
        img.line(rightX, rightY, nockX + 1, nockY - 1, string);
    } else {
        img.line(leftX, leftY, nockX, nockY, string);
        img.line(rightX, rightY, nockX, nockY, string);
    }
    if (nocked) {
        for (int k = 0; k < kind.arrows; ++k) {
            const int dx = (k - (kind.arrows - 1) / 2) * 6;
            const int tipY = nockY - 26 + pull / 3;
            img.rect(nockX + dx - 1, tipY, 2, nockY - tipY, Shade(kind.arrow.shaft, kind.arrow.shaftShade));
            if (kind.arrow.glowing)
                img.disc(nockX + dx, tipY - 1, 3, Shade(kind.arrow.head, 9));
            if (kind.arrow.blob)
                img.disc(nockX + dx, tipY - 1, 2, Shade(kind.arrow.head, 10));
            else
                img.rect(nockX + dx - 2, tipY - 3, 4, 3, Shade(kind.arrow.head, 13));
        }
    }
    img.ellipse(nockX, std::min(63, nockY + 5), 6, 4, Shade(GamePal::Skin, 9));  // the drawing hand
    img.ellipse(32, baseY + 1, 5, 4, Shade(GamePal::Skin, 8));                  // the bow hand
}

void BowOverView(Image& img, const BowKind& kind, int frame)
{
    switch (frame) {
    case kRaise: Bow(img, kind, 12, 0, 0, false, false); break;
    case kDraw: Bow(img, kind, 0, 6, 0, true, false); break;
    case kHold: Bow(img, kind, 0, 14, 0, true, false); break;
    case kRelease: Bow(img, kind, 0, 0, 0, false, true); break;
    default: Bow(img, kind, 8, 3, 8, true, false); break;
    }
}

// The flight kinds' first views and their looks.
constexpr struct {
    int first;
    const Look* look;
} kFlights[] = {
    {SPR_ARROW_1, &kArrow},       {SPR_ROSEARROW_1, &kRose},      {SPR_FIREARROW_1, &kFire},
    {SPR_DART_1, &kDart},         {SPR_STICKYARROW_1, &kSticky},  {SPR_DRONEARROW_1, &kDrone},
    {SPR_ENEMYARROW_1, &kEnemy},  {SPR_STICKYSTUCK_1, &kSticky},
};

} // namespace

SPRITE_ART(arrows)
{
    for (const auto& f : kFlights) {
        if (shape >= f.first && shape < f.first + 8) {
            FlyingArrow(img, *f.look, shape - f.first);
            if (f.first == SPR_STICKYSTUCK_1)
                img.disc(32, 29, 1, Shade(GamePal::Red, 14));  // its blinking lamp
            return true;
        }
    }
    for (const BowKind& kind : kBows) {
        if (shape >= kind.first && shape < kind.first + kBowFrames) {
            BowOverView(img, kind, shape - kind.first);
            return true;
        }
    }
    if (shape >= SPR_ARROWBREAK_1 && shape <= SPR_ARROWBREAK_4) {
        Breaking(img, shape - SPR_ARROWBREAK_1);
        return true;
    }
    if (shape >= SPR_ROSEEXPL_1 && shape <= SPR_ROSEEXPL_3) {
        RoseBlast(img, shape - SPR_ROSEEXPL_1);
        return true;
    }
    if (shape >= SPR_DARTCLOUD_1 && shape <= SPR_DARTCLOUD_3) {
        Puffs(img, GamePal::Green, (shape - SPR_DARTCLOUD_1) * 3 + 4, 7, shape);
        return true;
    }
    if (shape >= SPR_HSMOKE_1 && shape <= SPR_HSMOKE_4) {
        ThinPuff(img, GamePal::Grey, shape - SPR_HSMOKE_1);
        return true;
    }
    if (shape >= SPR_GASSMOKE_1 && shape <= SPR_GASSMOKE_4) {
        ThinPuff(img, GamePal::Moss, shape - SPR_GASSMOKE_1);
        return true;
    }
    return false;
}
