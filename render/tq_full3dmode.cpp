// Hot path: runs every frame. The tracer, its tile set, the model's vertex
// array and its faces (with their corner lists) are kept from frame to frame,
// so a frame allocates nothing once the largest view has been drawn.
#include "render/tq_full3dmode.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <iterator>
#include <vector>

#include "actors/tq_drone.h"
#include "engine/qe_pm.h"
#include "engine/qe_vl.h"
#include "engine/tq_view.h"
#include "lighting/lt_tilevis.h"
#include "play/tq_game.h"
#include "play/tq_gamestate.h"
#include "play/tq_levelinfo.h"
#include "play/tq_maptables.h"
#include "play/tq_state.h"
#include "actors/tq_act2.h"
#include "render/tq_draw.h"
#include "render/tq_parallax.h"
#include "vxlib/vx_misc.h"

using namespace vxlib;

namespace {

// The corner lists of the faces taken off the model at the start of a
// frame, kept with their storage and handed out again by addTileFace. Only
// the lists are kept: moving whole faces out and back cost more than
// building each face afresh.
std::vector<std::vector<ModelFaceVert>> spareCorners;

// One face ready to fill, its polygon in `polygons` from `first`.
struct Prepared {
    Raster raster;
    size_t first;
    int count;
};

// The frame's faces, their polygons and the front-to-back record; kept from
// frame to frame so that a frame allocates nothing once the largest view has
// been drawn.
std::vector<Prepared> prepared;
std::vector<RasterVertex> polygons;
RasterCoverage coverage;

// What the texels of a face's texture (with its patch, for modes 3 and 7) are:
// whether every pixel the face covers is drawn (no texel of colour 255, or
// with a patch none where both are), and otherwise which blocks and which
// rows hold a texel drawn. Pages repeat from face to face and frame to
// frame, so the answers for the last few textures are kept until the pages
// are loaded again.
class TextureMemo {
public:
    struct Texels {
        bool opaque = false;
        uint64_t openBlocks = ~uint64_t(0);
        uint64_t drawnRows = ~uint64_t(0);
        // Null where not known; the memo's own, until another texture
        // takes its place.
        const uint64_t* drawnColumns = nullptr;
    };

    const Texels& of(const RasterTexture& tex, const RasterTexture& patch)
    {
        // A reload may put other texels at the same addresses.
        if (generation_ != PMGeneration) {
            std::fill(std::begin(keys_), std::end(keys_), Key{});
            generation_ = PMGeneration;
        }
        // A frame draws a few dozen textures: with one slot each, enough of
        // them shared a slot to be scanned again every frame.
        Key* set = keys_ + size_t(HashAddresses(tex.tex, patch.tex) >> 58) * kWays;
        const int size = tex.nu * tex.nv;
        ++clock_;
        Key* victim = set;
        for (size_t i = 0; i < kWays; i++) {
            Key& k = set[i];
            if (k.tex == tex.tex && k.patch == patch.tex && k.size == size) {
                k.used = clock_;
                return k.texels;
            }
            if (k.used < victim->used)
                victim = &k;
        }
        *victim = Key{tex.tex, patch.tex, size, Scan(tex, patch, columns_[victim - keys_]), clock_};
        return victim->texels;
    }

private:
    struct Key {
        const byte* tex = nullptr;
        const byte* patch = nullptr;
        int size = 0;
        Texels texels;
        uint64_t used = 0;  // clock of its last use; the least recent goes
    };
    // 64 sets (the hash's top 6 bits) of a few keys. What each lookup reads
    // and writes lies together, the keys' drawn columns apart after it: a
    // frame looks up a texture for every face.
    static constexpr size_t kSets = 64, kWays = 4;
    uint32_t generation_ = PMGeneration - 1;
    uint64_t clock_ = 0;
    Key keys_[kSets * kWays];
    uint64_t columns_[kSets * kWays][64];

