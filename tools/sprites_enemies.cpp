// The base enemy kinds besides the guard: officer, ss, mlbg and mutant in
// the guard's figure and their own outfits, and the dog and the pig.
#include "engine/tq_sprites.h"
#include "tools/sprites_art.h"

namespace {

using databuild::Image;
using databuild::Outfit;
using GamePal::Ramp;
using GamePal::Shade;

// The way the body points in the picture: Right has the head on the right half, Left is its mirror
// image.
enum class Side { Front, Right, Back, Left };

// The eight views of a rotation, turned the way the renderer counts them.
Side SideOf(int view)
{
    // Eight views share four pictures: three show the front, two each side and only view 4 the
    // back. The mask wraps numbers past 7, so 9 counts as view 1.
    switch (view & 7) {
    case 0: case 1: case 7: return Side::Front;
    case 2: case 3: return Side::Right;
    case 4: return Side::Back;
    default: return Side::Left;
    }
}

struct Soldier {
    int first;  // the block's first picture, laid out as the guard's
    Outfit outfit;
};
// The first block that holds the shape wins, so the blocks must not overlap.
constexpr Soldier kSoldiers[] = {
    {SPR_OFC_S_1, Outfit{GamePal::Blue, GamePal::Gold, false, true}},
    {SPR_SS_S_1, Outfit{GamePal::Stone, GamePal::Red, true, true}},
    {SPR_MLBG_S_1, Outfit{GamePal::Violet, GamePal::Steel, true, true}},
    {SPR_MUT_S_1, Outfit{GamePal::Moss, GamePal::Orange, false, true}},
};

// Returns true once the picture is painted; a shape outside every block gives false and leaves img
// untouched.
SPRITE_ART(soldiers)
{
    for (const Soldier& s : kSoldiers) {
        if (shape < s.first || shape >= s.first + databuild::kSoldierPictures)
            continue;
        databuild::SoldierArt(shape - s.first, s.outfit, img);
        const int i = shape - s.first;
        // Painted after SoldierArt so that it covers the figure's own head. The first 40 pictures
        // come in groups of eight views: picture 12 is view 4, the back. Later pictures keep the
        // plain figure.
        if (s.first == SPR_MUT_S_1 && i < 40) {
            // The mutant's pale, swollen head; seen front or back, its bare arms.
            img.ellipse(32, 10, 4, 3, Shade(GamePal::Moss, 12));
            if (SideOf(i % 8) == Side::Front || SideOf(i % 8) == Side::Back) {
                img.rect(18, 22, 3, 12, Shade(GamePal::Moss, 11));
                img.rect(44, 22, 3, 12, Shade(GamePal::Moss, 11));
            }
        }
        return true;
    }
    return false;
}

// ---- Animals -------------------------------------------------------------------

struct Beast {
    Ramp coat;
    // The coat's base step in its ramp. Parts are drawn from three steps darker to two lighter, so
    // it must leave room for both.
    int shade;
    bool snout;  // the pig's flat snout and curled tail; else the dog's muzzle and ears
};
constexpr Beast kDog{GamePal::Wood, 7, false};
constexpr Beast kPig{GamePal::Skin, 10, true};

// A four-legged animal standing or walking (step 0..3), feet on row 62.
void Animal(Image& img, const Beast& b, Side side, int step, int lift = 0)
{
    // Steps 0 and 2 stand with legs together, 1 and 3 are the opposite strides.
    const int swing[4] = {0, 3, 0, -3};
    const int s = swing[step & 3];
    const uint8_t dark = Shade(b.coat, b.shade - 3), eye = Shade(GamePal::Grey, 0);
    // Every other height hangs on top, but the legs are sized to end at the same floor row, so
    // lifting the body lengthens them and a negative lift shortens them.
    const int top = 38 - lift;
    if (side == Side::Left || side == Side::Right) {
        const int f = side == Side::Right ? 1 : -1;  // the way it faces
        for (int leg = 0; leg < 4; ++leg) {
            // Legs 0 and 1 are the front pair, 2 and 3 the hind pair, and within a pair the two
            // swing against each other. Facing right at step 1, s is 3 and the legs stand at 38,
            // 48, 16 and 26. The lighter odd leg is drawn second, so it lies on top where they
            // cross.
            const int x = 32 + f * (leg < 2 ? 11 : -11) + (leg % 2 ? 2 : -2) + (leg % 2 ? s : -s) * f;
            img.rect(x - 1, top + 10, 3, 62 - top - 10, leg % 2 ? Shade(b.coat, b.shade - 2) : dark);
        }
        img.ellipse(32, top + 6, 17, 8, Shade(b.coat, b.shade));
        img.ellipse(32, top + 9, 14, 3, Shade(b.coat, b.shade - 1));
        const int hx = 32 + f * 19;
        img.ellipse(hx, top - (b.snout ? 0 : 2), 7, 6, Shade(b.coat, b.shade + 1));
        if (b.snout) {
            img.ellipse(hx + f * 6, top + 1, 3, 3, Shade(GamePal::Red, 11));
            img.ellipse(32 - f * 18, top + 2, 2, 2, Shade(b.coat, b.shade + 2));  // the curled tail
        } else {
            // A rectangle starts at its left edge, so the mirrored muzzle needs -9 rather than -3:
            // it covers hx+3 to hx+9 facing right and hx-9 to hx-3 facing left.
            img.rect(hx + (f > 0 ? 3 : -9), top, 7, 4, Shade(b.coat, b.shade - 1));  // muzzle
            img.rect(hx - 2, top - 9, 3, 5, dark);                                    // ear
            img.line(32 - f * 17, top + 2, 32 - f * 24, top - 5 + s, dark);           // tail
        }
        img.set(hx + f * 3, top - 2, eye);
        return;
    }
    // Seen head on or from behind.
    for (int leg = 0; leg < 2; ++leg) {
        const int lx = leg ? 37 : 24;
        img.rect(lx, top + 10 - (leg ? s : -s) / 2, 4, 62 - top - 10 + (leg ? s : -s) / 2, dark);
    }
    img.ellipse(32, top + 6, 11, 9, Shade(b.coat, b.shade));
    // From behind only the tail goes over the body; returning here keeps the head and face out of
    // the picture.
    if (side == Side::Back) {
        if (b.snout)
            img.ellipse(32, top + 1, 2, 2, Shade(b.coat, b.shade + 2));
        else
            img.line(32, top + 1, 32 + s, top - 9, dark);
        return;
    }
    img.ellipse(32, top - 1, 8, 7, Shade(b.coat, b.shade + 1));
    img.set(29, top - 3, eye);
    img.set(35, top - 3, eye);
    if (b.snout) {
        img.ellipse(32, top + 2, 4, 3, Shade(GamePal::Red, 11));
        img.set(31, top + 2, dark);
        img.set(33, top + 2, dark);
    } else {
        img.rect(29, top + 1, 7, 5, Shade(b.coat, b.shade - 1));
        img.set(32, top + 1, eye);
        img.rect(24, top - 9, 3, 5, dark);
        img.rect(38, top - 9, 3, 5, dark);
    }
}

// Lying on its side; `bites` meals taken out of it show the bones.
void AnimalBody(Image& img, const Beast& b, int bites)
{
    img.ellipse(32, 60, 22, 3, Shade(GamePal::Red, 3));
    img.ellipse(32, 55, 17, 6, Shade(b.coat, b.shade - 1));
    img.ellipse(13, 56, 6, 5, Shade(b.coat, b.shade));
    for (int leg = 0; leg < 4; ++leg)
        img.rect(22 + leg * 6, 49 - (leg % 2), 3, 5, Shade(b.coat, b.shade - 3));
    // Bites start at the hind end and move toward the head, 46, 41, 36 and so on; six reach column
    // 21, and none leaves the carcass whole.
    for (int i = 0; i < bites; ++i) {
        const int x = 46 - i * 5;
        img.ellipse(x, 55, 3, 4, Shade(GamePal::Red, 6));
        img.rect(x - 1, 52, 2, 6, Shade(GamePal::Stone, 14));  // a rib
    }
}

void Falling(Image& img, const Beast& b, int stage)
{
    // The standing animal goes on a scratch picture first, so that its pixels can be moved without
    // drawing the upright pose into img.
    Image up(64, 64, GamePal::Hole);
    Animal(up, b, Side::Right, 0);
    // Tipped over onto its side, lower at each stage.
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            const uint8_t c = up.at(x, y);
            if (c == GamePal::Hole)
                continue;
            // Heights above row 62 shrink by a quarter per stage while columns stay put: row 38
            // lands on 44 at stage 1 and on 56 at stage 3. Where several rows fall together, the
            // lowest one drawn last wins.
            const int ny = 62 - (62 - y) * (4 - stage) / 4;
            img.set(x, ny, c);
        }
    for (int i = 0; i < stage * 5; ++i)
        img.set(20 + int(databuild::Noise(i, stage, 3) % 24), 48 + int(databuild::Noise(stage, i, 3) % 12),
                Shade(GamePal::Red, 5 + i % 4));
}

