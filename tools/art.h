// Drawing helpers of the data set builder: everything the game shows is
// drawn by this code, in the game palette.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/gamepal.h"

namespace databuild {

// A picture of palette indexes, stored row by row.
struct Image {
    int w = 0, h = 0;
    std::vector<uint8_t> px;

    Image() = default;
    Image(int width, int height, uint8_t fill) : w(width), h(height), px(static_cast<size_t>(width) * height, fill) {}
    uint8_t& at(int x, int y) { return px[static_cast<size_t>(y) * w + x]; }
    uint8_t at(int x, int y) const { return px[static_cast<size_t>(y) * w + x]; }
    bool inside(int x, int y) const { return x >= 0 && y >= 0 && x < w && y < h; }
    void set(int x, int y, uint8_t c)
    {
        if (inside(x, y))
            at(x, y) = c;
    }
    void rect(int x, int y, int rw, int rh, uint8_t c);
    void frame(int x, int y, int rw, int rh, uint8_t c);
    void disc(int cx, int cy, int r, uint8_t c);
    void ellipse(int cx, int cy, int rx, int ry, uint8_t c);
    void line(int x0, int y0, int x1, int y1, uint8_t c);
    // Shades a rectangle of `ramp` with a top-left light and per-pixel grain.
    void shadedRect(int x, int y, int rw, int rh, GamePal::Ramp ramp, int shade, unsigned seed);
    void blit(const Image& src, int x, int y);  // 255 in `src` is left out
    // Column-major copy (byte x * h + y), the order of wall pages and sprite images.
    std::vector<uint8_t> columns() const;
    // Planar copy: four planes of the columns x mod 4 (pictures of the graphics file).
    std::vector<uint8_t> planar() const;
};

// A repeatable hash of a position and a seed, 0..255.
unsigned Noise(int x, int y, unsigned seed);

// A 5 by 7 bitmap face for ASCII 32..126: bit 4 of a row is the leftmost pixel.
const uint8_t* Glyph5x7(char c);

// Draws `text` at (x, y) with the 5x7 face, `scale` pixels per dot; returns the width used.
int DrawText(Image& img, int x, int y, const char* text, uint8_t colour, int scale = 1);
int TextWidth(const char* text, int scale = 1);

} // namespace databuild
