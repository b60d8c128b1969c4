// Integer scan conversion: a division and a remainder per edge, then
// additions per scan line. The span list is kept from frame to frame and
// grown only for a taller polygon, so a frame allocates nothing.
#include "render/tq_polygon.h"

#include <algorithm>
#include <cstdlib>

#include "engine/tq_quit.h"
#include "engine/tq_view.h"
#include "render/tq_draw.h"
#include "render/tq_vbuf.h"

Math_t Math = {{{1, 0, 0, 0, 1, 0, 0, 0, 1}}, 0, {}};

namespace {

HLine* spans = nullptr;
int spanCapacity = 0;

// Room for `count` spans; false when it cannot be had.
bool ReserveSpans(int count)
{
    if (count <= spanCapacity)
        return true;
    HLine* grown = static_cast<HLine*>(std::realloc(spans, sizeof(HLine) * static_cast<size_t>(count)));
    if (!grown)
        return false;
    spans = grown;
    spanCapacity = count;
    return true;
}

inline int Forward(int i, int length) { return (i + 1) % length; }
inline int Backward(int i, int length) { return (i - 1 + length) % length; }
inline int Move(int i, int dir, int length) { return dir > 0 ? Forward(i, length) : Backward(i, length); }

// Scan lines an edge chain from `from` to `to` writes.
int ChainRows(const PolyPoint* v, int length, int from, int to, int dir)
{
    int rows = 0;
    for (int i = from; i != to;) {
        const int next = Move(i, dir, length);
        rows += std::max(0, v[next].Y - v[i].Y);
        i = next;
    }
    return rows;
}

} // namespace

int FillConvexPolygonEx(int Length, PolyPoint* PointPtr, int Color)
{
    PointListHeader list = {Length, PointPtr};
    return FillConvexPolygon(&list, Color, 0, 0);
}

int FillConvexPolygon(PointListHeader* VertexList, int Color, int XOffset, int YOffset)
{
    const int n = VertexList->Length;
    const PolyPoint* v = VertexList->PointPtr;
    if (n <= 0)
        return 1;

    // Top and bottom; the first occurrence wins.
    int minIndexL = 0, maxIndex = 0;
    int minY = v[0].Y, maxY = v[0].Y;
    for (int i = 1; i < n; i++) {
        if (v[i].Y < minY) {
            minIndexL = i;
            minY = v[i].Y;
        } else if (v[i].Y > maxY) {
            maxIndex = i;
            maxY = v[i].Y;
        }
    }
    if (minY == maxY)
        return 1;

    // The run of vertices on the top line: its last one going forward, its first going back.
    int minIndexR = minIndexL;
    while (v[minIndexR].Y == minY)
        minIndexR = Forward(minIndexR, n);
    minIndexR = Backward(minIndexR, n);
    while (v[minIndexL].Y == minY)
        minIndexL = Backward(minIndexL, n);
    minIndexL = Forward(minIndexL, n);

    int leftEdgeDir = -1;
    const int topIsFlat = v[minIndexL].X != v[minIndexR].X ? 1 : 0;
    if (topIsFlat) {
        if (v[minIndexL].X > v[minIndexR].X) {
            leftEdgeDir = 1;
            std::swap(minIndexL, minIndexR);
        }
    } else {
        const int next = Forward(minIndexR, n), previous = Backward(minIndexL, n);
        const long long dxn = v[next].X - v[minIndexL].X, dyn = v[next].Y - v[minIndexL].Y;
        const long long dxp = v[previous].X - v[minIndexL].X, dyp = v[previous].Y - v[minIndexL].Y;
        if (dxn * dyp - dyn * dxp < 0) {
            leftEdgeDir = 1;
            std::swap(minIndexL, minIndexR);
        }
    }

    // The bottom line is never drawn, the top line only when it is flat.
    HLineList lines;
    lines.Length = maxY - minY - 1 + topIsFlat;
    if (lines.Length <= 0)
        return 1;
    lines.YStart = YOffset + minY + 1 - topIsFlat;
    // NOTE: vertices rounded from a transformed outline can make a chain
    // step up and down again, writing more spans than the polygon is high;
    // the list is made long enough for either chain.
    const int rows = std::max({lines.Length, ChainRows(v, n, minIndexL, maxIndex, leftEdgeDir),
                               ChainRows(v, n, minIndexR, maxIndex, -leftEdgeDir)});
    if (!ReserveSpans(rows))
        return 0;
    lines.HLinePtr = spans;

    HLine* edge = spans;
    int skipFirst = topIsFlat ? 0 : 1;
    for (int previous = minIndexL, current = minIndexL; current != maxIndex; previous = current, skipFirst = 0) {
        current = Move(current, leftEdgeDir, n);
        ScanEdge(v[previous].X + XOffset, v[previous].Y, v[current].X + XOffset, v[current].Y, 1, skipFirst, &edge);
    }
    // The right edge's own pixels belong to the polygon on its right.
    edge = spans;
    skipFirst = topIsFlat ? 0 : 1;
    for (int previous = minIndexR, current = minIndexR; current != maxIndex; previous = current, skipFirst = 0) {
        current = Move(current, -leftEdgeDir, n);
        ScanEdge(v[previous].X + XOffset - 1, v[previous].Y, v[current].X + XOffset - 1, v[current].Y, 0, skipFirst,
                 &edge);
    }

    DrawHorizontalLineList(&lines, Color);
    return 1;
}

