#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

#include "render/tq_full3dmode.h"
#include "vxlib/vx_raster.h"

using namespace vxlib;

namespace {

// The stretches as first built: every line walks the polygon's edges from
// its corners, every row takes floor and ceil of its bounds.
struct Box {
    int minX, maxX, minY, maxY;
};
Box ReferenceBoxOf(const RasterVertex* v, int n)
{
    Box b{v[0].x, v[0].x, v[0].y, v[0].y};
    for (int i = 1; i < n; i++) {
        b.minX = std::min(b.minX, v[i].x);
        b.maxX = std::max(b.maxX, v[i].x);
        b.minY = std::min(b.minY, v[i].y);
        b.maxY = std::max(b.maxY, v[i].y);
    }
    return b;
}
void ReferenceKeepBounds(const RasterVertex* v, int n, RasterCoverage& c)
{
    const Box b = ReferenceBoxOf(v, n);
    for (int y = std::max(b.minY, 0); y < std::min(b.maxY, c.height()); y++)
        c.keep(y, b.minX, b.maxX);
}
void ReferenceKeepOpenBounds(const RasterVertex* v, int n, uint64_t openBlocks, int nu, int nv, RasterCoverage& c)
{
    if (openBlocks == 0)
        return;  // draws nothing, needs no depth
    const auto [minX, maxX, minY, maxY] = ReferenceBoxOf(v, n);
    double u0 = 0, u1 = 0, v0 = 0, v1 = 0;
    bool usable = openBlocks != ~uint64_t(0) && nu >= 8 && nv >= 8;
    for (int i = 0; i < n && usable; i++) {
        if (!(v[i].iz > 0)) {
            usable = false;
            break;
        }
        const double u = v[i].uiz / static_cast<double>(v[i].iz), w = v[i].viz / static_cast<double>(v[i].iz);
        u0 = i == 0 ? u : std::min(u0, u);
        u1 = i == 0 ? u : std::max(u1, u);
        v0 = i == 0 ? w : std::min(v0, w);
        v1 = i == 0 ? w : std::max(v1, w);
    }
    // Within one repeat (and a texel over) a pixel's texel is unwrapped but
    // at the edge columns and rows, which are holes when the box leaves them.
    usable = usable && u0 >= -1 && u1 <= nu + 1 && v0 >= -1 && v1 <= nv + 1 && maxY - minY >= 48 &&
             maxX - minX >= 96;
    int buLo = 8, buHi = -1, bvLo = 8, bvHi = -1;
    if (usable) {
        uint8_t rows = 0;
        for (int bu = 0; bu < 8; bu++) {
            const uint8_t b = static_cast<uint8_t>(openBlocks >> (8 * bu));
            if (b) {
                buLo = std::min(buLo, bu);
                buHi = bu;
                rows = static_cast<uint8_t>(rows | b);
            }
        }
        for (int bv = 0; bv < 8; bv++)
            if (rows & (1 << bv)) {
                bvLo = std::min(bvLo, bv);
                bvHi = bv;
            }
    }
    // The u and v bounds, a texel wide of the box; a box reaching an edge
    // bounds nothing on that axis.
    const bool boundU = buLo > 0 && buHi < 7, boundV = bvLo > 0 && bvHi < 7;
    if (!usable || (!boundU && !boundV)) {
        ReferenceKeepBounds(v, n, c);
        return;
    }
    const double uLo = buLo * (nu / 8) - 1.0, uHi = (buHi + 1) * (nu / 8) + 1.0;
    const double vLo = bvLo * (nv / 8) - 1.0, vHi = (bvHi + 1) * (nv / 8) + 1.0;
    constexpr double kMargin = 12;  // more than a run
    const int fromY = std::max(minY, 0), toY = std::min(maxY, c.height());
    if (fromY >= toY)
        return;
    // Per line (rows fromY - 1 to toY + 1) and bound, the columns where the
    // bound holds.
    struct Span {
        double lo[4], hi[4];
    };
    static std::vector<Span> lines;
    lines.resize(static_cast<size_t>(toY - fromY + 3));
    for (int line = fromY - 1; line <= toY + 1; line++) {
        Span& sp = lines[static_cast<size_t>(line - (fromY - 1))];
        for (int k = 0; k < 4; k++) {
            sp.lo[k] = 1e30;
            sp.hi[k] = -1e30;
        }
        const double Y = std::clamp(line, minY, maxY);
        // The polygon's leftmost and rightmost points on the line.
        double xl = 1e30, xr = -1e30, al[3] = {}, ar[3] = {};
        for (int i = 0; i < n; i++) {
            const RasterVertex& a = v[i];
            const RasterVertex& b = v[i + 1 < n ? i + 1 : 0];
            if (a.y == b.y || Y < std::min(a.y, b.y) || Y > std::max(a.y, b.y))
                continue;
            const double t = (Y - a.y) / static_cast<double>(b.y - a.y);
            const double x = a.x + t * (b.x - a.x);
            const double at[3] = {a.uiz + t * (static_cast<double>(b.uiz) - a.uiz),
                                  a.viz + t * (static_cast<double>(b.viz) - a.viz),
                                  a.iz + t * (static_cast<double>(b.iz) - a.iz)};
            if (x < xl) {
                xl = x;
                std::copy(at, at + 3, al);
            }
            if (x > xr) {
                xr = x;
                std::copy(at, at + 3, ar);
            }
        }
        if (xl > xr)
            continue;
        // Each bound as g >= 0, g linear along the line.
        const double gl[4] = {al[0] - uLo * al[2], uHi * al[2] - al[0], al[1] - vLo * al[2], vHi * al[2] - al[1]};
        const double gr[4] = {ar[0] - uLo * ar[2], uHi * ar[2] - ar[0], ar[1] - vLo * ar[2], vHi * ar[2] - ar[1]};
        for (int k = 0; k < 4; k++) {
            if (gl[k] < 0 && gr[k] < 0)
                continue;
            double a = xl, b = xr;
            if (gl[k] < 0 || gr[k] < 0) {
                const double xc = xl + (xr - xl) * (gl[k] / (gl[k] - gr[k]));
                if (gl[k] < 0)
                    a = xc;
                else
                    b = xc;
            }
            sp.lo[k] = a;
            sp.hi[k] = b;
        }
    }
    for (int y = fromY; y < toY; y++) {
        // Each bound over the lines around the row, widened, then all met.
        double a = minX, b = maxX;
        for (int k = 0; k < 4; k++) {
            if ((k < 2 && !boundU) || (k >= 2 && !boundV))
                continue;
            double lo = 1e30, hi = -1e30;
            for (int line = y - 1; line <= y + 2; line++) {
                const Span& sp = lines[static_cast<size_t>(line - (fromY - 1))];
                lo = std::min(lo, sp.lo[k]);
                hi = std::max(hi, sp.hi[k]);
            }
            a = std::max(a, lo - kMargin);
            b = std::min(b, hi + kMargin);
        }
        if (a < b)
            c.keep(y, static_cast<int>(std::floor(a)), static_cast<int>(std::ceil(b)) + 1);
    }
}

} // namespace

