// Hot path: every lit face of the 3D view passes through here. Nothing is
// allocated while drawing; spans divide once per 8 pixels and step in
// integers in between.
#include "vxlib/vx_raster.h"

#include <algorithm>
#include <bit>
#include <climits>
#include <cstring>
#include <type_traits>
#include <utility>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#define VX_WIDE_VECTORS 1
#endif
#endif

#include "engine/tq_quit.h"
#include "vxlib/vx_misc.h"

namespace vxlib {

// Every face's textures are made each frame: the halvings of n down to 1
// counted at once (none for n below 2).
void RasterTexture::computeLogDims()
{
    nuLog2 = nu > 1 ? std::bit_width(static_cast<unsigned>(nu)) - 1 : 0;
    nvLog2 = nv > 1 ? std::bit_width(static_cast<unsigned>(nv)) - 1 : 0;
}

#if defined(VX_WIDE_VECTORS)
namespace {
// Where the processor has 256-bit integer vectors: chosen when the program
// starts, as the baseline build may not assume them.
bool WideVectorsHere()
{
    __builtin_cpu_init();  // this may run before the library's own start-up
    return __builtin_cpu_supports("avx2");
}
bool gWideVectors = WideVectorsHere();
} // namespace
#endif

void RasterUseWideVectors([[maybe_unused]] bool on)
{
#if defined(VX_WIDE_VECTORS)
    gWideVectors = on && WideVectorsHere();
#endif
}

uint64_t RasterOpenBlocks(const RasterTexture& tex, const RasterTexture& patch)
{
    const uint64_t all = ~uint64_t(0);
    if (!tex.tex || tex.nuLog2 < 3 || tex.nvLog2 < 3 || tex.nu != 1 << tex.nuLog2 || tex.nv != 1 << tex.nvLog2)
        return all;
    // A block's stretch of a column is open unless every texel is 255, that
    // is unless the AND of its texels is. Faces with holes are mostly
    // sprites, whose texture is scanned each frame they are in view: the
    // stretches of 8 texels and more are ANDed a word at a time.
    const int su = tex.nuLog2 - 3, stretch = tex.nv >> 3;
    uint64_t open = 0;
    for (int u = 0; u < tex.nu; ++u) {
        const byte* column = tex.tex + (u << tex.nvLog2);
        const byte* patchColumn = patch.tex ? patch.tex + (u << tex.nvLog2) : nullptr;
        for (int bv = 0; bv < 8; ++bv) {
            const int from = bv * stretch;
            bool drawn = false;
            if (stretch >= 8) {
                uint64_t texels = all;
                for (int k = from; k < from + stretch; k += 8) {
                    uint64_t w, p = all;
                    std::memcpy(&w, column + k, sizeof w);
                    if (patchColumn)
                        std::memcpy(&p, patchColumn + k, sizeof p);
                    texels &= w & p;
                }
                drawn = texels != all;
            } else {
                byte texels = 255;
                for (int k = from; k < from + stretch; ++k)
                    texels &= patchColumn ? column[k] & patchColumn[k] : column[k];
                drawn = texels != 255;
            }
            if (drawn)
                open |= uint64_t(1) << (((u >> su) << 3) + bv);
        }
    }
    return open;
}

// The band of RasterDrawnRows a texel row is in: the row itself in a
// texture up to 64 rows tall.
inline int RowBandShift(int nvLog2) { return nvLog2 > 6 ? nvLog2 - 6 : 0; }

uint64_t RasterDrawnRows(const RasterTexture& tex, const RasterTexture& patch)
{
    uint64_t columns[64];
    return RasterDrawnColumns(tex, patch, columns) ? RasterDrawnRows(columns) : ~uint64_t(0);
}

uint64_t RasterDrawnRows(const uint64_t (&columns)[64])
{
    uint64_t drawn = 0;
    for (int band = 0; band < 64; ++band)
        drawn |= uint64_t(columns[band] != 0) << band;
    return drawn;
}

// The band of RasterDrawnColumns a texel column is in.
inline int ColumnBandShift(int nuLog2) { return nuLog2 > 6 ? nuLog2 - 6 : 0; }

bool RasterDrawnColumns(const RasterTexture& tex, const RasterTexture& patch, uint64_t (&columns)[64])
{
    std::fill(std::begin(columns), std::end(columns), uint64_t(0));
    if (!tex.tex || tex.nu < 1 || tex.nu != 1 << tex.nuLog2 || tex.nv != 1 << tex.nvLog2)
        return false;
    const int rowShift = RowBandShift(tex.nvLog2), columnShift = ColumnBandShift(tex.nuLog2);
    for (int u = 0; u < tex.nu; ++u) {
        const byte* column = tex.tex + (u << tex.nvLog2);
        const byte* patchColumn = patch.tex ? patch.tex + (u << tex.nvLog2) : nullptr;
        for (int v = 0; v < tex.nv; ++v)
            if ((patchColumn ? column[v] & patchColumn[v] : column[v]) != 255)
                columns[v >> rowShift] |= uint64_t(1) << (u >> columnShift);
    }
    return true;
}

namespace {

// The run kernels are inlined into the span loop: a call per run of 8
// pixels costs as much as the pixels.
#if defined(__GNUC__)
#define VX_RUN_INLINE inline __attribute__((always_inline))
#else
#define VX_RUN_INLINE inline
#endif

// Which edge fractions a fill routine walks.
enum EdgeFields { edgeX = 1, edgeXUV = 2, edgeXUVZ = 3 };

// Truncation of a float to a 32-bit integer. NOTE: out of range gives what the
// CPU's own conversion gives, without the undefined behaviour of a plain cast.
inline int32_t Trunc(float f)
{
    return f > -2147483648.0f && f < 2147483648.0f ? static_cast<int32_t>(f) : INT32_MIN;
}

// Trunc in one instruction where the CPU's conversion gives its answer.
inline int32_t TruncQuick(float f)
{
#if defined(__SSE2__)
    return static_cast<int32_t>(_mm_cvttss_si32(_mm_set_ss(f)));
#else
    return Trunc(f);
#endif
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
    // Modes 1 to 4: per texel its luxel and colour (lm << 8 | colour),
    // and the shade table from row -256 to row 511, rows outside 0..255
    // being row 255: a pixel is then shadeRows[word + (depth shade << 8)].
    const uint16_t* words;
    const byte* shadeRows;
    int uMask;
    int vMask;
    int nv;  // NOTE: columns are stepped by multiplying with the power of two
    int lmShiftU;  // rather than shifting by a variable: fewer register moves
    int lmShiftV;
    int lmNv;
    int nvLog2;  // the run kernels shift: the vectorised index work has no 32-bit multiply
    uint64_t openBlocks;  // as the raster's; all when every run is drawn
    const uint64_t* drawnColumns;    // as the raster's, or null
    int rowBandShift, columnBandShift;  // from a texel to its row's, its column's band
    int tileShiftU, tileShiftV;    // from 16.16 to the texture's repeat
    bool smallTexture;  // every texel index fits 16 bits: at most 2^16 texels
    uint64_t polygon;   // a number of its own for each polygon drawn

    int texelIndex(int32_t u, int32_t v, int& uc, int& vc) const
    {
        uc = (u >> 16) & uMask;
        vc = (v >> 16) & vMask;
        return uc * nv + vc;
    }
    byte lightmap(int uc, int vc) const { return lm[(uc >> lmShiftU) * lmNv + (vc >> lmShiftV)]; }
};

constexpr bool StepsDepth(int mode) { return mode >= 1 && mode <= 4; }

// One pixel of a shade-only mode (5 to 7) at the current u, v: the luxel
// of a texel that is no hole.
template <int Mode>
inline void Plot(const Sampler& s, byte* dst, int32_t u, int32_t v)
{
    int uc, vc;
    int idx = s.texelIndex(u, v, uc, vc);
    byte col = s.tex[idx];
    if constexpr (Mode == 7) {
        byte p = s.patch[idx];
        if (p != 255)
            col = p;
    }
    if (col == 255)
        return;
    *dst = s.lightmap(uc, vc);
}

// Pixels per perspective division.
constexpr int kRun = 8;

// The run of a column counted from a span's start (never before it): as an
// unsigned division, a shift, without the signed one's rounding toward zero.
inline int RunAt(int offset) { return static_cast<int>(static_cast<unsigned>(offset) / kRun); }

// A run of pixels with constant steps. NOTE: the sampler is taken by value:
// pixel stores through byte pointers may alias anything, and a local copy
// keeps the table pointers in registers.
template <int Mode, int FixedLen = 0>
inline void DrawRun(const Sampler s, byte* dst, int len, int32_t u, int32_t v, int32_t du, int32_t dv)
{
    if constexpr (FixedLen != 0)
        len = FixedLen;  // lets the compiler unroll the full runs
    for (int i = 0; i < len; ++i) {
        Plot<Mode>(s, dst + i, u, v);
        u = Add(u, du);
        v = Add(v, dv);
    }
}

struct SpanValues {
    int32_t u, v, w;
};

inline SpanValues PerspectiveValues(float uiz, float viz, float iz)
{
    const float z = 65536.0f / iz;
    return {Trunc(uiz * z), Trunc(viz * z), Trunc(iz * 65536.0f)};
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

using CoverRun = RasterCoverage::Run;

// A gate's piece cut to a span's columns start..end - 1; empty when x0 >= x1.
inline CoverRun WithinSpan(const CoverRun& piece, int start, int end)
{
    return {piece.x0 > start ? piece.x0 : start, piece.x1 < end ? piece.x1 : end};
}

// The blocks from a to b of a column, one bit each, and of a row, one byte
// each (a and b below 8, either way round).
struct BlockSpans {
    uint8_t column[8][8];
    uint64_t row[8][8];
    constexpr BlockSpans() : column(), row()
    {
        for (int a = 0; a < 8; ++a)
            for (int b = 0; b < 8; ++b)
                for (int k = a < b ? a : b; k <= (a < b ? b : a); ++k) {
                    column[a][b] = static_cast<uint8_t>(column[a][b] | (1 << k));
                    row[a][b] |= uint64_t(1) << (8 * k);
                }
    }
};
constexpr BlockSpans kBlockSpans;

// A whole run's last pixel from its first value and the next run's: it
// steps by the floor of an eighth of their difference, so one whose value
// falls by a few units ends a few units below the next run's first value.
// (A short last run steps by the truncated share and stays between the
// two; for it this lies between them or a few units beyond.)
inline int32_t RunsLastPixel(int32_t a, int32_t b) { return Add(a, Mul(Sub(b, a) >> 3, 7)); }

// Whether every pixel of a run is a hole, from its first values and the
// next run's: with its last pixel's they bound the run's values, and when
// all three lie in one repeat of the texture, so do the blocks of its
// texels.
inline bool AllHoles(const Sampler& s, int32_t u0, int32_t u1, int32_t v0, int32_t v1)
{
    const int32_t u7 = RunsLastPixel(u0, u1), v7 = RunsLastPixel(v0, v1);
    if ((((u0 ^ u1) | (u0 ^ u7)) >> s.tileShiftU) | (((v0 ^ v1) | (v0 ^ v7)) >> s.tileShiftV))
        return false;
    // Within one repeat a block is the 3 bits below the repeat's, in the
    // values' order.
    const int bu0 = (std::min({u0, u1, u7}) >> (s.tileShiftU - 3)) & 7;
    const int bu1 = (std::max({u0, u1, u7}) >> (s.tileShiftU - 3)) & 7;
    const int bv0 = (std::min({v0, v1, v7}) >> (s.tileShiftV - 3)) & 7;
    const int bv1 = (std::max({v0, v1, v7}) >> (s.tileShiftV - 3)) & 7;
    // Each block column met holds the same blocks: the product puts the
    // column's bits in each of the row's bytes, none carrying into the next.
    const uint64_t met = kBlockSpans.row[bu0][bu1] * kBlockSpans.column[bv0][bv1];
    return (met & s.openBlocks) == 0;
}

// The columns of one span to draw: all of them (no pieces), or the pieces,
// sorted and apart; depth is written in the runs that meet zFrom..zTo - 1.
struct SpanGate {
    const CoverRun* pieces = nullptr;
    int numPieces = 0;
    int zFrom = 0, zTo = INT_MAX;
    int width = 0;  // the view's columns in the row (and in its depth row)
};

// Draws n pixels of the current run from dst on, pixel by pixel (the modes
// without a pass of their own).
template <int Mode>
VX_RUN_INLINE void DrawPiece(const Sampler& s, byte* dst, int n, int32_t u, int32_t v, int32_t du, int32_t dv)
{
    if (n == kRun)
        DrawRun<Mode, kRun>(s, dst, n, u, v, du, dv);
    else
        DrawRun<Mode>(s, dst, n, u, v, du, dv);
}

// The lit modes (1 to 4) draw a span in phases over blocks of runs rather
// than run by run: one loop computes every pixel's texel, and whether its
// run has one depth shade (clamped to the shade table's rows), and the
// shade of each pixel only where it has not; a second fetches the texels'
// luxel and colour words, shades and stores. The index arrays are laid out run-minor ([pixel of run][run]) so
// that the first loop is vectorised across runs, 4 at a time, in baseline
// x86-64 code without a 32-bit multiply or a gather.
constexpr int kLitBlock = 64;  // runs per block: the arrays stay in the L1 cache

// Texel is uint16_t for textures of at most 2^16 texels (half the stores
// and loads), int32_t for larger ones.
template <typename Texel>
struct LitIndexes {
    Texel texel[kRun][kLitBlock];
    int16_t depthShade[kRun][kLitBlock];  // clamped, as DepthShade; only [0] where differ is 0
    int32_t differ[kLitBlock];            // 0: surely one depth shade for the whole run
};

// A depth shade below -256 takes every luxel below the table's first row,
// one above 255 every luxel to row 255 or past it: rows as those limits'
// are. The table's offset of one is DepthRow. (255 rather than 256 above:
// a pixel's row then ends before the table's last row, so four bytes may
// be read from any pixel's place.)
constexpr int32_t kDepthShadeLow = -256, kDepthShadeHigh = 255;
inline int32_t DepthShade(int32_t w)
{
    const int32_t ds = w >> shadeAttShift;
    return ds < kDepthShadeLow ? kDepthShadeLow : ds > kDepthShadeHigh ? kDepthShadeHigh : ds;
}
inline std::ptrdiff_t DepthRow(int32_t clampedShade) { return std::ptrdiff_t{clampedShade} * 256; }

#if defined(__SSE2__)
// The depth shades of runs j..j + 3 from their w and steps, two pixels at a
// time as 16-bit lanes: the saturating pack and the 16-bit min and max clamp
// them (SSE2 has neither for 32 bits).
template <typename Texel>
VX_RUN_INLINE void LitDepthGroup(int j, __m128i w, __m128i stepW, LitIndexes<Texel>& __restrict out)
{
    const __m128i lowest = _mm_set1_epi16(kDepthShadeLow), highest = _mm_set1_epi16(kDepthShadeHigh);
    const auto clamp = [&](__m128i a, __m128i b) {
        return _mm_min_epi16(_mm_max_epi16(_mm_packs_epi32(a, b), lowest), highest);
    };
    const auto store = [&](int i, __m128i ds) {
        _mm_storel_epi64(reinterpret_cast<__m128i*>(&out.depthShade[i][j]), ds);
        _mm_storel_epi64(reinterpret_cast<__m128i*>(&out.depthShade[i + 1][j]), _mm_unpackhi_epi64(ds, ds));
    };
    // Runs that do not step in depth (floors and ceilings seen level) have
    // their first pixel's shade throughout: most groups with one shade.
    if (_mm_movemask_epi8(_mm_cmpeq_epi32(stepW, _mm_setzero_si128())) == 0xFFFF) {
        const __m128i ds = _mm_srai_epi32(w, shadeAttShift);
        _mm_storel_epi64(reinterpret_cast<__m128i*>(&out.depthShade[0][j]), clamp(ds, ds));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out.differ + j), _mm_setzero_si128());
        return;
    }
    // The first and last pixels first. Along a run w steps one way and the
    // shade follows it, so while 7 steps cannot wrap (the step below 2^28
    // in size) a run has one shade exactly when its ends do; a run whose 7
    // steps wrap once changes sign, so its ends differ. Runs whose steps are
    // larger take the per-pixel shades, which are right whatever differ is.
    const __m128i step8 = _mm_slli_epi32(stepW, 3);
    const __m128i ends = clamp(_mm_srai_epi32(w, shadeAttShift),
                               _mm_srai_epi32(_mm_add_epi32(w, _mm_sub_epi32(step8, stepW)), shadeAttShift));
    const __m128i sameEnds = _mm_cmpeq_epi16(ends, _mm_unpackhi_epi64(ends, ends));
    const __m128i small = _mm_cmpeq_epi32(_mm_srai_epi32(step8, 3), stepW);
    const __m128i one = _mm_and_si128(_mm_unpacklo_epi16(sameEnds, sameEnds), small);
    _mm_storel_epi64(reinterpret_cast<__m128i*>(&out.depthShade[0][j]), ends);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out.differ + j), _mm_cmpeq_epi32(one, _mm_setzero_si128()));
    if (_mm_movemask_epi8(one) == 0xFFFF)
        return;  // only the first pixels' shades are read
    _mm_storel_epi64(reinterpret_cast<__m128i*>(&out.depthShade[kRun - 1][j]), _mm_unpackhi_epi64(ends, ends));
