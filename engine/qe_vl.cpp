#include "engine/qe_vl.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "engine/gamepal.h"
#include "engine/qe_clock.h"
#include "engine/tq_params.h"
#include "engine/tq_quit.h"
#include "engine/tq_view.h"
#include "render/tq_parallax.h"
#include "render/tq_vbuf.h"
#include "vxlib/vx_misc.h"

Screen_s screen;
unsigned scaleFactor = 1;
int scxtrans = 0, scytrans = 0;

SDL_Color curpal[256];
SDL_Color palette1[256];
SDL_Color palette2[256];
boolean screenfaded = false;

namespace {

struct Area {
    int x0, y0, x1, y1;
    bool empty() const { return x0 >= x1 || y0 >= y1; }
};

// The sky's copy onto the window, waiting for the frame's present: the area,
// its palette map taken when it was asked for, and the window's clip then.
struct PendingSky {
    SDL_Surface* src = nullptr;  // null: none waits
    Area area{};
    bool mapped = false;
    Uint8 map[256] = {};
    SDL_Rect clip{};
};
PendingSky pendingSky;

// Rectangle (x, y, w, h) inside a width x height area; 64-bit so huge sizes cannot wrap.
bool RectInside(int64_t x, int64_t y, int64_t w, int64_t h, int64_t width, int64_t height)
{
    return x >= 0 && y >= 0 && w >= 0 && h >= 0 && x + w <= width && y + h <= height;
}

void CheckScreenRect(int64_t x, int64_t y, int64_t w, int64_t h, const char* routine)
{
    if (!RectInside(x, y, w, h, screen.w, screen.h))
        Quit("%s: Destination rectangle out of bounds!", routine);
}

// Byte of pixel (x, y) of a planar width x height picture: four planes of
// columns x mod 4, each height rows of width / 4 bytes.
inline int PlanarOffset(int width, int height, int x, int y)
{
    return (width >> 2) * (y + height * (x & 3)) + (x >> 2);
}

SDL_Surface* CreateScreenBuffer()
{
    SDL_Surface* surf = SDL_CreateRGBSurface(SDL_SWSURFACE, screen.w, screen.h, 8, 0, 0, 0, 0);
    if (!surf)
        Quit("Unable to create screen buffer surface: %s", SDL_GetError());
    SDL_SetColors(surf, gamepal, 0, 256);
    return surf;
}

// Shows `palette` on a display without a hardware palette: the screen
// buffer goes through its logical palette onto the window.
void PresentWithPalette(const SDL_Color* palette)
{
    VL_FlushSky();
    SDL_SetPalette(screen.swsurf, SDL_LOGPAL, const_cast<SDL_Color*>(palette), 0, 256);
    SDL_BlitSurface(screen.swsurf, nullptr, screen.buf, nullptr);
    SDL_UpdateRect(screen.buf, 0, 0, 0, 0);
}

} // namespace

