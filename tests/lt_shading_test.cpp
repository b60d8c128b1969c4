// Light gathering, blockers and luxel shading on small text maps: which
// lights a face takes, which luxels they reach and the shades they give.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>

#include "lighting/lt_world.h"
#include "tests/lt_textmap.h"
#include "tests/support/test_env.h"

using namespace lighting;
using lttest::P;
using Fixture = lttest::WorldFixture;
using vxlib::Point3f;
using vxlib::vec3f;

namespace {

Light Point(double x, double y, double z, int range, double intensity)
{
    Light l;
    l.pos = vec3f(x, y, z);
    l.tilePos = P(int(x), int(y));
    l.range = range;
    l.intensity = intensity;
    return l;
}

Light Sun(Point3f dir, int range, double intensity)
{
    Light l;
    l.directional = true;
    l.pos = vxlib::vec_normalize(dir);
    l.range = range;
    l.intensity = intensity;
    return l;
}

// Sky straight overhead, as the sample data set has it.
Light Sky()
{
    Light l = Sun(vec3f(0, 0, 1), 0, 0);
    l.area = true;
    l.areaDir = lttest::P3(0, 0, 1);
    l.areaViewAngles = vxlib::vec2f(0, -90);
    return l;
}

// Sky overhead and a lamp in the middle of a 3x3 courtyard, as slots 0 and 1.
void SkyAndLamp(Fixture& f)
{
    f.world->areaLights.push_back(Sky());
    f.world->lights.push_back(Sky());
    f.world->lights.push_back(Point(1.5, 1.5, 0.5, 4, 1));
}

const TileFace& FaceOf(const World& w, int x, int y, SurfFace::e face)
{
    return w.tileMap[size_t(tilePosToNum(P(x, y)))].faces[face];
}

Surf* Gather(World& w, int x, int y, SurfFace::e face)
{
    LuxelPos lp(P(x, y), face);
    return w.updateCurSurf(lp);
}

unsigned char ShadeAt(World& w, int x, int y, SurfFace::e face, int u, int v)
{
    LuxelPos lp(P(x, y), face);
    lp.u = u;
    lp.v = v;
    return w.cacheShade(lp);
}

} // namespace

// --- Gathering ---------------------------------------------------------------

TEST(Gathering, RangeFacingWallsAndTheSpriteFace)
{
    const std::vector<std::string> rows = {
        "##########",
        "#........#",
        "#........#",
        "#....#...#",
        "#....#...#",
        "##########",
    };
    struct Case {
        const char* what;
        Light light;
        int x, y;
        SurfFace::e face;
        bool taken;
    } cases[] = {
        {"range away on both axes", Point(4.5, 4.5, 0.5, 3, 1), 1, 1, SurfFace::bottom, true},
        {"one tile beyond range", Point(4.5, 4.5, 0.5, 2, 1), 1, 1, SurfFace::bottom, false},
        {"just in front of a wall", Point(5.5, 1.01, 0.5, 9, 1), 3, 1, SurfFace::north, true},
        {"in the wall's plane", Point(5.5, 1.0, 0.5, 9, 1), 3, 1, SurfFace::north, false},
        {"behind a wall", Point(6.5, 3.5, 0.5, 9, 1), 3, 3, SurfFace::bottom, false},
        {"sprite face, light to the east", Point(6.5, 1.5, 0.5, 9, 1), 3, 1, SurfFace::sprite, true},
        {"sprite face, light to the west", Point(1.5, 1.5, 0.5, 9, 1), 3, 1, SurfFace::sprite, true},
    };
    for (const Case& c : cases) {
        for (bool noBlock : {false, true}) {
            Fixture f(rows);
            Light light = c.light;
            light.noBlock = noBlock;
            f.world->lights.push_back(light);
            Gather(*f.world, c.x, c.y, c.face);
            // Without shadows a light in range reaches past walls and planes.
            const bool taken = c.taken || (noBlock && light.inRange(P(c.x, c.y)));
            EXPECT_EQ(FaceOf(*f.world, c.x, c.y, c.face).numLightIds, taken ? 1 : 0)
                << c.what << (noBlock ? ", no shadows" : "");
        }
    }
}

