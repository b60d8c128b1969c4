// Progressive refinement on small text maps, on a clock that advances one
// millisecond for every luxel the lighting computes: the placeholder board,
// where each kind of surface stops, the budget, the order of the work and
// the resolution being refined.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/qe_clock.h"
#include "lighting/lt_world.h"
#include "tests/lt_textmap.h"
#include "tests/support/scratch_dir.h"
#include "tests/support/test_env.h"

using namespace lighting;
using lttest::P;
using vxlib::vec3f;

namespace {

// One millisecond per computed luxel: a budget of n ms is n luxels.
struct LuxelClock : vclock::Source {
    const World* world = nullptr;
    uint32_t ticks() override { return 1000 + uint32_t(world->luxelsComputed); }
    void delay(uint32_t) override {}
};

Light Point(double x, double y, double z, int range, double intensity, double att2 = 0)
{
    Light l;
    l.pos = vec3f(x, y, z);
    l.tilePos = P(int(x), int(y));
    l.range = range;
    l.intensity = intensity;
    l.att2 = att2;
    return l;
}

Light Sun(vxlib::Point3f dir, double intensity)
{
    Light l;
    l.directional = true;
    l.pos = vxlib::vec_normalize(dir);
    l.range = 4;
    l.intensity = intensity;
    return l;
}

// A yard open to the sky below a wall (row 0), with a lamp just above the
// floor of (1, 2) reaching 3 tiles and a sun in the south; the player on (1, 1).
struct Yard : testing::Test {
    Persistence::DualFile df;
    lttest::WorldFixture f{{"########", "oooooooo", "oooooooo", "oooooooo", "oooooooo", "oooooooo", "oooooooo"},
                            SunkFloor::off, &df};
    LuxelClock clock;

    void SetUp() override
    {
        Light lamp = Point(1.5, 2.5, 0.05, 3, 1.0, 20);
        lamp.lambert = true;
        f.world->lights.push_back(lamp);
        f.world->lights.push_back(Sun(vec3f(0, 1, 1), 0.8));
        clock.world = f.world.get();
        vclock::SetSource(&clock);
    }
    void TearDown() override { vclock::SetSource(&testenv::Clock()); }

    World& w() { return *f.world; }
    Surf* surf(int x, int y, SurfFace::e face)
    {
        LuxelPos lp(P(x, y), face);
        return w().updateCurSurf(lp);
    }
    // Asks for one luxel of a face, as the renderer does while drawing it.
    unsigned char request(int x, int y, SurfFace::e face, int u = 0, int v = 0)
    {
        LuxelPos lp(P(x, y), face);
        w().getSurfLodRes(lp);
        lp.u = u;
        lp.v = v;
        return w().getShade(lp);
    }
    // The resolution the file stores the face at; 0 when not stored.
    int storedRes(int x, int y, SurfFace::e face)
    {
        LuxelPos lp(P(x, y), face);
        return w().file.getSurfResLog2(lp) ? lp.lodRes : 0;
    }
    int requests() const
    {
        return int(std::count_if(std::begin(f.world->surfLocMap), std::end(f.world->surfLocMap),
                                 [](const auto& loc) { return loc.first != 0; }));
    }
};

} // namespace

TEST_F(Yard, AFreshFaceShowsTheBoardUntilRefined)
{
    for (int u = 0; u < 8; u++)
        for (int v = 0; v < 8; v++)
            EXPECT_EQ(request(1, 2, SurfFace::bottom, u, v), ((u >> 2) + (v >> 2)) % 2 ? 191 : 95) << u << "," << v;
    LuxelPos lp(P(1, 2), SurfFace::bottom);
    w().cacheSurf(lp);
    lp.u = lp.v = 3;  // beside the lamp
    EXPECT_NE(w().getShade(lp), 95);
}

TEST_F(Yard, EachKindOfSurfaceStopsWhereDoublingChangesNothing)
{
    struct {
        const char* what;
        int x, y;
        SurfFace::e face;
        std::vector<int> resolutions;  // after each step, until stored
        int stored;
    } cases[] = {
        // Out of the lamp's reach the sun lights the wall evenly: 16 shows
        // nothing new, back to 8.
        {"uniform wall", 6, 1, SurfFace::north, {16}, 8},
        // The lamp's pool keeps sharpening.
        {"busy floor", 1, 2, SurfFace::bottom, {16, 32, 64}, 64},
        {"sprite", 2, 2, SurfFace::sprite, {}, 8},
    };
    for (const auto& c : cases) {
        for (int res : c.resolutions) {
            LuxelPos lp(P(c.x, c.y), c.face);
            w().cacheSurf(lp);
            EXPECT_EQ(surf(c.x, c.y, c.face)->lodRes, res) << c.what;
            EXPECT_EQ(storedRes(c.x, c.y, c.face), 0) << c.what;
        }
        LuxelPos lp(P(c.x, c.y), c.face);
        w().cacheSurf(lp);
        EXPECT_EQ(storedRes(c.x, c.y, c.face), c.stored) << c.what;
        // The stored shades answer now; another step changes nothing.
        const uint64_t before = w().luxelsComputed;
        w().cacheSurf(lp);
        EXPECT_EQ(w().luxelsComputed, before) << c.what;
        EXPECT_EQ(storedRes(c.x, c.y, c.face), c.stored) << c.what;
    }
}

