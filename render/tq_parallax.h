// Sky: parallax and skybox.
#pragma once

#include <SDL.h>

// Fade the skybox palette with the main one; false when the skybox is not in
// use or fades are off, and the caller fades alone.
bool SkyBoxFadeOut(int start, int end, int red, int green, int blue, int steps);
bool SkyBoxFadeIn(int start, int end, SDL_Color* palette, int steps);