// Pieces grow in number, spread wider and sink as the stage rises: stage 1 throws 16 across
// columns 24 to 39, up to 19 rows above row 62, while stage 5 has 40 across 8 to 55, within 3 rows
// of it. A stage above 5 would break the height's modulus.
void Gibs(Image& img, int stage)
{
    for (int i = 0; i < 10 + stage * 6; ++i) {
        const int x = 32 + int(databuild::Noise(i, 1, 17) % (8 + stage * 8)) - (4 + stage * 4);
        const int y = 62 - int(databuild::Noise(i, 2, 17) % (4 + (5 - stage) * 6));
        img.disc(x, y, 1 + int(databuild::Noise(i, 3, 17) % 2), Shade(i % 3 ? GamePal::Red : GamePal::Skin, 6 + i % 6));
    }
}

bool AnimalArt(const Beast& b, int walk, int shape, Image& img)
{
    // The walk is 32 pictures, four steps of eight views each: offset 12 is step 1 seen from
    // behind. Anything else returns false with nothing drawn, so the caller can try its other
    // shapes.
    const int i = shape - walk;
    if (i < 0 || i >= 32)
        return false;
    Animal(img, b, SideOf(i % 8), i / 8);
    return true;
}

SPRITE_ART(dog)
{
    if (AnimalArt(kDog, SPR_DOG_W1_1, shape, img))
        return true;
    switch (shape) {
    case SPR_DOG_JUMP1: Animal(img, kDog, Side::Front, 0, -4); return true;  // crouched to spring
    case SPR_DOG_JUMP2:                                                       // in the air, jaws open
        Animal(img, kDog, Side::Front, 1, 10);
        // These fixed rows sit just under the muzzle, which a lift of 10 puts on rows 29 to 33;
        // change the lift and the jaws must move with it.
        img.rect(28, 35, 9, 3, Shade(GamePal::Red, 4));
        img.set(29, 35, Shade(GamePal::Stone, 15));
        img.set(35, 35, Shade(GamePal::Stone, 15));
        return true;
    case SPR_DOG_JUMP3: Animal(img, kDog, Side::Front, 3, 4); return true;
    case SPR_DOG_DIE_1: case SPR_DOG_DIE_2: case SPR_DOG_DIE_3:
        Falling(img, kDog, shape - SPR_DOG_DIE_1 + 1);
        return true;
    case SPR_DOG_DEAD: AnimalBody(img, kDog, 0); return true;
    default: return false;
    }
}

SPRITE_ART(pig)
{
    if (AnimalArt(kPig, SPR_PIG_W1_1, shape, img))
        return true;
    if (shape >= SPR_PIG_DIE_1 && shape <= SPR_PIG_DIE_3) {
        Falling(img, kPig, shape - SPR_PIG_DIE_1 + 1);
        return true;
    }
    if (shape >= SPR_PIG_DEAD && shape <= SPR_PIG_EATEN_6) {
        // The distance from the dead picture is the number of meals taken, 0 for the untouched
        // body.
        AnimalBody(img, kPig, shape - SPR_PIG_DEAD);
        return true;
    }
    if (shape >= SPR_PIG_GIB_1 && shape <= SPR_PIG_GIB_5) {
        // Gibs counts its stages from 1, hence the added one.
        Gibs(img, shape - SPR_PIG_GIB_1 + 1);
        return true;
    }
    return false;
}

} // namespace