void VL_SetVGAPlaneMode()
{
    SDL_WM_SetCaption("Vantor", nullptr);
    VL_FlushSky();

    if (screen.bits == 0) {
        const SDL_VideoInfo* info = SDL_GetVideoInfo();
        screen.bits = info && info->vfmt ? info->vfmt->BitsPerPixel : 32;
    }

    Uint32 flags = SDL_SWSURFACE;
    if (screen.bits == 8)
        flags |= SDL_HWPALETTE;
    if (fullscreen)
        flags |= SDL_FULLSCREEN;
    screen.buf = SDL_SetVideoMode(screen.w, screen.h, screen.bits, flags);
    // An 8-bit display with no palette of its own answers the asked-for one
    // with a second 8-bit surface that every frame is copied through once
    // more; VL_SetPalette fades such a display without it.
    const SDL_VideoInfo* shown = SDL_GetVideoInfo();
    if (screen.buf && (flags & SDL_HWPALETTE) && shown && shown->vfmt && shown->vfmt != screen.buf->format &&
        shown->vfmt->BitsPerPixel == 8)
        screen.buf = SDL_SetVideoMode(screen.w, screen.h, screen.bits, flags & ~SDL_HWPALETTE);
    if (!screen.buf)
        Quit("Unable to set %ix%ix%i video mode: %s", screen.w, screen.h, screen.bits, SDL_GetError());
    screen.isDoubleBuffered = false;

    SDL_SetColors(screen.buf, gamepal, 0, 256);
    screen.pitch = screen.buf->pitch;
    SDL_ShowCursor(SDL_DISABLE);
    std::memcpy(curpal, gamepal, sizeof curpal);

    // A second call (tests open several sizes) replaces the old buffers.
    if (screen.swsurf)
        SDL_FreeSurface(screen.swsurf);
    if (screen.skysurf)
        SDL_FreeSurface(screen.skysurf);
    screen.swsurf = nullptr;
    screen.skysurf = nullptr;
    screen.swsurf = CreateScreenBuffer();
    screen.swsurfPitch = screen.swsurf->pitch;
    screen.skysurf = CreateScreenBuffer();
    screen.skysurfPitch = screen.skysurf->pitch;

    size_t pixels = static_cast<size_t>(screen.w) * static_cast<size_t>(screen.h);
    std::free(screen.zbuf);
    screen.zbuf = static_cast<int32_t*>(std::calloc(pixels, sizeof(int32_t)));
    CHECKMALLOCRESULT(screen.zbuf);
    screen.zbufPitch = screen.w;

    unsigned sx = static_cast<unsigned>(screen.w) / 320, sy = static_cast<unsigned>(screen.h) / 200;
    scaleFactor = sx < sy ? sx : sy;

    std::free(pixelangle);
    pixelangle = static_cast<short*>(std::calloc(screen.w, sizeof(short)));
    CHECKMALLOCRESULT(pixelangle);
    std::free(wallheight);
    wallheight = static_cast<int*>(std::calloc(screen.w, sizeof(int)));
    CHECKMALLOCRESULT(wallheight);
}

void VL_Shutdown()
{
}

byte* VL_LockSurface(SDL_Surface* surf)
{
    // The window or the sky about to be drawn on: a sky copy waiting for the
    // present is made first, as it would have been.
    if (pendingSky.src && (surf == screen.buf || surf == pendingSky.src))
        VL_FlushSky();
    if (SDL_MUSTLOCK(surf) && SDL_LockSurface(surf) < 0)
        return nullptr;
    return static_cast<byte*>(surf->pixels);
}

void VL_UnlockSurface(SDL_Surface* surf)
{
    if (SDL_MUSTLOCK(surf))
        SDL_UnlockSurface(surf);
}