// Polygons of 3 to 8 corners over and past a 640 x 400 view, level edges
// and upright sides among them, texels inside and a little past one repeat,
// open blocks in a box, a ring, a column, scattered or everywhere, 64 and 32
// texels: every row's kept stretch is the reference's.
TEST(KeptStretches, FacesWithHolesKeepWhatTheLineWalkKept)
{
    std::mt19937 rng(20270101);
    auto below = [&rng](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
    const uint64_t blockSets[] = {0x00003c3c3c3c0000ull, 0x0000181818180000ull, 0x0000000000ff0000ull,
                                  0x0018000000000000ull, 0x7e7e7e7e7e7e7e7eull, 0x0000000018000000ull};
    int bounded = 0;
    for (int it = 0; it < 20000; it++) {
        const int n = 3 + below(6);
        RasterVertex v[8];
        const int cx = below(900) - 150, cy = below(700) - 150, size = 20 + below(400);
        const bool corners = below(3) == 0;  // the whole texture, corner to corner
        for (int i = 0; i < n; i++) {
            const double angle = 6.283185307179586 * i / n + below(1000) / 3000.0;
            v[i].x = cx + static_cast<int>(size * std::cos(angle) * (below(100) / 100.0 + 0.5));
            v[i].y = cy + static_cast<int>(size * std::sin(angle) * (below(100) / 100.0 + 0.5));
            if (i > 0 && below(4) == 0)
                v[i].y = v[i - 1].y;
            if (i > 0 && below(6) == 0)
                v[i].x = v[i - 1].x;
            const float iz = static_cast<float>((below(10000) + 1) / 5000.0);
            float u = static_cast<float>(below(70) - 3 + below(100) / 100.0);
            float w = static_cast<float>(below(70) - 3 + below(100) / 100.0);
            if (corners) {
                u = i == 1 || i == 2 ? 63.0f : 0.0f;
                w = i >= 2 ? 63.0f : 0.0f;
            }
            v[i].iz = below(500) == 0 ? -iz : iz;
            v[i].uiz = u * iz;
            v[i].viz = w * iz;
        }
        const uint64_t open = below(3) == 0 ? (uint64_t(rng()) << 32 | rng()) & (uint64_t(rng()) << 32 | rng())
                                            : blockSets[below(6)];
        const int nu = below(8) == 0 ? 32 : 64;
        RasterCoverage got, want;
        got.reset(640, 400, false);
        want.reset(640, 400, false);
        KeepOpenBounds(v, n, open, nu, nu, got);
        ReferenceKeepOpenBounds(v, n, open, nu, nu, want);
        const Box box = ReferenceBoxOf(v, n);
        bool narrower = false;
        for (int y = 0; y < 400; y++) {
            ASSERT_EQ(got.keptFrom(y), want.keptFrom(y)) << "polygon " << it << " row " << y;
            ASSERT_EQ(got.keptTo(y), want.keptTo(y)) << "polygon " << it << " row " << y;
            narrower = narrower || (want.keptTo(y) > want.keptFrom(y) &&
                                    (want.keptFrom(y) > std::max(box.minX, 0) + 1 ||
                                     want.keptTo(y) < std::min(box.maxX, 640) - 1));
        }
        bounded += narrower;
    }
    // Enough of them bounded inside their box for the walk to count.
    EXPECT_GT(bounded, 2000);
}
