// The software rasteriser: fills one convex polygon of projected vertices into
// the 8-bit frame buffer and the 32-bit depth buffer, in one of eleven modes.
// Hot path: nothing is allocated while drawing.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/tq_types.h"
#include "vxlib/vx_fixed.h"

namespace vxlib {

struct RasterVertex {
    int x = 0;       // pixel column relative to the viewport
    int y = 0;       // pixel row relative to the viewport, growing downwards
    float uiz = 0;   // u / depth
    float viz = 0;   // v / depth
    float iz = 0;    // 1 / depth

    RasterVertex() = default;
    RasterVertex(int x_, int y_, float iz_, float uiz_, float viz_) : x(x_), y(y_), uiz(uiz_), viz(viz_), iz(iz_) {}
};

// A power-of-two texture stored column-major: texel (u, v) is tex[(u << nvLog2) + v].
// Colour 255 marks a hole wherever a mode tests for holes.
struct RasterTexture {
    byte* tex = nullptr;  // not owned
    int nu = 0;
    int nv = 0;
    int nuLog2 = 0;
    int nvLog2 = 0;
    // Nonzero: whenever a texture at this address comes with this stamp its
    // bytes are the ones it had before with it (see RasterWordMemo).
    uint64_t stamp = 0;

    RasterTexture() = default;
    RasterTexture(byte* tex_, int nu_, int nv_) : tex(tex_), nu(nu_), nv(nv_) { computeLogDims(); }
    void computeLogDims();
};

// The openBlocks of a texture (with a patch for mode 3): a block is open
// where a texel is not 255 (for the patch, where either is not). All blocks
// for textures not a power of two by a power of two of at least 8.
uint64_t RasterOpenBlocks(const RasterTexture& tex, const RasterTexture& patch);

// The drawnRows of a texture (with a patch for mode 3): bit i is set where a
// texel of row i is not 255 (for the patch, where either is not); in a
// texture taller than 64, of the i-th band of nv / 64 rows. All rows for
// textures not a power of two by a power of two.
uint64_t RasterDrawnRows(const RasterTexture& tex, const RasterTexture& patch);
// The same, of the texture's drawnColumns (a row is drawn where any column is).
uint64_t RasterDrawnRows(const uint64_t (&columns)[64]);

// The drawnColumns of a texture (with a patch for mode 3): for each row
// (band of rows, as in RasterDrawnRows), bit j set where a texel of column
// j is not 255 (for the patch, where either is not); in a texture wider
// than 64, of the j-th band of nu / 64 columns. False, and nothing set, for
// textures not a power of two by a power of two.
bool RasterDrawnColumns(const RasterTexture& tex, const RasterTexture& patch, uint64_t (&columns)[64]);

// Whether the span kernels use the processor's 256-bit integer vectors
// where it has them (the default); off, they keep to the baseline's. The
// picture is the same either way.
void RasterUseWideVectors(bool on);

struct RasterScreen {
    byte* vbuf = nullptr;     // first pixel of the frame buffer
    int pitch = 0;            // bytes per row
    fixedpt* zbuf = nullptr;  // depth: 1/depth in 16.16, larger is nearer
    int zbufPitch = 0;        // entries per row
};

// Vertex (0, 0) is screen pixel (x, y); nothing is written outside w by h.
struct RasterViewport {
    int x = 0;
    int y = 0;
    int w = 0;
    int h = 0;
};

struct FixedFrac {
    fixedpt val = 0;
    fixedpt inc = 0;
};

struct FloatFrac {
    float val = 0;
    float inc = 0;
};

// One polygon edge walked downwards.
struct RasterEdge {
    const RasterVertex* vertexs = nullptr;
    int count = 0;  // rows left on this edge
    FixedFrac xfrac;
    FloatFrac uizfrac;
    FloatFrac vizfrac;
    FloatFrac izfrac;
};

namespace RasterDrawMode {
enum e : int {  // fixed type: any stored value is defined, above 10 draws nothing
    mode0_skyBox = 0,
    mode1_floorCeil = 1,
    mode2_wallsDoorsStats = 2,
    mode3_wallPatches = 3,
    mode4_actors = 4,
    mode5_floorCeilShadeOnly = 5,
    mode6_wallsDoorsStatsShadeOnly = 6,
    mode7_wallPatchesShadeOnly = 7,
    mode8_actorsNoDraw = 8,
    mode9_plainTextureCheck = 9,
    mode10_plain = 10,
};
inline bool isAffine(e mode) { return mode == mode9_plainTextureCheck || mode == mode10_plain; }
// The modes that shade through a face's words and the widened shade table
// (see Raster::shadeRows and Raster::wordMemo).
constexpr bool shadesByWords(e mode) { return mode >= mode1_floorCeil && mode <= mode4_actors; }
} // namespace RasterDrawMode

// Nearer surfaces are brighter on top of their lightmap: shade = lm + (w >> 10).
constexpr int shadeAttShift = 10;

// A record of the viewport's pixels for drawing polygons front to back, each
// pixel once: which columns of every row are covered so far, and the rows'
// kept stretches: where the depth is stored for the polygons drawn later that
// test against it, and apart from it where the covering polygons' owner
// numbers are stored for the polygons with holes drawn behind, which need
// no depth. Outside the kept stretches no depth is written and none is
// cleared. The owners are kept as stretches of columns, one per piece drawn:
// a per-pixel record cost more to store than the pieces took to draw.
// Storage grows to the largest view and is kept from frame to frame.
class RasterCoverage {
public:
    struct Run {
        int x0, x1;  // columns x0..x1 - 1
    };
    struct OwnedRun {
        int x0, x1;  // columns x0..x1 - 1
        uint16_t owner;
    };

