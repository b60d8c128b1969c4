// Convex polygons filled into a view buffer, their edges' pixels, and the 2D
// matrix stack.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/tq_view.h"
#include "render/tq_draw.h"
#include "render/tq_polygon.h"
#include "tests/support/test_env.h"
#include "tests/view_canvas.h"

namespace {

using viewtest::Canvas;

int Fill(std::vector<PolyPoint> pts, int color = 1)
{
    return FillConvexPolygonEx(int(pts.size()), pts.data(), color);
}

TEST(Polygon, FlatTopKeepsItsTopLineSingleTopDoesNot)
{
    {
        Canvas c(16, 16);
        EXPECT_EQ(Fill({{0, 0}, {4, 0}, {4, 4}, {0, 4}}), 1);
        EXPECT_EQ(c.rows(6, 6), (std::vector<std::string>{"####..", "####..", "####..", "####..", "......",
                                                           "......"}));
    }
    {
        // A diamond round (4, 4): the top vertex and the bottom line are left out.
        Canvas c(16, 16);
        Fill({{4, 0}, {8, 4}, {4, 8}, {0, 4}});
        EXPECT_EQ(c.rows(9, 9), (std::vector<std::string>{
                                    ".........", "...##....", "..####...", ".######..", "########.",
                                    ".######..", "..####...", "...##....", "........."}));
    }
    {
        // The same outline the other way round fills the same pixels.
        Canvas c(16, 16);
        Fill({{0, 4}, {4, 8}, {8, 4}, {4, 0}});
        EXPECT_EQ(c.rows(9, 9)[4], "########.");
        EXPECT_EQ(c.count(1), 32);
    }
}

TEST(Polygon, OneRowAndNone)
{
    Canvas c(16, 16);
    Fill({{2, 3}, {7, 3}, {7, 4}, {2, 4}});
    EXPECT_EQ(c.rows(9, 5)[3], "..#####..");
    EXPECT_EQ(c.count(1), 5);
    // All vertices on one line, and no vertices: nothing, and no failure.
    EXPECT_EQ(Fill({{0, 9}, {5, 9}, {9, 9}}, 2), 1);
    EXPECT_EQ(FillConvexPolygonEx(0, nullptr, 2), 1);
    EXPECT_EQ(c.count(2), 0);
}

// A square drawn whole and the same square cut into four triangles round an
// inner point: every pixel of the square is written once by the pieces.
TEST(Polygon, SharedEdgesNeitherOverlapNorLeaveAGap)
{
    const PolyPoint a{1, 2}, b{17, 1}, d{18, 15}, e{0, 16};
    for (PolyPoint centre : {PolyPoint{7, 9}, PolyPoint{12, 4}, PolyPoint{9, 9}}) {
        Canvas whole(24, 24);
        Fill({a, b, d, e});
        std::vector<int> written(24 * 24, 0);
        const PolyPoint pieces[4][3] = {{a, b, centre}, {b, d, centre}, {d, e, centre}, {e, a, centre}};
        for (const auto& t : pieces) {
            Canvas part(24, 24);
            Fill({t[0], t[1], t[2]});
            for (int y = 0; y < 24; y++)
                for (int x = 0; x < 24; x++)
                    written[y * 24 + x] += part.at(x, y) != Canvas::kEmpty;
        }
        for (int y = 0; y < 24; y++)
            for (int x = 0; x < 24; x++)
                ASSERT_EQ(written[y * 24 + x], whole.at(x, y) != Canvas::kEmpty ? 1 : 0)
                    << x << "," << y << " round " << centre.X << "," << centre.Y;
    }
}

// An outline that is not quite convex (as rounded corners of a transformed
// shape can be) makes an edge chain go down, up and down again, writing more
// spans than the polygon is high: they stay in the span list, and nothing is
// drawn outside the outline's box.
TEST(Polygon, AChainThatStepsBackStaysInItsSpans)
{
    Canvas c(16, 16);
    EXPECT_EQ(Fill({{0, 0}, {8, 0}, {8, 8}, {6, 4}, {4, 8}}), 1);
    const Canvas::Box b = c.written();
    EXPECT_GE(b.x0, 0);
    EXPECT_GE(b.y0, 0);
    EXPECT_LE(b.x1, 8);
    EXPECT_LE(b.y1, 8);
    EXPECT_GT(c.count(1), 0);
}

TEST(Polygon, ClippedToTheView)
{
    // NOTE: the buffer starts at the view's corner; a clip to the window
    // would write the margin round an 8x8 view.
    Canvas c(8, 8);
    Fill({{-20, -20}, {30, -20}, {30, 30}, {-20, 30}});
    EXPECT_EQ(c.count(1), 64);
    EXPECT_EQ(c.at(0, 0), 1);
    EXPECT_EQ(c.at(7, 7), 1);
    EXPECT_EQ(c.at(-1, 3), Canvas::kEmpty);
    EXPECT_EQ(c.at(8, 3), Canvas::kEmpty);
    EXPECT_EQ(c.at(3, 8), Canvas::kEmpty);
}

TEST(Polygon, ScanEdge)
{
    struct Case {
        const char* what;
        int x1, y1, x2, y2, skip;
        std::vector<int> xs;
    } cases[] = {
        {"vertical", 3, 0, 3, 4, 0, {3, 3, 3, 3}},
        {"vertical, first skipped", 3, 0, 3, 4, 1, {3, 3, 3}},
        {"diagonal", 0, 0, 3, 3, 0, {0, 1, 2}},
        {"diagonal, first skipped", 0, 0, 3, 3, 1, {1, 2}},
        {"diagonal leftward", 3, 0, 0, 3, 1, {2, 1}},
        {"mostly vertical", 0, 0, 2, 5, 0, {0, 1, 1, 2, 2}},
        {"mostly vertical, first skipped", 0, 0, 2, 5, 1, {1, 1, 2, 2}},
        {"mostly vertical leftward", 2, 0, 0, 5, 0, {2, 2, 2, 1, 1}},
        {"mostly horizontal", 0, 0, 7, 2, 0, {0, 4}},
        {"mostly horizontal, first skipped", 0, 0, 7, 2, 1, {4}},
        {"mostly horizontal leftward", 7, 0, 0, 2, 0, {7, 4}},
        {"mostly horizontal leftward, first skipped", 7, 0, 0, 2, 1, {4}},
        {"flat", 0, 5, 9, 5, 0, {}},
        {"upward", 0, 5, 2, 1, 0, {}},
    };
    for (const Case& c : cases) {
        for (int setStart : {1, 0}) {
            HLine lines[8] = {};
            HLine* p = lines;
            ScanEdge(c.x1, c.y1, c.x2, c.y2, setStart, c.skip, &p);
            ASSERT_EQ(p - lines, std::ptrdiff_t(c.xs.size())) << c.what;
            for (size_t i = 0; i < c.xs.size(); i++) {
                EXPECT_EQ(setStart ? lines[i].XStart : lines[i].XEnd, c.xs[i]) << c.what << " line " << i;
                EXPECT_EQ(setStart ? lines[i].XEnd : lines[i].XStart, 0) << c.what << " line " << i;
            }
        }
    }
}

TEST(MatrixStack, TransformsApplyLastFirst)
{
    Math.matCur = mat3f_ident();
    Math_TranslateMatrix(10, 0);
    Math_ScaleMatrix(2, 2);
    vec3f_t p = Math_MatrixMultPoint(vec3f(1, 0, 1));
    EXPECT_EQ(p.v[0], 12.0f);
    EXPECT_EQ(p.v[1], 0.0f);
    EXPECT_EQ(p.v[2], 1.0f);

    Math_PushMatrix();
    Math_ShearMatrix(-0.5f, 0);
    p = Math_MatrixMultPoint(vec3f(0, 1, 1));
    EXPECT_EQ(p.v[0], 10.0f - 1.0f);  // the lean: x moves by -0.5 y before the scale
    EXPECT_EQ(p.v[1], 2.0f);
    Math_PopMatrix();
    p = Math_MatrixMultPoint(vec3f(0, 1, 1));
    EXPECT_EQ(p.v[0], 10.0f);
    Math.matCur = mat3f_ident();
}

TEST(MatrixStack, TenPushesFitTheEleventhAndAnEmptyPopQuit)
{
    ASSERT_EQ(Math.matStackTop, 0);
    EXPECT_EQ(testenv::ExpectQuit(Math_PopMatrix).message, "Cannot pop from empty matrix stack!");
    for (int i = 0; i < 10; i++) {
        Math_TranslateMatrix(1, 0);
        Math_PushMatrix();
    }
    EXPECT_EQ(Math.matStackTop, 10);
    EXPECT_EQ(testenv::ExpectQuit(Math_PushMatrix).message, "Cannot push into exhausted matrix stack!");
    for (int i = 10; i > 0; i--) {
        Math_PopMatrix();
        EXPECT_EQ(Math_MatrixMultPoint(vec3f(0, 0, 1)).v[0], float(i)) << i;
    }
    EXPECT_EQ(Math.matStackTop, 0);
    Math.matCur = mat3f_ident();
}

} // namespace
