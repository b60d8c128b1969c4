/*
 * Tests the matrix templates and the Xform type built on them, which carries a matrix together
 * with its inverse. Matrices are checked element by element or by transforming simple vectors
 * whose images are known. Many comparisons are exact on purpose, so a change in the order of
 * floating-point operations can fail them. Failed preconditions are caught through
 * testenv::ExpectQuit, which returns the quit event for inspection.
 */
#include <gtest/gtest.h>

#include <string>

#include "tests/support/test_env.h"
#include "vxlib/vx_mat.h"

using namespace vxlib;

namespace {

// The default eps of 0 demands equal values, though 0 and -0 still match. Only the elements are
// compared, not the rows and cols fields.
template <int N>
void ExpectMatEq(const Mat<double, N>& a, const Mat<double, N>& b, double eps = 0)
{
    for (int i = 0; i < N * N; ++i)
        EXPECT_NEAR(a.v[i], b.v[i], eps) << "element " << i;
}

// Takes the elements row by row, the order in which v stores them.
Mat3f Rows3(double a, double b, double c, double d, double e, double f, double g, double h, double i)
{
    Mat3f m;
    const double v[9] = {a, b, c, d, e, f, g, h, i};
    for (int k = 0; k < 9; ++k)
        m.v[k] = v[k];
    return m;
}

TEST(Mat, QuarterTurnsAreExact)
{
    // Exact equality needs quarter turns to give a true 0 and 1: cosine of a rounded pi / 2 is
    // about 6e-17, which would fail here.
    EXPECT_EQ(mat_xform(mat_rot<3>(90, 2), vec3f(1, 0, 0)), vec3f(0, 1, 0));
    EXPECT_EQ(mat_xform(mat_rot<3>(90, 0), vec3f(0, 1, 0)), vec3f(0, 0, 1));
    EXPECT_EQ(mat_xform(mat_rot<3>(90, 1), vec3f(0, 0, 1)), vec3f(1, 0, 0));
    EXPECT_EQ(vec_rot(vec3f(1, 0, 0), 180, 2), vec3f(-1, 0, 0));
    EXPECT_EQ(mat_xform(mat2f_rot(90), vec2f(1, 0)), vec2f(0, 1));
    EXPECT_EQ(mat_xform(mat_rot(270, 2), vec4f(1, 0, 0, 1)), vec4f(0, -1, 0, 1));
}

TEST(Mat, RotationLayoutPerAxis)
{
    // The angle is converted with the factors in this order because the comparisons below allow no
    // difference; regrouping them could change the last bit.
    double c = std::cos(30 / 180.0 * 3.141592653589793), s = std::sin(30 / 180.0 * 3.141592653589793);
    ExpectMatEq(mat3f_rot(30, 0), Rows3(1, 0, 0, 0, c, -s, 0, s, c));
    ExpectMatEq(mat3f_rot(30, 1), Rows3(c, 0, s, 0, 1, 0, -s, 0, c));
    ExpectMatEq(mat3f_rot(30, 2), Rows3(c, -s, 0, s, c, 0, 0, 0, 1));
    // the 4x4 form is the 3x3 one inside the identity
    Mat4f m4 = mat_rot(30, 0);
    EXPECT_EQ(m4.at(3, 3), 1.0);
    EXPECT_EQ(m4.at(2, 1), s);
    EXPECT_EQ(m4.at(0, 3), 0.0);
}

TEST(Mat, AnglesOutsideOneTurn)
{
    // Exact matches call for bringing the angle into one turn first: the sine of -30 and of 330
    // degrees, taken directly, may differ in the last bit.
    for (int axis = 0; axis < 3; ++axis) {
        ExpectMatEq(mat_rot(-90, axis), mat_rot(270, axis));
        ExpectMatEq(mat_rot(450, axis), mat_rot(90, axis));
        ExpectMatEq(mat_rot(-30, axis), mat_rot(330, axis));
    }
}

TEST(Mat, AxisVectorRotationMatchesNumberedAxis)
{
    ExpectMatEq(mat_rot(37, vec4f(0, 0, 1, 0)), mat_rot(37, 2), 1e-15);
    ExpectMatEq(mat_rot(-123, vec4f(1, 0, 0, 0)), mat_rot(-123, 0), 1e-15);
    // about the diagonal, a third of a turn cycles the axes
    double k = 1 / std::sqrt(3.0);
    Point4f p = mat_xform(mat_rot(120, vec4f(k, k, k, 0)), vec4f(1, 0, 0, 1));
    EXPECT_TRUE(vec_equal(p, vec4f(0, 1, 0, 1), 1e-15));
}

TEST(Mat, BadAxisStopsWithTheCondition)
{
    auto event = testenv::ExpectQuit([] { mat_rot(10, 3); });
    // The condition's source text is part of the expected message, so renaming a parameter of
    // these functions means updating the strings here.
    EXPECT_NE(event.message.find("Assertion failed: axis >= 0 && axis < N ("), std::string::npos) << event.message;
    EXPECT_NE(event.message.find("vx_mat.h:"), std::string::npos) << event.message;
    EXPECT_EQ(event.exitCode, 1);

    Mat3f wide;
    Mat3f tall;
    // Makes the first operand 3x2 against a 3x3 one, which breaks both the product rule (2 columns
    // against 3 rows) and the equal-size rule of the sum.
    wide.cols = 2;
    event = testenv::ExpectQuit([&] { mat_mult(wide, tall); });
    EXPECT_NE(event.message.find("a.cols == b.rows"), std::string::npos) << event.message;
    event = testenv::ExpectQuit([&] { mat_add(wide, tall); });
    EXPECT_NE(event.message.find("a.rows == b.rows && a.cols == b.cols"), std::string::npos) << event.message;
}

TEST(Mat, RotateColumnsAndShift)
{
    Mat3f id = mat_ident<3>(3, 3);
    // Column i of the result is column (i + 1) % 3 of the input, so the first column moves to the
    // end.
    ExpectMatEq(mat_rotate_columns(id, 1), Rows3(0, 0, 1, 1, 0, 0, 0, 1, 0));
    ExpectMatEq(mat_rotate_columns(id, -1), mat_rotate_columns(id, 2));
    // -7 wraps to 2, whereas the C++ remainder -7 % 3 is -1, so a negative count needs adjusting
    // before it can serve as an index.
    ExpectMatEq(mat_rotate_columns(id, -7), mat_rotate_columns(id, 2));
    ExpectMatEq(mat_rotate_columns(id, 3), id);
    // the shift carries z onto the chosen axis
    for (int axis = 0; axis < 3; ++axis)
        EXPECT_EQ(mat_xform(mat_xpose(mat_shift(axis)), vec3f(0, 0, 1)), vec3_axial(axis, 1));
}

TEST(Mat, ProductsAndHelpers)
{
    Mat4f m;
    for (int i = 0; i < 16; ++i)
        m.v[i] = i * 0.37 - 2;
    ExpectMatEq(mat_mult(mat4f_ident(), m), m);
    ExpectMatEq(mat_mult(m, mat4f_ident()), m);
    EXPECT_EQ(m.col(2), vec4f(m.at(0, 2), m.at(1, 2), m.at(2, 2), m.at(3, 2)));
    EXPECT_EQ(mat_row(m, 1), vec4f(m.v[4], m.v[5], m.v[6], m.v[7]));

    Point3f p = vec3f(1, -2, 3), q = vec3f(4, 5, -6);
    EXPECT_EQ(mat_xform(mat_cross(p), q), vec3_cross(p, q));
    // Element (i, j) is p[i] * p[j], here -2 * 3.
    EXPECT_EQ(mat_tensor(p).at(1, 2), -6.0);
    ExpectMatEq(mat_xpose(Rows3(1, 2, 3, 4, 5, 6, 7, 8, 9)), Rows3(1, 4, 7, 2, 5, 8, 3, 6, 9));
    ExpectMatEq(mat_scale(Rows3(1, 2, 3, 4, 5, 6, 7, 8, 9), 2) + Rows3(1, 1, 1, 1, 1, 1, 1, 1, 1),
                Rows3(3, 5, 7, 9, 11, 13, 15, 17, 19));

    Mat4f b = mat4f_ident();
    // A value the identity does not have, to show whether the copy of the 3x3 block reaches the
    // last corner.
    b.at(3, 3) = 9;
    mat_convert(Rows3(1, 2, 3, 4, 5, 6, 7, 8, 9), b);
    EXPECT_EQ(b.at(2, 2), 9.0);
    EXPECT_EQ(b.at(3, 3), 9.0);  // outside the block: kept
    EXPECT_EQ(mat2f_ident().at(1, 1), 1.0);
}

TEST(Xform, TranslateAndInvert)
{
    // The fourth component of the offset is ignored: 77 does not reach the result.
    Xform t = xform_translate(vec4f(1, 2, 3, 77));
    EXPECT_EQ(t * vec4f(0, 0, 0, 1), vec4f(1, 2, 3, 1));
    EXPECT_EQ(t * vec4f(1, 0, 0, 0), vec4f(1, 0, 0, 0));  // directions only turn
    EXPECT_EQ(t.invert() * vec4f(1, 2, 3, 1), vec4f(0, 0, 0, 1));

    // Negates the one chosen component, here y, so applying it twice gives back the start.
    Xform n = xform_negcpt(1);
    EXPECT_EQ(n * vec4f(1, 2, 3, 1), vec4f(1, -2, 3, 1));
    EXPECT_EQ(n.invert() * (n * vec4f(1, 2, 3, 1)), vec4f(1, 2, 3, 1));
}

TEST(Xform, CompositionOrderAndInverse)
{
    Xform a = xform_rot(90, 2);
    Xform b = xform_translate(vec4f(1, 0, 0, 0));
    Point4f p = vec4f(2, 3, 4, 1);
    // The right operand acts first: p = (2, 3, 4) is moved to (3, 3, 4), then turned to (-3, 3,
    // 4).
    Xform ab = a * b;
    EXPECT_EQ(ab * p, a * (b * p));
    // The inverse of a product multiplies the inverses in reverse order; keeping a's first would
    // undo the steps in the wrong sequence.
    ExpectMatEq(ab.invMat, mat_mult(b.invMat, a.invMat));
    EXPECT_EQ(ab.invert() * (ab * p), p);

    Xform r = xform_rot(33, vec4f(0, 1, 0, 0)) * xform_rot(-71, 0);
    // These angles are not quarter turns, so the product only comes within rounding of the
    // identity.
    ExpectMatEq(mat_mult(r.mat, r.invMat), mat4f_ident(), 1e-15);

    // planes carry their normal through the same matrix
    PointPair4f plane;
    // The point has w = 1 and the normal w = 0, so a translation would move the first and leave
    // the second alone.
    plane.p[0] = vec4f(1, 0, 0, 1);
    plane.p[1] = vec4f(1, 0, 0, 0);
    PointPair4f moved = a * plane;
    EXPECT_EQ(moved.p[0], vec4f(0, 1, 0, 1));
    EXPECT_EQ(moved.p[1], vec4f(0, 1, 0, 0));
}

} // namespace