#pragma GCC unroll 3
    for (int i = 1; i < kRun - 1; i += 2) {
        w = _mm_add_epi32(w, stepW);
        const __m128i ds0 = _mm_srai_epi32(w, shadeAttShift);
        w = _mm_add_epi32(w, stepW);
        store(i, clamp(ds0, _mm_srai_epi32(w, shadeAttShift)));
    }
}

// The first n (1 to 3) values from p, zeros after them: loaded whole, as
// values stored one by one and loaded together would wait for the stores.
inline __m128i LoadFirst(const int32_t* p, int n)
{
    const __m128i low = n == 1 ? _mm_cvtsi32_si128(p[0]) : _mm_loadl_epi64(reinterpret_cast<const __m128i*>(p));
    return n == 3 ? _mm_unpacklo_epi64(low, _mm_cvtsi32_si128(p[2])) : low;
}
#endif

#if defined(VX_WIDE_VECTORS)

#define VX_WIDE inline __attribute__((target("avx2"), always_inline))

// The first n (1 to 8) values from p, zeros after them.
VX_WIDE __m256i LoadFirstWide(const int32_t* p, int n)
{
    if (n == 8)
        return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
    const __m256i mask = _mm256_cmpgt_epi32(_mm256_set1_epi32(n), _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7));
    return _mm256_maskload_epi32(p, mask);
}

// Runs 0-3 and 8-11 of p in a, 4-7 and 12-15 in b, n of them (9 to 16),
// zeros after them: the pack, which works within each half, then leaves
// them in order.
VX_WIDE void SplitWide(const int32_t* p, int n, __m256i& a, __m256i& b)
{
    const __m256i x = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
    const __m256i y = LoadFirstWide(p + 8, n - 8);
    a = _mm256_permute2x128_si256(x, y, 0x20);
    b = _mm256_permute2x128_si256(x, y, 0x31);
}
VX_WIDE __m256i HighWide(__m256i a, __m256i b)
{
    return _mm256_packs_epi32(_mm256_srai_epi32(a, 16), _mm256_srai_epi32(b, 16));
}

// The texel indexes of the m runs (more than 8), as LitIndexPass's groups
// of eight work them out, sixteen at a time; the last few as a group of
// sixteen whose runs past m step from zero, or when they are eight or fewer
// left to LitIndexPass. Returns the runs done. uMask is shifted up by nvLog2.
template <typename Texel>
__attribute__((target("avx2"))) int LitTexelsWide(int16_t uMask, int16_t vMask, int nvLog2, const int32_t* pu,
                                                  const int32_t* pv, const int32_t* du, const int32_t* dv, int m,
                                                  LitIndexes<Texel>& __restrict out)
{
    const __m256i uM = _mm256_set1_epi16(uMask), vM = _mm256_set1_epi16(vMask);
    const __m128i shift = _mm_cvtsi32_si128(nvLog2);
    int j = 0;
    for (; m - j > 8; j += 16) {
        const int n = m - j < 16 ? m - j : 16;
        __m256i u0, u1, v0, v1, du0, du1, dv0, dv1;
        SplitWide(pu + j, n, u0, u1);
        SplitWide(pv + j, n, v0, v1);
        SplitWide(du + j, n, du0, du1);
        SplitWide(dv + j, n, dv0, dv1);
        u0 = _mm256_sll_epi32(u0, shift), u1 = _mm256_sll_epi32(u1, shift);
        du0 = _mm256_sll_epi32(du0, shift), du1 = _mm256_sll_epi32(du1, shift);
#pragma GCC unroll 8
        for (int i = 0; i < kRun; ++i) {
            const __m256i uc = _mm256_and_si256(HighWide(u0, u1), uM), vc = _mm256_and_si256(HighWide(v0, v1), vM);
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(&out.texel[i][j]), _mm256_add_epi16(uc, vc));
            u0 = _mm256_add_epi32(u0, du0);
            u1 = _mm256_add_epi32(u1, du1);
            v0 = _mm256_add_epi32(v0, dv0);
            v1 = _mm256_add_epi32(v1, dv1);
        }
    }
    return j < m ? j : m;
}

// Pixel a's values in the low half, b's in the high, each as eight 16-bit
// shades clamped as DepthShade clamps them.
VX_WIDE __m256i ClampWide(__m256i a, __m256i b)
{
    const __m256i lowest = _mm256_set1_epi16(kDepthShadeLow), highest = _mm256_set1_epi16(kDepthShadeHigh);
    const __m256i packed = _mm256_permute4x64_epi64(_mm256_packs_epi32(a, b), 0xD8);
    return _mm256_min_epi16(_mm256_max_epi16(packed, lowest), highest);
}

// The depth shades of the m runs (more than 4), as LitDepthGroup works them
// out, eight at a time; the last few as a group of eight whose runs past m
// step from zero, or when they are four or fewer left to LitIndexPass.
// Returns the runs done.
template <typename Texel>
__attribute__((target("avx2"))) int LitDepthsWide(const int32_t* pw, const int32_t* dw, int m,
                                                  LitIndexes<Texel>& __restrict out)
{
    int j = 0;
    for (; m - j > 4; j += 8) {
        const int n = m - j < 8 ? m - j : 8;
        __m256i w = LoadFirstWide(pw + j, n);
        const __m256i stepW = LoadFirstWide(dw + j, n);
        __m256i* const differ = reinterpret_cast<__m256i*>(out.differ + j);
        if (_mm256_movemask_epi8(_mm256_cmpeq_epi32(stepW, _mm256_setzero_si256())) == -1) {
            const __m256i ds = _mm256_srai_epi32(w, shadeAttShift);
            _mm_storeu_si128(reinterpret_cast<__m128i*>(&out.depthShade[0][j]),
                             _mm256_castsi256_si128(ClampWide(ds, ds)));
            _mm256_storeu_si256(differ, _mm256_setzero_si256());
            continue;
        }
        const __m256i step8 = _mm256_slli_epi32(stepW, 3);
        const __m256i ends = ClampWide(_mm256_srai_epi32(w, shadeAttShift),
                                       _mm256_srai_epi32(_mm256_add_epi32(w, _mm256_sub_epi32(step8, stepW)),
                                                         shadeAttShift));
        const __m128i first = _mm256_castsi256_si128(ends), last = _mm256_extracti128_si256(ends, 1);
        const __m256i small = _mm256_cmpeq_epi32(_mm256_srai_epi32(step8, 3), stepW);
        const __m256i one = _mm256_and_si256(_mm256_cvtepi16_epi32(_mm_cmpeq_epi16(first, last)), small);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(&out.depthShade[0][j]), first);
        _mm256_storeu_si256(differ, _mm256_cmpeq_epi32(one, _mm256_setzero_si256()));
        if (_mm256_movemask_epi8(one) == -1)
            continue;  // only the first pixels' shades are read
        _mm_storeu_si128(reinterpret_cast<__m128i*>(&out.depthShade[kRun - 1][j]), last);
#pragma GCC unroll 3
        for (int i = 1; i < kRun - 1; i += 2) {
            w = _mm256_add_epi32(w, stepW);
            const __m256i ds0 = _mm256_srai_epi32(w, shadeAttShift);
            w = _mm256_add_epi32(w, stepW);
            const __m256i ds = ClampWide(ds0, _mm256_srai_epi32(w, shadeAttShift));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(&out.depthShade[i][j]), _mm256_castsi256_si128(ds));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(&out.depthShade[i + 1][j]), _mm256_extracti128_si256(ds, 1));
        }
    }
    return j < m ? j : m;
}

// The blocks of eight values within their repeat of the texture: the 3 bits
// below the repeat's own.
VX_WIDE __m256i BlocksWide(__m256i a, __m128i shift)
{
    return _mm256_and_si256(_mm256_srl_epi32(a, shift), _mm256_set1_epi32(7));
}

// The bytes of each lane from byte n up (none for n of 4 or more), and
// those below byte 4 - n.
VX_WIDE __m256i BytesFromWide(__m256i n) { return _mm256_sllv_epi32(_mm256_set1_epi32(-1), _mm256_slli_epi32(n, 3)); }
VX_WIDE __m256i BytesBelowWide(__m256i n) { return _mm256_srlv_epi32(_mm256_set1_epi32(-1), _mm256_slli_epi32(n, 3)); }

// RunsLastPixel in each lane.
VX_WIDE __m256i RunsLastPixelWide(__m256i a, __m256i b)
{
    const __m256i eighth = _mm256_srai_epi32(_mm256_sub_epi32(b, a), 3);
    return _mm256_add_epi32(a, _mm256_sub_epi32(_mm256_slli_epi32(eighth, 3), eighth));
}

// Bit i set where run i of the eight from pu and pv is all holes, as
// AllHoles finds it. The runs' blocks are worked out in 32-bit lanes, the
// open blocks of u-blocks 0 to 3 in one half of the word and of 4 to 7 in
// the other; a lane shift by 32 or more leaves no bits, which clips each
// half's bytes.
__attribute__((target("avx2"))) unsigned HoleRunsWide(const Sampler& s, const int32_t* pu, const int32_t* pv)
{
    const __m256i u0 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(pu));
    const __m256i u1 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(pu + 1));
    const __m256i v0 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(pv));
    const __m256i v1 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(pv + 1));
    // Each run's bounds, as AllHoles takes them: nonzero where they lie in
    // different repeats.
    const __m256i u7 = RunsLastPixelWide(u0, u1), v7 = RunsLastPixelWide(v0, v1);
    const __m128i tileU = _mm_cvtsi32_si128(s.tileShiftU), tileV = _mm_cvtsi32_si128(s.tileShiftV);
    const __m256i apart =
        _mm256_or_si256(_mm256_srl_epi32(_mm256_or_si256(_mm256_xor_si256(u0, u1), _mm256_xor_si256(u0, u7)), tileU),
                        _mm256_srl_epi32(_mm256_or_si256(_mm256_xor_si256(v0, v1), _mm256_xor_si256(v0, v7)), tileV));
    const __m128i blockU = _mm_cvtsi32_si128(s.tileShiftU - 3), blockV = _mm_cvtsi32_si128(s.tileShiftV - 3);
    const __m256i uLo = BlocksWide(_mm256_min_epi32(_mm256_min_epi32(u0, u1), u7), blockU);
    const __m256i uHi = BlocksWide(_mm256_max_epi32(_mm256_max_epi32(u0, u1), u7), blockU);
    const __m256i vLo = BlocksWide(_mm256_min_epi32(_mm256_min_epi32(v0, v1), v7), blockV);
    const __m256i vHi = BlocksWide(_mm256_max_epi32(_mm256_max_epi32(v0, v1), v7), blockV);
    const __m256i zero = _mm256_setzero_si256(), three = _mm256_set1_epi32(3), four = _mm256_set1_epi32(4),
                  seven = _mm256_set1_epi32(7), byteBits = _mm256_set1_epi32(0xFF);
    // The v-blocks met, a bit each, copied to every byte of the lane.
    const __m256i column = _mm256_and_si256(_mm256_sllv_epi32(byteBits, vLo),
                                            _mm256_srlv_epi32(byteBits, _mm256_sub_epi32(seven, vHi)));
    const __m256i spread = _mm256_setr_epi8(0, 0, 0, 0, 4, 4, 4, 4, 8, 8, 8, 8, 12, 12, 12, 12, 0, 0, 0, 0, 4, 4, 4,
                                            4, 8, 8, 8, 8, 12, 12, 12, 12);
    const __m256i columns = _mm256_shuffle_epi8(column, spread);
    // The u-blocks met, a byte each: blocks 0 to 3 in the low half's lanes,
    // 4 to 7 in the high half's.
    const __m256i rowLow =
        _mm256_and_si256(BytesFromWide(uLo), BytesBelowWide(_mm256_max_epi32(_mm256_sub_epi32(three, uHi), zero)));
    const __m256i rowHigh = _mm256_and_si256(BytesFromWide(_mm256_max_epi32(_mm256_sub_epi32(uLo, four), zero)),
                                             BytesBelowWide(_mm256_sub_epi32(seven, uHi)));
    const __m256i openLow = _mm256_set1_epi32(static_cast<int32_t>(s.openBlocks));
    const __m256i openHigh = _mm256_set1_epi32(static_cast<int32_t>(s.openBlocks >> 32));
    const __m256i met = _mm256_and_si256(
        columns, _mm256_or_si256(_mm256_and_si256(rowLow, openLow), _mm256_and_si256(rowHigh, openHigh)));
    const __m256i holes = _mm256_cmpeq_epi32(_mm256_or_si256(apart, met), zero);
    return static_cast<unsigned>(_mm256_movemask_ps(_mm256_castsi256_ps(holes)));
}