TEST(Gathering, KeepsTheFirstSixteenLightsAndGivesEachALayer)
{
    Fixture f({"....", "....", "...."});
    for (int i = 0; i < 20; i++)
        f.world->lights.push_back(Point(2.5, 1.5, 0.5, 4, 0.01 * (i + 1)));
    const Surf* surf = Gather(*f.world, 1, 1, SurfFace::bottom);
    const TileFace& tf = FaceOf(*f.world, 1, 1, SurfFace::bottom);
    ASSERT_EQ(tf.numLightIds, 16);
    for (int i = 0; i < 16; i++)
        EXPECT_EQ(tf.lightIds[i], i + 1);
    ASSERT_EQ(surf->lightSurfs.size(), 16u);
    EXPECT_EQ(surf->lightSurfs[15].lodRes, 8);
    EXPECT_EQ(surf->finalSurf.shades, FinalSurf::boardShades);  // the board until refined
    EXPECT_EQ(f.world->curSurf.getImpl(), tf.surf.getImpl());
}

TEST(Gathering, AFaceTheLightmapFileHoldsTakesNoLights)
{
    Persistence::DualFile df;
    Persistence::File(&df).putSurf(LuxelPos(P(1, 1), SurfFace::bottom), std::vector<unsigned char>(64, 77), 3);
    Fixture f({"....", "....", "...."}, SunkFloor::off, &df);
    f.world->lights.push_back(Point(2.5, 1.5, 0.5, 4, 1));
    EXPECT_TRUE(Gather(*f.world, 1, 1, SurfFace::bottom)->lightSurfs.empty());
    EXPECT_EQ(FaceOf(*f.world, 1, 1, SurfFace::bottom).numLightIds, 0);
    EXPECT_EQ(Gather(*f.world, 2, 1, SurfFace::bottom)->lightSurfs.size(), 1u);

    LuxelPos lp(P(1, 1), SurfFace::bottom);
    f.world->getSurfLodRes(lp);
    EXPECT_EQ(f.world->getShade(lp), 77);
}

TEST(Gathering, ASkyLayerStopsAtFourByFour)
{
    Fixture f({"ooo", "ooo", "ooo"});
    SkyAndLamp(f);
    Surf* surf = Gather(*f.world, 1, 1, SurfFace::bottom);
    ASSERT_EQ(surf->lightSurfs.size(), 2u);
    const int sky[] = {1, 2, 4, 4}, lamp[] = {8, 16, 32, 64};
    for (int step = 0; step < 4; step++) {
        SCOPED_TRACE(step);
        EXPECT_EQ(surf->lodRes, lamp[step]);
        EXPECT_EQ(surf->lightSurfs[0].lodRes, sky[step]);
        EXPECT_EQ(surf->lightSurfs[0].shadeFrids.size(), size_t(sky[step] * sky[step]));
        EXPECT_EQ(surf->lightSurfs[1].lodRes, lamp[step]);
        if (step < 3)
            surf->nextLod();
    }
    EXPECT_EQ(surf->finalSurf.lodRes, 64);
}

// --- Blockers ----------------------------------------------------------------

TEST(Blockers, SphereAndSpriteTests)
{
    LuxelPos lp;
    lp.p = vec3f(3, 0, 0);
    struct {
        double r;
        bool blocked;
    } spheres[] = {{3.0, true}, {2.5, true}, {3.0 + 1e-9, false}};
    for (const auto& c : spheres)
        EXPECT_EQ(BlockSphere(vec3f(0, 0, 0), c.r, true).checkHit(lp), c.blocked) << c.r;
    EXPECT_FALSE(BlockSphere(vec3f(0, 0, 0), 1, false).checkHit(lp));

    // A sprite luxel is dark only when it faces away from the light.
    lp.p = vec3f(0, 0, 0);
    struct {
        Point3f n;
        bool blocked;
    } sprites[] = {{vec3f(1, 0, 0), false}, {vec3f(0, 1, 0), false}, {vec3f(-1, 0.1, 0), true}};
    for (const auto& c : sprites) {
        lp.n = c.n;
        EXPECT_EQ(BlockSprite(vec3f(5, 0, 0.5), true, false).checkHit(lp), c.blocked) << c.n.v[0] << "," << c.n.v[1];
        EXPECT_EQ(BlockSprite(vec3f(1, 0, 0), true, true).checkHit(lp), c.blocked);
    }
}