    // What a kept stretch is kept for.
    enum Keeps { depth = 0, owners = 1 };

    // Every pixel uncovered, unowned and nothing kept, for a viewport of w
    // by h.
    void reset(int w, int h);
    // Widens row y's stretch kept for what to hold columns x0..x1 - 1.
    void keep(int y, int x0, int x1, Keeps what = depth);
    // Clears depth at the kept pixels of every row that nothing covers.
    // Called once the front pass is drawn, it leaves the depth each of its
    // faces wrote over what it covered and clears only the rest.
    void clearUncoveredKept(fixedpt* zbuf, int zbufPitch);

    int width() const { return w_; }
    int height() const { return h_; }
    const std::vector<Run>& covered(int y) const { return rows_[y]; }
    // Calls f(a, b) for each stretch a..b - 1 of columns x0..x1 - 1 of row y
    // not covered yet, left to right.
    template <typename F>
    void forEachUncovered(int y, int x0, int x1, F&& f) const
    {
        int x = x0;
        for (const Run& r : rows_[y]) {
            if (r.x1 <= x)
                continue;
            if (r.x0 >= x1)
                break;
            if (r.x0 > x)
                f(x, r.x0);
            x = r.x1;
            if (x >= x1)
                return;
        }
        if (x < x1)
            f(x, x1);
    }
    int keptFrom(int y, Keeps what = depth) const { return keep0_[what][y]; }
    int keptTo(int y, Keeps what = depth) const { return keep1_[what][y]; }
    // Records columns x0..x1 - 1 of row y as drawn by polygon owner; no
    // other polygon owns any of them since the reset.
    void own(int y, int x0, int x1, uint16_t owner);
    // Row y's owned stretches, in the order they were drawn; the columns
    // outside them are owned by none.
    const std::vector<OwnedRun>& owned(int y) const { return owned_[y]; }
    // Marks columns x0..x1 - 1 of row y covered.
    void cover(int y, int x0, int x1);
    // Sets pieces to the stretches forEachUncovered(y, x0, x1) would give,
    // then covers x0..x1 - 1: both in one walk of the row.
    void takeUncovered(int y, int x0, int x1, std::vector<Run>& pieces);

private:
    // Makes runs i..j - 1 of r, those meeting or touching x0..x1, one run
    // that also spans x0..x1 (a new one where i == j).
    static void join(std::vector<Run>& r, std::size_t i, std::size_t j, int x0, int x1);

