// The fizzle fade: one surface dissolves into another pixel by pixel.
#pragma once

#include <SDL.h>

// The order of the fade. A maximal-length shift register walks every value
// but one from 0 back to 0; the value it never reaches is handed out when the
// walk ends, so every position of the rectangle comes out exactly once.
// Positions outside the rectangle are skipped. Reads rndbits_y and rndmask.
class FizzleWalk {
public:
    FizzleWalk(unsigned width, unsigned height);
    // The next position; false when every position has been handed out.
    bool next(unsigned& x, unsigned& y);

private:
    bool inside(unsigned r, unsigned& x, unsigned& y) const;

    unsigned width_, height_;
    unsigned r_ = 0;
    unsigned missing_;       // the register's fixed point, never walked
    unsigned reachX_;        // columns the register can name
    unsigned tailX_ = 0, tailY_ = 0;  // columns past reachX_, copied last
    enum { Walk, Missing, Tail, Done } phase_ = Walk;
};

// Dissolves the width x height rectangle at (x1, y1) of the 8-bit `source`
// into `dest` (8-bit or deeper) over `frames` tics. Returns true when a key
// or button aborted it (only when `abortable`), false when it completed.
bool FizzleFade(SDL_Surface* source, SDL_Surface* dest, int x1, int y1, unsigned width, unsigned height,
                unsigned frames, bool abortable);