TEST(Blockers, AStaticShadowsTheFloorAndWallsOfItsTileButNotItsMidFaces)
{
    Fixture f({"....", "....", "...."});
    f.stat(1, 1) = 1;
    const Light lamp = Point(3.5, 1.5, 0.5, 9, 1);
    struct {
        SurfFace::e face;
        size_t sprites;
    } cases[] = {{SurfFace::bottom, 1}, {SurfFace::north, 1}, {SurfFace::midEast, 0}, {SurfFace::sprite, 0}};
    for (const auto& c : cases) {
        BlockSurfSet set;
        f.world->addBlockSurfsAt(set, P(1, 1), P(1, 1), c.face, lamp);
        size_t sprites = 0;
        for (const BlockSurf& b : set.blockSurfs)
            sprites += b.ceilTex == f.sprites[0];
        EXPECT_EQ(sprites, c.sprites) << SurfFace::strs[c.face];
    }
    // Seen from the next tile the sprite stands upright between, facing the
    // luxel side, with v from its top.
    BlockSurfSet set;
    f.world->addBlockSurfsAt(set, P(1, 1), P(0, 1), SurfFace::bottom, lamp);
    ASSERT_EQ(set.blockSurfs.size(), 1u);
    const BlockSurf& s = set.blockSurfs[0];
    EXPECT_EQ(s.n, vec3f(-1, 0, 0));
    EXPECT_DOUBLE_EQ(s.q0.v[2], 1.0);
    EXPECT_EQ(s.e1, vec3f(0, 0, -1));
    std::memset(f.sprites[0], 255, 4096);
    f.sprites[0][32 * 64 + 40] = 9;  // one opaque texel, 40 rows down the middle column
    // A luxel at x 0.5 whose ray to the lamp (x 3.5) meets the sprite
    // (x 1.5) a third of the way along, at the texel or two rows above it.
    const auto luxelFor = [&](double y, double z) { return (vec3f(1.5, y, z) * 3.0 - lamp.pos) * 0.5; };
    const double y = 2 - 32.5 / 64, z = 1 - 40.5 / 64;
    EXPECT_TRUE(s.checkHit(luxelFor(y, z)));
    EXPECT_FALSE(s.checkHit(luxelFor(y, z + 2.0 / 64)));
}

TEST(Blockers, AFloodedWallsTexelRowsFollowItsShortEdge)
{
    Fixture f({"....", "..d.", "...."}, SunkFloor::on);
    static unsigned char grating[4096];
    std::memset(grating, 9, sizeof grating);
    for (int u = 0; u < 64; u++)
        grating[u * 64 + 32] = 255;  // one see-through row halfway down
    // The wall faces away from the luxel behind it; its light shines
    // straight through, level, at the height of row 32 or two rows above.
    BlockSurf wall = f.world->blockSurfByFace[SurfFace::north].movedToTile(P(2, 1));
    wall.ceilTex = grating;
    wall.n = vxlib::vec_neg(wall.n);
    wall.na = vxlib::vec_getaxial(wall.n);
    for (bool axial : {true, false}) {
        wall.axial = axial;
        const double z = 1 - 0.7 * 32.5 / 64;
        wall.b = vec3f(2.5, 3.0, z);
        double t0 = 0, t1 = 0;
        EXPECT_FALSE(wall.checkHit(vec3f(2.5, 0.5, z), t0, t1)) << axial;
        EXPECT_NEAR(t1, 32.5 / 64, 1e-9) << axial;
        wall.b.v[2] = z + 2.0 / 64;
        EXPECT_TRUE(wall.checkHit(vec3f(2.5, 0.5, z + 2.0 / 64))) << axial;
    }

    // A segment through a flooded door reads the luxel row it crosses.
    f.doorhorz[0] = true;
    Surf* surf = Gather(*f.world, 2, 1, SurfFace::midNorth);
    for (int v = 0; v < 8; v++)
        for (int u = 0; u < 8; u++)
            surf->finalSurf.setLuxelAt(u, v, static_cast<unsigned char>(10 * v));
    unsigned char shade = 0;
    const double z6 = 1 - 0.7 * 6.5 / 8;
    ASSERT_TRUE(f.world->checkSegment(vec3f(2.5, 1.9, z6), vec3f(2.5, 1.1, z6), shade));
    EXPECT_EQ(shade, 60);
}