void ScanEdge(int X1, int Y1, int X2, int Y2, int SetXStart, int SkipFirst, HLine** EdgePointPtr)
{
    const int deltaX = X2 - X1, height = Y2 - Y1;
    if (height <= 0)
        return;
    const int width = std::abs(deltaX), step = deltaX > 0 ? 1 : -1;
    HLine* out = *EdgePointPtr;
    auto store = [&](int x) {
        if (SetXStart)
            out->XStart = x;
        else
            out->XEnd = x;
        out++;
    };
    int x = X1;
    const int lines = height - SkipFirst;

    if (width == 0) {
        for (int i = 0; i < lines; i++)
            store(x);
    } else if (width == height) {
        if (SkipFirst)
            x += step;
        for (int i = 0; i < lines; i++, x += step)
            store(x);
    } else {
        // Mostly vertical: one pixel at most per line. Mostly horizontal: a
        // whole run of width / height pixels per line, plus one on overflow.
        const bool vertical = height > width;
        const int advance = vertical ? 0 : (width / height) * step;
        const int errorAdvance = vertical ? width : width % height;
        int error = deltaX >= 0 ? 0 : 1 - height;
        auto next = [&] {
            x += advance;
            if ((error += errorAdvance) > 0) {
                x += step;
                error -= height;
            }
        };
        if (SkipFirst)
            next();
        for (int i = 0; i < lines; i++) {
            store(x);
            next();
        }
    }
    *EdgePointPtr = out;
}

void DrawHorizontalLineList(HLineList* list, int Color)
{
    // NOTE: the buffer starts at the view's corner, so the clip is the view's.
    const HLine* line = list->HLinePtr;
    for (int y = list->YStart; y < list->YStart + list->Length; y++, line++) {
        if (y < 0 || y >= viewheight)
            continue;
        const int x0 = std::max(line->XStart, 0), x1 = std::min(line->XEnd, viewwidth - 1);
        for (int x = x0; x <= x1; x++)
            VBufWriteColor(vbuf, x + y * vbuf.pitch, static_cast<byte>(Color));
    }
}

// ---- 2D matrix stack ---------------------------------------------------------

vec3f_t vec3f(float x, float y, float z)
{
    return vec3f_t{{x, y, z}};
}

mat3f_t mat3f_ident()
{
    return mat3f_t{{1, 0, 0, 0, 1, 0, 0, 0, 1}};
}

mat3f_t mat3f_mult(mat3f_t a, mat3f_t b)
{
    mat3f_t r;
    for (int i = 0; i < 3; i++)
        for (int j = 0; j < 3; j++) {
            float sum = 0;
            for (int k = 0; k < 3; k++)
                sum += a.v[i * 3 + k] * b.v[k * 3 + j];
            r.v[i * 3 + j] = sum;
        }
    return r;
}

vec3f_t mat3f_mult_point(mat3f_t m, vec3f_t p)
{
    const float* a = m.v;
    const float x = p.v[0], y = p.v[1], z = p.v[2];
    return vec3f(a[0] * x + a[1] * y + a[2] * z, a[3] * x + a[4] * y + a[5] * z, a[6] * x + a[7] * y + a[8] * z);
}

vec3f_t Math_MatrixMultPoint(vec3f_t p)
{
    return mat3f_mult_point(Math.matCur, p);
}

void Math_ShearMatrix(float sx, float sy)
{
    mat3f_t m = mat3f_ident();
    m.v[1] = sx;
    m.v[3] = sy;
    Math.matCur = mat3f_mult(Math.matCur, m);
}

void Math_ScaleMatrix(float sx, float sy)
{
    mat3f_t m = mat3f_ident();
    m.v[0] = sx;
    m.v[4] = sy;
    Math.matCur = mat3f_mult(Math.matCur, m);
}

void Math_TranslateMatrix(float tx, float ty)
{
    mat3f_t m = mat3f_ident();
    m.v[2] = tx;
    m.v[5] = ty;
    Math.matCur = mat3f_mult(Math.matCur, m);
}

void Math_PushMatrix()
{
    if (Math.matStackTop > MATH_STACKSIZE - 1)
        Quit("Cannot push into exhausted matrix stack!");
    Math.matStack[Math.matStackTop++] = Math.matCur;
}

void Math_PopMatrix()
{
    if (Math.matStackTop <= 0)
        Quit("Cannot pop from empty matrix stack!");
    Math.matCur = Math.matStack[--Math.matStackTop];
}
