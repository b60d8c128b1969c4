// The builder's lightmap files: a sample map baked into a copy of the data
// set holds a surface for every face of the level, and a level started on
// it reads them rather than showing the placeholder board.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "engine/qe_ca.h"
#include "engine/qe_pm.h"
#include "engine/tq_main.h"
#include "lighting/lt_world.h"
#include "play/tq_game.h"
#include "play/tq_gamestate.h"
#include "play/tq_maptables.h"
#include "tests/support/scratch_dir.h"
#include "tests/support/test_env.h"
#include "tools/lightmaps.h"

namespace {

TEST(LightData, ABakedMapHoldsEveryFaceAndStartsFromIt)
{
    testenv::ScratchDir dir;
    for (const char* f : {"vswap.qvd", "maphead.qvd", "gamemaps.qvd", "vgahead.qvd", "vgadict.qvd", "vgagraph.qvd",
                          "audiohed.qvd", "audiot.qvd", "lights.qvd"})
        dir.CopyIn(testenv::DataPath(f), f);
    ASSERT_TRUE(databuild::BakeLightmaps(std::filesystem::current_path().string(), {0}));
    ASSERT_TRUE(std::filesystem::exists("lightdata/0.qvd"));

    // The level as play starts it: every face the lighting can find is stored.
    PM_Startup();
    CA_Startup();
    NewGame(1, 0);
    gamestate.mapon = 0;
    SetupGameLevel();
    LT_PrepareWorldForFrame();
    lighting::World& w = *LT_world;
    EXPECT_EQ(w.forceCache, lighting::ForceCache::on);
    int faces = 0, missing = 0;
    for (int tileNum = 0; tileNum < 4096; tileNum++)
        for (lighting::SurfFace::e face : lighting::SurfFace::all) {
            unsigned char* tex = nullptr;
            const vxlib::Point2i tile = lighting::tileNumToPos(tileNum);
            const bool exists = w.foundFaceOnTile(tile, face, tex) ||
                                (face == lighting::SurfFace::sprite && !w.tileIsSolid(tile));
            if (!exists)
                continue;
            faces++;
            missing += !w.surfStored(lighting::LuxelPos(tileNum, face));
        }
    EXPECT_GT(faces, 500);
    EXPECT_EQ(missing, 0);
    // The start tile's floor is drawn from the file, lit, not the board.
    lighting::LuxelPos lp(vxlib::vec2i(3, 3), lighting::SurfFace::bottom);
    w.getSurfLodRes(lp);
    EXPECT_NE(lp.fileSurf, nullptr);
    LT_Shutdown();
    CA_Shutdown();
    PM_Shutdown();
}

} // namespace