// TrimOpenRuns eight runs at a time. Lanes past the block's runs read the
// span's arrays only as far as RunValuesWide may write them, and count for
// nothing: no more than the n runs left are taken off. The first eight runs
// and the last eight are looked at together: a look further in from either
// end waits on the one before it, the two ends need not wait on each other.
__attribute__((target("avx2"))) void TrimOpenRunsWide(const Sampler& s, const int32_t* pu, const int32_t* pv, int& lo,
                                                      int& hi)
{
    if (hi - lo <= 8) {
        if (lo == hi)
            return;
        const int n = hi - lo;
        const unsigned holes = HoleRunsWide(s, pu + lo, pv + lo);
        const int t = std::countr_one(holes);
        if (t >= n) {
            lo = hi;
            return;
        }
        hi -= std::countl_one(holes << (32 - n));
        lo += t;
        return;
    }
    const int front = std::countr_one(HoleRunsWide(s, pu + lo, pv + lo));
    const int back = std::countl_one(HoleRunsWide(s, pu + hi - 8, pv + hi - 8) << 24);
    if (front == 8 && back == 8 && hi - lo <= 16) {
        lo = hi;  // the two looks met: all holes
        return;
    }
    lo += front;
    hi -= back;
    // Further in from an end whose eight runs were all holes.
    while (front == 8 && lo < hi) {
        const int n = hi - lo < 8 ? hi - lo : 8;
        const int t = std::countr_one(HoleRunsWide(s, pu + lo, pv + lo));
        lo += t < n ? t : n;
        if (t < n)
            break;
    }
    while (back == 8 && hi > lo) {
        const int n = hi - lo < 8 ? hi - lo : 8;
        // Runs hi - n..hi - 1, the last one at the top bit.
        const int t = std::countl_one(HoleRunsWide(s, pu + hi - n, pv + hi - n) << (32 - n));
        hi -= t;
        if (t < n)
            break;
    }
}
#endif

// Runs lo..hi - 1 of the block whose run 0 is run k0, less the runs of
// holes at either end (none left: lo == hi). All of them when the
// texture's open blocks are not known.
VX_RUN_INLINE void TrimOpenRuns(const Sampler& s, const int32_t* pu, const int32_t* pv, int k0, int& lo, int& hi)
{
    if (s.openBlocks == ~uint64_t(0))
        return;
#if defined(VX_WIDE_VECTORS)
    if (gWideVectors) {
        TrimOpenRunsWide(s, pu + k0, pv + k0, lo, hi);
        return;
    }
#endif
    const auto open = [&](int j) {
        const int k = k0 + j;
        return AllHoles(s, pu[k], pu[k + 1], pv[k], pv[k + 1]);
    };
    while (lo < hi && open(lo))
        ++lo;
    while (hi > lo && open(hi - 1))
        --hi;
}

// The texel of u and v (16.16, stepped wrapping as 32-bit registers do):
// (u >> 16) & mask is the same for the logical shift as for the arithmetic
// one, masks being below 2^16.
VX_RUN_INLINE uint32_t LitTexel(uint32_t u, uint32_t v, int uMask, int vMask, int nvLog2)
{
    return (((u >> 16) & uMask) << nvLog2) + ((v >> 16) & vMask);
}

// The depths a run whose first pixel is at col keeps (zrow at the row's
// column 0), or none: a run meeting the kept stretch keeps depth at every
// pixel it draws. (end: the span's end.)
VX_RUN_INLINE fixedpt* RunDepths(fixedpt* zrow, const SpanGate& gate, int col, int end)
{
    const int len = end - col < kRun ? end - col : kRun;
    return zrow && col < gate.zTo && col + len > gate.zFrom ? zrow + col : nullptr;
}

// The depth shades of the m runs from pw with steps dw: apart from the
// texels, as one loop for all would not keep its values in the registers.
template <typename Texel>
VX_RUN_INLINE void LitDepthPass(const int32_t* __restrict pw, const int32_t* __restrict dw, int m,
                                LitIndexes<Texel>& __restrict out)
{
#if defined(__SSE2__)
    // Four runs at a time; the last few as a group of four whose runs past
    // m step from zero (their shades stay inside the block's arrays and are
    // never read).
    static_assert(kLitBlock % 8 == 0);
    int j = 0;
#if defined(VX_WIDE_VECTORS)
    if (m > 4 && gWideVectors)
        j = LitDepthsWide(pw, dw, m, out);
#endif
    for (; j + 4 <= m; j += 4)
        LitDepthGroup(j, _mm_loadu_si128(reinterpret_cast<const __m128i*>(pw + j)),
                      _mm_loadu_si128(reinterpret_cast<const __m128i*>(dw + j)), out);
    if (j < m)
        LitDepthGroup(j, LoadFirst(pw + j, m - j), LoadFirst(dw + j, m - j), out);
#else
    for (int j = 0; j < m; ++j) {
        uint32_t wi = pw[j];
        const uint32_t dwi = dw[j];
        const int32_t ds0 = DepthShade(static_cast<int32_t>(wi));
        int32_t differ = 0;
        for (int i = 0; i < kRun; ++i) {
            const int32_t ds = DepthShade(static_cast<int32_t>(wi));
            out.depthShade[i][j] = static_cast<int16_t>(ds);
            differ |= ds ^ ds0;
            wi += dwi;
        }
        out.differ[j] = differ;
    }
#endif
}

// The indexes of the m runs from pu, pv, pw with steps du, dv, dw, every
// pixel of each run, whatever its length. Inlined: most blocks are a few
// runs, and a call for each cost about as much as their indexes.
template <bool Lit, typename Texel>
VX_RUN_INLINE void LitIndexPass(const Sampler& s, const int32_t* __restrict pu, const int32_t* __restrict pv,
                                const int32_t* __restrict pw, const int32_t* __restrict du,
                                const int32_t* __restrict dv, const int32_t* __restrict dw, int m,
                                LitIndexes<Texel>& __restrict out)
{
    const int uMask = s.uMask, vMask = s.vMask, nvLog2 = s.nvLog2;
    int j0 = 0;
#if defined(__SSE2__)
    if constexpr (std::is_same_v<Texel, uint16_t>) {
        // Eight runs at a time in 16-bit lanes: the values' high halves,
        // shifted arithmetically, pack without saturating, and the index,
        // below 2^16, is the same in lanes that wrap. u and its steps are
        // shifted up by nvLog2 once (wrapping as the sums do): the masked
        // high half of u << nvLog2 is then u's part of the index in place.
        const __m128i uM = _mm_set1_epi16(static_cast<int16_t>(uMask << nvLog2));
        const __m128i vM = _mm_set1_epi16(static_cast<int16_t>(vMask));
        const __m128i shift = _mm_cvtsi32_si128(nvLog2);
        const auto up = [shift](__m128i a) { return _mm_sll_epi32(a, shift); };
        const auto high = [](__m128i a, __m128i b) {
            return _mm_packs_epi32(_mm_srai_epi32(a, 16), _mm_srai_epi32(b, 16));
        };
        // The last few runs as a group of eight whose runs past m step from
        // zero (their indexes stay inside the block's arrays, never read).
        static_assert(kLitBlock % 16 == 0);
#if defined(VX_WIDE_VECTORS)
        if (m > 8 && gWideVectors)
            j0 = LitTexelsWide(static_cast<int16_t>(uMask << nvLog2), static_cast<int16_t>(vMask), nvLog2, pu, pv, du,
                               dv, m, out);
#endif
        for (; j0 < m; j0 += 8) {
            const int n = m - j0;
            if (n <= 4) {
                // A last group of four at most: half the work.
                const auto load = [n](const int32_t* p) {
                    return n == 4 ? _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)) : LoadFirst(p, n);
                };
                __m128i u = up(load(pu + j0)), v = load(pv + j0);
                const __m128i su = up(load(du + j0)), sv = load(dv + j0);
#pragma GCC unroll 8
                for (int i = 0; i < kRun; ++i) {
                    const __m128i uc = _mm_and_si128(high(u, u), uM), vc = _mm_and_si128(high(v, v), vM);
                    _mm_storel_epi64(reinterpret_cast<__m128i*>(&out.texel[i][j0]), _mm_add_epi16(uc, vc));
                    u = _mm_add_epi32(u, su);
                    v = _mm_add_epi32(v, sv);
                }
                j0 = m;
                break;
            }
            const auto load = [n](const int32_t* p, int at) {
                return n >= at + 4  ? _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + at))
                       : n <= at    ? _mm_setzero_si128()
                                    : LoadFirst(p + at, n - at);
            };
            __m128i u0 = up(load(pu + j0, 0)), u1 = up(load(pu + j0, 4));
            __m128i v0 = load(pv + j0, 0), v1 = load(pv + j0, 4);
            const __m128i du0 = up(load(du + j0, 0)), du1 = up(load(du + j0, 4));
            const __m128i dv0 = load(dv + j0, 0), dv1 = load(dv + j0, 4);
#pragma GCC unroll 8
            for (int i = 0; i < kRun; ++i) {
                const __m128i uc = _mm_and_si128(high(u0, u1), uM), vc = _mm_and_si128(high(v0, v1), vM);
                _mm_storeu_si128(reinterpret_cast<__m128i*>(&out.texel[i][j0]), _mm_add_epi16(uc, vc));
                u0 = _mm_add_epi32(u0, du0);
                u1 = _mm_add_epi32(u1, du1);
                v0 = _mm_add_epi32(v0, dv0);
                v1 = _mm_add_epi32(v1, dv1);
            }
        }
    }
#endif
    for (int j = j0; j < m; ++j) {
        uint32_t ui = pu[j], vi = pv[j];
        const uint32_t dui = du[j], dvi = dv[j];
#pragma GCC unroll 8
        for (int i = 0; i < kRun; ++i) {
            out.texel[i][j] = static_cast<Texel>(LitTexel(ui, vi, uMask, vMask, nvLog2));
            ui += dui;
            vi += dvi;
        }
    }
    if constexpr (Lit)
        LitDepthPass(pw, dw, m, out);
}

// The depths of pixels a..b - 1 of a run (z at its first pixel).
VX_RUN_INLINE void LitRunDepths(fixedpt* z, int a, int b, int32_t w, int32_t dw)
{
    const uint32_t d = static_cast<uint32_t>(dw);
    if (a == 0 && b == kRun) {
        // A whole run: with its count fixed the loop becomes two vector
        // stores, its lanes built in registers rather than through memory.
        uint32_t wi = static_cast<uint32_t>(w);
        for (int i = 0; i < kRun; ++i, wi += d)
            z[i] = static_cast<fixedpt>(wi);
    } else {
        uint32_t wi = static_cast<uint32_t>(Add(w, Mul(dw, a)));
        for (int i = a; i < b; ++i, wi += d)
            z[i] = static_cast<fixedpt>(wi);
    }
}

// Eight pixels from the low byte up, as they lie in memory.
inline void StoreLE(byte* dst, uint64_t pixels)
{
    if constexpr (std::endian::native == std::endian::little) {
        std::memcpy(dst, &pixels, sizeof pixels);
    } else {
        for (int i = 0; i < 8; ++i)
            dst[i] = static_cast<byte>(pixels >> (8 * i));
    }
}

#if defined(__SSE2__)
// The shades of a run's eight words, shadeAt(i, word) each, as the low
// eight bytes. Each is loaded as the low byte of four (DepthShade leaves
// three bytes of the table after any pixel's place) straight into a vector
// register, and the eight interleaved: fewer operations on the integer
// ports, which the loads' addresses keep busy, than shifting and or-ing
// them into one word.
template <typename ShadeAt>
VX_RUN_INLINE __m128i RunShades(const int (&run)[kRun], ShadeAt shadeAt)
{
    const auto at = [&](int i) {
        uint32_t four;
        std::memcpy(&four, shadeAt(i, run[i]), sizeof four);
        return _mm_cvtsi32_si128(static_cast<int>(four));
    };
    const __m128i p01 = _mm_unpacklo_epi8(at(0), at(1)), p23 = _mm_unpacklo_epi8(at(2), at(3));
    const __m128i p45 = _mm_unpacklo_epi8(at(4), at(5)), p67 = _mm_unpacklo_epi8(at(6), at(7));
    return _mm_unpacklo_epi32(_mm_unpacklo_epi16(p01, p23), _mm_unpacklo_epi16(p45, p67));
}

// The low bytes of a run's eight words as 16-bit lanes.
inline __m128i RunColours(const int (&run)[kRun])
{
    const auto lane = [&](int i) { return static_cast<int16_t>(run[i]); };
    return _mm_and_si128(_mm_setr_epi16(lane(0), lane(1), lane(2), lane(3), lane(4), lane(5), lane(6), lane(7)),
                         _mm_set1_epi16(0xFF));
}

// Pixels a..b - 1 of a run of eight words whose pixels (and depths) all
// lie in the view's row: the whole run's shades merged into the pixels
// there, without a loop of the piece's length, whose end the branch
// predictor rarely knows. Holes: depth written where drawn, when z.
template <bool Holes, typename ShadeAt>
VX_RUN_INLINE void MergeRun(const int (&run)[kRun], int a, int b, byte* dst, fixedpt* z, int32_t w, int32_t dw,
                            ShadeAt shadeAt)
{
    const uint64_t outside = ~((~uint64_t(0) << (8 * a)) & (~uint64_t(0) >> (8 * (kRun - b))));
    __m128i keep = _mm_set_epi64x(0, static_cast<long long>(outside));
    if constexpr (Holes) {
        // A run of a face with holes is nearly always all holes or all
        // opaque: its colours tell which without a branch per pixel.
        const __m128i holes = _mm_cmpeq_epi16(RunColours(run), _mm_set1_epi16(255));
        keep = _mm_or_si128(keep, _mm_packs_epi16(holes, holes));
    }
    const unsigned kept = static_cast<unsigned>(_mm_movemask_epi8(keep)) & 0xFF;
    if (kept == 0xFF)
        return;
    __m128i* const out = reinterpret_cast<__m128i*>(dst);
    const __m128i pixels = RunShades(run, shadeAt);
    if (kept == 0)
        _mm_storel_epi64(out, pixels);
    else
        _mm_storel_epi64(out, _mm_or_si128(_mm_andnot_si128(keep, pixels), _mm_and_si128(keep, _mm_loadl_epi64(out))));
    if (Holes && z) {
        if (kept == 0) {
            LitRunDepths(z, 0, kRun, w, dw);
        } else {
            for (int i = a; i < b; ++i)
                if (!(kept >> i & 1))
                    z[i] = Add(w, Mul(dw, i));
        }
    }
}
#endif

// Pixels a..b - 1 of run j of a block (dst and z at its first pixel), each
// word's shade at shadeAt(i, word). whole: all eight pixels of the run (and
// their depths) lie in the view's row, so they may be read and written
// back; its eight shades are then gathered into one word and stored at
// once.
template <bool Holes, typename Texel, typename ShadeAt>
VX_RUN_INLINE void LitRunPixels(const Sampler& s, const LitIndexes<Texel>& ix, int j, int a, int b,
                                [[maybe_unused]] bool whole, byte* dst, fixedpt* z, int32_t w, int32_t dw,
                                ShadeAt shadeAt)
{
    const uint16_t* const words = s.words;
#if defined(__SSE2__)
    if (whole) {
        int run[kRun];
#pragma GCC unroll 8
        for (int i = 0; i < kRun; ++i)
            run[i] = words[ix.texel[i][j]];
        if (!Holes && a == 0 && b == kRun)
            _mm_storel_epi64(reinterpret_cast<__m128i*>(dst), RunShades(run, shadeAt));
        else
            MergeRun<Holes>(run, a, b, dst, z, w, dw, shadeAt);
        return;
    }
#endif
    for (int i = a; i < b; ++i) {
        const int word = words[ix.texel[i][j]];
        if constexpr (Holes) {
            if ((word & 0xFF) == 255)
                continue;
            if (z)
                z[i] = Add(w, Mul(dw, i));
        }
        dst[i] = *shadeAt(i, word);
    }
}

