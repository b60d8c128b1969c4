/*
 * Tests the vxlib box helpers: boxes kept as a minimum and a maximum corner, the cell walk over
 * them, their face planes, and where segments and rays meet them. Several tests share one unit
 * cube, so the expected numbers can be worked out by hand. Points are compared exactly except
 * where interpolation rounds. Output arguments are preset to marker values, so a call that leaves
 * them alone can be told from one that writes.
 */
#include <gtest/gtest.h>

#include <vector>

#include "vxlib/vx_box.h"

using namespace vxlib;

namespace {

const PointPair3f kUnit = box3f(vec3f(0, 0, 0), vec3f(1, 1, 1));

TEST(Box, BuildersAndTests)
{
    // The minimum edge counts as inside and the maximum edge as outside: with corners (0, 0) and
    // (4, 4), cell (3, 3) is in and (4, 0) is out.
    PointPair2i b = box2i(vec2i(0, 0), vec2i(4, 4));
    struct Case {
        Point2i p;
        bool inside;
    };
    for (const Case& c : {Case{vec2i(0, 0), true}, Case{vec2i(3, 3), true}, Case{vec2i(4, 0), false},
                          Case{vec2i(0, 4), false}, Case{vec2i(-1, 2), false}})
        EXPECT_EQ(box_test(b, c.p), c.inside) << c.p.v[0] << "," << c.p.v[1];

    PointPair2i cell = box_cell(vec2i(2, 3));
    EXPECT_EQ(cell.p[1], vec2i(3, 4));
    // The cell spans 0 to 1, and the margin is applied on both sides, so each axis ends up 2 wide.
    PointPair2f grown = box_grow(box_cell(vec2f(0, 0)), 0.5);
    EXPECT_EQ(grown.p[0], vec2f(-0.5, -0.5));
    EXPECT_EQ(grown.p[1], vec2f(1.5, 1.5));
    // Only the bounds that the point passes move: x max goes from 1 to 5 and y min from 0 to -2.
    PointPair2i ex = box_expand(box_cell(vec2i(0, 0)), vec2i(5, -2));
    EXPECT_EQ(ex.p[0], vec2i(0, -2));
    EXPECT_EQ(ex.p[1], vec2i(5, 1));  // p itself, not p + 1
    PointPair3f moved = box_translate(kUnit, vec3f(1, 2, 3));
    EXPECT_EQ(moved.p[0], vec3f(1, 2, 3));

    // One axis with zero or negative extent is enough to make a box empty, whatever the other two
    // span.
    EXPECT_FALSE(box_empty_eq(kUnit));
    EXPECT_TRUE(box_empty_eq(box3f(vec3f(0, 0, 0), vec3f(1, 0, 1))));
    EXPECT_TRUE(box_empty_eq(box3f(vec3f(0, 0, 0), vec3f(1, 1, -1))));
}

TEST(Box, TouchIsStrict)
{
    // This box shares the whole face x = 1 with the unit cube, yet that is no touch: the boxes
    // must overlap in depth. A shift of 0.001 is enough, in either argument order.
    PointPair3f next = box3f(vec3f(1, 0, 0), vec3f(2, 1, 1));
    EXPECT_FALSE(box_touch(kUnit, next));
    EXPECT_FALSE(box_touch(kUnit, box3f(vec3f(1, 1, 1), vec3f(2, 2, 2))));  // corner only
    EXPECT_TRUE(box_touch(kUnit, box_translate(next, vec3f(-0.001, 0, 0))));
    EXPECT_TRUE(box_touch(box_translate(next, vec3f(-0.001, 0, 0)), kUnit));
}

// Only the box then the cell compiles: not three points, not the cell first.
template <typename P>
concept WalksThreePoints = requires(P p) { vec_box_inc(p, p, p); };
template <typename P, typename B>
concept WalksCellFirst = requires(P p, B b) { vec_box_inc(p, b); };
template <typename P, typename B>
concept WalksBoxFirst = requires(P p, B b) { vec_box_inc(b, p); };
static_assert(!WalksThreePoints<Point2i> && !WalksThreePoints<Point3i>);
static_assert(!WalksCellFirst<Point2i, PointPair2i>);
// Keeps the refusals above meaningful: they would also hold if no form of the call compiled.
static_assert(WalksBoxFirst<Point2i, PointPair2i>);

TEST(Box, CellWalkWraps)
{
    const PointPair2i square = box2i(vec2i(0, 0), vec2i(2, 2));
    Point2i cur = square.p[0];
    // x steps first; past the maximum it returns to the minimum and y advances. After the last
    // cell both return to the minimum corner.
    const Point2i expected[] = {vec2i(1, 0), vec2i(0, 1), vec2i(1, 1), vec2i(0, 0)};
    for (const Point2i& e : expected) {
        cur = vec_box_inc(square, cur);
        EXPECT_EQ(cur, e);
    }

    // The 3x3 tiles round a player at the map's corner, negative cells included.
    const PointPair2i block = box2i(vec2i(-1, -1), vec2i(2, 2));
    std::vector<Point2i> walked;
    cur = block.p[0];
    // The start cell is also the stop cell, so the test has to come after the first step; a plain
    // while loop would visit nothing.
    do {
        walked.push_back(cur);
        cur = vec_box_inc(block, cur);
    } while (cur != block.p[0]);
    const std::vector<Point2i> rows = {vec2i(-1, -1), vec2i(0, -1), vec2i(1, -1), vec2i(-1, 0), vec2i(0, 0),
                                       vec2i(1, 0),   vec2i(-1, 1), vec2i(0, 1),  vec2i(1, 1)};
    EXPECT_EQ(walked, rows);

    // The maximum corner is exclusive here too, so the slab holds 2 * 1 * 2 = 4 cells.
    const PointPair<int, 3> slab = vec_pair(vec3<int>(1, 1, 1), vec3<int>(3, 2, 3));
    int cells = 0;
    Point3i c3 = slab.p[0];
    do {
        ++cells;
        c3 = vec_box_inc(slab, c3);
    } while (c3 != slab.p[0]);
    EXPECT_EQ(cells, 4);
}

TEST(Box, FacePlanes)
{
    PointPair3f b = box3f(vec3f(0, 0, 0), vec3f(1, 2, 3));
    // Faces are numbered axis * 2, plus 1 for the maximum side: 5 is z max and 2 is y min. The
    // plane's point is the box corner on that side, and its normal points out of the box.
    PointPair3f f5 = box_plane_bynum(b, 5);
    EXPECT_EQ(f5.p[0], vec3f(1, 2, 3));
    EXPECT_EQ(f5.p[1], vec3f(0, 0, 1));
    PointPair3f f2 = box_plane_bynum(b, 2);
    EXPECT_EQ(f2.p[0], vec3f(0, 0, 0));
    EXPECT_EQ(f2.p[1], vec3f(0, -1, 0));
    // The opposite face differs only in the lowest bit of its number.
    EXPECT_EQ(invert_planenum(2), 3);
    EXPECT_EQ(invert_planenum(5), 4);
    // Distance from the plane along its normal: (5 - 3) * 1 = 2, positive on the outer side.
    EXPECT_EQ(vec_planedot(vec3f(5, 5, 5), f5), 2.0);
}

TEST(Box, PlaneCrossing)
{
    PointPair3f plane = vec_pair(vec3f(0, 0, 0), vec3f(0, 0, 1));
    Point3f hit;
    double t = -5;
    // the plane lies beyond the end point: still hit
    EXPECT_TRUE(vec_hit_plane(vec3f(0, 0, 2), vec3f(0, 0, 1), plane, 1, &hit, &t));
    // The start is 2 above the plane and the segment descends 1, so t = 2 / (2 - 1) = 2; t is not
    // capped at 1.
    EXPECT_EQ(t, 2.0);
    EXPECT_EQ(hit, vec3f(0, 0, 0));

    struct Case {
        Point3f a, b;
        int side;
        bool crosses;
    };
    // Side 1 accepts a start in front of the plane, -1 a start behind it, and 0 either.
    const Case cases[] = {
        {vec3f(0, 0, 2), vec3f(0, 0, 1), -1, false},  // front to back refused by side -1
        {vec3f(0, 0, 2), vec3f(0, 0, 1), 0, true},
        {vec3f(0, 0, -2), vec3f(0, 0, 1), -1, true},
        {vec3f(0, 0, -2), vec3f(0, 0, 1), 1, false},
        {vec3f(0, 0, 0), vec3f(0, 0, -1), 0, false},  // starts on the plane
        {vec3f(0, 0, 1), vec3f(5, 0, 1), 0, false},   // parallel
    };
    for (const Case& c : cases) {
        // Reset for each row, or the value from an earlier hit would hide whether a refused call
        // wrote to t.
        t = -5;
        EXPECT_EQ(vec_hit_plane(c.a, c.b, plane, c.side, &hit, &t), c.crosses) << c.side;
        if (!c.crosses) {
            EXPECT_EQ(t, -5.0);  // nothing written
        }
    }
    // Both output pointers may be left out when only the answer matters.
    EXPECT_TRUE(vec_hit_plane(vec3f(0, 0, 2), vec3f(0, 0, 1), plane, 1));
}

TEST(Box, BoxHits)
{
    int face = -1;
    double t = -1;
    Point3f p = vec_hit_box(vec3f(-1, 0.5, 0.5), vec3f(2, 0.5, 0.5), kUnit, 1, face, t);
    EXPECT_TRUE(vec_equal(p, vec3f(0, 0.5, 0.5), 1e-15));  // a lerp: x is off by rounding
    EXPECT_EQ(face, 0);
    // x runs from -1 to 2 and meets the face at 0 after 1 of 3 units.
    EXPECT_DOUBLE_EQ(t, 1.0 / 3.0);

    // leaving from inside
    face = -1;
    t = -1;
    // Side -1 looks for faces crossed from the inside out: z goes from 0.5 to 3 and reaches 1 at
    // 0.5 / 2.5 = 0.2.
    p = vec_hit_box(vec3f(0.5, 0.5, 0.5), vec3f(0.5, 0.5, 3), kUnit, -1, face, t);
    EXPECT_EQ(face, 5);
    EXPECT_DOUBLE_EQ(t, 0.2);
    EXPECT_EQ(p, vec3f(0.5, 0.5, 1));

    // an inside start meets no face from outside: end point, outputs untouched
    face = 9;
    t = 7;
    p = vec_hit_box(vec3f(0.5, 0.5, 0.5), vec3f(0.7, 0.5, 0.5), kUnit, 1, face, t);
    EXPECT_EQ(p, vec3f(0.7, 0.5, 0.5));
    EXPECT_EQ(face, 9);
    EXPECT_EQ(t, 7.0);

    // diagonal entry: the last face plane crossed wins
    t = -1;
    // x and y both reach 0 at t = 0.5, so the entry lies on an edge shared by two faces.
    p = vec_hit_box(vec3f(-1, -0.5, 0.5), vec3f(1, 0.5, 0.5), kUnit, t);
    EXPECT_EQ(p, vec3f(0, 0, 0.5));
    EXPECT_TRUE(vec_equal(vec_hit_box(vec3f(-1, 0.5, 0.5), vec3f(2, 0.5, 0.5), kUnit), vec3f(0, 0.5, 0.5), 1e-15));

    // 2D form
    PointPair2f sq = vec_pair(vec2f(0, 0), vec2f(2, 2));
    t = -1;
    EXPECT_EQ(vec_hit_box(vec2f(1, 5), vec2f(1, 1), sq, t), vec2f(1, 2));
    // y falls from 5 to 1 and meets the top edge at 2, after 3 of 4 units.
    EXPECT_DOUBLE_EQ(t, 0.75);
}

TEST(Box, RayHits)
{
    struct Case {
        Point3f o, d;
        bool hit;
    };
    // In the last row x reaches 1 at t = 1 while z is still 1.5; z reaches 1 at t = 4/3, where x
    // is 2/3, so the ray enters through the top. In the row that passes beside the box, y is still
    // 2.5 to 1.5 while x crosses 0 to 1.
    const Case cases[] = {
        {vec3f(0.5, 0.5, 0.5), vec3f(0, 0, 0), true},     // strictly inside, any direction
        {vec3f(0.5, 0.5, 0.5), vec3f(-1, 3, 0), true},
        {vec3f(0, 0.5, 0.5), vec3f(-1, 0, 0), false},     // on the min x face, not moving in
        {vec3f(0, 0.5, 0.5), vec3f(0, 0, 1), false},
        {vec3f(-5, 0.5, 0.5), vec3f(1, 0, 0), true},
        {vec3f(-5, 0.5, 0.5), vec3f(1e-9, 0, 0), true},   // no upper limit on the distance
        {vec3f(-5, 0.5, 0.5), vec3f(-1, 0, 0), false},
        {vec3f(-1, -1, 0.5), vec3f(1, 1, 0), true},       // through the edge (closed test)
        {vec3f(-1, 3.5, 0.5), vec3f(1, -1, 0), false},    // passes beside the box
        {vec3f(2, 0.5, 3), vec3f(-1, 0, -1.5), true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ray3f_hit_box(ray3f(c.o, c.d), kUnit), c.hit)
            << c.o.v[0] << "," << c.o.v[1] << "," << c.o.v[2] << " dir " << c.d.v[0] << "," << c.d.v[1] << "," << c.d.v[2];
}

} // namespace