namespace {

// The colour of each source index on the window, as the media layer maps
// one palette onto another: none when they are the same, else the nearest.
// Kept for the last pair of palettes.
class PaletteMap {
public:
    // Null when the palettes are the same.
    const Uint8* of(const SDL_Palette* from, SDL_Surface* to)
    {
        const SDL_Palette* dst = to->format->palette;
        const size_t n = size_t(from->ncolors);
        if (from->ncolors <= dst->ncolors && std::memcmp(from->colors, dst->colors, n * sizeof(SDL_Color)) == 0)
            return nullptr;
        if (n != n_ || size_t(dst->ncolors) != dstN_ || std::memcmp(from->colors, from_, n * sizeof(SDL_Color)) != 0 ||
            std::memcmp(dst->colors, dst_, dstN_ * sizeof(SDL_Color)) != 0) {
            n_ = n;
            dstN_ = size_t(dst->ncolors);
            std::memcpy(from_, from->colors, n * sizeof(SDL_Color));
            std::memcpy(dst_, dst->colors, dstN_ * sizeof(SDL_Color));
            for (size_t i = 0; i < n; i++)
                map_[i] = static_cast<Uint8>(SDL_MapRGB(to->format, from_[i].r, from_[i].g, from_[i].b));
        }
        return map_;
    }

private:
    size_t n_ = 0, dstN_ = 0;
    SDL_Color from_[256] = {}, dst_[256] = {};
    Uint8 map_[256] = {};
};

// One row of `n` pixels: keyed, the key's pixels keep what the window has.
// Both pixels read and one chosen, in blocks of a fixed 16, so the keyed
// copy vectorises at the build's optimisation level.
void CopyRow(const Uint8* __restrict s, Uint8* __restrict d, int n, const Uint8* map, bool keyed, Uint8 key)
{
    if (!keyed && !map) {
        std::memcpy(d, s, size_t(n));
        return;
    }
    int x = 0;
    if (!map) {
        for (; x + 16 <= n; x += 16)
            for (int k = 0; k < 16; k++) {
                const Uint8 a = s[x + k], b = d[x + k];
                d[x + k] = a == key ? b : a;
            }
    } else if (!keyed) {
        // Eight lookups gathered into one store.
        for (; x + 8 <= n; x += 8) {
            uint64_t in, out = 0;
            std::memcpy(&in, s + x, 8);
            for (int k = 0; k < 8; k++)
                out |= uint64_t(map[(in >> (8 * k)) & 0xFF]) << (8 * k);
            std::memcpy(d + x, &out, 8);
        }
    }
    for (; x < n; x++) {
        const Uint8 a = s[x];
        const Uint8 m = map ? map[a] : a;
        d[x] = keyed && a == key ? d[x] : m;
    }
}

constexpr uint64_t kOnes = 0x0101010101010101ull;

// Eight pixels through `map` (none: as they are).
inline uint64_t Mapped8(uint64_t in, const Uint8* map)
{
    if (!map)
        return in;
    uint64_t out = 0;
    for (int k = 0; k < 8; k++)
        out |= uint64_t(map[(in >> (8 * k)) & 0xFF]) << (8 * k);
    return out;
}

// A map of pixel pairs, from one of single pixels: half the lookups where
// most of a row goes through the same map. Kept for the last map.
class PairMap {
public:
    const uint16_t* of(const Uint8* map)
    {
        if (!built_ || std::memcmp(map, map_, sizeof map_) != 0) {
            std::memcpy(map_, map, sizeof map_);
            for (unsigned i = 0; i < 65536; i++)
                pairs_[i] = uint16_t(map_[i & 0xFF] | (map_[i >> 8] << 8));
            built_ = true;
        }
        return pairs_;
    }

private:
    bool built_ = false;
    Uint8 map_[256] = {};
    uint16_t pairs_[65536] = {};
};

inline uint64_t Paired8(uint64_t in, const uint16_t* pairs)
{
    return uint64_t(pairs[in & 0xFFFF]) | uint64_t(pairs[(in >> 16) & 0xFFFF]) << 16 |
           uint64_t(pairs[(in >> 32) & 0xFFFF]) << 32 | uint64_t(pairs[in >> 48]) << 48;
}

// One row of the frame `f` over the sky `s`: where the frame has the key the
// window takes the sky's pixel through `skyMap`, else the frame's through
// `map`. The same bytes as the sky copied on first and the keyed frame over
// it; blocks of 8 all of one kind are written whole. Row y of the window:
// sAbove and dAbove are the sky and window rows above (null: not compared),
// lastSky per block of 16 the last row where it was all sky (set for y).
void FoldRow(const Uint8* __restrict f, const Uint8* __restrict s, Uint8* __restrict d, int n, const Uint8* map,
             const Uint8* skyMap, const uint16_t* skyPairs, Uint8 key, int y, const Uint8* sAbove,
             const Uint8* dAbove, int* __restrict lastSky)
{
    const uint64_t keys = kOnes * key;
    const auto fold8 = [&](int x) {
        uint64_t a, out;
        std::memcpy(&a, f + x, 8);
        const uint64_t diff = a ^ keys;
        if (diff == 0) {
            uint64_t b;
            std::memcpy(&b, s + x, 8);
            out = skyPairs ? Paired8(b, skyPairs) : b;
        } else if (!vxlib::AnyByteIs(a, key)) {
            out = Mapped8(a, map);
        } else {
            Uint8 px[8];
            for (int k = 0; k < 8; k++) {
                const Uint8 c = f[x + k], b = s[x + k];
                px[k] = c == key ? (skyMap ? skyMap[b] : b) : (map ? map[c] : c);
            }
            std::memcpy(&out, px, 8);
        }
        std::memcpy(d + x, &out, 8);
    };
    int x = 0;
    // Sixteen at a time where they are all frame or all sky: the view is
    // mostly wide stretches of one or the other. A sky block the same as
    // the one a row above, which showed all sky too, is that one's window
    // pixels again: the sky is mostly magnified, so its rows repeat, and a
    // copy saves the lookups.
    for (int block = 0; x + 16 <= n; x += 16, block++) {
        const unsigned keyed = vxlib::BytesAre16(f + x, key);
        if (keyed == 0 && !map) {
            std::memcpy(d + x, f + x, 16);
        } else if (keyed == 0xFFFFu) {
            uint64_t b[2];
            std::memcpy(b, s + x, 16);
            if (skyPairs) {
                uint64_t above[2];
                if (sAbove && lastSky[block] == y - 1 &&
                    (std::memcpy(above, sAbove + x, 16), above[0] == b[0] && above[1] == b[1])) {
                    std::memcpy(b, dAbove + x, 16);
                } else {
                    b[0] = Paired8(b[0], skyPairs);
                    b[1] = Paired8(b[1], skyPairs);
                }
            }
            std::memcpy(d + x, b, 16);
            lastSky[block] = y;
        } else {
            fold8(x);
            fold8(x + 8);
        }
    }
    for (; x + 8 <= n; x += 8)
        fold8(x);
    for (; x < n; x++) {
        const Uint8 c = f[x], b = s[x];
        d[x] = c == key ? (skyMap ? skyMap[b] : b) : (map ? map[c] : c);
    }
}

// FoldRow for a row whose sky is the row above's throughout: an all-key
// block under one that showed all sky takes that one's window pixels with no
// look at the sky. The rest go through FoldRow block by block.
void FoldRepeatedRow(const Uint8* __restrict f, const Uint8* __restrict s, Uint8* __restrict d, int n,
                     const Uint8* map, const Uint8* skyMap, const uint16_t* skyPairs, Uint8 key, int y,
                     const Uint8* sAbove, const Uint8* dAbove, int* __restrict lastSky)
{
    int x = 0;
    for (int block = 0; x + 16 <= n; x += 16, block++) {
        const unsigned keyed = vxlib::BytesAre16(f + x, key);
        if (keyed == 0xFFFFu && lastSky[block] == y - 1) {
            std::memcpy(d + x, dAbove + x, 16);
            lastSky[block] = y;
        } else if (keyed == 0 && !map) {
            std::memcpy(d + x, f + x, 16);
        } else {
            FoldRow(f + x, s + x, d + x, 16, map, skyMap, skyPairs, key, y, sAbove + x, dAbove + x, lastSky + block);
        }
    }
    if (x < n)
        FoldRow(f + x, s + x, d + x, n - x, map, skyMap, skyPairs, key, y, sAbove + x, dAbove + x, lastSky);
}

// The window area a blit of `rect` (null: all) of `src` writes: the source
// clipped to the rectangle and to the window's clip rectangle.
Area BlitArea(const SDL_Surface* src, const SDL_Rect* rect, const SDL_Surface* dst)
{
    Area a{0, 0, src->w, src->h};
    if (rect) {
        a.x0 = std::max<int>(a.x0, rect->x);
        a.y0 = std::max<int>(a.y0, rect->y);
        a.x1 = std::min<int>(a.x1, rect->x + rect->w);
        a.y1 = std::min<int>(a.y1, rect->y + rect->h);
    }
    const SDL_Rect& clip = dst->clip_rect;
    a.x0 = std::max<int>(a.x0, clip.x);
    a.y0 = std::max<int>(a.y0, clip.y);
    a.x1 = std::min<int>(a.x1, clip.x + clip.w);
    a.y1 = std::min<int>(a.y1, clip.y + clip.h);
    return a;
}

// The copies this file makes itself: both 8-bit with palettes, no blending,
// a colour key or none (`keyable`), onto another surface.
bool PlainCopy(const SDL_Surface* src, const SDL_Surface* dst, bool keyable)
{
    const Uint32 flags = src->flags & (SDL_SRCCOLORKEY | SDL_SRCALPHA | SDL_RLEACCEL);
    return (flags == 0 || (keyable && flags == SDL_SRCCOLORKEY)) && src->format->BitsPerPixel == 8 &&
           dst->format->BitsPerPixel == 8 && src->format->palette && dst->format->palette && src != dst;
}

// Locks without making a waiting sky copy first.
byte* LockRaw(SDL_Surface* surf)
{
    if (SDL_MUSTLOCK(surf) && SDL_LockSurface(surf) < 0)
        return nullptr;
    return static_cast<byte*>(surf->pixels);
}

// Rows y0..y1 of `area` of `src` onto the same place of the window.
void CopyArea(SDL_Surface* src, SDL_Surface* dst, const Area& area, const Uint8* map, bool keyed, Uint8 key)
{
    const Uint8* from = LockRaw(src);
    if (!from)
        return;
    Uint8* to = LockRaw(dst);
    if (to) {
        for (int y = area.y0; y < area.y1; y++)
            CopyRow(from + size_t(y) * src->pitch + area.x0, to + size_t(y) * dst->pitch + area.x0,
                    area.x1 - area.x0, map, keyed, key);
        VL_UnlockSurface(dst);
    }
    VL_UnlockSurface(src);
}

bool SameRect(const SDL_Rect& a, const SDL_Rect& b)
{
    return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h;
}

// The keyed frame `src` (all of it) over the waiting sky in one pass; false
// when the fold does not fit (the sky is then copied first as asked).
bool PresentOverSky(SDL_Surface* src, SDL_Surface* dst, const Area& area, const Uint8* map, bool keyed, Uint8 key)
{
    PendingSky& sky = pendingSky;
    const Area& s = sky.area;
    if (!keyed || !SameRect(sky.clip, dst->clip_rect) || s.x0 < area.x0 || s.y0 < area.y0 || s.x1 > area.x1 ||
        s.y1 > area.y1)
        return false;
    const Uint8* frame = LockRaw(src);
    if (!frame)
        return false;
    const Uint8* under = LockRaw(sky.src);
    Uint8* to = under ? LockRaw(dst) : nullptr;
    if (to) {
        const Uint8* skyMap = sky.mapped ? sky.map : nullptr;
        static PairMap skyPairMap;
        const uint16_t* skyPairs = skyMap ? skyPairMap.of(skyMap) : nullptr;
        // The last row where each sixteen-pixel block showed all sky. Only
        // views of some width compare rows: there a texel of the box spans
        // several rows and most sky blocks repeat the one above (nine in ten
        // at 1920x1200, seven at 640x400, against four at 320x200, where the
        // comparison costs more than it saves).
        constexpr int kWideEnough = 512;
        const bool lookAbove = skyPairs && s.x1 - s.x0 >= kWideEnough;
        static std::vector<int> lastSky;
        lastSky.assign(size_t(s.x1 - s.x0) / 16 + 1, -2);
        for (int y = area.y0; y < area.y1; y++) {
            const Uint8* f = frame + size_t(y) * src->pitch;
            Uint8* d = to + size_t(y) * dst->pitch;
            if (y < s.y0 || y >= s.y1) {
                CopyRow(f + area.x0, d + area.x0, area.x1 - area.x0, map, true, key);
                continue;
            }
            CopyRow(f + area.x0, d + area.x0, s.x0 - area.x0, map, true, key);
            const Uint8* skyRow = under + size_t(y) * sky.src->pitch + s.x0;
            const bool above = lookAbove && y > s.y0;
            // Most rows of the sky are the row above throughout: one compare
            // of the rows then stands for the blocks' own, which wait on the
            // sky's bytes from far in the caches.
            if (above && std::memcmp(skyRow, skyRow - sky.src->pitch, size_t(s.x1 - s.x0)) == 0)
                FoldRepeatedRow(f + s.x0, skyRow, d + s.x0, s.x1 - s.x0, map, skyMap, skyPairs, key, y,
                                skyRow - sky.src->pitch, d + s.x0 - dst->pitch, lastSky.data());
            else
                FoldRow(f + s.x0, skyRow, d + s.x0, s.x1 - s.x0, map, skyMap, skyPairs, key, y,
                        above ? skyRow - sky.src->pitch : nullptr, above ? d + s.x0 - dst->pitch : nullptr,
                        lastSky.data());
            CopyRow(f + s.x1, d + s.x1, area.x1 - s.x1, map, true, key);
        }
        VL_UnlockSurface(dst);
    }
    if (under)
        VL_UnlockSurface(sky.src);
    VL_UnlockSurface(src);
    return to != nullptr;
}

PaletteMap& WindowPalettes()
{
    static PaletteMap palettes;
    return palettes;
}

} // namespace

