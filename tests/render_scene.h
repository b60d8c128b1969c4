// Controlled scenes for the renderer tests: a page file of solid-colour and
// checkered pictures written to a scratch directory, a hand-built level and a
// camera placed by hand, drawn through ThreeDRefresh on the dummy video driver.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "engine/gamepal.h"
#include "engine/qe_ca.h"
#include "engine/qe_pm.h"
#include "engine/qe_vh.h"
#include "engine/qe_vl.h"
#include "engine/tq_params.h"
#include "engine/tq_view.h"
#include "lighting/lt_world.h"
#include "play/tq_act1.h"
#include "play/tq_game.h"
#include "play/tq_gamestate.h"
#include "play/tq_maptables.h"
#include "play/tq_state.h"
#include "render/tq_draw.h"
#include "render/tq_vbuf.h"
#include "tests/support/sample_graphics.h"
#include "tests/support/scratch_dir.h"
#include "tests/support/test_env.h"
#include "tools/pagefile.h"

namespace rendertest {

using GamePal::Shade;

// Distinct colours, each the first palette entry of its exact colour, so the
// full-light shade leaves them as they are.
constexpr byte kWallAcrossX = Shade(GamePal::Red, 8);   // west and east faces of wall code 1
constexpr byte kWallAcrossY = Shade(GamePal::Blue, 8);  // south and north faces of wall code 1
constexpr byte kFloor = Shade(GamePal::Green, 8);
constexpr byte kCeiling = Shade(GamePal::Gold, 8);
constexpr byte kDoor = Shade(GamePal::Violet, 8);
constexpr byte kFrame = Shade(GamePal::Teal, 8);
constexpr byte kPatch = Shade(GamePal::Orange, 8);
constexpr byte kSprite = Shade(GamePal::Skin, 8);
constexpr byte kLeftHalf = Shade(GamePal::Moss, 8);    // left and right halves of the mirror test's pictures
constexpr byte kRightHalf = Shade(GamePal::Steel, 8);
constexpr byte kOther = Shade(GamePal::Grey, 4);
constexpr byte kUntouched = 0;                          // what the screen holds before a frame

constexpr int kFloorPage = 100, kCeilingPage = 101, kCheckerFloorPage = 102;
constexpr int kSpriteStart = 300;

inline std::vector<uint8_t> SolidPage(byte c) { return std::vector<uint8_t>(4096, c); }

// Column-major: u < 32 in `left`, the rest in `right`.
inline std::vector<uint8_t> HalvesPage(byte left, byte right)
{
    std::vector<uint8_t> page(4096);
    for (int u = 0; u < 64; u++)
        std::memset(&page[u * 64], u < 32 ? left : right, 64);
    return page;
}

// An 8-texel checker of two ramp shades; `seed` picks the ramp.
inline std::vector<uint8_t> CheckerPage(int seed)
{
    std::vector<uint8_t> page(4096);
    const auto ramp = static_cast<GamePal::Ramp>(16 + 16 * (seed % 14));
    for (int u = 0; u < 64; u++)
        for (int v = 0; v < 64; v++)
            page[u * 64 + v] = Shade(ramp, ((u / 8 + v / 8) & 1) ? 12 : 4) + ((u + v) % 3 == 0 ? 1 : 0);
    return page;
}

// The page file of the controlled scenes. With `checkered` every picture
// not named below gets a checker of its own, so that misplaced texture
// coordinates show.
inline databuild::PageSet ScenePages(bool checkered)
{
    databuild::PageSet set;
    set.spriteStart = kSpriteStart;
    set.soundStart = kSpriteStart + 2;
    for (int p = 0; p < kSpriteStart; p++)
        set.pages.push_back(checkered ? CheckerPage(p) : SolidPage(kOther));
    set.pages[0] = SolidPage(kWallAcrossY);  // horizwall[1]
    set.pages[1] = SolidPage(kWallAcrossX);  // vertwall[1]
    set.pages[4] = SolidPage(kPatch);        // horizwall[3]: the patch of code 3
    set.pages[5] = SolidPage(kPatch);        // vertwall[3]
    set.pages[46] = HalvesPage(kLeftHalf, kRightHalf);  // horizwall[24]
    set.pages[47] = HalvesPage(kLeftHalf, kRightHalf);  // vertwall[24]
    set.pages[48] = HalvesPage(kLeftHalf, kRightHalf);  // horizwall[25]
    set.pages[49] = HalvesPage(kLeftHalf, kRightHalf);  // vertwall[25]
    set.pages[kFloorPage] = SolidPage(kFloor);
    set.pages[kCeilingPage] = SolidPage(kCeiling);
    set.pages[272] = HalvesPage(kDoor, kDoor);
    set.pages[273] = HalvesPage(kDoor, kDoor);
    set.pages[274] = SolidPage(kFrame);
    set.pages[275] = SolidPage(kFrame);
    if (checkered)
        set.pages[272] = set.pages[273] = HalvesPage(kDoor, kLeftHalf);
    databuild::Image sprite(64, 64, 255);
    sprite.rect(16, 8, 32, 56, kSprite);
    set.pages.push_back(databuild::EncodeSprite(sprite));
    set.pages.push_back(databuild::EncodeSprite(sprite));
    set.pages.push_back({0, 0});  // the sound information page
    return set;
}

// The scene's page file with `count` sprite shapes: the scene's sprite at 0
// and 1, `pictures` at their own shapes, every other shape left out.
inline databuild::PageSet ScenePagesWithSprites(int count,
                                                const std::vector<std::pair<int, databuild::Image>>& pictures)
{
    databuild::PageSet set = ScenePages(false);
    set.pages.resize(kSpriteStart + 2);  // the sound page goes
    set.pages.resize(kSpriteStart + count);
    for (const auto& [shape, img] : pictures)
        set.pages[kSpriteStart + shape] = databuild::EncodeSprite(img);
    set.soundStart = kSpriteStart + count;
    set.pages.push_back({0, 0});
    return set;
}

// A lightmap file holding every face of every tile at full light, 8x8.
inline const std::vector<uint8_t>& FullLightFileBytes()
{
    static const std::vector<uint8_t> bytes = [] {
        constexpr uint32_t kIndexBytes = 4096 * 11 * 4, kSurfBytes = 4 + 64;
        std::vector<uint8_t> b(kIndexBytes + 4096 * 11 * kSurfBytes, 255);
        for (uint32_t i = 0; i < 4096 * 11; i++) {
            const uint32_t off = kIndexBytes + i * kSurfBytes;
            for (int k = 0; k < 4; k++)
                b[i * 4 + k] = uint8_t(off >> (8 * k));
            const uint8_t resLog2[4] = {3, 0, 0, 0};
            std::memcpy(&b[off], resLog2, 4);
        }
        return b;
    }();
    return bytes;
}

// Gives the current map a stored lightmap file of full light and rebuilds
// the lighting world over it, so the world draws its textures' own colours.
inline void FullLight()
{
    std::filesystem::create_directories("lightdata");
    const std::string path = "lightdata/" + std::to_string(gamestate.mapon) + ".qvd";
    const std::vector<uint8_t>& bytes = FullLightFileBytes();
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    LT_ResetWorld();
}

// A file of frame checksums, one "name hex" line each (the golden tests').
inline std::map<std::string, uint32_t> ReadChecksums(const std::string& path)
{
    std::map<std::string, uint32_t> values;
    std::ifstream in(path);
    std::string name, hex;
    while (in >> name >> hex)
        values[name] = static_cast<uint32_t>(std::stoul(hex, nullptr, 16));
    return values;
}

inline void WriteChecksums(const std::string& path, const std::map<std::string, uint32_t>& values)
{
    std::ofstream out(path);
    for (const auto& [name, sum] : values) {
        char line[80];
        std::snprintf(line, sizeof line, "%s %08x\n", name.c_str(), sum);
        out << line;
    }
}

// Opens the 8-bit window once per size; the shade and view tables are built once.
inline void OpenScreen(int w, int h)
{
    static bool tables = false;
    if (!tables) {
        VBufInitTables();
        BuildTables();
        SetupWalls();
        tables = true;
    }
    if (screen.swsurf && screen.w == w && screen.h == h)
        return;
    testenv::OpenScreen(w, h);
}

// With VANTOR_TEST_SHOW_MS set, shows the screen as it is that long in a
// window on $DISPLAY (for a look at a frame), then goes back to the
// dummy driver at 320 by 200.
inline void ShowIfAsked()
{
    const char* show = std::getenv("VANTOR_TEST_SHOW_MS");
    if (!show)
        return;
    const size_t bytes = size_t(screen.swsurf->pitch) * screen.h;
    std::vector<byte> frame(static_cast<const byte*>(screen.swsurf->pixels),
                            static_cast<const byte*>(screen.swsurf->pixels) + bytes);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    setenv("SDL_VIDEODRIVER", "x11", 1);
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    screen.bits = 32;
    VL_SetVGAPlaneMode();
    std::memcpy(screen.swsurf->pixels, frame.data(), bytes);
    VH_UpdateScreen();
    std::this_thread::sleep_for(std::chrono::milliseconds(std::atoi(show)));
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    SDL_InitSubSystem(SDL_INIT_VIDEO);
    OpenScreen(320, 200);
}

// Draws a frame and returns the whole screen surface, row by row (pitch wide).
inline std::vector<byte> DrawnFrame()
{
    ThreeDRefresh();
    const byte* px = static_cast<const byte*>(screen.swsurf->pixels);
    return std::vector<byte>(px, px + size_t(screen.swsurf->pitch) * screen.h);
}

// A level of solid rock with the page file above, the player as the camera.
class Scene : public testing::Test {
protected:
    testenv::ScratchDir dir;

