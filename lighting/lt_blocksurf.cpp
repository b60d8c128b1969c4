/*
 * Decides whether something stands between a lit point and a light. World::addBlockSurfsAt copies
 * the faces and sprite of a tile into a BlockSurfSet as quads that carry the light and an optional
 * texture; the set's checkHit then tries a luxel against those quads, the sphere and the sprite.
 * World::checkSegment uses the same quad test between two points to fetch the shade of a face in
 * between. A quad must be moved to its tile and given its light in b before it is tested.
 */
#include "lighting/lt_blocksurf.h"

#include <algorithm>
#include <cmath>

#include "lighting/lt_world.h"

namespace lighting {

using vxlib::Point3f;

// e0a, e1a and na are derived from the vectors here, so a change of edge or normal has to go
// through the constructor. Moving q0 leaves them valid.
BlockSurf::BlockSurf(const Point3f& q0_, const Point3f& n_, const Point3f& e0_, const Point3f& e1_,
                     const Point3f& b_, bool axial_, unsigned char* ceilTex_, bool directionalLight_)
    : q0(q0_), n(n_), e0(e0_), e1(e1_), b(b_), e0a(vxlib::vec_getaxial(e0_)), e1a(vxlib::vec_getaxial(e1_)),
      na(vxlib::vec_getaxial(n_)), axial(axial_), ceilTex(ceilTex_), directionalLight(directionalLight_)
{
}

BlockSurf BlockSurf::flip() const
{
    // Covers the same rectangle from the other end of e0: u becomes 1 - u and v stays.
    return BlockSurf(q0 + e0, n, -e0, e1, b, axial, ceilTex, directionalLight);
}

BlockSurf BlockSurf::spin() const
{
    // A quarter turn over the same rectangle: the new u is the old v, and the new v is 1 minus the
    // old u.
    return BlockSurf(q0 + e0, n, e1, -e0, b, axial, ceilTex, directionalLight);
}

void BlockSurf::moveToTile(double x, double y)
{
    // Adds to q0, so calling it twice moves the quad twice; it expects a quad still placed
    // relative to its tile.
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
    // `ex` scales from the corner q0, not from the centre: a = b_ = 1 with ex 0.5 gives the middle
    // of the quad.
    return q0 + e0 * (ex * a) + e1 * (b_ * ex);
}

vxlib::PointPair3f BlockSurf::planeAt(const Point3f& pos) const
{
    return vxlib::vec_pair(q0 + pos, n);
}

bool BlockSurf::planeTest(const Point3f& point) const
{
    // A point exactly on the plane does not count as in front.
    return vxlib::vec_dot(point - q0, n) > 0;
}

bool BlockSurf::planeTest(const BlockSurf& other) const
{
    // Runs over the corners (0,0), (1,0), (0,1) and (1,1); one in front is enough.
    for (int i = 0; i < 4; i++)
        if (planeTest(other.computePointFromUV2(i % 2, i / 2, 1)))
            return true;
    return false;
}

// Finds where the line from p towards the light crosses the plane, as fractions t0 and t1 along
// the edges. The caller must make sure the light is behind the face, because the sign of nd is not
// checked and a crossing on the far side of p would pass too.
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
    // invD * Q is the distance along d to the plane: with Q = 2 and nd = -4 it is 0.5, halfway to
    // b.
    const double invD = -1.0 / nd;
    // Edges are not all of unit length (a flooded wall is 0.7 high), so the
    // projections are divided by the squared edge lengths.
    const double l0 = axial ? e0a.v * e0a.v : vxlib::vec_length_sq(e0);
    const double l1 = axial ? e1a.v * e1a.v : vxlib::vec_length_sq(e1);
    const double a0 = axial ? vxlib::vec_dotaxial(pq, e0a) : vxlib::vec_dot(e0, pq);
    const double d0 = axial ? vxlib::vec_dotaxial(d, e0a) : vxlib::vec_dot(e0, d);
    const double u0 = (a0 + d0 * invD * Q) / l0;
    // Written as a negated range test so that NaN is refused too. A line parallel to the plane
    // makes invD infinite, and u0 then comes out infinite or NaN.
    if (!(u0 >= 0 && u0 <= 1))
        return false;
    const double a1 = axial ? vxlib::vec_dotaxial(pq, e1a) : vxlib::vec_dot(e1, pq);
    const double d1 = axial ? vxlib::vec_dotaxial(d, e1a) : vxlib::vec_dot(e1, d);
    const double u1 = (a1 + d1 * invD * Q) / l1;
    if (!(u1 >= 0 && u1 <= 1))
        return false;
    // Set even if the texture test below then returns false; the earlier exits leave both
    // untouched.
    t0 = u0;
    t1 = u1;
    if (!ceilTex)
        return true;
    // A fraction of exactly 1 gives 64, hence the clamp to 63. The image is indexed with u as the
    // major step, and a texel of 255 lets the light through.
    int u = int(u0 * 64), v = int(u1 * 64);
    u = u < 0 ? 0 : u > 63 ? 63 : u;
    v = v < 0 ? 0 : v > 63 ? 63 : v;
    return ceilTex[u * 64 + v] != 255;
}