// Pixels a..b - 1 of run j of a block (dst and z at its first pixel), as
// LitRunPixels draws them.
template <bool Holes, typename Texel>
VX_RUN_INLINE void LitDrawRun(const Sampler& s, const LitIndexes<Texel>& ix, int j, int a, int b, bool whole,
                              byte* dst, fixedpt* z, int32_t w, int32_t dw)
{
    if (z && !Holes)
        LitRunDepths(z, a, b, w, dw);
    if (ix.differ[j] == 0) {
        // One depth shade: one row offset. (Pixels past the piece count
        // too: they only make it rarer.)
        const byte* const rows = s.shadeRows + DepthRow(ix.depthShade[0][j]);
        LitRunPixels<Holes>(s, ix, j, a, b, whole, dst, z, w, dw, [rows](int, int word) { return rows + word; });
        return;
    }
    const byte* const rows = s.shadeRows;
    LitRunPixels<Holes>(s, ix, j, a, b, whole, dst, z, w, dw,
                              [rows, &ix, j](int i, int word) { return rows + word + DepthRow(ix.depthShade[i][j]); });
}

// Runs lo..hi - 1 of a block whose run 0 starts at column c0, drawn over
// columns x0..x1 - 1: only the first and the last can be cut, the runs
// between are whole. Sets the whole runs whole0..whole1 - 1 and the cut
// ones. (Into the caller's locals: a returned record of them measured
// slower in the lit pass.)
VX_RUN_INLINE void SplitRuns(int c0, int lo, int hi, int x0, int x1, int& whole0, int& whole1, int (&cut)[2],
                             int& cuts)
{
    whole0 = lo, whole1 = hi, cuts = 0;
    if (x0 > c0 + lo * kRun)
        cut[cuts++] = whole0++;
    if (x1 < c0 + hi * kRun && hi - 1 >= whole0)  // not the one run, cut above
        cut[cuts++] = --whole1;
}

// Columns x0..x1 - 1 of a lit span of one run (columns start..end - 1, at
// most eight) whose values are u, v and w and steps du, dv and dw, pixel by
// pixel, with the texels, depth shades and depths the passes would give:
// for so few pixels their set-up costs more than the pixels.
template <bool Holes>
VX_RUN_INLINE void LitOneRun(const Sampler& s, byte* row, fixedpt* zrow, int start, int end, int x0, int x1,
                             int32_t u0, int32_t v0, int32_t w0, int32_t du, int32_t dv, int32_t dw,
                             const SpanGate& gate)
{
    const uint16_t* const words = s.words;
    const byte* const rows = s.shadeRows;
    const int uMask = s.uMask, vMask = s.vMask, nvLog2 = s.nvLog2;
    const int a = x0 - start, b = x1 - start;
    fixedpt* const z = RunDepths(zrow, gate, start, end);
    // Stepped as the passes step, wrapping as 32-bit registers do.
    const uint32_t su = static_cast<uint32_t>(du), sv = static_cast<uint32_t>(dv), sw = static_cast<uint32_t>(dw);
    uint32_t u = static_cast<uint32_t>(u0) + su * static_cast<uint32_t>(a);
    uint32_t v = static_cast<uint32_t>(v0) + sv * static_cast<uint32_t>(a);
    uint32_t w = static_cast<uint32_t>(w0) + sw * static_cast<uint32_t>(a);
    for (int i = a; i < b; ++i, u += su, v += sv, w += sw) {
        const int word = words[LitTexel(u, v, uMask, vMask, nvLog2)];
        if constexpr (Holes) {
            if ((word & 0xFF) == 255)
                continue;
        }
        row[start + i] = rows[word + DepthRow(DepthShade(static_cast<int32_t>(w)))];
        if (z)
            z[i] = static_cast<fixedpt>(w);
    }
}

// Columns x0..x1 - 1 of a lit span whose runs start at column start with
// values pu, pv, pw and steps du, dv, dw, and end at column end.
template <bool Holes, typename Texel>
void LitPiece(const Sampler& sampler, byte* row, fixedpt* zrow, int start, int end, int x0, int x1, const int32_t* pu,
              const int32_t* pv, const int32_t* pw, const int32_t* du, const int32_t* dv, const int32_t* dw,
              const SpanGate& gate, uint32_t heldId)
{
    // A local copy: the pixels' stores could reach the caller's, so its
    // fields would be loaded again after each. (Taken by value, the whole
    // record was copied at every call; this way only the fields used are.)
    const Sampler s = sampler;
    const int kFirst = RunAt(x0 - start), kEnd = RunAt(x1 - 1 - start) + 1;
    // Kept from call to call, with what its depth shades are of: a span
    // whose values are held (heldId, not 0) has the shades worked out for
    // the same runs under the same id, as its depths are the same.
    static thread_local LitIndexes<Texel> ix;
    static thread_local struct {
        uint32_t heldId = 0;
        int first = 0, m = 0;
    } shadesOf;
    for (int k0 = kFirst; k0 < kEnd; k0 += kLitBlock) {
        const int m = kEnd - k0 < kLitBlock ? kEnd - k0 : kLitBlock;
        // Runs of holes at either end of the block need no indexes: a face
        // with holes is often open over a long stretch of its span.
        int lo = 0, hi = m;
        if constexpr (Holes) {
            TrimOpenRuns(s, pu, pv, k0, lo, hi);
            if (lo == hi)
                continue;
        }
        LitIndexPass<false>(s, pu + k0 + lo, pv + k0 + lo, pw + k0 + lo, du + k0 + lo, dv + k0 + lo, dw + k0 + lo,
                            hi - lo, ix);
        if (heldId == 0 || shadesOf.heldId != heldId || shadesOf.first != k0 + lo || shadesOf.m < hi - lo) {
            LitDepthPass(pw + k0 + lo, dw + k0 + lo, hi - lo, ix);
            shadesOf = {heldId, k0 + lo, hi - lo};
        }
        const int c0 = start + k0 * kRun;  // the column of the block's run 0
        int jw0, jw1, cut[2], cuts;
        SplitRuns(c0, lo, hi, x0, x1, jw0, jw1, cut, cuts);
        // The whole runs meeting zFrom..zTo - 1 are one stretch of them:
        // col < zTo and col + 8 > zFrom.
        static_assert(kRun == 8);
        int jz0 = jw1, jz1 = jw1;
        if (zrow) {
            const int64_t from = (int64_t{gate.zFrom} - c0) >> 3, to = (int64_t{gate.zTo} - c0 + kRun - 1) >> 3;
            jz0 = static_cast<int>(from < jw0 ? jw0 : from > jw1 ? jw1 : from);
            jz1 = static_cast<int>(to < jz0 ? jz0 : to > jw1 ? jw1 : to);
        }
        if constexpr (!Holes) {
            // Opaque runs keep depth at every pixel: stored apart, the
            // pixels need no test for it.
            for (int j = jz0; j < jz1; ++j)
                LitRunDepths(zrow + c0 + j * kRun, 0, kRun, pw[k0 + j], dw[k0 + j]);
        }
        // Whole runs find their own holes: cheaper than the block test.
        for (int j = jw0; j < jw1; ++j) {
            const int k = k0 + j;
            const int col = c0 + j * kRun;
            fixedpt* z = Holes && j >= jz0 && j < jz1 ? zrow + col : nullptr;
            LitDrawRun<Holes>(s, ix, j - lo, 0, kRun, true, row + col, z, pw[k], dw[k]);
        }
        // The cut runs are the ends, which the trim left for not all holes.
        for (int c = 0; c < cuts; ++c) {
            const int j = cut[c];
            const int k = k0 + j;
            const int col = c0 + j * kRun;
            // Runs past the span's end are not reached: x1 is within it.
            const int a = x0 > col ? x0 - col : 0, b = x1 < col + kRun ? x1 - col : kRun;
            fixedpt* const z = RunDepths(zrow, gate, col, end);
            LitDrawRun<Holes>(s, ix, j - lo, a, b, col + kRun <= gate.width, row + col, z, pw[k], dw[k]);
        }
    }
}

// Pixels a..b - 1 of run j of an actor's block (dst and z at its first
// pixel): each drawn where it is nearer than the depth there and no hole,
// its depth then written.
template <typename Texel>
VX_RUN_INLINE void ActorRun(const Sampler& s, const LitIndexes<Texel>& ix, int j, int a, int b, byte* dst, fixedpt* z,
                            int32_t w, int32_t dw)
{
    const uint16_t* const words = s.words;
    const byte* const rows = s.shadeRows;
    const bool oneShade = ix.differ[j] == 0;
    const auto shadeAt = [&](int i, int word) {
        return rows + word + DepthRow(oneShade ? ix.depthShade[0][j] : ix.depthShade[i][j]);
    };
#if defined(__SSE2__)
    if (a == 0 && b == kRun) {
        // The depth test and the holes as lane masks, so that a run hidden
        // throughout is left before its loads, one open throughout after
        // them, and the rest is stored whole, kept where it was neither.
        const auto at = [w, dw](int i) { return static_cast<int>(Add(w, Mul(dw, i))); };
        const __m128i w0 = _mm_setr_epi32(at(0), at(1), at(2), at(3)), w1 = _mm_setr_epi32(at(4), at(5), at(6), at(7));
        const __m128i z0 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(z));
        const __m128i z1 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(z + 4));
        const __m128i nearer = _mm_packs_epi32(_mm_cmpgt_epi32(w0, z0), _mm_cmpgt_epi32(w1, z1));
        if (_mm_movemask_epi8(nearer) == 0)
            return;
        int run[kRun];
#pragma GCC unroll 8
        for (int i = 0; i < kRun; ++i)
            run[i] = words[ix.texel[i][j]];
        const __m128i keep = _mm_andnot_si128(_mm_cmpeq_epi16(RunColours(run), _mm_set1_epi16(255)), nearer);
        if (_mm_movemask_epi8(keep) == 0)
            return;
        const __m128i drawn = RunShades(run, shadeAt);
        const __m128i keepBytes = _mm_packs_epi16(keep, keep);
        const __m128i old = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(dst));
        _mm_storel_epi64(reinterpret_cast<__m128i*>(dst),
                         _mm_or_si128(_mm_and_si128(keepBytes, drawn), _mm_andnot_si128(keepBytes, old)));
        const __m128i k0 = _mm_unpacklo_epi16(keep, keep), k1 = _mm_unpackhi_epi16(keep, keep);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(z), _mm_or_si128(_mm_and_si128(k0, w0), _mm_andnot_si128(k0, z0)));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(z + 4),
                         _mm_or_si128(_mm_and_si128(k1, w1), _mm_andnot_si128(k1, z1)));
        return;
    }
#endif
    for (int i = a; i < b; ++i) {
        const int32_t wi = Add(w, Mul(dw, i));
        if (z[i] >= wi)
            continue;
        const int word = words[ix.texel[i][j]];
        if ((word & 0xFF) == 255)
            continue;
        dst[i] = *shadeAt(i, word);
        z[i] = wi;
    }
}

// Columns x0..x1 - 1 of an actor's span, as LitPiece draws a face with
// holes, but testing depth at every pixel: actors come after the faces,
// in no order of their own.
template <typename Texel>
void ActorPiece(const Sampler& s, byte* row, fixedpt* zrow, int start, int x0, int x1, const int32_t* pu,
                const int32_t* pv, const int32_t* pw, const int32_t* du, const int32_t* dv, const int32_t* dw)
{
    LitIndexes<Texel> ix;
    const int kFirst = RunAt(x0 - start), kEnd = RunAt(x1 - 1 - start) + 1;
    for (int k0 = kFirst; k0 < kEnd; k0 += kLitBlock) {
        const int m = kEnd - k0 < kLitBlock ? kEnd - k0 : kLitBlock;
        // Runs of holes at either end of the block need no indexes.
        int lo = 0, hi = m;
        TrimOpenRuns(s, pu, pv, k0, lo, hi);
        if (lo == hi)
            continue;
        LitIndexPass<true>(s, pu + k0 + lo, pv + k0 + lo, pw + k0 + lo, du + k0 + lo, dv + k0 + lo, dw + k0 + lo,
                           hi - lo, ix);
        const int c0 = start + k0 * kRun;  // the column of the block's run 0
        for (int j = lo; j < hi; ++j) {
            const int k = k0 + j, col = c0 + j * kRun;
            // Runs past the span's end are not reached: x1 is within it.
            const int a = x0 > col ? x0 - col : 0, b = x1 < col + kRun ? x1 - col : kRun;
            ActorRun(s, ix, j - lo, a, b, row + col, zrow + col, pw[k], dw[k]);
        }
    }
}

// Columns x0..x1 - 1 of a sky-box span, as LitPiece: texels as they are.
// Its index pass reads no depth: pw and dw are not set for sky spans.
template <typename Texel>
void SkyPiece(const Sampler s, byte* row, int start, int x0, int x1, const int32_t* pu, const int32_t* pv,
              const int32_t* pw, const int32_t* du, const int32_t* dv, const int32_t* dw)
{
    LitIndexes<Texel> ix;
    const int kFirst = RunAt(x0 - start), kEnd = RunAt(x1 - 1 - start) + 1;
    for (int k0 = kFirst; k0 < kEnd; k0 += kLitBlock) {
        const int m = kEnd - k0 < kLitBlock ? kEnd - k0 : kLitBlock;
        LitIndexPass<false>(s, pu + k0, pv + k0, pw + k0, du + k0, dv + k0, dw + k0, m, ix);
        // A sky piece is most of a row: the runs between its ends are
        // stored whole without a test each.
        const int c0 = start + k0 * kRun;
        int j0, j1, cut[2], cuts;
        SplitRuns(c0, 0, m, x0, x1, j0, j1, cut, cuts);
        for (int j = j0; j < j1; ++j) {
            uint64_t pixels = 0;
#pragma GCC unroll 8
            for (int i = 0; i < kRun; ++i)
                pixels |= uint64_t(s.tex[ix.texel[i][j]]) << (8 * i);
            StoreLE(row + c0 + j * kRun, pixels);
        }
        for (int c = 0; c < cuts; ++c) {
            const int j = cut[c], col = c0 + j * kRun;
            const int a = x0 > col ? x0 - col : 0, b = x1 < col + kRun ? x1 - col : kRun;
            for (int i = a; i < b; ++i)
                row[col + i] = s.tex[ix.texel[i][j]];
        }
    }
}

// An unlit polygon's last row drawn. A magnified box repeats most rows: a
// span whose texel indexes are the row above's takes that row's pixels.
struct UnlitRow {
    static constexpr int kNone = INT_MIN;
    uintptr_t at = 0;  // where the row is; 0 before the polygon's first
    std::ptrdiff_t pitch = 0;
    int start = 0, width = 0;           // its span's first column and width
    uint32_t v = 0, vStep = 0, z = 0;   // the bits of its v/z and step and of its 1/z
    int texelRow = kNone;               // the texel row all its pixels share; kNone: not one
    static constexpr int kPieces = 64;  // a row of more pieces is not recorded
    CoverRun pieces[kPieces] = {};      // what it drew
    int numPieces = 0;

    // Before a polygon's first row.
    void reset(std::ptrdiff_t rowPitch)
    {
        at = 0;
        pitch = rowPitch;
    }
};

