// Ninjas in black hoods (the bow ninja in blue, a bow on his back), the
// serum soldiers in green with the serum showing through, the rocket soldier
// with his launcher, the serum container and the missile in eight views.
#include <cmath>

#include "engine/tq_sprites.h"
#include "tools/sprites_art.h"

namespace {

using databuild::Image;
using databuild::Noise;
using databuild::Outfit;
using GamePal::Ramp;
using GamePal::Shade;

// The first colour is the uniform, which Ninja also hands to Hood, so this hood is grey and the
// bow ninja's blue.
constexpr Outfit kNinja{GamePal::Grey, GamePal::Red, false, false};
constexpr Outfit kBowNinja{GamePal::Blue, GamePal::Grey, false, false};
constexpr Outfit kSoldier{GamePal::Moss, GamePal::Green, true, false};
constexpr Outfit kRocketSoldier{GamePal::Moss, GamePal::Steel, true, false};

// The soldier block's pictures (laid out as the guard's).
constexpr int kWalkStep1 = 16, kWalkStep3 = 32, kPain1 = 40, kFall1 = 41, kPain2 = 44, kBody = 45, kAim = 46,
              kFire = 47;

// A hood over the head with an eye slit, except seen from behind.
void Hood(Image& img, Ramp cloth, int view)
{
    img.ellipse(32, 11, 6, 7, Shade(cloth, 2));
    // Only view 4 goes without the slit; the mask keeps the low three bits.
    if ((view & 7) != 4)
        img.rect(28, 10, 9, 2, Shade(GamePal::Skin, 9));
}

void Ninja(Image& img, const Outfit& o, int picture, int view)
{
    // The hood is painted over the finished soldier at a fixed spot near the top. The falls (41 to
    // 43) and the body on the floor (45) therefore go without it, while the walks, both pains and
    // the aim get it.
    databuild::SoldierArt(picture, o, img);
    if (picture < kFall1 || picture == kPain2 || picture >= kAim)
        Hood(img, o.uniform, view);
}

void BowOnBack(Image& img)
{
    // The stave starts in column 22, bulges to column 26 at row 30 and is back in column 22 at row
    // 43, where the string ends.
    for (int y = 16; y < 44; ++y)
        img.set(22 + int(std::lround(4 * std::sin((y - 16) * M_PI / 28))), y, Shade(GamePal::Wood, 6));
    img.line(22, 16, 22, 43, Shade(GamePal::Grey, 12));
}

// A drawn bow held out front; `loose` is the frame the arrow leaves.
void BowDrawn(Image& img, bool loose)
{
    for (int x = 20; x < 45; ++x)
        img.set(x, 24 - int(std::lround(5 * std::sin((x - 20) * M_PI / 25))), Shade(GamePal::Wood, 7));
    // The middle of the string is pulled to row 28 while the bow is held and lies level with its
    // ends at row 24 once loosed. The arrow is drawn with the held string only.
    img.line(20, 24, 32, loose ? 24 : 28, Shade(GamePal::Grey, 13));
    img.line(32, loose ? 24 : 28, 44, 24, Shade(GamePal::Grey, 13));
    if (!loose)
        img.line(32, 28, 32, 14, Shade(GamePal::Steel, 10));
}

void Sword(Image& img, int x0, int y0, int x1, int y1)
{
    img.line(x0, y0, x1, y1, Shade(GamePal::Steel, 13));
    img.line(x0 + 1, y0, x1 + 1, y1, Shade(GamePal::Steel, 9));
    img.rect(x0 - 1, y0 - 1, 3, 3, Shade(GamePal::Gold, 8));
}

// The standing ninja scaled by (sx, sy) about his feet, raised by `lift`.
void Scaled(Image& img, double sx, double sy, int lift)
{
    // A scratch image filled with Hole lets the copy below tell his pixels from empty ones and
    // leave img alone there.
    Image up(64, 64, GamePal::Hole);
    Ninja(up, kNinja, kAim, 0);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            // Works backwards from each target pixel to its source, so stretching leaves no gaps.
            // At sx 1.15, sy 0.7 and no lift, pixel (42, 43) reads column 32 + 8 = 40 and row 63 -
            // 28 = 35.
            const int fx = 32 + int((x - 32) / sx), fy = 63 - int((63 - y + lift) / sy);
            // The range is tested before at() reads, since shrinking asks for pixels beyond the
            // source: y = 10 at sy 0.7 gives row 63 - 75 = -12.
            if (fx >= 0 && fx < 64 && fy >= 0 && fy < 64 && up.at(fx, fy) != GamePal::Hole)
                img.set(x, y, up.at(fx, fy));
        }
}

// Green serum welling up through a soldier: `stage` 0 none .. 3 most.
void SerumBlots(Image& img, int stage)
{
    // Nine blots a stage, their radii alternating between 1 + stage / 2 and one more: stage 1
    // gives 9 of radius 1 or 2, stage 4 gives 36 of radius 3 or 4.
    for (int i = 0; i < stage * 9; ++i)
        img.disc(22 + int(Noise(i, stage, 5) % 21), 14 + int(Noise(stage, i, 5) % 40), 1 + stage / 2 + i % 2,
                 Shade(GamePal::Green, 9 + i % 5));
}

