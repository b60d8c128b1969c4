// Hot path: the fade allocates nothing per frame.
#include "engine/qe_fizzle.h"

#include <cstdint>

#include "engine/qe_clock.h"
#include "engine/qe_in.h"
#include "engine/qe_vh.h"
#include "engine/qe_vl.h"
#include "engine/tq_quit.h"

namespace {

// One step of the register: (r >> 1) XOR (0 when r is odd, else the taps).
inline unsigned Step(unsigned r)
{
    return (r >> 1) ^ ((r & 1) ? 0u : rndmask);
}

// The step is the plain shift register moved by a constant, so it has one
// fixed point p = taps ^ (taps >> 1) ^ (taps >> 2) ...; the walk from 0 is
// the cycle through every other value and never reaches p.
unsigned FixedPoint()
{
    unsigned p = 0;
    for (unsigned m = rndmask; m; m >>= 1)
        p ^= m;
    return p;
}

inline uint32_t NowTic()
{
    return Clock_GetTicks() * 7 / 100;
}

bool RectInSurface(const SDL_Surface* s, int x, int y, unsigned w, unsigned h)
{
    return x >= 0 && y >= 0 && int64_t{x} + w <= s->w && int64_t{y} + h <= s->h;
}

void WritePixel(byte* row, int x, int bpp, Uint32 value)
{
    byte* p = row + x * bpp;
    switch (bpp) {
    case 1:
        *p = static_cast<byte>(value);
        break;
    case 2:
        *reinterpret_cast<Uint16*>(p) = static_cast<Uint16>(value);
        break;
    case 3:
        // Native byte order of the 24-bit pixel.
        if (SDL_BYTEORDER == SDL_LIL_ENDIAN) {
            p[0] = static_cast<byte>(value);
            p[1] = static_cast<byte>(value >> 8);
            p[2] = static_cast<byte>(value >> 16);
        } else {
            p[0] = static_cast<byte>(value >> 16);
            p[1] = static_cast<byte>(value >> 8);
            p[2] = static_cast<byte>(value);
        }
        break;
    default:
        *reinterpret_cast<Uint32*>(p) = value;
        break;
    }
}

} // namespace

FizzleWalk::FizzleWalk(unsigned width, unsigned height)
    : width_(width), height_(height), missing_(FixedPoint())
{
    // rndbits is capped at 25, so a very wide screen has columns the
    // register cannot name; they are copied after the walk.
    unsigned rndbits = 0;
    for (unsigned m = rndmask; m; m >>= 1)
        rndbits++;
    unsigned xbits = rndbits > rndbits_y ? rndbits - rndbits_y : 0;
    reachX_ = xbits >= 32 ? ~0u : 1u << xbits;
    tailX_ = reachX_;
    VX_ASSERT(rndbits_y < 32 && height <= (1u << rndbits_y));
    if (Step(missing_) != missing_)
        missing_ = 0;  // no fixed point: nothing is left out (0 is walked first)
}

bool FizzleWalk::inside(unsigned r, unsigned& x, unsigned& y) const
{
    x = r >> rndbits_y;
    y = r & ((1u << rndbits_y) - 1);
    return x < width_ && y < height_;
}

bool FizzleWalk::next(unsigned& x, unsigned& y)
{
    for (;;) {
        switch (phase_) {
        case Walk: {
            unsigned r = r_;
            r_ = Step(r_);
            if (r_ == 0)
                phase_ = Missing;
            if (inside(r, x, y))
                return true;
            break;
        }
        case Missing:
            phase_ = Tail;
            if (missing_ != 0 && inside(missing_, x, y))
                return true;
            break;
        case Tail:
            if (tailX_ >= width_) {
                phase_ = Done;
                break;
            }
            x = tailX_;
            y = tailY_;
            if (++tailY_ == height_) {
                tailY_ = 0;
                tailX_++;
            }
            return true;
        case Done:
            return false;
        }
    }
}

bool FizzleFade(SDL_Surface* source, SDL_Surface* dest, int x1, int y1, unsigned width, unsigned height,
                unsigned frames, bool abortable)
{
    VX_ASSERT(source && dest && source->format->BytesPerPixel == 1);
    if (!RectInSurface(source, x1, y1, width, height) || !RectInSurface(dest, x1, y1, width, height))
        Quit("FizzleFade: Rectangle out of bounds!");
    if (width == 0 || height == 0)
        return false;

    // No frames, or fewer pixels than frames, still finishes: one frame, one
    // pixel a frame at least.
    uint64_t total = uint64_t{width} * height;
    uint64_t pixperframe = total / (frames ? frames : 1);
    if (pixperframe == 0)
        pixperframe = 1;

    const int bpp = dest->format->BytesPerPixel;
    Uint32 colors[256];
    for (int c = 0; c < 256; c++)
        colors[c] = bpp == 1 ? static_cast<Uint32>(c) : SDL_MapRGB(dest->format, curpal[c].r, curpal[c].g, curpal[c].b);
    const bool isVideo = dest == SDL_GetVideoSurface();

    IN_StartAck();
    uint32_t frame = NowTic();
    byte* src = VL_LockSurface(source);
    if (!src)
        return false;

    // NOTE: a source with a colour key (a frame over the sky box) leaves its
    // key's pixels out, as a blit does, so the sky shows through as it dissolves in.
    const bool keyed = (source->flags & SDL_SRCCOLORKEY) != 0;
    const Uint32 key = source->format->colorkey;

    FizzleWalk walk(width, height);
    uint64_t left = total;
    for (;;) {
        if (abortable && IN_CheckAck()) {
            VL_UnlockSurface(source);
            VH_UpdateScreen();
            return true;
        }

        byte* dst = VL_LockSurface(dest);
        if (!dst)
            left = 0;  // nothing can be drawn: end rather than wait for ever
        for (uint64_t p = 0; p < pixperframe && left; p++, left--) {
            unsigned x, y;
            walk.next(x, y);
            const int sx = x1 + static_cast<int>(x), sy = y1 + static_cast<int>(y);
            byte c = src[sy * source->pitch + sx];
            if (!keyed || c != key)
                WritePixel(dst + sy * dest->pitch, sx, bpp, colors[c]);
        }
        if (dst)
            VL_UnlockSurface(dest);
        if (isVideo)
            SDL_UpdateRect(dest, 0, 0, 0, 0);
        if (!left) {
            VL_UnlockSurface(source);
            return false;
        }

        frame++;
        uint32_t now = NowTic();
        if (frame > now)
            Clock_Delay((frame - now) * 100 / 7);
    }
}
