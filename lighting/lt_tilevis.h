// Tile visibility on the 64x64 map: the per-frame sweep of visible tiles,
// tile lines, the block swept towards a directional light and the area flood.
//
// Hot path: the sweep runs every frame. Tile lists are fixed arrays with a
// flag per tile; the only storage that grows is the shadow-wedge vector,
// which the tracer keeps between sweeps, so a frame allocates nothing once
// it has reached its largest size.
#pragma once

#include <vector>

#include "vxlib/vx_box.h"
#include "vxlib/vx_vec.h"

namespace lighting {

namespace TileVisConstants {
enum e { lineVisTiles = 4096 };
}

using Box2i = vxlib::PointPair2i;
using Plane2f = vxlib::PointPair2f;  // origin, normal

// Tile positions in the order they were added, with a flag per tile.
class TilePosSet {
public:
    TilePosSet() { reset(); }

    // A tile added twice is listed twice. Past the capacity positions are
    // no longer listed, but has() still reports them.
    void add(const vxlib::Point2i& p);
    bool has(const vxlib::Point2i& p) const;
    void reset();
    const vxlib::Point2i& at(int i) const { return posArr[i]; }
    int count() const { return posArrUsed; }

    vxlib::Point2i posArr[TileVisConstants::lineVisTiles];
    int posArrUsed = 0;
    bool vis[TileVisConstants::lineVisTiles];
};

// One edge of a wedge.
struct VisFrustumFace {
    Plane2f plane;     // the edge line through a wedge corner
    Plane2f planeIn;   // moved for the whole-tile-inside test
    Plane2f planeOut;  // moved for the whole-tile-outside test

    bool pointIsIn(const vxlib::Point2f& p) const { return vxlib::vec_planedot(p, plane) <= 0; }
    bool tileIsIn(const vxlib::Point2f& t) const { return vxlib::vec_planedot(t, planeIn) < 0; }
    bool tileIsOut(const vxlib::Point2f& t) const { return vxlib::vec_planedot(t, planeOut) > 0; }
    const vxlib::Point2f& normal() const { return plane.p[1]; }
    const vxlib::Point2f& origin() const { return plane.p[0]; }
};

// A region that cannot be seen from startPos: the shadow behind a solid tile
// (convexOut, both faces' inner sides) or everything outside a view wedge.
struct VisFrustum {
    vxlib::Point2f startPos;
    VisFrustumFace leftFace, rightFace;
    bool convexOut = false;

    VisFrustum() = default;
    // The shadow of the tile whose minimum corner is `tile`.
    VisFrustum(const vxlib::Point2f& start, const vxlib::Point2f& tile);
    // Everything outside fovAngle degrees around viewAngle (0 east, 90 north).
    VisFrustum(const vxlib::Point2f& start, double viewAngle, double fovAngle);

    bool pointIsIn(const vxlib::Point2f& p) const;
    // Here, as BlockedVis::tileIsIn, for the sweep: asked for every tile it
    // passes, solid ones too. Both sides are always taken: a branch on the
    // first side's answer is missed often.
    bool tileIsIn(const vxlib::Point2f& t) const
    {
        const bool l = leftFace.tileIsIn(t), r = rightFace.tileIsIn(t);
        return convexOut ? (l & r) : (l | r);
    }
    bool tileIsOut(const vxlib::Point2f& t) const;
    void updateConvexOut();
    // False only when the two wedges together cover every direction.
    bool extend(const VisFrustum& other);
    bool extend(const vxlib::Point2i& tile);
};

// The shadows of one sweep.
struct BlockedVis {
    vxlib::Point2f startPos;
    vxlib::Point2i startTilePos;
    std::vector<VisFrustum> visFrustums;
    bool complete = false;

