// The first map played as a player would, with --tedlevel 0, from a data set
// without stored lightmaps: the keys walk the player past a lamp, and he
// waits there, while the frames' spare time refines the lightmaps. On the test clock a luxel takes a
// millisecond; every pass keeps to its budget, and each surface that changes
// resolution is the nearest one asked for at the resolution being refined.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <vector>

#include "engine/tq_main.h"
#include "engine/tq_params.h"
#include "lighting/lt_world.h"
#include "menus/tq_dataset.h"
#include "play/tq_game.h"
#include "play/tq_gamestate.h"
#include "play/tq_state.h"
#include "render/tq_draw.h"
#include "tests/pilot.h"
#include "tests/support/scratch_dir.h"
#include "tests/support/test_env.h"

namespace {

using lighting::LuxelPos;
using lighting::SurfFace::e;

// The pilot's clock, on which the refinement's luxels take their time.
struct PlayClock : vclock::Source {
    pilottest::Pilot* pilot = nullptr;
    uint32_t spent = 0;         // the luxels of passes already run
    bool refining = false;
    uint64_t luxelsAtStart = 0;

    uint32_t ticks() override
    {
        const uint32_t inPass = refining ? uint32_t(LT_world->luxelsComputed - luxelsAtStart) : 0;
        return pilot->ticks() + spent + inPass;
    }
    void delay(uint32_t ms) override { pilot->delay(ms); }
};

struct Pass {
    int budget = 0, left = 0;
    uint32_t luxels = 0;
    bool nearestChanged = true;  // the surface that changed resolution was the nearest asked for
    int changed = 0;
};

PlayClock playClock;
std::vector<Pass> passes;

int LodRes(int tileNum, lighting::SurfFace::e face)
{
    LuxelPos lp(tileNum, face);
    if (LT_world->surfStored(lp))
        return 0;
    return LT_world->tileMap[size_t(tileNum)].faces[face].surf.getImpl()
               ? LT_world->tileMap[size_t(tileNum)].faces[face].surf->lodRes
               : -1;
}

int RefineOnTheClock(int ms)
{
    if (!ingame || !LT_world->floorceilmap)
        return LT_CacheSurfs(ms);
    lighting::World& w = *LT_world;
    // The requests as the pass finds them, by distance.
    struct Request {
        int dist, tileNum;
        lighting::SurfFace::e face;
        int lodRes;
    };
    std::vector<Request> asked;
    for (int d = 0; d < 64; d++)
        if (w.surfLocMap[d].first != 0)
            asked.push_back({d, w.surfLocMap[d].first, w.surfLocMap[d].second,
                             LodRes(w.surfLocMap[d].first, w.surfLocMap[d].second)});
    const int curLodRes = w.curLodRes;

    playClock.refining = true;
    playClock.luxelsAtStart = w.luxelsComputed;
    Pass pass;
    pass.budget = ms;
    pass.left = LT_CacheSurfs(ms);
    pass.luxels = uint32_t(w.luxelsComputed - playClock.luxelsAtStart);
    playClock.refining = false;
    playClock.spent += pass.luxels;

    int nearestAtCur = -1;
    for (const Request& r : asked)
        if (r.lodRes == curLodRes && nearestAtCur < 0)
            nearestAtCur = r.dist;
    for (const Request& r : asked)
        if (LodRes(r.tileNum, r.face) != r.lodRes) {
            pass.changed++;
            pass.nearestChanged = pass.nearestChanged && r.dist == nearestAtCur;
        }
    passes.push_back(pass);
    return pass.left;
}

TEST(PlayedLighting, NearSurfacesFinishFirstAndEveryPassKeepsItsBudget)
{
    // The whole data set but its stored lightmaps.
    testenv::ScratchDir dir;
    testenv::CopySampleData(std::filesystem::current_path().string(), false);
    ASSERT_FALSE(std::filesystem::exists("lightdata"));
    char arg0[] = "vantor", arg1[] = "--tedlevel", arg2[] = "0", arg3[] = "--nowait", arg4[] = "--windowed";
    char* argv[] = {arg0, arg1, arg2, arg3, arg4, nullptr};
    CheckParameters(5, argv);
    CheckForEpisodes();
    InitGame();

    // South from the start through the door, under the key room's lamp at (4, 8).
    const std::vector<pilottest::Waypoint> route = {{3.5, 5.5}, {3.5, 8.5}, {3.5, 9.5}};
    std::vector<int> storedDist;  // of each surface stored, from the player's tile then
    std::vector<bool> seen(4096 * 11, false);
    pilottest::Pilot* pilot = nullptr;
    bool underLamp = false;
    auto look = [&] {
        if (!ingame || !player || !LT_world->file.df)
            return;
        const std::vector<uint8_t>& f = LT_world->file.df->rf.cache;
        if (f.size() >= 180224)
            for (size_t i = 0; i < 4096 * 11; i++)
                if (!seen[i] && (f[i * 4] | f[i * 4 + 1] | f[i * 4 + 2] | f[i * 4 + 3])) {
                    seen[i] = true;
                    const int t = int(i / 11), dx = std::abs((t & 63) - player->tilex),
                              dy = std::abs((t >> 6) - player->tiley);
                    storedDist.push_back(std::max(dx, dy));
                }
        underLamp = underLamp || (player->tilex == 4 && player->tiley == 8) || (player->tilex == 3 && player->tiley == 8);
        // Then he stands and looks on while the lightmaps round him finish.
        if ((pilot->reached() == route.size() && storedDist.size() >= 12) || pilot->looks() > 15000)
            Quit("walked");
    };
    pilottest::Pilot walker(route, look);
    pilot = &walker;
    playClock.pilot = &walker;
    passes.clear();
    vclock::SetSource(&playClock);
    ticseam::SetRefine(RefineOnTheClock);
    const auto end = testenv::ExpectQuit([] { DemoLoop(); });
    ticseam::SetRefine(nullptr);
    vclock::SetSource(&testenv::Clock());
    playstate = ex_stillplaying;
    param_tedlevel = -1;

    EXPECT_EQ(end.message, "walked");
    EXPECT_EQ(walker.reached(), route.size());
    EXPECT_TRUE(underLamp);
    ASSERT_GT(passes.size(), 50u);
    int working = 0;
    for (size_t i = 0; i < passes.size(); i++) {
        const Pass& p = passes[i];
        EXPECT_LE(int(p.luxels), p.budget) << "pass " << i;
        EXPECT_EQ(p.left, p.budget - int(p.luxels)) << "pass " << i;
        EXPECT_LE(p.changed, 1) << "pass " << i;
        EXPECT_TRUE(p.nearestChanged) << "pass " << i;
        working += p.luxels > 0;
    }
    EXPECT_GT(working, 50);
    // The surfaces finish in the order of their distance from him.
    ASSERT_GE(storedDist.size(), 12u);
    EXPECT_TRUE(std::is_sorted(storedDist.begin(), storedDist.end()));
    EXPECT_LE(storedDist.front(), 1);
}

} // namespace