TEST(Blockers, AxialAndGeneralPathsAgreeOnRandomQuads)
{
    std::mt19937 rng(19);
    std::uniform_real_distribution<double> coord(-2, 2), len(0.2, 1.5);
    auto axisVec = [](int axis, double v) {
        Point3f p;
        p.v[axis] = v;
        return p;
    };
    int hits = 0;
    for (int i = 0; i < 20000; i++) {
        const int axis = int(rng() % 3);
        const double sign = rng() % 2 ? 1 : -1;
        const int a0 = (axis + 1 + int(rng() % 2)) % 3, a1 = 3 - axis - a0;
        const Point3f q0 = vec3f(coord(rng), coord(rng), coord(rng));
        const Point3f e0 = axisVec(a0, len(rng) * (rng() % 2 ? 1 : -1));
        const Point3f e1 = axisVec(a1, len(rng) * (rng() % 2 ? 1 : -1));
        const Point3f b = vec3f(coord(rng), coord(rng), coord(rng));
        const Point3f p = vec3f(coord(rng), coord(rng), coord(rng));
        const bool directional = rng() % 4 == 0;
        BlockSurf general(q0, axisVec(axis, sign), e0, e1, b, false, nullptr, directional);
        BlockSurf axial = general;
        axial.axial = true;
        double gt0 = -1, gt1 = -1, at0 = -1, at1 = -1;
        const bool g = general.checkHit(p, gt0, gt1), a = axial.checkHit(p, at0, at1);
        ASSERT_EQ(a, g) << i;
        if (g) {
            hits++;
            EXPECT_NEAR(at0, gt0, 1e-12) << i;
            EXPECT_NEAR(at1, gt1, 1e-12) << i;
            // The hit lies on the quad where the ray meets its plane.
            const Point3f d = directional ? b : b - p;
            const double s = -vxlib::vec_dot(general.n, p - q0) / vxlib::vec_dot(general.n, d);
            const Point3f x = p + d * s, onQuad = q0 + e0 * gt0 + e1 * gt1;
            EXPECT_NEAR(vxlib::vec_length(x - onQuad), 0, 1e-9) << i;
        }
    }
    EXPECT_GT(hits, 100);
}

