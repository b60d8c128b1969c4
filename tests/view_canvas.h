// A view buffer for drawing tests: the view is w x h pixels inside a margin
// of a larger buffer, so that writes outside the view show.
#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "engine/tq_view.h"
#include "render/tq_draw.h"
#include "render/tq_vbuf.h"

namespace viewtest {

// Sets viewwidth, viewheight and vbuf while it lives.
class Canvas {
public:
    static constexpr byte kEmpty = 255;
    Canvas(int w, int h, int margin = 8)
        : w_(w), h_(h), margin_(margin), pitch_(w + 2 * margin), pix_(size_t(pitch_) * (h + 2 * margin), kEmpty)
    {
        oldW_ = viewwidth;
        oldH_ = viewheight;
        use();
    }
    // Draws go here from now on (each canvas takes them when made).
    void use()
    {
        viewwidth = w_;
        viewheight = h_;
        vbuf = VBufOffset(VBuf(pix_.data(), pitch_), margin_ * pitch_ + margin_);
    }
    ~Canvas()
    {
        viewwidth = oldW_;
        viewheight = oldH_;
        vbuf = VBuf_t{};
    }
    // A pixel in view coordinates; the margin lies outside 0..w-1, 0..h-1.
    byte at(int x, int y) const { return pix_[size_t(y + margin_) * pitch_ + x + margin_]; }
    int count(byte c) const
    {
        int n = 0;
        for (byte p : pix_)
            n += p == c;
        return n;
    }
    // The rows as text, '.' for untouched, '#' for anything else, view only.
    std::vector<std::string> rows(int w, int h) const
    {
        std::vector<std::string> out;
        for (int y = 0; y < h; y++) {
            std::string r;
            for (int x = 0; x < w; x++)
                r += at(x, y) == kEmpty ? '.' : '#';
            out.push_back(r);
        }
        return out;
    }

    // The pixels written, in view coordinates, margin included; x0 > x1 when none.
    struct Box {
        int x0, y0, x1, y1;
    };
    Box written() const
    {
        Box b{1 << 30, 1 << 30, -(1 << 30), -(1 << 30)};
        for (int y = -margin_; y < h_ + margin_; y++)
            for (int x = -margin_; x < w_ + margin_; x++)
                if (at(x, y) != kEmpty) {
                    b.x0 = std::min(b.x0, x);
                    b.y0 = std::min(b.y0, y);
                    b.x1 = std::max(b.x1, x);
                    b.y1 = std::max(b.y1, y);
                }
        return b;
    }
    bool operator==(const Canvas& o) const { return pix_ == o.pix_; }

private:
    int w_, h_, margin_, pitch_;
    std::vector<byte> pix_;
    int oldW_ = 0, oldH_ = 0;
};

} // namespace viewtest