void VL_FlushSky()
{
    SDL_Surface* src = pendingSky.src;
    if (!src)
        return;
    pendingSky.src = nullptr;
    if (screen.buf)
        CopyArea(src, screen.buf, pendingSky.area, pendingSky.mapped ? pendingSky.map : nullptr, false, 0);
}

void VL_BlitSkyAtPresent(SDL_Surface* sky, const SDL_Rect* rect)
{
    VL_FlushSky();
    SDL_Surface* dst = screen.buf;
    if (!sky || !dst || !PlainCopy(sky, dst, false)) {
        VL_BlitToWindow(sky, rect);
        return;
    }
    const Area area = BlitArea(sky, rect, dst);
    if (area.empty())
        return;
    const Uint8* map = WindowPalettes().of(sky->format->palette, dst);
    pendingSky.mapped = map != nullptr;
    if (map)
        std::memcpy(pendingSky.map, map, sizeof pendingSky.map);
    pendingSky.area = area;
    pendingSky.clip = dst->clip_rect;
    pendingSky.src = sky;
}

void VL_BlitToWindow(SDL_Surface* src, const SDL_Rect* rect)
{
    SDL_Surface* dst = screen.buf;
    if (!src || !dst)
        return;
    if (!PlainCopy(src, dst, true)) {
        VL_FlushSky();
        SDL_Rect r = rect ? *rect : SDL_Rect{0, 0, 0, 0}, d = r;
        SDL_BlitSurface(src, rect ? &r : nullptr, dst, rect ? &d : nullptr);
        return;
    }

    const Area area = BlitArea(src, rect, dst);
    const Uint8* map = WindowPalettes().of(src->format->palette, dst);
    const bool keyed = (src->flags & SDL_SRCCOLORKEY) != 0;
    const Uint8 key = static_cast<Uint8>(src->format->colorkey);
    if (pendingSky.src && pendingSky.src != src && !rect && !area.empty() &&
        PresentOverSky(src, dst, area, map, keyed, key)) {
        pendingSky.src = nullptr;
        return;
    }
    VL_FlushSky();
    if (area.empty())
        return;
    CopyArea(src, dst, area, map, keyed, key);
}