TEST(Blockers, SegmentsOffTheMapAndTheLastColumn)
{
    Fixture f({"#######", ".......", "......."});
    unsigned char shade = 99;
    struct {
        Point3f a, b;
    } off[] = {{vec3f(2.5, 1.5, 0.5), vec3f(70, 1.5, 0.5)},
               {vec3f(2.5, -1.5, 0.5), vec3f(2.5, 1.5, 0.5)},
               {vec3f(NAN, 1.5, 0.5), vec3f(2.5, 1.5, 0.5)}};
    for (const auto& c : off) {
        EXPECT_FALSE(f.world->checkSegment(c.a, c.b, shade));
        EXPECT_EQ(shade, 99);
    }

    // Down through the floors of tiles 2 and 3: tile 2's at 16x16 is current
    // when tile 3's, still at 8x8, is hit; the hit reads tile 3's own size.
    Surf* three = Gather(*f.world, 3, 1, SurfFace::bottom);
    for (int u = 0; u < 8; u++)
        three->finalSurf.setLuxelAt(u, 4, static_cast<unsigned char>(100 + u));
    Surf* two = Gather(*f.world, 2, 1, SurfFace::bottom);
    two->nextLod();
    for (int u = 0; u < 16; u++)
        two->finalSurf.setLuxelAt(u, 8, static_cast<unsigned char>(200 + u));
    ASSERT_TRUE(f.world->checkSegment(vec3f(3.999, 1.5, 0.5), vec3f(3.999, 1.5, -0.5), shade));
    EXPECT_EQ(shade, 107);
    ASSERT_TRUE(f.world->checkSegment(vec3f(2.999, 1.5, 0.5), vec3f(2.999, 1.5, -0.5), shade));
    EXPECT_EQ(shade, 215);  // t0 0.999 on 16x16: column 15

    // Many long segments first: each call lists its own tiles afresh, so a
    // tile no segment has crossed yet is still found.
    for (int i = 0; i < 800; i++)
        f.world->checkSegment(vec3f(0.5, 2.5, 0.5), vec3f(6.5, 2.5, 0.5), shade);
    Gather(*f.world, 5, 1, SurfFace::bottom)->finalSurf.setLuxelAt(4, 4, 150);
    shade = 0;
    ASSERT_TRUE(f.world->checkSegment(vec3f(5.5, 1.5, 0.5), vec3f(5.5, 1.5, -0.5), shade));
    EXPECT_EQ(shade, 150);
}

// --- Shading -----------------------------------------------------------------

TEST(Shading, PointLightShadesSumAndSaturate)
{
    // Shade 200 of a light, exactly: intensity 200.5 / 255 with no fall-off.
    const double i200 = 200.5 / 255;
    struct {
        const char* what;
        std::vector<double> intensities;
        int shade;
    } cases[] = {
        {"full light", {1.0}, 254},  // a layer keeps even shades
        {"one odd shade", {201.5 / 255}, 200},
        {"200 + 200", {i200, i200}, 255},
        {"none", {0.0}, 0},
    };
    for (const auto& c : cases) {
        Fixture f({"....", "....", "...."});
        for (double i : c.intensities)
            f.world->lights.push_back(Point(2.5, 1.5, 0.5, 4, i));
        for (int u : {0, 3, 7})
            EXPECT_EQ(ShadeAt(*f.world, 1, 1, SurfFace::bottom, u, 5), c.shade) << c.what << " u " << u;
    }
    {
        // The light itself gives full light; its layer holds it as 254.
        Fixture f({"....", "....", "...."});
        f.world->lights.push_back(Point(2.5, 1.5, 0.5, 4, 1.0));
        LuxelPos lp(P(1, 1), SurfFace::bottom);
        Gather(*f.world, 1, 1, SurfFace::bottom);
        lp.p = vec3f(1.5, 1.5, 0);
        EXPECT_TRUE(f.world->computeLuxelLit(lp, 0));
        EXPECT_EQ(f.world->computeShadeLit(lp, 0), 255);
    }

    // Out of range a luxel is dark though the lamp is in plain view.
    Fixture f({"........", "........"});
    f.world->lights.push_back(Point(0.5, 1.5, 0.5, 3, 1));
    EXPECT_EQ(ShadeAt(*f.world, 3, 1, SurfFace::bottom, 3, 3), 254);
    EXPECT_EQ(ShadeAt(*f.world, 3, 1, SurfFace::bottom, 7, 3), 0);  // x 3.94, past 3 tiles
}