    void reset(const vxlib::Point2f& start);
    // Adds the shadow of solid tile t, which lies in no shadow yet: a new
    // wedge, or those it meets widened and joined.
    void addShadowOf(const vxlib::Point2i& t);
    bool tileIsIn(const vxlib::Point2i& t) const
    {
        const vxlib::Point2f tf = vxlib::vec2i_float(t);
        for (const VisFrustum& f : visFrustums)
            if (f.tileIsIn(tf))
                return true;
        return false;
    }
};

struct TilePosDistLessThan {
    vxlib::Point2i start;
    explicit TilePosDistLessThan(const vxlib::Point2i& s) : start(s) {}
    bool operator()(const vxlib::Point2i& a, const vxlib::Point2i& b) const;
};

class TileTracer {
public:
    TileTracer() = default;

    // The tracer owns none of these; null where a map is not given.
    void setMapData(const unsigned short* floorceilmap_, const unsigned char* tilemap_,
                    const unsigned char* pmpageflagsarr_, const unsigned char* allowvismap_);

    // Full-circle sweep; a start outside the map lists nothing.
    void vis(const vxlib::Point2f& start, TilePosSet& tiles);
    // Sweep limited to a view wedge, angles in degrees.
    void vis(const vxlib::Point2f& start, double viewAngle, double fovAngle, TilePosSet& tiles);
    bool visLine(const vxlib::Point2i& start, const vxlib::Point2i& end, TilePosSet& tiles);
    bool visBox(const vxlib::Point2i& start, const vxlib::Point3f& dir, int size, TilePosSet& tiles);
    bool visArea(const vxlib::Point2i& start, const vxlib::Point3i& areaDir, bool earlyRtn, TilePosSet& tiles);

    bool tileIsSolid(const vxlib::Point2i& p) const;
    bool tileAllowVis(const vxlib::Point2i& p) const;
    bool isSolidCeil(const vxlib::Point2i& p) const;
    bool isSolidCeil(int tileNum) const;
    bool isTileBlocked(const vxlib::Point2i& p) const;

    const unsigned short* floorceilmap = nullptr;
    const unsigned char* tilemap = nullptr;
    const unsigned char* pmpageflagsarr = nullptr;
    bool isOctant = false, isDiagonal = false, isAxial = false;
    const unsigned char* allowvismap = nullptr;
    vxlib::Point2i neigh[6];
    Box2i box;
    vxlib::Point2i target;

private:
    // Tiles i from..to of one ring side, in a shadow: see sweepSide. A
    // fixed array: a side with more shadows than it holds goes tile by tile.
    struct Run {
        int from, to;
    };
    static constexpr int kMaxRuns = 32;

    template <bool View> void sweep(const vxlib::Point2f& start, const VisFrustum* view, TilePosSet& tiles);
    template <bool View>
    void sweepSide(vxlib::Point2i t0, vxlib::Point2i step, int len, const VisFrustum* view, TilePosSet& tiles);
    bool coverSide(vxlib::Point2i t0, vxlib::Point2i step, int len);
    template <bool View> bool passTile(const vxlib::Point2i& t, const VisFrustum* view, TilePosSet& tiles);
    void recomputeNeigh(const vxlib::Point2i& start, const vxlib::Point2i& end);
    bool drawLine(const vxlib::Point2i& start, const vxlib::Point2i& end, TilePosSet& tiles);
    bool handleDrawDot(const vxlib::Point2i& p, TilePosSet& tiles);
    bool floodArea(const vxlib::Point2i& start, const vxlib::Point2i& pos, const vxlib::Point3i& areaDir,
                   bool earlyRtn, TilePosSet& tiles);

    BlockedVis blockedVis;  // kept so the wedge vector keeps its storage
    Run covered[kMaxRuns];
    int numCovered = 0;
};

bool checkAreaDir(const vxlib::Point2i& start, const vxlib::Point2i& p, const vxlib::Point3i& areaDir);

namespace test {
void visFrustumCheck();
void all();
} // namespace test

} // namespace lighting
