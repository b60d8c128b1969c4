// Hot path: every lit face of the 3D view passes through here. Nothing is
// allocated while drawing; spans divide once per 8 pixels and step in
// integers in between.
#include "vxlib/vx_raster.h"

#include <climits>
#include <cstring>
#include <type_traits>

#include "engine/tq_quit.h"

namespace vxlib {

void RasterTexture::computeLogDims()
{
    nuLog2 = 0;
    for (int n = nu; n > 1; n >>= 1)
        ++nuLog2;
    nvLog2 = 0;
    for (int n = nv; n > 1; n >>= 1)
        ++nvLog2;
}

namespace {

// Which edge fractions a fill routine walks.
enum EdgeFields { edgeX = 1, edgeXUV = 2, edgeXUVZ = 3 };

// Truncation of a float to a 32-bit integer. NOTE: out of range gives what the
// CPU's own conversion gives, without the undefined behaviour of a plain cast.
inline int32_t Trunc(float f)
{
    if (f > -2147483648.0f && f < 2147483648.0f)
        return static_cast<int32_t>(f);
    return INT32_MIN;
}

// Integer steps wrap like the 32-bit registers they model.
inline int32_t Add(int32_t a, int32_t b)
{
    return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
}
inline int32_t Mul(int32_t a, int32_t b)
{
    return static_cast<int32_t>(static_cast<uint32_t>(a) * static_cast<uint32_t>(b));
}
inline int32_t Sub(int32_t a, int32_t b)
{
    return static_cast<int32_t>(static_cast<uint32_t>(a) - static_cast<uint32_t>(b));
}

// The lookups of one textured polygon, fixed for all its spans.
struct Sampler {
    const byte* tex;
    const byte* patch;
    const byte* lm;
    const byte* shade;
    int uMask;
    int vMask;
    int nv;  // NOTE: columns are stepped by multiplying with the power of two
    int lmShiftU;  // rather than shifting by a variable: fewer register moves
    int lmShiftV;
    int lmNv;