// ---- Fills and lines ----

namespace {

// Fills a rectangle already checked to lie inside the screen buffer.
void FillRect(int x, int y, int width, int height, int color)
{
    VBuf_t vbuf = VBufLockSurface();
    if (!vbuf.start)
        return;
    VBuf_t row = VBufOffset(vbuf, y * vbuf.pitch + x);
    for (int j = 0; j < height; j++, row = VBufOffset(row, row.pitch))
        for (int i = 0; i < width; i++)
            VBufWritePix2D(row, i, static_cast<byte>(color));
    vbuf = VBufUnlockSurface();
}

} // namespace

void VL_BarScaledCoord(int scx, int scy, int scwidth, int scheight, int color)
{
    CheckScreenRect(scx, scy, scwidth, scheight, "VL_BarScaledCoord");
    FillRect(scx, scy, scwidth, scheight, color);
}

void VL_Vlin(int x, int y, int height, int color)
{
    CheckScreenRect(x, y, 1, height, "VL_Vlin");
    FillRect(x, y, 1, height, color);
}

void VL_Hlin(int x, int y, int width, int color)
{
    CheckScreenRect(x, y, width, 1, "VL_Hlin");
    FillRect(x, y, width, 1, color);
}

void VL_Plot(int x, int y, int color)
{
    if (!RectInside(x, y, 1, 1, screen.w, screen.h))
        Quit("VL_Plot: Pixel out of bounds!");
    FillRect(x, y, 1, 1, color);
}