    void SetUp() override { Load(false); }
    void TearDown() override { PM_Shutdown(); }

    void Load(bool checkered) { Load(ScenePages(checkered)); }
    void Load(const databuild::PageSet& pages)
    {
        PM_Shutdown();
        dir.Write("vswap.qvd", databuild::PageFileBytes(pages));
        PM_Startup();
        OpenScreen(320, 200);
        NewViewSize(21);
        for (auto& plane : mapsegs) {
            if (!plane)
                plane = static_cast<word*>(std::malloc(MAPSIZE * MAPSIZE * sizeof(word)));
            std::memset(plane, 0, MAPSIZE * MAPSIZE * sizeof(word));
        }
        std::memset(tilemap, 1, sizeof tilemap);
        std::memset(wallpatch, 0, sizeof wallpatch);
        std::memset(statat, 0, sizeof statat);
        std::memset(wallactormap, 0, sizeof wallactormap);
        std::memset(allowvismap, 0, sizeof allowvismap);
        ffDataBottomRight = 0;
        pwallstate = 0;
        gamestate = gametype{};
        gamestate.ticscale = 1;
        gamestate.weapon = wp_none;
        InitActorList();
        InitDoorList();
        InitStaticList();
        // Drawn at full light: these scenes test the geometry and the colours.
        FullLight();
    }

