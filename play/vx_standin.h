// PLACEHOLDER: the least of the support library's Point, PointPair and box
// helpers that the play code needs, until vxlib/vx_vec.h is on this branch.
// Same field names as the library (`v`, `p`), so callers need no change.
#pragma once

namespace vxlib {

template <typename T, int N>
struct Point {
    T v[N];
    Point() { reset(); }
    void reset()
    {
        for (int i = 0; i < N; ++i)
            v[i] = T(0);
    }
    T& operator[](int i) { return v[i]; }
    const T& operator[](int i) const { return v[i]; }
    bool operator==(const Point& o) const
    {
        for (int i = 0; i < N; ++i)
            if (v[i] != o.v[i])
                return false;
        return true;
    }
};

template <typename T, int N>
struct PointPair {
    Point<T, N> p[2];
};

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

inline PointPair<double, 3> box3f(const Point<double, 3>& lo, const Point<double, 3>& hi)
{
    PointPair<double, 3> b;
    b.p[0] = lo;
    b.p[1] = hi;
    return b;
}

typedef Point<int, 2> Point2i;
typedef Point<double, 2> Point2f;
typedef Point<double, 3> Point3f;
typedef PointPair<double, 3> PointPair3f;

} // namespace vxlib
