#include "lighting/lt_blocksurf.h"

#include <cmath>

#include "lighting/lt_world.h"

namespace lighting {

using vxlib::Point3f;

BlockSurf::BlockSurf(const Point3f& q0_, const Point3f& n_, const Point3f& e0_, const Point3f& e1_,
                     const Point3f& b_, bool axial_, unsigned char* ceilTex_, bool directionalLight_)
    : q0(q0_), n(n_), e0(e0_), e1(e1_), b(b_), e0a(vxlib::vec_getaxial(e0_)), e1a(vxlib::vec_getaxial(e1_)),
      na(vxlib::vec_getaxial(n_)), axial(axial_), ceilTex(ceilTex_), directionalLight(directionalLight_)
{
}

BlockSurf BlockSurf::flip() const
{
    return BlockSurf(q0 + e0, n, -e0, e1, b, axial, ceilTex, directionalLight);
}

BlockSurf BlockSurf::spin() const
{
    return BlockSurf(q0 + e0, n, e1, -e0, b, axial, ceilTex, directionalLight);
}

void BlockSurf::moveToTile(double x, double y)
{
    q0 += vxlib::vec3f(x, y, 0.0);
}

BlockSurf BlockSurf::movedToTile(double x, double y) const
{
    BlockSurf s = *this;
    s.moveToTile(x, y);
    return s;
}

Point3f BlockSurf::computePointFromUV2(double a, double b_, double ex) const
{
    return q0 + e0 * (ex * a) + e1 * (b_ * ex);
}

vxlib::PointPair3f BlockSurf::planeAt(const Point3f& pos) const
{
    return vxlib::vec_pair(q0 + pos, n);
}

bool BlockSurf::planeTest(const Point3f& point) const
{
    return vxlib::vec_dot(point - q0, n) > 0;
}

bool BlockSurf::planeTest(const BlockSurf& other) const
{
    for (int i = 0; i < 4; i++)
        if (planeTest(other.computePointFromUV2(i % 2, i / 2, 1)))
            return true;
    return false;
}

bool BlockSurf::checkHit(const Point3f& p, double& t0, double& t1) const
{
    // The axial forms give the same numbers as the dot products for quads
    // along the axes; the general path is kept for both.
    const Point3f pq = p - q0;
    const double Q = axial ? vxlib::vec_dotaxial(pq, na) : vxlib::vec_dot(n, pq);
    if (Q < 0)
        return false;
    const Point3f d = directionalLight ? b : b - p;
    const double nd = axial ? vxlib::vec_dotaxial(d, na) : vxlib::vec_dot(n, d);
    const double invD = -1.0 / nd;
    const double a0 = axial ? vxlib::vec_dotaxial(pq, e0a) : vxlib::vec_dot(e0, pq);
    const double d0 = axial ? vxlib::vec_dotaxial(d, e0a) : vxlib::vec_dot(e0, d);
    const double u0 = a0 + d0 * invD * Q;
    if (!(u0 >= 0 && u0 <= 1))
        return false;
    const double a1 = axial ? vxlib::vec_dotaxial(pq, e1a) : vxlib::vec_dot(e1, pq);
    const double d1 = axial ? vxlib::vec_dotaxial(d, e1a) : vxlib::vec_dot(e1, d);
    const double u1 = a1 + d1 * invD * Q;
    if (!(u1 >= 0 && u1 <= 1))
        return false;
    t0 = u0;
    t1 = u1;
    if (!ceilTex)
        return true;
    int u = int(u0 * 64), v = int(u1 * 64);
    u = u < 0 ? 0 : u > 63 ? 63 : u;
    v = v < 0 ? 0 : v > 63 ? 63 : v;
    return ceilTex[u * 64 + v] != 255;
}

bool BlockSphere::checkHit(const LuxelPos& luxelPos) const
{
    return enabled && vxlib::vec_length_sq(luxelPos.p - q0) >= rr;
}

bool BlockSprite::checkHit(const LuxelPos& luxelPos) const
{
    if (!enabled)
        return false;
    const Point3f d = lightDirectional ? lightPos : lightPos - luxelPos.p;
    return vxlib::vec_dot(d, luxelPos.n) < 0;
}

bool BlockSurfSet::checkHit(const LuxelPos& luxelPos) const
{
    for (const BlockSurf& s : blockSurfs)
        if (s.checkHit(luxelPos.p))
            return true;
    return blockSphere.checkHit(luxelPos) || blockSprite.checkHit(luxelPos);
}

} // namespace lighting
