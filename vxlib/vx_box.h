// Boxes, segments, rays and planes as point pairs, and their hit tests.
// A box is [p[0], p[1]), a segment runs p[0] to p[1], a ray starts at p[0]
// along p[1], a plane passes through p[0] with normal p[1] (pointing out of a
// box for its faces). Face 2*axis is the minimum face of that axis, 2*axis + 1
// the maximum face. Header functions: every unit shares the one definition.
// Nothing allocates.
#pragma once

#include <algorithm>

#include "engine/tq_quit.h"
#include "vxlib/vx_vec.h"

namespace vxlib {

// ---- constructors ----

template <typename T, int N>
inline PointPair<T, N> vec_pair(const Point<T, N>& a, const Point<T, N>& b)
{
    PointPair<T, N> r;
    r.p[0] = a;
    r.p[1] = b;
    return r;
}

inline PointPair3f box3f(const Point3f& min, const Point3f& max) { return vec_pair(min, max); }
inline PointPair3f ray3f(const Point3f& origin, const Point3f& dir) { return vec_pair(origin, dir); }

template <typename T, int N>
inline PointPair<T, N> box_cell(const Point<T, N>& p)
{
    return vec_pair(p, vec_add(p, vec_ones<T, N>()));
}

template <typename T, int N>
inline PointPair<T, N> box_grow(const PointPair<T, N>& box, T s)
{
    return vec_pair(vec_sub(box.p[0], vec_same<T, N>(s)), vec_add(box.p[1], vec_same<T, N>(s)));
}

// NOTE: the max corner takes p itself, not p + 1, also for integer boxes.
template <typename T, int N>
inline PointPair<T, N> box_expand(PointPair<T, N> box, const Point<T, N>& p)
{
    for (int i = 0; i < N; ++i) {
        box.p[0].v[i] = std::min(box.p[0].v[i], p.v[i]);
        box.p[1].v[i] = std::max(box.p[1].v[i], p.v[i]);
    }
    return box;
}

template <typename T, int N>
inline PointPair<T, N> box_translate(const PointPair<T, N>& box, const Point<T, N>& v)
{
    return vec_pair(vec_add(box.p[0], v), vec_add(box.p[1], v));
}

// Face `num` as a plane with its normal pointing out of the box.
template <typename T, int N>
inline PointPair<T, N> box_plane_bynum(const PointPair<T, N>& box, int num)
{
    VX_ASSERT(num >= 0 && num < 2 * N);
    PointPair<T, N> plane;
    plane.p[0] = box.p[num & 1];
    plane.p[1].v[num / 2] = (num & 1) ? 1 : -1;
    return plane;
}

// The opposite face of the same axis.
inline int invert_planenum(int num) { return num ^ 1; }

// ---- tests ----

template <typename T, int N>
inline bool box_test(const PointPair<T, N>& box, const Point<T, N>& p)
{
    for (int i = 0; i < N; ++i)
        if (!(box.p[0].v[i] <= p.v[i] && p.v[i] < box.p[1].v[i]))
            return false;
    return true;
}

// Strict overlap: boxes sharing only a face, edge or corner do not touch.
template <typename T, int N>
inline bool box_touch(const PointPair<T, N>& a, const PointPair<T, N>& b)
{
    for (int i = 0; i < N; ++i)
        if (!(a.p[0].v[i] < b.p[1].v[i] && b.p[0].v[i] < a.p[1].v[i]))
            return false;
    return true;
}

template <typename T, int N>
inline bool box_empty_eq(const PointPair<T, N>& box)
{
    for (int i = 0; i < N; ++i)
        if (box.p[1].v[i] <= box.p[0].v[i])
            return true;
    return false;
}

// Signed distance times the normal's length: positive in front.
template <typename T, int N>
inline T vec_planedot(const Point<T, N>& p, const PointPair<T, N>& plane)
{
    return vec_dot(vec_sub(p, plane.p[0]), plane.p[1]);
}

// ---- iteration ----

// The cell after cur in the box [p[0], p[1]), axis 0 fastest; after the last
// cell, p[0] again. The box comes as one argument: three points of one type
// in either order would compile and walk the wrong cells.
template <int N>
inline Point<int, N> vec_box_inc(const PointPair<int, N>& box, Point<int, N> cur)
{
    for (int i = 0; i < N; ++i) {
        if (cur.v[i] < box.p[1].v[i] - 1) {
            ++cur.v[i];
            return cur;
        }
        cur.v[i] = box.p[0].v[i];
    }
    return cur;
}
template <int N>
Point<int, N> vec_box_inc(const Point<int, N>&, const Point<int, N>&, const Point<int, N>&) = delete;

// ---- hit tests ----

// Side 1 accepts a crossing from front to back only, -1 back to front, 0 either.
// A start on the plane or a move parallel to it never crosses. The parameter is
// not limited to 1: a plane beyond b is still hit (a ray from a through b).
template <int N>
inline bool vec_hit_plane(const Point<double, N>& a, const Point<double, N>& b,
                          const PointPair<double, N>& plane, int side,
                          Point<double, N>* hit = nullptr, double* t = nullptr)
{
    double d0 = vec_planedot(a, plane);
    double dp = vec_dot(vec_sub(b, a), plane.p[1]);
    bool crosses = (side >= 0 && d0 > 0 && dp < 0) || (side <= 0 && d0 < 0 && dp > 0);
    if (!crosses)
        return false;
    if (hit) {
        double u = -d0 / dp;
        if (t)
            *t = u;
        *hit = vec_lerp(a, b, u);
    }
    return true;
}

// Side >= 0: the crossing with the largest parameter (where a ray from outside
// enters); side < 0: the smallest below 2 (where a ray from inside leaves). The
// point is not checked against the face's rectangle. No crossing: b, with face
// and t as they were.
template <int N>
inline Point<double, N> vec_hit_box(const Point<double, N>& a, const Point<double, N>& b,
                                    const PointPair<double, N>& box, int side, int& face, double& t)
{
    Point<double, N> result = b;
    double best = side < 0 ? 2.0 : -1.0;
    for (int f = 0; f < 2 * N; ++f) {
        Point<double, N> p;
        double u = 0;
        if (vec_hit_plane(a, b, box_plane_bynum(box, f), side, &p, &u) && (side < 0 ? u < best : u > best)) {
            best = u;
            t = u;
            result = p;
            face = f;
        }
    }
    return result;
}

template <int N>
inline Point<double, N> vec_hit_box(const Point<double, N>& a, const Point<double, N>& b,
                                    const PointPair<double, N>& box, double& t)
{
    int face = -1;
    return vec_hit_box(a, b, box, 1, face, t);
}

inline Point3f vec_hit_box(const Point3f& a, const Point3f& b, const PointPair3f& box)
{
    int face = -1;
    double t = -1;
    return vec_hit_box(a, b, box, 1, face, t);
}

// Whether the unbounded half-line from ray.p[0] along ray.p[1] meets the box.
inline bool ray3f_hit_box(const PointPair3f& ray, const PointPair3f& box)
{
    const Point3f& o = ray.p[0];
    const Point3f& d = ray.p[1];
    const Point3f& lo = box.p[0];
    const Point3f& hi = box.p[1];
    for (int i = 0; i < 3; ++i)
        if ((o.v[i] <= lo.v[i] && d.v[i] <= 0) || (o.v[i] >= hi.v[i] && d.v[i] >= 0))
            return false;
    bool inside = true;
    for (int i = 0; i < 3; ++i)
        inside = inside && lo.v[i] < o.v[i] && o.v[i] < hi.v[i];
    if (inside)
        return true;
    for (int a = 0; a < 3; ++a) {
        if (d.v[a] == 0)
            continue;
        double u;
        if (o.v[a] <= lo.v[a] && d.v[a] > 0)
            u = (lo.v[a] - o.v[a]) / d.v[a];
        else if (o.v[a] >= hi.v[a] && d.v[a] < 0)
            u = (hi.v[a] - o.v[a]) / d.v[a];
        else
            continue;
        Point3f q = vec_add(o, vec_scale(d, u));
        bool within = true;
        for (int c = 0; c < 3; ++c)
            if (c != a)
                within = within && lo.v[c] <= q.v[c] && q.v[c] <= hi.v[c];
        if (within)
            return true;
    }
    return false;
}

} // namespace vxlib