    static Texels Scan(const RasterTexture& tex, const RasterTexture& patch, uint64_t (&columns)[64])
    {
        const int n = tex.nu * tex.nv;
        if (!tex.tex || n <= 0)
            return Texels{};
        bool hole = false;
        if (patch.tex) {
            for (int i = 0; i < n; i++)
                hole |= (tex.tex[i] & patch.tex[i]) == 255;
        } else {
            hole = std::memchr(tex.tex, 255, static_cast<size_t>(n)) != nullptr;
        }
        if (!hole)
            return Texels{true};
        Texels t{false, RasterOpenBlocks(tex, patch)};
        if (RasterDrawnColumns(tex, patch, columns)) {
            t.drawnColumns = columns;
            t.drawnRows = RasterDrawnRows(columns);
        }
        return t;
    }
} texelMemo;

// The lit faces' texel words, kept from frame to frame until the pages are
// loaded again.
RasterWordMemo& WordMemo()
{
    static RasterWordMemo memo;
    static uint32_t generation = PMGeneration - 1;
    if (generation != PMGeneration) {
        memo.clear();
        generation = PMGeneration;
    }
    return memo;
}

// The screen box of a polygon's vertices.
struct ScreenBox {
    int minX, maxX, minY, maxY;
};
inline ScreenBox BoxOf(const RasterVertex* v, int n)
{
    ScreenBox b{v[0].x, v[0].x, v[0].y, v[0].y};
    for (int i = 1; i < n; i++) {
        b.minX = std::min(b.minX, v[i].x);
        b.maxX = std::max(b.maxX, v[i].x);
        b.minY = std::min(b.minY, v[i].y);
        b.maxY = std::max(b.maxY, v[i].y);
    }
    return b;
}

// Widens the stretches kept for what over every row a polygon may touch.
void KeepBounds(const RasterVertex* v, int n, RasterCoverage& c, RasterCoverage::Keeps what)
{
    const ScreenBox b = BoxOf(v, n);
    const int minY = std::max(b.minY, 0), maxY = std::min(b.maxY, c.height());
    for (int y = minY; y < maxY; y++)
        c.keep(y, b.minX, b.maxX, what);
}

// Widens the stretches kept for what over what a face with holes may draw:
// only its texture's open blocks need keeping. Each row is bounded by where the pixels'
// u and v (u / depth over 1 / depth, linear along the rows and edges) can
// lie inside the open blocks' box: every bound is taken over the rows
// around it and widened by more than a run, since a run of pixels is drawn
// or skipped whole between values at its ends. Faces too small to gain, or
// whose texture may repeat across them, keep their whole bounds.
void KeepOpenBounds(const RasterVertex* v, int n, uint64_t openBlocks, int nu, int nv, RasterCoverage& c,
                    RasterCoverage::Keeps what)
{
    if (openBlocks == 0)
        return;  // draws nothing, needs nothing kept
    const auto [minX, maxX, minY, maxY] = BoxOf(v, n);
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
        KeepBounds(v, n, c, what);
        return;
    }
    const double uLo = buLo * (nu / 8) - 1.0, uHi = (buHi + 1) * (nu / 8) + 1.0;
    const double vLo = bvLo * (nv / 8) - 1.0, vHi = (bvHi + 1) * (nv / 8) + 1.0;
    constexpr double kMargin = 12;  // more than a run
    const int fromY = std::max(minY, 0), toY = std::min(maxY, c.height());
    if (fromY >= toY)
        return;
    // The bounds worked out: u's (0 and 1), v's (2 and 3) or both.
    const int kFrom = boundU ? 0 : 2, kTo = boundV ? 4 : 2;
    // The edges that cross rows, in order, with their ends' values as the
    // walk below takes them (differences of whole numbers are exact either
    // way), so each line does only its own arithmetic.
    struct Edge {
        double yLo, yHi, ay, dy, ax, dx, a[3], d[3];
    };
    static std::vector<Edge> edges;
    edges.clear();
    for (int i = 0; i < n; i++) {
        const RasterVertex& a = v[i];
        const RasterVertex& b = v[i + 1 < n ? i + 1 : 0];
        if (a.y == b.y)
            continue;
        edges.push_back({static_cast<double>(std::min(a.y, b.y)),
                         static_cast<double>(std::max(a.y, b.y)),
                         static_cast<double>(a.y),
                         static_cast<double>(b.y) - a.y,
                         static_cast<double>(a.x),
                         static_cast<double>(b.x) - a.x,
                         {a.uiz, a.viz, a.iz},
                         {static_cast<double>(b.uiz) - a.uiz, static_cast<double>(b.viz) - a.viz,
                          static_cast<double>(b.iz) - a.iz}});
    }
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
        for (const Edge& e : edges) {
            if (Y < e.yLo || Y > e.yHi)
                continue;
            const double t = (Y - e.ay) / e.dy;
            const double x = e.ax + t * e.dx;
            const double at[3] = {e.a[0] + t * e.d[0], e.a[1] + t * e.d[1], e.a[2] + t * e.d[2]};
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
        for (int k = kFrom; k < kTo; k++) {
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
        const Span* around = &lines[static_cast<size_t>(y - fromY)];  // lines y - 1 to y + 2
        for (int k = kFrom; k < kTo; k++) {
            double lo = 1e30, hi = -1e30;
            for (int line = 0; line < 4; line++) {
                lo = std::min(lo, around[line].lo[k]);
                hi = std::max(hi, around[line].hi[k]);
            }
            a = std::max(a, lo - kMargin);
            b = std::min(b, hi + kMargin);
        }
        if (a < b) {
            // minX <= a < b <= maxX: both in range, so floor and ceil are the
            // truncation moved by one where it went the other way.
            int from = static_cast<int>(a), to = static_cast<int>(b);
            from -= from > a;
            to += to < b;
            c.keep(y, from, to + 1, what);
        }
    }
}

// Whether a polygon's box misses the viewport or has no height: the
// raster's walk draws no row of it, and KeepBounds and KeepOpenBounds keep
// nothing of it either (so not a box ending at column 0: KeepOpenBounds may
// keep that column), its vertices in the walk's range or not.
inline bool DrawsNoRow(const RasterVertex* v, int n, const RasterViewport& view)
{
    if (n < 1)
        return false;
    const ScreenBox b = BoxOf(v, n);
    return b.minX >= view.w || b.maxX < 0 || b.minY >= view.h || b.maxY <= 0 || b.minY == b.maxY;
}

bool LitWithoutDepthTest(RasterDrawMode::e mode)
{
    return mode == RasterDrawMode::mode1_floorCeil || mode == RasterDrawMode::mode2_wallsDoorsStats ||
           mode == RasterDrawMode::mode3_wallPatches;
}

} // namespace

