/*
 * Checks the building blocks of the lighting world: tile numbering, shade arithmetic, surfaces,
 * the face table, texture lookups and the quad hit test. The free functions and small types are
 * called directly with tables of cases. The rest goes through a fixture that builds a world over a
 * text map, and tests then change the fixture's map, door and static tables and ask the world
 * again. Two index orders run through these tables, x + 64 y and 64 x + y, and many expected
 * values depend on which one a table uses.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "lighting/lt_world.h"
#include "tests/lt_textmap.h"
#include "tests/support/test_env.h"

using namespace lighting;
using lttest::P;
using lttest::TextMap;
using Fixture = lttest::WorldFixture;
using vxlib::Point3f;
using vxlib::vec3f;

namespace {

void expectNear(const Point3f& a, const Point3f& b, const char* what)
{
    for (int i = 0; i < 3; i++)
        EXPECT_NEAR(a.v[i], b.v[i], 1e-12) << what << " component " << i;
}

} // namespace

// A tile number is x + 64 y, so (3, 2) is 3 + 128 = 131. Reversing it gives the 64 x + y index: 2
// + 64 * 5 becomes 5 + 64 * 2. The swap undoes itself, and tiles on the diagonal such as 65 map to
// themselves.
TEST(LightingWorld, TileNumbers)
{
    struct {
        int n, reversed;
    } cases[] = {{0, 0}, {1, 64}, {64, 1}, {65, 65}, {63, 63 * 64}, {4095, 4095}, {2 + 64 * 5, 5 + 64 * 2}};
    for (const auto& c : cases) {
        EXPECT_EQ(reverseTileNum(c.n), c.reversed) << c.n;
        EXPECT_EQ(reverseTileNum(reverseTileNum(c.n)), c.n);
    }
    EXPECT_EQ(tilePosToNum(P(3, 2)), 131);
    EXPECT_EQ(tileNumToPos(131), P(3, 2));
    EXPECT_FALSE(tilePosInMap(P(64, 0)));
    EXPECT_FALSE(tilePosInMap(P(0, -1)));
    EXPECT_TRUE(tilePosInMap(P(63, 63)));
}

TEST(LightingWorld, SolidCodesAndMapHelpers)
{
    struct {
        uint8_t code;
        bool solid;
    } cases[] = {{0, false}, {1, true}, {85, true}, {126, true}, {127, false}, {128, false}, {0x85, false}, {255, false}};
    uint8_t tilemap[4096] = {};
    for (const auto& c : cases) {
        // Only (2, 3) is written, at index 131. The mirrored tile (3, 2) is index 194 and stays 0,
        // so the last check in the loop fails if the axes are swapped.
        tilemap[64 * 2 + 3] = c.code;  // engine index of x 2, y 3
        EXPECT_EQ(tileIsSolid(tilemap, P(2, 3)), c.solid) << int(c.code);
        EXPECT_EQ(getTile(tilemap, P(2, 3)), c.code);
        EXPECT_FALSE(tileIsSolid(tilemap, P(3, 2)));
    }
    // This plane is stored as x + 64 y, unlike the tilemap. The ceiling is the high byte: 0x0100
    // means roofed, while the untouched 0 at (3, 2) means open sky.
    uint16_t plane2[4096] = {};
    plane2[3 * 64 + 2] = 0x0100;
    EXPECT_FALSE(isOpenCeil(plane2, P(2, 3)));
    EXPECT_TRUE(isOpenCeil(plane2, P(3, 2)));
}

TEST(LightingWorld, ShadeArithmetic)
{
    // The input is clamped to 0..1, scaled by 255 and cut, not rounded: 0.5 gives 127.5 and so
    // 127.
    struct {
        double x;
        int shade;
    } rconst[] = {{-0.1, 0}, {0, 0}, {0.5, 127}, {0.999, 254}, {1.0, 255}, {7.0, 255}};
    for (const auto& c : rconst)
        EXPECT_EQ(shade_rconst(c.x), c.shade) << c.x;
    // Fixed point keeps eight fraction bits: 0x7F80 is 127.5 and drops to 127, and anything from
    // 0x10000 up is held at 255.
    struct {
        int fp, shade;
    } fromfp[] = {{0xFFFF, 255}, {0x10000, 255}, {0x7F80, 127}, {0, 0}, {0x12345678, 255}};
    for (const auto& c : fromfp)
        EXPECT_EQ(shade_fromfp(c.fp), c.shade) << c.fp;
    EXPECT_EQ(shade_tofp(255), 0xFF00);
    EXPECT_EQ(shade_add(200, 100), 255);
    EXPECT_EQ(shade_add(100, 55), 155);
    EXPECT_EQ(shade_max(), 255);
    // The first coordinate is the major one and the last argument is the power of two of the side:
    // 2 * 8 + 3 = 19.
    EXPECT_EQ(luxelPosToIndex(2, 3, 3), 19);
}

TEST(LightingWorld, PackedLightLuxel)
{
    // The luxel writes through a pointer to storage it is given. A lit shade reads back without
    // its lowest bit, 255 as 254 and 101 as 100, and the computed flag must survive a later
    // setShadeLit.
    unsigned char b = 0;
    LightLuxel l;
    l.shadeFrid = &b;
    l.setShadeLit(255);
    EXPECT_EQ(l.shadeLit(), 254);
    EXPECT_FALSE(l.computed());
    l.setComputed();
    l.setShadeLit(101);
    EXPECT_TRUE(l.computed());
    EXPECT_EQ(l.shadeLit(), 100);
}

TEST(LightingWorld, NewSurfacesHoldTheBoard)
{
    // The four luxels come one from each 4x4 quarter of the 8x8 surface: opposite quarters match
    // and adjacent ones differ.
    Surf s;
    ASSERT_EQ(s.finalSurf.shades.size(), 64u);
    EXPECT_EQ(s.finalSurf.shades[luxelPosToIndex(0, 0, 3)], 95);
    EXPECT_EQ(s.finalSurf.shades[luxelPosToIndex(4, 0, 3)], 191);
    EXPECT_EQ(s.finalSurf.shades[luxelPosToIndex(3, 7, 3)], 191);
    EXPECT_EQ(s.finalSurf.shades[luxelPosToIndex(7, 7, 3)], 95);
    LightSurf l;
    EXPECT_EQ(l.shadeFrids, std::vector<unsigned char>(64, 0));
    EXPECT_EQ(l.maxLodRes, 64);

    // A face and the current-surface slot share one surface.
    TileFace f;
    // A new face starts at -1, which can be told apart from a face with a count of 0.
    EXPECT_EQ(f.numLightIds, -1);
    f.surf = PSurf(new Surf);
    PSurf cur = f.surf;
    EXPECT_EQ(cur.getImpl(), f.surf.getImpl());
    EXPECT_EQ(f.surf.useCount(), 2);
}

TEST(LightingWorld, FaceAndDirectionLists)
{
    EXPECT_EQ(SurfFace::next(SurfFace::bottom), SurfFace::top);
    EXPECT_FALSE(SurfFace::hasNext(SurfFace::sprite));
    // Stepping past the end throws a string literal, not a std::exception, so callers ask hasNext
    // first. For directions the step size matters as well: from south a step of 1 still fits and a
    // step of 2 does not.
    EXPECT_THROW(SurfFace::next(SurfFace::sprite), const char*);
    EXPECT_STREQ(SurfFace::strs[SurfFace::midSouth], "midSouth");
    EXPECT_EQ(Dir::next(Dir::north, 3), Dir::none);
    EXPECT_TRUE(Dir::hasNext(Dir::south, 1));
    EXPECT_FALSE(Dir::hasNext(Dir::south, 2));
    EXPECT_THROW(Dir::next(Dir::southEast, 1), const char*);
    EXPECT_THROW(Dir::next(Dir::max, 0), const char*);
    EXPECT_EQ(Dir::move2f(Dir::north), vxlib::vec2f(0, -1));
    // y falls by 4 while x rises by 4, and north is the smaller y, so the result is north-east.
    EXPECT_EQ(Dir::between(P(5, 5), P(9, 1)), Dir::northEast);
    EXPECT_EQ(Dir::between(P(5, 5), P(5, 5)), Dir::none);
}

// q0 is a corner, e0 and e1 the edges leaving it and n the normal pointing into the tile. For the
// walls and mid faces e0 x e1 equals n, as with east: (0, 1, 0) x (0, 0, -1) = (-1, 0, 0). For the
// floor and the ceiling it is the opposite of n, so code that derives a normal from the edges must
// not assume one sign.
TEST(LightingWorld, FaceTable)
{
    Fixture f({"..."});
    const BlockSurf* t = f.world->blockSurfByFace;
    // Rows of the table, polygon-mode floor.
    struct {
        SurfFace::e face;
        Point3f q0, n, e0, e1;
    } rows[] = {
        {SurfFace::bottom, vec3f(0, 1, 0), vec3f(0, 0, 1), vec3f(1, 0, 0), vec3f(0, -1, 0)},
        {SurfFace::top, vec3f(0, 0, 1), vec3f(0, 0, -1), vec3f(1, 0, 0), vec3f(0, 1, 0)},
        {SurfFace::east, vec3f(1, 0, 1), vec3f(-1, 0, 0), vec3f(0, 1, 0), vec3f(0, 0, -1)},
        {SurfFace::west, vec3f(0, 1, 1), vec3f(1, 0, 0), vec3f(0, -1, 0), vec3f(0, 0, -1)},
        {SurfFace::south, vec3f(1, 1, 1), vec3f(0, -1, 0), vec3f(-1, 0, 0), vec3f(0, 0, -1)},
        {SurfFace::north, vec3f(0, 0, 1), vec3f(0, 1, 0), vec3f(1, 0, 0), vec3f(0, 0, -1)},
        {SurfFace::midEast, vec3f(0.5, 0, 1), vec3f(-1, 0, 0), vec3f(0, 1, 0), vec3f(0, 0, -1)},
        {SurfFace::midWest, vec3f(0.5, 1, 1), vec3f(1, 0, 0), vec3f(0, -1, 0), vec3f(0, 0, -1)},
        {SurfFace::midSouth, vec3f(1, 0.5, 1), vec3f(0, -1, 0), vec3f(-1, 0, 0), vec3f(0, 0, -1)},
        {SurfFace::midNorth, vec3f(0, 0.5, 1), vec3f(0, 1, 0), vec3f(1, 0, 0), vec3f(0, 0, -1)},
        {SurfFace::sprite, vec3f(0.5, 0.5, 0), vec3f(0, 0, 0), vec3f(0, 0, 0), vec3f(0, 0, 1)},
    };
    for (const auto& r : rows) {
        const char* name = SurfFace::strs[r.face];
        expectNear(t[r.face].q0, r.q0, name);
        expectNear(t[r.face].n, r.n, name);
        expectNear(t[r.face].e0, r.e0, name);
        expectNear(t[r.face].e1, r.e1, name);
        EXPECT_EQ((vxlib::vec_convert<double, 3>(SurfFace::normal(r.face))), r.n) << name;
        EXPECT_TRUE(t[r.face].axial);
    }
    // The centre of luxel (0, 0) of an 8x8 wall sits just below the ceiling.
    expectNear(f.world->computePointFromUV(0, 0, SurfFace::north, 1.0 / 8), vec3f(1.0 / 16, 0, 1 - 1.0 / 16), "uv");

    // A flooded floor lies at the sunk depth and every wall spans it to 1.
    Fixture sunk({"..."}, SunkFloor::on);
    const BlockSurf* s = sunk.world->blockSurfByFace;
    EXPECT_DOUBLE_EQ(s[SurfFace::bottom].q0.v[2], 0.3);
    EXPECT_DOUBLE_EQ(s[SurfFace::sprite].q0.v[2], 0.3);
    // The loop relies on the enum placing all wall and mid faces between east and midNorth. Their
    // e1 must shrink with the sunk floor: from z 1 down by 0.7 to 0.3, where a full-height edge
    // would end at 0.
    for (int face = SurfFace::east; face <= SurfFace::midNorth; face++) {
        EXPECT_DOUBLE_EQ(s[face].computePointFromUV2(0, 0, 1).v[2], 1.0);
        EXPECT_NEAR(s[face].computePointFromUV2(1, 1, 1).v[2], 0.3, 1e-12);
    }
}

TEST(LightingWorld, FacePotentialBlockMask)
{
    // The first index is the direction of the neighbour tile, the second the face being lit, and
    // each bit stands for a face of that neighbour which may block light.
    Fixture f({"..."});
    const auto& mask = f.world->facePotentialBlockMask;
    const auto bit = [](SurfFace::e face) { return 1u << face; };
    // For the floor, the neighbour to the east blocks with its ceiling and
    // its far (east) wall, never with its own floor or its west wall.
    const unsigned m = mask[Dir::east][SurfFace::bottom];
    EXPECT_TRUE(m & bit(SurfFace::top));
    EXPECT_TRUE(m & bit(SurfFace::east));
    EXPECT_FALSE(m & bit(SurfFace::bottom));
    EXPECT_FALSE(m & bit(SurfFace::west));
    // A ceiling is never shadowed by ceilings; a sprite face never blocks.
    for (int d = 0; d < Dir::max; d++) {
        EXPECT_FALSE(mask[d][SurfFace::top] & bit(SurfFace::top)) << d;
        for (int face = 0; face < SurfFace::max; face++)
            EXPECT_FALSE(mask[d][face] & bit(SurfFace::sprite));
    }
    // A north wall (facing south) can be shadowed by the ceiling to the south.
    EXPECT_TRUE(mask[Dir::south][SurfFace::north] & bit(SurfFace::top));
    // The tile to the north lies behind a north wall, whose normal points south, so its ceiling
    // cannot come between the wall and its light.
    EXPECT_FALSE(mask[Dir::north][SurfFace::north] & bit(SurfFace::top));
}

TEST(LightingWorld, FacesFoundOnTiles)
{
    Fixture f({
        "#####",
        "#.g.#",
        "#ood#",
        "#####",
    });
    // Opens a tile on the last column, which the short text rows do not reach, to test a face
    // whose neighbour would be x 64. The tables are then handed to the world again.
    f.map.set(63, 5, '.');
    f.attach();
    World& w = *f.world;
    unsigned char* tex = nullptr;
    // tex is cleared before each call, so a later check sees only what that call stored and not a
    // texture left from an earlier one.
    auto found = [&](int x, int y, SurfFace::e face) {
        tex = nullptr;
        return w.foundFaceOnTile(P(x, y), face, tex);
    };

    EXPECT_FALSE(found(0, 0, SurfFace::bottom));  // solid tile
    EXPECT_TRUE(found(1, 1, SurfFace::bottom));
    EXPECT_TRUE(found(1, 1, SurfFace::north));
    EXPECT_TRUE(found(1, 1, SurfFace::west));
    // A wall face exists where the neighbour on that side is solid. East of (1, 1) is the open
    // tile (2, 1), so nothing stands there, while north and west are border walls.
    EXPECT_FALSE(found(1, 1, SurfFace::east));
    EXPECT_FALSE(found(1, 1, SurfFace::sprite));
    EXPECT_FALSE(found(63, 5, SurfFace::east));  // the neighbour is off the map
    EXPECT_TRUE(found(63, 5, SurfFace::west));

    // Ceilings: roofed opaque, a grating with its texture, open sky none.
    EXPECT_TRUE(found(1, 1, SurfFace::top));
    EXPECT_EQ(tex, nullptr);
    EXPECT_TRUE(found(2, 1, SurfFace::top));
    EXPECT_EQ(tex, f.pages[2]);
    EXPECT_FALSE(found(1, 2, SurfFace::top));

    // Doors stand on the mid faces of their orientation.
    f.doorhorz[0] = true;
    EXPECT_TRUE(found(3, 2, SurfFace::midSouth));
    EXPECT_TRUE(found(3, 2, SurfFace::midNorth));
    EXPECT_FALSE(found(3, 2, SurfFace::midEast));
    f.doorhorz[0] = false;
    EXPECT_TRUE(found(3, 2, SurfFace::midWest));
    EXPECT_FALSE(found(3, 2, SurfFace::midSouth));

    // Directional statics: positive codes on the south and north mid faces.
    f.dirstat(2, 2) = 2;
    EXPECT_TRUE(found(2, 2, SurfFace::midNorth));
    EXPECT_EQ(tex, f.sprites[1]);
    EXPECT_FALSE(found(2, 2, SurfFace::midEast));
    // The sign picks the pair of faces and the size picks the sprite, counted from 1: 2 gives
    // sprites[1] and -3 gives sprites[2].
    f.dirstat(2, 2) = -3;
    EXPECT_TRUE(found(2, 2, SurfFace::midEast));
    EXPECT_EQ(tex, f.sprites[2]);
}

TEST(LightingWorld, TextureLookupsStayInTheirTables)
{
    Fixture f({"...."});
    World& w = *f.world;
    // Codes count from 1 and the fixture has three sprites, so 3 is the last with a texture and 4
    // the first past the table. 0 and -1 give none.
    struct {
        int16_t code;
        bool has;
    } stats[] = {{0, false}, {-1, false}, {1, true}, {3, true}, {4, false}, {32767, false}};
    for (const auto& c : stats) {
        f.stat(1, 0) = c.code;
        EXPECT_EQ(w.getStatTex(P(1, 0)) != nullptr, c.has) << c.code;
        f.dirstat(1, 0) = c.code;
        EXPECT_EQ(w.getDirStatTex(P(1, 0), true) != nullptr, c.has) << c.code;
    }
    f.stat(1, 0) = 1;
    EXPECT_EQ(w.getStatTex(P(1, 0)), f.sprites[0]);

    // A ceiling code past the wall pages gives no texture, even when flagged.
    f.map.floorceil[tilePosToNum(P(2, 0))] = 0xC800;
    f.map.pageflags[0xC8] = 1;
    EXPECT_TRUE(w.tileHasCeil(P(2, 0)));
    EXPECT_EQ(w.getCeilTex(P(2, 0)), nullptr);

    // A door number past the door table holds no door.
    f.map.tilemap[64 * 3 + 0] = 0x80 | 100;
    EXPECT_FALSE(w.getDoor(P(3, 0), true));
    EXPECT_FALSE(w.getDoor(P(3, 0), false));

    // The floor reports its texture number, the low byte 3. The wall reports 256, a value no
    // single byte can hold.
    EXPECT_EQ(w.getShadeNearestTex(SurfFace::bottom, tilePosToNum(P(1, 0))), 3);
    EXPECT_EQ(w.getShadeNearestTex(SurfFace::east, tilePosToNum(P(1, 0))), 256);
}

TEST(LightingWorld, LuxelDistanceIsChebyshev)
{
    // The larger of the two axis distances counts: |10 - 7| = 3 and |3 - 9| = 6 give 6, not the
    // sum 9.
    LuxelPos l(P(10, 3), SurfFace::top);
    EXPECT_EQ(l.tileNum, 10 + 3 * 64);
    l.updateDist(P(7, 9));
    EXPECT_EQ(l.dist, 6);
    EXPECT_EQ(LuxelPos().tileNum, -1);
}

TEST(LightingWorld, BlockSurfQuadTest)
{
    // The unit floor quad at z 0, light straight above at z 2.
    static unsigned char tex[4096];
    std::memset(tex, 7, sizeof tex);
    // Texels are stored column by column, 64 to a column, and 255 is see-through. At t0 = 1 the
    // column would come out as 64, so it has to be held at 63; row 10.5 / 64 then falls on texel
    // 10, the open one, and 11.5 / 64 on its opaque neighbour.
    tex[63 * 64 + 10] = 255;  // one see-through texel in the last column
    const BlockSurf floorQuad(vec3f(0, 0, 0), vec3f(0, 0, 1), vec3f(1, 0, 0), vec3f(0, 1, 0), vec3f(0.5, 0.5, 2),
                              true, nullptr, false);
    struct {
        Point3f p, light;
        bool textured, blocked;
    } cases[] = {
        {vec3f(0.5, 0.5, -1), vec3f(0.5, 0.5, 2), false, true},     // straight through
        {vec3f(0.5, 0.5, 0), vec3f(0.5, 0.5, 2), false, true},      // in the plane: still tested
        {vec3f(0.5, 0.5, 1e-9), vec3f(0.5, 0.5, 2), false, false},  // just behind the plane: never blocked
        {vec3f(1, 0.5, -1), vec3f(1, 0.5, 2), false, true},         // edge t0 = 1 counts as inside
        {vec3f(0, 0.5, -1), vec3f(0, 0.5, 2), false, true},         // and so does t0 = 0
        {vec3f(1.01, 0.5, -1), vec3f(1.01, 0.5, 2), false, false},  // beside the quad
        {vec3f(1, 10.5 / 64, -1), vec3f(1, 10.5 / 64, 2), true, false},  // column 63, see-through
        {vec3f(1, 11.5 / 64, -1), vec3f(1, 11.5 / 64, 2), true, true},   // column 63, opaque
    };
    for (const auto& c : cases) {
        // The quad faces down towards the luxels; the light is above it.
        BlockSurf q(vec3f(0, 0, 0), vec3f(0, 0, -1), vec3f(1, 0, 0), vec3f(0, 1, 0), c.light, true,
                    c.textured ? tex : nullptr, false);
        EXPECT_EQ(q.checkHit(c.p), c.blocked)
            << c.p.v[0] << "," << c.p.v[1] << "," << c.p.v[2];
        BlockSurf g = q;
        // Clearing axial sends the same quad down the general path, so the two implementations
        // must agree on edges and texels as well as on plain hits.
        g.axial = false;  // the general path gives the same answers
        EXPECT_EQ(g.checkHit(c.p), q.checkHit(c.p));
    }
    // planeTest is strict and fails for a point in the plane itself, whereas checkHit above still
    // tests such a point.
    EXPECT_TRUE(floorQuad.planeTest(vec3f(0, 0, 0.1)));
    EXPECT_FALSE(floorQuad.planeTest(vec3f(0, 0, 0)));
    // spin moves the origin to the end of e0 and turns the edges a quarter: e1 becomes e0, and the
    // old e0, negated, becomes e1. The quad covers the same square. flip starts from the same
    // corner but runs e0 backwards.
    const BlockSurf spun = floorQuad.spin();
    expectNear(spun.q0, vec3f(1, 0, 0), "spin q0");
    expectNear(spun.e0, vec3f(0, 1, 0), "spin e0");
    expectNear(spun.e1, vec3f(-1, 0, 0), "spin e1");
    const BlockSurf flipped = floorQuad.flip();
    expectNear(flipped.q0, vec3f(1, 0, 0), "flip q0");
    expectNear(flipped.e0, vec3f(-1, 0, 0), "flip e0");
}
