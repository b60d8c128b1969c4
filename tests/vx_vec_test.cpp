/*
 * Pins down the vector, angle and scalar helpers of vxlib by comparing their results with values
 * worked out by hand. Exact comparison is the norm, so a change in rounding or in the order of
 * operations can fail a test even when the result looks right; a tolerance appears where the
 * expected value is itself rounded. The tests share no state and can run alone or in any order.
 * Many cases sit on edges: zero vectors, negative zero, NaN, crossed bounds and angles next to a
 * whole period.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "vxlib/vx_vec.h"

using namespace vxlib;

namespace {

TEST(VecBuild, ZeroedAndWidened)
{
    // Declared without initializers, so the checks below hold only if default construction zeroes
    // the components.
    Point4i p4;
    Point3f p3;
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(p4.v[i], 0);
    EXPECT_EQ(p3, vec3f_zero());

    Point3f a = vec3f(1, 2, 3);
    // Plain widening fills the fourth component with 0; only vec4f_point sets it to 1.
    EXPECT_EQ(Point4f(a), vec4f(1, 2, 3, 0));
    EXPECT_EQ(vec4(a), vec4f(1, 2, 3, 0));
    EXPECT_EQ(vec4f_point(a), vec4f(1, 2, 3, 1));
    EXPECT_EQ(vec4f_origin(), vec4f(0, 0, 0, 1));
    EXPECT_EQ(vec2(vec4f(5, 6, 7, 8)), vec2f(5, 6));
    EXPECT_EQ(vec3(vec2i(4, 5)), (vec3<int>(4, 5, 0)));
    EXPECT_EQ(vec3_axial(2, 7.5), vec3f(0, 0, 7.5));
    EXPECT_EQ(vec4_axial(3, -1), vec4f(0, 0, 0, -1));
    EXPECT_EQ(vec2i_same(3), vec2i(3, 3));
    EXPECT_EQ(vec3i_same(-2), (vec3<int>(-2, -2, -2)));
    EXPECT_EQ(vec2i_float(vec2i(-3, 4)), vec2f(-3.0, 4.0));

    int x, y, z;
    vec3_get(vec3<int>(1, 2, 3), x, y, z);
    // Packs the three outputs into one number so that a swap shows: 1 + 20 + 300 = 321, while x
    // and z exchanged would give 123.
    EXPECT_EQ(x + 10 * y + 100 * z, 321);
}

TEST(VecBuild, ConversionsRoundAsDocumented)
{
    Point2f p = vec2f(2.7, -2.7);
    // vec_int cuts toward zero and vec_floorint goes down, so they part on negative fractions:
    // -2.7 gives -2 and -3.
    EXPECT_EQ(vec_int(p), vec2i(2, -2));
    EXPECT_EQ(vec_floorint(p), vec2i(2, -3));
    // The outer parentheses are required: the preprocessor does not treat angle brackets as
    // grouping, so the comma in <int, 3> would split the macro argument.
    EXPECT_EQ((vec_convert<int, 3>(vec4f(1.9, -1.9, 3, 4))), (vec3<int>(1, -1, 3)));
    EXPECT_EQ((vec_convert<double, 4>(vec2f(1, 2))), vec4f(1, 2, 0, 0));
}

TEST(VecArith, ComponentwiseAndCompound)
{
    Point3f a = vec3f(1, 2, 3), b = vec3f(4, -5, 6);
    EXPECT_EQ(a + b, vec3f(5, -3, 9));
    EXPECT_EQ(a - b, vec3f(-3, 7, -3));
    EXPECT_EQ(-a, vec3f(-1, -2, -3));
    EXPECT_EQ(a * 2.0, 2.0 * a);
    Point4f d = vec4f(1, 2, 3, 4);
    d /= 3.0;
    // a true division per component, not a multiplication by 1/3
    EXPECT_EQ(d.v[0], 1.0 / 3.0);
    EXPECT_EQ(d.v[1], 2.0 / 3.0);
    a += b;
    a -= b;
    EXPECT_EQ(a, vec3f(1, 2, 3));

    Point2f z = vec_abs(vec2f(-0.0, -3));
    // EXPECT_EQ cannot see this, because -0.0 == 0.0. An absolute value built on std::fabs would
    // clear the sign and fail here.
    EXPECT_TRUE(std::signbit(z.v[0]));  // -0.0 stays -0.0
    EXPECT_EQ(z.v[1], 3);
    EXPECT_EQ(vec_neg_component(vec2i(3, 4), 1), vec2i(3, -4));
    EXPECT_EQ(vec_zero_component(vec2i(3, 4), 0), vec2i(0, 4));
}

TEST(VecProducts, LengthsCrossAndDot)
{
    EXPECT_EQ(vec_length(vec2i(3, 5)), 5);  // sqrt(34) truncated
    EXPECT_EQ(vec_length(vec2i(3, 4)), 5);
    EXPECT_EQ(vec_length(vec2f(3, 4)), 5.0);
    EXPECT_EQ(vec_cartesian_length(vec2i(-3, 4)), 7);
    EXPECT_EQ(vec_dist_sq(vec3f(1, 1, 1), vec3f(2, 3, 4)), 14.0);
    EXPECT_EQ(vec_dot(vec3<int>(1, 2, 3), vec3<int>(4, 5, 6)), 32);
    EXPECT_EQ(vec2_cross(vec2f(1, 0), vec2f(0, 1)), 1.0);
    EXPECT_EQ(vec3_cross(vec3f(1, 0, 0), vec3f(0, 1, 0)), vec3f(0, 0, 1));
    // The fourth components, both 9, must not enter the result.
    EXPECT_EQ(vec_cross(vec4f(0, 1, 0, 9), vec4f(0, 0, 1, 9)), vec3f(1, 0, 0));
    EXPECT_EQ(vec_sum(vec2f(1.5, 2)), 3.5);
}

TEST(VecProducts, Normalize)
{
    // A zero vector comes back unchanged instead of turning into NaN through 0 / 0.
    EXPECT_EQ(vec_normalize(vec3f(0, 0, 0)), vec3f(0, 0, 0));
    EXPECT_EQ(vec_normalize(vec2f(0, 4)), vec2f(0, 1));
    EXPECT_TRUE(vec_equal(vec_normalize(vec2f(3, 4)), vec2f(0.6, 0.8), 1e-15));
}

TEST(VecProducts, ProjectionAndLerp)
{
    // unit normal: the foot on the plane z = 1
    PointPair3f plane;
    plane.p[0] = vec3f(0, 0, 1);
    plane.p[1] = vec3f(0, 0, 1);
    EXPECT_EQ(vec_proj(vec3f(2, 3, 5), plane), vec3f(2, 3, 1));
    // a longer normal is used as it is
    plane.p[1] = vec3f(0, 0, 2);
    // p[0] is the point on the plane and p[1] the normal. The offset is (5 - 1) * 2 = 8, the step
    // 8 * 2 = 16, and 5 - 16 = -11.
    EXPECT_EQ(vec_proj(vec3f(2, 3, 5), plane), vec3f(2, 3, -11));

    Point3f a = vec3f(0.1, 0.7, -3), b = vec3f(1e10, 0.3, 0.2);
    // Both ends must be hit exactly, even with components as far apart as 0.1 and 1e10; the form a
    // + (b - a) * t can miss b by a rounding error.
    EXPECT_EQ(vec_lerp(a, b, 0), a);
    EXPECT_EQ(vec_lerp(a, b, 1), b);
    EXPECT_EQ(lerp(2, 4, 0.25), 2.5);
}

TEST(VecCompare, EqualityAndSelection)
{
    // The tolerance is inclusive: a difference of exactly 0.5 passes with 0.5.
    EXPECT_TRUE(vec_equal(vec2f(1, 2), vec2f(1.5, 2), 0.5));
    EXPECT_FALSE(vec_equal(vec2f(1, 2), vec2f(1.5, 2), 0.4));
    double nan = std::numeric_limits<double>::quiet_NaN();
    EXPECT_TRUE(vec2f(nan, 1) == vec2f(nan, 1));  // a NaN difference does not count
    EXPECT_TRUE(vec2i(1, 2) != vec2i(1, 3));
    EXPECT_TRUE(vec_equal(vec2i(1, 2), vec2i(2, 2), 1));

    // On a tie the lower index wins.
    EXPECT_EQ(vec_maxind(vec2i(7, 7)), 0);
    EXPECT_EQ(vec_maxind(vec2i(6, 7)), 1);
    EXPECT_EQ(vec_max(vec2f(-3, -4)), -3.0);
    EXPECT_EQ(vec_sign(vec2i(0, -2)), vec2i(0, -1));
    // Only values above zero give 1; zero and -0.0 count as negative, so the result never holds a
    // 0.
    EXPECT_EQ(vec_sign_int_nonzero(vec2f(0, -2)), vec2i(-1, -1));
    EXPECT_EQ(vec_sign_int_nonzero(vec3f(0.1, -0.0, 5)), (vec3<int>(1, -1, 1)));

    // Expects the first nonzero component, not the largest: index 1 with -2.5 is taken although 3
    // follows.
    AxialPointf ax = vec_getaxial(vec3f(0, -2.5, 3));
    EXPECT_EQ(ax.i, 1);
    EXPECT_EQ(ax.v, -2.5);
    EXPECT_EQ(vec_dotaxial(vec3f(1, 2, 3), ax), -5.0);
    ax = vec_getaxial(vec3f(0, 0, 0));
    EXPECT_EQ(ax.i, 0);
    EXPECT_EQ(ax.v, 0.0);
}

TEST(VecAngles, Rotations)
{
    EXPECT_EQ(vec_rot90(vec4f(1, 2, 3, 4)), vec4f(-2, 1, 3, 4));
    EXPECT_EQ(vec_rot_quadrant(vec2i(1, 0), 3), vec2i(0, -1));
    // Quarter turns wrap after four, so 5 acts like 1.
    EXPECT_EQ(vec_rot_quadrant(vec2i(1, 0), 5), vec2i(0, 1));
    EXPECT_EQ(vec_rot_quadrant(vec2i(1, 0), -1), vec2i(1, 0));
    EXPECT_EQ(vec_rot_quadrant(vec2i(1, 0), 0), vec2i(1, 0));
}

TEST(VecAngles, AngleOfDirection)
{
    struct Case {
        double x, y, degrees;
    };
    const Case cases[] = {
        {0, 1, 90}, {0, -1, -90}, {0, 0, 0},  // straight down stays -90
        {1, 0, 0}, {-1, 0, 180}, {1, 1, 45}, {-1, -1, 225}, {1, -1, 315},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(vec_angle(vec4f(c.x, c.y, 5, 5)), c.degrees, 1e-12) << c.x << "," << c.y;
}

TEST(VecAngles, NormalizeAngle)
{
    struct Case {
        double angle, period, result;
    };
    // Results are compared exactly. The last row spells out three subtractions of the period, so
    // it expects the rounding of stepping, not of one fmod. At 1e300, subtracting 360 changes
    // nothing, so stepping alone would never finish.
    const Case cases[] = {
        {-30, 360, 330}, {720, 360, 0}, {359.5, 360, 359.5}, {-720, 360, 0},
        {1e300, 360, std::fmod(1e300, 360)}, {-1e17 - 7, 360, 360 + std::fmod(-1e17 - 7, 360)},
        {3 * 2 * M_PI + 1, 2 * M_PI, 3 * 2 * M_PI + 1 - 2 * M_PI - 2 * M_PI - 2 * M_PI},
    };
    for (const Case& c : cases)
        EXPECT_EQ(normalize_angle(c.angle, c.period), c.result) << c.angle;

    // Tiny negatives round up to the period and must still land inside it.
    EXPECT_EQ(normalize_angle(-1e-20, 360), 0.0);
    // The 1e-20 is lost in the sum, which is exactly -36000, a whole number of periods.
    EXPECT_EQ(normalize_angle(-1e-20 - 360 * 100, 360), 0.0);

    double inf = std::numeric_limits<double>::infinity();
    EXPECT_TRUE(std::isnan(normalize_angle(inf, 360)));  // no hang
    EXPECT_TRUE(std::isnan(normalize_angle(-inf, 360)));
    EXPECT_TRUE(std::isnan(normalize_angle(std::nan(""), 360)));
}

TEST(VecAngles, NormalizeAngleMatchesStepwiseNearTheBoundary)
{
    // Past the stepping range the remainder must agree with stepping whole periods.
    for (double a : {64 * 360.0 + 0.1, -64 * 360.0 - 0.1, 1000 * 360.0 + 12.0, -1000 * 360.0 - 12.0}) {
        double r = normalize_angle(a, 360);
        EXPECT_GE(r, 0.0);
        EXPECT_LT(r, 360.0);
        // The inner fmod keeps the sign of a; adding 360 and reducing again lifts it into range:
        // -23040.1 gives about -0.1, then 359.9.
        EXPECT_NEAR(r, std::fmod(std::fmod(a, 360) + 360, 360), 1e-9) << a;
    }
}

TEST(VecScalar, ClipAndRanges)
{
    EXPECT_EQ(clip(5, 10, 0), 10);  // lower wins when the bounds cross
    EXPECT_EQ(clip(5, 0, 10), 5);
    EXPECT_EQ(clip(-1.5, 0, 1), 0.0);
    EXPECT_EQ(clip(0.25, 0, 1), 0.25);
    // Both bounds belong to the range, and indelta likewise accepts a distance equal to its limit.
    EXPECT_TRUE(inrange(0, 0, 0));
    EXPECT_FALSE(inrange(11, 0, 10));
    EXPECT_TRUE(indelta(-3, 3));
    EXPECT_FALSE(indelta(4, 3));
}

} // namespace
