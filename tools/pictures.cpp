// The pictures of the graphics file: screens, menu titles, the status bar and
// its digits, keys, faces and weapons, the tally screens' large letters.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include "engine/gfx_chunks.h"
#include "menus/tq_menu.h"
#include "tools/grfile.h"

namespace databuild {
namespace {

using GamePal::Ramp;
using GamePal::Shade;

void Gradient(Image& img, Ramp ramp, int top, int bottom, unsigned seed)
{
    for (int y = 0; y < img.h; y++) {
        int s = top + (bottom - top) * y / std::max(1, img.h - 1);
        for (int x = 0; x < img.w; x++)
            img.at(x, y) = Shade(ramp, s + (Noise(x, y, seed) < 24 ? 1 : 0));
    }
}

void Bevel(Image& img, int x, int y, int w, int h, Ramp ramp, int base)
{
    img.shadedRect(x, y, w, h, ramp, base, 11);
    img.rect(x, y, w, 1, Shade(ramp, base + 4));
    img.rect(x, y, 1, h, Shade(ramp, base + 4));
    img.rect(x, y + h - 1, w, 1, Shade(ramp, base - 4));
    img.rect(x + w - 1, y, 1, h, Shade(ramp, base - 4));
}

// Text centred at row y with a dark drop shadow, as large as `scale` allows.
void Caption(Image& img, int y, const char* text, uint8_t colour, int scale)
{
    while (scale > 1 && TextWidth(text, scale) > img.w - 4)
        scale--;
    int x = (img.w - TextWidth(text, scale) + scale) / 2;
    DrawText(img, x + scale / 2 + 1, y + scale / 2 + 1, text, Shade(GamePal::Grey, 0), scale);
    DrawText(img, x, y, text, colour, scale);
}

Image Banner(int w, int h, const char* text, Ramp ramp)
{
    Image img(w, h, 0);
    Bevel(img, 0, 0, w, h, ramp, 5);
    int scale = std::max(1, (h - 4) / 8);
    Caption(img, (h - 7 * scale) / 2, text, Shade(GamePal::Gold, 13), scale);
    return img;
}

void Bow(Image& img, int x, int y, int w, int h, Ramp ramp)
{
    for (int i = 0; i < w; i++) {
        int dy = (i - w / 2) * (i - w / 2) * (h / 2) / ((w / 2) * (w / 2) + 1);
        img.rect(x + i, y + dy, 1, 2, Shade(ramp, 10 + (i & 1)));
    }
    img.line(x, y + h / 2, x + w - 1, y + h / 2, Shade(GamePal::Grey, 13));
    img.line(x + w / 2, y, x + w / 2, y + h - 1, Shade(GamePal::Wood, 9));
    img.rect(x + w / 2 - 1, y, 3, 2, Shade(GamePal::Steel, 13));
}

// Mountains and towers against a dusk sky, for the title and credits.
void Landscape(Image& img)
{
    for (int y = 0; y < img.h; y++)
        for (int x = 0; x < img.w; x++)
            img.at(x, y) = static_cast<uint8_t>(GamePal::Sky + std::min(6, y * 7 / 130));
    for (int i = 0; i < 40; i++)
        img.set(static_cast<int>(Noise(i, 0, 7) * 320 / 256), static_cast<int>(Noise(i, 1, 7) % 60), 15);  // stars
    img.disc(282, 98, 9, Shade(GamePal::Gold, 14));  // the moon
    img.disc(286, 95, 8, static_cast<uint8_t>(GamePal::Sky + 5));
    for (int x = 0; x < img.w; x++) {
        int ridge = 120 + static_cast<int>(18 * std::sin(x / 23.0) + 9 * std::sin(x / 7.0));
        for (int y = ridge; y < img.h; y++)
            img.at(x, y) = Shade(GamePal::Violet, 1 + (y - ridge) / 30);
        int hill = 150 + static_cast<int>(10 * std::sin(x / 37.0 + 1));
        for (int y = hill; y < img.h; y++)
            img.at(x, y) = Shade(GamePal::Moss, 1 + (Noise(x, y, 3) % 2));
    }
    // A tower on the hill, one window lit.
    img.rect(16, 100, 24, 60, Shade(GamePal::Stone, 2));
    for (int i = 0; i < 4; i++)
        img.rect(16 + i * 7, 94, 4, 6, Shade(GamePal::Stone, 2));
    img.rect(26, 115, 4, 6, Shade(GamePal::Gold, 14));
}

// The sign-on screen leaves room for the start-up hardware report, which the
// game draws at fixed places: three meters of ten segments at x 49, 89 and
// 129 (rows 91..168), and a 12x2 mark at x 164 beside each device's name.
void SignonArt(Image& img)
{
    Gradient(img, GamePal::Steel, 2, 5, 1);
    img.frame(8, 8, 304, 184, Shade(GamePal::Gold, 9));
    img.frame(10, 10, 300, 180, Shade(GamePal::Gold, 5));
    Bow(img, 22, 16, 40, 40, GamePal::Wood);
    Bow(img, 258, 16, 40, 40, GamePal::Wood);
    Caption(img, 18, "VANTOR", Shade(GamePal::Gold, 13), 5);

    DrawText(img, 52, 72, "SYSTEM", Shade(GamePal::Gold, 12));
    Bevel(img, 38, 82, 108, 94, GamePal::Steel, 2);
    for (int column : {49, 89, 129})
        for (int i = 0; i < 10; i++)
            img.rect(column - 1, 162 - 8 * i, 8, 7, Shade(GamePal::Grey, 0));  // unlit sockets

    Bevel(img, 154, 74, 146, 86, GamePal::Steel, 2);
    const char* devices[] = {"MOUSE", "JOYSTICK", "FM MUSIC", "DIGITAL SOUND"};
    for (int i = 0; i < 4; i++) {
        const int y = 82 + 23 * i;
        img.rect(162, y - 1, 16, 4, Shade(GamePal::Grey, 0));
        DrawText(img, 184, y - 3, devices[i], Shade(GamePal::Grey, 13));
    }
    Caption(img, 180, "Starting up...", Shade(GamePal::Grey, 12), 1);
}

Image FullScreen(int chunk)
{
    Image img(320, 200, 0);
    switch (chunk) {
    case SIGNONPIC:
        SignonArt(img);
        break;
    case VANTORTITLEPIC1:
    case VANTORTITLEPIC2:
        Landscape(img);
        Caption(img, 24, "VANTOR", Shade(GamePal::Gold, 14), 8);
        Caption(img, 172, chunk == VANTORTITLEPIC1 ? "The archer's war" : "Press a key", Shade(GamePal::Grey, 14), 2);
        break;
    case CREDITSPIC:
        Landscape(img);
        Bevel(img, 40, 20, 240, 150, GamePal::Blue, 3);
        Caption(img, 30, "CREDITS", Shade(GamePal::Gold, 13), 3);
        {
            const char* lines[] = {"Design and code", "the Vantor team", "", "Pictures, maps and sounds",
                                   "drawn by our own code", "", "Thank you for playing"};
            for (int i = 0; i < 7; i++)
                Caption(img, 64 + i * 13, lines[i], Shade(GamePal::Grey, 13), 1);
        }
        break;
    default:  // QUINTARPIC
        Gradient(img, GamePal::Red, 1, 6, 4);
        Caption(img, 80, "VANTOR", Shade(GamePal::Gold, 13), 5);
        break;
    }
    return img;
}

// The status bar: a steel panel with sunken fields where the game draws its
// numbers and icons (see StatusBarFields). The outer 8 columns at either side
// lie under the play border's margins.
Image StatusBar(int chunk)
{
    Image img(320, 40, 0);
    Bevel(img, 0, 0, 320, 40, GamePal::Steel, 6);
    img.rect(0, 0, 8, 40, Shade(GamePal::Steel, 3));
    img.rect(312, 0, 8, 40, Shade(GamePal::Steel, 3));
    for (const StatusField& f : StatusBarFields()) {
        img.rect(f.x, f.y, f.w, f.h, Shade(GamePal::Steel, 1));
        img.frame(f.x - 1, f.y - 1, f.w + 2, f.h + 2, Shade(GamePal::Steel, 10));
        if (f.label)
            DrawText(img, f.x + (f.w - TextWidth(f.label)) / 2 + 1, 6, f.label, Shade(GamePal::Gold, 12));
    }
    if (chunk == STATUSBARPIC_ARMOR)
        img.rect(168, 34, 24, 2, Shade(GamePal::Blue, 11));
    if (chunk == STATUSBARPIC_ATM)
        img.rect(9, 4, 302, 1, Shade(GamePal::Teal, 11));
    return img;
}

Image Face(int chunk)
{
    Image img(24, 32, Shade(GamePal::Steel, 1));
    int hurt = 0, frame = 0;
    bool god = false, ouch = false, gotGun = false, dead = false;
    if (chunk >= FACE1APIC && chunk < FACE8APIC) {
        hurt = (chunk - FACE1APIC) / 3;
        frame = (chunk - FACE1APIC) % 3;
    } else if (chunk == FACE8APIC) {
        dead = true;
    } else if (chunk >= GODMODEFACE1PIC && chunk <= GODMODEFACE3PIC) {
        god = true;
        frame = chunk - GODMODEFACE1PIC;
    } else if (chunk == HOLLANOUCHPIC) {
        ouch = true;
    } else {
        gotGun = true;
    }
    img.ellipse(12, 16, 9, 12, Shade(GamePal::Skin, dead ? 4 : 9 - hurt / 2));
    img.ellipse(12, 6, 9, 4, Shade(GamePal::Wood, 4));  // hair
    const int look = frame - 1;  // eyes glance left, ahead, right
    const uint8_t eye = god ? Shade(GamePal::Gold, 14) : Shade(GamePal::Grey, 1);
    if (dead) {
        img.line(6, 12, 9, 15, eye);
        img.line(9, 12, 6, 15, eye);
        img.line(15, 12, 18, 15, eye);
        img.line(18, 12, 15, 15, eye);
    } else {
        img.rect(7 + look, 13, 3, 2, eye);
        img.rect(15 + look, 13, 3, 2, eye);
    }
    if (ouch || gotGun)
        img.ellipse(12, 23, 3, 2, Shade(GamePal::Red, 3));  // open mouth
    else
        img.rect(9, 23, 7, 1, Shade(GamePal::Skin, 4));
    for (int i = 0; i < hurt * 3; i++)
        img.set(5 + static_cast<int>(Noise(i, hurt, 2) % 14), 8 + static_cast<int>(Noise(hurt, i, 2) % 18),
                Shade(GamePal::Red, 8));
    return img;
}

Image LargeChar(int chunk)
{
    std::string text;
    if (chunk == L_COLONPIC)
        text = ":";
    else if (chunk == L_EXPOINTPIC)
        text = "!";
    else if (chunk == L_APOSTROPHEPIC)
        text = "'";
    else if (chunk == L_PERCENTPIC)
        text = "%";
    else if (chunk >= L_NUM0PIC && chunk <= L_NUM9PIC)
        text = std::string(1, static_cast<char>('0' + chunk - L_NUM0PIC));
    else
        text = std::string(1, static_cast<char>('A' + chunk - L_APIC));
    const bool narrow = text == ":" || text == "!" || text == "'";
    // On the tally's fill colour, so that a number written over another
    // leaves no dark boxes.
    Image img(narrow ? 8 : 16, 16, 127);
    const uint8_t* g = Glyph5x7(text[0]);
    int first = 0;
    if (narrow)
        for (int col = 0; col < 5; col++)
            if (g[0] & (0x10 >> col) || g[3] & (0x10 >> col) || g[6] & (0x10 >> col) || g[5] & (0x10 >> col)) {
                first = col;
                break;
            }
    for (int row = 0; row < 7; row++)
        for (int col = 0; col < 5; col++)
            if (g[row] & (0x10 >> col)) {
                int x = (col - first) * 2 + (narrow ? 2 : 3), y = row * 2 + 1;
                img.rect(x, y, 2, 2, Shade(GamePal::Gold, 13 - row / 2));
                img.set(x + 2, y + 2, Shade(GamePal::Gold, 4));  // shadow
            }
    return img;
}

Image SmallDigit(int chunk)
{
    Image img(8, 16, Shade(GamePal::Steel, 1));
    if (chunk != N_BLANKPIC) {
        const uint8_t* g = Glyph5x7(static_cast<char>('0' + chunk - N_0PIC));
        for (int row = 0; row < 7; row++)
            for (int col = 0; col < 5; col++)
                if (g[row] & (0x10 >> col))
                    img.rect(col + 1, row * 2 + 1, 1, 2, Shade(GamePal::Red, 13));
    }
    return img;
}

Image KeyIcon(int chunk)
{
    Image img(8, 16, Shade(GamePal::Steel, 1));
    if (chunk == NOKEYPIC)
        return img;
    Ramp ramp = chunk == GOLDKEYPIC ? GamePal::Gold : chunk == SILVERKEYPIC ? GamePal::Grey
              : chunk == GREENKEYPIC ? GamePal::Green : GamePal::Red;
    img.disc(4, 4, 3, Shade(ramp, 12));
    img.set(4, 4, Shade(GamePal::Steel, 1));
    img.rect(3, 7, 2, 8, Shade(ramp, 11));
    img.rect(5, 11, 2, 1, Shade(ramp, 9));
    img.rect(5, 13, 2, 1, Shade(ramp, 9));
    return img;
}

Image WeaponIcon(int chunk)
{
    Image img(48, 24, Shade(GamePal::Steel, 1));
    switch (chunk) {
    case KNIFEPIC:
        img.rect(8, 11, 24, 3, Shade(GamePal::Steel, 13));
        img.rect(32, 10, 8, 5, Shade(GamePal::Wood, 7));
        break;
    case DETONATORPIC:
        img.rect(16, 6, 16, 14, Shade(GamePal::Grey, 6));
        img.disc(24, 11, 3, Shade(GamePal::Red, 12));
        break;
    default: {
        const Ramp ramps[] = {GamePal::Wood, GamePal::Gold, GamePal::Steel, GamePal::Teal, GamePal::Violet, GamePal::Red};
        Bow(img, 6, 3, 36, 18, ramps[chunk % 6]);
        break;
    }
    }
    return img;
}

// The quiver covers the whole height of the bar at columns 98..129, so it
// carries the bar's own edge.
Image Quiver(int arrows)
{
    const Image bar = StatusBar(STATUSBARPIC);
    Image img(32, 40, 0);
    for (int y = 0; y < 40; y++)
        for (int x = 0; x < 32; x++)
            img.at(x, y) = bar.at(98 + x, y);
    img.rect(3, 3, 26, 34, Shade(GamePal::Steel, 1));
    img.frame(2, 2, 28, 36, Shade(GamePal::Steel, 10));
    for (int i = 0; i < arrows; i++) {
        int x = 6 + i * 3;
        img.rect(x, 5 + (i & 1) * 2, 2, 14, Shade(GamePal::Wood, 10));
        img.rect(x, 5 + (i & 1) * 2, 2, 3, Shade(GamePal::Red, 11));
    }
    img.shadedRect(5, 17, 22, 19, GamePal::Wood, 6, 3);
    img.rect(5, 22, 22, 2, Shade(GamePal::Gold, 9));
    return img;
}

// An archer; on a night gradient, or on one flat colour when `background`
// is 0..255 (the screen the picture is drawn on).
Image Figure(int w, int h, Ramp clothes, int background = -1)
{
    Image img(w, h, background < 0 ? 0 : static_cast<uint8_t>(background));
    if (background < 0)
        Gradient(img, GamePal::Blue, 1, 4, 9);
    img.ellipse(w / 2, h / 4, w / 6, h / 7, Shade(GamePal::Skin, 9));
    img.ellipse(w / 2, h / 4 - h / 14, w / 6, h / 14, Shade(GamePal::Wood, 4));
    img.shadedRect(w / 2 - w / 4, h / 4 + h / 7, w / 2, h - h / 4 - h / 7, clothes, 8, 5);
    Bow(img, w / 2 + w / 8, h / 3, w / 3, h / 2, GamePal::Wood);
    return img;
}

Image Generic(int chunk, int w, int h)
{
    Image img(w, h, 0);
    Bevel(img, 0, 0, w, h, GamePal::Steel, 5);
    std::string n = std::to_string(chunk);
    DrawText(img, (w - TextWidth(n.c_str())) / 2 + 1, (h - 7) / 2, n.c_str(), Shade(GamePal::Gold, 12));
    return img;
}

} // namespace

const std::vector<StatusField>& StatusBarFields()
{
    // Floor, score, face, health, ammunition (its digits 5 screen pixels right
    // of their column at any scale), and keys with the weapon.
    static const std::vector<StatusField> fields = {
        {16, 16, 16, 16, "FLOOR"}, {48, 16, 48, 16, "SCORE"}, {136, 4, 24, 32, nullptr},
        {168, 16, 24, 16, "HEALTH"}, {208, 16, 30, 16, "AMMO"}, {240, 4, 64, 32, nullptr},
    };
    return fields;
}

Image PictureArt(int chunk)
{
    switch (chunk) {
    case C_BACKDROPPIC: {
        Image img(320, 200, 0);
        Gradient(img, GamePal::Blue, 2, 5, 2);
        return img;
    }
    case C_MOUSELBACKPIC: {
        // The menu windows cover its top rows on most screens: the tab lies
        // in the bottom nine, above it the backdrop it is drawn over.
        const Image backdrop = PictureArt(C_BACKDROPPIC);
        Image img(96, 16, 0);
        for (int y = 0; y < 7; y++)
            for (int x = 0; x < 96; x++)
                img.at(x, y) = backdrop.at(112 + x, 184 + y);
        img.blit(Banner(96, 9, "Esc  back", GamePal::Blue), 0, 7);
        return img;
    }
    case C_CURSOR1PIC:
    case C_CURSOR2PIC: {
        // Drawn on the menu windows: their colour round the arrow.
        Image img(24, 16, MenuColour::background);
        img.rect(0, 7, 16, 2, Shade(GamePal::Wood, 10));  // an arrow pointing at the menu row
        for (int i = 0; i < 6; i++)
            img.rect(16 + i, 2 + i, 1, 12 - 2 * i, Shade(GamePal::Steel, chunk == C_CURSOR1PIC ? 13 : 15));
        img.rect(0, 5, 3, 6, Shade(GamePal::Red, 10));
        return img;
    }
    case C_NOTSELECTEDPIC:
    case C_SELECTEDPIC: {
        // One row high (13 pixels apart on the sound screen), on the window colour.
        Image img(16, 12, MenuColour::background);
        Bevel(img, 3, 1, 10, 10, GamePal::Steel, 3);
        if (chunk == C_SELECTEDPIC) {
            img.line(5, 6, 7, 8, Shade(GamePal::Green, 13));
            img.line(7, 8, 11, 3, Shade(GamePal::Green, 13));
        }
        return img;
    }
    case C_CONTROLPIC: return Banner(160, 24, "CONTROLS", GamePal::Blue);
    case C_CUSTOMIZEPIC: return Banner(160, 24, "CUSTOMIZE", GamePal::Blue);
    // The device labels sit between binding rows and their headings.
    case C_MOUSEPIC: return Banner(64, 12, "MOUSE", GamePal::Teal);
    case C_JOYSTICKPIC: return Banner(64, 12, "JOYSTICK", GamePal::Teal);
    case C_KEYBOARDPIC: {
        // Its top six rows lie under the joystick row's window.
        Image img(64, 18, 0);
        img.blit(Banner(64, 12, "KEYBOARD", GamePal::Teal), 0, 6);
        return img;
    }
    case C_CONTROL2PIC: return Banner(64, 16, "RUN", GamePal::Teal);
    case C_CONTROL3PIC: return Banner(64, 16, "MOVE", GamePal::Teal);
    case C_OPTIONSPIC: return Banner(152, 48, "OPTIONS", GamePal::Blue);
    case C_FXTITLEPIC: return Banner(120, 16, "SOUND EFFECTS", GamePal::Violet);
    case C_DIGITITLEPIC: return Banner(120, 16, "DIGITISED", GamePal::Violet);
    case C_MUSICTITLEPIC: return Banner(120, 16, "MUSIC", GamePal::Violet);
    case C_HOWTOUGHPIC: return Banner(184, 16, "HOW TOUGH ARE YOU?", GamePal::Red);
    case C_BABYMODEPIC:
    case C_EASYPIC:
    case C_NORMALPIC:
    case C_HARDPIC: {
        Image face = Face(FACE1APIC + 3 * 2 * (chunk - C_BABYMODEPIC) + 1);
        return face;
    }
    case C_DISKLOADING1PIC:
    case C_DISKLOADING2PIC: {
        Image img(16, 16, 0);
        Bevel(img, 1, 1, 14, 14, GamePal::Blue, 6);
        img.rect(4, 2, 8, 5, Shade(GamePal::Grey, 13));
        img.disc(chunk == C_DISKLOADING1PIC ? 5 : 10, 11, 1, Shade(GamePal::Red, 13));
        return img;
    }
    case C_SAVEGAMEPIC: return Banner(200, 40, "SAVE GAME", GamePal::Blue);
    case C_LOADGAMEPIC: return Banner(200, 40, "LOAD GAME", GamePal::Blue);
    case HIGHSCORESPIC: {
        // The whole screen: the title, and a light panel under the table's
        // six rows (y 76..171), where the dark text of the table reads.
        Image img(320, 200, 0);
        Gradient(img, GamePal::Blue, 2, 5, 2);
        img.blit(Banner(320, 56, "HIGH SCORES", GamePal::Red), 0, 0);
        const uint8_t gold = Shade(GamePal::Gold, 13);
        DrawText(img, 16, 62, "NAME", gold);
        DrawText(img, 194 - TextWidth("LEVEL"), 62, "LEVEL", gold);
        DrawText(img, 292 - TextWidth("SCORE"), 62, "SCORE", gold);
        Bevel(img, 8, 71, 304, 106, GamePal::Teal, 12);
        img.rect(10, 73, 300, 102, Shade(GamePal::Teal, 13));
        return img;
    }
    case C_WONTARVOKPIC: {
        // The relic's mark for a game won: a gold medal on its ribbon.
        Image img(16, 8, Shade(GamePal::Teal, 13));
        img.rect(3, 0, 2, 3, Shade(GamePal::Red, 10));
        img.rect(11, 0, 2, 3, Shade(GamePal::Red, 10));
        img.disc(8, 4, 3, Shade(GamePal::Gold, 13));
        img.set(8, 4, Shade(GamePal::Gold, 8));
        return img;
    }
    case L_GUYPIC:
    case L_GUY2PIC: {
        // 96 high: the tally's rows start at column 1 from y 112. On the
        // tally's fill colour.
        Image img = Figure(96, 96, GamePal::Green, 127);
        if (chunk == L_GUY2PIC)
            img.rect(36, 36, 24, 2, Shade(GamePal::Green, 11));  // the breath in
        return img;
    }
    case L_HOLLANWINSPIC: {
        // The archer in gold, left of the victory screen's text.
        return Figure(88, 88, GamePal::Gold, 127);
    }
    case ORVELGUYS1PIC: {
        Image img(320, 80, 0);
        Landscape(img);
        Caption(img, 30, "THE VANTOR TEAM", Shade(GamePal::Gold, 14), 3);
        return img;
    }
    case ORVELGUYS2PIC: {
        Image img(320, 120, 0);
        Gradient(img, GamePal::Violet, 1, 4, 6);
        for (int i = 0; i < 5; i++)
            img.blit(Figure(48, 96, static_cast<Ramp>(GamePal::Red + 16 * i)), 16 + i * 60, 12);
        return img;
    }
    case GETPSYCHEDPIC: return Banner(224, 48, "GET READY!", GamePal::Red);
    case STICKYTIMEDPIC: return Banner(24, 16, "T", GamePal::Orange);
    case STICKYPROXIMITYPIC: return Banner(24, 16, "P", GamePal::Orange);
    case STICKYREMOTEPIC: return Banner(24, 16, "R", GamePal::Orange);
    default: break;
    }
    if (chunk == SIGNONPIC || chunk == CREDITSPIC || chunk == QUINTARPIC || chunk == VANTORTITLEPIC1 ||
        chunk == VANTORTITLEPIC2)
        return FullScreen(chunk);
    if (chunk == STATUSBARPIC || chunk == STATUSBARPIC_ARMOR || chunk == STATUSBARPIC_ATM)
        return StatusBar(chunk);
    if ((chunk >= FACE1APIC && chunk <= GODMODEFACE3PIC) || chunk == HOLLANOUCHPIC)
        return Face(chunk);
    if (chunk >= L_COLONPIC && chunk <= L_APOSTROPHEPIC)
        return LargeChar(chunk);
    if (chunk >= N_BLANKPIC && chunk <= N_9PIC)
        return SmallDigit(chunk);
    if (chunk >= NOKEYPIC && chunk <= SILVERKEYPIC)
        return KeyIcon(chunk);
    if (chunk == GREENKEYPIC || chunk == REDKEYPIC)
        return KeyIcon(chunk);
    if ((chunk >= KNIFEPIC && chunk <= GATLINGGUNPIC) || chunk == EMPGUNPIC || chunk == MINISKELBINPIC ||
        chunk == DARTGUNPIC || chunk == DETONATORPIC || chunk == DRONEARROWPIC)
        return WeaponIcon(chunk);
    if (chunk >= QUIVERPIC1 && chunk <= QUIVERPIC9)
        return Quiver(chunk - QUIVERPIC1);
    return Generic(chunk, 32, 32);
}

} // namespace databuild