    int w_ = 0, h_ = 0;
    std::vector<std::vector<Run>> rows_;  // sorted, disjoint and apart
    std::vector<int> keep0_[2], keep1_[2];  // by Keeps
    std::vector<std::vector<OwnedRun>> owned_;  // disjoint
};

namespace RasterPass {
enum e : int {
    plain = 0,  // every pixel of the polygon, as its mode says
    front = 1,  // an opaque lit polygon drawn nearest first: only uncovered pixels, then covers them
    behind = 2, // a lit polygon with holes: only pixels whose owner is below this polygon's
    uncovered = 3, // a sky-box polygon (mode 0): only pixels the record leaves uncovered; covers nothing
};
}

// A shade table from row -256 to row 511 (kRasterWideShadeRows rows of 256),
// rows outside 0..255 being row 255: the lit modes index it by luxel plus
// depth shade without a clamp. out holds that many bytes; its row 0 is at
// out + kRasterWideShadeZero.
constexpr int kRasterWideShadeRows = 768;
constexpr int kRasterWideShadeZero = 256 * 256;
void RasterWideShade(const byte* shadetable, byte* out);

// Widened shade tables kept from call to call, each widened again only when
// its table's bytes change. Within a frame (from one newFrame to the next) a
// table's bytes are compared once, at its first use.
class RasterWideShades {
public:
    RasterWideShades() = default;
    RasterWideShades(const RasterWideShades&) = delete;  // the last rows point into store_
    RasterWideShades& operator=(const RasterWideShades&) = delete;
    void newFrame()
    {
        checked_ = 0;
        lastTable_ = nullptr;
        lastRows_ = nullptr;
    }
    // Row 0 of the widened table (null for none).
    const byte* of(const byte* table) { return table == lastTable_ ? lastRows_ : find(table); }

private:
    struct Wide {
        const byte* table = nullptr;
        std::vector<byte> from, rows;
    };
    const byte* find(const byte* table);