void VL_ClearScreen(int color)
{
    VL_BarScaledCoord(0, 0, screen.w, screen.h, color);
}

// ---- Planar pictures and latches ----

void VL_MemToScreenScaledCoord(const byte* source, int width, int height, int destx, int desty)
{
    VL_MemToScreenScaledCoord(source, width, height, 0, 0, destx, desty, width, height);
}

void VL_MemToScreenScaledCoord(const byte* source, int origwidth, int origheight, int srcx, int srcy,
                               int destx, int desty, int width, int height)
{
    const int64_t f = scaleFactor;
    CheckScreenRect(destx, desty, width * f, height * f, "VL_MemToScreenScaledCoord");
    if (!RectInside(srcx, srcy, width, height, origwidth, origheight))
        Quit("VL_MemToScreenScaledCoord: Source rectangle out of bounds!");

    VBuf_t vbuf = VBufLockSurface();
    if (!vbuf.start)
        return;
    for (int j = 0; j < height; j++) {
        for (int i = 0; i < width; i++) {
            byte col = source[PlanarOffset(origwidth, origheight, srcx + i, srcy + j)];
            VBuf_t block = VBufOffset(vbuf, static_cast<int>((desty + j * f) * vbuf.pitch + destx + i * f));
            for (int m = 0; m < f; m++, block = VBufOffset(block, block.pitch))
                for (int n = 0; n < f; n++)
                    VBufWritePix2D(block, n, col);
        }
    }
    vbuf = VBufUnlockSurface();
}