    int texelIndex(int32_t u, int32_t v, int& uc, int& vc) const
    {
        uc = (u >> 16) & uMask;
        vc = (v >> 16) & vMask;
        return uc * nv + vc;
    }
    byte lightmap(int uc, int vc) const { return lm[(uc >> lmShiftU) * lmNv + (vc >> lmShiftV)]; }
    byte shaded(byte lmValue, int32_t w, byte col) const
    {
        unsigned s = static_cast<unsigned>(lmValue + (w >> shadeAttShift));
        if (s > 255)  // also catches a negative depth
            s = 255;
        return shade[s * 256 + col];
    }
};

constexpr bool StepsDepth(int mode) { return mode >= 1 && mode <= 4; }

// One pixel of a textured mode at the current u, v, w.
template <int Mode>
inline void Plot(const Sampler& s, byte* dst, fixedpt* z, int32_t u, int32_t v, int32_t w)
{
    int uc, vc;
    int idx = s.texelIndex(u, v, uc, vc);
    byte col = s.tex[idx];
    if constexpr (Mode == 0) {
        *dst = col;
        return;
    } else {
        if constexpr (Mode == 3 || Mode == 7) {
            byte p = s.patch[idx];
            if (p != 255)
                col = p;
        }
        if (col == 255)
            return;
        if constexpr (StepsDepth(Mode)) {
            *dst = s.shaded(s.lightmap(uc, vc), w, col);
            *z = w;
        } else {
            *dst = s.lightmap(uc, vc);
        }
    }
}

// A run of pixels with constant steps. NOTE: the sampler is taken by value:
// pixel stores through byte pointers may alias anything, and a local copy
// keeps the table pointers in registers.
template <int Mode, int FixedLen = 0>
inline void DrawRun(const Sampler s, byte* dst, fixedpt* z, int len, int32_t u, int32_t v, int32_t w, int32_t du,
                    int32_t dv, int32_t dw)
{
    if constexpr (Mode == 4) {
        int i = 0;
        while (i < len) {
            if (z[i] < w) {
                Plot<Mode>(s, dst + i, z + i, u, v, w);
                u = Add(u, du);
                v = Add(v, dv);
                w = Add(w, dw);
                ++i;
                continue;
            }
            // Hidden stretch: only the depth is needed until a pixel shows.
            int k = 0;
            do {
                w = Add(w, dw);
                ++k;
            } while (i + k < len && z[i + k] >= w);
            u = Add(u, Mul(du, k));
            v = Add(v, Mul(dv, k));
            i += k;
        }
    } else {
        if constexpr (FixedLen != 0)
            len = FixedLen;  // lets the compiler unroll the full runs
        for (int i = 0; i < len; ++i) {
            Plot<Mode>(s, dst + i, StepsDepth(Mode) ? z + i : nullptr, u, v, w);
            u = Add(u, du);
            v = Add(v, dv);
            if constexpr (StepsDepth(Mode))
                w = Add(w, dw);
        }
    }
}

struct SpanValues {
    int32_t u, v, w;
};

inline SpanValues PerspectiveValues(const FloatFrac& uiz, const FloatFrac& viz, const FloatFrac& iz)
{
    float z = 65536.0f / iz.val;
    return {Trunc(uiz.val * z), Trunc(viz.val * z), Trunc(iz.val * 65536.0f)};
}

// The fractions of a span from its left edge to its right, clipped to the
// viewport's columns. Returns the first column drawn; nx becomes the count.
inline int ClipSpan(int lx, int width, int& nx, FloatFrac* fracs, int numFracs)
{
    int start = lx;
    if (lx < 0) {
        for (int i = 0; i < numFracs; ++i)
            vxlib_FloatFracIncMany(fracs[i], -lx);
        nx += lx;
        start = 0;
    }
    if (start + nx > width)
        nx = width - start;
    return start;
}

template <int Mode>
void TexturedSpan(const Sampler& s, byte* row, fixedpt* zrow, int width, int lx, int rx, const RasterEdge& left,
                  const RasterEdge& right)
{
    int nx = rx - lx;
    float fnx = static_cast<float>(nx);
    FloatFrac fr[3] = {vxlib_FloatFracInit(left.uizfrac.val, right.uizfrac.val - left.uizfrac.val, fnx),
                       vxlib_FloatFracInit(left.vizfrac.val, right.vizfrac.val - left.vizfrac.val, fnx),
                       vxlib_FloatFracInit(left.izfrac.val, right.izfrac.val - left.izfrac.val, fnx)};
    int start = ClipSpan(lx, width, nx, fr, 3);
    FloatFrac& uiz = fr[0];
    FloatFrac& viz = fr[1];
    FloatFrac& iz = fr[2];

    const float uinc8 = uiz.inc * 8, vinc8 = viz.inc * 8, zinc8 = iz.inc * 8;
    SpanValues cur = PerspectiveValues(uiz, viz, iz);
    byte* dst = row + start;
    fixedpt* z = zrow ? zrow + start : nullptr;
    while (nx > 0) {
        int len;
        SpanValues end;
        int32_t du, dv, dw;
        if (nx >= 8) {
            len = 8;
            uiz.val += uinc8;
            viz.val += vinc8;
            iz.val += zinc8;
            end = PerspectiveValues(uiz, viz, iz);
            du = Sub(end.u, cur.u) >> 3;
            dv = Sub(end.v, cur.v) >> 3;
            dw = Sub(end.w, cur.w) >> 3;
        } else {
            len = nx;
            vxlib_FloatFracIncMany(uiz, len);
            vxlib_FloatFracIncMany(viz, len);
            vxlib_FloatFracIncMany(iz, len);
            end = PerspectiveValues(uiz, viz, iz);
            du = Sub(end.u, cur.u) / len;
            dv = Sub(end.v, cur.v) / len;
            dw = Sub(end.w, cur.w) / len;
        }
        if (len == 8)
            DrawRun<Mode, 8>(s, dst, z, len, cur.u, cur.v, cur.w, du, dv, dw);
        else
            DrawRun<Mode>(s, dst, z, len, cur.u, cur.v, cur.w, du, dv, dw);
        cur = end;
        dst += len;
        if (z)
            z += len;
        nx -= len;
    }
}

template <int Fields>
void StepEdge(RasterEdge& e)
{
    vxlib_FixedFracInc(e.xfrac);
    if constexpr (Fields >= edgeXUV) {
        vxlib_FloatFracInc(e.uizfrac);
        vxlib_FloatFracInc(e.vizfrac);
    }
    if constexpr (Fields >= edgeXUVZ)
        vxlib_FloatFracInc(e.izfrac);
    --e.count;
}

} // namespace

void Raster::initMode10Edge(RasterEdge* e, int cur, int next) const
{
    const RasterVertex& a = vertexs[cur];
    const RasterVertex& b = vertexs[next];
    e->vertexs = vertexs;
    e->count = b.y - a.y;
    e->xfrac = vxlib_FixedFracFromInt(a.x, b.x - a.x, e->count);
}

void Raster::initMode9Edge(RasterEdge* e, int cur, int next) const
{
    initMode10Edge(e, cur, next);
    const RasterVertex& a = vertexs[cur];
    const RasterVertex& b = vertexs[next];
    const float rows = static_cast<float>(e->count);
    e->uizfrac = vxlib_FloatFracInit(a.uiz, b.uiz - a.uiz, rows);
    e->vizfrac = vxlib_FloatFracInit(a.viz, b.viz - a.viz, rows);
}

void Raster::initEdge(RasterEdge* e, int cur, int next) const
{
    initMode9Edge(e, cur, next);
    const RasterVertex& a = vertexs[cur];
    const RasterVertex& b = vertexs[next];
    e->izfrac = vxlib_FloatFracInit(a.iz, b.iz - a.iz, static_cast<float>(e->count));
}

// The polygon walk shared by the three fill routines: span(row, lx, rx, left, right).
template <int Fields, typename SpanFn>
void Raster::walkPoly(SpanFn&& span) const
{
    const int n = numVertexs;
    const RasterVertex* vx = vertexs;
    if (n < 1 || !vx)
        return;
    const int width = viewport.w;
    const int height = viewport.h;
    int minX = width, maxX = 0, minY = height, maxY = 0;
    for (int i = 0; i < n; ++i) {
        // The edges step x in 16.16: a vertex beyond that range (one at the
        // eye projects to infinity) cannot be walked, and its rows would not end.
        if (vx[i].x < -32767 || vx[i].x > 32767 || vx[i].y < -32767 || vx[i].y > 32767)
            return;
        if (vx[i].x < minX)
            minX = vx[i].x;
        if (vx[i].x > maxX)
            maxX = vx[i].x;
        if (vx[i].y < minY)
            minY = vx[i].y;
        if (vx[i].y > maxY)
            maxY = vx[i].y;
    }
    if (minX >= width || maxX <= 0 || minY >= height || maxY <= 0 || minY == maxY)
        return;

    auto prev = [n](int i) { return i == 0 ? n - 1 : i - 1; };
    auto next = [n](int i) { return i == n - 1 ? 0 : i + 1; };
    int top = -1;
    for (int i = 0; i < n; ++i) {
        if (vx[i].y < vx[prev(i)].y && vx[i].y <= vx[next(i)].y) {
            top = i;
            break;
        }
    }
    if (top < 0)
        return;

    auto setUp = [this](RasterEdge* e, int cur, int nxt) {
        if constexpr (Fields == edgeXUVZ)
            initEdge(e, cur, nxt);
        else if constexpr (Fields == edgeXUV)
            initMode9Edge(e, cur, nxt);
        else
            initMode10Edge(e, cur, nxt);
    };

    // Clockwise on screen: the left side runs toward decreasing indices.
    RasterEdge left, right;
    int li = top, lnext = prev(top);
    setUp(&left, li, lnext);
    int ri = top;
    while (vx[ri].y == vx[top].y)
        ri = next(ri);
    ri = prev(ri);
    int rnext = next(ri);
    setUp(&right, ri, rnext);

    // Rows below the viewport are never drawn, so the walk stops there.
    const int lastRow = maxY < height ? maxY : height;
    for (int y = minY; y < lastRow; ++y) {
        int lx = vxlib_FixedFracToInt(left.xfrac);
        int rx = vxlib_FixedFracToInt(right.xfrac);
        if (y >= 0 && rx > 0 && lx < width && lx < rx)
            span(y, lx, rx, left, right);
        StepEdge<Fields>(left);
        StepEdge<Fields>(right);
        while (left.count == 0) {
            li = lnext;
            lnext = prev(li);
            if (vx[li].y != vx[lnext].y)
                setUp(&left, li, lnext);
        }
        while (right.count == 0) {
            ri = rnext;
            rnext = next(ri);
            if (vx[ri].y != vx[rnext].y)
                setUp(&right, ri, rnext);
        }
    }
}

void Raster::drawPoly() const
{
    if (drawMode == RasterDrawMode::mode9_plainTextureCheck)
        drawMode9Poly();
    else if (drawMode == RasterDrawMode::mode10_plain)
        drawMode10Poly();
    else
        drawTexturedPoly();
}

void Raster::drawTexturedPoly() const
{
    const int mode = static_cast<int>(drawMode);
    if (mode < 0 || mode > 7)
        return;  // mode 8 and unknown modes draw nothing
    VX_ASSERT(texture.tex != nullptr);
    Sampler s{};
    s.tex = texture.tex;
    s.patch = patchTexture.tex;
    s.lm = lightmapTexture.tex;
    s.shade = shadetable;
    s.uMask = texture.nu - 1;
    s.vMask = texture.nv - 1;
    s.nv = 1 << texture.nvLog2;
    if (mode != 0) {
        VX_ASSERT(lightmapTexture.tex != nullptr);
        VX_ASSERT(lightmapTexture.nuLog2 <= texture.nuLog2 && lightmapTexture.nvLog2 <= texture.nvLog2);
        s.lmShiftU = texture.nuLog2 - lightmapTexture.nuLog2;
        s.lmShiftV = texture.nvLog2 - lightmapTexture.nvLog2;
        s.lmNv = 1 << lightmapTexture.nvLog2;
    }
    if (mode == 3 || mode == 7)
        VX_ASSERT(patchTexture.tex != nullptr);
    if (StepsDepth(mode)) {
        VX_ASSERT(shadetable != nullptr);
        VX_ASSERT(screen.zbuf != nullptr);
    }

    const int width = viewport.w;
    auto draw = [&](auto modeTag) {
        constexpr int M = decltype(modeTag)::value;
        walkPoly<edgeXUVZ>([&](int y, int lx, int rx, const RasterEdge& l, const RasterEdge& r) {
            int row = y + viewport.y;
            byte* vrow = screen.vbuf + row * screen.pitch + viewport.x;
            fixedpt* zrow = StepsDepth(M) ? screen.zbuf + row * screen.zbufPitch + viewport.x : nullptr;
            TexturedSpan<M>(s, vrow, zrow, width, lx, rx, l, r);
        });
    };
    switch (mode) {
    case 0: draw(std::integral_constant<int, 0>{}); break;
    case 1: draw(std::integral_constant<int, 1>{}); break;
    case 2: draw(std::integral_constant<int, 2>{}); break;
    case 3: draw(std::integral_constant<int, 3>{}); break;
    case 4: draw(std::integral_constant<int, 4>{}); break;
    case 5: draw(std::integral_constant<int, 5>{}); break;
    case 6: draw(std::integral_constant<int, 6>{}); break;
    case 7: draw(std::integral_constant<int, 7>{}); break;
    }
}

void Raster::drawMode9Poly() const
{
    VX_ASSERT(texture.tex != nullptr);
    const byte* tex = texture.tex;
    const int uMask = texture.nu - 1, vMask = texture.nv - 1, nvLog2 = texture.nvLog2;
    const int width = viewport.w;
    const byte col = color;
    walkPoly<edgeXUV>([&](int y, int lx, int rx, const RasterEdge& l, const RasterEdge& r) {
        int nx = rx - lx;
        float fnx = static_cast<float>(nx);
        FloatFrac fr[2] = {vxlib_FloatFracInit(l.uizfrac.val, r.uizfrac.val - l.uizfrac.val, fnx),
                           vxlib_FloatFracInit(l.vizfrac.val, r.vizfrac.val - l.vizfrac.val, fnx)};
        int start = ClipSpan(lx, width, nx, fr, 2);
        int32_t u = Trunc(fr[0].val * 65536.0f), v = Trunc(fr[1].val * 65536.0f);
        vxlib_FloatFracIncMany(fr[0], nx);
        vxlib_FloatFracIncMany(fr[1], nx);
        int32_t du = Sub(Trunc(fr[0].val * 65536.0f), u) / nx;
        int32_t dv = Sub(Trunc(fr[1].val * 65536.0f), v) / nx;
        byte* dst = screen.vbuf + (y + viewport.y) * screen.pitch + viewport.x + start;
        for (int i = 0; i < nx; ++i) {
            int idx = (((u >> 16) & uMask) << nvLog2) + ((v >> 16) & vMask);
            if (tex[idx] != 255)
                dst[i] = col;
            u = Add(u, du);
            v = Add(v, dv);
        }
    });
}

void Raster::drawMode10Poly() const
{
    const int width = viewport.w;
    walkPoly<edgeX>([&](int y, int lx, int rx, const RasterEdge&, const RasterEdge&) {
        int nx = rx - lx;
        int start = ClipSpan(lx, width, nx, nullptr, 0);
        std::memset(screen.vbuf + (y + viewport.y) * screen.pitch + viewport.x + start, color, nx);
    });
}

} // namespace vxlib
