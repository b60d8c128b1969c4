// Face lightmaps: the lighting world's shades of a face for this frame, sprite
// light bent toward the player's direction, and the dynamic light near the
// camera added on top.
//
// Hot path: runs for every face drawn. The shades go into the surfaces' own
// texture buffers, which keep their storage from frame to frame.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "actors/tq_act2.h"
#include "actors/tq_objutil.h"
#include "lighting/lt_lights.h"
#include "lighting/lt_persist.h"
#include "play/tq_state.h"
#include "render/tq_full3dmode.h"
#include "vxlib/vx_fixed.h"

using namespace vxlib;
namespace SurfFace = lighting::SurfFace;

namespace {

fixed ToFixed(double v) { return fixed(std::lround(v * 65536)); }

// The dynamic light of the cell under a 16.16 point, as a shade to add.
// NOTE: a darkening light adds nothing; taken as a shade its negative sum
// would come out as a bright one.
byte CellShade(fixed x, fixed y)
{
    const LT_Spectra_t I = LT_ComputeLightTileIntensity(x >> 13, y >> 13);
    return I > 0 ? lighting::shade_fromfp(I) : 0;
}

// Whether every cell the 8x8 samples from (qx, qy) fall in is known to give
// no light. The samples lie on a grid, so their cells lie within the box of
// the four corners' cells.
bool SamplesKnownDark(fixed qx, fixed qy, fixed dux, fixed duy, fixed dvx, fixed dvy)
{
    int64_t x0 = qx, x1 = qx, y0 = qy, y1 = qy;
    for (int k = 1; k < 4; k++) {
        const int64_t x = qx + int64_t(dux) * (7 * (k & 1)) + int64_t(dvx) * (7 * (k >> 1));
        const int64_t y = qy + int64_t(duy) * (7 * (k & 1)) + int64_t(dvy) * (7 * (k >> 1));
        x0 = std::min(x0, x), x1 = std::max(x1, x), y0 = std::min(y0, y), y1 = std::max(y1, y);
    }
    // Off the map (or where the 32-bit steps would wrap) each sample is asked.
    if (x0 < 0 || y0 < 0 || x1 > INT32_MAX || y1 > INT32_MAX)
        return false;
    return LT_LightTilesKnownDark(int(x0 >> 13), int(y0 >> 13), int(x1 >> 13), int(y1 >> 13));
}

#if defined(__SSE2__)
// Adds dd's bytes to the 8 shades at p, saturating as shade_add does.
inline void AddShade8(byte* p, __m128i dd)
{
    __m128i* q = reinterpret_cast<__m128i*>(p);
    _mm_storel_epi64(q, _mm_adds_epu8(_mm_loadl_epi64(q), dd));
}
#endif

// Adds d to the n shades at p, saturating as shade_add does. The compiler
// leaves the plain loop scalar; a full-size face's light cells are 8 luxels
// wide.
void AddShade(byte* p, byte d, int n)
{
    int i = 0;
#if defined(__SSE2__)
    const __m128i dd = _mm_set1_epi8(char(d));
    for (; i + 16 <= n; i += 16) {
        __m128i* q = reinterpret_cast<__m128i*>(p + i);
        _mm_storeu_si128(q, _mm_adds_epu8(_mm_loadu_si128(q), dd));
    }
    if (i + 8 <= n) {
        AddShade8(p + i, dd);
        i += 8;
    }
#endif
    for (; i < n; i++)
        p[i] = lighting::shade_add(p[i], d);
}

// Adds d to an L x L block of shades whose rows lie `stride` apart. A
// full-size face's block is 8 rows of 8, added in place without a call per
// row.
void AddShadeBlock(byte* p, int stride, byte d, int L)
{
#if defined(__SSE2__)
    if (L == 8) {
        const __m128i dd = _mm_set1_epi8(char(d));
        for (int r = 0; r < 8; r++, p += stride)
            AddShade8(p, dd);
        return;
    }
#endif
    for (int r = 0; r < L; r++, p += stride)
        AddShade(p, d, L);
}

// The 8x8 samples' grid of a face kind: the first sample's place in its tile
// and the 16.16 steps to the next along u and v. The points are those of the
// kind's block surface, so they are worked out again only when its corner
// or edges are not the ones they came from.
struct SampleGrid {
    Point3f q0, e0, e1;
    bool made = false;
    Point3f p00;
    fixed dux = 0, duy = 0, dvx = 0, dvy = 0;
};

const SampleGrid& GridOf(const lighting::World& w, SurfFace::e face)
{
    static SampleGrid grids[SurfFace::max];
    SampleGrid& g = grids[face];
    const lighting::BlockSurf& bs = w.blockSurfByFace[face];
    auto same = [](const Point3f& a, const Point3f& b) { return std::memcmp(&a, &b, sizeof a) == 0; };
    if (!g.made || !same(g.q0, bs.q0) || !same(g.e0, bs.e0) || !same(g.e1, bs.e1)) {
        const Point3f p00 = w.computePointFromUV(0, 0, face, 0.125);
        const Point3f p10 = w.computePointFromUV(1, 0, face, 0.125);
        const Point3f p01 = w.computePointFromUV(0, 1, face, 0.125);
        g.q0 = bs.q0, g.e0 = bs.e0, g.e1 = bs.e1;
        g.made = true;
        g.p00 = p00;
        g.dux = ToFixed(p10.v[0] - p00.v[0]), g.duy = ToFixed(p10.v[1] - p00.v[1]);
        g.dvx = ToFixed(p01.v[0] - p00.v[0]), g.dvy = ToFixed(p01.v[1] - p00.v[1]);
    }
    return g;
}

// Adds each of the 8x8 cells' shades to its (n/8)x(n/8) block of the n x n
// shades at p.
void AddCells(byte* p, int n, const byte (&adds)[64])
{
    const int L = n / 8;
    for (int iu = 0; iu < 8; iu++)
        for (int iv = 0; iv < 8; iv++)
            if (const byte d = adds[iu * 8 + iv])
                AddShadeBlock(p + iu * L * n + iv * L, n, d, L);
}

// Stamps for the lit buffers' bytes, each handed out once; the top bit keeps
// them apart from the stored bytes' own.
uint64_t NextLitStamp()
{
    static uint64_t last = uint64_t(1) << 63;
    return ++last;
}

} // namespace