    std::vector<Wide> store_;
    std::size_t checked_ = 0;  // store_[0 .. checked_ - 1]: this frame's tables
    // The table asked for last this frame and its rows (none: both null).
    // Faces mostly share one table, and the rows of a table checked this
    // frame stay where they are until the next frame.
    const byte* lastTable_ = nullptr;
    const byte* lastRows_ = nullptr;
};

// The lit modes' words (see Raster::wordMemo) of the faces drawn last, kept
// from call to call: a face drawn again with the same texture, patch and
// lightmap bytes finds them built. Textures are taken to stay as they are:
// the owner clears the memo when they may have changed in place. Lightmaps
// are compared byte for byte, as they are relit and their buffers reused,
// unless one comes with the nonzero stamp its entry was last built or
// compared with.
class RasterWordMemo {
public:
    // The words of a face for these textures (patch null unless mode 3),
    // with built set when they are there; otherwise storage for them.
    uint16_t* find(const RasterTexture& tex, const byte* patch, const RasterTexture& lm, bool& built);
    void clear();

private:
    struct Entry {
        const byte* tex = nullptr;
        const byte* patch = nullptr;
        const byte* lm = nullptr;
        int nu = 0, nv = 0, lmNu = 0, lmNv = 0;
        uint32_t used = 0;  // clock of its last use; 0: empty
        uint64_t lmStamp = 0;
        std::vector<byte> lmBytes;
        std::vector<uint16_t> words;
    };
    // Sets of a few entries, the least recently used one of a set going:
    // at most kSets * kWays faces' words (8 KB each for 64 x 64 texels).
    static constexpr std::size_t kWays = 8, kSets = 256;
    std::vector<Entry> entries_ = std::vector<Entry>(kWays * kSets);
    uint32_t clock_ = 0;
};

// One polygon to fill. The textures, the shade table and the vertices belong
// to the caller; nothing is kept after a call but in the caller's word memo.
struct Raster {
    RasterScreen screen;
    RasterViewport viewport;
    RasterTexture texture;
    RasterTexture patchTexture;
    RasterTexture lightmapTexture;
    const byte* shadetable = nullptr;  // 256 x 256: shade * 256 + colour
    // The shade table widened by RasterWideShade, pointing at its row 0, for
    // modes 1 to 4; null: the raster widens it itself, for each polygon.
    const byte* shadeRows = nullptr;
    // Where modes 1 to 4 keep their words (per texel its luxel << 8 | its
    // colour) from call to call; null: built afresh for each polygon.
    RasterWordMemo* wordMemo = nullptr;
    const RasterVertex* vertexs = nullptr;
    int numVertexs = 0;
    RasterDrawMode::e drawMode = RasterDrawMode::mode0_skyBox;
    uint8_t color = 0;
    // Front-to-back drawing of modes 1 to 3 (null: plain drawing): the pass,
    // the record and this polygon's owner number (rising with its place in
    // paint order, from 1).
    RasterPass::e pass = RasterPass::plain;
    RasterCoverage* coverage = nullptr;
    uint16_t owner = 0;
    // Which of the texture's 8 by 8 blocks (bit block-u * 8 + block-v) hold
    // a texel that is drawn (for mode 3 with its patch); runs that meet only
    // the others are skipped. All of them unless the caller knows better.
    uint64_t openBlocks = ~uint64_t(0);
    // Which of the texture's rows (bands of rows, as RasterDrawnRows gives
    // them) hold a texel that is drawn: a polygon row whose pixels all meet
    // one of the others draws nothing and is skipped. All of them unless the
    // caller knows better.
    uint64_t drawnRows = ~uint64_t(0);
    // The texture's drawnColumns, as RasterDrawnColumns gives them, or null
    // (every column of every row); read only while the polygon is drawn.
    const uint64_t* drawnColumns = nullptr;

    void drawPoly() const;
    void drawTexturedPoly() const;
    void drawMode9Poly() const;
    void drawMode10Poly() const;

    void initEdge(RasterEdge* e, int cur, int next) const;
    void initMode9Edge(RasterEdge* e, int cur, int next) const;
    void initMode10Edge(RasterEdge* e, int cur, int next) const;

private:
    template <int Fields, typename SpanFn>
    void walkPoly(SpanFn&& span) const;
};

} // namespace vxlib

typedef vxlib::FixedFrac vxlib_FixedFrac_t;
typedef vxlib::FloatFrac vxlib_FloatFrac_t;

// The edge and span steppers.
inline vxlib::FixedFrac vxlib_FixedFracInit(fixedpt argVal, fixedpt argNumerator, fixedpt argDivider)
{
    return {argVal, argNumerator / argDivider};
}
inline vxlib::FixedFrac vxlib_FixedFracFromInt(int argVal, int argNumerator, int argDivider)
{
    return vxlib_FixedFracInit(static_cast<fixedpt>(static_cast<uint32_t>(argVal) << 16),
                               static_cast<fixedpt>(static_cast<uint32_t>(argNumerator) << 16), argDivider);
}
inline void vxlib_FixedFracInc(vxlib::FixedFrac& x) { x.val += x.inc; }
inline int vxlib_FixedFracToInt(const vxlib::FixedFrac& x) { return x.val >> 16; }
inline vxlib::FloatFrac vxlib_FloatFracInit(float argVal, float argNumerator, float argDivider)
{
    return {argVal, argNumerator / argDivider};
}
inline void vxlib_FloatFracInc(vxlib::FloatFrac& x) { x.val += x.inc; }
inline void vxlib_FloatFracIncMany(vxlib::FloatFrac& x, int y) { x.val += x.inc * static_cast<float>(y); }