    // Opens the tiles x0..x1, y0..y1 (map coordinates) with floor and ceiling.
    void Room(int x0, int y0, int x1, int y1, int floorPage = kFloorPage, int ceilingPage = kCeilingPage)
    {
        for (int x = x0; x <= x1; x++)
            for (int y = y0; y <= y1; y++) {
                tilemap[x][y] = 0;
                mapsegs[2][y * MAPSIZE + x] = static_cast<word>(floorPage | ceilingPage << 8);
            }
    }

    // A static of sprite 0 on a tile, as level set-up would leave it.
    statobj_t* PlaceStatic(int tx, int ty, uint32_t flags)
    {
        statobj_t* s = laststatobj++;
        *s = statobj_t{};
        s->tilex = static_cast<uint8_t>(tx);
        s->tiley = static_cast<uint8_t>(ty);
        s->shapenum = 0;
        s->flags = flags;
        statat[tx][ty] = s;
        return s;
    }

    // The camera object at a map position in tiles, facing `angle` degrees.
    void Camera(double x, double y, int angle)
    {
        player->x = static_cast<fixed>(x * 65536);
        player->y = static_cast<fixed>(y * 65536);
        player->tilex = static_cast<word>(player->x >> 16);
        player->tiley = static_cast<word>(player->y >> 16);
        player->angle = static_cast<int16_t>(angle);
        player->fineangle = static_cast<int16_t>(angle * 10);
        camobj = player;
    }

    void Draw()
    {
        SDL_FillRect(screen.swsurf, nullptr, kUntouched);
        ThreeDRefresh();
    }

    static byte Pixel(int x, int y)
    {
        return static_cast<const byte*>(screen.swsurf->pixels)[y * screen.swsurf->pitch + x];
    }
};

} // namespace rendertest