bool BlockSphere::checkHit(const LuxelPos& luxelPos) const
{
    // Blocks points at or beyond the radius, so light reaches only the inside; rr is compared with
    // a squared distance.
    return enabled && vxlib::vec_length_sq(luxelPos.p - q0) >= rr;
}

bool BlockSprite::checkHit(const LuxelPos& luxelPos) const
{
    if (!enabled)
        return false;
    const Point3f d = lightDirectional ? lightPos : lightPos - luxelPos.p;
    // Blocks when the light lies behind the luxel's own surface.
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

namespace lighting {

using vxlib::Point2i;

void World::addBlockSurfsAt(BlockSurfSet& set, const Point2i& tilePos, const Point2i& startTilePos,
                            SurfFace::e startFace, const Light& light)
{
    const Point3f tileMove = vxlib::vec3f(tilePos.v[0], tilePos.v[1], 0);
    forEachPotentialBlocker(tilePos, startTilePos, startFace, [&](SurfFace::e f) {
        unsigned char* ceilTex = nullptr;
        if (!foundFaceOnTile(tilePos, f, ceilTex))
            return;
        const BlockSurf& face = blockSurfByFace[f];
        // Only a face with the light strictly behind it stands in the way.
        const double side = light.directional ? vxlib::vec_dot(light.pos, face.n)
                                              : vxlib::vec_dot(light.pos - (face.q0 + tileMove), face.n);
        if (!(side < 0))
            return;
        // The light and texture go into the set's entry, leaving the shared blockSurfByFace as it
        // was.
        BlockSurf& added = set.getNext(face.movedToTile(tilePos));
        added.ceilTex = ceilTex;
        added.b = light.pos;
        added.directionalLight = light.directional;
    });

    // A static sprite, turned to face the light. It does not shadow the
    // door, directional static or sprite standing on its own tile.
    unsigned char* statTex = getStatTex(tilePos);
    // Relies on the order of SurfFace, with the mid faces numbered from midEast up.
    const bool ownMidFace = startFace >= SurfFace::midEast && tilePos == startTilePos;
    if (!statTex || ownMidFace)
        return;
    const Point3f centre = vxlib::vec3f(tilePos.v[0] + 0.5, tilePos.v[1] + 0.5, 0);
    const Point3f base = vxlib::vec3f(light.pos.v[0], light.pos.v[1], 0);
    // Points away from the light, which puts the light behind the quad as checkHit needs. A
    // directional light's pos is the direction towards it, hence -base.
    const Point3f n = vxlib::vec_normalize(light.directional ? -base : centre - base);
    const Point3f e0 = -vxlib::vec_rot90(n);
    const Point3f e1 = vxlib::vec3f(0, 0, 1);
    const BlockSurf sprite(centre - e0 * 0.5, n, e0, e1, light.pos, false, statTex, light.directional);
    // Two turns: u across the sprite, v from its top down, as the image is stored.
    set.getNext(sprite.spin().spin());
}

bool World::checkSegment(const Point3f& startPos, const Point3f& endPos, unsigned char& shade)
{
    // Truncation toward zero lands in the map for coordinates in (-1, 64).
    const auto inMap = [](const Point3f& p) { return p.v[0] > -1 && p.v[0] < 64 && p.v[1] > -1 && p.v[1] < 64; };
    if (!inMap(startPos) || !inMap(endPos))
        return false;
    const Point2i startTile = vxlib::vec2i(int(startPos.v[0]), int(startPos.v[1]));
    const Point2i endTile = vxlib::vec2i(int(endPos.v[0]), int(endPos.v[1]));

    // Shared by all calls, so two calls must not overlap.
    static TilePosSet tiles;
    tiles.reset();  // a set kept from the last call would list its tiles again
    tileTracer.visLine(startTile, endTile, tiles);
    // The first hit in tile order, then face order, wins; shade is left unchanged when nothing is
    // hit.
    for (int i = 0; i < tiles.count(); i++) {
        const Point2i tile = tiles.at(i);
        for (int f = SurfFace::first; f <= SurfFace::last; f++) {
            unsigned char* ceilTex = nullptr;
            if (!foundFaceOnTile(tile, SurfFace::e(f), ceilTex))
                continue;
            BlockSurf bs = blockSurfByFace[f].movedToTile(tile);
            // The start must be strictly in front and the end strictly behind, so a segment that
            // merely touches the plane is no hit.
            if (!bs.planeTest(startPos) || !(vxlib::vec_dot(endPos - bs.q0, bs.n) < 0))
                continue;
            bs.ceilTex = ceilTex;
            bs.b = endPos;
            bs.directionalLight = false;
            double t0 = 0, t1 = 0;
            if (!bs.checkHit(startPos, t0, t1))
                continue;
            LuxelPos luxelPos(tile, SurfFace::e(f));
            getSurfLodRes(luxelPos);
            // A fraction of 1 would index one past the end: with lodRes 8, 0.5 gives 4 and 1 is
            // held to 7.
            luxelPos.u = std::min(int(t0 * luxelPos.lodRes), luxelPos.lodRes - 1);
            luxelPos.v = std::min(int(t1 * luxelPos.lodRes), luxelPos.lodRes - 1);
            shade = getShade(luxelPos);
            return true;
        }
    }
    return false;
}

} // namespace lighting