UnlitRow& LastUnlitRow()
{
    static thread_local UnlitRow last;
    return last;
}

inline uint32_t FloatBits(float f) { return std::bit_cast<uint32_t>(f); }

// Whether every one of n pieces lies inside one of the m drawn (both sorted, apart).
VX_RUN_INLINE bool PiecesInside(const CoverRun* pieces, int n, const CoverRun* drawn, int m)
{
    int j = 0;
    for (int p = 0; p < n; ++p) {
        while (j < m && drawn[j].x1 <= pieces[p].x0)
            ++j;
        if (j == m || drawn[j].x0 > pieces[p].x0 || drawn[j].x1 < pieces[p].x1)
            return false;
    }
    return true;
}

// An unlit span of one texel row throughout (u/z and 1/z do not step: the
// sums leave them as they are, up to a zero's sign, and every run has the
// first one's u) whose v/z and 1/z are bit for bit the row above's, from
// the same column over the same width, has the row above's texel indexes:
// its pieces, each inside what that row drew, are copied from it. True when
// so; the row is recorded either way. (Out of line: inlined into the span
// it moved the lit modes' loops, which then ran 1-2% slower.)
__attribute__((noinline)) bool CopiedFromRowAbove(const Sampler& s, byte* row, int start, int nx,
                                                  const FloatFrac (&fr)[3], const CoverRun* pieces, int numPieces)
{
    UnlitRow& last = LastUnlitRow();
    int texelRow = UnlitRow::kNone;
    if (fr[0].inc == 0.0f && fr[2].inc == 0.0f)
        texelRow = (PerspectiveValues(fr[0].val, fr[1].val, fr[2].val).u >> 16) & s.uMask;
    const uintptr_t at = reinterpret_cast<uintptr_t>(row);
    const bool below = last.at != 0 && at - last.at == static_cast<uintptr_t>(last.pitch);
    const bool same = below && last.start == start && last.width == nx && texelRow != UnlitRow::kNone &&
                      texelRow == last.texelRow && FloatBits(fr[1].val) == last.v &&
                      FloatBits(fr[1].inc) == last.vStep && FloatBits(fr[2].val) == last.z &&
                      PiecesInside(pieces, numPieces, last.pieces, last.numPieces);
    last.at = at;
    last.start = start;
    last.width = nx;
    last.texelRow = texelRow;
    last.v = FloatBits(fr[1].val);
    last.vStep = FloatBits(fr[1].inc);
    last.z = FloatBits(fr[2].val);
    last.numPieces = 0;
    const int end = start + nx;
    for (int p = 0; p < numPieces; ++p) {
        const auto [x0, x1] = WithinSpan(pieces[p], start, end);
        if (x0 >= x1)
            continue;
        if (last.numPieces < UnlitRow::kPieces)
            last.pieces[last.numPieces] = {x0, x1};
        else
            last.at = 0;
        ++last.numPieces;
        if (same)
            std::memcpy(row + x0, row + x0 - last.pitch, static_cast<size_t>(x1 - x0));
    }
    return same;
}

// The perspective values where each run of a span starts, and its steps.
// Storage grows to the widest span and is kept.
struct SpanRuns {
    std::vector<float> uiz, viz, iz, z;  // z: 65536 / iz
    std::vector<int32_t> u, v, w, du, dv, dw;

    void fit(int n)
    {
        if (static_cast<int>(u.size()) >= n)
            return;
        for (std::vector<float>* f : {&uiz, &viz, &iz, &z})
            f->resize(n);
        for (std::vector<int32_t>* i : {&u, &v, &w, &du, &dv, &dw})
            i->resize(n);
    }

    // The u, depth and z values held are a span's of this width whose u/z
    // and 1/z start and step so, values from to to - 1 and the steps between
    // (and the last run's, where to passes it). They depend on nothing
    // else: the next row of a wall seen at roll 0 has them all again.
    struct Held {
        uint32_t id = 0;  // new with each values held; 0: none held
        int nx = 0, from = 0, to = 0;
        uint32_t bits[4] = {};
    };
    Held held;

    static void Key(const FloatFrac (&fr)[3], uint32_t (&bits)[4])
    {
        bits[0] = FloatBits(fr[0].val), bits[1] = FloatBits(fr[0].inc);
        bits[2] = FloatBits(fr[2].val), bits[3] = FloatBits(fr[2].inc);
    }
    bool holds(const FloatFrac (&fr)[3], int nx, int from, int to) const
    {
        uint32_t bits[4];
        Key(fr, bits);
        return held.id != 0 && held.nx == nx && from >= held.from && to <= held.to &&
               bits[0] == held.bits[0] && bits[1] == held.bits[1] && bits[2] == held.bits[2] &&
               bits[3] == held.bits[3];
    }
    void hold(const FloatFrac (&fr)[3], int nx, int from, int to)
    {
        static thread_local uint32_t lastId = 0;
        lastId = lastId == UINT32_MAX ? 1 : lastId + 1;
        held = {lastId, nx, from, to, {}};
        Key(fr, held.bits);
    }
};

// The loops below take restrict pointers: the compiler vectorises them only
// when it knows the arrays apart.

// The perspective-correct values at each of n fractions (n at least 2), and
// the step of each full run from one value to the next: steps 0..n - 2.
// NOTE: the SSE2 loop works on whole fours, 3 entries past n at most: the
// arrays hold them, and what it puts there is of no use. Without Depth (the
// sky box, which has none) w and dw are left as they are. A Flat span has
// one 1/z, flatZ, all along (fz is not read): its depth does not step, and
// one division serves every value.
template <bool Depth, bool Flat>
VX_RUN_INLINE void RunValues(const float* __restrict fu, const float* __restrict fv, const float* __restrict fz,
                             float flatZ, float* __restrict zs, int32_t* __restrict u, int32_t* __restrict v,
                             int32_t* __restrict w, int32_t* __restrict du, int32_t* __restrict dv,
                             int32_t* __restrict dw, int n)
{
#if defined(__SSE2__)
    // The CPU's truncating conversion gives INT32_MIN out of range and for
    // NaN, which is Trunc's answer: the range checks are left out.
    const __m128 one = _mm_set1_ps(65536.0f);
    struct Four {
        __m128i u, v, w;
    };
    const __m128 flatIz = _mm_set1_ps(flatZ);
    const __m128 flatDiv = Flat ? _mm_div_ps(one, flatIz) : one;
    const __m128i flatW = _mm_cvttps_epi32(_mm_mul_ps(flatIz, one));
    const auto values = [&](int k) {
        const __m128 iz = Flat ? flatIz : _mm_loadu_ps(fz + k);
        const __m128 z = Flat ? flatDiv : _mm_div_ps(one, iz);
        _mm_storeu_ps(zs + k, z);
        Four f{_mm_cvttps_epi32(_mm_mul_ps(_mm_loadu_ps(fu + k), z)),
               _mm_cvttps_epi32(_mm_mul_ps(_mm_loadu_ps(fv + k), z)), _mm_setzero_si128()};
        _mm_storeu_si128(reinterpret_cast<__m128i*>(u + k), f.u);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(v + k), f.v);
        if constexpr (Depth && Flat) {
            _mm_storeu_si128(reinterpret_cast<__m128i*>(w + k), flatW);
            _mm_storeu_si128(reinterpret_cast<__m128i*>(dw + k), _mm_setzero_si128());
        } else if constexpr (Depth) {
            f.w = _mm_cvttps_epi32(_mm_mul_ps(iz, one));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(w + k), f.w);
        }
        return f;
    };
    // The steps of four values from the values themselves and the first of
    // the next four, kept in the registers rather than loaded back.
    const auto steps = [](int32_t* d, __m128i four, __m128i next) {
        const __m128i after = _mm_or_si128(_mm_srli_si128(four, 4), _mm_slli_si128(next, 12));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(d), _mm_srai_epi32(_mm_sub_epi32(after, four), 3));
    };
    Four last = values(0);
    int k = 4;
    for (; k < n; k += 4) {
        const Four f = values(k);
        steps(du + k - 4, last.u, f.u);
        steps(dv + k - 4, last.v, f.v);
        if constexpr (Depth && !Flat)
            steps(dw + k - 4, last.w, f.w);
        last = f;
    }
    // Step n - 2 is at most the third of the last four.
    const __m128i none = _mm_setzero_si128();
    steps(du + k - 4, last.u, none);
    steps(dv + k - 4, last.v, none);
    if constexpr (Depth && !Flat)
        steps(dw + k - 4, last.w, none);
#else
    for (int k = 0; k < n; ++k) {
        const SpanValues p = PerspectiveValues(fu[k], fv[k], Flat ? flatZ : fz[k]);
        zs[k] = 65536.0f / (Flat ? flatZ : fz[k]);
        u[k] = p.u;
        v[k] = p.v;
        if constexpr (Depth)
            w[k] = p.w;
    }
    for (int k = 0; k + 1 < n; ++k) {
        du[k] = Sub(u[k + 1], u[k]) >> 3;
        dv[k] = Sub(v[k + 1], v[k]) >> 3;
        if constexpr (Depth)
            dw[k] = Sub(w[k + 1], w[k]) >> 3;
    }
#endif
}

#if defined(VX_WIDE_VECTORS)
// The steps of eight values from the values themselves and the first of
// the next eight.
VX_WIDE void StepsWide(int32_t* d, __m256i eight, __m256i next)
{
    const __m256i after = _mm256_alignr_epi8(_mm256_permute2x128_si256(eight, next, 0x21), eight, 4);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(d), _mm256_srai_epi32(_mm256_sub_epi32(after, eight), 3));
}

// RunValues eight fractions at a time, 7 entries past n at most.
template <bool Depth, bool Flat>
__attribute__((target("avx2"))) void RunValuesWide(const float* __restrict fu, const float* __restrict fv,
                                                   const float* __restrict fz, float flatZ, float* __restrict zs,
                                                   int32_t* __restrict u, int32_t* __restrict v,
                                                   int32_t* __restrict w, int32_t* __restrict du,
                                                   int32_t* __restrict dv, int32_t* __restrict dw, int n)
{
    const __m256 one = _mm256_set1_ps(65536.0f);
    const __m256 flatIz = _mm256_set1_ps(flatZ);
    const __m256 flatDiv = Flat ? _mm256_div_ps(one, flatIz) : one;
    const __m256i flatW = _mm256_cvttps_epi32(_mm256_mul_ps(flatIz, one));
    const __m256i none = _mm256_setzero_si256();
    __m256i lastU = none, lastV = none, lastW = none;
    for (int k = 0;; k += 8) {
        const __m256 iz = Flat ? flatIz : _mm256_loadu_ps(fz + k);
        const __m256 z = Flat ? flatDiv : _mm256_div_ps(one, iz);
        _mm256_storeu_ps(zs + k, z);
        const __m256i eightU = _mm256_cvttps_epi32(_mm256_mul_ps(_mm256_loadu_ps(fu + k), z));
        const __m256i eightV = _mm256_cvttps_epi32(_mm256_mul_ps(_mm256_loadu_ps(fv + k), z));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(u + k), eightU);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(v + k), eightV);
        __m256i eightW = none;
        if constexpr (Depth && Flat) {
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(w + k), flatW);
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(dw + k), none);
        } else if constexpr (Depth) {
            eightW = _mm256_cvttps_epi32(_mm256_mul_ps(iz, one));
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(w + k), eightW);
        }
        if (k > 0) {
            StepsWide(du + k - 8, lastU, eightU);
            StepsWide(dv + k - 8, lastV, eightV);
            if constexpr (Depth && !Flat)
                StepsWide(dw + k - 8, lastW, eightW);
        }
        lastU = eightU, lastV = eightV, lastW = eightW;
        if (k + 8 >= n) {
            // Step n - 2 is at most the seventh of the last eight.
            StepsWide(du + k, lastU, none);
            StepsWide(dv + k, lastV, none);
            if constexpr (Depth && !Flat)
                StepsWide(dw + k, lastW, none);
            return;
        }
    }
}
#endif

// RunValues over r's entries from k: a call of few arguments, all in the
// registers, once a span.
template <bool Depth, bool Flat>
void RunValuesFrom(SpanRuns& r, int k, float flatZ, int n)
{
#if defined(VX_WIDE_VECTORS)
    if (n > 4 && gWideVectors) {
        RunValuesWide<Depth, Flat>(r.uiz.data() + k, r.viz.data() + k, r.iz.data() + k, flatZ, r.z.data() + k,
                                   r.u.data() + k, r.v.data() + k, r.w.data() + k, r.du.data() + k,
                                   r.dv.data() + k, r.dw.data() + k, n);
        return;
    }
#endif
    RunValues<Depth, Flat>(r.uiz.data() + k, r.viz.data() + k, r.iz.data() + k, flatZ, r.z.data() + k,
                           r.u.data() + k, r.v.data() + k, r.w.data() + k, r.du.data() + k, r.dv.data() + k,
                           r.dw.data() + k, n);
}

// The last run start the sums reach by whole runs, for runs up to kHi drawn
// (the span's end is summed apart).
inline int LastWholeRunsStart(int kHi, int runs) { return kHi + 1 < runs ? kHi + 1 : runs - 1; }

// The v values from run kLo to run kTop (and to run runs, where kTop is
// the last), and the full runs' steps, of a span whose u and depth values
// and z are held: each worked out as v/z is summed, so that no sum is
// stored and then loaded back wider, which waits for the stores.
VX_RUN_INLINE void HeldVValues(const FloatFrac& viz, const float* __restrict zs, int kLo, int kTop, int runs,
                               int lastLen, int32_t* __restrict v, int32_t* __restrict dv)
{
    FloatFrac f = viz;
    const float inc8 = f.inc * 8;
    for (int k = 0; k < kLo; ++k)
        f.val += inc8;
    int32_t last = TruncQuick(f.val * zs[kLo]);
    v[kLo] = last;
    for (int k = kLo + 1; k <= kTop; ++k) {
        f.val += inc8;
        const int32_t next = TruncQuick(f.val * zs[k]);
        v[k] = next;
        dv[k - 1] = Sub(next, last) >> 3;
        last = next;
    }
    if (kTop == runs - 1) {
        if (lastLen == kRun)
            f.val += inc8;
        else
            vxlib_FloatFracIncMany(f, lastLen);
        const int32_t next = TruncQuick(f.val * zs[runs]);
        v[runs] = next;
        dv[runs - 1] = Sub(next, last) >> 3;  // divided instead for a short last run
    }
}

