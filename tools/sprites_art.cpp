/*
 * Maps a sprite shape number to a 64x64 picture painted from simple rectangles, ellipses and
 * lines. SpriteArt is the way in: it clears the canvas, tries the static rows, the guard, the
 * named shapes, the people and the weapon overlays in that order, and then asks the drawers that
 * other source files registered. The small drawers share no state beyond the image they are
 * handed; they paint from back to front, so a later call covers an earlier one and the order of
 * calls decides what is visible. GamePal::Hole marks an empty pixel and is also painted on purpose
 * to cut holes. The one lasting piece of state is the list behind Drawers(), filled by the
 * registrars' constructors.
 */
#include "tools/sprites_art.h"

#include <cstring>
#include <vector>

#include "engine/tq_sprites.h"

namespace databuild {
namespace {

using GamePal::Ramp;
using GamePal::Shade;

} // namespace

// The mask wraps any direction into 0..7, so 8 counts as 0 and -1 as 7. The split is uneven: three
// directions show the front, two each side and only one the back.
View ViewOf(int dir)
{
    switch (dir & 7) {
    case 0: case 1: case 7: return View::Front;
    case 2: case 3: return View::Right;
    case 4: return View::Back;
    default: return View::Left;
    }
}

// A standing or walking figure, feet on row 62.
void Figure(Image& img, const Outfit& o, View view, int step, bool aiming, int flash)
{
    const uint8_t skin = Shade(GamePal::Skin, 9), skinDark = Shade(GamePal::Skin, 6);
    // Steps 0 and 2 are the legs-together pose, 1 and 3 are opposite strides. The step is masked
    // with 3, so a running counter such as 5 is drawn as step 1.
    const int swing[4] = {0, 3, 0, -3};
    int s = swing[step & 3];
    bool side = view == View::Right || view == View::Left;
    int facing = view == View::Left ? -1 : 1;

    // legs and boots
    if (side) {
        // From the side the legs move by opposite amounts: at step 1 (s = 3) one starts at column
        // 32 and the other at 26.
        img.shadedRect(29 + s, 39, 6, 19, o.uniform, 5, 3);
        img.shadedRect(29 - s, 39, 6, 19, o.uniform, 4, 4);
        // The one-column shift makes the toe point the way the figure faces: the boot is 8 wide
        // against the leg's 6, so it sticks out two columns in front and none behind.
        img.rect(28 + s + (facing > 0 ? 1 : -1), 57, 8, 5, Shade(GamePal::Grey, 2));
        img.rect(28 - s + (facing > 0 ? 1 : -1), 57, 8, 5, Shade(GamePal::Grey, 3));
    } else {
        // From the front or back a stride cannot show sideways, so the sign of s picks a leg to
        // lift. The leg starts a row higher and is a row taller, which keeps its lower end at row
        // 57, while its boot moves up two rows.
        img.shadedRect(26, 39 - (s > 0 ? 1 : 0), 6, 19 + (s > 0 ? 1 : 0), o.uniform, 5, 3);
        img.shadedRect(33, 39 - (s < 0 ? 1 : 0), 6, 19 + (s < 0 ? 1 : 0), o.uniform, 5, 4);
        img.rect(25, 57 - (s > 0 ? 2 : 0), 7, 5, Shade(GamePal::Grey, 2));
        img.rect(33, 57 - (s < 0 ? 2 : 0), 7, 5, Shade(GamePal::Grey, 2));
    }
    // torso, belt
    int tx = side ? 27 : 24, tw = side ? 11 : 17;
    img.shadedRect(tx, 19, tw, 20, o.uniform, 8, 5);
    img.rect(tx, 36, tw, 2, Shade(GamePal::Grey, 3));
    if (!side && view == View::Front)
        img.rect(31, 36, 3, 2, Shade(GamePal::Gold, 12));
    img.rect(tx, 19, tw, 2, Shade(o.trim, 10));  // collar / shoulders
    // arms
    if (side) {
        if (aiming) {
            img.shadedRect(facing > 0 ? 32 : 20, 22, 12, 4, o.uniform, 7, 6);
        } else {
            // The arm swings against the first leg. Integer division rounds toward zero, so
            // strides of 3 and -3 move it by one column each way, to 29 and 31.
            img.shadedRect(30 - s / 2, 21, 5, 15, o.uniform, 6, 6);
            img.rect(30 - s / 2, 35, 5, 3, skin);
        }
    } else {
        // Only the front view has an aiming pose of its own; an aiming figure seen from the back
        // falls through to the hanging arms.
        if (aiming && view == View::Front) {
            img.shadedRect(20, 21, 4, 9, o.uniform, 7, 6);
            img.shadedRect(41, 21, 4, 9, o.uniform, 7, 6);
            img.rect(23, 28, 19, 3, o.uniform);
            img.rect(30, 27, 5, 4, skin);
        } else {
            img.shadedRect(20, 20 + (s > 0 ? 1 : 0), 4, 15, o.uniform, 7, 6);
            img.shadedRect(41, 20 + (s < 0 ? 1 : 0), 4, 15, o.uniform, 6, 6);
            img.rect(20, 35, 4, 3, skin);
            img.rect(41, 35, 4, 3, skin);
        }
    }
    // head
    img.ellipse(32, 12, 5, 6, skin);
    // The hair reuses the exact ellipse of the head, so it hides the whole face. Change one and
    // the other must follow, or skin shows round the edge.
    if (view == View::Back)
        img.ellipse(32, 12, 5, 6, Shade(GamePal::Wood, 4));  // hair
    else if (view == View::Front) {
        img.set(30, 12, Shade(GamePal::Grey, 1));
        img.set(34, 12, Shade(GamePal::Grey, 1));
        img.rect(31, 16, 3, 1, skinDark);
    } else {
        // In profile the single eye and the nose are offset by `facing`, three and five columns
        // from the head's centre; the nose therefore sits on the edge of the 5-wide radius.
        img.set(32 + 3 * facing, 12, Shade(GamePal::Grey, 1));
        img.set(32 + 5 * facing, 13, skinDark);
    }
    img.rect(27, 17, 11, 2, skinDark);  // neck shadow
    // Painted after the head so that it covers the crown and leaves the eyes at row 12 free.
    if (o.helmet) {
        img.ellipse(32, 9, 6, 4, Shade(o.trim, 8));
        img.rect(26, 9, 13, 2, Shade(o.trim, 5));
    }
    // weapon
    if (o.armed) {
        const uint8_t metal = Shade(GamePal::Steel, 3), hi = Shade(GamePal::Steel, 8);
        if (side) {
            // The aimed gun overlaps the end of the outstretched arm: facing right the arm covers
            // columns 32..43 and the gun 40..49. Facing left they are 20..31 and 14..23.
            int gx = aiming ? (facing > 0 ? 40 : 14) : (facing > 0 ? 34 : 20);
            int gy = aiming ? 21 : 30;
            img.rect(gx, gy, 10, 3, metal);
            img.rect(gx, gy, 10, 1, hi);
            if (flash)
                img.disc(facing > 0 ? gx + 12 : gx - 2, gy + 1, 2 + flash, GamePal::Fire + 5);
        } else if (view == View::Front) {
            if (aiming) {
                img.rect(30, 24, 5, 6, metal);
                img.disc(32, 25, 1, Shade(GamePal::Grey, 0));
                if (flash) {
                    // The wide disc must come before the narrow one, which forms the hot core.
                    // With flash 2 the radii are 5 and 3.
                    img.disc(32, 24, 3 + flash, GamePal::Fire + 4);
                    img.disc(32, 24, 1 + flash, GamePal::Fire + 7);
                }
            } else {
                img.rect(42, 30, 3, 10, metal);
            }
        }
    }
}

namespace {

// A collapsing figure: the standing one squashed towards the floor and tipped.
void Falling(Image& img, const Outfit& o, int stage)
{
    // The figure is painted on a scratch canvas first, because its rows are then resampled into
    // `img`.
    Image upright(64, 64, GamePal::Hole);
    Figure(upright, o, View::Front, 0, false, 0);
    // Stages 1, 2 and 3 give heights of 52, 40 and 28 rows. The stage must stay below 6, where the
    // height would turn negative and nothing of the figure would be copied.
    int height = 64 - stage * 12;
    for (int y = 0; y < height; y++) {
        // Picks the nearest source row: at stage 3, row 14 of 28 reads row 32 of the upright
        // figure.
        int sy = y * 64 / height;
        // The tilt is largest at the head and fades to nothing at the floor. At stage 3 the top
        // row moves 28 * 3 / 8 = 10 columns right; the figure reaches column 44 at most, so it
        // ends by column 54.
        int shear = (height - y) * stage / 8;
        for (int x = 0; x < 64; x++) {
            uint8_t c = upright.at(x, sy);
            // Only painted pixels are copied, and adding 64 - height keeps the last row on the
            // bottom of the canvas at any stage.
            if (c != GamePal::Hole)
                img.set(x + shear, 64 - height + y, c);
        }
    }
    for (int i = 0; i < stage * 4; i++)
        img.set(24 + static_cast<int>(Noise(i, stage, 9) % 18), 64 - height + 20 + static_cast<int>(Noise(stage, i, 9) % 16),
                Shade(GamePal::Red, 5 + i % 4));
}

// Lies with the head to the left. The pool is painted first so that the body covers its middle; of
// the outfit only the uniform, the helmet flag and the trim matter, not `armed`.
void Corpse(Image& img, const Outfit& o)
{
    img.ellipse(32, 60, 24, 3, Shade(GamePal::Red, 3));  // blood
    img.shadedRect(18, 53, 26, 6, o.uniform, 6, 2);
    img.shadedRect(44, 55, 10, 4, o.uniform, 4, 2);
    img.ellipse(13, 56, 5, 4, Shade(GamePal::Skin, 8));
    if (o.helmet)
        img.ellipse(9, 55, 3, 4, Shade(o.trim, 7));
}

} // namespace

// `i` is expected in 0..48. Nothing rejects other values: a negative one is drawn as a standing
// view and anything above 48 as an aiming figure.
void SoldierArt(int i, const Outfit& o, Image& img)
{
    if (i < 8) {
        Figure(img, o, ViewOf(i), 0, false, 0);
    } else if (i < 40) {
        // The walking block is grouped by step, with eight views in each: picture 21 gives 13,
        // hence direction 5 (left) at step 1.
        Figure(img, o, ViewOf((i - 8) % 8), (i - 8) / 8, false, 0);
    } else if (i == 40 || i == 44) {  // the two pains
        // The pain pictures use strides 1 and 3, so the two have opposite legs lifted.
        Figure(img, o, View::Front, i == 40 ? 1 : 3, false, 0);
        img.disc(30, 26, 3, Shade(GamePal::Red, 8));
    } else if (i >= 41 && i <= 43) {
        Falling(img, o, i - 40);
    } else if (i == 45) {
        Corpse(img, o);
    } else {  // aim, fire, aim
        // Pictures 46 and 48 come out identical; 47 alone adds the muzzle flash, which needs an
        // armed outfit to show.
        Figure(img, o, View::Front, 0, true, i == 47 ? 2 : 0);
    }
}

namespace {

void Lamp(Image& img, Ramp glow)
{
    // The rod starts at row 0 so that the lamp hangs from the ceiling. The glowing part comes
    // last, or the shade would hide it.
    img.rect(31, 0, 2, 10, Shade(GamePal::Steel, 4));
    img.ellipse(32, 13, 9, 4, Shade(GamePal::Steel, 7));
    img.rect(23, 13, 19, 1, Shade(GamePal::Steel, 3));
    img.ellipse(32, 15, 5, 2, Shade(glow, 15));
    img.set(32, 15, GamePal::Fire + 7);
}

void StreetLight(Image& img)
{
    img.shadedRect(30, 10, 4, 52, GamePal::Steel, 6, 1);
    img.rect(26, 60, 12, 3, Shade(GamePal::Steel, 3));
    img.rect(26, 6, 12, 5, Shade(GamePal::Steel, 5));
    img.ellipse(32, 12, 4, 2, Shade(GamePal::Gold, 15));
}

// `base` is the middle brightness of the side. The hoops go four shades below it, so it should not
// drop under 4; the callers here pass 6 to 10.
void Barrel(Image& img, Ramp ramp, int base)
{
    for (int x = 18; x < 46; x++) {
        int d = x - 32;
        // Brightness falls with the square of the distance from the centre, which makes the flat
        // strip look round: base + 3 at column 32, base - 1 at column 18. The extra step beyond d
        // = 6 darkens the right side, to base - 2 at column 45.
        int s = base + 3 - (d * d) / 40 - (d > 6 ? 1 : 0);
        for (int y = 32; y < 62; y++)
            img.set(x, y, Shade(ramp, s + static_cast<int>(Noise(x, y, 4) % 2)));
    }
    for (int y : {34, 46, 58})
        img.rect(18, y, 28, 2, Shade(ramp, base - 4));
    // Two nested ellipses form the lid; the darker inner one leaves a bright rim.
    img.ellipse(32, 32, 14, 3, Shade(ramp, base + 2));
    img.ellipse(32, 32, 11, 2, Shade(ramp, base - 3));
}

void Column(Image& img, Ramp ramp)
{
    for (int x = 22; x < 42; x++) {
        // The highlight is centred on column 30, left of the shaft's middle, so the right edge is
        // darker: shade 1 at column 41 against 6 at column 22, before the noise adds up to one.
        int d = x - 30;
        for (int y = 0; y < 64; y++)
            img.set(x, y, Shade(ramp, 11 - d * d / 12 + static_cast<int>(Noise(x, y, 2) % 2)));
    }
    img.shadedRect(18, 0, 28, 5, ramp, 8, 3);
    img.shadedRect(18, 58, 28, 6, ramp, 7, 3);
}

void Table(Image& img, Ramp ramp)
{
    img.shadedRect(10, 40, 44, 5, ramp, 10, 2);
    img.shadedRect(12, 45, 4, 17, ramp, 6, 2);
    img.shadedRect(48, 45, 4, 17, ramp, 5, 2);
    // A dark strip over the last row of the top and the first row below it, which also shades the
    // upper end of the legs.
    img.rect(14, 44, 36, 2, Shade(ramp, 3));
}

void Plant(Image& img, bool bare)
{
    img.shadedRect(26, 52, 12, 10, GamePal::Brick, 8, 1);  // pot
    img.rect(30, 30, 3, 24, Shade(GamePal::Wood, 5));
    if (bare) {
        img.line(31, 36, 20, 24, Shade(GamePal::Wood, 4));
        img.line(31, 32, 42, 20, Shade(GamePal::Wood, 4));
        return;
    }
    // Leaves are scattered round the upper stem, with centres in columns 22..41 and rows 18..35,
    // and painted after it so that they hide it.
    for (int i = 0; i < 9; i++) {
        int x = 22 + static_cast<int>(Noise(i, 1, 3) % 20), y = 18 + static_cast<int>(Noise(i, 2, 3) % 18);
        img.ellipse(x, y, 6, 4, Shade(GamePal::Green, 5 + i % 6));
    }
}

void Crate(Image& img, int size)
{
    // Centres the box and keeps its last row at 61 whatever the size: 28 gives columns 18..45 and
    // rows 34..61.
    int x = 32 - size / 2, y = 62 - size;
    img.shadedRect(x, y, size, size, GamePal::Wood, 9, 5);
    img.frame(x, y, size, size, Shade(GamePal::Wood, 4));
    img.line(x, y, x + size - 1, y + size - 1, Shade(GamePal::Wood, 5));
    img.line(x + size - 1, y, x, y + size - 1, Shade(GamePal::Wood, 5));
}

void Key(Image& img, Ramp ramp)
{
    img.disc(26, 52, 5, Shade(ramp, 12));
    // Painting Hole over the disc turns it into a ring one can see through, so this has to follow
    // the disc.
    img.disc(26, 52, 2, GamePal::Hole);
    img.rect(30, 51, 14, 3, Shade(ramp, 11));
    img.rect(40, 54, 2, 3, Shade(ramp, 9));
    img.rect(37, 54, 2, 2, Shade(ramp, 9));
}

void Treasure(Image& img, int kind)
{
    const uint8_t gold = Shade(GamePal::Gold, 12), dark = Shade(GamePal::Gold, 7);
    switch (kind & 3) {
    case 0:  // cross
        img.rect(30, 38, 5, 24, gold);
        img.rect(24, 44, 17, 5, gold);
        img.rect(34, 38, 1, 24, dark);
        break;
    case 1:  // chalice
        img.ellipse(32, 44, 8, 6, gold);
        // Erases the upper half of the ellipse to leave an open bowl. The stem and foot are
        // painted afterwards.
        img.rect(24, 38, 17, 6, GamePal::Hole);
        img.rect(31, 48, 3, 10, dark);
        img.rect(26, 58, 13, 3, gold);
        break;
    case 2:  // book
        img.shadedRect(22, 48, 20, 13, GamePal::Red, 6, 1);
        img.rect(22, 48, 20, 2, gold);
        img.rect(31, 52, 2, 6, gold);
        break;
    default:  // crown
        img.rect(22, 50, 21, 10, gold);
        // Points start at columns 22, 31 and 40; the last ends at column 42, flush with the band
        // below.
        for (int i = 0; i < 3; i++)
            img.rect(22 + i * 9, 44, 3, 6, gold);
        img.disc(32, 54, 2, Shade(GamePal::Red, 12));
        break;
    }
}

void Food(Image& img, Ramp ramp)
{
    img.ellipse(32, 58, 14, 4, Shade(GamePal::Grey, 13));  // plate
    img.disc(28, 54, 5, Shade(ramp, 9));
    img.disc(36, 55, 4, Shade(ramp, 11));
    img.set(27, 52, Shade(ramp, 15));
}

void Medkit(Image& img, bool big)
{
    int w = big ? 26 : 18, h = big ? 16 : 12;
    img.shadedRect(32 - w / 2, 62 - h, w, h, GamePal::Grey, 13, 1);
    img.rect(30, 62 - h + 2, 4, h - 4, Shade(GamePal::Red, 10));
    // Both bars are h - 4 long and share a centre, so the cross stays regular in either size. For
    // h = 16 they cover columns 26..37 and rows 48..59.
    img.rect(32 - h / 2 + 2, 62 - h / 2 - 2, h - 4, 4, Shade(GamePal::Red, 10));
}

void Ammo(Image& img, int count)
{
    for (int i = 0; i < count; i++) {
        // The spacing equals the 5-column width of heads and fletching, so neighbours touch
        // without overlapping. The row starts at a fixed column, so a larger count grows to the
        // right instead of staying centred.
        int x = 24 + i * 5;
        img.rect(x, 46, 3, 16, Shade(GamePal::Wood, 8));  // shafts
        img.rect(x - 1, 42, 5, 4, Shade(GamePal::Steel, 10));
        img.rect(x - 1, 58, 5, 3, Shade(GamePal::Red, 9));  // fletching
    }
}

void BowItem(Image& img, Ramp ramp)
{
    for (int i = 0; i < 30; i++) {
        // A shallow parabola: row 52 at both ends and row 45 in the middle, where i = 14 gives 14
        // * 15 / 30 = 7. The string below spans the same columns, 18..47.
        int x = 18 + i, y = 52 - (i * (29 - i)) / 30;
        img.rect(x, y, 1, 3, Shade(ramp, 9 + (i & 1)));
    }
    img.line(18, 54, 47, 54, Shade(GamePal::Grey, 13));
    img.rect(31, 46, 3, 9, Shade(GamePal::Wood, 6));
}

void Puddle(Image& img, Ramp ramp)
{
    img.ellipse(32, 60, 20, 3, Shade(ramp, 8));
    img.ellipse(28, 60, 8, 1, Shade(ramp, 13));
}

// The weapon seen over the view: a bow at the bottom centre, drawn further
// with each attack frame.
void BowOverlay(Image& img, int frame, Ramp ramp)
{
    // The arrow and the middle of the string move down by the full pull, the bow by only half, so
    // the gap between them widens. At frame 4 the pull is 12: the bow's middle is at row 46 and
    // the string meets the arrow at row 56.
    int pull = frame * 3;
    for (int i = 0; i < 40; i++) {
        int x = 12 + i, y = 40 + (i - 20) * (i - 20) / 20 + pull / 2;
        img.rect(x, y, 1, 4, Shade(ramp, 8 + (i & 1)));
    }
    img.line(12, 60, 32, 44 + pull, Shade(GamePal::Grey, 14));
    img.line(51, 60, 32, 44 + pull, Shade(GamePal::Grey, 14));
    img.rect(31, 28 + pull, 2, 18, Shade(GamePal::Wood, 9));
    img.rect(30, 26 + pull, 4, 3, Shade(GamePal::Steel, 12));
    img.ellipse(32, 62, 10, 4, Shade(GamePal::Skin, 9));  // the hand
}

// The fields are uniform, trim, helmet and armed. Without the last one the firing picture would
// lose both gun and flash.
const Outfit kGuard{GamePal::Green, GamePal::Steel, true, true};

bool GuardArt(int shape, Image& img)
{
    // Claims every number between the two ends, so the guard's shapes must stay in one run and
    // follow the picture order of SoldierArt.
    if (shape < SPR_GRD_S_1 || shape > SPR_GRD_BED3)
        return false;
    if (shape <= SPR_GRD_SHOOT3) {
        SoldierArt(shape - SPR_GRD_S_1, kGuard, img);
    } else {  // asleep on a bench
        Table(img, GamePal::Wood);
        // The sleeper is the body picture laid over the bench; the first bed picture differs from
        // the others by having no helmet.
        Corpse(img, Outfit{GamePal::Green, GamePal::Steel, shape != SPR_GRD_BED1, false});
    }
    return true;
}

// Bonus and decoration kinds of the first static rows.
void StaticArt(int row, Image& img)
{
    switch (row) {
    case 6: Barrel(img, GamePal::Red, 9); return;  // extinguisher
    case 14: Lamp(img, GamePal::Gold); return;     // a lit lamp: its row carries a light
    case 20: Key(img, GamePal::Gold); return;
    case 21: Key(img, GamePal::Grey); return;
    case 24: Barrel(img, GamePal::Blue, 10); return;  // water bottle
    case 25: Medkit(img, false); return;
    case 26: Ammo(img, 3); return;
    case 27: BowItem(img, GamePal::Wood); return;
    case 28: BowItem(img, GamePal::Steel); return;
    // The four rows map straight onto Treasure's kinds 0..3, so row 31 becomes the book.
    case 29: case 30: case 31: case 32: Treasure(img, row - 29); return;
    case 33: Medkit(img, true); return;
    case 45: Table(img, GamePal::Wood); return;  // the bench a sleeper left
    case 49: Ammo(img, 5); return;
    default: break;
    }
    // Rows without a picture of their own share eight stock ones by remainder, so no row stays
    // empty: row 50 gives 2, a column. The caller guarantees that `row` is not negative.
    switch (row % 8) {
    case 0: Lamp(img, GamePal::Gold); return;
    case 1: Barrel(img, GamePal::Steel, 8); return;
    case 2: Column(img, GamePal::Stone); return;
    case 3: Plant(img, false); return;
    case 4: Table(img, GamePal::Wood); return;
    case 5: Crate(img, 28); return;
    case 6: Puddle(img, GamePal::Blue); return;
    default: Barrel(img, GamePal::Moss, 7); return;
    }
}

// The weapon slots' overlay shapes: base shape and frames, stopping short of
// the next shape the design names.
constexpr struct {
    // An entry covers base up to, but not including, base + frames. The search takes the first
    // match, so ranges must not overlap: with 6 frames the entry at 408 would take shape 413 and
    // draw it as frame 5 instead of frame 0 of the next weapon.
    int base, frames;
} kWeapons[] = {{408, 5}, {413, 5}, {SPR_BOWFIRE_ATK1, 5}, {1287, 4}, {418, 3},
                {1624, 5}, {1573, 5}, {SPR_DRONEBOW_READY, 3}};

// Returns false without having painted anything, which lets SpriteArt go on to the next family on
// the same canvas. Two constants with the same number cannot both be cases here; the compiler
// rejects that.
bool NamedArt(int shape, Image& img)
{
    switch (shape) {
    case SPR_DEMO:
        DrawText(img, 8, 4, "DEMO", Shade(GamePal::Red, 12), 2);
        return true;
    case SPR_CEIL_LIGHT_1: Lamp(img, GamePal::Gold); return true;
    case SPR_REDLIGHT1: Lamp(img, GamePal::Red); return true;
    case SPR_STREETLIGHT1: case SPR_STREETLIGHT2: case SPR_STREETLIGHT3: case SPR_STREETLIGHT4:
        StreetLight(img);
        return true;
    case SPR_CORRODED_DRUM: Barrel(img, GamePal::Orange, 6); return true;
    case SPR_METAL_CANISTER: case SPR_BIN: case SPR_CAN: Barrel(img, GamePal::Steel, 8); return true;
    case SPR_TRASHCAN2_DMG_1: case SPR_TRASHCAN2_DMG_2: case SPR_TRASHCAN3_EXPL_1: case SPR_TRASHCAN3_EXPL_2:
        Barrel(img, GamePal::Grey, 7);
        return true;
    case SPR_TABLE: case SPR_OFFICE_DESK1: case SPR_OFFICE_DESK2: case SPR_OFFICE_DESK3: case SPR_FASTFOOD_DESK:
        Table(img, GamePal::Wood);
        return true;
    case SPR_BILLIARDS: Table(img, GamePal::Green); return true;
    case SPR_COLUMN: case SPR_STONE_PILLAR: Column(img, GamePal::Stone); return true;
    case SPR_METAL_COLUMN: Column(img, GamePal::Steel); return true;
    case SPR_POT_PLANT1: case SPR_POT_PLANT2: case SPR_POT_PLANT3: case SPR_POT_PLANT4:
        Plant(img, false);
        return true;
    case SPR_DEADTREE1: case SPR_DEADTREE2: case SPR_DEADTREE3: case SPR_WILTEREDTREE: Plant(img, true); return true;
    case SPR_KEYGREEN: Key(img, GamePal::Green); return true;
    case SPR_KEYRED: Key(img, GamePal::Red); return true;
    case SPR_GOLDBARS: Treasure(img, 3); return true;
    case SPR_LARGEBOX: case SPR_BOX_UP1: Crate(img, 34); return true;
    case SPR_SMALLBOX: case SPR_BOX_UP2: Crate(img, 20); return true;
    case SPR_HEALTHDROP: Medkit(img, false); return true;
    case SPR_KALVORNAMMO: Ammo(img, 4); return true;
    case SPR_WET: case SPR_WET1: case SPR_WATER_BLUE: Puddle(img, GamePal::Blue); return true;
    case SPR_WATER_GREEN: case SPR_VELTRANE_PUDDLE: Puddle(img, GamePal::Green); return true;
    case SPR_DIRT: case SPR_FLOOR_DEBRIS1: case SPR_FLOOR_DEBRIS2: Puddle(img, GamePal::Wood); return true;
    case SPR_VELTRANE_FOOD: Food(img, GamePal::Green); return true;
    case SPR_BANANA: case SPR_BERRIES1: case SPR_BERRIES2: case SPR_BERRIES3: case SPR_COCONUTS1:
    case SPR_COCONUTS2:
        Food(img, GamePal::Gold);
        return true;
    default: break;
    }
    if (shape >= SPR_FRUIT1 && shape <= SPR_FRUIT9) {
        // The parity of the shape number itself, not the position in the run, picks the colour, so
        // neighbouring fruits alternate.
        Food(img, shape & 1 ? GamePal::Red : GamePal::Orange);
        return true;
    }
    return false;
}

// Hostages and other people named by the design get plain unarmed figures.
bool PersonArt(int shape, Image& img)
{
    // Pain shapes are listed with the same clothes as the normal ones and come out as the same
    // picture.
    static constexpr struct {
        int shape;
        Ramp clothes;
    } people[] = {
        {SPR_HOS, GamePal::Blue},          {SPR_HOS_PAIN, GamePal::Blue},
        {SPR_LADY_PRISONER1, GamePal::Violet}, {SPR_LADY_PRISONER2, GamePal::Violet},
        {SPR_LADY_PRISONER1_PAIN, GamePal::Violet}, {SPR_LADY_PRISONER2_PAIN, GamePal::Violet},
        {SPR_MENDRELHOS, GamePal::Teal},   {SPR_MENDRELHOSPAIN, GamePal::Teal},
        {SPR_VOLTRAHOS, GamePal::Orange},  {SPR_ALTARISHOS, GamePal::Gold},
        {SPR_KORVHOS, GamePal::Wood},      {SPR_PIMLOHOS, GamePal::Red},
        {SPR_MAXENHOS, GamePal::Grey},     {SPR_VANTORHOS, GamePal::Blue},
        {SPR_HCOP, GamePal::Steel},        {SPR_HCOP1, GamePal::Steel},
        {SPR_HCOP_PAIN, GamePal::Steel},   {SPR_HCOP1_PAIN, GamePal::Steel},
        {SPR_MANOQUIN, GamePal::Stone},    {SPR_SMUGGLER_ALONE1, GamePal::Moss},
        {SPR_SMUGGLER_ALONE2, GamePal::Moss},
    };
    for (const auto& p : people)
        if (p.shape == shape) {
            Figure(img, Outfit{p.clothes, p.clothes, false, false}, View::Front, 0, false, 0);
            return true;
        }
    return false;
}

// The list is a local static so that it is created on first use. Registrars are static objects in
// other source files, and C++ does not fix the order in which those files are initialised; a plain
// global vector might not exist yet when the first one registers.
std::vector<SpriteArtFn>& Drawers()
{
    static std::vector<SpriteArtFn> drawers;
    return drawers;
}

} // namespace

// The drawers' order follows the initialisation order of their files, which must not be relied on:
// if two of them claim the same shape, either may win.
SpriteArtRegistrar::SpriteArtRegistrar(SpriteArtFn fn) { Drawers().push_back(fn); }

bool SpriteArt(int shape, Image& img)
{
    // Replaces whatever the caller passed in, contents and size alike, since the drawers paint
    // only their own pixels and count on an empty background.
    img = Image(64, 64, GamePal::Hole);
    if (shape >= SPR_STAT_0 && shape <= SPR_STAT_51) {
        StaticArt(shape - SPR_STAT_0, img);
        return true;
    }
    // The first family to answer true ends the search, so a registered drawer is never asked about
    // a shape that is handled here.
    if (GuardArt(shape, img) || NamedArt(shape, img) || PersonArt(shape, img))
        return true;
    for (const auto& w : kWeapons)
        if (shape >= w.base && shape < w.base + w.frames) {
            BowOverlay(img, shape - w.base, w.base == SPR_DRONEBOW_READY ? GamePal::Teal : GamePal::Wood);
            return true;
        }
    for (SpriteArtFn draw : Drawers()) {
        // A drawer may paint something and still answer false, so the next one gets a fresh
        // canvas. The same clearing after the loop leaves an empty picture for a shape nobody
        // draws.
        img = Image(64, 64, GamePal::Hole);
        if (draw(shape, img))
            return true;
    }
    img = Image(64, 64, GamePal::Hole);
    return false;
}

} // namespace databuild
