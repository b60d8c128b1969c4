/*
 * Wraps locked SDL surfaces as pixel views and keeps the shade tables that lit pixels are looked
 * up in. VBufInitTables has to run before a table is selected, because selecting only copies one
 * of the two tables it prepares into the active one. Each selection also records its id in
 * gamestate, from which VBufRecoverLightTable can select the same table again.
 */
#include "render/tq_vbuf.h"

#include <climits>
#include <cstdlib>
#include <cstring>

#include "engine/gamepal.h"
#include "engine/qe_vl.h"
#include "play/tq_gamestate.h"

VBufLightTable_t VBufLightTable;
VBufLightTable_t s_vbufLightTableDefault;
VBufLightTable_t s_vbufLightTableGreen;

VBuf_t VBufLockSurfaceEx(SDL_Surface* surf)
{
    byte* pixels = VL_LockSurface(surf);
    if (!pixels)
        return VBuf_t{};
    return VBuf(pixels, surf->pitch);
}

VBuf_t VBufUnlockSurfaceEx(SDL_Surface* surf)
{
    VL_UnlockSurface(surf);
    return VBuf_t{};
}

VBuf_t VBufLockSurface() { return VBufLockSurfaceEx(screen.swsurf); }
VBuf_t VBufUnlockSurface() { return VBufUnlockSurfaceEx(screen.swsurf); }

namespace {

// A palette laid out for the nearest-colour search: one array per component,
// so the distance loop runs over all 256 entries in vector registers.
struct PaletteSoA {
    int32_t r[256], g[256], b[256];

    explicit PaletteSoA(const SDL_Color* pal)
    {
        for (int i = 0; i < 256; i++) {
            r[i] = pal[i].r;
            g[i] = pal[i].g;
            b[i] = pal[i].b;
        }
    }

    // NOTE: squared distances of 8-bit components stay below 2^18, so integer
    // arithmetic gives exactly the double-precision comparison of the design.
    byte nearest(int red, int green, int blue) const
    {
        int32_t dist[256];
        int32_t best = INT32_MAX;
        for (int i = 0; i < 256; i++) {
            const int32_t dr = r[i] - red, dg = g[i] - green, db = b[i] - blue;
            dist[i] = dr * dr + dg * dg + db * db;
            best = dist[i] < best ? dist[i] : best;
        }
        // The first pass finds only the smallest distance, without an index. This scan must end,
        // since best was copied from an entry of dist, and it stops at the lowest index on a tie.
        int i = 0;
        while (dist[i] != best)
            i++;
        return static_cast<byte>(i);
    }
};

void SelectTable(const VBufLightTable_t& table, LightTableId::e id)
{
    // Copying 64 KB replaces the 65536 palette searches a rebuild would take, and the active table
    // keeps its address.
    std::memcpy(VBufLightTable, table, sizeof(VBufLightTable_t));
    gamestate.lightTableId = id;
}

} // namespace

byte VBufGetColor(byte red, byte green, byte blue, const SDL_Color* palette)
{
    // The palette is laid out anew on each call, so a loop over many colours should keep one
    // PaletteSoA, as VBufComputeLightTable does.
    return PaletteSoA(palette).nearest(red, green, blue);
}

void VBufComputeLightTable(const SDL_Color* pal, int red, int green, int blue, VBufLightTable_t& table)
{
    const PaletteSoA search(gamepal);
    for (int s = 0; s < 256; s++) {
        for (int i = 0; i < 256; i++) {
            // The weights add up to 255, so a blend stays within 0 to 255. With s = 128, a
            // component of 200 over fog 0 gives 25600 / 255 = 100, rounded down.
            const int r = (s * pal[i].r + (255 - s) * red) / 255;
            const int g = (s * pal[i].g + (255 - s) * green) / 255;
            const int b = (s * pal[i].b + (255 - s) * blue) / 255;
            table[s][i] = search.nearest(r, g, b);
        }
    }
}

byte VBufFindBestIndex(int r, int g, int b)
{
    int best = 255;
    int bestError = INT_MAX;
    for (int i = 0; i < 256; i++) {
        const int d = std::abs(gamepal[i].r - r) * 11 + std::abs(gamepal[i].g - g) * 59 +
                      std::abs(gamepal[i].b - b) * 30;
        // For components of 0 to 255 the weighted sum is at most 25500, and its square, 650250000,
        // still fits an int.
        const int error = d * d;
        if (error < bestError) {
            best = i;
            bestError = error;
            if (error == 0)
                break;
        }
    }
    return static_cast<byte>(best);
}

void VBufInitTables()
{
    VBufComputeLightTable(gamepal, 0, 0, 0, s_vbufLightTableDefault);
    VBufComputeLightTable(gamepal, 0, 255, 0, s_vbufLightTableGreen);
    VBufSetLightTable(gamepal, 0, 0, 0);
}

void VBufSetLightTable(const SDL_Color*, int red, int green, int blue)
{
    if (red == 0 && green == 0 && blue == 0)
        SelectTable(s_vbufLightTableDefault, LightTableId::normal);
    else if (red == 0 && green == 255 && blue == 0)
        SelectTable(s_vbufLightTableGreen, LightTableId::greenGas);
}

void VBufSetDefaultLightTable() { SelectTable(s_vbufLightTableDefault, LightTableId::normal); }

void VBufRecoverLightTable()
{
    switch (gamestate.lightTableId) {
    case LightTableId::normal:
        VBufSetDefaultLightTable();
        break;
    case LightTableId::greenGas:
        VBufSetLightTable(gamepal, 0, 255, 0);
        break;
    // An unknown id leaves both the active table and the stored id as they are.
    default:
        break;
    }
}
