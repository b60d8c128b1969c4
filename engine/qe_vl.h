// Video layer: the window, its software surfaces, z-buffer and scale factor,
// the drawing primitives on the screen buffer, and the palette with its fades.
#pragma once

#include <SDL.h>
#include <cstdint>

#include "engine/tq_types.h"

struct Screen_s {
    SDL_Surface* buf = nullptr;      // the window surface
    int w = 640, h = 400;            // window size in pixels (--res, --resf)
    int bits = 0;                    // colour depth; 0 until the mode is set: the desktop's own
    int pitch = 0;                   // pitch of the window surface
    bool isDoubleBuffered = false;   // always false: drawing goes through swsurf
    SDL_Surface* swsurf = nullptr;   // 8-bit surface every frame is drawn into
    int swsurfPitch = 0;
    SDL_Surface* skysurf = nullptr;  // 8-bit surface the sky is drawn into
    int skysurfPitch = 0;
    int32_t* zbuf = nullptr;         // w * h depth entries (16.16 fixed point)
    int zbufPitch = 0;               // = w
};
typedef Screen_s Screen_t;

// Written by VL_SetVGAPlaneMode; the surfaces' pixels by every drawing routine.
extern Screen_s screen;
// Window pixels per virtual 320x200 pixel: min(w / 320, h / 200).
extern unsigned scaleFactor;
// Added to the destination of every latch-to-screen copy (the status bar sets it).
extern int scxtrans, scytrans;

// Opens the window or full screen and creates the surfaces and buffers.
void VL_SetVGAPlaneMode();
// Nothing to do: the media layer closes the display on exit.
void VL_Shutdown();

// Locks `surf` when the media layer says it must be; null when that lock fails.
byte* VL_LockSurface(SDL_Surface* surf);
void VL_UnlockSurface(SDL_Surface* surf);

// SDL_BlitSurface of `rect` (null: all) of the 8-bit `src` onto the same place
// of the window surface `screen.buf`, pixel for pixel the same; on an 8-bit
// window the plain cases (a colour key or none, a palette the same or mapped)
// are copied here, which is quicker.
void VL_BlitToWindow(SDL_Surface* src, const SDL_Rect* rect);
// VL_BlitToWindow of the sky surface `sky`, put off on an 8-bit window until
// the frame's present, which then writes the window once: the sky's pixel
// where the frame has its key. Anything else that uses the window or the
// sky surface first makes the copy.
void VL_BlitSkyAtPresent(SDL_Surface* sky, const SDL_Rect* rect);
// Makes a sky copy that waits for the present now.
void VL_FlushSky();

// Fills and lines on the screen buffer in screen pixels.
void VL_BarScaledCoord(int scx, int scy, int scwidth, int scheight, int color);
void VL_Vlin(int x, int y, int height, int color);
void VL_Hlin(int x, int y, int width, int color);
void VL_Plot(int x, int y, int color);
void VL_ClearScreen(int color);
// VL_BarScaledCoord in 320x200 coordinates.
inline void VL_Bar(int x, int y, int width, int height, int color)
{
    VL_BarScaledCoord(scaleFactor * x, scaleFactor * y, scaleFactor * width, scaleFactor * height, color);
}

// Planar pictures to the screen buffer, each source pixel a scaleFactor block.
void VL_MemToScreenScaledCoord(const byte* source, int width, int height, int destx, int desty);
void VL_MemToScreenScaledCoord(const byte* source, int origwidth, int origheight, int srcx, int srcy,
                               int destx, int desty, int width, int height);
inline void VL_MemToScreen(const byte* source, int width, int height, int x, int y)
{
    VL_MemToScreenScaledCoord(source, width, height, scaleFactor * x, scaleFactor * y);
}

// A planar picture into plain rows of the 8-bit surface `destSurface` at (x, y), unscaled.
void VL_MemToLatch(const byte* source, int width, int height, SDL_Surface* destSurface, int x, int y);

// 8-bit surfaces (latches) to the screen buffer, each pixel a scaleFactor block,
// at the destination plus (scxtrans, scytrans).
void VL_LatchToScreenScaledCoord(SDL_Surface* source, int xsrc, int ysrc, int width, int height, int scxdest,
                                 int scydest);
inline void VL_LatchToScreenScaledCoord(SDL_Surface* source, int scx, int scy)
{
    VL_LatchToScreenScaledCoord(source, 0, 0, source->w, source->h, scx, scy);
}
inline void VL_LatchToScreen(SDL_Surface* source, int x, int y)
{
    VL_LatchToScreenScaledCoord(source, 0, 0, source->w, source->h, scaleFactor * x, scaleFactor * y);
}
inline void VL_LatchToScreen(SDL_Surface* source, int xsrc, int ysrc, int width, int height, int xdest, int ydest)
{
    VL_LatchToScreenScaledCoord(source, xsrc, ysrc, width, height, scaleFactor * xdest, scaleFactor * ydest);
}

// ---- Palette and fades ----

extern SDL_Color curpal[256];    // the palette on show
extern SDL_Color palette1[256];  // start of a fade
extern SDL_Color palette2[256];  // working palette of a fade
// Set by a fade-out, cleared by a fade-in; the frame code fades in when it is set.
extern boolean screenfaded;
// Colour of the view border: 127 unless the debug keys change it (the play screen's).
extern byte bordercol;

// 6-bit components (0..63) to 8-bit ones: c * 255 / 63.
void VL_ConvertPalette(const byte* srcpal, SDL_Color* destpal, int numColors);
// Makes `palette` current and shows it.
void VL_SetPalette(const SDL_Color* palette);
void VL_GetPalette(SDL_Color* palette);
// Shows 256 entries of one 8-bit colour.
void VL_FillPalette(int red, int green, int blue);
// Entries start..end of `out`: step i of `steps` from `from` toward `target`.
void VL_FadeStep(const SDL_Color* from, const SDL_Color* target, SDL_Color* out, int start, int end, int i, int steps);
// Fades entries start..end to the 6-bit colour (red, green, blue), then fills the palette with it.
void VL_FadeOut(int start, int end, int red, int green, int blue, int steps);
// Fades entries start..end from the current palette to `palette`, then shows `palette` whole.
void VL_FadeIn(int start, int end, const SDL_Color* palette, int steps);
// Nothing to prepare: the palette fades need no copy of the screen.
void VL_FadeOutPrepare();
