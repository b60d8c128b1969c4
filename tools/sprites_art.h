// Sprite pictures of the sample page file: 64x64, colour 255 where empty.
#pragma once

#include "tools/art.h"

namespace databuild {

// The guard figure drawer, shared by the families of people.
struct Outfit {
    GamePal::Ramp uniform;
    GamePal::Ramp trim;
    bool helmet;
    bool armed;
};

enum class View { Front, Right, Back, Left };
// The side shown in view `dir` (0..7) of a rotating sprite.
View ViewOf(int dir);

// A standing or walking figure, feet on row 62.
void Figure(Image& img, const Outfit& o, View view, int step, bool aiming, int flash);

// Picture `i` of a soldier kind's block, laid out as the guard's: 8 standing
// views, 4 walking steps of 8 views, pain, 3 falling, pain, body, aim, fire, aim.
constexpr int kSoldierPictures = 49;
void SoldierArt(int i, const Outfit& o, Image& img);

// A figure's fall: `up` tipped over and squashed toward the floor at stage
// 1..stages, and lying on the floor, with `blood` beneath.
void Topple(Image& img, const Image& up, int stage, int stages, GamePal::Ramp blood);
void Lying(Image& img, const Image& up, GamePal::Ramp blood);

// The falling pictures `first`..`first + stages - 1` and the body `dead` of
// the figure `up` draws; false for other shapes.
template <typename Up>
bool FallSet(int shape, int first, int stages, int dead, Image& img, Up up)
{
    if (shape >= first && shape < first + stages) {
        Image upright(64, 64, GamePal::Hole);
        up(upright);
        Topple(img, upright, shape - first + 1, stages + 1, GamePal::Red);
        return true;
    }
    if (shape == dead) {
        Image upright(64, 64, GamePal::Hole);
        up(upright);
        Lying(img, upright, GamePal::Red);
        return true;
    }
    return false;
}

// Draws sprite `shape` into `img` (64x64, filled with 255 first); false when
// the sample set leaves this shape absent.
bool SpriteArt(int shape, Image& img);

// More sprite art lives in files of its own, one per family of shapes; each
// registers a drawer that answers false for shapes it does not draw.
using SpriteArtFn = bool (*)(int shape, Image& img);
struct SpriteArtRegistrar {
    explicit SpriteArtRegistrar(SpriteArtFn fn);
};

} // namespace databuild

// Registers a drawer: SPRITE_ART(guards) { if (shape ...) { ...; return true; } return false; }
#define SPRITE_ART(name)                                                              \
    static bool sprite_art_##name(int shape, databuild::Image& img);                 \
    static databuild::SpriteArtRegistrar sprite_art_reg_##name(sprite_art_##name);   \
    static bool sprite_art_##name(int shape, databuild::Image& img)
