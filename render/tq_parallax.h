// Sky: parallax and skybox.
#pragma once

#include <SDL.h>

#include "render/tq_vbuf.h"

// The sky-box segment (0 upper, 1 lower) behind the world.
void DrawSkyBox(int segment);
// The parallax sky into the view; see ThreeDRefresh for the halves.
bool DrawParallax(VBuf_t vbuf, bool mirrored, bool floorHalf);

// Fade the skybox palette with the main one; false when the skybox is not in
// use or fades are off, and the caller fades alone.
bool SkyBoxFadeOut(int start, int end, int red, int green, int blue, int steps);
bool SkyBoxFadeIn(int start, int end, SDL_Color* palette, int steps);