void VL_MemToLatch(const byte* source, int width, int height, SDL_Surface* destSurface, int x, int y)
{
    VX_ASSERT(destSurface && destSurface->format->BytesPerPixel == 1);
    // NOTE: checked against the surface written, not the screen: latches are
    // smaller than the screen and a screen-sized check let writes run past them.
    if (!RectInside(x, y, width, height, destSurface->w, destSurface->h))
        Quit("VL_MemToLatch: Destination rectangle out of bounds!");

    VBuf_t vbuf = VBufLockSurfaceEx(destSurface);
    if (!vbuf.start)
        return;
    VBuf_t row = VBufOffset(vbuf, y * vbuf.pitch + x);
    for (int j = 0; j < height; j++, row = VBufOffset(row, row.pitch))
        for (int i = 0; i < width; i++)
            VBufWritePix2D(row, i, source[PlanarOffset(width, height, i, j)]);
    vbuf = VBufUnlockSurfaceEx(destSurface);
}

void VL_LatchToScreenScaledCoord(SDL_Surface* source, int xsrc, int ysrc, int width, int height, int scxdest,
                                 int scydest)
{
    VX_ASSERT(source && source->format->BytesPerPixel == 1);
    const int64_t f = scaleFactor;
    const int64_t destx = static_cast<int64_t>(scxdest) + scxtrans, desty = static_cast<int64_t>(scydest) + scytrans;
    CheckScreenRect(destx, desty, width * f, height * f, "VL_LatchToScreenScaledCoord");
    if (!RectInside(xsrc, ysrc, width, height, source->w, source->h))
        Quit("VL_LatchToScreenScaledCoord: Source rectangle out of bounds!");

    VBuf_t src = VBufLockSurfaceEx(source);
    if (!src.start)
        return;
    VBuf_t dst = VBufLockSurface();
    if (!dst.start) {
        src = VBufUnlockSurfaceEx(source);
        return;
    }
    VBuf_t srow = VBufOffset(src, ysrc * src.pitch + xsrc);
    VBuf_t drow = VBufOffset(dst, static_cast<int>(desty * dst.pitch + destx));
    for (int j = 0; j < height; j++, srow = VBufOffset(srow, srow.pitch)) {
        if (f == 1) {
            std::memcpy(drow.pix, srow.pix, width);
            drow = VBufOffset(drow, drow.pitch);
            continue;
        }
        for (int m = 0; m < f; m++, drow = VBufOffset(drow, drow.pitch))
            for (int i = 0; i < width; i++)
                for (int n = 0; n < f; n++)
                    VBufWritePix2D(drow, static_cast<int>(i * f + n), srow.pix[i]);
    }
    dst = VBufUnlockSurface();
    src = VBufUnlockSurfaceEx(source);
}

