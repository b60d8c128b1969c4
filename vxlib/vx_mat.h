// Small square matrices and Xform, a transform carried with its inverse.
// Points are column vectors; a 4x4 matrix holds its translation in the last
// column. Header functions: every unit shares the one definition here.
// Nothing allocates: matrices and Xforms are plain values.
#pragma once

#include <cmath>

#include "engine/tq_quit.h"
#include "vxlib/vx_vec.h"

namespace vxlib {

// N x N doubles, row-major. rows and cols are always N; they exist for the
// dimension checks.
template <typename T, int N>
struct Mat {
    T v[N * N];
    int rows;
    int cols;

    Mat() : rows(N), cols(N)
    {
        for (int i = 0; i < N * N; ++i)
            v[i] = 0;
    }

    // The stride is N, not cols; the indices are not checked.
    T& at(int row, int col) { return v[row * N + col]; }
    const T& at(int row, int col) const { return v[row * N + col]; }

    Point<T, N> col(int j) const
        requires(N == 4)
    {
        Point<T, N> r;
        for (int i = 0; i < rows; ++i)
            r.v[i] = at(i, j);
        return r;
    }
};

typedef Mat<double, 2> Mat2f;
typedef Mat<double, 3> Mat3f;
typedef Mat<double, 4> Mat4f;

// ---- construction and access ----

template <int N>
inline Mat<double, N> mat_zero(int rows, int cols)
{
    Mat<double, N> m;
    m.rows = rows;
    m.cols = cols;
    return m;
}

template <int N>
inline Mat<double, N> mat_ident(int rows, int cols)
{
    Mat<double, N> m = mat_zero<N>(rows, cols);
    for (int i = 0; i < N; ++i)
        m.at(i, i) = 1;
    return m;
}
inline Mat2f mat2f_ident(int rows = 2, int cols = 2) { return mat_ident<2>(rows, cols); }
inline Mat4f mat4f_ident(int rows = 4, int cols = 4) { return mat_ident<4>(rows, cols); }

inline Point4f mat_row(const Mat4f& a, int row)
{
    VX_ASSERT(row < a.rows);
    return vec4f(a.at(row, 0), a.at(row, 1), a.at(row, 2), a.at(row, 3));
}

// Fills the upper-left 3x3 block of b; the rest of b stays as it was.
template <int M>
inline void mat_convert(const Mat3f& a, Mat<double, M>& b)
{
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            b.at(i, j) = a.at(i, j);
}

// ---- arithmetic ----

template <int N>
inline Mat<double, N> mat_add(const Mat<double, N>& a, const Mat<double, N>& b)
{
    VX_ASSERT(a.rows == b.rows && a.cols == b.cols);
    Mat<double, N> r = mat_zero<N>(a.rows, a.cols);
    for (int i = 0; i < a.rows; ++i)
        for (int j = 0; j < a.cols; ++j)
            r.at(i, j) = a.at(i, j) + b.at(i, j);
    return r;
}
template <int N>
inline Mat<double, N> operator+(const Mat<double, N>& a, const Mat<double, N>& b) { return mat_add(a, b); }

template <int N>
inline Mat<double, N> mat_scale(const Mat<double, N>& m, double s)
{
    Mat<double, N> r = m;
    for (int i = 0; i < m.rows; ++i)
        for (int j = 0; j < m.cols; ++j)
            r.at(i, j) = m.at(i, j) * s;
    return r;
}
template <int N>
inline Mat<double, N> operator*(const Mat<double, N>& m, double s) { return mat_scale(m, s); }

template <int N>
inline Mat<double, N> mat_mult(const Mat<double, N>& a, const Mat<double, N>& b)
{
    VX_ASSERT(a.cols == b.rows);
    Mat<double, N> r = mat_zero<N>(a.rows, b.cols);
    for (int i = 0; i < a.rows; ++i) {
        for (int j = 0; j < b.cols; ++j) {
            double s = 0;
            for (int k = 0; k < a.cols; ++k)
                s += a.at(i, k) * b.at(k, j);
            r.at(i, j) = s;
        }
    }
    return r;
}

template <int N>
inline Mat<double, N> mat_xpose(const Mat<double, N>& m)
{
    Mat<double, N> r = mat_zero<N>(m.cols, m.rows);
    for (int i = 0; i < m.rows; ++i)
        for (int j = 0; j < m.cols; ++j)
            r.at(j, i) = m.at(i, j);
    return r;
}

// Outer product: element (i, j) = p[i] * p[j].
inline Mat3f mat_tensor(const Point3f& p)
{
    Mat3f r;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            r.at(i, j) = p.v[i] * p.v[j];
    return r;
}

// mat_cross(p) applied to q is vec3_cross(p, q).
inline Mat3f mat_cross(const Point3f& p)
{
    Mat3f r;
    r.at(0, 1) = -p.v[2];
    r.at(0, 2) = p.v[1];
    r.at(1, 0) = p.v[2];
    r.at(1, 2) = -p.v[0];
    r.at(2, 0) = -p.v[1];
    r.at(2, 1) = p.v[0];
    return r;
}

// Mirrors component i; its own inverse.
inline Mat4f mat_negcpt(int i)
{
    VX_ASSERT(i >= 0 && i < 4);
    Mat4f m = mat4f_ident();
    m.at(i, i) = -1;
    return m;
}

// t.w is ignored.
inline Mat4f mat_translate(const Point4f& t)
{
    Mat4f m = mat4f_ident();
    m.at(0, 3) = t.v[0];
    m.at(1, 3) = t.v[1];
    m.at(2, 3) = t.v[2];
    m.at(3, 3) = 1;
    return m;
}

// Element i of mat_xform(m, p), summed in the same order: for callers that
// need only a few of the elements.
template <int N>
inline double mat_row_xform(const Mat<double, N>& m, int i, const Point<double, N>& p)
{
    double s = 0;
    for (int j = 0; j < N; ++j)
        s += m.at(i, j) * p.v[j];
    return s;
}

template <int N>
inline Point<double, N> mat_xform(const Mat<double, N>& m, const Point<double, N>& p)
{
    Point<double, N> r;
    for (int i = 0; i < N; ++i)
        r.v[i] = mat_row_xform(m, i, p);
    return r;
}

// ---- column rotation and axis selection ----

// New element (i, j) is the old (i, (j + k) mod cols).
inline Mat3f mat_rotate_columns(const Mat3f& a, int k)
{
    VX_ASSERT(((a.cols)) > 0);
    k %= a.cols;  // the same as adding cols until k is not negative, without the loop
    if (k < 0)
        k += a.cols;
    Mat3f r = a;
    for (int i = 0; i < a.rows; ++i)
        for (int j = 0; j < a.cols; ++j)
            r.at(i, j) = a.at(i, (j + k) % a.cols);
    return r;
}

// The permutation that carries the z axis onto `axis`.
inline Mat3f mat_shift(int axis)
{
    constexpr int N = 3;
    VX_ASSERT(axis >= 0 && axis < N);
    return mat_rotate_columns(mat_ident<3>(3, 3), 2 - axis);
}

// ---- rotations, angles in degrees ----

namespace detail {

// Quarter turns are exact.
inline void DegreesCosSin(double angle, double& c, double& s)
{
    angle = normalize_angle(angle, 360);
    if (angle == 0) {
        c = 1, s = 0;
    } else if (angle == 90) {
        c = 0, s = 1;
    } else if (angle == 180) {
        c = -1, s = 0;
    } else if (angle == 270) {
        c = 0, s = -1;
    } else {
        double r = angle / 180 * 3.141592653589793;
        c = std::cos(r);
        s = std::sin(r);
    }
}

// The identity with the x-y block turned counter-clockwise: rows (c, -s), (s, c).
template <int N>
inline Mat<double, N> RotationXY(double angle)
{
    double c, s;
    DegreesCosSin(angle, c, s);
    Mat<double, N> m = mat_ident<N>(N, N);
    m.at(0, 0) = c;
    m.at(0, 1) = -s;
    m.at(1, 0) = s;
    m.at(1, 1) = c;
    return m;
}

} // namespace detail

// Counter-clockwise in the x-y plane.
inline Mat2f mat2f_rot(double angle) { return detail::RotationXY<2>(angle); }

// Right-handed rotation about coordinate axis 0, 1 or 2 (x, y, z): counter-
// clockwise seen from the positive end of the axis. N = 3 or 4 (the 3x3
// rotation in the upper-left block of the identity).
template <int N = 4>
inline Mat<double, N> mat_rot(double angle, int axis)
{
    Mat3f r = detail::RotationXY<3>(angle);  // about z
    Mat3f shift = mat_shift(axis);
    Mat3f m3 = mat_mult(mat_mult(mat_xpose(shift), r), shift);
    if constexpr (N == 3) {
        return m3;
    } else {
        static_assert(N == 4);
        Mat4f m4 = mat4f_ident();
        mat_convert(m3, m4);
        return m4;
    }
}
inline Mat3f mat3f_rot(double angle, int axis) { return mat_rot<3>(angle, axis); }

// About the axis vector u (taken as it is: it must have length 1).
inline Mat4f mat_rot(double angle, const Point4f& u)
{
    double c, s;
    detail::DegreesCosSin(angle, c, s);
    Point3f a = vec3(u);
    Mat3f m3 = mat_add(mat_add(mat_scale(mat_ident<3>(3, 3), c), mat_scale(mat_cross(a), s)),
                       mat_scale(mat_tensor(a), 1 - c));
    Mat4f m4 = mat4f_ident();
    mat_convert(m3, m4);
    return m4;
}

inline Point3f vec_rot(const Point3f& p, double angle, int axis) { return mat_xform(mat_rot<3>(angle, axis), p); }

// ---- transforms ----

// A transform and its inverse, each built from exact formulas, never inverted numerically.
struct Xform {
    Mat4f mat;
    Mat4f invMat;