void Launcher(Image& img, bool aiming, bool fire)
{
    if (aiming) {
        img.shadedRect(24, 13, 18, 6, GamePal::Steel, 5, 7);
        img.rect(40, 12, 3, 8, Shade(GamePal::Steel, 2));
        // The flash needs both flags; `fire` has no effect on a launcher carried upright.
        if (fire)
            img.disc(47, 16, 4, GamePal::Fire + 6);
    } else {
        img.shadedRect(39, 14, 5, 22, GamePal::Steel, 5, 7);
    }
}

void Container(Image& img, bool broken)
{
    if (broken) {
        img.ellipse(32, 60, 22, 3, Shade(GamePal::Green, 8));
        img.shadedRect(18, 48, 28, 13, GamePal::Steel, 4, 3);
        for (int x = 18; x < 46; x += 4)
            img.line(x, 48, x + 2, 40 + int(Noise(x, 1, 3) % 6), Shade(GamePal::Teal, 12));
        return;
    }
    img.shadedRect(20, 10, 24, 50, GamePal::Teal, 6, 9);
    img.shadedRect(23, 16, 18, 38, GamePal::Green, 9, 10);  // the serum behind glass
    for (int i = 0; i < 8; ++i)
        img.disc(26 + int(Noise(i, 2, 4) % 12), 20 + int(Noise(2, i, 4) % 30), 1, Shade(GamePal::Green, 14));
    // The bands come after the serum and its bubbles because the middle one, rows 33 to 36,
    // crosses them.
    for (int y : {10, 33, 56})
        img.shadedRect(18, y, 28, 4, GamePal::Steel, 7, 8);
    img.rect(29, 5, 6, 5, Shade(GamePal::Steel, 5));
}

// The missile as seen from view 0..7 (0: its nose toward the viewer).
void Missile(Image& img, int view)
{
    const double a = view * M_PI / 4;
    // Half the length seen from this angle: 0 end-on (views 0 and 4), 11 on the diagonals, 16
    // side-on (views 2 and 6).
    const int len = int(std::lround(std::fabs(std::sin(a)) * 16));
    // The nose points right in views 1 to 3 and left in views 5 to 7, so views 1 and 3 give the
    // same picture, as do 5 and 7.
    const int dir = std::sin(a) >= 0 ? 1 : -1;
    for (int d = -len; d <= len; ++d)
        img.disc(32 + d * dir, 32, 3, Shade(GamePal::Steel, 8 + (d > 0 ? 2 : 0)));
    img.disc(32 + len * dir, 32, 3, Shade(GamePal::Red, 9));  // the nose
    img.disc(32 - len * dir - 2 * dir, 32, 3, GamePal::Fire + 5);
    img.disc(32 - len * dir - 3 * dir, 32, 1, GamePal::Fire + 7);
    // End-on, nose and flame overlap, so the end facing the viewer is painted last: the red nose
    // in view 0, the fire in view 4.
    if (len < 4)
        img.disc(32, 32, 2, view == 0 ? Shade(GamePal::Red, 9) : GamePal::Fire + 6);
}

} // namespace