// ---- Palette and fades ----

void VL_ConvertPalette(const byte* srcpal, SDL_Color* destpal, int numColors)
{
    for (int i = 0; i < numColors; i++) {
        destpal[i].r = static_cast<Uint8>(srcpal[i * 3] * 255 / 63);
        destpal[i].g = static_cast<Uint8>(srcpal[i * 3 + 1] * 255 / 63);
        destpal[i].b = static_cast<Uint8>(srcpal[i * 3 + 2] * 255 / 63);
        destpal[i].unused = 0;
    }
}

void VL_SetPalette(const SDL_Color* palette)
{
    if (palette != curpal)
        std::memcpy(curpal, palette, sizeof curpal);
    if (!screen.buf)
        return;
    if (screen.bits == 8 && (screen.buf->flags & SDL_HWPALETTE)) {
        SDL_SetPalette(screen.buf, SDL_PHYSPAL, curpal, 0, 256);
    } else {
        // Without a hardware palette the window's own colours are shown:
        // both surfaces take the palette, so the bytes pass unchanged.
        if (screen.bits == 8)
            SDL_SetPalette(screen.buf, SDL_LOGPAL | SDL_PHYSPAL, curpal, 0, 256);
        PresentWithPalette(curpal);
    }
}

void VL_GetPalette(SDL_Color* palette)
{
    std::memcpy(palette, curpal, sizeof curpal);
}

void VL_FillPalette(int red, int green, int blue)
{
    SDL_Color pal[256];
    for (SDL_Color& c : pal)
        c = SDL_Color{static_cast<Uint8>(red), static_cast<Uint8>(green), static_cast<Uint8>(blue), 0};
    VL_SetPalette(pal);
}

void VL_FadeStep(const SDL_Color* from, const SDL_Color* target, SDL_Color* out, int start, int end, int i, int steps)
{
    for (int j = start; j <= end; j++) {
        const SDL_Color& a = from[j];
        const SDL_Color& b = target[j];
        out[j].r = static_cast<Uint8>(a.r + i * (b.r - a.r) / steps);
        out[j].g = static_cast<Uint8>(a.g + i * (b.g - a.g) / steps);
        out[j].b = static_cast<Uint8>(a.b + i * (b.b - a.b) / steps);
    }
}

namespace {

// The shared loop of both fades: steps shown 8 ms apart, each one short of the target.
void Fade(int start, int end, const SDL_Color* target, int steps)
{
    if (start < 0)
        start = 0;
    if (end > 255)
        end = 255;
    Clock_Delay(8);
    std::memcpy(palette1, curpal, sizeof palette1);
    std::memcpy(palette2, curpal, sizeof palette2);
    if (param_nofade)
        steps = 0;
    for (int i = 0; i < steps; i++) {
        VL_FadeStep(palette1, target, palette2, start, end, i, steps);
        Clock_Delay(8);
        VL_SetPalette(palette2);
    }
}

} // namespace

void VL_FadeOut(int start, int end, int red, int green, int blue, int steps)
{
    if (!SkyBoxFadeOut(start, end, red, green, blue, steps)) {
        red = red * 255 / 63;
        green = green * 255 / 63;
        blue = blue * 255 / 63;
        SDL_Color target[256];
        for (SDL_Color& c : target)
            c = SDL_Color{static_cast<Uint8>(red), static_cast<Uint8>(green), static_cast<Uint8>(blue), 0};
        Fade(start, end, target, steps);
        VL_FillPalette(red, green, blue);
        screenfaded = true;
    }
    // Every way out of play fades out: from here on nothing drawn is see-through,
    // and the next frame of a sky-box level makes the sky's colour so again.
    DropSkyColorKey();
}

void VL_FadeIn(int start, int end, const SDL_Color* palette, int steps)
{
    if (SkyBoxFadeIn(start, end, const_cast<SDL_Color*>(palette), steps))
        return;
    Fade(start, end, palette, steps);
    VL_SetPalette(palette);
    screenfaded = false;
}

void VL_FadeOutPrepare()
{
}
