// Blocker primitives: a parallelogram that may shadow a luxel from a light,
// a sphere that ends a point light's reach, and a back-face test for sprites.
#pragma once

#include <vector>

#include "vxlib/vx_box.h"
#include "vxlib/vx_vec.h"

namespace lighting {

struct LuxelPos;

struct BlockSurf {
    vxlib::Point3f q0;   // corner
    vxlib::Point3f n;    // unit normal; the front is where it points
    vxlib::Point3f e0;   // luxel u runs along e0
    vxlib::Point3f e1;   // luxel v runs along e1
    vxlib::Point3f b;    // light position, or direction towards it
    vxlib::AxialPointf e0a, e1a, na;
    bool axial = false;
    unsigned char* ceilTex = nullptr;  // 64x64 column-major; 255 lets light through
    bool directionalLight = false;

    BlockSurf() = default;
    BlockSurf(const vxlib::Point3f& q0_, const vxlib::Point3f& n_, const vxlib::Point3f& e0_,
              const vxlib::Point3f& e1_, const vxlib::Point3f& b_, bool axial_, unsigned char* ceilTex_,
              bool directionalLight_);

    BlockSurf flip() const;
    BlockSurf spin() const;
    void moveToTile(double x, double y);
    void moveToTile(const vxlib::Point2f& p) { moveToTile(p.v[0], p.v[1]); }
    void moveToTile(const vxlib::Point2i& p) { moveToTile(double(p.v[0]), double(p.v[1])); }
    BlockSurf movedToTile(double x, double y) const;
    BlockSurf movedToTile(const vxlib::Point2f& p) const { return movedToTile(p.v[0], p.v[1]); }
    BlockSurf movedToTile(const vxlib::Point2i& p) const { return movedToTile(double(p.v[0]), double(p.v[1])); }

    vxlib::Point3f computePointFromUV2(double a, double b, double ex) const;
    vxlib::Point3f computePointFromUV(int u, int v, double ex) const
    {
        return computePointFromUV2(u + 0.5, v + 0.5, ex);
    }
    vxlib::PointPair3f planeAt(const vxlib::Point3f& pos) const;
    bool planeTest(const vxlib::Point3f& point) const;
    bool planeTest(const BlockSurf& other) const;

    bool checkHit(const vxlib::Point3f& p, double& t0, double& t1) const;
    bool checkHit(const vxlib::Point3f& p) const
    {
        double t0, t1;
        return checkHit(p, t0, t1);
    }
};

struct BlockSphere {
    vxlib::Point3f q0;
    double r = 0;
    double rr = 0;
    bool enabled = false;

    BlockSphere() = default;
    BlockSphere(const vxlib::Point3f& q0_, double r_, bool enabled_) : q0(q0_), r(r_), rr(r_ * r_), enabled(enabled_) {}
    bool checkHit(const LuxelPos& luxelPos) const;
};

struct BlockSprite {
    vxlib::Point3f lightPos;
    bool enabled = false;
    bool lightDirectional = false;

    BlockSprite() = default;
    BlockSprite(const vxlib::Point3f& lightPos_, bool enabled_, bool lightDirectional_)
        : lightPos(lightPos_), enabled(enabled_), lightDirectional(lightDirectional_)
    {
    }
    bool checkHit(const LuxelPos& luxelPos) const;
};

struct BlockSurfSet {
    std::vector<BlockSurf> blockSurfs;
    BlockSphere blockSphere;
    BlockSprite blockSprite;

    void clear() { blockSurfs.clear(); }
    BlockSurf& getNext(const BlockSurf& blockSurf)
    {
        blockSurfs.push_back(blockSurf);
        return blockSurfs.back();
    }
    bool checkHit(const LuxelPos& luxelPos) const;
};

} // namespace lighting