bool Full3DMode::dynamicLightmapAllowed(Point2i tile)
{
    const Point2i cam = Object_GetTilePos(camobj);
    return std::abs(tile.v[0] - cam.v[0]) <= 15 && std::abs(tile.v[1] - cam.v[1]) <= 15;
}

RasterTexture Full3DMode::getLightmapTexture(Point2i tile, SurfFace::e face, byte*& shadetable, Point2f spritePos)
{
    lighting::World& w = *LT_world;
    lighting::LuxelPos pos(tile, face);
    w.getSurfLodRes(pos);
    const int n = pos.lodRes;

    byte* table = nullptr;
    const byte* scale = identityArray;
    if (BlinkingLights::enabled()) {
        table = BlinkingLights::getShadeTable();
        scale = BlinkingLights::getShadeScale();
    }

    // The static light.
    byte* data;
    lighting::LightmapTex* buffer = nullptr;
    if (face == SurfFace::sprite) {
        // Lit evenly across, by height, as seen from the player's direction.
        static byte shades[lighting::SurfConstants::res];
        // NOTE: an angle from a damaged saved game is folded into the circle
        // first, or its column would lie outside the surface.
        const int A = ((player->angle % 360) + 360) % 360;
        const int iu = A * n / 360, seg = 360 / n, t = A % seg;
        for (int v = 0; v < n; v++) {
            pos.v = v;
            pos.u = iu;
            const int s1 = w.getShade(pos);
            pos.u = (iu + 1) & (n - 1);
            const int s2 = w.getShade(pos);
            shades[v] = byte(lerpi(s1, s2, t, seg));
        }
        buffer = &w.getLightmapTex(pos);
        buffer->made.n = 0;
        for (int u = 0; u < n; u++)
            std::memcpy(buffer->bytes.data() + u * n, shades, size_t(n));
        data = buffer->bytes.data();
    } else if (pos.fileSurf) {
        data = pos.fileSurf;  // used as stored
    } else {
        buffer = &w.getLightmapTex(pos);
        buffer->made.n = 0;
        for (pos.u = 0; pos.u < n; pos.u++)
            for (pos.v = 0; pos.v < n; pos.v++)
                buffer->bytes[size_t(pos.u * n + pos.v)] = w.getShade(pos);
        data = buffer->bytes.data();
    }

    // The dynamic light, into a buffer of the surface's own.
    bool lit = false;
    uint64_t litStamp = 0;
    if (dynamicLightmapAllowed(tile)) {
        if (face == SurfFace::sprite) {
            const byte d = CellShade(ToFixed(spritePos.v[0]), ToFixed(spritePos.v[1]));
            if (d != 0) {
                lit = true;
                AddShade(data, d, n * n);
            }
        } else {
            // 8x8 samples at the centres of the face's 1/8-tile cells; each
            // covers an (n/8)x(n/8) block of luxels.
            const SampleGrid& g = GridOf(w, face);
            const fixed qx = ToFixed(g.p00.v[0] + tile.v[0]), qy = ToFixed(g.p00.v[1] + tile.v[1]);
            const fixed dux = g.dux, duy = g.duy, dvx = g.dvx, dvy = g.dvy;
            byte adds[64];
            fixed rowx = qx, rowy = qy;
            // Cells all known dark would each add nothing: none is asked.
            const int rows = SamplesKnownDark(qx, qy, dux, duy, dvx, dvy) ? 0 : 8;
            // A wall's v runs up it: a row's samples all lie in one cell.
            const bool oneCellARow = dvx == 0 && dvy == 0;
            for (int iu = 0; iu < rows; iu++, rowx += dux, rowy += duy) {
                if (oneCellARow) {
                    const byte d = CellShade(rowx, rowy);
                    std::memset(adds + iu * 8, d, 8);
                    lit |= d != 0;
                    continue;
                }
                fixed x = rowx, y = rowy;
                for (int iv = 0; iv < 8; iv++, x += dvx, y += dvy) {
                    adds[iu * 8 + iv] = CellShade(x, y);
                    lit |= adds[iu * 8 + iv] != 0;
                }
            }
            if (lit && buffer) {
                AddCells(data, n, adds);
            } else if (lit) {
                // Stored shades lit: into the surface's buffer, unless it
                // holds them lit so already. A blinking scale may differ
                // from frame to frame, so its results are not kept.
                lighting::LightmapTex& t = w.getLightmapTex(pos);
                lighting::LightmapTex::Made& made = t.made;
                // Through a local pointer: a byte store might be the vector's own.
                byte* out = t.bytes.data();
                const uint64_t fromStamp = lighting::Persistence::StoredBytesStamp();
                const bool kept = scale == identityArray;
                if (!(kept && made.n == n && made.from == data && made.fromStamp == fromStamp &&
                      std::memcmp(made.adds, adds, sizeof adds) == 0)) {
                    if (kept)
                        std::memcpy(out, data, size_t(n) * size_t(n));
                    else
                        for (int i = 0; i < n * n; i++)
                            out[i] = scale[data[i]];
                    AddCells(out, n, adds);
                    if (kept) {
                        made.from = data;
                        made.fromStamp = fromStamp;
                        made.n = n;
                        std::memcpy(made.adds, adds, sizeof adds);
                        made.stamp = NextLitStamp();
                    } else {
                        made.n = 0;
                    }
                }
                litStamp = made.n != 0 ? made.stamp : 0;
                data = out;
            }
        }
    }
    shadetable = lit ? nullptr : table;
    RasterTexture lm(data, n, n);
    // Shades used as stored change only with the memory copy, and those lit
    // in a surface's buffer only when made again; the other buffers are
    // written afresh each frame.
    if (pos.fileSurf && data == pos.fileSurf)
        lm.stamp = lighting::Persistence::StoredBytesStamp();
    else
        lm.stamp = litStamp;
    return lm;
}