Full3DMode::Full3DMode()
{
    for (int i = 0; i < 256; i++)
        identityArray[i] = static_cast<uint8_t>(i);
}

vxlib::RasterTexture Full3DMode::fullLightTexture(byte*& shadetable)
{
    static byte fullLight[8 * 8] = {255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255,
                                    255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255,
                                    255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255,
                                    255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255};
    shadetable = nullptr;
    return RasterTexture(fullLight, 8, 8);
}

void Setup3DModelCameraPerspective(ModelCamera& camera)
{
    const double d = Drone::checkType(camobj) ? 0.05 : 0.5;
    camera.near = d * 0.68359375;
    camera.viewPos = vec2f(0, 0);
    camera.viewDims = vec2f(d, d * 0.5);
}

void Full3DMode::setupModel()
{
    for (ModelFace& face : model.faceVec)
        spareCorners.push_back(std::move(face.vertArr));
    model.faceVec.clear();
    if (model.vertVec.size() != numFixedVerts)
        model.vertVec.resize(numFixedVerts);

    ModelCamera camera;
    if (Drone::checkType(camobj)) {
        camera.xform = Drone::viewingXform(camobj, -1.0);
    } else {
        const Xform t = xform_translate(vec4f(viewx / 65536.0, 64 - viewy / 65536.0, 0.5, 0));
        const double roll = LevelSpec::singleton()->getRollAngle(camobj->pitchangle, Roll::world);
        const double yaw = camobj->fineangle * 360.0 / 3600.0;
        camera.xform = (t * xform_rot(roll, 0)) * xform_rot(yaw, 2);
    }
    Setup3DModelCameraPerspective(camera);

    ModelRenderInfo& ri = model.renderInfo;
    ri.camera = camera;
    ri.screen.vbuf = vbuf.start;
    ri.screen.pitch = vbuf.pitch;
    ri.screen.zbuf = screen.zbuf;
    ri.screen.zbufPitch = screen.zbufPitch;
    if (screen.h == viewheight) {
        ri.viewport.x = 0;
        ri.viewport.y = 0;
    } else {
        ri.viewport.x = viewscreenx;
        ri.viewport.y = viewscreeny;
    }
    ri.viewport.w = viewwidth;
    ri.viewport.h = viewheight;
    ri.frameId = 1;
    ri.shadetable = &VBufLightTable[0][0];
    ri.planeEps = 0.01;
    ri.useOrtho = false;
    ri.backFacesEnable = false;
}

