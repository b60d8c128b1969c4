// Sky: parallax and skybox.
#pragma once

#include <SDL.h>

#include "render/tq_vbuf.h"

namespace vxlib {
class RasterCoverage;
}

namespace ParallaxSkyConstants {
// The floor sky of maps 6, 7 and 12 when the level names none.
constexpr int floorSkyTex = 298;
}

// The first of the 16 wall pages of the floor or ceiling sky; 0 for none.
int GetParallaxStartTexture(bool floorParallax);
// The parallax sky into the floor half, the ceiling half, or (mirrored) the
// ceiling into both halves; false, drawing nothing, when there is no such sky.
bool DrawParallax(VBuf_t vbuf, bool mirrorY, bool floorParallax);

// The world's faces are painted nearest first, so the sky's pixels wait for
// them: from begin() until fill() the parallax sky and the sky box's
// see-through fill are recorded rather than drawn (everything else the sky
// does happens at once), and fill() draws them, in the order drawn, into the
// view's pixels the coverage leaves open (all of them without one).
namespace SkyDeferral {
void begin();
void fill(const vxlib::RasterCoverage* coverage);
} // namespace SkyDeferral
// The see-through fill of a shown sky box: colour 255 over the view rectangle,
// recorded while the sky waits.
void FillSkyKey(VBuf_t screenBuf, const SDL_Rect& view);

// Loads the sky box of the level for segment 0 or 1 (level set-up, on
// levels with sky boxes).
void LoadSkyBox(int segment);
// The sky-box segment into the sky surface, and from there behind the world.
void DrawSkyBox(int segment);
// The boxes DrawSkyBox left for the frame's end, drawn where the finished
// frame `frame` (the locked surface) holds colour 255.
void DrawSkyBoxUnderKey(VBuf_t frame);
// Frames without a sky box, and a faded-out screen, keep no see-through colour.
void DropSkyColorKey();

// Fade the skybox palette with the main one; false when the skybox is not in
// use or fades are off, and the caller fades alone.
bool SkyBoxFadeOut(int start, int end, int red, int green, int blue, int steps);
bool SkyBoxFadeIn(int start, int end, SDL_Color* palette, int steps);