// The values and steps of a span of one run, len pixels from the fractions
// f: those RunValues and the last run's divisions give, worked out in the
// registers, for lack of runs to share the arrays' round trip. Without
// Depth w and dw are left as they are.
template <bool Depth>
VX_RUN_INLINE void OneRunValues(const FloatFrac (&f)[3], int len, int32_t* __restrict u, int32_t* __restrict v,
                                int32_t* __restrict w, int32_t* __restrict du, int32_t* __restrict dv,
                                int32_t* __restrict dw, float* __restrict zs = nullptr)
{
    // The run's end is its start plus len steps, as the sums go. zs, where
    // given, gets z (65536 / (1/z)) at both ends.
    const float n = static_cast<float>(len);
#if defined(__SSE2__)
    const __m128 start = _mm_setr_ps(f[0].val, f[1].val, f[2].val, 0.0f);
    const __m128 end = _mm_add_ps(start, _mm_mul_ps(_mm_setr_ps(f[0].inc, f[1].inc, f[2].inc, 0.0f), _mm_set1_ps(n)));
    const __m128 uv = _mm_unpacklo_ps(start, end);  // u/z at both ends, then v/z
    const __m128 iz = _mm_unpackhi_ps(start, end);  // 1/z at both ends, then zeros
    const __m128 one = _mm_set1_ps(65536.0f);
    const __m128 z = _mm_div_ps(one, _mm_movelh_ps(iz, iz));
    const __m128i values = _mm_cvttps_epi32(_mm_mul_ps(uv, z));  // as in RunValues: Trunc's answer
    if (zs)
        _mm_storel_pi(reinterpret_cast<__m64*>(zs), z);
    _mm_storel_epi64(reinterpret_cast<__m128i*>(u), values);
    _mm_storel_epi64(reinterpret_cast<__m128i*>(v), _mm_unpackhi_epi64(values, values));
    const int32_t u0 = _mm_cvtsi128_si32(values), u1 = _mm_cvtsi128_si32(_mm_srli_si128(values, 4));
    const int32_t v0 = _mm_cvtsi128_si32(_mm_srli_si128(values, 8)), v1 = _mm_cvtsi128_si32(_mm_srli_si128(values, 12));
    int32_t w0 = 0, w1 = 0;
    if constexpr (Depth) {
        const __m128i depth = _mm_cvttps_epi32(_mm_mul_ps(iz, one));
        _mm_storel_epi64(reinterpret_cast<__m128i*>(w), depth);
        w0 = _mm_cvtsi128_si32(depth);
        w1 = _mm_cvtsi128_si32(_mm_srli_si128(depth, 4));
    }
#else
    const SpanValues a = PerspectiveValues(f[0].val, f[1].val, f[2].val);
    const SpanValues b = PerspectiveValues(f[0].val + f[0].inc * n, f[1].val + f[1].inc * n, f[2].val + f[2].inc * n);
    const int32_t u0 = a.u, u1 = b.u, v0 = a.v, v1 = b.v, w0 = a.w, w1 = b.w;
    if (zs)
        zs[0] = 65536.0f / f[2].val, zs[1] = 65536.0f / (f[2].val + f[2].inc * n);
    u[0] = u0, u[1] = u1, v[0] = v0, v[1] = v1;
    if constexpr (Depth)
        w[0] = w0, w[1] = w1;
#endif
    if (len == kRun) {
        du[0] = Sub(u1, u0) >> 3;
        dv[0] = Sub(v1, v0) >> 3;
        if constexpr (Depth)
            dw[0] = Sub(w1, w0) >> 3;
    } else {
        du[0] = Sub(u1, u0) / len;
        dv[0] = Sub(v1, v0) / len;
        if constexpr (Depth)
            dw[0] = Sub(w1, w0) / len;
    }
}

// A lit span of one run, at most 8 pixels: half the walls' spans, most of
// them walls seen edge on. Its values stay in the registers and its pieces
// are drawn pixel by pixel, as the runs' arrays and LitPiece would give
// them. (Out of line: inlined, it crowded the span routine's registers.)
template <bool Holes>
__attribute__((noinline)) void LitOneRunSpan(const Sampler& s, byte* row, fixedpt* zrow, int start, int len,
                                             const FloatFrac (&fr)[3], const CoverRun* pieces, int numPieces,
                                             const SpanGate& gate)
{
    // The u and depth values, and the z at both ends, depend only on the
    // span's u/z and 1/z and its length: the next row of a narrow wall seen
    // at roll 0 has them again. Then only v is worked out, as OneRunValues
    // does.
    static thread_local struct {
        uint32_t bits[4];
        int len = 0;  // 0: none held
        float z[2];
        int32_t u[2], w[2], du[1], dw[1];
    } held;
    int32_t v[2], dv[1];
    uint32_t bits[4];
    SpanRuns::Key(fr, bits);
    const float n = static_cast<float>(len);
    if (held.len == len && std::memcmp(bits, held.bits, sizeof bits) == 0) {
        v[0] = TruncQuick(fr[1].val * held.z[0]);
        v[1] = TruncQuick((fr[1].val + fr[1].inc * n) * held.z[1]);
        dv[0] = len == kRun ? Sub(v[1], v[0]) >> 3 : Sub(v[1], v[0]) / len;
    } else {
        OneRunValues<true>(fr, len, held.u, v, held.w, held.du, dv, held.dw, held.z);
        held.len = len;
        std::memcpy(held.bits, bits, sizeof bits);
    }
    const int32_t* const u = held.u;
    const int32_t* const w = held.w;
    const int32_t* const du = held.du;
    const int32_t* const dw = held.dw;
    const int end = start + len;
    for (int p = 0; p < numPieces; ++p) {
        const auto [x0, x1] = WithinSpan(pieces[p], start, end);
        if (x0 < x1)
            LitOneRun<Holes>(s, row, zrow, start, end, x0, x1, u[0], v[0], w[0], du[0], dv[0], dw[0], gate);
    }
}

// Whether every pixel of a span meets a texture row of no drawn texel, as
// drawnRows (bands of 1 << bandShift rows) tells. A span whose v/z and 1/z
// do not step along it (a sprite, or a face seen square, at roll 0) has at
// every pixel the v of its first run, worked out here as the runs work it
// out: the steps as the span divides them, one division for its z.
inline bool SpanMeetsNoDrawnRow(const Sampler& s, uint64_t drawnRows, int bandShift, int lx, int rx,
                                const RasterEdge& left, const RasterEdge& right)
{
    const float n = static_cast<float>(rx - lx);
    if ((right.vizfrac.val - left.vizfrac.val) / n != 0.0f || (right.izfrac.val - left.izfrac.val) / n != 0.0f)
        return false;
    const uint32_t v = static_cast<uint32_t>(TruncQuick(left.vizfrac.val * (65536.0f / left.izfrac.val)));
    return !(drawnRows >> (((v >> 16) & static_cast<uint32_t>(s.vMask)) >> bandShift) & 1);
}

// What SpriteRow keeps of a sprite's span from row to row: each pixel's
// texel column, and each run's bands of columns. For a
// sprite seen near (two pixels a texel or more on the whole) in a texture
// at most 256 wide, also each run's first column, or -1 where its pixels'
// columns lie 16 or more apart, and each pixel's column counted from it.
struct SpriteColumns {
    uint32_t bits[4];
    int nx = 0;  // 0: none held
    int uMask = 0, nvLog2 = 0;
    float z = 0;
    std::vector<int32_t> column;  // per pixel: its texel's column, << nvLog2
    std::vector<uint64_t> bands;  // per run: the bands of columns its pixels meet, a bit each
    bool byTable = false;
    int first = 0, last = 0;  // the columns the span meets, first to last
    std::vector<int16_t> base;
    std::vector<uint8_t> offset;
    // The bands of columns the span meets, and per band the first and last
    // run that meets it. Where u goes one way along the span, never
    // wrapping, the runs that meet a stretch of bands are the ones from the
    // first of its ends' runs to the last.
    uint64_t spanBands = 0;
    bool oneWay = false;
    int16_t firstRun[64], lastRun[64];
};

// What a sprite's row draws with: its texture row's words, its depth
// shade's rows, its depth, and the bands of columns its texture row has
// drawn; the runs that can draw (runFrom..runTo - 1) and the columns that
// can be drawn.
struct SpriteRowTexels {
    const uint16_t* words;
    const byte* rows;
    int32_t w;
    uint64_t drawnBands;
    int runFrom, runTo;
    int columnFrom, columnTo;
};

// Whether run k of a sprite row meets no texel drawn.
VX_RUN_INLINE bool SpriteRunIsOpen(const SpriteColumns& c, const SpriteRowTexels& t, int k)
{
    return !(c.bands[k] & t.drawnBands);
}

// Pixels a..b - 1 of a sprite row (the span from start, its run at col),
// one by one, with the holes, depths and depth test the passes give them.
template <int Mode>
VX_RUN_INLINE void SpritePixels(const SpriteColumns& c, const SpriteRowTexels& t, byte* row, fixedpt* zrow,
                                fixedpt* z, int start, int col, int a, int b)
{
    const int32_t* const column = c.column.data();
    for (int x = a; x < b; ++x) {
        const int word = t.words[column[x - start]];
        if ((word & 0xFF) == 255)
            continue;
        if constexpr (Mode == 4) {
            if (zrow[x] >= t.w)
                continue;
        }
        if (z)
            z[x - col] = t.w;
        row[x] = t.rows[word];
    }
}

#if defined(VX_WIDE_VECTORS)
// A sprite row as SpriteRow draws it, for a sprite seen near: each texel
// column's colour and hole worked out once for the row, and each run whose
// columns lie within 16 of its first drawn at once, its eight pixels
// looked up among those 16 in vector lanes. Other runs go pixel by pixel.
template <int Mode>
__attribute__((noinline, target("avx2"))) void SpriteRowByTable(const SpriteColumns& c, const SpriteRowTexels& t,
                                                                 byte* row, fixedpt* zrow, int start, int nx,
                                                                 const CoverRun* pieces, int numPieces,
                                                                 const SpanGate& gate, int nvLog2, uint64_t polygon)
{
    // Past the last column, 16 for the lanes' loads (never chosen). Kept
    // for the next row of the same polygon over the same texture row, depth
    // shade and columns: a sprite seen near has each several times.
    static thread_local byte colourOf[256 + 16], holeOf[256 + 16];
    static thread_local struct {
        uint64_t polygon = 0;
        const uint16_t* words = nullptr;
        const byte* rows = nullptr;
        int first = 0, last = -1;
    } tableOf;
    if (tableOf.polygon != polygon || tableOf.words != t.words || tableOf.rows != t.rows || tableOf.first != c.first ||
        tableOf.last != c.last) {
        // Columns the texture row has no texel drawn in are holes.
        const int from = std::max(c.first, t.columnFrom), to = std::min(c.last, t.columnTo);
        if (from > c.first || to < c.last)
            std::memset(holeOf + c.first, 0xFF, static_cast<size_t>(c.last - c.first + 1));
        for (int u = from; u <= to; ++u) {
            const int word = t.words[u << nvLog2];
            colourOf[u] = t.rows[word];
            holeOf[u] = (word & 0xFF) == 255 ? 0xFF : 0;
        }
        tableOf = {polygon, t.words, t.rows, c.first, c.last};
    }
    const __m128i w = _mm_set1_epi32(t.w);
    const int end = start + nx;
    for (int p = 0; p < numPieces; ++p) {
        const auto [x0, x1] = WithinSpan(pieces[p], start, end);
        const int k0 = std::max(RunAt(x0 - start), t.runFrom);
        for (int k = k0, col = start + k * kRun; col < x1 && k < t.runTo; ++k, col += kRun) {
            if (SpriteRunIsOpen(c, t, k))
                continue;
            const int a = x0 > col ? x0 : col, b = x1 < col + kRun ? x1 : col + kRun;
            fixedpt* const z = Mode == 4 ? zrow + col : RunDepths(zrow, gate, col, end);
            const int base = c.base[k];
            if (base < 0 || col + kRun > gate.width) {
                SpritePixels<Mode>(c, t, row, zrow, z, start, col, a, b);
                continue;
            }
            const __m128i offsets = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(&c.offset[k * kRun]));
            const __m128i colours =
                _mm_shuffle_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(colourOf + base)), offsets);
            // Kept as they are: holes, pixels outside a..b - 1 and, for an
            // actor, where it is not nearer than the depth there.
            const uint64_t outside = ~((~uint64_t(0) << (8 * (a - col))) & (~uint64_t(0) >> (8 * (col + kRun - b))));
            __m128i keep = _mm_or_si128(
                _mm_shuffle_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(holeOf + base)), offsets),
                _mm_set_epi64x(0, static_cast<long long>(outside)));
            __m128i* const zs = reinterpret_cast<__m128i*>(z);
            if constexpr (Mode == 4) {
                const __m128i nearer0 = _mm_cmplt_epi32(_mm_loadu_si128(zs), w);
                const __m128i nearer1 = _mm_cmplt_epi32(_mm_loadu_si128(zs + 1), w);
                const __m128i nearer = _mm_packs_epi16(_mm_packs_epi32(nearer0, nearer1), _mm_setzero_si128());
                keep = _mm_or_si128(keep, _mm_andnot_si128(nearer, _mm_set1_epi8(-1)));
            }
            __m128i* const out = reinterpret_cast<__m128i*>(row + col);
            _mm_storel_epi64(out, _mm_blendv_epi8(colours, _mm_loadl_epi64(out), keep));
            if (z) {
                const __m128i keep16 = _mm_unpacklo_epi8(keep, keep);
                const __m128i keep0 = _mm_unpacklo_epi16(keep16, keep16), keep1 = _mm_unpackhi_epi16(keep16, keep16);
                _mm_storeu_si128(zs, _mm_blendv_epi8(w, _mm_loadu_si128(zs), keep0));
                _mm_storeu_si128(zs + 1, _mm_blendv_epi8(w, _mm_loadu_si128(zs + 1), keep1));
            }
        }
    }
}
#endif

