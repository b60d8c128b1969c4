// Whole frames of every sample map: a net of checksums over many poses,
// with stored lightmaps, at full light and with computed lightmaps, at
// several view sizes and window sizes (against tests/golden/render_frames.txt;
// VANTOR_UPDATE_GOLDEN=1, or scripts/frame_net_update.sh, rewrites it after
// a map or the picture changed on purpose), and a sweep of reachable poses
// that finds no view pixel left as the screen held it before the frame.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <string>

#include "lighting/lt_lights.h"
#include "tests/sample_frames.h"

namespace {

using namespace sampleframes;

const std::string kGoldenFile = std::string(VANTOR_SOURCE_DIR) + "/tests/golden/render_frames.txt";

uint32_t Fnv(const std::vector<byte>& frame)
{
    uint32_t h = 2166136261u;
    for (byte b : frame)
        h = (h ^ b) * 16777619u;
    return h;
}

struct Size {
    int w, h, poses;
};

class FrameNet : public SampleData {};

TEST_F(FrameNet, EveryPoseOfEverySampleMapKeepsItsPicture)
{
    const bool update = std::getenv("VANTOR_UPDATE_GOLDEN") != nullptr;
    // Rewritten whole, so the entries of maps that are gone go with them.
    std::map<std::string, uint32_t> golden;
    if (!update)
        golden = rendertest::ReadChecksums(kGoldenFile);
    const Size sizes[] = {{320, 200, 8}, {640, 400, 6}, {1920, 1200, 1}};
    const int viewSizes[] = {21, 19, 16, 20};
    const uint16_t doors[] = {0, 0x8000, 0xFFFF, 0x3000};
    int checked = 0;
    for (int map : SampleMapNumbers()) {
        for (Light::e light : {Light::stored, Light::full, Light::computed}) {
            if (light == Light::stored && !HasStoredLightmaps() && !update)
                continue;
            int seed = map * 3 + int(light);
            for (const Size& size : sizes) {
                rendertest::OpenScreen(size.w, size.h);
                StartMap(map, light);
                const std::vector<Pose> poses = SpreadPoses(size.poses, seed++);
                for (size_t i = 0; i < poses.size(); i++) {
                    const std::string name = "m" + std::to_string(map) + "_" + Light::Name(light) + "_" +
                                             std::to_string(size.w) + "x" + std::to_string(size.h) + "_" +
                                             std::to_string(i);
                    SCOPED_TRACE(name);
                    NewViewSize(viewSizes[(i + map) % 4]);
                    SetDoors(doors[(i + map) % 4]);
                    PlaceCamera(poses[i]);
                    // Every other pose has a bright dynamic light beside the camera.
                    int glow = 0;
                    if (i % 2 == 1)
                        glow = LT_SpawnLightPredef(player->x + 0x4000, player->y, LT_LIGHT_PREDEF_HIGH);
                    const uint32_t sum = Fnv(DrawOver(0));
                    if (glow)
                        LT_DeleteLight(glow);
                    if (update)
                        golden[name] = sum;
                    else
                        EXPECT_EQ(golden.count(name) ? golden[name] : 0u, sum)
                            << "frame changed: " << name << " " << std::hex << sum;
                    checked++;
                }
            }
        }
    }
    EXPECT_GT(checked, 0);
    rendertest::OpenScreen(320, 200);
    NewViewSize(21);
    if (update)
        rendertest::WriteChecksums(kGoldenFile, golden);
}

// Each pose is drawn over two different screens; a view pixel that shows
// each screen's own colour was never drawn. Skies, open ceilings, doors at
// rest and open and reduced views are all among the poses.
class FrameSweep : public SampleData {};

TEST_F(FrameSweep, NoViewPixelIsLeftUnwritten)
{
    const int viewSizes[] = {21, 20, 17, 12, 6};
    const uint16_t doors[] = {0, 0xFFFF, 0x8000};
    const Size sizes[] = {{320, 200, 120}, {640, 400, 30}};
    for (int map : SampleMapNumbers())
        for (const Size& sz : sizes) {
            rendertest::OpenScreen(sz.w, sz.h);
            StartMap(map, Light::computed);
            const std::vector<std::pair<int, int>> tiles = ReachableTiles();
            const int count = std::min<int>(int(tiles.size()), sz.poses);
            const std::vector<Pose> poses = SpreadPoses(count, map + sz.w);
            ASSERT_FALSE(poses.empty()) << "map " << map;
            int leftBlank = 0;
            for (size_t i = 0; i < poses.size(); i++) {
                const int size = viewSizes[i % 5];
                NewViewSize(size);
                SetDoors(doors[(i / 5) % 3]);
                PlaceCamera(poses[i]);
                const std::vector<byte> a = DrawOver(3), b = DrawOver(250);
                int blank = 0;
                for (int y = viewscreeny; y < viewscreeny + viewheight; y++)
                    for (int x = viewscreenx; x < viewscreenx + viewwidth; x++) {
                        const size_t at = size_t(y) * screen.w + x;
                        if (a[at] == 3 && b[at] == 250)
                            blank++;
                    }
                if (blank > 0 && leftBlank++ < 5)
                    ADD_FAILURE() << "map " << map << " at (" << poses[i].x << ", " << poses[i].y << ") facing "
                                  << poses[i].fineangle << ", view size " << size << ": " << blank
                                  << " pixels left unwritten";
            }
            EXPECT_EQ(leftBlank, 0) << "map " << map << " at " << sz.w << "x" << sz.h;
        }
    rendertest::OpenScreen(320, 200);
    NewViewSize(21);
}

} // namespace
