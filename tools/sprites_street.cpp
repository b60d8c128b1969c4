// The street's people: the hookers in their dresses, the pimps in their
// suits and hats, the con artist in his long coat, and the beggars asleep on
// the pavement or on a bench and getting up.
#include "engine/tq_sprites.h"
#include "tools/sprites_art.h"

namespace {

using databuild::Image;
using databuild::Outfit;
using databuild::View;
using GamePal::Ramp;
using GamePal::Shade;

void Person(Image& img, Ramp clothes, Ramp trim)
{
    databuild::Figure(img, Outfit{clothes, trim, false, false}, View::Front, 0, false, 0);
}

// A short dress over bare legs, long hair, a handbag.
void Hooker(Image& img, Ramp dress)
{
    Person(img, dress, dress);
    img.rect(26, 40, 13, 17, Shade(GamePal::Skin, 9));  // legs
    img.rect(31, 41, 2, 16, Shade(GamePal::Skin, 6));
    img.shadedRect(23, 19, 19, 24, dress, 10, 21);
    img.rect(24, 42, 17, 2, Shade(dress, 6));
    img.ellipse(32, 9, 7, 5, Shade(GamePal::Gold, 11));  // hair
    img.rect(25, 9, 3, 12, Shade(GamePal::Gold, 10));
    img.rect(37, 9, 3, 12, Shade(GamePal::Gold, 10));
    img.rect(30, 16, 5, 1, Shade(GamePal::Red, 10));  // lips
    img.shadedRect(42, 32, 6, 5, GamePal::Violet, 5, 22);  // handbag
}

// A suit with a wide-brimmed hat and a gold chain.
void Pimp(Image& img, Ramp suit)
{
    Person(img, suit, GamePal::Gold);
    img.rect(24, 5, 17, 2, Shade(suit, 4));  // brim
    img.rect(27, 1, 11, 5, Shade(suit, 5));  // crown
    img.rect(27, 5, 11, 1, Shade(GamePal::Gold, 12));
    img.line(26, 21, 32, 30, Shade(GamePal::Gold, 14));
    img.line(38, 21, 32, 30, Shade(GamePal::Gold, 14));
    img.disc(32, 30, 1, Shade(GamePal::Gold, 15));
}

// A long grey coat, a flat cap, a tray of watches held out.
void ConArtist(Image& img)
{
    Person(img, GamePal::Stone, GamePal::Grey);
    img.shadedRect(23, 19, 19, 34, GamePal::Stone, 6, 23);
    img.rect(31, 19, 2, 34, Shade(GamePal::Stone, 3));
    img.rect(26, 5, 13, 3, Shade(GamePal::Grey, 5));
    img.rect(24, 31, 17, 3, Shade(GamePal::Wood, 6));
    for (int i = 0; i < 4; ++i)
        img.disc(26 + i * 4, 30, 1, Shade(GamePal::Gold, 12 + i % 3));
}

// A beggar's rags: brown and patched.
void Beggar(Image& img)
{
    Person(img, GamePal::Wood, GamePal::Moss);
    img.rect(27, 24, 4, 4, Shade(GamePal::Moss, 5));
    img.rect(35, 46, 3, 4, Shade(GamePal::Moss, 6));
    img.ellipse(32, 16, 4, 2, Shade(GamePal::Grey, 6));  // beard
}

// `up` lying along the floor (or a bench top at `floorY`), head to the left.
void Lay(Image& img, const Image& up, int floorY)
{
    for (int y = 0; y < 64; ++y)
        for (int x = 16; x < 48; ++x) {
            const uint8_t c = up.at(x, y);
            if (c != GamePal::Hole)
                img.set(4 + y * 56 / 64, floorY - 10 + (x - 16) * 10 / 32, c);
        }
}

// `up` sitting: the legs folded under a lowered body.
void Sit(Image& img, const Image& up, int seatY)
{
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 64; ++x) {
            const uint8_t c = up.at(x, y);
            if (c != GamePal::Hole)
                img.set(x, seatY - 40 + y, c);
        }
    img.shadedRect(26, seatY, 14, 5, GamePal::Wood, 5, 24);
}

void Bench(Image& img)
{
    img.shadedRect(6, 44, 52, 5, GamePal::Wood, 8, 25);   // seat
    img.shadedRect(6, 32, 52, 4, GamePal::Wood, 7, 26);   // back
    for (int x : {9, 52}) {
        img.rect(x, 49, 3, 13, Shade(GamePal::Steel, 4));
        img.rect(x, 32, 3, 12, Shade(GamePal::Steel, 5));
    }
}

} // namespace

SPRITE_ART(street)
{
    Image beggar(64, 64, GamePal::Hole);
    Beggar(beggar);
    switch (shape) {
    case SPR_GHOOKER_WAIT: Hooker(img, GamePal::Green); return true;
    case SPR_RHOOKER_WAIT: Hooker(img, GamePal::Red); return true;
    case SPR_GPIMP: Pimp(img, GamePal::Green); return true;
    case SPR_RPIMP: Pimp(img, GamePal::Red); return true;
    case SPR_CONARTIST_WAIT: ConArtist(img); return true;
    case SPR_BEGGER_SLEEP:
        img.shadedRect(2, 58, 60, 4, GamePal::Wood, 4, 27);  // his blanket of cardboard
        Lay(img, beggar, 60);
        return true;
    case SPR_BEGGER_WAKE: Sit(img, beggar, 57); return true;
    case SPR_HOBO_BENCH:
        Bench(img);
        Lay(img, beggar, 44);
        return true;
    case SPR_BENCH_BEGGER_WAKE1:
        Bench(img);
        Sit(img, beggar, 44);
        return true;
    case SPR_BENCH_BEGGER_WAKE2:
        Bench(img);
        img.blit(beggar, 14, 0);
        return true;
    default: return false;
    }
}