    Xform() : mat(mat4f_ident()), invMat(mat4f_ident()) {}
    Xform(const Mat4f& m, const Mat4f& inv) : mat(m), invMat(inv) {}

    // Applies o first, then this transform.
    Xform mult(const Xform& o) const { return Xform(mat_mult(mat, o.mat), mat_mult(o.invMat, invMat)); }
    // A position (w = 1) moves, a direction (w = 0) only turns.
    Point4f apply(const Point4f& p) const { return mat_xform(mat, p); }
    // Both points by mat: right for planes under rigid transforms only.
    PointPair4f apply(const PointPair4f& pair) const
    {
        PointPair4f r;
        r.p[0] = apply(pair.p[0]);
        r.p[1] = apply(pair.p[1]);
        return r;
    }
    Xform invert() const { return Xform(invMat, mat); }
};

inline Xform operator*(const Xform& a, const Xform& b) { return a.mult(b); }
inline Point4f operator*(const Xform& x, const Point4f& p) { return x.apply(p); }
inline PointPair4f operator*(const Xform& x, const PointPair4f& pair) { return x.apply(pair); }

inline Xform xform_rot(double angle, int axis) { return Xform(mat_rot<4>(angle, axis), mat_rot<4>(-angle, axis)); }
inline Xform xform_rot(double angle, const Point4f& u) { return Xform(mat_rot(angle, u), mat_rot(-angle, u)); }
inline Xform xform_translate(const Point4f& t) { return Xform(mat_translate(t), mat_translate(vec_neg(t))); }
inline Xform xform_negcpt(int i) { return Xform(mat_negcpt(i), mat_negcpt(i)); }

} // namespace vxlib
