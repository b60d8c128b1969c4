// Checksums of whole frames of checkered scenes, against the values in
// tests/golden/render_scenes.txt: drawn at full light at 320x200, and lit by
// lamps and a dynamic light at 320x200 and 640x400. After a deliberate change to the
// picture, run with VANTOR_UPDATE_GOLDEN=1 to rewrite that file; the frames
// are then also written as <name>.bmp into the working directory to look at.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <filesystem>
#include <map>
#include <vector>
#include <sstream>
#include <string>

#include "lighting/lt_lights.h"
#include "lighting/lt_world.h"
#include "tests/render_scene.h"

namespace {

using namespace rendertest;

const std::string kGoldenFile = std::string(VANTOR_SOURCE_DIR) + "/tests/golden/render_scenes.txt";

// FNV-1a over the screen buffer's rows.
uint32_t FrameChecksum()
{
    uint32_t h = 2166136261u;
    const byte* pixels = static_cast<const byte*>(screen.swsurf->pixels);
    for (int y = 0; y < screen.h; y++)
        for (int x = 0; x < screen.w; x++)
            h = (h ^ pixels[y * screen.swsurf->pitch + x]) * 16777619u;
    return h;
}

struct Pose {
    const char* name;
    double x, y;
    int angle;
    uint16_t door;
    int viewSize;
};

class Golden : public Scene {
protected:
    void SetUp() override
    {
        Load(true);
        // A hall with a door east into a side room, a patched wall, a mirrored
        // wall, a plain and a flat static, and a floor of its own in the room.
        std::memset(tilemap, 2, sizeof tilemap);  // checkered rock everywhere
        Room(20, 20, 27, 26, kCheckerFloorPage, 104);
        Room(29, 22, 33, 24, 105, 106);
        SpawnDoor(28, 23, true, dr_normal);
        wallpatch[20][19] = 3;
        tilemap[19][23] = 24;
        PlaceStatic(23, 22, 0);
        PlaceStatic(25, 25, FL_DIR_HORIZ_MID);
    }

    // Draws each pose and compares its frame with the golden file, or with
    // VANTOR_UPDATE_GOLDEN set rewrites its entry.
    void Check(const std::vector<Pose>& poses, const std::string& suffix)
    {
        const bool update = std::getenv("VANTOR_UPDATE_GOLDEN") != nullptr;
        std::map<std::string, uint32_t> golden = ReadChecksums(kGoldenFile);
        for (const Pose& p : poses) {
            const std::string name = p.name + suffix;
            SCOPED_TRACE(name);
            NewViewSize(p.viewSize);
            doorposition[0] = p.door;
            Camera(p.x, p.y, p.angle);
            Draw();
            const uint32_t sum = FrameChecksum();
            if (update) {
                golden[name] = sum;
                const std::string bmp =
                    std::string(VANTOR_BINARY).substr(0, std::string(VANTOR_BINARY).rfind('/') + 1) + name + ".bmp";
                SDL_SaveBMP(screen.swsurf, bmp.c_str());
            } else {
                EXPECT_EQ(golden.count(name) ? golden[name] : 0u, sum)
                    << "frame changed: " << name << " " << std::hex << sum;
            }
        }
        if (update)
            WriteChecksums(kGoldenFile, golden);
    }
};

TEST_F(Golden, ScenesMatchTheirChecksums)
{
    Check({
              {"hall_east_door_closed", 21.5, 23.5, 0, 0, 21},
              {"hall_east_door_half_open", 21.5, 23.2, 10, 0x8000, 21},
              {"room_through_open_door", 24.0, 23.5, 355, 0xFFFF, 21},
              {"hall_north_patch", 21.0, 25.5, 100, 0, 21},
              {"hall_west_mirror", 25.5, 23.5, 180, 0, 21},
              {"hall_corner_reduced_view", 26.5, 25.5, 135, 0, 16},
          },
          "");
}

// The same hall lit: a lamp near its west end, another in the side room,
// every lightmap computed by the lighting mode, and a dynamic light glowing
// by the east door. These are the lit frames the renderer must keep.
TEST_F(Golden, LitScenesMatchTheirChecksums)
{
    std::filesystem::remove("lightdata/0.qvd");
    LT_ResetWorld();
    auto lamp = [](double x, double y, double z, double intensity) {
        lighting::Light l;
        l.pos = vxlib::vec3f(x, y, z);
        l.tilePos = vxlib::vec2i(int(x), int(y));
        l.range = 6;
        l.intensity = intensity;
        l.att2 = 0.3;
        l.lambert = true;
        return l;
    };
    LT_world->lights.push_back(lamp(21.5, 21.5, 0.8, 1.0));
    LT_world->lights.push_back(lamp(31.5, 23.5, 0.6, 0.8));
    LT_PrepareWorldForFrame();
    LightingMode::run();
    LT_ResetLights();
    LT_SpawnLightPredef((26 << 16) + 0x8000, (23 << 16) + 0x8000, LT_LIGHT_PREDEF_HIGH);
    const std::vector<Pose> poses = {
        {"lit_hall_east_door_half_open", 21.5, 23.2, 10, 0x8000, 21},
        {"lit_room_through_open_door", 24.0, 23.5, 355, 0xFFFF, 21},
        {"lit_hall_west_mirror", 25.5, 23.5, 180, 0, 21},
        {"lit_hall_north_patch", 21.0, 25.5, 100, 0, 21},
    };
    Check(poses, "_320x200");
    OpenScreen(640, 400);
    Check(poses, "_640x400");
    OpenScreen(320, 200);
    LT_ResetLights();
}

} // namespace
