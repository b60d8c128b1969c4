// The view buffer: a locked view of an 8-bit surface that hands out pixel
// positions, so drawing code never keeps a pointer past an unlock.
#pragma once

#include <SDL.h>

#include "engine/tq_types.h"

struct VBuf_s {
    byte* start = nullptr;  // first pixel of the locked surface; null when empty
    byte* pix = nullptr;    // the position offsets are added to
    int pitch = 0;          // bytes from one row to the next
};
typedef VBuf_s VBuf_t;

inline VBuf_t VBuf(byte* data, int pitch) { return VBuf_t{data, data, pitch}; }

// The same view with its write position moved by `off` bytes.
inline VBuf_t VBufOffset(VBuf_t vbuf, int off) { return VBuf_t{vbuf.start, vbuf.pix + off, vbuf.pitch}; }

// Unshaded writes; no bounds check, callers keep offsets inside the surface.
inline void VBufWriteColor(VBuf_t vbuf, int off, byte color) { vbuf.pix[off] = color; }
inline void VBufWritePix2D(VBuf_t vbuf, int off, byte color) { vbuf.pix[off] = color; }

// Locks `surf` where it needs it; `start` is null when that lock fails.
VBuf_t VBufLockSurfaceEx(SDL_Surface* surf);
// Unlocks `surf` and returns the empty view; assign it over the old one.
VBuf_t VBufUnlockSurfaceEx(SDL_Surface* surf);
// The same on the screen buffer `screen.swsurf`.
VBuf_t VBufLockSurface();
VBuf_t VBufUnlockSurface();
