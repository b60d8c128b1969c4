// The view buffer: a locked view of an 8-bit surface that hands out pixel
// positions, so drawing code never keeps a pointer past an unlock; and the
// shade tables that lit writes go through.
#pragma once

#include <SDL.h>
#include <cstdint>

#include "engine/tq_types.h"

struct VBuf_s {
    byte* start = nullptr;  // first pixel of the locked surface; null when empty
    byte* pix = nullptr;    // the position offsets are added to
    int pitch = 0;          // bytes from one row to the next
};
typedef VBuf_s VBuf_t;

// [shade][colour]: the palette index that shows `colour` at `shade` (0 the
// fog colour, 255 the colour itself).
typedef byte VBufLightTable_t[256][256];

// Which shade table is in use; saved with the game state.
namespace LightTableId {
enum e : int32_t { normal = 0, greenGas = 2 };
}

// The active table, read by every shaded write. Changed only by the
// selections below, each of which records its id in the game state.
extern VBufLightTable_t VBufLightTable;
// Prepared once by VBufInitTables: fog black and fog pure green.
extern VBufLightTable_t s_vbufLightTableDefault;
extern VBufLightTable_t s_vbufLightTableGreen;

inline VBuf_t VBuf(byte* data, int pitch) { return VBuf_t{data, data, pitch}; }

// The same view with its write position moved by `off` bytes.
inline VBuf_t VBufOffset(VBuf_t vbuf, int off) { return VBuf_t{vbuf.start, vbuf.pix + off, vbuf.pitch}; }

// Writes; no bounds check, callers keep offsets inside the surface.
inline void VBufWritePix(VBuf_t vbuf, int off, int shade, byte color) { vbuf.pix[off] = VBufLightTable[shade][color]; }
inline void VBufWriteColor(VBuf_t vbuf, int off, byte color) { vbuf.pix[off] = color; }
inline void VBufWritePix2D(VBuf_t vbuf, int off, byte color) { vbuf.pix[off] = color; }
// Writes are never deferred, so there is nothing to flush.
inline void VBufResetWriteCache() {}

// Locks `surf` where it needs it; `start` is null when that lock fails.
VBuf_t VBufLockSurfaceEx(SDL_Surface* surf);
// Unlocks `surf` and returns the empty view; assign it over the old one.
VBuf_t VBufUnlockSurfaceEx(SDL_Surface* surf);
// The same on the screen buffer `screen.swsurf`.
VBuf_t VBufLockSurface();
VBuf_t VBufUnlockSurface();

// Builds both prepared tables from gamepal and selects the default one.
void VBufInitTables();
// Fog (0, 0, 0) selects the default table, (0, 255, 0) the green one; other
// fog colours are never asked for and change nothing.
void VBufSetLightTable(const SDL_Color* pal, int red, int green, int blue);
void VBufSetDefaultLightTable();
// After a game is loaded: selects the table its game state names.
void VBufRecoverLightTable();

// Blends every palette colour from the fog colour (shade 0) to itself (255)
// and matches each blend against gamepal.
void VBufComputeLightTable(const SDL_Color* pal, int red, int green, int blue, VBufLightTable_t& table);
// Nearest entry of `palette` by squared distance; the lowest index on a tie.
byte VBufGetColor(byte red, byte green, byte blue, const SDL_Color* palette);
// Nearest entry of gamepal by the weighted distance (R 11, G 59, B 30).
byte VBufFindBestIndex(int r, int g, int b);
