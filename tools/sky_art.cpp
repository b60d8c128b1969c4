// Parallax panoramas and sky-box faces, drawn here in full.
#include "tools/sky_art.h"

#include <cmath>
#include <vector>

#include "engine/tq_sprites.h"
#include "tools/bytes.h"

namespace databuild {
namespace {

using GamePal::Ramp;
using GamePal::Shade;

constexpr int kRound = 1024;  // panorama columns: 16 pages of 64
constexpr int kRows = 64;
constexpr double kTau = 6.283185307179586;

// Smooth noise 0..1 over cells of cw x ch pixels that wraps every `period` columns.
double SmoothNoise(double x, double y, int cw, int ch, int period, unsigned seed)
{
    const int cells = period / cw;
    const double fx = x / cw, fy = y / ch;
    const int x0 = static_cast<int>(std::floor(fx)), y0 = static_cast<int>(std::floor(fy));
    double tx = fx - x0, ty = fy - y0;
    tx = tx * tx * (3 - 2 * tx);
    ty = ty * ty * (3 - 2 * ty);
    auto at = [&](int i, int j) { return Noise(((i % cells) + cells) % cells, j, seed) / 255.0; };
    const double top = at(x0, y0) + (at(x0 + 1, y0) - at(x0, y0)) * tx;
    const double bottom = at(x0, y0 + 1) + (at(x0 + 1, y0 + 1) - at(x0, y0 + 1)) * tx;
    return top + (bottom - top) * ty;
}

// Two octaves of wrapping noise, 0..1.
double Clouds(double x, double y, int cw, int ch, int period, unsigned seed)
{
    return 0.65 * SmoothNoise(x, y, cw, ch, period, seed) +
           0.35 * SmoothNoise(x, y, cw / 2, ch / 2 > 0 ? ch / 2 : 1, period, seed + 17);
}

// A 4x4 ordered-dither threshold, 0..15.
int Bayer(int x, int y)
{
    static constexpr int m[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};
    return m[y & 3][x & 3];
}

// A fractional step of a run of consecutive palette entries, dithered.
int Dither(double s, int x, int y)
{
    const int base = static_cast<int>(std::floor(s));
    return base + ((s - base) * 16 > Bayer(x, y) + 0.5 ? 1 : 0);
}

uint8_t RampDither(Ramp ramp, double shade, int x, int y) { return Shade(ramp, Dither(shade, x, y)); }

// Height in rows of a mountain ridge at column x; it wraps round the circle.
double Ridge(int x, double base, double amp, unsigned seed)
{
    double h = base;
    const int freqs[4] = {3, 7, 13, 29};
    for (int i = 0; i < 4; i++) {
        const double phase = Noise(i, 3, seed) / 255.0 * kTau;
        h += amp / (i + 1) * std::sin(kTau * freqs[i] * x / kRound + phase);
    }
    return h;
}

void Sun(Image& img, int cx, int cy, int r)
{
    for (int y = cy - 3 * r; y <= cy + 3 * r; y++)
        for (int x = cx - 3 * r; x <= cx + 3 * r; x++) {
            const double d = std::hypot(x - cx, y - cy);
            if (!img.inside(x, y) || d > 3 * r)
                continue;
            if (d <= r)
                img.at(x, y) = d < r - 1.5 ? 14 : Shade(GamePal::Gold, 15);
            else if ((d - r) / (2.0 * r) * 16 < Bayer(x, y) + 0.5)
                img.at(x, y) = Shade(GamePal::Gold, 14);  // the halo thins outward
        }
}

// Day: deep blue overhead, pale at the horizon, drifting clouds, a sun and
// blue-grey mountains with snow along the bottom rows.
Image DayCeiling()
{
    Image img(kRound, kRows, 0);
    for (int y = 0; y < kRows; y++)
        for (int x = 0; x < kRound; x++) {
            img.at(x, y) = static_cast<uint8_t>(GamePal::Sky + Dither(6.0 * std::pow(y / (kRows - 1.0), 1.5), x, y));
            // Clouds thin out toward the horizon; their undersides are greyer.
            const double c = Clouds(x, y * 2.0, 128, 32, kRound, 101) - 0.62 + y * 0.001;
            if (c > 0 && y > 3 && y < 46)
                img.at(x, y) = RampDither(GamePal::Grey, 15 - std::max(0.0, 3 - c * 40) - (y > 28 ? 1 : 0), x, y);
        }
    Sun(img, 200, 16, 4);
    for (int x = 0; x < kRound; x++) {
        const double far = Ridge(x, 9, 4, 7), near = Ridge(x + 300, 5, 3, 11);
        for (int y = 0; y < kRows; y++) {
            const int up = kRows - 1 - y;
            if (up < far)
                img.at(x, y) = far - up < 2.5 && far > 11 ? Shade(GamePal::Grey, 14)
                                                          : RampDither(GamePal::Steel, 8 + (far - up) * 0.1, x, y);
            if (up < near)
                img.at(x, y) = RampDither(GamePal::Steel, 5 + (near - up) * 0.15, x, y);
        }
    }
    return img;
}

// Below the horizon, a sea of cloud tops: the gaps between them deepen
// downward, and nearer clouds (lower rows) are larger.
Image CloudSea(Ramp gap, double gapShade, Ramp tops, double topShade, Ramp edges, double edgeShade, unsigned seed)
{
    Image img(kRound, kRows, 0);
    for (int y = 0; y < kRows; y++)
        for (int x = 0; x < kRound; x++) {
            const double depth = y / double(kRows - 1);
            img.at(x, y) = RampDither(gap, gapShade - depth * 4, x, y);
            const double c = Clouds(x, std::pow(y + 1.0, 0.8) * 5, 96, 20, kRound, seed);
            if (c > 0.4 + depth * 0.1)
                img.at(x, y) = c > 0.47 + depth * 0.1 ? RampDither(tops, topShade - depth * 5, x, y)
                                                       : RampDither(edges, edgeShade - depth * 3, x, y);
        }
    return img;
}

// Night: a dark sky of stars, a moon and black hills. Set 1 is set 0 with
// the stars twinkled, for the animated ceiling.
Image NightCeiling(int set)
{
    Image img(kRound, kRows, 0);
    for (int y = 0; y < kRows; y++)
        for (int x = 0; x < kRound; x++) {
            img.at(x, y) = RampDither(GamePal::Blue, y * 4.0 / (kRows - 1), x, y);
            const unsigned n = Noise(x, y, 303);
            if (n > 251 && y < 52) {
                const unsigned twinkle = Noise(x, y, 404 + set) % 4;
                img.at(x, y) = twinkle == 0 ? Shade(GamePal::Blue, 6) : Shade(GamePal::Grey, 11 + twinkle);
            }
        }
    // A few bright stars with a cross of light, which swaps sides between the sets.
    for (int i = 0; i < 10; i++) {
        const int x = static_cast<int>(Noise(i, 1, 505) * 4) % kRound, y = 4 + static_cast<int>(Noise(i, 2, 505) % 36);
        img.set(x, y, 15);
        const uint8_t glow = Shade(GamePal::Grey, 12);
        if ((i + set) & 1) {
            img.set(x - 1, y, glow), img.set(x + 1, y, glow);
        } else {
            img.set(x, y - 1, glow), img.set(x, y + 1, glow);
        }
    }
    img.disc(700, 14, 6, Shade(GamePal::Grey, 14));
    img.disc(698, 12, 1, Shade(GamePal::Grey, 11));
    img.disc(702, 16, 2, Shade(GamePal::Grey, 12));
    img.disc(697, 17, 1, Shade(GamePal::Grey, 12));
    for (int x = 0; x < kRound; x++) {
        const double h = Ridge(x, 8, 4, 13);
        for (int y = 0; y < kRows; y++)
            if (kRows - 1 - y < h)
                img.at(x, y) = Shade(GamePal::Blue, 0);
    }
    return img;
}

// Night, below: a still dark lake with the moon's broken reflection.
Image NightFloor()
{
    Image img(kRound, kRows, 0);
    for (int y = 0; y < kRows; y++)
        for (int x = 0; x < kRound; x++) {
            img.at(x, y) = RampDither(GamePal::Blue, 3 - y * 2.0 / (kRows - 1), x, y);
            const double ripple = Clouds(x, y * 4, 32, 8, kRound, 606);
            if (ripple > 0.7)
                img.at(x, y) = Shade(GamePal::Blue, 4);
            const int dx = x - 700;
            const double width = 4 + y * 0.15;
            if (std::abs(dx) < width && ripple > 0.35 && (y & 1) == 0)
                img.at(x, y) = Shade(GamePal::Grey, 12 - std::min(6, y / 8));
        }
    return img;
}

// The panoramas, drawn once: index by the first page of the set.
const Image& Panorama(int first)
{
    static const std::vector<std::pair<int, Image>> sets = {
        {SKYPAGEBASE, CloudSea(GamePal::Violet, 6, GamePal::Orange, 12, GamePal::Violet, 9, 707)},  // dusk
        {SKYDAYCEILING, DayCeiling()},
        {SKYDAYFLOOR, CloudSea(GamePal::Blue, 11, GamePal::Grey, 15, GamePal::Grey, 13, 202)},
        {SKYNIGHTCEILING, NightCeiling(0)},
        {SKYNIGHTCEILING + 16, NightCeiling(1)},
        {SKYNIGHTFLOOR, NightFloor()},
    };
    for (const auto& s : sets)
        if (s.first == first)
            return s.second;
    return sets.front().second;
}

// ---- sky boxes ----

constexpr int kFace = 256;
constexpr int kS = kFace / 128;  // the faces are laid out on a 128-pixel grid
const char* const kFaceNames[6] = {"ft", "rt", "bk", "lf", "up", "dn"};

std::array<GamePal::Rgb, 256> GamePalette()
{
    return GamePal::table;
}

GamePal::Rgb Mix(GamePal::Rgb a, GamePal::Rgb b, double t)
{
    auto m = [t](int p, int q) { return static_cast<uint8_t>(std::lround(p + (q - p) * t)); };
    return GamePal::Rgb{m(a.r, b.r), m(a.g, b.g), m(a.b, b.b)};
}

// Box 4's own palette: 0..95 the sky from the zenith to the glow at the
// horizon, 96..159 the sea from the horizon down, 160..191 the sun and its
// glitter, 192..223 the headland, 224..254 spare. 255 is never drawn.
constexpr int kSkyRun = 96, kSeaFirst = 96, kSeaRun = 64, kSunFirst = 160, kLandFirst = 192;

std::array<GamePal::Rgb, 256> DuskPalette()
{
    std::array<GamePal::Rgb, 256> pal{};
    const GamePal::Rgb zenith{18, 10, 60}, mid{120, 40, 120}, glow{255, 150, 60}, pale{255, 220, 140};
    for (int i = 0; i < kSkyRun; i++) {
        const double t = i / double(kSkyRun - 1);
        pal[i] = t < 0.55 ? Mix(zenith, mid, t / 0.55) : t < 0.9 ? Mix(mid, glow, (t - 0.55) / 0.35)
                                                                 : Mix(glow, pale, (t - 0.9) / 0.1);
    }
    for (int i = 0; i < kSeaRun; i++)
        pal[kSeaFirst + i] = Mix(GamePal::Rgb{150, 70, 90}, GamePal::Rgb{8, 10, 40}, i / double(kSeaRun - 1));
    for (int i = 0; i < 32; i++)
        pal[kSunFirst + i] = Mix(GamePal::Rgb{255, 120, 40}, GamePal::Rgb{255, 250, 220}, i / 31.0);
    for (int i = 0; i < 32; i++)
        pal[kLandFirst + i] = Mix(GamePal::Rgb{10, 4, 16}, GamePal::Rgb{70, 30, 60}, i / 31.0);
    for (int i = 224; i < 256; i++)
        pal[i] = GamePal::Rgb{0, 0, 0};
    return pal;
}

// A side face of box 4: sky above the middle row, sea below; `beacon` puts
// a lit lamp on the headland of the front face.
Image DuskSide(int face, int beacon)
{
    Image img(kFace, kFace, 0);
    const int horizon = kFace / 2;
    for (int y = 0; y < kFace; y++)
        for (int x = 0; x < kFace; x++) {
            if (y < horizon) {
                double t = y / double(horizon - 1);
                if (face == 0)  // brighter toward the sun, fading to nothing at the face's edges
                    t = std::min(1.0, t + 0.25 * std::pow(std::cos((x - (kFace - 1) / 2.0) / (kFace / 2.0) * 1.5707963), 2) * t);
                img.at(x, y) = static_cast<uint8_t>(std::min(kSkyRun - 1, Dither(t * (kSkyRun - 1), x, y)));
                const double c = Clouds(x + face * kFace, y * 3.0, 32 * kS, 16 * kS, 4 * kFace, 808);
                if (c > 0.6 && y > 12 * kS && y < horizon - 10 * kS)
                    img.at(x, y) = static_cast<uint8_t>(std::max(0, img.at(x, y) - 18));  // dark cloud bands
            } else {
                const double t = (y - horizon) / double(kFace - horizon - 1);
                img.at(x, y) = static_cast<uint8_t>(kSeaFirst + std::min(kSeaRun - 1, Dither(t * (kSeaRun - 1), x, y)));
            }
        }
    if (face == 0) {
        // The sun half sunk, and its glitter on the water.
        const int sunX = kFace / 2, sunR = 10 * kS;
        for (int y = horizon - sunR; y < horizon; y++)
            for (int x = sunX - sunR; x <= sunX + sunR; x++)
                if (std::hypot(x - sunX, y - horizon) < sunR)
                    img.at(x, y) = static_cast<uint8_t>(kSunFirst + 20 + Dither((horizon - y) * 1.0 / kS, x, y) % 12);
        for (int y = horizon; y < kFace; y++) {
            const int half = 3 * kS + (y - horizon) / 4;
            for (int x = sunX - half; x <= sunX + half; x++)
                if (Noise(x / kS, y / kS, 909) % 3 == 0 && ((y / kS) & 1))
                    img.at(x, y) = static_cast<uint8_t>(kSunFirst + 8 + Noise(x, y, 910) % 16);
        }
        // A low headland with a small lighthouse on the right.
        const int landX = 98 * kS, landW = 22 * kS;
        for (int x = landX; x < landX + landW; x++) {
            const int top = horizon - 1 - static_cast<int>(3 * kS * std::sin((x - landX) * 3.14159 / landW));
            for (int y = top; y <= horizon; y++)
                img.set(x, y, static_cast<uint8_t>(kLandFirst + 2 + (y - top) / kS));
        }
        const int towerX = 108 * kS, towerTop = horizon - 12 * kS;
        img.rect(towerX, towerTop, 2 * kS, 10 * kS, static_cast<uint8_t>(kLandFirst + 14));
        img.rect(towerX - kS / 2, towerTop - kS, 3 * kS, kS, static_cast<uint8_t>(kLandFirst + 4));
        img.rect(towerX, towerTop - 3 * kS, 2 * kS, 2 * kS, static_cast<uint8_t>(beacon ? kSunFirst + 31 : kLandFirst + 6));
        if (beacon) {
            for (int i = 1; i < 10 * kS; i++)  // the beam, fading as it goes
                if ((i / kS) % 2)
                    img.set(towerX - i, towerTop - 2 * kS, static_cast<uint8_t>(kSunFirst + 31 - i / kS));
        }
    }
    return img;
}

// Box 4's top and bottom: the zenith colour in the middle, the side faces'
// edge colour at the rim.
Image DuskCap(bool up)
{
    Image img(kFace, kFace, 0);
    for (int y = 0; y < kFace; y++)
        for (int x = 0; x < kFace; x++) {
            const double r = std::max(std::abs(x - (kFace - 1) / 2.0), std::abs(y - (kFace - 1) / 2.0)) / (kFace / 2.0);
            img.at(x, y) = up ? static_cast<uint8_t>(Dither(r * 0.5, x, y))
                              : static_cast<uint8_t>(kSeaFirst + kSeaRun - 1 - Dither((1 - r) * 4, x, y));
        }
    return img;
}

// Box 6 (upper half): a day sky of white clouds. Box 5 (lower half): green
// hills over a sea. Both in the game palette.
Image DaySide(int box, int face)
{
    Image img(kFace, kFace, 0);
    const int horizon = kFace / 2;
    for (int y = 0; y < kFace; y++)
        for (int x = 0; x < kFace; x++) {
            if (box == 6) {
                // Only the upper half shows in the upper segment: it runs down to the horizon.
                img.at(x, y) = static_cast<uint8_t>(GamePal::Sky + std::min(6, Dither(y * 6.0 / (horizon - 1), x, y)));
                const double c = Clouds(x + face * kFace, y * 2.0, 32 * kS, 16 * kS, 4 * kFace, 111);
                if (c > 0.55 && y < horizon - 4 * kS)
                    img.at(x, y) = RampDither(GamePal::Grey, 12 + std::min(3.0, (c - 0.55) * 30), x, y);
            } else {
                const double hill = horizon + kS * (6 + 8 * std::sin((x + face * kFace) * kTau / (2 * kFace)) +
                                                    4 * std::sin((x + face * kFace) * kTau * 3 / (4 * kFace)));
                if (y < horizon)
                    img.at(x, y) = static_cast<uint8_t>(GamePal::Sky + 6);
                else if (y < hill)
                    img.at(x, y) = RampDither(GamePal::Blue, 10 - (y - horizon) * 0.2 / kS, x, y);
                else
                    img.at(x, y) = RampDither(GamePal::Green, 7 - (y - hill) * 0.08 / kS + (Noise(x, y, 222) % 3) * 0.3, x, y);
            }
        }
    return img;
}

Image DayCap(int box, bool up)
{
    Image img(kFace, kFace, 0);
    for (int y = 0; y < kFace; y++)
        for (int x = 0; x < kFace; x++) {
            if (up)
                img.at(x, y) = box == 6 ? static_cast<uint8_t>(GamePal::Sky) : static_cast<uint8_t>(GamePal::Sky + 6);
            else
                img.at(x, y) = RampDither(GamePal::Green, 5 + (Noise(x / (4 * kS), y / (4 * kS), 333) % 3) * 0.5, x, y);
        }
    return img;
}

} // namespace

Image SkyPage(int page)
{
    int first = SKYPAGEBASE + (page - SKYPAGEBASE) / 16 * 16;
    const Image& pano = Panorama(first);
    const int slice = page - first;
    Image img(64, 64, 0);
    for (int y = 0; y < 64; y++)
        for (int x = 0; x < 64; x++)
            img.at(x, y) = pano.at(slice * 64 + x, y);
    return img;
}

std::vector<SkyBoxArt> SampleSkyBoxes()
{
    std::vector<SkyBoxArt> boxes;

    SkyBoxArt dusk;
    dusk.id = 4;
    dusk.palette = DuskPalette();
    std::vector<std::vector<std::string>> anims;
    for (int f = 0; f < 6; f++)
        anims.push_back({kFaceNames[f]});
    anims[0].push_back("ft2");  // the lighthouse blinks
    dusk.rotateTics = 10;
    dusk.faceAnims = anims;
    for (int f = 0; f < 4; f++)
        dusk.faces.push_back({kFaceNames[f], DuskSide(f, 1)});
    dusk.faces.push_back({"ft2", DuskSide(0, 0)});
    dusk.faces.push_back({"up", DuskCap(true)});
    dusk.faces.push_back({"dn", DuskCap(false)});
    boxes.push_back(dusk);

    for (int id : {5, 6}) {
        SkyBoxArt day;
        day.id = id;
        day.palette = GamePalette();
        // The upper half drifts slowly round; the lower one stands.
        std::vector<std::vector<std::string>> names;
        for (int f = 0; f < 6; f++)
            names.push_back({kFaceNames[f]});
        day.rotateTics = id == 6 ? 40 : 0;
        day.faceAnims = names;
        for (int f = 0; f < 4; f++)
            day.faces.push_back({kFaceNames[f], DaySide(id, f)});
        day.faces.push_back({"up", DayCap(id, true)});
        day.faces.push_back({"dn", DayCap(id, false)});
        boxes.push_back(day);
    }
    return boxes;
}

std::vector<uint8_t> Bmp8Bytes(const Image& img, const std::array<GamePal::Rgb, 256>& palette)
{
    const int rowBytes = (img.w + 3) & ~3;
    const uint32_t pixelsAt = 14 + 40 + 256 * 4;
    const uint32_t size = pixelsAt + static_cast<uint32_t>(rowBytes * img.h);
    Bytes b;
    b.u8('B');
    b.u8('M');
    b.u32(size);
    b.u32(0);
    b.u32(pixelsAt);
    b.u32(40);
    b.u32(static_cast<uint32_t>(img.w));
    b.u32(static_cast<uint32_t>(img.h));  // positive: the last row first
    b.u16(1);
    b.u16(8);
    b.u32(0);
    b.u32(static_cast<uint32_t>(rowBytes * img.h));
    b.u32(2835);
    b.u32(2835);
    b.u32(256);
    b.u32(0);
    for (const GamePal::Rgb& c : palette) {
        b.u8(c.b);
        b.u8(c.g);
        b.u8(c.r);
        b.u8(0);
    }
    for (int y = img.h - 1; y >= 0; y--) {
        for (int x = 0; x < img.w; x++)
            b.u8(img.at(x, y));
        for (int x = img.w; x < rowBytes; x++)
            b.u8(0);
    }
    return b.data;
}

} // namespace databuild