// A span of a face with holes (or of an actor) whose v/z and 1/z do not
// step along it: a sprite, or a face seen square, at roll 0. Its 1/z, and
// so its depth and shade, is the same at every pixel, and so is its v: only
// u changes, and the span's u values depend on nothing but its u/z, 1/z and
// length, which the next row of the sprite has again. Each pixel's texel
// column is kept from row to row, worked out as the runs work it out, and
// the pixels are drawn one by one or, for a sprite seen near, a run at a
// time from a table of the row's texel columns. (Each run's eight texels
// gathered into vector lanes, its holes masked, measured slower.)
template <int Mode>
__attribute__((noinline)) void SpriteRow(const Sampler& s, byte* row, fixedpt* zrow, int start, int nx,
                                         const FloatFrac (&fr)[3], const CoverRun* pieces, int numPieces,
                                         const SpanGate& gate)
{
    static thread_local SpriteColumns held;
    uint32_t bits[4];
    SpanRuns::Key(fr, bits);
    if (held.nx != nx || held.uMask != s.uMask || held.nvLog2 != s.nvLog2 ||
        std::memcmp(bits, held.bits, sizeof bits) != 0) {
        // The sums, values and steps of u as the span and RunValues give
        // them (the span's z being one division for all), stepped along
        // each run as the index pass steps it.
        const int runs = RunAt(nx + kRun - 1), lastLen = nx - (runs - 1) * kRun;
        const float z = 65536.0f / fr[2].val;
        FloatFrac uiz = fr[0];
        const float uinc8 = uiz.inc * 8;
        held.column.resize(static_cast<size_t>(runs) * kRun);
        held.bands.resize(static_cast<size_t>(runs));
        held.base.resize(static_cast<size_t>(runs));
        held.offset.assign(static_cast<size_t>(runs) * kRun, 0);
        int32_t* const column = held.column.data();
        int32_t u0 = TruncQuick(uiz.val * z);
        int first = s.uMask, last = 0;
        std::fill(std::begin(held.firstRun), std::end(held.firstRun), int16_t(-1));
        held.spanBands = 0;
        int way = 0;  // the way columns went so far: -1, 0 or 1; 2 both ways
        for (int k = 0; k < runs; ++k) {
            const bool lastRun = k == runs - 1;
            if (!lastRun || lastLen == kRun)
                uiz.val += uinc8;
            else
                vxlib_FloatFracIncMany(uiz, lastLen);
            const int32_t u1 = TruncQuick(uiz.val * z);
            const int len = lastRun ? lastLen : kRun;
            const uint32_t du = static_cast<uint32_t>(len == kRun ? Sub(u1, u0) >> 3 : Sub(u1, u0) / len);
            uint32_t u = static_cast<uint32_t>(u0);
            uint64_t bands = 0;
            int runFirst = s.uMask, runLast = 0;
            for (int i = 0; i < len; ++i, u += du) {
                const uint32_t c = (u >> 16) & static_cast<uint32_t>(s.uMask);
                column[k * kRun + i] = static_cast<int32_t>(c << s.nvLog2);
                bands |= uint64_t(1) << ((c >> s.columnBandShift) & 63);
                runFirst = std::min(runFirst, static_cast<int>(c));
                runLast = std::max(runLast, static_cast<int>(c));
                if (k > 0 || i > 0) {
                    const int32_t now = column[k * kRun + i], before = column[k * kRun + i - 1];
                    const int step = now > before ? 1 : now < before ? -1 : 0;
                    if (step != 0)
                        way = way == 0 || way == step ? step : 2;
                }
            }
            for (uint64_t b = bands; b; b &= b - 1) {
                const int band = std::countr_zero(b);
                if (held.firstRun[band] < 0)
                    held.firstRun[band] = static_cast<int16_t>(k);
                held.lastRun[band] = static_cast<int16_t>(k);
            }
            held.spanBands |= bands;
            held.bands[k] = bands;
            held.base[k] = static_cast<int16_t>(runLast - runFirst < 16 ? runFirst : -1);
            if (runLast - runFirst < 16)
                for (int i = 0; i < len; ++i)
                    held.offset[k * kRun + i] = static_cast<uint8_t>((column[k * kRun + i] >> s.nvLog2) - runFirst);
            first = std::min(first, runFirst);
            last = std::max(last, runLast);
            u0 = u1;
        }
        held.first = first;
        held.last = last;
        held.oneWay = way != 2;
        held.byTable = s.uMask < 256 && (last - first + 1) * 2 <= nx;
        held.nx = nx;
        held.uMask = s.uMask;
        held.nvLog2 = s.nvLog2;
        held.z = z;
        std::memcpy(held.bits, bits, sizeof bits);
    }
    const uint32_t v = static_cast<uint32_t>(TruncQuick(fr[1].val * held.z));
    const uint32_t vc = (v >> 16) & static_cast<uint32_t>(s.vMask);
    SpriteRowTexels t;
    t.words = s.words + vc;
    t.w = TruncQuick(fr[2].val * 65536.0f);
    t.rows = s.shadeRows + DepthRow(DepthShade(t.w));
    // The bands of columns drawn in its texture row (where known, finer
    // than the texture's blocks, which any texture they are known of has):
    // a run that meets none of them is all holes.
    t.drawnBands = ~uint64_t(0);
    t.runFrom = 0;
    t.runTo = INT_MAX;
    t.columnFrom = 0;
    t.columnTo = INT_MAX;
    if (s.drawnColumns) {
        t.drawnBands = s.drawnColumns[vc >> s.rowBandShift];
        const uint64_t drawn = t.drawnBands & held.spanBands;
        if (!drawn)
            return;
        const int lo = std::countr_zero(drawn), hi = 63 - std::countl_zero(drawn);
        t.columnFrom = lo << s.columnBandShift;
        t.columnTo = ((hi + 1) << s.columnBandShift) - 1;
        if (held.oneWay) {
            t.runFrom = std::min(held.firstRun[lo], held.firstRun[hi]);
            t.runTo = std::max(held.lastRun[lo], held.lastRun[hi]) + 1;
        }
    }
#if defined(VX_WIDE_VECTORS)
    if (held.byTable && gWideVectors) {
        SpriteRowByTable<Mode>(held, t, row, zrow, start, nx, pieces, numPieces, gate, s.nvLog2, s.polygon);
        return;
    }
#endif
    const int end = start + nx;
    for (int p = 0; p < numPieces; ++p) {
        const auto [x0, x1] = WithinSpan(pieces[p], start, end);
        const int k0 = std::max(RunAt(x0 - start), t.runFrom);
        for (int k = k0, col = start + k * kRun; col < x1 && k < t.runTo; ++k, col += kRun) {
            if (SpriteRunIsOpen(held, t, k))
                continue;
            const int a = x0 > col ? x0 : col, b = x1 < col + kRun ? x1 : col + kRun;
            // The faces write depth at the pixels they draw where the run
            // meets the kept stretch, as LitPiece does.
            fixedpt* const z = Mode == 4 ? zrow + col : RunDepths(zrow, gate, col, end);
            SpritePixels<Mode>(held, t, row, zrow, z, start, col, a, b);
        }
    }
}

// The lit modes take the sampler by reference: a copy per span had the
// compiler store some of its fields again just before the pieces' call and
// then copy them on with wider loads, which wait for those stores.
template <int Mode>
using SpanSampler = std::conditional_t<Mode >= 1 && Mode <= 3, const Sampler&, const Sampler>;

