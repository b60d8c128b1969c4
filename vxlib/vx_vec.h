// Small fixed-size vectors and the free operations over them.
// Header functions: every unit shares the one definition here. Nothing allocates.
#pragma once

#include <cmath>
#include <algorithm>
#include <cstdlib>
#include <type_traits>

#include "engine/tq_quit.h"

namespace vxlib {

// N components of T (int or double); component 0 is x, 1 y, 2 z, 3 w.
template <typename T, int N>
struct Point {
    using value_type = T;
    static constexpr int size = N;

    T v[N];

    Point() { reset(); }
    // A 3-point widened to 4 components gets w = 0 (a direction).
    template <int M>
        requires(N == 4 && M == 3)
    explicit Point(const Point<T, M>& p)
    {
        for (int i = 0; i < 3; ++i)
            v[i] = p.v[i];
        v[3] = 0;
    }

    void reset()
    {
        for (int i = 0; i < N; ++i)
            v[i] = 0;
    }

    T& operator[](int i) { return v[i]; }
    const T& operator[](int i) const { return v[i]; }
};

// A box [p[0], p[1]), a segment, a ray or a plane {point, normal} by use.
template <typename T, int N>
struct PointPair {
    Point<T, N> p[2];
};

// An axis-aligned vector: component i is v, all others zero.
template <typename T>
struct AxialPoint {
    int i = 0;
    T v = 0;
};

typedef Point<int, 2> Point2i;
typedef Point<int, 2> Vector2i;
typedef Point<int, 3> Point3i;
typedef Point<int, 3> Vector3i;
typedef Point<int, 4> Point4i;
typedef Point<double, 2> Point2f;
typedef Point<double, 2> Vector2f;
typedef Point<double, 3> Point3f;
typedef Point<double, 3> Vector3f;
typedef Point<double, 4> Point4f;
typedef Point<double, 4> Vector4f;
typedef PointPair<int, 2> PointPair2i;
typedef PointPair<double, 2> PointPair2f;
typedef PointPair<double, 3> PointPair3f;
typedef PointPair<double, 4> PointPair4f;
typedef AxialPoint<double> AxialPointf;

// ---- building and converting ----

// The one conversion rule: zeroed result, the first min(N, M) components converted.
template <typename U, int M, typename T, int N>
inline Point<U, M> vec_convert(const Point<T, N>& p)
{
    Point<U, M> r;
    for (int i = 0; i < std::min(N, M); ++i)
        r.v[i] = static_cast<U>(p.v[i]);
    return r;
}

template <typename T>
inline Point<T, 2> vec2(T x, T y)
{
    Point<T, 2> r;
    r.v[0] = x;
    r.v[1] = y;
    return r;
}

template <typename T>
inline Point<T, 3> vec3(T x, T y, T z)
{
    Point<T, 3> r;
    r.v[0] = x;
    r.v[1] = y;
    r.v[2] = z;
    return r;
}

template <typename T>
inline Point<T, 4> vec4(T x, T y, T z, T w)
{
    Point<T, 4> r;
    r.v[0] = x;
    r.v[1] = y;
    r.v[2] = z;
    r.v[3] = w;
    return r;
}

template <typename T, int M>
inline Point<T, 2> vec2(const Point<T, M>& p) { return vec_convert<T, 2>(p); }
template <typename T, int M>
inline Point<T, 3> vec3(const Point<T, M>& p) { return vec_convert<T, 3>(p); }
template <typename T, int M>
inline Point<T, 4> vec4(const Point<T, M>& p) { return vec_convert<T, 4>(p); }

template <typename T, int N>
inline Point<T, N> vec_same(T s)
{
    Point<T, N> r;
    for (int i = 0; i < N; ++i)
        r.v[i] = s;
    return r;
}
template <typename T, int N>
inline Point<T, N> vec_zero() { return vec_same<T, N>(0); }
template <typename T, int N>
inline Point<T, N> vec_ones() { return vec_same<T, N>(1); }

template <int N>
inline Point<double, N> vec_axial(int i, double s)
{
    VX_ASSERT(i >= 0 && i < N);
    Point<double, N> r;
    r.v[i] = s;
    return r;
}
inline Point<double, 3> vec3_axial(int i, double s) { return vec_axial<3>(i, s); }
inline Point<double, 4> vec4_axial(int i, double s) { return vec_axial<4>(i, s); }

inline Point2i vec2i(int x, int y) { return vec2<int>(x, y); }
inline Point2f vec2f(double x, double y) { return vec2<double>(x, y); }
inline Point3f vec3f(double x, double y, double z) { return vec3<double>(x, y, z); }
inline Point4f vec4f(double x, double y, double z, double w) { return vec4<double>(x, y, z, w); }
// A position: w = 1 (constructing a Point4f from the 3-point gives w = 0 instead).
inline Point4f vec4f_point(const Point3f& p) { return vec4f(p.v[0], p.v[1], p.v[2], 1); }
inline Point4f vec4f_origin() { return vec4f(0, 0, 0, 1); }
inline Point2i vec2i_zero() { return vec2i(0, 0); }
inline Point2f vec2f_zero() { return vec2f(0.0, 0.0); }
inline Point3f vec3f_zero() { return vec3f(0.0, 0.0, 0.0); }
inline Point2i vec2i_same(int s) { return vec_same<int, 2>(s); }
inline Point3i vec3i_same(int s) { return vec_same<int, 3>(s); }

template <typename T, int N>
inline Point<double, N> vec_double(const Point<T, N>& p) { return vec_convert<double, N>(p); }
inline Point2f vec_typeconv(const Point2i& p) { return vec_double(p); }
inline Point2f vec2i_float(const Point2i& p) { return vec_double(p); }
// Truncates toward zero: 2.7 gives 2, -2.7 gives -2.
template <int N>
inline Point<int, N> vec_int(const Point<double, N>& p) { return vec_convert<int, N>(p); }

inline PointPair2i box2i(const Point2i& a, const Point2i& b)
{
    PointPair2i r;
    r.p[0] = a;
    r.p[1] = b;
    return r;
}

template <typename T, int N>
inline void vec2_get(const Point<T, N>& p, T& x, T& y)
{
    x = p.v[0];
    y = p.v[1];
}
template <typename T, int N>
inline void vec3_get(const Point<T, N>& p, T& x, T& y, T& z)
{
    x = p.v[0];
    y = p.v[1];
    z = p.v[2];
}

// ---- arithmetic ----

template <typename T, int N, typename F>
inline Point<T, N> vec_transform(const Point<T, N>& p, F f)
{
    Point<T, N> r;
    for (int i = 0; i < N; ++i)
        r.v[i] = f(p.v[i]);
    return r;
}

template <typename T, int N>
inline Point<T, N> vec_add(const Point<T, N>& a, const Point<T, N>& b)
{
    Point<T, N> r;
    for (int i = 0; i < N; ++i)
        r.v[i] = a.v[i] + b.v[i];
    return r;
}

template <typename T, int N>
inline Point<T, N> vec_sub(const Point<T, N>& a, const Point<T, N>& b)
{
    Point<T, N> r;
    for (int i = 0; i < N; ++i)
        r.v[i] = a.v[i] - b.v[i];
    return r;
}

template <typename T, int N>
inline Point<T, N> vec_neg(const Point<T, N>& p)
{
    Point<T, N> r;
    for (int i = 0; i < N; ++i)
        r.v[i] = -p.v[i];
    return r;
}

template <int N>
inline Point<double, N> vec_scale(const Point<double, N>& p, double s)
{
    Point<double, N> r;
    for (int i = 0; i < N; ++i)
        r.v[i] = p.v[i] * s;
    return r;
}

// A true division per component, not a multiplication by 1/s.
template <int N>
inline Point<double, N> vec_divide(const Point<double, N>& p, double s)
{
    Point<double, N> r;
    for (int i = 0; i < N; ++i)
        r.v[i] = p.v[i] / s;
    return r;
}

// NOTE: a double is negated only below 0, so -0.0 stays -0.0.
template <typename T, int N>
inline Point<T, N> vec_abs(const Point<T, N>& p)
{
    return vec_transform(p, [](T x) -> T { return x < 0 ? -x : x; });
}

template <int N>
inline Point<double, N> vec_floor(const Point<double, N>& p)
{
    return vec_transform(p, [](double x) { return std::floor(x); });
}
// Rounds toward minus infinity: -2.7 gives -3.
template <int N>
inline Point<int, N> vec_floorint(const Point<double, N>& p) { return vec_int(vec_floor(p)); }

inline Point2i vec_neg_component(Point2i p, int i)
{
    VX_ASSERT(i >= 0 && i < 2);
    p.v[i] = -p.v[i];
    return p;
}
inline Point2i vec_zero_component(Point2i p, int i)
{
    VX_ASSERT(i >= 0 && i < 2);
    p.v[i] = 0;
    return p;
}

template <typename T, int N>
inline Point<T, N> operator+(const Point<T, N>& a, const Point<T, N>& b) { return vec_add(a, b); }
template <typename T, int N>
inline Point<T, N> operator-(const Point<T, N>& a, const Point<T, N>& b) { return vec_sub(a, b); }
template <typename T, int N>
inline Point<T, N> operator-(const Point<T, N>& p) { return vec_neg(p); }
template <typename T, int N>
inline Point<T, N>& operator+=(Point<T, N>& a, const Point<T, N>& b) { return a = vec_add(a, b); }
template <typename T, int N>
inline Point<T, N>& operator-=(Point<T, N>& a, const Point<T, N>& b) { return a = vec_sub(a, b); }
template <int N>
inline Point<double, N> operator*(const Point<double, N>& p, double s) { return vec_scale(p, s); }
template <int N>
inline Point<double, N> operator*(double s, const Point<double, N>& p) { return vec_scale(p, s); }
template <int N>
inline Point<double, N> operator/(const Point<double, N>& p, double s) { return vec_divide(p, s); }
template <int N>
inline Point<double, N>& operator/=(Point<double, N>& p, double s) { return p = vec_divide(p, s); }

// ---- products and lengths ----

// Summed in index order from 0.
template <typename T, int N>
inline T vec_dot(const Point<T, N>& a, const Point<T, N>& b)
{
    T s = 0;
    for (int i = 0; i < N; ++i)
        s += a.v[i] * b.v[i];
    return s;
}

template <typename T, int N>
inline T vec_length_sq(const Point<T, N>& p) { return vec_dot(p, p); }

template <int N>
inline double vec_length(const Point<double, N>& p) { return std::sqrt(vec_length_sq(p)); }
// Truncated toward zero: lengths 5.9 and 5.0 both give 5.
inline int vec_length(const Point2i& p) { return static_cast<int>(std::sqrt(static_cast<double>(vec_length_sq(p)))); }

inline double vec_dist_sq(const Point3f& a, const Point3f& b) { return vec_length_sq(vec_sub(a, b)); }

inline int vec_cartesian_length(const Point2i& p) { return std::abs(p.v[0]) + std::abs(p.v[1]); }

template <typename T, int N>
inline T vec_sum(const Point<T, N>& p)
{
    T s = 0;
    for (int i = 0; i < N; ++i)
        s += p.v[i];
    return s;
}

inline double vec2_cross(const Point2f& a, const Point2f& b) { return a.v[0] * b.v[1] - a.v[1] * b.v[0]; }

inline Point3f vec3_cross(const Point3f& a, const Point3f& b)
{
    return vec3f(a.v[1] * b.v[2] - a.v[2] * b.v[1],
                 a.v[2] * b.v[0] - a.v[0] * b.v[2],
                 a.v[0] * b.v[1] - a.v[1] * b.v[0]);
}
inline Point3f vec_cross(const Point3f& a, const Point3f& b) { return vec3_cross(a, b); }
// w is ignored.
inline Point3f vec_cross(const Point4f& a, const Point4f& b) { return vec3_cross(vec3(a), vec3(b)); }

// The exact zero vector is returned unchanged.
template <int N>
inline Point<double, N> vec_normalize(const Point<double, N>& p)
{
    double len = std::sqrt(vec_dot(p, p));
    if (len == 0)
        return p;
    return vec_scale(p, 1 / len);
}

// p minus normal times the plane distance; the foot on the plane only for a unit normal.
template <int N>
inline Point<double, N> vec_proj(const Point<double, N>& p, const PointPair<double, N>& plane)
{
    double d = vec_dot(vec_sub(p, plane.p[0]), plane.p[1]);
    return vec_sub(p, vec_scale(plane.p[1], d));
}

// t = 0 gives a exactly, t = 1 gives b exactly.
template <int N>
inline Point<double, N> vec_lerp(const Point<double, N>& a, const Point<double, N>& b, double t)
{
    return vec_add(vec_scale(a, 1 - t), vec_scale(b, t));
}

inline double lerp(double a, double b, double t) { return (1 - t) * a + t * b; }

// ---- comparisons and selections ----

// NOTE: a NaN difference fails both tests, so it does not count as different.
template <typename T, int N>
inline bool vec_equal(const Point<T, N>& a, const Point<T, N>& b, std::type_identity_t<T> eps = 0)
{
    for (int i = 0; i < N; ++i) {
        T d = b.v[i] - a.v[i];
        if (d > eps || d < -eps)
            return false;
    }
    return true;
}
template <typename T, int N>
inline bool operator==(const Point<T, N>& a, const Point<T, N>& b) { return vec_equal(a, b); }
template <typename T, int N>
inline bool operator!=(const Point<T, N>& a, const Point<T, N>& b) { return !vec_equal(a, b); }

template <typename T, int N>
inline T vec_max(const Point<T, N>& p)
{
    T m = p.v[0];
    for (int i = 1; i < N; ++i)
        if (p.v[i] > m)
            m = p.v[i];
    return m;
}

// On a tie the lower index wins.
template <typename T, int N>
inline int vec_maxind(const Point<T, N>& p)
{
    int m = 0;
    for (int i = 1; i < N; ++i)
        if (p.v[i] > p.v[m])
            m = i;
    return m;
}

inline Point2i vec_sign(const Point2i& p)
{
    return vec_transform(p, [](int x) { return (x > 0) - (x < 0); });
}

// 1 above zero, -1 everywhere else (zero included).
template <int N>
inline Point<int, N> vec_sign_int_nonzero(const Point<double, N>& p)
{
    Point<int, N> r;
    for (int i = 0; i < N; ++i)
        r.v[i] = p.v[i] > 0 ? 1 : -1;
    return r;
}

inline AxialPointf vec_getaxial(const Point3f& p)
{
    AxialPointf a;
    for (int i = 0; i < 3; ++i) {
        if (p.v[i] != 0) {
            a.i = i;
            a.v = p.v[i];
            break;
        }
    }
    return a;
}
inline double vec_dotaxial(const Point3f& p, const AxialPointf& a) { return p.v[a.i] * a.v; }

// ---- angles ----

// Brings an angle into [0, period). Angles within a few periods step by whole
// periods, as they always have; farther ones take the remainder at once so a
// huge or infinite angle cannot hang the game (infinity gives NaN, NaN stays NaN).
inline double normalize_angle(double angle, double period)
{
    VX_ASSERT(period > 0);
    constexpr int kMaxSteps = 64;
    if (angle < -kMaxSteps * period || angle >= kMaxSteps * period) {
        angle = std::fmod(angle, period);
        if (angle < 0)
            angle += period;
        if (angle >= period)
            angle -= period;
        return angle;
    }
    while (angle < 0)
        angle += period;
    while (angle >= period)
        angle -= period;
    return angle;
}

// A quarter turn in the x-y plane; z and w unchanged.
template <typename T, int N>
inline Point<T, N> vec_rot90(const Point<T, N>& p)
{
    Point<T, N> r = p;
    r.v[0] = -p.v[1];
    r.v[1] = p.v[0];
    return r;
}

inline Point2i vec_rot_quadrant(Point2i p, int q)
{
    if (q <= 0)
        return p;
    q &= 3;  // four quarter turns are the identity
    for (int i = 0; i < q; ++i)
        p = vec_rot90(p);
    return p;
}

// Direction of (x, y) in degrees. Straight down along x = 0 gives -90, not 270.
inline double vec_angle(const Point4f& p)
{
    double x = p.v[0], y = p.v[1];
    if (x == 0) {
        if (y > 0)
            return 90;
        if (y < 0)
            return -90;
        return 0;
    }
    double a = std::atan(y / x) * 180 / 3.141592653589793;
    if (x < 0)
        a += 180;
    return normalize_angle(a, 360);
}

// ---- scalar range helpers ----

// The value decides the type, so clip(x, 0, 1) works on a double x.
// When lower > upper the result is lower.
template <typename T>
inline T clip(T n, std::type_identity_t<T> lower, std::type_identity_t<T> upper)
{
    return std::max(lower, std::min(n, upper));
}
template <typename T>
inline bool inrange(T n, std::type_identity_t<T> lower, std::type_identity_t<T> upper)
{
    return clip(n, lower, upper) == n;
}
template <typename T>
inline bool indelta(T n, std::type_identity_t<T> delta) { return inrange(n, -delta, delta); }

} // namespace vxlib