TEST(Shading, LambertAndDirectionalLightFallToZeroFacingAway)
{
    // Sprite luxel u turns the normal: u 0 faces west, 2 south, 4 east,
    // towards a lamp (no shadows, with the cosine) and a sun, both east.
    struct {
        int u;
        int lamp, sun, both;
        bool sunReaches;
    } cases[] = {{0, 0, 0, 0, false}, {2, 0, 0, 0, true}, {4, 127, 127, 252, true}};
    for (const auto& c : cases) {
        Fixture f({"....", "oooo", "...."});
        Light lamp = Point(3.5, 1.5, 0.0, 4, 0.5);
        lamp.lambert = lamp.noBlock = true;
        f.world->lights.push_back(lamp);
        f.world->lights.push_back(Sun(vec3f(1, 0, 0), 2, 0.5));
        EXPECT_EQ(ShadeAt(*f.world, 1, 1, SurfFace::sprite, c.u, 0), c.both) << c.u;
        LuxelPos lp(P(1, 1), SurfFace::sprite);
        lp.u = c.u;
        lp.lodRes = 8;
        lp.p = vec3f(1.5, 1.5, 1.0 / 16);
        lp.updateSpriteNormal();
        EXPECT_EQ(f.world->computeShadeLit(lp, 0), c.lamp) << "lamp, u " << c.u;
        // Side-on to the sun is lit, if by nothing: the test is strict.
        EXPECT_EQ(f.world->computeLuxelLit(lp, 1), c.sunReaches) << "sun, u " << c.u;
        EXPECT_EQ(f.world->computeShadeLit(lp, 1), c.sun) << "sun, u " << c.u;
    }
}

TEST(Shading, OpenSkyGivesHalfLightAndEveryLuxelUnderTheRoofsEdgeSeesIt)
{
    Fixture f({"#######", "#ooooo#", "#ooooo#", "#ooooo#", "#...###", "#...#.o", "#######"});
    f.world->areaLights.push_back(Sky());
    f.world->lights.push_back(Sky());
    LuxelPos lp(P(3, 2), SurfFace::bottom);
    Gather(*f.world, 3, 2, SurfFace::bottom);
    lp.p = vec3f(3.5, 2.5, 0);
    EXPECT_TRUE(f.world->computeLuxelLit(lp, 0));
    EXPECT_EQ(f.world->computeShadeLit(lp, 0), 127);  // 32 / 12 capped at 0.5
    EXPECT_EQ(ShadeAt(*f.world, 3, 2, SurfFace::bottom, 4, 4), 126);

    // Under a roof, away from the opening, nothing of the sky is seen.
    EXPECT_EQ(ShadeAt(*f.world, 1, 5, SurfFace::bottom, 0, 7), 0);

    // A roofed tile whose one way out is the open tile east of it: at 4x4
    // the sky layer's eastern luxels look up past the roof's edge, each of
    // them, not just the first one computed.
    Surf* surf = Gather(*f.world, 5, 5, SurfFace::bottom);
    surf->nextLod();
    surf->nextLod();
    ASSERT_EQ(surf->lightSurfs[0].lodRes, 4);
    for (int v = 0; v < 32; v += 8)
        EXPECT_EQ(ShadeAt(*f.world, 5, 5, SurfFace::bottom, 31, v), 126) << v;
    EXPECT_EQ(ShadeAt(*f.world, 5, 5, SurfFace::bottom, 0, 0), 0);
}

TEST(Shading, EachLayerLuxelIsComputedOncePerResolution)
{
    Fixture f({"ooo", "ooo", "ooo"});
    SkyAndLamp(f);
    Surf* surf = Gather(*f.world, 1, 1, SurfFace::bottom);
    for (int res : {8, 16}) {
        for (int pass = 0; pass < 2; pass++)
            for (int u = 0; u < res; u++)
                for (int v = 0; v < res; v++)
                    ShadeAt(*f.world, 1, 1, SurfFace::bottom, u, v);
        EXPECT_EQ(surf->lightSurfs[0].computeCount, res == 8 ? 1 : 4) << res;
        EXPECT_EQ(surf->lightSurfs[1].computeCount, res * res) << res;
        surf->nextLod();
    }
}
