// Hot path: vis() runs every frame and allocates nothing once the shadow
// wedge vector has grown to its largest size.
#include "lighting/lt_tilevis.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "engine/tq_quit.h"
#include "lighting/lt_world.h"

namespace lighting {

using vxlib::Point2f;
using vxlib::Point2i;
using vxlib::vec2f;
using vxlib::vec2i;

namespace {

Point2f cornerOffset(int c)
{
    return vec2f(double(c & 1), double(c >> 1));
}

int signOf(int v)
{
    return (v > 0) - (v < 0);
}

} // namespace

// --- TilePosSet ----------------------------------------------------------

void TilePosSet::add(const Point2i& p)
{
    if (posArrUsed < TileVisConstants::lineVisTiles)
        posArr[posArrUsed++] = p;
    if (tilePosInMap(p))
        vis[tilePosToNum(p)] = true;
}

bool TilePosSet::has(const Point2i& p) const
{
    return tilePosInMap(p) && vis[tilePosToNum(p)];
}

void TilePosSet::reset()
{
    posArrUsed = 0;
    std::memset(vis, 0, sizeof(vis));
}

// --- Wedges --------------------------------------------------------------

VisFrustum::VisFrustum(const Point2f& start, const Point2f& tile) : startPos(start)
{
    // Silhouette corners (left, right) by where the sight point lies against
    // the tile: row by y, column by x (beyond, within, before).
    static const int corners[3][3][2] = {
        {{1, 2}, {1, 0}, {3, 0}},
        {{0, 2}, {0, 0}, {3, 1}},
        {{0, 3}, {2, 3}, {2, 1}},
    };
    auto classify = [](double t, double s) { return t > s ? 0 : s < t + 1 ? 1 : 2; };
    const int col = classify(tile.v[0], start.v[0]);
    const int row = classify(tile.v[1], start.v[1]);
    VisFrustumFace* faces[2] = {&leftFace, &rightFace};
    for (int i = 0; i < 2; i++) {
        const int c = corners[row][col][i];
        const Point2f f = cornerOffset(c);
        const Point2f g = cornerOffset(3 - c);
        const Point2f o = tile + f;
        const Point2f n = vxlib::vec_rot90(o - start) * double(2 * i - 1);
        faces[i]->plane = vxlib::vec_pair(o, n);
        faces[i]->planeIn = vxlib::vec_pair(o - f, n);
        faces[i]->planeOut = vxlib::vec_pair(o - g, n);
    }
    updateConvexOut();
}

VisFrustum::VisFrustum(const Point2f& start, double viewAngle, double fovAngle) : startPos(start)
{
    VisFrustumFace* faces[2] = {&leftFace, &rightFace};
    for (int i = 0; i < 2; i++) {
        double a = i == 0 ? viewAngle + fovAngle / 2 : viewAngle - fovAngle / 2;
        while (a < 0)
            a += 360;
        while (a >= 360)
            a -= 360;
        const double r = a * M_PI / 180;
        const Point2f d = vec2f(std::cos(r), -std::sin(r));
        const Point2f n = vxlib::vec_rot90(d) * double(1 - 2 * i);
        const Point2f o = start + d;
        const Point2f s = vec2f(n.v[0] > 0 ? 1.0 : -1.0, n.v[1] > 0 ? 1.0 : -1.0);
        faces[i]->plane = vxlib::vec_pair(o, n);
        faces[i]->planeIn = vxlib::vec_pair(o - s, n);
        faces[i]->planeOut = vxlib::vec_pair(o + s, n);
    }
    convexOut = false;
}

bool VisFrustum::pointIsIn(const Point2f& p) const
{
    return convexOut ? leftFace.pointIsIn(p) && rightFace.pointIsIn(p)
                     : leftFace.pointIsIn(p) || rightFace.pointIsIn(p);
}

bool VisFrustum::tileIsOut(const Point2f& t) const
{
    return convexOut ? leftFace.tileIsOut(t) || rightFace.tileIsOut(t)
                     : leftFace.tileIsOut(t) && rightFace.tileIsOut(t);
}

void VisFrustum::updateConvexOut()
{
    convexOut = vxlib::vec2_cross(leftFace.normal(), rightFace.normal()) < 0;
}

bool VisFrustum::extend(const VisFrustum& other)
{
    const bool a = pointIsIn(other.leftFace.origin());
    const bool b = pointIsIn(other.rightFace.origin());
    const bool c = other.pointIsIn(leftFace.origin());
    const bool d = other.pointIsIn(rightFace.origin());
    if (!a && c) {
        leftFace = other.leftFace;
        updateConvexOut();
    }
    if (!b && d) {
        rightFace = other.rightFace;
        updateConvexOut();
    }
    return !(a && b && c && d);
}

bool VisFrustum::extend(const Point2i& tile)
{
    return extend(VisFrustum(startPos, vxlib::vec2i_float(tile)));
}

// --- Shadows of a sweep --------------------------------------------------

void BlockedVis::reset(const Point2f& start)
{
    startPos = start;
    startTilePos = vxlib::vec_int(start);
    visFrustums.clear();
    complete = false;
}

void BlockedVis::addShadowOf(const Point2i& t)
{
    const Point2f tf = vxlib::vec2i_float(t);
    int noted[2];
    int numNoted = 0;
    for (int i = 0; i < int(visFrustums.size()) && numNoted < 2; i++) {
        VX_ASSERT(!visFrustums[i].tileIsIn(tf));
        if (!visFrustums[i].tileIsOut(tf))
            noted[numNoted++] = i;
    }
    if (numNoted == 0) {
        visFrustums.emplace_back(startPos, tf);
        return;
    }
    if (numNoted == 1) {
        if (visFrustums[noted[0]].extend(t))
            return;
    } else {
        VisFrustum& first = visFrustums[noted[0]];
        if (first.extend(t) && first.extend(visFrustums[noted[1]])) {
            std::swap(visFrustums[noted[1]], visFrustums.back());
            visFrustums.pop_back();
            return;
        }
    }
    visFrustums.clear();
    complete = true;
}

bool TilePosDistLessThan::operator()(const Point2i& a, const Point2i& b) const
{
    const int da = std::abs(a.v[0] - start.v[0]) + std::abs(a.v[1] - start.v[1]);
    const int db = std::abs(b.v[0] - start.v[0]) + std::abs(b.v[1] - start.v[1]);
    return da < db;
}

// --- Tracer --------------------------------------------------------------

void TileTracer::setMapData(const unsigned short* floorceilmap_, const unsigned char* tilemap_,
                            const unsigned char* pmpageflagsarr_, const unsigned char* allowvismap_)
{
    floorceilmap = floorceilmap_;
    tilemap = tilemap_;
    pmpageflagsarr = pmpageflagsarr_;
    allowvismap = allowvismap_;
}

bool TileTracer::tileIsSolid(const Point2i& p) const
{
    return lighting::tileIsSolid(tilemap, p);
}

bool TileTracer::tileAllowVis(const Point2i& p) const
{
    return allowvismap && allowvismap[reverseTileNum(tilePosToNum(p))] != 0;
}

bool TileTracer::isSolidCeil(int tileNum) const
{
    if (!floorceilmap)
        return false;
    const int c = floorceilmap[tileNum] >> 8;
    return c != 0 && !(pmpageflagsarr && (pmpageflagsarr[c] & 1));
}

bool TileTracer::isSolidCeil(const Point2i& p) const
{
    return isSolidCeil(tilePosToNum(p));
}

bool TileTracer::isTileBlocked(const Point2i& p) const
{
    return !vxlib::box_test(box, p) || tileIsSolid(p);
}

// A sight point on the 1/65536 grid (the player's always is) makes every
// shadow test of a sweep exact: an edge's corner is a tile corner and its
// normal a corner minus the sight point, a multiple of 2^-16 under 2^7; a
// tile's corner minus the edge's is an integer under 2^8, so the products
// and their sum are exact, and so is the test's value stepped along one side
// of a ring, v0 + i dv. That changes sign once at most: the tiles a shadow
// covers there are one run, worked out at once and stepped over.
template <bool View>
void TileTracer::sweep(const Point2f& start, const VisFrustum* view, TilePosSet& tiles)
{
    VX_ASSERT(tilemap != nullptr);
    BlockedVis& bv = blockedVis;
    bv.reset(start);
    // A sight point off the map has no tile to stand on.
    if (!(start.v[0] >= 0 && start.v[1] >= 0) || !tilePosInMap(bv.startTilePos))
        return;
    tiles.add(bv.startTilePos);
    const double gx = start.v[0] * 65536, gy = start.v[1] * 65536;
    const bool onGrid = gx == std::floor(gx) && gy == std::floor(gy);
    constexpr int kRunSideMin = 8;

    for (int len = 1; len < MapConstants::size && !bv.complete; len++) {
        const int countBefore = tiles.count();
        for (int q = 0; q < 4 && !bv.complete; q++) {
            Point2i t = bv.startTilePos + vxlib::vec_rot_quadrant(vec2i(len, 0), q);
            const Point2i step = vxlib::vec_rot_quadrant(vec2i(-1, 1), q);
            // Short sides cost less tile by tile than their runs do.
            if (onGrid && len >= kRunSideMin) {
                sweepSide<View>(t, step, len, view, tiles);
                continue;
            }
            for (int i = 0; i < len && !bv.complete; i++, t = t + step) {
                if (!tilePosInMap(t))
                    continue;
                // Most tiles a sweep passes lie in a shadow already, solid
                // or not, and then add nothing: asked first, before the map.
                if (bv.tileIsIn(t))
                    continue;
                passTile<View>(t, view, tiles);
            }
        }
        if (View && tiles.count() == countBefore)
            break;
    }
}

// One side of a ring, tiles t0 + i step for i below len, as the plain loop
// above takes them, but the tiles in a shadow (which add nothing) skipped a
// run at a time.
template <bool View>
void TileTracer::sweepSide(Point2i t0, Point2i step, int len, const VisFrustum* view, TilePosSet& tiles)
{
    BlockedVis& bv = blockedVis;
    bool runs = coverSide(t0, step, len);
    for (int i = 0; i < len; i++) {
        // The first tile from i in no shadow.
        for (bool moved = runs; moved;) {
            moved = false;
            for (int k = 0; k < numCovered; k++)
                if (covered[k].from <= i && i <= covered[k].to) {
                    i = covered[k].to + 1;
                    moved = true;
                }
        }
        if (i >= len)
            return;
        const Point2i t = vec2i(t0.v[0] + i * step.v[0], t0.v[1] + i * step.v[1]);
        if (!tilePosInMap(t) || (!runs && bv.tileIsIn(t)))
            continue;
        if (passTile<View>(t, view, tiles)) {
            if (bv.complete)
                return;
            runs = coverSide(t0, step, len);
        }
    }
}

// A tile of the map that no shadow covers: a solid one casts its shadow
// (true), another is listed unless outside the view.
template <bool View>
inline bool TileTracer::passTile(const Point2i& t, const VisFrustum* view, TilePosSet& tiles)
{
    if (tileIsSolid(t) && !(View && tileAllowVis(t))) {
        blockedVis.addShadowOf(t);
        return true;
    }
    if (!(View && view->tileIsIn(vxlib::vec2i_float(t))))
        tiles.add(t);
    return false;
}

namespace {

// The i in [0, last] where v0 + i dv < 0 (all exact): from 0 to `to`, or
// from `from` to last (from > to when none). Where the sign changes inside,
// the quotient of two such values rounds to the right side of any integer
// (their units cancel and both are under 2^53 units), and lies in [0, last].
inline void RunBelowZero(double v0, double dv, int last, int& from, int& to)
{
    const double vLast = v0 + last * dv;
    from = 0, to = last;
    if (v0 < 0 && vLast < 0)
        return;
    if (v0 >= 0 && vLast >= 0) {
        from = last + 1;
    } else if (v0 < 0) {  // dv > 0: below while i < -v0 / dv
        const double q = -v0 / dv;
        const int whole = static_cast<int>(q);
        to = whole + (whole < q) - 1;
    } else {  // dv < 0: below once i > v0 / -dv
        from = static_cast<int>(v0 / -dv) + 1;
    }
}

} // namespace

// The runs of i in [0, len) whose tiles lie in a shadow; false when there
// may be more than `covered` holds. An edge's test (t - o) . n < 0 is
// v0 + i dv < 0 there: all, none, or a run from one end.
bool TileTracer::coverSide(Point2i t0, Point2i step, int len)
{
    numCovered = 0;
    if (blockedVis.visFrustums.size() > kMaxRuns / 2)
        return false;
    const int last = len - 1;
    const Point2f t0f = vxlib::vec2i_float(t0), stepf = vxlib::vec2i_float(step);
    for (const VisFrustum& w : blockedVis.visFrustums) {
        int from[2], to[2];
        const VisFrustumFace* faces[2] = {&w.leftFace, &w.rightFace};
        for (int k = 0; k < 2; k++) {
            const vxlib::PointPair2f& p = faces[k]->planeIn;
            const double v0 = vxlib::vec_planedot(t0f, p);
            const double dv = vxlib::vec_dot(stepf, p.p[1]);
            RunBelowZero(v0, dv, last, from[k], to[k]);
        }
        if (w.convexOut) {
            const int a = std::max(from[0], from[1]), b = std::min(to[0], to[1]);
            if (a <= b)
                covered[numCovered++] = {a, b};
        } else {
            for (int k = 0; k < 2; k++)
                if (from[k] <= to[k])
                    covered[numCovered++] = {from[k], to[k]};
        }
    }
    return true;
}

void TileTracer::vis(const Point2f& start, TilePosSet& tiles)
{
    sweep<false>(start, nullptr, tiles);
}

void TileTracer::vis(const Point2f& start, double viewAngle, double fovAngle, TilePosSet& tiles)
{
    const VisFrustum view(start, viewAngle, fovAngle);
    sweep<true>(start, &view, tiles);
}

void TileTracer::recomputeNeigh(const Point2i& start, const Point2i& end)
{
    // Minor, diagonal and major steps by (sx > 0) + 2 (sy > 0) + 4 (x major).
    static const struct Triples {
        Point2i t[8][3];
        Triples()
        {
            for (int k = 0; k < 8; k++) {
                const int sx = (k & 1) ? 1 : -1, sy = (k & 2) ? 1 : -1;
                const bool xMajor = (k & 4) != 0;
                t[k][0] = xMajor ? vec2i(0, sy) : vec2i(sx, 0);
                t[k][1] = vec2i(sx, sy);
                t[k][2] = xMajor ? vec2i(sx, 0) : vec2i(0, sy);
            }
        }
    } triples;

    const Point2i lo = vec2i(std::min(start.v[0], end.v[0]), std::min(start.v[1], end.v[1]));
    const Point2i hi = vec2i(std::max(start.v[0], end.v[0]) + 1, std::max(start.v[1], end.v[1]) + 1);
    box = vxlib::vec_pair(lo, hi);
    target = end;
    isOctant = isDiagonal = isAxial = false;
    const int dx = end.v[0] - start.v[0], dy = end.v[1] - start.v[1];
    const int sx = signOf(dx), sy = signOf(dy);
    if (dx == 0 && dy == 0)
        return;
    if (dx == 0 || dy == 0) {
        neigh[0] = vec2i(sx, sy);
        isAxial = true;
    } else if (std::abs(dx) == std::abs(dy)) {
        neigh[0] = vec2i(sx, 0);
        neigh[1] = vec2i(0, sy);
        neigh[2] = vec2i(sx, sy);
        neigh[3] = vec2i(sx, 0);
        neigh[4] = vec2i(0, sy);
        neigh[5] = vec2i(0, 0);
        isDiagonal = true;
    } else {
        const int k = (sx > 0) + 2 * (sy > 0) + 4 * (std::abs(dx) > std::abs(dy));
        for (int i = 0; i < 3; i++)
            neigh[i] = triples.t[k][i];
        neigh[3] = neigh[0];
        neigh[4] = -neigh[0];
        neigh[5] = vec2i(0, 0);
        isOctant = true;
    }
}

bool TileTracer::handleDrawDot(const Point2i& p, TilePosSet& tiles)
{
    if (isAxial) {
        if (!isTileBlocked(p))
            tiles.add(p);
        if (p != target) {
            const Point2i q = p + neigh[0];
            if (isTileBlocked(q))
                return true;
            tiles.add(q);
        }
    } else if (isOctant || isDiagonal) {
        for (int k = 3; k < 6; k++) {
            const Point2i q = p + neigh[k];
            if (!isTileBlocked(q))
                tiles.add(q);
        }
        if (p != target) {
            const bool b0 = isTileBlocked(p + neigh[0]);
            const bool b1 = isTileBlocked(p + neigh[1]);
            const bool b2 = isTileBlocked(p + neigh[2]);
            if (isOctant ? b2 && (b0 || b1) : b2 || (b0 && b1))
                return true;
        }
    } else if (!isTileBlocked(p)) {
        tiles.add(p);
    }
    return false;
}

bool TileTracer::drawLine(const Point2i& start, const Point2i& end, TilePosSet& tiles)
{
    // Walked downwards in y; the neighbour steps still point from start to end.
    const bool swap = end.v[1] < start.v[1];
    const Point2i& a = swap ? end : start;
    const Point2i& b = swap ? start : end;
    int x = a.v[0], y = a.v[1];
    int dx = b.v[0] - a.v[0];
    const int dy = b.v[1] - a.v[1];
    int xstep = 1;
    if (!(dx > 0)) {
        xstep = -1;
        dx = -dx;
    }
    if (handleDrawDot(vec2i(x, y), tiles))
        return true;
    if (dy < dx) {
        int err = 2 * dy - dx;
        for (int i = 0; i < dx; i++) {
            if (err >= 0) {
                y += 1;
                err += 2 * dy - 2 * dx;
            } else {
                err += 2 * dy;
            }
            x += xstep;
            if (handleDrawDot(vec2i(x, y), tiles))
                return true;
        }
    } else {
        int err = 2 * dx - dy;
        for (int i = 0; i < dy; i++) {
            if (err >= 0) {
                x += xstep;
                err += 2 * dx - 2 * dy;
            } else {
                err += 2 * dx;
            }
            y += 1;
            if (handleDrawDot(vec2i(x, y), tiles))
                return true;
        }
    }
    return false;
}

bool TileTracer::visLine(const Point2i& start, const Point2i& end, TilePosSet& tiles)
{
    if (!tilePosInMap(start) || !tilePosInMap(end))
        return false;
    if (tileIsSolid(start) || tileIsSolid(end))
        return false;
    recomputeNeigh(start, end);
    return !drawLine(start, end, tiles);
}

bool TileTracer::visBox(const Point2i& start, const vxlib::Point3f& dir, int size, TilePosSet& tiles)
{
    const int mx = dir.v[0] > 0 ? 1 : -1, my = dir.v[1] > 0 ? 1 : -1;
    const Point2i stepAlong = vec2i(0, my), stepAcross = vec2i(mx, 0), diag = vec2i(mx, -my);
    bool openCeil = false;
    Point2i edge = start;
    for (int i = 0; i < 2 * size - 1; i++) {
        const int len = i < size ? i + 1 : 2 * size - i - 1;
        bool any = false;
        Point2i p = edge;
        for (int j = 0; j < len; j++, p = p + diag) {
            if (!tilePosInMap(p) || tileIsSolid(p))
                continue;
            tiles.add(p);
            any = true;
            if (!isSolidCeil(p))
                openCeil = true;
        }
        if (!any)
            break;
        edge = edge + (i < size - 1 ? stepAlong : stepAcross);
    }
    return openCeil;
}

bool checkAreaDir(const Point2i& start, const Point2i& p, const vxlib::Point3i& areaDir)
{
    const int dx = p.v[0] - start.v[0], dy = p.v[1] - start.v[1];
    const int adx = std::abs(dx), ady = std::abs(dy);
    const int ax = std::abs(areaDir.v[0]), ay = std::abs(areaDir.v[1]), az = std::abs(areaDir.v[2]);
    if (areaDir.v[2] != 0 && ax == 1 && ay == 1 && (adx > az || ady > az))
        return false;
    if ((areaDir.v[0] != 0 && dx * areaDir.v[0] < 0) || (areaDir.v[1] != 0 && dy * areaDir.v[1] < 0))
        return false;
    if (ax > ay)
        return !(adx > ax || ady > ax || ady > adx + 1);
    if (ay > ax)
        return !(adx > ay || ady > ay || adx > ady + 1);
    return true;
}

bool TileTracer::floodArea(const Point2i& start, const Point2i& pos, const vxlib::Point3i& areaDir,
                           bool earlyRtn, TilePosSet& tiles)
{
    static TilePosSet lineScratch;  // the flood only asks whether a line is clear
    static const Point2i steps[4] = {vec2i(1, 0), vec2i(0, 1), vec2i(-1, 0), vec2i(0, -1)};

    tiles.add(pos);
    if (earlyRtn && !isSolidCeil(pos))
        return true;
    const Point2i away = vxlib::vec_sign(pos - start);
    for (const Point2i& e : steps) {
        if (vxlib::vec_dot(away, e) < 0)
            continue;
        const Point2i q = pos + e;
        if (!checkAreaDir(start, q, areaDir) || !tilePosInMap(q) || tileIsSolid(q) || tiles.has(q))
            continue;
        if (lineScratch.count() == TileVisConstants::lineVisTiles)
            lineScratch.reset();
        if (!visLine(start, q, lineScratch))
            continue;
        if (floodArea(start, q, areaDir, earlyRtn, tiles))
            return true;
    }
    return false;
}

bool TileTracer::visArea(const Point2i& start, const vxlib::Point3i& areaDir, bool earlyRtn, TilePosSet& tiles)
{
    if (!tilePosInMap(start))
        return false;
    if (floodArea(start, start, areaDir, earlyRtn, tiles))
        return true;
    if (earlyRtn)
        return false;
    static Point2i sorted[TileVisConstants::lineVisTiles];
    const int n = tiles.count();
    std::copy(tiles.posArr, tiles.posArr + n, sorted);
    std::sort(sorted, sorted + n, TilePosDistLessThan(start));
    tiles.reset();
    bool openCeil = false;
    for (int i = 0; i < n; i++) {
        tiles.add(sorted[i]);
        if (!isSolidCeil(sorted[i]))
            openCeil = true;
    }
    return openCeil;
}

// --- Self-test -----------------------------------------------------------

namespace test {

#define VIS_CHECK(cond) ((cond) ? (void)0 : VantorAssertFail(#cond, __FILE__, __LINE__))

void visFrustumCheck()
{
    VisFrustum f(vec2f(0.5, 0.5), vec2f(1.0, 1.0));
    VIS_CHECK(f.pointIsIn(vec2f(2.0, 2.0)));
    VIS_CHECK(!f.pointIsIn(vec2f(1.0, 0.5)));
    VIS_CHECK(f.tileIsIn(vec2f(2.0, 2.0)));
    VIS_CHECK(!f.tileIsIn(vec2f(1.0, 0.0)));
    VIS_CHECK(!f.tileIsIn(vec2f(2.0, 0.0)));
    VIS_CHECK(!f.tileIsIn(vec2f(2.0, 1.0)));
    VIS_CHECK(!f.tileIsIn(vec2f(0.0, 1.0)));
    VIS_CHECK(!f.tileIsIn(vec2f(0.0, 2.0)));
    VIS_CHECK(!f.tileIsIn(vec2f(1.0, 2.0)));
    VIS_CHECK(f.tileIsOut(vec2f(3.0, 0.0)));
    VIS_CHECK(f.tileIsOut(vec2f(0.0, 3.0)));
    VIS_CHECK(!f.tileIsOut(vec2f(1.0, 0.0)));
    VIS_CHECK(!f.tileIsOut(vec2f(2.0, 1.0)));
    VIS_CHECK(!f.tileIsOut(vec2f(0.0, 1.0)));
    VIS_CHECK(!f.tileIsOut(vec2f(1.0, 2.0)));
    VIS_CHECK(f.extend(VisFrustum(vec2f(0.5, 0.5), vec2f(1.0, 0.0))));
    VIS_CHECK(f.pointIsIn(vec2f(2.0, 0.0)));
    VIS_CHECK(f.pointIsIn(vec2f(2.0, 1.0)));
    VIS_CHECK(f.pointIsIn(vec2f(2.0, 2.0)));
    VIS_CHECK(!f.pointIsIn(vec2f(0.0, 1.0)));
}

#undef VIS_CHECK

void all()
{
    visFrustumCheck();
}

} // namespace test

} // namespace lighting
