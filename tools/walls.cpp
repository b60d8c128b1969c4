/*
 * Paints the 64x64 pictures of wall, door and floor pages in code, with seeded noise for variety.
 * WallTexture is the way in: it sends sky pages to SkyPage, tries SpecialPage for pages with a
 * fixed meaning, and otherwise picks a door, a lamp or one of sixteen repeating designs. The
 * painters build on each other, later shapes covering earlier ones, so the drawing order matters.
 * Pages go in pairs that mostly share a picture, the odd one darkened.
 */
#include "tools/walls.h"

#include "engine/tq_sprites.h"
#include "tools/sky_art.h"

namespace databuild {
namespace {

using GamePal::Ramp;
using GamePal::Shade;

// Eight courses of bricks, 16 pixels apart, with odd courses shifted by half a brick. Brick -1
// then starts at x = -8, so its right half fills the left edge. Tones vary from base - 2 to base +
// 2.
Image Bricks(Ramp ramp, Ramp mortar, int base, unsigned seed)
{
    Image img(64, 64, Shade(mortar, 9));
    for (int row = 0; row < 8; row++) {
        int offset = (row & 1) ? 8 : 0;
        for (int b = -1; b < 4; b++) {
            int x = b * 16 + offset;
            int tone = base + static_cast<int>(Noise(b + 7, row, seed) % 5) - 2;
            img.shadedRect(x + 1, row * 8 + 1, 15, 7, ramp, tone, seed);
        }
    }
    // Wrap the bricks cut by the left edge round to the right.
    for (int y = 0; y < 64; y++)
        if (img.at(0, y) == Shade(mortar, 9) && ((y / 8) & 1))
            img.at(0, y) = Shade(mortar, 8);
    return img;
}

// Four courses of uneven height hold blocks 14 to 27 pixels wide. Each course starts up to 12
// pixels left of the picture so that the joints don't line up, and its last block may be cut by
// the right edge.
Image Stone(Ramp ramp, int base, unsigned seed, bool moss)
{
    Image img(64, 64, Shade(ramp, base - 5));
    const int rows[5] = {0, 14, 30, 44, 64};
    for (int r = 0; r < 4; r++) {
        int x = static_cast<int>(Noise(r, 1, seed) % 12) - 12;
        while (x < 64) {
            int w = 14 + static_cast<int>(Noise(x + 40, r, seed) % 14);
            int tone = base + static_cast<int>(Noise(x, r, seed) % 5) - 2;
            img.shadedRect(x + 1, rows[r] + 1, w - 1, rows[r + 1] - rows[r] - 1, ramp, tone, seed + r);
            x += w;
        }
    }
    for (int y = 0; y < 64; y++)
        for (int x = 0; x < 64; x++) {
            // A separate noise pattern for the surface. Pits need n below 18 and moss n above 150,
            // so they never meet on a pixel; the coarser noise in 6x5 cells gathers the moss into
            // patches.
            unsigned n = Noise(x, y, seed ^ 0x55);
            if (n < 18)
                img.at(x, y) = Shade(ramp, base - 3);  // pits
            if (moss && n > 150 && Noise(x / 6, y / 5, seed) > 150)
                img.at(x, y) = Shade(GamePal::Moss, 4 + static_cast<int>(n % 5));
        }
    return img;
}

Image Planks(Ramp ramp, int base, unsigned seed)
{
    Image img(64, 64, 0);
    for (int p = 0; p < 4; p++) {
        int tone = base + static_cast<int>(Noise(p, 3, seed) % 3) - 1;
        for (int y = 0; y < 64; y++)
            for (int i = 0; i < 16; i++) {
                int x = p * 16 + i;
                // grain: slow waves along the plank
                int grain = ((y + static_cast<int>(Noise(p, i, seed) % 9)) / 3 + i) % 7 == 0 ? -2 : 0;
                // Leaving the noise aside, the grain darkens three rows in every 21 of a column
                // and moves by three rows from one column to the next, which gives slanting
                // streaks.
                int s = tone + grain + static_cast<int>(Noise(x, y, seed) % 2);
                // Column 0 is the gap and ignores the grain; columns 1 and 15 are the lit and
                // shaded edges.
                if (i == 0)
                    s = base - 6;
                else if (i == 1)
                    s += 2;
                else if (i == 15)
                    s -= 2;
                img.at(x, y) = Shade(ramp, s);
            }
        // The knot's centre lies in rows 4..59, clear of the top and bottom edges. The nail sits
        // 20 rows below and wraps: knot 50 puts it in row 6.
        int knotY = static_cast<int>(Noise(p, 9, seed) % 56) + 4;
        img.ellipse(p * 16 + 8, knotY, 2, 3, Shade(ramp, base - 4));
        img.set(p * 16 + 6, (knotY + 20) % 64, Shade(ramp, base - 5));  // nail
    }
    return img;
}

Image Plates(Ramp ramp, int base, unsigned seed)
{
    Image img(64, 64, 0);
    for (int py = 0; py < 2; py++)
        for (int px = 0; px < 2; px++)
            img.shadedRect(px * 32, py * 32, 32, 32, ramp, base, seed + px + 2 * py);
    for (int py = 0; py < 2; py++)
        for (int px = 0; px < 2; px++)
            for (int cy = 0; cy < 2; cy++)
                for (int cx = 0; cx < 2; cx++) {
                    // Offsets 4 and 4 + 23 = 27 put the rivets four pixels in from either side of
                    // a 32-pixel plate. The dark pixel at the lower right is their shadow.
                    int x = px * 32 + 4 + cx * 23, y = py * 32 + 4 + cy * 23;
                    img.disc(x, y, 1, Shade(ramp, base + 4));
                    img.set(x + 1, y + 1, Shade(ramp, base - 5));
                }
    return img;
}

Image Tiles(Ramp ramp, int base, unsigned seed)
{
    Image img(64, 64, Shade(GamePal::Grey, 12));
    // Each tile leaves its first row and column to the joint, so joints stay one pixel wide where
    // pictures meet.
    for (int ty = 0; ty < 4; ty++)
        for (int tx = 0; tx < 4; tx++)
            img.shadedRect(tx * 16 + 1, ty * 16 + 1, 15, 15, ramp, base + ((tx + ty) & 1), seed);
    return img;
}

Image TechPanel(Ramp ramp, int base, unsigned seed)
{
    Image img = Plates(GamePal::Steel, 6, seed);
    img.shadedRect(8, 10, 48, 20, ramp, base, seed);
    for (int i = 0; i < 5; i++)
        img.rect(12 + i * 9, 14, 5, 3, Noise(i, 0, seed) > 128 ? GamePal::Shade(GamePal::Red, 12) : Shade(ramp, 14));
    // Slots at rows 38 to 55 fit between the lower plates' rivets, centred on rows 36 and 59.
    for (int y = 38; y < 58; y += 4)
        img.rect(10, y, 44, 2, Shade(GamePal::Steel, 2));  // vent slots
    return img;
}

Image Concrete(unsigned seed)
{
    Image img(64, 64, 0);
    for (int y = 0; y < 64; y++)
        for (int x = 0; x < 64; x++) {
            // Fine noise per pixel plus a step per 4x4 block, giving shades 7 to 10.
            int s = 7 + static_cast<int>(Noise(x, y, seed) % 3) + static_cast<int>(Noise(x / 4, y / 4, seed) % 2);
            img.at(x, y) = Shade(GamePal::Grey, s);
        }
    img.line(10, 0, 22, 30, Shade(GamePal::Grey, 4));  // crack
    img.line(22, 30, 18, 50, Shade(GamePal::Grey, 4));
    return img;
}

Image Carpet(Ramp ramp, unsigned seed)
{
    Image img(64, 64, 0);
    for (int y = 0; y < 64; y++)
        for (int x = 0; x < 64; x++) {
            // Squared distance from the centre of a 16-pixel cell: four pixels away gives 16 and
            // is still in the bright spot, five gives 25 and is not.
            int d = (x % 16 - 8) * (x % 16 - 8) + (y % 16 - 8) * (y % 16 - 8);
            int s = (d < 20 ? 9 : 6) + static_cast<int>(Noise(x, y, seed) % 2);
            img.at(x, y) = Shade(ramp, s);
        }
    return img;
}

Image Door(Ramp ramp, int base, Ramp stripe, unsigned seed)
{
    Image img = Plates(ramp, base, seed);
    img.rect(30, 0, 4, 64, Shade(ramp, base - 5));  // the two leaves meet here
    // The band is painted after the seam and so runs across both leaves. Its colour is what sets
    // most of the steel doors in DoorPicture apart.
    img.rect(0, 28, 64, 8, Shade(stripe, 10));
    img.rect(0, 28, 64, 1, Shade(stripe, 14));
    img.rect(0, 35, 64, 1, Shade(stripe, 5));
    img.rect(25, 40, 3, 8, Shade(GamePal::Steel, 12));  // handles
    img.rect(36, 40, 3, 8, Shade(GamePal::Steel, 12));
    return img;
}

Image WoodDoor(unsigned seed)
{
    Image img = Planks(GamePal::Wood, 8, seed);
    for (int y : {8, 54})
        img.shadedRect(0, y, 64, 5, GamePal::Steel, 6, seed);
    img.disc(50, 34, 3, Shade(GamePal::Gold, 12));
    return img;
}

Image Frame(Ramp ramp, int base, unsigned seed)
{
    Image img(64, 64, 0);
    for (int x = 0; x < 64; x++) {
        // Light on the left edge, dark on the right, with strips of eight columns between them one
        // shade apart.
        int s = base + (x < 4 ? 3 : x > 59 ? -3 : 0) + ((x / 8) & 1);
        for (int y = 0; y < 64; y++)
            img.at(x, y) = Shade(ramp, s + static_cast<int>(Noise(x, y, seed) % 2));
    }
    for (int y = 6; y < 64; y += 12)
        img.rect(28, y, 8, 2, Shade(GamePal::Gold, 10));  // hazard marks along the jamb
    return img;
}

Image Elevator(unsigned seed)
{
    Image img = Door(GamePal::Steel, 8, GamePal::Teal, seed);
    // Row i is 2 * i + 1 pixels wide, so the arrow widens downwards from its tip. Centres 14 and
    // 49 mirror each other across the picture.
    for (int i = 0; i < 6; i++) {  // an up arrow on each leaf
        img.rect(14 - i, 14 + i, 2 * i + 1, 1, Shade(GamePal::Gold, 13));
        img.rect(49 - i, 14 + i, 2 * i + 1, 1, Shade(GamePal::Gold, 13));
    }
    return img;
}

Image Grate(unsigned seed)
{
    Image img = Stone(GamePal::Moss, 6, seed, false);
    for (int x = 4; x < 64; x += 8)
        img.rect(x, 4, 3, 56, Shade(GamePal::Orange, 4));  // rusty bars
    // The rails are painted after the bars to cover their ends.
    img.rect(2, 4, 60, 3, Shade(GamePal::Orange, 5));
    img.rect(2, 57, 60, 3, Shade(GamePal::Orange, 3));
    return img;
}

// Steel plates round a caged lamp: the wall that lights the tiles before it.
Image LampWall(unsigned seed)
{
    Image img = Plates(GamePal::Steel, 7, seed);
    img.shadedRect(20, 14, 24, 30, GamePal::Steel, 4, seed);
    // Each layer lies inside the one before, brightest last. The Fire core is outside the range
    // Darken changes, so it stays bright on the odd page too.
    img.rect(23, 17, 18, 24, Shade(GamePal::Gold, 14));
    img.rect(27, 21, 10, 16, Shade(GamePal::Gold, 15));
    img.rect(30, 25, 4, 8, GamePal::Fire + 7);
    for (int x = 22; x < 43; x += 5)
        img.rect(x, 16, 1, 26, Shade(GamePal::Steel, 3));  // the cage
    return img;
}

// A round lamp set into floor tiles, under a grate.
Image FloorLamp(unsigned seed)
{
    Image img = Tiles(GamePal::Stone, 9, seed);
    // The largest disc has to come first, or it would cover the smaller ones.
    img.disc(32, 32, 20, Shade(GamePal::Steel, 4));
    img.disc(32, 32, 17, Shade(GamePal::Gold, 14));
    img.disc(32, 32, 9, Shade(GamePal::Gold, 15));
    img.disc(32, 32, 4, GamePal::Fire + 7);
    for (int y = 16; y < 49; y += 6)
        img.rect(14, y, 37, 1, Shade(GamePal::Steel, 3));
    return img;
}

// `pic` counts page pairs from DOORPAGEBASE; 12 and above give the violet door.
Image DoorPicture(int pic, unsigned seed)
{
    switch (pic) {
    case 0: return Door(GamePal::Steel, 7, GamePal::Blue, seed);
    case 1: return Frame(GamePal::Steel, 6, seed);
    case 2: return Elevator(seed);
    case 3: return Door(GamePal::Steel, 7, GamePal::Gold, seed);
    case 4: return Door(GamePal::Steel, 7, GamePal::Grey, seed);
    case 5: return Door(GamePal::Steel, 7, GamePal::Green, seed);
    case 6: return Door(GamePal::Steel, 7, GamePal::Red, seed);
    case 7: return WoodDoor(seed);
    case 8: return Grate(seed);
    case 9: return Frame(GamePal::Teal, 6, seed);
    case 10: return Frame(GamePal::Wood, 7, seed);
    case 11: return Frame(GamePal::Moss, 6, seed);
    default: return Door(GamePal::Steel, 7, GamePal::Violet, seed);
    }
}

// Designs repeat every 16 styles, or 32 pages, but WallTexture changes the seed at the same step.
// Page 70 is style 35, so design 3 with seed 7 + 2 = 9; page 6 has the same plates with seed 7.
Image WallDesign(int style, unsigned seed)
{
    switch (style % 16) {
    case 0: return Bricks(GamePal::Brick, GamePal::Stone, 8, seed);
    case 1: return Stone(GamePal::Stone, 9, seed, false);
    case 2: return Planks(GamePal::Wood, 8, seed);
    case 3: return Plates(GamePal::Steel, 8, seed);
    case 4: return Stone(GamePal::Stone, 7, seed, true);
    case 5: return Tiles(GamePal::Blue, 8, seed);
    case 6: return Bricks(GamePal::Brick, GamePal::Grey, 5, seed);
    case 7: return TechPanel(GamePal::Teal, 6, seed);
    case 8: return Bricks(GamePal::Stone, GamePal::Grey, 9, seed);
    case 9: return Concrete(seed);
    case 10: return Stone(GamePal::Violet, 6, seed, false);
    case 11: return Planks(GamePal::Gold, 7, seed);
    case 12: return Tiles(GamePal::Stone, 9, seed);        // floor tiles
    case 13: return Plates(GamePal::Grey, 9, seed);        // ceiling panels
    case 14: return Carpet(GamePal::Red, seed);
    default: return Stone(GamePal::Moss, 7, seed, true);   // earth
    }
}

// The face across X of every pair is two shades darker, as if lit from one side.
void Darken(Image& img)
{
    for (auto& p : img.px)
        if (p >= GamePal::Grey && p < GamePal::Fire) {
            // The high four bits select the ramp and the low four the shade. Shade 1 stops at 0
            // instead of borrowing from the ramp below.
            int ramp = p & 0xF0, s = (p & 0x0F) - 2;
            p = static_cast<uint8_t>(ramp + (s < 0 ? 0 : s));
        }
}

// Wall codes the use key acts on, and the pages of wall-switch patches and
// water floors.
constexpr int kFridgeOpen = 21, kFridgeEmpty = 22, kVending = 47, kFridgeClosed = 51;
// Wall codes count from 1 and cover two pages each: 120 stands for pages 238 and 239.
constexpr int kSwitchOn = 120, kSwitchOff = 128;
// These are pages, not codes, and the position in the list is the frame passed to Water.
constexpr int kWaterPages[] = {194, 195, 196};

// A kitchen wall of tiles with a fridge in it: closed, open with food, or open and empty.
Image Fridge(int code, unsigned seed)
{
    Image img = Tiles(GamePal::Grey, 11, seed);
    img.shadedRect(12, 4, 40, 60, GamePal::Grey, 13, seed);
    img.frame(12, 4, 40, 60, Shade(GamePal::Grey, 7));
    // The closed fridge returns here, before the inside is painted over the door.
    if (code == kFridgeClosed) {
        img.rect(12, 24, 40, 1, Shade(GamePal::Grey, 7));  // freezer door
        img.rect(46, 10, 2, 10, Shade(GamePal::Steel, 5));  // handles
        img.rect(46, 30, 2, 16, Shade(GamePal::Steel, 5));
        return img;
    }
    img.rect(15, 7, 34, 54, Shade(GamePal::Teal, 12));  // the lit inside
    for (int y : {20, 34, 48})
        img.rect(15, y, 34, 1, Shade(GamePal::Grey, 9));  // shelves
    if (code == kFridgeOpen) {
        img.shadedRect(18, 12, 10, 8, GamePal::Red, 9, seed);       // a ham
        img.shadedRect(32, 14, 6, 6, GamePal::Gold, 12, seed);      // cheese
        img.shadedRect(20, 26, 5, 8, GamePal::Green, 9, seed);      // a bottle
        img.shadedRect(30, 40, 14, 8, GamePal::Orange, 10, seed);   // a pie
    }
    return img;
}

Image VendingMachine(unsigned seed)
{
    Image img = Plates(GamePal::Steel, 6, seed);
    img.shadedRect(8, 2, 48, 62, GamePal::Red, 8, seed);
    img.rect(12, 6, 28, 40, Shade(GamePal::Grey, 2));  // the window
    // The colour steps along with row + col, so goods side by side or one above the other differ.
    // This relies on ramps being 16 colours apart from Orange on.
    for (int row = 0; row < 4; row++)
        for (int col = 0; col < 3; col++)
            img.rect(14 + col * 9, 8 + row * 10, 6, 7,
                     Shade(static_cast<Ramp>(GamePal::Orange + 16 * ((row + col) % 4)), 11));
    img.rect(44, 10, 8, 12, Shade(GamePal::Grey, 12));  // buttons
    img.rect(46, 26, 4, 6, Shade(GamePal::Grey, 1));    // coin slot
    img.rect(12, 52, 28, 8, Shade(GamePal::Grey, 1));   // the tray
    return img;
}

// A switch plate over whatever wall carries it; colour 255 lets the wall show.
Image SwitchPatch(bool on)
{
    Image img(64, 64, GamePal::Hole);
    img.shadedRect(22, 18, 20, 28, GamePal::Steel, 9, 5);
    img.frame(22, 18, 20, 28, Shade(GamePal::Steel, 3));
    img.rect(29, 22, 6, 20, Shade(GamePal::Grey, 2));             // the slot
    img.rect(28, on ? 22 : 34, 8, 8, Shade(on ? GamePal::Green : GamePal::Red, 12));  // the lever
    return img;
}

// Iron grating for a floor or ceiling: bars with open gaps (colour 255)
// between them, the ceiling's bars the other way and wider apart.
Image OpenGrate(bool ceiling)
{
    Image img(64, 64, GamePal::Hole);
    // Bars are four pixels thick, so the floor has gaps of four and the ceiling gaps of twelve.
    const int pitch = ceiling ? 16 : 8;
    for (int i = 0; i < 64; i += pitch)
        for (int k = 0; k < 64; k++)
            for (int w = 0; w < 4; w++) {
                const uint8_t c = Shade(GamePal::Steel, 5 + w + static_cast<int>(Noise(k, i + w, 19) % 2));
                if (ceiling)
                    img.at(k, i + w) = c;
                else
                    img.at(i + w, k) = c;
            }
    img.frame(0, 0, 64, 64, Shade(GamePal::Steel, 4));  // the frame the grating rests in
    img.frame(1, 1, 62, 62, Shade(GamePal::Steel, 6));
    return img;
}

Image Water(int frame)
{
    Image img(64, 64, 0);
    for (int y = 0; y < 64; y++)
        for (int x = 0; x < 64; x++) {
            // Slanting bright bands, six pixels wide in every 30 along a row. Each frame moves
            // them eight pixels to the left, and y / 9 adds a jump every nine rows.
            int wave = ((x + 2 * y + 8 * frame) / 6 + (y / 9)) % 5 == 0 ? 3 : 0;
            img.at(x, y) = Shade(GamePal::Blue, 5 + wave + static_cast<int>(Noise(x, y, 17 + frame) % 2));
        }
    return img;
}

// The picture of a page the use key or the floor gives meaning to; false for the rest.
bool SpecialPage(int page, Image& img)
{
    const int code = page / 2 + 1;
    switch (code) {
    case kFridgeOpen: case kFridgeEmpty: case kFridgeClosed: img = Fridge(code, 40); return true;
    case kVending: img = VendingMachine(41); return true;
    case kSwitchOn: case kSwitchOff: img = SwitchPatch(code == kSwitchOn); return true;
    default: break;
    }
    if (page == GRATEFLOORPAGE || page == GRATECEILINGPAGE) {
        img = OpenGrate(page == GRATECEILINGPAGE);
        return true;
    }
    for (int i = 0; i < 3; i++)
        if (page == kWaterPages[i]) {
            img = Water(i);
            return true;
        }
    return false;
}

} // namespace

Image WallTexture(int page)
{
    // Tested first, so that a sky page never reaches the door test below.
    if (page >= SKYPAGEBASE)
        return SkyPage(page);
    // Lamps the level set-up lights: wall code 20 and floor page 188.
    constexpr int kLampWallPage = 2 * (20 - 1), kFloorLampPage = 188;
    Image img;
    if (page < DOORPAGEBASE && SpecialPage(page, img)) {
        // The face across X of a wall is darkened like every wall's; patches
        // keep their holes and floors their colours.
        const int code = page / 2 + 1;
        // Needed because SpecialPage also paints switches, water and gratings, which look the same
        // on both pages of a pair.
        const bool wall = code == kFridgeOpen || code == kFridgeEmpty || code == kFridgeClosed || code == kVending;
        if ((page & 1) && wall)
            Darken(img);
        return img;
    }
    // Pages 38 and 39 both show the wall lamp, but only 188 the floor lamp. Door seeds start at
    // 1000 so that they differ from pair to pair.
    if (page >= DOORPAGEBASE)
        img = DoorPicture((page - DOORPAGEBASE) / 2, 1000 + (page - DOORPAGEBASE) / 2);
    else if (page / 2 == kLampWallPage / 2)
        img = LampWall(7 + page / 32);
    else if (page == kFloorLampPage)
        img = FloorLamp(7);
    else
        img = WallDesign(page / 2, 7 + page / 32);
    if (page & 1)
        Darken(img);
    return img;
}

} // namespace databuild
