#include "render/tq_vbuf.h"

#include "engine/qe_vl.h"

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