void Full3DMode::drawTiles()
{
    static lighting::TileTracer tracer;
    static lighting::TilePosSet tiles;
    tracer.setMapData(nullptr, &tilemap[0][0], nullptr, &allowvismap[0][0]);
    tiles.reset();
    if (Drone::checkType(camobj))
        tracer.vis(Drone::viewPos(camobj), tiles);
    else
        tracer.vis(vec2f(viewx / 65536.0, viewy / 65536.0), camobj->angle, 90, tiles);

    setupModel();
    for (int i = tiles.count() - 1; i >= 0; i--)
        getTileFaces(tiles.at(i));
    getPushwallFaces();
    getObjectFaces();
    if (SunkFloor::enabled() && gamestate.weapon != -1)
        getPlayerWeaponFaces();
    renderModel();
}

void Full3DMode::renderModel()
{
    ModelRenderInfo& ri = model.renderInfo;
    Raster raster;
    raster.screen = ri.screen;
    raster.viewport = ri.viewport;
    ri.setupXforms(model.xform);
    prepared.clear();
    polygons.clear();
    for (ModelFace& face : model.faceVec) {
        // Made and filled in place: copied whole from a temporary or once
        // prepared, the record was read back in wide pieces just after its
        // fields' narrow stores.
        const size_t first = polygons.size();
        Prepared& p = prepared.emplace_back(raster, first, 0);
        if (model.prepareFace(face, p.raster, polygons))
            p.count = static_cast<int>(polygons.size() - first);
        else
            prepared.pop_back();
    }
    for (Prepared& p : prepared) {
        p.raster.vertexs = polygons.data() + p.first;
        p.raster.numVertexs = p.count;
    }

    // Painted in list order each lit face that does not test depth covers
    // what came before it, so the faces before the first depth-tested one
    // come out the same drawn nearest first, each pixel once: the opaque
    // ones first, then the sky into what they left open, then those with
    // holes in list order wherever no later opaque face covers them. Depth
    // is kept only where a depth-tested face (objects, push wall, weapon)
    // may look at it, owners only where a face with holes may.
    size_t lead = 0;
    while (lead < prepared.size() && lead < 65535 && LitWithoutDepthTest(prepared[lead].raster.drawMode))
        lead++;
    coverage.reset(ri.viewport.w, ri.viewport.h);
    // The shade tables may change from frame to frame (blinking lights):
    // each checked once a frame.
    static RasterWideShades wideShade;
    wideShade.newFrame();
    RasterWordMemo& wordMemo = WordMemo();
    // The faces' drawn columns, copied: a later face may take the memo's
    // place of an earlier one's texture before that face is drawn.
    static std::vector<std::array<uint64_t, 64>> drawnColumns;
    if (drawnColumns.size() < prepared.size())
        drawnColumns.resize(prepared.size());
    for (size_t i = 0; i < prepared.size(); i++) {
        Raster& r = prepared[i].raster;
        // A leading face the walk gives no row (off the view, or flat) draws
        // and keeps nothing: left in neither pass, its number still its own.
        if (i < lead && DrawsNoRow(r.vertexs, r.numVertexs, r.viewport))
            continue;
        const bool patched = r.drawMode == RasterDrawMode::mode3_wallPatches ||
                             r.drawMode == RasterDrawMode::mode7_wallPatchesShadeOnly;
        const TextureMemo::Texels& texels = texelMemo.of(r.texture, patched ? r.patchTexture : RasterTexture());
        r.openBlocks = texels.openBlocks;
        r.drawnRows = texels.drawnRows;
        r.drawnColumns = nullptr;
        if (texels.drawnColumns) {  // known only for textures with holes
            std::copy(texels.drawnColumns, texels.drawnColumns + 64, drawnColumns[i].begin());
            r.drawnColumns = drawnColumns[i].data();
        }
        if (RasterDrawMode::shadesByWords(r.drawMode)) {
            r.shadeRows = wideShade.of(r.shadetable);
            r.wordMemo = &wordMemo;
        }
        if (i < lead) {
            r.coverage = &coverage;
            r.owner = static_cast<uint16_t>(i + 1);
            r.pass = texels.opaque ? RasterPass::front : RasterPass::behind;
        }
        // A face with holes drawn behind reads the owners, and writes depth
        // where it draws for the depth-tested faces; those read it.
        if (!texels.opaque && (i >= lead || r.pass == RasterPass::behind))
            KeepOpenBounds(r.vertexs, r.numVertexs, texels.openBlocks, r.texture.nu, r.texture.nv, coverage,
                           i < lead ? RasterCoverage::owners : RasterCoverage::depth);
        else if (i >= lead)
            KeepBounds(r.vertexs, r.numVertexs, coverage, RasterCoverage::depth);
    }
    for (size_t i = lead; i-- > 0;)
        if (prepared[i].raster.pass == RasterPass::front)
            prepared[i].raster.drawPoly();
    // No face reads depth before the depth-tested ones, and each opaque face
    // wrote it wherever it covered a kept pixel: only the rest is cleared,
    // before the faces with holes write theirs.
    coverage.clearUncoveredKept(ri.screen.zbuf + ri.viewport.y * ri.screen.zbufPitch + ri.viewport.x,
                                ri.screen.zbufPitch);
    SkyDeferral::fill(&coverage);
    for (size_t i = 0; i < lead; i++)
        if (prepared[i].raster.pass == RasterPass::behind)
            prepared[i].raster.drawPoly();
    for (size_t i = lead; i < prepared.size(); i++)
        prepared[i].raster.drawPoly();
}

void Full3DMode::addTileFace(Point4f* corners, int* vertIndices, double* us, double* vs, RasterTexture texture,
                             RasterTexture patchTexture, RasterTexture lightmapTexture, Point4f normal,
                             RasterDrawMode::e drawMode, byte* shadetable)
{
    std::vector<ModelFaceVert> vertArr;
    if (!spareCorners.empty()) {
        vertArr = std::move(spareCorners.back());
        spareCorners.pop_back();
    }
    vertArr.resize(4);
    for (int i = 0; i < 4; i++) {
        const int index = vertIndices[i];
        vertArr[i] = ModelFaceVert{index, us[i], vs[i]};
        if (index >= static_cast<int>(model.vertVec.size()))
            model.vertVec.resize(index + 1);
        model.vertVec[index] = ModelVert(corners[i]);
    }
    // Every field given, so the face is not first cleared.
    model.faceVec.emplace_back(std::move(vertArr), texture, patchTexture, lightmapTexture,
                               Plane4f{{corners[0], normal}}, &model, drawMode, uint8_t(0), shadetable);
}