TEST_F(Yard, NoBudgetNoLuxelWorkButTheRequestsAreTaken)
{
    request(1, 2, SurfFace::bottom);
    request(3, 4, SurfFace::bottom);
    ASSERT_EQ(requests(), 2);
    EXPECT_EQ(w().cacheSurfs(0), 0u);
    EXPECT_EQ(w().luxelsComputed, 0u);
    EXPECT_EQ(requests(), 0);

    // Without map data there is nothing to refine.
    World bare(true, &df, ForceCache::off, SunkFloor::off, 0.3);
    EXPECT_EQ(bare.cacheSurfs(14), 14u);

    // A file on disk lifts the budget, and the whole budget is handed back.
    testenv::ScratchDir dir;
    Persistence::SystemFile disk("slow.qvd", "w+b");
    Persistence::DualFile slow(&disk);
    lttest::WorldFixture g({"####", "oooo", "oooo"}, SunkFloor::off, &slow);
    g.world->lights = f.world->lights;
    clock.world = g.world.get();
    LuxelPos lp(P(1, 2), SurfFace::bottom);
    g.world->getSurfLodRes(lp);
    g.world->getShade(lp);
    EXPECT_EQ(g.world->cacheSurfs(0), 0u);
    EXPECT_EQ(g.world->luxelsComputed, 64u);
}

TEST_F(Yard, NearestFirstWithinTheBudgetOneResolutionChangeAPass)
{
    // A face asked for twice running is filed by its own distance both times.
    request(1, 6, SurfFace::bottom);
    request(1, 6, SurfFace::bottom, 3, 3);
    EXPECT_EQ(w().surfLocMap[0].first, 0);
    EXPECT_EQ(w().surfLocMap[5].first, tilePosToNum(P(1, 6)));
    w().cacheSurfs(0);

    // Floors at distances 1, 3 and 5 from the player's tile, asked for every
    // frame; 10 luxels a pass.
    const int ys[] = {2, 4, 6};
    std::vector<int> finishedAt8;  // the floors' rows, in the order they reached 16
    for (int frame = 0; frame < 40 && finishedAt8.size() < 3; frame++) {
        for (int y : ys)
            request(1, y, SurfFace::bottom);
        const int lodsBefore = surf(1, 2, SurfFace::bottom)->lodRes + surf(1, 4, SurfFace::bottom)->lodRes +
                               surf(1, 6, SurfFace::bottom)->lodRes;
        const uint64_t before = w().luxelsComputed;
        const unsigned left = w().cacheSurfs(10);
        const uint64_t spent = w().luxelsComputed - before;
        EXPECT_LE(spent, 10u) << "frame " << frame;
        EXPECT_EQ(left, 10u - spent) << "frame " << frame;
        int lodsAfter = 0, changed = 0;
        for (int y : ys) {
            lodsAfter += surf(1, y, SurfFace::bottom)->lodRes;
            if (surf(1, y, SurfFace::bottom)->lodRes == 16 &&
                std::find(finishedAt8.begin(), finishedAt8.end(), y) == finishedAt8.end()) {
                finishedAt8.push_back(y);
                changed++;
            }
        }
        EXPECT_LE(changed, 1) << "frame " << frame;
        EXPECT_LE(lodsAfter - lodsBefore, 8) << "frame " << frame;
    }
    EXPECT_EQ(finishedAt8, (std::vector<int>{2, 4, 6}));

    // With time to spare a pass still changes one surface only.
    Yard::TearDown();
    lttest::WorldFixture g({"####", "oooo", "oooo", "oooo", "oooo"});
    g.world->lights = f.world->lights;
    for (int y : {2, 3, 4}) {
        LuxelPos lp(P(1, y), SurfFace::bottom);
        g.world->getSurfLodRes(lp);
        g.world->getShade(lp);
    }
    g.world->cacheSurfs(100000);
    int at16 = 0;
    for (int y : {2, 3, 4}) {
        LuxelPos lp(P(1, y), SurfFace::bottom);
        at16 += g.world->updateCurSurf(lp)->lodRes == 16;
    }
    EXPECT_EQ(at16, 1);
}

TEST_F(Yard, TheResolutionRefinedDoublesAndIsPulledBack)
{
    request(1, 2, SurfFace::bottom);
    w().cacheSurfs(1000);
    ASSERT_EQ(surf(1, 2, SurfFace::bottom)->lodRes, 16);
    EXPECT_EQ(w().curLodRes, 8);
    // A surface at 16 is not asked for while 8 is being refined: the pass
    // finds nothing at 8 and moves on to 16.
    request(1, 2, SurfFace::bottom);
    EXPECT_EQ(requests(), 0);
    w().cacheSurfs(1000);
    EXPECT_EQ(w().curLodRes, 16);
    request(1, 2, SurfFace::bottom);
    EXPECT_EQ(requests(), 1);
    // A fresh surface pulls it back to 8.
    request(3, 3, SurfFace::bottom);
    EXPECT_EQ(w().curLodRes, 8);
    w().cacheSurfs(1000);
    EXPECT_EQ(surf(3, 3, SurfFace::bottom)->lodRes, 16);
    EXPECT_EQ(surf(1, 2, SurfFace::bottom)->lodRes, 16);
}

TEST_F(Yard, ARequestForASurfaceStoredSinceIsDropped)
{
    // Asked for at 8, then finished another way (as the lighting mode does)
    // while refinement has moved on to 16.
    request(2, 2, SurfFace::sprite);
    LuxelPos lp(P(2, 2), SurfFace::sprite);
    w().cacheSurf(lp);
    ASSERT_EQ(storedRes(2, 2, SurfFace::sprite), 8);
    w().curLodRes = 16;
    const uint64_t before = w().luxelsComputed;
    EXPECT_EQ(w().cacheSurfs(50), 50u);
    EXPECT_EQ(w().luxelsComputed, before);
    EXPECT_EQ(requests(), 0);
    EXPECT_EQ(storedRes(2, 2, SurfFace::sprite), 8);
}
