// Flat-coloured convex polygons filled into the view buffer, exact about
// which pixels an edge owns, and a small stack of 3x3 float matrices for 2D
// transforms in homogeneous coordinates.
#pragma once

// A vertex in pixels of the view buffer.
struct PolyPoint {
    int X, Y;
};

// A polygon, its vertices in order round the outline (either direction).
struct PointListHeader {
    int Length;
    PolyPoint* PointPtr;
};

// The filled span of one scan line, both ends included.
struct HLine {
    int XStart, XEnd;
};

// Spans of consecutive scan lines from YStart.
struct HLineList {
    int Length;
    int YStart;
    HLine* HLinePtr;
};

// Fills a polygon of `Length` vertices with one palette colour. The bottom
// scan line and the rightmost column are never filled, so polygons sharing
// an edge neither overlap nor leave a gap. 1 on success or when there is
// nothing to draw, 0 when the span list cannot be allocated.
int FillConvexPolygonEx(int Length, PolyPoint* PointPtr, int Color);
// The same with an offset added to every vertex.
int FillConvexPolygon(PointListHeader* VertexList, int Color, int XOffset, int YOffset);
// Scan-converts one edge into XStart (SetXStart 1) or XEnd of consecutive
// spans, advancing `*EdgePointPtr`; with SkipFirst its first line is left out.
void ScanEdge(int X1, int Y1, int X2, int Y2, int SetXStart, int SkipFirst, HLine** EdgePointPtr);
// Writes the spans into the frame's view buffer, clipped to the view.
void DrawHorizontalLineList(HLineList* list, int Color);

// ---- 2D matrix stack ---------------------------------------------------------

struct vec3f_s {
    float v[3];
};
typedef vec3f_s vec3f_t;

// Row-major.
struct mat3f_s {
    float v[9];
};
typedef mat3f_s mat3f_t;

vec3f_t vec3f(float x, float y, float z);
mat3f_t mat3f_ident();
mat3f_t mat3f_mult(mat3f_t a, mat3f_t b);
vec3f_t mat3f_mult_point(mat3f_t m, vec3f_t p);

constexpr int MATH_STACKSIZE = 10;

struct Math_s {
    mat3f_t matCur;  // identity at start
    int matStackTop;
    mat3f_t matStack[MATH_STACKSIZE];
};
typedef Math_s Math_t;
// The current matrix and the saved ones; written by the routines below.
extern Math_t Math;

// matCur x p.
vec3f_t Math_MatrixMultPoint(vec3f_t p);
// Each multiplies matCur on the right, so the one applied last acts first on points.
void Math_ShearMatrix(float sx, float sy);
void Math_ScaleMatrix(float sx, float sy);
void Math_TranslateMatrix(float tx, float ty);
// Save and restore matCur; overflow and underflow end the program.
void Math_PushMatrix();
void Math_PopMatrix();