SPRITE_ART(serum)
{
    // Runs of eight shape numbers, one a view, are matched by range before the switch. The offset
    // picks both picture and view: the fifth shape here is picture 20 in view 4.
    if (shape >= SPR_NINJA_W1_1 && shape < SPR_NINJA_W1_1 + 8) {
        Ninja(img, kNinja, kWalkStep1 + shape - SPR_NINJA_W1_1, shape - SPR_NINJA_W1_1);
        return true;
    }
    if (shape >= SPR_NINJA_W2_1 && shape < SPR_NINJA_W2_1 + 8) {
        Ninja(img, kNinja, kWalkStep3 + shape - SPR_NINJA_W2_1, shape - SPR_NINJA_W2_1);
        return true;
    }
    if (shape >= SPR_NINJABOW_W1_1 && shape < SPR_NINJABOW_W1_1 + 8) {
        const int view = shape - SPR_NINJABOW_W1_1;
        if (view == 4)
            BowOnBack(img);  // behind him: seen first
        Ninja(img, kBowNinja, kWalkStep1 + view, view);
        if (view != 4)
            BowOnBack(img);
        return true;
    }
    if (shape >= SPR_VELTRANE_ROCKET_1 && shape < SPR_VELTRANE_ROCKET_1 + 8) {
        Missile(img, shape - SPR_VELTRANE_ROCKET_1);
        return true;
    }
    switch (shape) {
    case SPR_NINJA_STRIKE1:
        Ninja(img, kNinja, kAim, 0);
        Sword(img, 42, 22, 50, 4);
        return true;
    case SPR_NINJA_STRIKE2:
        // This is 46, the same picture as kAim, so the two strikes differ only in the sword.
        Ninja(img, kNinja, kFire - 1, 0);
        Sword(img, 40, 24, 14, 40);
        return true;
    case SPR_NINJA_PAIN_1: Ninja(img, kNinja, kPain1, 0); return true;
    case SPR_NINJA_PAIN_2: Ninja(img, kNinja, kPain2, 0); return true;
    case SPR_NINJA_CHOKEDIE1:
    case SPR_NINJA_CHOKEDIE2:
    case SPR_NINJA_CHOKEDIE3:
        // The three shape numbers must be consecutive, as the offset picks falls 41 to 43.
        Ninja(img, kNinja, kFall1 + shape - SPR_NINJA_CHOKEDIE1, 0);
        SerumBlots(img, 0);
        for (int i = 0; i < 6; ++i)  // the gas round him
            img.disc(20 + int(Noise(i, shape, 6) % 24), 30 + int(Noise(shape, i, 6) % 26), 3, Shade(GamePal::Moss, 10));
        return true;
    case SPR_NINJA_DIE_1: Ninja(img, kNinja, kFall1, 0); return true;
    case SPR_NINJA_DIE_4: Ninja(img, kNinja, kFall1 + 2, 0); return true;
    case SPR_NINJA_DEAD: Ninja(img, kNinja, kBody, 0); return true;
    case SPR_NINJA_LEAP1: Scaled(img, 1.15, 0.7, 0); return true;
    case SPR_NINJA_LEAP2:
        Scaled(img, 0.9, 1.1, 0);
        return true;
    case SPR_NINJA_AIRBORNE: Scaled(img, 1.0, 0.55, 14); return true;
    case SPR_NINJABOW_SHOOT1:
    case SPR_NINJABOW_SHOOT3:
        Ninja(img, kBowNinja, kAim, 0);
        BowDrawn(img, shape == SPR_NINJABOW_SHOOT3);
        return true;
    case SPR_NINJABOW_SHOOT2:
        Ninja(img, kBowNinja, kAim, 0);
        // With the string loosed BowDrawn leaves the arrow out, so it is drawn here in flight,
        // clear above the bow.
        BowDrawn(img, true);
        img.line(32, 14, 32, 2, Shade(GamePal::Steel, 12));
        return true;
    case SPR_NINJABOW_PAIN_1: Ninja(img, kBowNinja, kPain1, 0); return true;
    case SPR_NINJABOW_PAIN_2: Ninja(img, kBowNinja, kPain2, 0); return true;
    case SPR_VELTRANE_CONT: Container(img, false); return true;
    case SPR_VELTRANE_CONT_EXPL4: Container(img, true); return true;
    case SPR_VELTRANE_SOLDIER_W1:
    case SPR_VELTRANE_SOLDIER_W2:
        databuild::SoldierArt(shape == SPR_VELTRANE_SOLDIER_W1 ? kWalkStep1 : kWalkStep3, kSoldier, img);
        SerumBlots(img, 1);
        return true;
    case SPR_VELTRANE_SOLDIER_MELEE1:
    case SPR_VELTRANE_SOLDIER_MELEE2:
        databuild::SoldierArt(kAim, kSoldier, img);
        SerumBlots(img, 1);
        img.disc(shape == SPR_VELTRANE_SOLDIER_MELEE1 ? 20 : 32, shape == SPR_VELTRANE_SOLDIER_MELEE1 ? 22 : 28, 4,
                 Shade(GamePal::Skin, 7));
        return true;
    case SPR_VELTRANE_SOLDIER_DIE1: databuild::SoldierArt(kFall1, kSoldier, img); return true;
    case SPR_VELTRANE_SOLDIER_DIE2: databuild::SoldierArt(kFall1 + 1, kSoldier, img); return true;
    case SPR_VELTRANE_SOLDIER_DIE4: databuild::SoldierArt(kBody, kSoldier, img); return true;
    case SPR_VELTRANE_SOLDIER_TRANSFORM1:
    case SPR_VELTRANE_SOLDIER_TRANSFORM2:
    case SPR_VELTRANE_SOLDIER_TRANSFORM3: {
        // Stages 1 to 3 need consecutive shape numbers. They get 18, 27 and 36 blots; the last two
        // share the picture kPain2 and differ only in the serum.
        const int stage = shape - SPR_VELTRANE_SOLDIER_TRANSFORM1 + 1;
        databuild::SoldierArt(stage == 1 ? kPain1 : kPain2, kSoldier, img);
        SerumBlots(img, stage + 1);
        return true;
    }
    case SPR_VELTRANE_RSOLDIER_W1:
    case SPR_VELTRANE_RSOLDIER_W2:
        databuild::SoldierArt(shape == SPR_VELTRANE_RSOLDIER_W1 ? kWalkStep1 : kWalkStep3, kRocketSoldier, img);
        Launcher(img, false, false);
        return true;
    case SPR_VELTRANE_RSOLDIER_SHOOT1:
    case SPR_VELTRANE_RSOLDIER_SHOOT3:
        databuild::SoldierArt(kAim, kRocketSoldier, img);
        Launcher(img, true, shape == SPR_VELTRANE_RSOLDIER_SHOOT3);
        return true;
    // False means the number is not in this set; img has not been drawn on.
    default: return false;
    }
}
