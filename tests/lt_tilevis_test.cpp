/*
 * Attaches text or seeded maps to a tile tracer, runs its sweeps from chosen points and compares
 * the tiles listed with a known answer. The earlier tests use mostly small maps worked out by
 * hand, one rule at a time: order, shadows, wedge, lines, boxes and floods. The seeded tests use
 * full 64x64 maps. One samples rays with ClearRay and so can only show that a tile was missed; the
 * other runs PlainSweep and demands the same tiles in the same order. A tracer is attached to its
 * map before the first query, and results arrive in a TilePosSet supplied by the caller.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <set>

#include "lighting/lt_tilevis.h"
#include "tests/lt_textmap.h"
#include "tests/support/test_env.h"

using lighting::TilePosSet;
using lighting::TileTracer;
using lttest::P;
using lttest::TextMap;
using vxlib::vec2f;

namespace {

// Distance in edge steps, which is also the ring number of a tile in the sweep: (33, 33) is on
// ring 2 around (32, 32).
int manhattan(const vxlib::Point2i& a, const vxlib::Point2i& b)
{
    return std::abs(a.v[0] - b.v[0]) + std::abs(a.v[1] - b.v[1]);
}

std::vector<std::string> openMap()
{
    return std::vector<std::string>(64, std::string(64, 'o'));
}

// Sets are large; keep them off the stack.
std::unique_ptr<TilePosSet> newSet()
{
    return std::make_unique<TilePosSet>();
}

} // namespace

TEST(TileVis, SelfTestHolds)
{
    lighting::test::all();
}

TEST(TileVis, SweepOfAnOpenMapListsEveryTileOnceRingByRing)
{
    TextMap m(openMap());
    TileTracer t;
    m.attach(t);
    auto s = newSet();
    const auto start = P(32, 32);
    t.vis(vec2f(32.5, 32.5), *s);

    const auto v = lttest::listed(*s);
    ASSERT_GE(v.size(), 5u);
    // Start, then ring 1 from due east round by south, west and north.
    EXPECT_EQ(v[0], start);
    EXPECT_EQ(v[1], P(33, 32));
    EXPECT_EQ(v[2], P(32, 33));
    EXPECT_EQ(v[3], P(31, 32));
    EXPECT_EQ(v[4], P(32, 31));

    // Rings end at 63, so the expected count is every tile within that distance. From (32, 32)
    // only (0, 0), at 32 + 32 = 64, falls outside, which makes 4095.
    std::set<int> seen;
    int expected = 0;
    for (int x = 0; x < 64; x++)
        for (int y = 0; y < 64; y++)
            expected += manhattan(P(x, y), start) <= 63;
    // insert(...).second is false for a number already present, so a tile listed twice fails here.
    // Distances may repeat but not fall, which leaves the order inside a ring free apart from the
    // first five entries checked above.
    for (size_t i = 0; i < v.size(); i++) {
        EXPECT_TRUE(seen.insert(lighting::tilePosToNum(v[i])).second) << "listed twice";
        if (i > 0) {
            EXPECT_LE(manhattan(v[i - 1], start), manhattan(v[i], start));
        }
    }
    EXPECT_EQ(int(v.size()), expected);
}

// The start shares row 3 with the pillar at x 4, so just that row is lost from x 4 on. Rows 2 and
// 4 are partly shaded but stay listed: the shadow edge climbs 0.2 per tile, from y 2.2 at x 8 to
// 2.0 at x 9, so tile (8, 2) keeps a visible strip.
TEST(TileVis, PillarHidesTheTilesBehindIt)
{
    TextMap m({
        "##########",
        "#........#",
        "#........#",
        "#...#....#",
        "#........#",
        "##########",
    });
    TileTracer t;
    m.attach(t);
    auto s = newSet();
    t.vis(vec2f(1.5, 3.5), *s);

    std::set<int> got;
    for (const auto& p : lttest::listed(*s))
        EXPECT_TRUE(got.insert(lighting::tilePosToNum(p)).second);
    // Comparing whole sets catches a hidden tile that was listed as well as a visible one that was
    // missed. The pillar's own tile, (4, 3), is among those that must be absent.
    std::set<int> want;
    for (int y = 1; y <= 4; y++)
        for (int x = 1; x <= 8; x++)
            if (!(y == 3 && x >= 4))
                want.insert(lighting::tilePosToNum(P(x, y)));
    EXPECT_EQ(got, want);
}

TEST(TileVis, BoxedStartListsOnlyItself)
{
    TextMap m({
        "ooooo",
        "oo#oo",
        "o#o#o",
        "oo#oo",
        "ooooo",
    });
    TileTracer t;
    m.attach(t);

    // The diagonal neighbours of (2, 2) are open, yet sight may not slip through the corners where
    // two walls meet, so the first case expects a count of exactly 1.
    struct Case {
        double x, y;
        int tx, ty;
        bool alone;
    } cases[] = {
        {2.5, 2.5, 2, 2, true},   // shut in by its four edge neighbours
        {2.5, 1.5, 2, 1, false},  // a solid start is still listed first
    };
    for (const Case& c : cases) {
        auto s = newSet();
        t.vis(vec2f(c.x, c.y), *s);
        ASSERT_GE(s->count(), 1);
        EXPECT_EQ(s->at(0), P(c.tx, c.ty));
        if (c.alone) {
            EXPECT_EQ(s->count(), 1);
        } else {
            EXPECT_GT(s->count(), 1);
        }
    }
}

TEST(TileVis, StartOutsideTheMapListsNothing)
{
    TextMap m(openMap());
    TileTracer t;
    m.attach(t);
    // The points lie past each side of the map. Minus 0.5 is the telling one: cut towards zero it
    // would become row 0, which is on the map. 64.0 is the first position past the last tile.
    const vxlib::Point2f starts[] = {vec2f(-1, 5), vec2f(70, 5), vec2f(5, -0.5), vec2f(5, 64.0)};
    for (const auto& st : starts) {
        auto s = newSet();
        t.vis(st, *s);
        EXPECT_EQ(s->count(), 0);
        t.vis(st, 0, 90, *s);
        EXPECT_EQ(s->count(), 0);
    }
}

// The wall at x 3 allows sight. The view sweep must list the wall tile itself and the floor behind
// it; the full sweep from the same point must treat it as an ordinary wall and stop at x 2.
TEST(TileVis, AllowVisWallIsSeenThroughOnlyByTheViewSweep)
{
    TextMap m({
        "##########",
        "#..A.....#",
        "##########",
    });
    TileTracer t;
    m.attach(t);

    auto view = newSet();
    t.vis(vec2f(1.5, 1.5), 0, 90, *view);
    EXPECT_TRUE(lttest::contains(*view, 3, 1));
    EXPECT_TRUE(lttest::contains(*view, 6, 1));

    auto full = newSet();
    t.vis(vec2f(1.5, 1.5), *full);
    EXPECT_TRUE(lttest::contains(*full, 2, 1));
    EXPECT_FALSE(lttest::contains(*full, 3, 1));
    EXPECT_FALSE(lttest::contains(*full, 6, 1));
}

TEST(TileVis, ViewSweepKeepsToItsWedge)
{
    TextMap m(openMap());
    TileTracer t;
    m.attach(t);
    // Angles are in degrees and turn from east towards north. Each case pairs a tile 12 or 13
    // steps ahead with one as far behind, so a flipped y axis would swap the answers for 90 and
    // 270.
    struct Case {
        double angle;
        int seenX, seenY, hiddenX, hiddenY;
    } cases[] = {
        {0, 45, 32, 20, 32},    // east
        {90, 32, 20, 32, 45},   // north is y - 1
        {180, 20, 32, 45, 32},  // west
        {270, 32, 45, 32, 20},  // south
        {-90, 32, 45, 32, 20},  // brought into range
    };
    for (const Case& c : cases) {
        auto s = newSet();
        t.vis(vec2f(32.5, 32.5), c.angle, 90, *s);
        EXPECT_EQ(s->at(0), P(32, 32));
        EXPECT_TRUE(lttest::contains(*s, c.seenX, c.seenY)) << c.angle;
        EXPECT_FALSE(lttest::contains(*s, c.hiddenX, c.hiddenY)) << c.angle;
    }
}

TEST(TileVis, LineCases)
{
    TextMap m({
        "##########",
        "#....#...#",
        "#.#.##...#",
        "##..o....#",
        "##########",
    });
    TileTracer t;
    m.attach(t);
    // minListed is a lower bound, because how far a blocked walk gets before it stops is not
    // pinned down. The case (8, 1) to (2, 3) expects sight although the segment between the tile
    // centres runs through (5.5, 2.5), inside the solid tile (5, 2), so the answer is more than
    // one centre-to-centre ray.
    struct Case {
        int x0, y0, x1, y1;
        bool visible;
        int minListed;  // -1: nothing may be listed
    } cases[] = {
        {1, 1, 2, 1, true, 2},     // neighbours
        {1, 1, 1, 1, true, 1},     // a single open tile
        {1, 1, 5, 1, false, -1},   // solid end: no walk
        {1, 1, 8, 1, false, 0},    // wall across the line
        {1, 2, 2, 3, false, 0},    // corner meeting, both sides solid
        {3, 2, 4, 3, true, 2},     // corner meeting, one side open
        {2, 3, 8, 3, true, 7},     // along a row
        {8, 1, 2, 3, true, 3},     // walked from the far end
        {1, 1, 64, 1, false, -1},  // off the map
        {-1, 1, 1, 1, false, -1},
    };
    for (const Case& c : cases) {
        auto s = newSet();
        EXPECT_EQ(t.visLine(P(c.x0, c.y0), P(c.x1, c.y1), *s), c.visible)
            << c.x0 << "," << c.y0 << " -> " << c.x1 << "," << c.y1;
        if (c.minListed < 0) {
            EXPECT_EQ(s->count(), 0);
        } else {
            EXPECT_GE(s->count(), c.minListed);
        }
        // Holds for blocked lines too: whatever was gathered before the wall must be open tiles.
        for (const auto& p : lttest::listed(*s))
            EXPECT_FALSE(t.tileIsSolid(p));
    }
    // The single tile line lists exactly that tile.
    auto s = newSet();
    t.visLine(P(1, 1), P(1, 1), *s);
    ASSERT_EQ(s->count(), 1);
    EXPECT_EQ(s->at(0), P(1, 1));
}

TEST(TileVis, BoxTowardsADirectionalLight)
{
    TextMap m({
        "######",
        "#....#",
        "#.og.#",
        "#....#",
        "######",
    });
    TileTracer t;
    m.attach(t);
    // The signs of dx and dy choose the corner towards which the box grows. From (1, 1) with size
    // 2 and (1, 1) it covers x 1 to 2 and y 1 to 2, four tiles. From (4, 1) with size 3 the next
    // column, x 5, is wall, so just (4, 1), (4, 2) and (4, 3) remain of nine.
    struct Case {
        int x, y;
        double dx, dy;
        int size;
        bool openCeil;
        int listed;
    } cases[] = {
        {1, 1, 1, 1, 1, false, 1},    // roofed tile alone
        {1, 1, 1, 1, 2, true, 4},     // reaches the sky tile at (2, 2)
        {3, 2, 1, 1, 1, true, 1},     // a grating lets the light in
        {2, 2, -1, -1, 2, true, 4},   // towards north-west
        {4, 1, 1, 1, 3, false, 3},    // the wall column ends the walk early
    };
    for (const Case& c : cases) {
        auto s = newSet();
        EXPECT_EQ(t.visBox(P(c.x, c.y), vxlib::vec3f(c.dx, c.dy, 1), c.size, *s), c.openCeil)
            << c.x << "," << c.y << " size " << c.size;
        EXPECT_EQ(s->count(), c.listed) << c.x << "," << c.y << " size " << c.size;
        for (const auto& p : lttest::listed(*s))
            EXPECT_FALSE(t.tileIsSolid(p));
    }
}

// The third argument of visArea asks for a return at the first tile with an open ceiling. The room
// holds 5 x 2 = 10 tiles, all reached when the flag is false, and tiles come nearest first.
TEST(TileVis, AreaFloodOrderAndEarlyReturn)
{
    std::vector<std::string> rows = {
        "#######",
        "#.....#",
        "#.....#",
        "#######",
    };
    TileTracer t;
    const auto up = [] {
        vxlib::Point3i d;
        d.v[2] = 1;
        return d;
    }();
    {
        TextMap m(rows);
        m.attach(t);
        auto s = newSet();
        EXPECT_FALSE(t.visArea(P(1, 1), up, false, *s));
        ASSERT_EQ(s->count(), 10);
        EXPECT_EQ(s->at(0), P(1, 1));
        for (int i = 1; i < s->count(); i++)
            EXPECT_LE(manhattan(s->at(i - 1), P(1, 1)), manhattan(s->at(i), P(1, 1)));
    }
    {
        rows[2][4] = 'o';
        TextMap m(rows);
        m.attach(t);
        auto s = newSet();
        EXPECT_TRUE(t.visArea(P(1, 1), up, true, *s));
        // With the early return, the sky tile is the last one added. Its distance is 3 + 1 = 4,
        // the same as (5, 1), so the exact count depends on the order of ties and is not checked.
        ASSERT_GE(s->count(), 1);
        EXPECT_EQ(s->at(s->count() - 1), P(4, 2));
        auto all = newSet();
        EXPECT_TRUE(t.visArea(P(1, 1), up, false, *all));
        EXPECT_EQ(all->count(), 10);
    }
}

// The list keeps duplicates and has a fixed capacity, while membership is kept apart from it. Once
// the list is full, further tiles leave count() and the last slot alone but still answer has().
// Code that needs to know whether a tile was reached must ask has(), not search the list. reset()
// has to clear both.
TEST(TileVis, TilePosSetKeepsToItsSlots)
{
    auto s = newSet();
    for (int i = 0; i < lighting::TileVisConstants::lineVisTiles; i++)
        s->add(P(0, 0));
    s->add(P(5, 5));
    s->add(P(6, 6));
    EXPECT_EQ(s->count(), lighting::TileVisConstants::lineVisTiles);
    EXPECT_EQ(s->at(s->count() - 1), P(0, 0));
    EXPECT_TRUE(s->has(P(5, 5)));
    EXPECT_TRUE(s->has(P(6, 6)));
    EXPECT_FALSE(s->has(P(7, 7)));
    s->reset();
    EXPECT_EQ(s->count(), 0);
    EXPECT_FALSE(s->has(P(5, 5)));
}

namespace {

// Whether the segment from a to b keeps clear of solid tiles by a margin.
bool ClearRay(const TileTracer& t, vxlib::Point2f a, vxlib::Point2f b, double margin)
{
    // The extra step keeps the spacing at or under 0.02 and also avoids dividing by zero when a
    // and b coincide, as they do for a start in the centre of its own tile: length 0 gives one
    // step.
    const double len = std::sqrt(vxlib::vec_length_sq(b - a));
    const int steps = int(len / 0.02) + 1;
    for (int i = 0; i <= steps; i++) {
        const vxlib::Point2f p = vxlib::vec_lerp(a, b, double(i) / steps);
        // The bits of k pick the four corners of a square around the sample: bit 0 chooses the x
        // side, bit 1 the y side.
        for (int k = 0; k < 4; k++) {
            const double x = p.v[0] + (k & 1 ? margin : -margin), y = p.v[1] + (k & 2 ? margin : -margin);
            // floor, not a cast, puts a corner at -0.01 on tile -1. The map check has to come
            // first, so that tileIsSolid is not asked about a tile off the map.
            const auto tile = P(int(std::floor(x)), int(std::floor(y)));
            if (!lighting::tilePosInMap(tile) || t.tileIsSolid(tile))
                return false;
        }
    }
    return true;
}

} // namespace

TEST(TileVis, SweepListsEveryTileInClearSight)
{
    // Scattered pillars on a seeded map; a tile whose centre can be reached
    // by a ray that keeps clear of every wall must be listed.
    std::vector<std::string> rows = openMap();
    // A fixed seed with wrapping unsigned arithmetic yields the same pillars on every run, on
    // about 12 tiles in 100.
    uint32_t seed = 12345;
    for (auto& row : rows)
        for (auto& c : row) {
            seed = seed * 1103515245u + 12345u;
            if ((seed >> 16) % 100 < 12)
                c = '#';
        }
    const struct {
        vxlib::Point2f st;
        double viewAngle;
    } starts[] = {{vec2f(32.5, 32.5), 45}, {vec2f(10.25, 50.75), 10}, {vec2f(60.5, 3.5), 225}, {vec2f(20.5, 20.5), 300}};
    int checkedView = 0;
    for (const auto& [st, viewAngle] : starts) {
        // The start must not stand in a pillar. The opened tile stays open in rows for the starts
        // that follow.
        rows[int(st.v[1])][int(st.v[0])] = 'o';
        TextMap m(rows);
        TileTracer t;
        m.attach(t);
        auto s = newSet();
        t.vis(st, *s);
        // The view sweep: tiles well inside the wedge.
        auto view = newSet();
        t.vis(st, viewAngle, 90, *view);
        const auto start = vxlib::vec_int(st);
        int checked = 0;
        for (int x = 0; x < 64; x++)
            for (int y = 0; y < 64; y++) {
                if (t.tileIsSolid(P(x, y)) || manhattan(P(x, y), start) > 63)
                    continue;
                const auto centre = vec2f(x + 0.5, y + 0.5);
                if (!ClearRay(t, st, centre, 0.02))
                    continue;
                checked++;
                EXPECT_TRUE(s->has(P(x, y))) << "from " << st.v[0] << "," << st.v[1] << " tile " << x << "," << y;
                const auto d = centre - st;
                // y grows downwards, so it is negated to match the view angles, where 90 is north.
                const double a = std::atan2(-d.v[1], d.v[0]) * 180 / M_PI;
                // Half the wedge is 45 degrees; stopping at 35 leaves the tiles near its edges
                // out. So do tiles within 2 of the start, which spread over a wide angle.
                if (std::abs(a - viewAngle) < 35 && vxlib::vec_length_sq(d) > 4) {
                    checkedView++;
                    EXPECT_TRUE(view->has(P(x, y))) << "view from " << st.v[0] << "," << st.v[1] << " tile " << x
                                                    << "," << y;
                }
            }
        // If no ray came out clear the loop would pass without testing anything, so a minimum
        // number of checked tiles is required.
        EXPECT_GT(checked, 20);
    }
    EXPECT_GT(checkedView, 20);
}

namespace {

// The sweep tile by tile, every tile's shadows asked in doubles: what the
// tracer lists, from any sight point.
void PlainSweep(const TileTracer& t, const vxlib::Point2f& start, const lighting::VisFrustum* view,
                TilePosSet& tiles)
{
    lighting::BlockedVis bv;
    bv.reset(start);
    // Written as a negated >= so that a NaN coordinate also returns, with nothing listed.
    if (!(start.v[0] >= 0 && start.v[1] >= 0) || !lighting::tilePosInMap(bv.startTilePos))
        return;
    tiles.add(bv.startTilePos);
    for (int len = 1; len < 64 && !bv.complete; len++) {
        const int countBefore = tiles.count();
        for (int q = 0; q < 4 && !bv.complete; q++) {
            // A quarter of ring len starts on an axis and steps diagonally towards the next one,
            // stopping one tile short of it. For len 2 the first quarter is (2, 0), (1, 1) and the
            // second starts at (0, 2), so the ring's 4 x len tiles come once each.
            vxlib::Point2i tile = bv.startTilePos + vxlib::vec_rot_quadrant(vxlib::vec2i(len, 0), q);
            const vxlib::Point2i step = vxlib::vec_rot_quadrant(vxlib::vec2i(-1, 1), q);
            for (int i = 0; i < len && !bv.complete; i++, tile = tile + step) {
                if (!lighting::tilePosInMap(tile) || bv.tileIsIn(tile))
                    continue;
                // This comes before the wedge test, so a wall outside the view still casts its
                // shadow. Walls that allow sight are let through only when there is a view.
                if (t.tileIsSolid(tile) && !(view && t.tileAllowVis(tile))) {
                    bv.addShadowOf(tile);
                    continue;
                }
                // As with the shadows, tileIsIn is true for a tile that is hidden, here by lying
                // outside the wedge.
                if (view && view->tileIsIn(vxlib::vec2i_float(tile)))
                    continue;
                tiles.add(tile);
            }
        }
        // With a view, a ring that adds nothing ends the sweep. The full sweep has no such stop
        // and goes on until ring 63 or until complete.
        if (view && tiles.count() == countBefore)
            break;
    }
}

} // namespace

TEST(TileVis, SweepsListWhatTheTileByTileSweepLists)
{
    // Seeded maps from sparse to dense, with see-through walls; sight points
    // on tile corners and edges (where shadow edges pass exactly through
    // tile corners), on the 1/65536 grid and off it.
    uint32_t seed = 777;
    // All random choices draw from this one sequence, so an added or removed call changes every
    // map and sight point after it.
    auto next = [&seed](uint32_t n) {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 8) % n;
    };
    int longLists = 0;
    for (int mapNo = 0; mapNo < 24; mapNo++) {
        std::vector<std::string> rows = openMap();
        // Wall density runs from 3 to 31 percent in steps of 4 and then repeats: map 7 has 31, map
        // 8 has 3 again.
        const uint32_t walls = 3 + 4 * (mapNo % 8);
        for (auto& row : rows)
            for (auto& c : row) {
                const uint32_t r = next(100);
                c = r < walls ? '#' : r < walls + 2 ? 'A' : 'o';
            }
        TextMap m(rows);
        TileTracer t;
        m.attach(t);
        for (int k = 0; k < 12; k++) {
            const double fx[] = {0.0, 0.5, 0.25, next(65536) / 65536.0, 1.0 / 3, 1e-9};
            const int tx = int(next(64)), ty = int(next(64));
            // Opens the tile in this map only, after the attach, and it stays open for the
            // remaining sight points on the map.
            m.set(tx, ty, 'o');
            const auto st = vec2f(tx + fx[next(6)], ty + fx[next(6)]);
            // Every third view looks straight along an axis, which puts the edges of its 90 degree
            // wedge exactly on the diagonals; the others take any hundredth of a degree.
            const double angle = k % 3 == 0 ? 90.0 * next(4) : next(36000) / 100.0;
            const lighting::VisFrustum view(st, angle, 90);
            auto got = newSet(), want = newSet();
            t.vis(st, angle, 90, *got);
            PlainSweep(t, st, &view, *want);
            ASSERT_EQ(lttest::listed(*got), lttest::listed(*want))
                << "map " << mapNo << " view from " << st.v[0] << "," << st.v[1] << " at " << angle;
            got = newSet(), want = newSet();
            t.vis(st, *got);
            PlainSweep(t, st, nullptr, *want);
            ASSERT_EQ(lttest::listed(*got), lttest::listed(*want))
                << "map " << mapNo << " from " << st.v[0] << "," << st.v[1];
            // Counts the full sweeps that reached over 200 tiles, so that agreement on short lists
            // alone cannot pass the test.
            longLists += got->count() > 200;
        }
    }
    EXPECT_GT(longLists, 20);
}
