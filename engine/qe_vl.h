// Video layer: the window, its software surfaces, z-buffer and scale factor.
#pragma once

#include <SDL.h>
#include <cstdint>

struct Screen_s {
    SDL_Surface* buf = nullptr;      // the window surface
    int w = 640, h = 400;            // window size in pixels (--res, --resf)
    int bits = 0;                    // colour depth; 0: the display's own (--bits)
    SDL_Surface* swsurf = nullptr;   // 8-bit surface every frame is drawn into
    SDL_Surface* skysurf = nullptr;  // 8-bit surface of the skybox
    uint32_t* zbuf = nullptr;        // w * h depth entries
    int zbufPitch = 0;               // = w
    unsigned scaleFactor = 1;        // window pixels per virtual 320x200 pixel
};

extern Screen_s screen;

// Opens the window or screen; called once, by the sign-on screen.
void VL_SetVGAPlaneMode();
void VL_Shutdown();
void VL_FadeOutPrepare();
// Fades palette entries start..end to the 6-bit colour (red, green, blue).
void VL_FadeOut(int start, int end, int red, int green, int blue, int steps);
// Fades palette entries start..end from the current palette to `palette`.
void VL_FadeIn(int start, int end, SDL_Color* palette, int steps);