template <int Mode, bool Holes>
void TexturedSpan(SpanSampler<Mode> s, byte* row, fixedpt* zrow, int width, int lx, int rx, const RasterEdge& left,
                  const RasterEdge& right, const SpanGate& gate)
{
    int nx = rx - lx;
    float fnx = static_cast<float>(nx);
    FloatFrac fr[3] = {vxlib_FloatFracInit(left.uizfrac.val, right.uizfrac.val - left.uizfrac.val, fnx),
                       vxlib_FloatFracInit(left.vizfrac.val, right.vizfrac.val - left.vizfrac.val, fnx),
                       vxlib_FloatFracInit(left.izfrac.val, right.izfrac.val - left.izfrac.val, fnx)};
    const int start = ClipSpan(lx, width, nx, fr, 3);
    if (nx <= 0)
        return;
    const int end = start + nx;
    const int runs = RunAt(nx + kRun - 1);
    const int lastLen = nx - (runs - 1) * kRun;
    // Each piece to draw; without a gate the whole span.
    const CoverRun whole{start, end};
    const CoverRun* const pieces = gate.pieces ? gate.pieces : &whole;
    const int numPieces = gate.pieces ? gate.numPieces : 1;
    if constexpr (Mode >= 1 && Mode <= 3) {
        if (runs == 1) {
            LitOneRunSpan<Holes>(s, row, zrow, start, nx, fr, pieces, numPieces, gate);
            return;
        }
    }
    if constexpr (Holes && Mode >= 1 && Mode <= 4) {
        if (fr[1].inc == 0.0f && fr[2].inc == 0.0f) {
            SpriteRow<Mode>(s, row, zrow, start, nx, fr, pieces, numPieces, gate);
            return;
        }
    }

    // Only the runs from the first piece's to the last one's are worked out.
    int drawFrom = end, drawTo = start;
    for (int p = 0; p < numPieces; ++p) {
        const auto [x0, x1] = WithinSpan(pieces[p], start, end);
        if (x0 < x1) {
            drawFrom = x0 < drawFrom ? x0 : drawFrom;
            drawTo = x1 > drawTo ? x1 : drawTo;
        }
    }
    if (drawFrom >= drawTo)
        return;
    const int kLo = RunAt(drawFrom - start), kHi = RunAt(drawTo - 1 - start);
    if constexpr (Mode == 0) {
        if (CopiedFromRowAbove(s, row, start, nx, fr, pieces, numPieces))
            return;
    }

    // A span whose 1/z does not step (floors and ceilings seen level, walls
    // seen square, the sky box) has the same 1/z at every run: adding a zero
    // step leaves it as it is, up to the sign of a zero, and neither that
    // nor anything else about a zero or NaN 1/z changes an integer value
    // below. Its values then need one division for the span, not one a run.
    const bool flat = fr[2].inc == 0.0f;

    // The fractions where each run starts and where the last one ends: full
    // runs of 8 and the span's last few pixels, each the sum of the steps
    // before it. Then the runs' divisions and steps, in one loop.
    static thread_local SpanRuns spanRuns;
    SpanRuns& r = spanRuns;
    r.fit(runs + 1 + 7);  // RunValues may go 3 past, RunValuesWide 7
    float* const fu = r.uiz.data();
    float* const fv = r.viz.data();
    float* const fz = r.iz.data();
    const auto sums = [&](auto stepsZ) {
        const int kTop = LastWholeRunsStart(kHi, runs);
        constexpr bool SumZ = decltype(stepsZ)::value;
        FloatFrac uiz = fr[0], viz = fr[1], iz = fr[2];
        const float uinc8 = uiz.inc * 8, vinc8 = viz.inc * 8, zinc8 = iz.inc * 8;
        for (int k = 0; k < kTop; ++k) {
            fu[k] = uiz.val;
            fv[k] = viz.val;
            uiz.val += uinc8;
            viz.val += vinc8;
            if constexpr (SumZ) {
                fz[k] = iz.val;
                iz.val += zinc8;
            }
        }
        fu[kTop] = uiz.val;
        fv[kTop] = viz.val;
        if constexpr (SumZ)
            fz[kTop] = iz.val;
        if (kTop == runs - 1) {
            if (lastLen == kRun) {
                uiz.val += uinc8;
                viz.val += vinc8;
                iz.val += zinc8;
            } else {
                vxlib_FloatFracIncMany(uiz, lastLen);
                vxlib_FloatFracIncMany(viz, lastLen);
                vxlib_FloatFracIncMany(iz, lastLen);
            }
            fu[runs] = uiz.val;
            fv[runs] = viz.val;
            if constexpr (SumZ)
                fz[runs] = iz.val;
        }
    };
    int32_t* const pu = r.u.data();
    int32_t* const pv = r.v.data();
    int32_t* const pw = r.w.data();
    int32_t* const du = r.du.data();
    int32_t* const dv = r.dv.data();
    int32_t* const dw = r.dw.data();
    const int n = kHi + 2 - kLo;
    // Only v where the span's u and depth values are held from the last.
    const bool held = runs > 1 && r.holds(fr, nx, kLo, kLo + n);
    if (held) {
        HeldVValues(fr[1], r.z.data(), kLo, LastWholeRunsStart(kHi, runs), runs, lastLen, pv, dv);
    } else if (runs == 1) {  // the sky's and objects' (the lit modes' are drawn apart)
        r.held.id = 0;
        OneRunValues<Mode != 0>(fr, lastLen, pu, pv, pw, du, dv, dw);
    } else if (flat) {
        sums(std::false_type{});
        RunValuesFrom<Mode != 0, true>(r, kLo, fr[2].val, n);
        r.hold(fr, nx, kLo, kLo + n);
    } else {
        sums(std::true_type{});
        RunValuesFrom<Mode != 0, false>(r, kLo, 0.0f, n);
        r.hold(fr, nx, kLo, kLo + n);
    }
    const uint32_t heldId = r.held.id;  // of pw and dw, when held
    if (runs > 1 && kHi == runs - 1 && lastLen != kRun) {
        const int k = runs - 1;
        dv[k] = Sub(pv[k + 1], pv[k]) / lastLen;
        if (!held) {
            du[k] = Sub(pu[k + 1], pu[k]) / lastLen;
            if constexpr (Mode != 0) {
                if (!flat)  // else 0, as RunValues left it
                    dw[k] = Sub(pw[k + 1], pw[k]) / lastLen;
            }
        }
    }

    for (int p = 0; p < numPieces; ++p) {
        const auto [x0, x1] = WithinSpan(pieces[p], start, end);
        if constexpr (Mode == 0) {
            if (x0 < x1) {
                if (s.smallTexture)
                    SkyPiece<uint16_t>(s, row, start, x0, x1, pu, pv, pw, du, dv, dw);
                else
                    SkyPiece<int32_t>(s, row, start, x0, x1, pu, pv, pw, du, dv, dw);
            }
            continue;
        }
        if constexpr (Mode >= 1 && Mode <= 3) {
            if (x0 < x1) {
                if (s.smallTexture)
                    LitPiece<Holes, uint16_t>(s, row, zrow, start, end, x0, x1, pu, pv, pw, du, dv, dw, gate, heldId);
                else
                    LitPiece<Holes, int32_t>(s, row, zrow, start, end, x0, x1, pu, pv, pw, du, dv, dw, gate, heldId);
            }
            continue;
        }
        if constexpr (Mode == 4) {
            if (x0 < x1) {
                if (s.smallTexture)
                    ActorPiece<uint16_t>(s, row, zrow, start, x0, x1, pu, pv, pw, du, dv, dw);
                else
                    ActorPiece<int32_t>(s, row, zrow, start, x0, x1, pu, pv, pw, du, dv, dw);
            }
            continue;
        }
        if constexpr (Mode >= 5) {
            // The shade-only modes keep no depth.
            int k = RunAt(x0 - start);
            for (int col = start + k * kRun; col < x1; ++k, col += kRun) {
                const int len = k == runs - 1 ? lastLen : kRun;
                if constexpr (Holes) {
                    if (s.openBlocks != ~uint64_t(0) && AllHoles(s, pu[k], pu[k + 1], pv[k], pv[k + 1]))
                        continue;
                }
                const int a = x0 > col ? x0 : col, b = x1 < col + len ? x1 : col + len;
                if (a == col && b == col + len) {
                    DrawPiece<Mode>(s, row + col, len, pu[k], pv[k], du[k], dv[k]);
                } else {
                    const int m = a - col;
                    DrawPiece<Mode>(s, row + a, b - a, Add(pu[k], Mul(du[k], m)), Add(pv[k], Mul(dv[k], m)), du[k],
                                    dv[k]);
                }
            }
        }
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

// The columns x0..x1 - 1 of row y not yet covered.
void UncoveredPieces(const RasterCoverage& c, int y, int x0, int x1, std::vector<CoverRun>& out)
{
    out.clear();
    c.forEachUncovered(y, x0, x1, [&out](int a, int b) { out.push_back({a, b}); });
}

// The columns x0..x1 - 1 of row y whose pixel no polygon later in paint order
// covers: inside the kept stretch by the owners, elsewhere by the coverage.
void PiecesBelowOwner(const RasterCoverage& c, int y, int x0, int x1, uint16_t owner, std::vector<CoverRun>& out)
{
    // The stretch kept for owners holds every pixel such a polygon draws:
    // beyond it lie only its holes.
    const int k0 = c.keptFrom(y, RasterCoverage::owners), k1 = c.keptTo(y, RasterCoverage::owners);
    x0 = x0 > k0 ? x0 : k0;
    x1 = x1 < k1 ? x1 : k1;
    out.clear();
    if (x0 >= x1)
        return;
    // The stretches owned above owner that meet x0..x1 - 1, left to right:
    // a face's row meets few of the pieces drawn nearer.
    static thread_local std::vector<CoverRun> above;
    above.clear();
    for (const RasterCoverage::OwnedRun& r : c.owned(y)) {
        if (r.owner <= owner || r.x0 >= x1 || r.x1 <= x0)
            continue;
        above.push_back({r.x0, r.x1});
        for (std::size_t i = above.size() - 1; i > 0 && above[i - 1].x0 > above[i].x0; --i)
            std::swap(above[i - 1], above[i]);
    }
    // The gaps between them.
    int from = x0;
    for (const CoverRun& a : above) {
        if (a.x0 > from)
            out.push_back({from, a.x0});
        from = a.x1;
        if (from >= x1)
            return;
    }
    out.push_back({from, x1});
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
    const auto drawn = [width](int y, const RasterEdge& l, const RasterEdge& r) {
        const int lx = vxlib_FixedFracToInt(l.xfrac), rx = vxlib_FixedFracToInt(r.xfrac);
        return y >= 0 && rx > 0 && lx < width && lx < rx;
    };
    for (int y = minY; y < lastRow; ++y) {
        if (!drawn(y, left, right)) {
            // Rows that draw nothing (above or beside the view, or empty),
            // stepped on copies of the edges whose address nothing takes:
            // their sums stay in registers.
            RasterEdge l = left, r = right;
            for (;;) {
                StepEdge<Fields>(l);
                StepEdge<Fields>(r);
                if (l.count == 0 || r.count == 0 || y + 1 >= lastRow || drawn(y + 1, l, r))
                    break;
                ++y;
            }
            left = l;
            right = r;
        } else {
            span(y, vxlib_FixedFracToInt(left.xfrac), vxlib_FixedFracToInt(right.xfrac), left, right);
            StepEdge<Fields>(left);
            StepEdge<Fields>(right);
        }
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

void RasterWideShade(const byte* shadetable, byte* out)
{
    const byte* last = shadetable + 255 * 256;
    for (int r = 0; r < kRasterWideShadeRows; ++r) {
        const int k = r - 256;
        std::memcpy(out + r * 256, k >= 0 && k <= 255 ? shadetable + k * 256 : last, 256);
    }
}

const byte* RasterWideShades::find(const byte* table)
{
    if (!table)
        return nullptr;
    lastTable_ = table;
    for (std::size_t i = 0; i < checked_; ++i)
        if (store_[i].table == table)
            return lastRows_ = store_[i].rows.data() + kRasterWideShadeZero;
    if (checked_ == store_.size())
        store_.emplace_back();
    Wide& w = store_[checked_++];
    if (w.table != table || w.from.empty() || std::memcmp(w.from.data(), table, 256 * 256) != 0) {
        w.table = table;
        w.from.assign(table, table + 256 * 256);
        w.rows.resize(std::size_t(kRasterWideShadeRows) * 256);
        RasterWideShade(table, w.rows.data());
    }
    return lastRows_ = w.rows.data() + kRasterWideShadeZero;
}

uint16_t* RasterWordMemo::find(const RasterTexture& tex, const byte* patch, const RasterTexture& lm, bool& built)
{
    Entry* set = entries_.data() + (HashAddresses(tex.tex, patch, lm.tex) >> 56) % kSets * kWays;
    const std::size_t lmSize = std::size_t(lm.nu) * std::size_t(lm.nv);
    if (++clock_ == 0) {
        // Once in 2^32 uses: every entry goes, rather than order them wrongly.
        clear();
        clock_ = 1;
    }
    Entry* victim = set;
    for (std::size_t i = 0; i < kWays; ++i) {
        Entry& e = set[i];
        if (e.used != 0 && e.tex == tex.tex && e.patch == patch && e.lm == lm.tex && e.nu == tex.nu &&
            e.nv == tex.nv && e.lmNu == lm.nu && e.lmNv == lm.nv) {
            e.used = clock_;
            if (lm.stamp != 0 && lm.stamp == e.lmStamp) {
                built = true;
                return e.words.data();
            }
            built = std::memcmp(e.lmBytes.data(), lm.tex, lmSize) == 0;
            if (!built)
                std::memcpy(e.lmBytes.data(), lm.tex, lmSize);
            e.lmStamp = lm.stamp;
            return e.words.data();
        }
        if (e.used < victim->used)
            victim = &e;
    }
    Entry& e = *victim;
    e.tex = tex.tex, e.patch = patch, e.lm = lm.tex;
    e.nu = tex.nu, e.nv = tex.nv, e.lmNu = lm.nu, e.lmNv = lm.nv;
    e.used = clock_;
    e.lmStamp = lm.stamp;
    e.lmBytes.assign(lm.tex, lm.tex + lmSize);
    e.words.resize(static_cast<std::size_t>(tex.nu) << tex.nvLog2);
    built = false;
    return e.words.data();
}

void RasterWordMemo::clear()
{
    for (Entry& e : entries_)
        e.used = 0;
}

namespace {

// The words of a lit face (see Sampler::words). NOTE: by stretches of one
// luxel, or texel by texel when luxels are texels: loops the compiler
// vectorises.
template <int Mode>
void BuildLitWords(const Sampler& s, int nu, uint16_t* __restrict words)
{
    const int nvUsed = s.vMask + 1, lmNvUsed = nvUsed >> s.lmShiftV, stretch = 1 << s.lmShiftV;
    for (int uc = 0; uc < nu; ++uc) {
        const byte* __restrict lmRow = s.lm + (uc >> s.lmShiftU) * s.lmNv;
        const int base = uc << s.nvLog2;
        const byte* __restrict tex = s.tex + base;
        const byte* __restrict patch = Mode == 3 ? s.patch + base : nullptr;
        uint16_t* __restrict out = words + base;
        auto colour = [&](int vc) -> unsigned {
            if constexpr (Mode == 3)
                return patch[vc] != 255 ? patch[vc] : tex[vc];
            else
                return tex[vc];
        };
        if (stretch == 1) {
            for (int vc = 0; vc < nvUsed; ++vc)
                out[vc] = static_cast<uint16_t>(unsigned(lmRow[vc]) << 8 | colour(vc));
            continue;
        }
        for (int lv = 0; lv < lmNvUsed; ++lv) {
            const unsigned hi = unsigned(lmRow[lv]) << 8;
            const int v0 = lv * stretch;
            for (int t = 0; t < stretch; ++t)
                out[v0 + t] = static_cast<uint16_t>(hi | colour(v0 + t));
        }
    }
}

} // namespace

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
    s.uMask = texture.nu - 1;
    s.vMask = texture.nv - 1;
    s.nv = 1 << texture.nvLog2;
    s.nvLog2 = texture.nvLog2;
    s.openBlocks = openBlocks;
    if (texture.nuLog2 < 3 || texture.nvLog2 < 3 || texture.nu != 1 << texture.nuLog2 ||
        texture.nv != 1 << texture.nvLog2)
        s.openBlocks = ~uint64_t(0);  // blocks of at least a texel, in a power-of-two texture
    s.tileShiftU = 16 + texture.nuLog2;
    s.tileShiftV = 16 + texture.nvLog2;
    if (texture.nu == 1 << texture.nuLog2 && texture.nv == 1 << texture.nvLog2)
        s.drawnColumns = drawnColumns;
    s.rowBandShift = RowBandShift(texture.nvLog2);
    s.columnBandShift = ColumnBandShift(texture.nuLog2);
    s.smallTexture = (int64_t{s.uMask} + 1) << s.nvLog2 <= 65536;
    static thread_local uint64_t polygons = 0;
    s.polygon = ++polygons;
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
    // The front and behind passes draw only lit modes that do not test depth.
    const bool gated = pass != RasterPass::plain && coverage &&
                       (pass == RasterPass::uncovered ? mode == 0 : mode >= 1 && mode <= 3) &&
                       coverage->width() == width && coverage->height() == viewport.h;
    if (pass != RasterPass::plain && !gated)
        return;
    // The lit modes' words and widened table, when a span is first drawn.
    auto prepareLit = [&] {
        static thread_local std::vector<uint16_t> own;
        bool built = false;
        uint16_t* words;
        if (wordMemo) {
            words = wordMemo->find(texture, mode == 3 ? patchTexture.tex : nullptr, lightmapTexture, built);
        } else {
            own.resize(static_cast<size_t>(texture.nu) << texture.nvLog2);
            words = own.data();
        }
        if (!built) {
            if (mode == 3)
                BuildLitWords<3>(s, texture.nu, words);
            else
                BuildLitWords<1>(s, texture.nu, words);
        }
        s.words = words;
        if (shadeRows || !shadetable) {
            s.shadeRows = shadeRows;
        } else {
            // Each polygon's table looked at afresh.
            static thread_local RasterWideShades wide;
            wide.newFrame();
            s.shadeRows = wide.of(shadetable);
        }
    };
    static thread_local std::vector<CoverRun> pieces;
    // The nearest-first pass draws only faces without holes.
    const bool opaque = gated && pass == RasterPass::front;
    // The rows of a face with holes that draw nothing, where known.
    const bool rowsKnown = !opaque && drawnRows != ~uint64_t(0) && texture.nu == 1 << texture.nuLog2 &&
                           texture.nv == 1 << texture.nvLog2;
    const int bandShift = RowBandShift(texture.nvLog2);
    auto draw = [&](auto modeTag) {
        constexpr int M = decltype(modeTag)::value;
        if constexpr (M == 0)
            LastUnlitRow().reset(screen.pitch);
        walkPoly<edgeXUVZ>([&](int y, int lx, int rx, const RasterEdge& l, const RasterEdge& r) {
            if constexpr (M != 0) {
                if (rowsKnown && SpanMeetsNoDrawnRow(s, drawnRows, bandShift, lx, rx, l, r))
                    return;
            }
            int row = y + viewport.y;
            byte* vrow = screen.vbuf + row * screen.pitch + viewport.x;
            fixedpt* zrow = StepsDepth(M) ? screen.zbuf + row * screen.zbufPitch + viewport.x : nullptr;
            SpanGate gate;
            gate.width = width;
            const int x0 = lx > 0 ? lx : 0, x1 = rx < width ? rx : width;
            if (gated) {
                // The front pass covers its row before drawing it: nothing
                // here reads the record.
                if (pass == RasterPass::front)
                    coverage->takeUncovered(y, x0, x1, pieces);
                else if (pass == RasterPass::uncovered)
                    UncoveredPieces(*coverage, y, x0, x1, pieces);
                else
                    PiecesBelowOwner(*coverage, y, x0, x1, owner, pieces);
                if (pieces.empty())
                    return;
                gate.pieces = pieces.data();
                gate.numPieces = static_cast<int>(pieces.size());
                gate.zFrom = coverage->keptFrom(y);
                gate.zTo = coverage->keptTo(y);
            }
            if constexpr (RasterDrawMode::shadesByWords(RasterDrawMode::e(M))) {
                if (!s.words)
                    prepareLit();
            }
            if (opaque)
                TexturedSpan<M, false>(s, vrow, zrow, width, lx, rx, l, r, gate);
            else
                TexturedSpan<M, true>(s, vrow, zrow, width, lx, rx, l, r, gate);
            if (gated && pass == RasterPass::front) {
                // The covering polygon of the pixels kept for owners, for
                // the pass behind.
                const int o0 = coverage->keptFrom(y, RasterCoverage::owners);
                const int o1 = coverage->keptTo(y, RasterCoverage::owners);
                for (const CoverRun& p : pieces) {
                    const auto [k0, k1] = WithinSpan(p, o0, o1);
                    if (k0 < k1)
                        coverage->own(y, k0, k1, owner);
                }
            }
        });
    };
    // Modes 1 to 3 draw alike, mode 3's patch being in its words: one copy
    // of their code, as floors and walls take turns from face to face.
    switch (mode) {
    case 0: draw(std::integral_constant<int, 0>{}); break;
    case 1:
    case 2:
    case 3: draw(std::integral_constant<int, 1>{}); break;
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

void RasterCoverage::reset(int w, int h)
{
    w_ = w;
    h_ = h;
    if (static_cast<int>(rows_.size()) < h) {
        rows_.resize(h);
        owned_.resize(h);
    }
    for (int y = 0; y < h; ++y) {
        rows_[y].clear();
        owned_[y].clear();
    }
    for (int what = 0; what < 2; ++what) {
        keep0_[what].assign(h, w);
        keep1_[what].assign(h, 0);
    }
}

void RasterCoverage::own(int y, int x0, int x1, uint16_t owner)
{
    if (y < 0 || y >= h_ || x0 >= x1)
        return;
    // Not joined to a piece it meets: a polygon's pieces in a row lie apart,
    // and reading the row's last would wait for a line of it.
    owned_[y].push_back({x0, x1, owner});
}

void RasterCoverage::keep(int y, int x0, int x1, Keeps what)
{
    if (y < 0 || y >= h_)
        return;
    x0 = x0 < 0 ? 0 : x0;
    x1 = x1 > w_ ? w_ : x1;
    if (x0 >= x1)
        return;
    int& k0 = keep0_[what][y];
    int& k1 = keep1_[what][y];
    k0 = x0 < k0 ? x0 : k0;
    k1 = x1 > k1 ? x1 : k1;
}

void RasterCoverage::clearUncoveredKept(fixedpt* zbuf, int zbufPitch)
{
    for (int y = 0; y < h_; ++y) {
        if (keptTo(y) <= keptFrom(y))
            continue;
        fixedpt* const z = zbuf + static_cast<size_t>(y) * zbufPitch;
        forEachUncovered(y, keptFrom(y), keptTo(y),
                         [z](int a, int b) { std::memset(z + a, 0, sizeof(fixedpt) * static_cast<size_t>(b - a)); });
    }
}

// Inline: the front pass joins a stretch to its row's runs at every row it
// draws.
VX_RUN_INLINE void RasterCoverage::join(std::vector<Run>& r, std::size_t i, std::size_t j, int x0, int x1)
{
    if (i == j) {
        r.insert(r.begin() + static_cast<std::ptrdiff_t>(i), Run{x0, x1});
        return;
    }
    r[i].x0 = x0 < r[i].x0 ? x0 : r[i].x0;
    r[i].x1 = x1 > r[j - 1].x1 ? x1 : r[j - 1].x1;
    // One run met (the usual case): it only widens.
    if (j > i + 1)
        r.erase(r.begin() + static_cast<std::ptrdiff_t>(i) + 1, r.begin() + static_cast<std::ptrdiff_t>(j));
}

void RasterCoverage::takeUncovered(int y, int x0, int x1, std::vector<Run>& pieces)
{
    pieces.clear();
    if (x0 >= x1)
        return;
    std::vector<Run>& r = rows_[y];
    const size_t n = r.size();
    // As cover: runs i..j - 1 meet or touch x0..x1; the gaps between them
    // inside x0..x1 are the uncovered pieces.
    size_t i = 0;
    while (i < n && r[i].x1 < x0)
        ++i;
    size_t j = i;
    int x = x0;
    for (; j < n && r[j].x0 <= x1; ++j) {
        if (r[j].x0 > x)
            pieces.push_back({x, r[j].x0});
        x = r[j].x1;
    }
    if (x < x1)
        pieces.push_back({x, x1});
    join(r, i, j, x0, x1);
}

void RasterCoverage::cover(int y, int x0, int x1)
{
    if (x0 >= x1)
        return;
    std::vector<Run>& r = rows_[y];
    // The first run that ends at or after x0 and the first that starts after x1.
    size_t i = 0;
    while (i < r.size() && r[i].x1 < x0)
        ++i;
    size_t j = i;
    while (j < r.size() && r[j].x0 <= x1)
        ++j;
    join(r, i, j, x0, x1);
}

} // namespace vxlib
