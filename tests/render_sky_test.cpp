// The sky: the parallax cylinder of wall pages and the sky box behind the world.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/gamepal.h"
#include "engine/qe_clock.h"
#include "engine/qe_pm.h"
#include "engine/qe_vh.h"
#include "engine/qe_vl.h"
#include "engine/tq_params.h"
#include "lighting/lt_world.h"
#include "play/tq_game.h"
#include "play/tq_levelinfo.h"
#include "render/tq_draw.h"
#include "render/tq_parallax.h"
#include "render/tq_skybox.h"
#include "tests/render_scene.h"
#include "tools/sky_art.h"

namespace {

using namespace rendertest;

// ---- Parallax ---------------------------------------------------------------

constexpr int kWalls = 400;  // wall pages: every sky page the levels name is one
constexpr int kCentre = 160; // the view column that looks straight ahead

// Sky page `page`: the upper half of every column names the page, the lower
// half the column, so one drawn column tells both.
byte PageColour(int page) { return static_cast<byte>(16 + (page - 290) % 100); }
byte ColumnColour(int column) { return static_cast<byte>(128 + column); }

std::vector<uint8_t> SkyTestPage(int page)
{
    std::vector<uint8_t> texels(4096);
    for (int u = 0; u < 64; u++)
        for (int v = 0; v < 64; v++)
            texels[u * 64 + v] = v < 32 ? PageColour(page) : ColumnColour(u);
    return texels;
}

databuild::PageSet SkyScenePages()
{
    databuild::PageSet set;
    for (int p = 0; p < kWalls; p++)
        set.pages.push_back(p >= 290 ? SkyTestPage(p) : SolidPage(kOther));
    set.spriteStart = kWalls;
    databuild::Image sprite(64, 64, 255);
    sprite.rect(20, 20, 24, 24, kSprite);
    set.pages.push_back(databuild::EncodeSprite(sprite));
    set.soundStart = kWalls + 1;
    set.pages.push_back({0, 0});
    return set;
}

// Every shaded write goes through the table: here shade 255 turns colour c
// into 255 - c, so a pixel written past the table shows.
class ParallaxSky : public Scene {
protected:
    VBufLightTable_t saved;

    void SetUp() override
    {
        Scene::SetUp();
        PM_Shutdown();
        dir.Write("vswap.qvd", databuild::PageFileBytes(SkyScenePages()));
        PM_Startup();
        std::memcpy(saved, VBufLightTable, sizeof saved);
        for (int c = 0; c < 256; c++)
            VBufLightTable[255][c] = static_cast<byte>(255 - c);
        *LevelSpec::singleton() = LevelSpec();
        gamestate.mapon = 1;
        Camera(32.5, 32.5, 0);
        tics = 1;
    }
    void TearDown() override
    {
        std::memcpy(VBufLightTable, saved, sizeof saved);
        Scene::TearDown();
    }

    static byte Shaded(byte c) { return static_cast<byte>(255 - c); }

    bool Draw(bool mirrored, bool floor)
    {
        SDL_FillRect(screen.swsurf, nullptr, kUntouched);
        VBuf_t v = VBufLockSurface();
        const bool drawn = DrawParallax(v, mirrored, floor);
        VBufUnlockSurface();
        return drawn;
    }

    // What column x shows: the page from the top of its half, the texture
    // column from the bottom of it.
    struct Seen {
        int page;
        int column;
    };
    static Seen SeenAt(int x, int firstRow)
    {
        Seen s{-1, -1};
        const byte top = Pixel(x, firstRow), bottom = Pixel(x, firstRow + 99);
        for (int p = 290; p < kWalls; p++)
            if (Shaded(PageColour(p)) == top)
                s.page = p;
        for (int c = 0; c < 64; c++)
            if (Shaded(ColumnColour(c)) == bottom)
                s.column = c;
        return s;
    }
};

TEST_F(ParallaxSky, ColumnsFollowTheAngleRoundTheCircle)
{
    // The first column's angle is the view's plus its offset; one that passes
    // 3599 wraps to 0.
    const int left = pixelangle[0];
    ASSERT_GT(left, 0);
    struct Case {
        int fineangle, x;
        int page, column;  // page offset from the start, texture column
    };
    const Case cases[] = {
        {0, kCentre, 15, 63},           // angle 0: the last page's last column
        {900, kCentre, 11, 63},         // a quarter round: four pages on
        {3599, kCentre, 0, 0},          // the end of the circle: the first page's first column
        {3600 - left, 0, 15, 63},       // the left edge at 3600 is angle 0 again
        {3599 - left, 0, 0, 0},
        {1800 + 35, kCentre, 7, 54},    // 1835 * 1024 / 3600 = 521 = 8 * 64 + 9: page 15 - 8, column 63 - 9
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "fine angle " << c.fineangle << " column " << c.x);
        player->fineangle = static_cast<int16_t>(c.fineangle);
        ASSERT_TRUE(Draw(false, false));
        const Seen s = SeenAt(c.x, 0);
        EXPECT_EQ(s.page, 314 + c.page);
        EXPECT_EQ(s.column, c.column);
    }
}

TEST_F(ParallaxSky, HalvesFlipAndMirror)
{
    player->fineangle = 0;
    const int half = viewheight / 2;

    // The ceiling fills the upper half only, the floor the lower half only,
    // its first texel row at the middle of the view.
    ASSERT_TRUE(Draw(false, false));
    EXPECT_EQ(Pixel(kCentre, half), kUntouched);
    EXPECT_EQ(SeenAt(kCentre, 0).page, 314 + 15);
    ASSERT_TRUE(Draw(false, true));
    EXPECT_EQ(Pixel(kCentre, half - 1), kUntouched);
    EXPECT_EQ(SeenAt(kCentre, half).page, 330 + 15);

    // The floor flips within each page while (TimeCount / 36) is odd.
    for (int time : {35, 36, 71, 72}) {
        SCOPED_TRACE(time);
        gamestate.TimeCount = time;
        ASSERT_TRUE(Draw(false, true));
        const bool flipped = (time / 36) % 2 != 0;
        EXPECT_EQ(SeenAt(kCentre, half).column, flipped ? 0 : 63);
        EXPECT_EQ(SeenAt(kCentre, half).page, 330 + 15);
    }

    // Mirrored: the ceiling sky in both halves, the lower one upside down.
    ASSERT_TRUE(Draw(true, false));
    for (int x : {0, kCentre, 319})
        for (int y = 0; y < half; y++)
            ASSERT_EQ(Pixel(x, viewheight - 1 - y), Pixel(x, y)) << x << "," << y;
    EXPECT_EQ(Pixel(kCentre, viewheight - 1), Shaded(PageColour(314 + 15)));
}

TEST_F(ParallaxSky, StartPagesOfDayNightAndTheFallbacks)
{
    LevelSpec* level = LevelSpec::singleton();
    EXPECT_EQ(GetParallaxStartTexture(false), 314);
    EXPECT_EQ(GetParallaxStartTexture(true), 330);

    level->setNightTime();
    EXPECT_EQ(GetParallaxStartTexture(true), 378);
    for (int time : {0, 71, 72, 143, 144}) {
        gamestate.TimeCount = time;
        EXPECT_EQ(GetParallaxStartTexture(false), (time / 72) % 2 ? 362 : 346) << time;
    }
    // The animated ceiling draws the second set in odd phases.
    gamestate.TimeCount = 72;
    ASSERT_TRUE(Draw(false, false));
    EXPECT_EQ(SeenAt(kCentre, 0).page, 362 + 15);

    // Without settings: the floor falls back to 298 on maps 6, 7 and 12 only,
    // the ceiling to the map's corner word.
    level->floorSkyTile = 0;
    level->ceilingSkyTile = 0;
    ffDataBottomLeft = 301;
    for (int map : {5, 6, 7, 12, 0}) {
        gamestate.mapon = static_cast<int16_t>(map);
        EXPECT_EQ(GetParallaxStartTexture(true), map == 5 || map == 0 ? 0 : 298) << map;
        EXPECT_EQ(GetParallaxStartTexture(false), 301);
    }
    gamestate.mapon = 5;
    EXPECT_FALSE(Draw(false, true));
    EXPECT_EQ(Pixel(kCentre, 150), kUntouched);
    gamestate.mapon = 6;
    ASSERT_TRUE(Draw(false, true));
    EXPECT_EQ(SeenAt(kCentre, viewheight / 2).page, 298 + 15);
    ffDataBottomLeft = 0;
    EXPECT_FALSE(Draw(false, false));
}

// Pages that are not all wall pages (they run into the sprites) draw no sky
// and say so once, not on every frame.
TEST_F(ParallaxSky, ASkyOfPagesBeyondTheWallsDrawsNothing)
{
    LevelSpec* level = LevelSpec::singleton();
    struct Case {
        int ceiling, anim;
        bool drawn;
    };
    const Case cases[] = {
        {kWalls - 16, 0, true},   // the last 16 wall pages
        {kWalls - 15, 0, false},  // one page into the sprites
        {kWalls - 32, 72, true},  // two sets, the second ending at the last wall
        {kWalls - 31, 72, false}, // the second set of an animated ceiling runs over
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "ceiling " << c.ceiling << " animated " << c.anim);
        level->ceilingSkyTile = c.ceiling;
        level->animSkyCeilingTics = c.anim;
        gamestate.TimeCount = 0;
        testing::internal::CaptureStdout();
        const bool first = Draw(false, false);
        const bool second = Draw(false, false);
        const std::string out = testing::internal::GetCapturedStdout();
        EXPECT_EQ(first, c.drawn);
        EXPECT_EQ(second, c.drawn);
        if (c.drawn) {
            EXPECT_EQ(out, "");
        } else {
            EXPECT_EQ(Pixel(kCentre, 10), kUntouched);
            EXPECT_NE(out.find("not all wall pages"), std::string::npos) << out;
            EXPECT_EQ(out.find('\n'), out.size() - 1) << "one line only: " << out;
        }
    }
}

TEST_F(ParallaxSky, TheCeilingScrollsATenthOfADegreeEveryEightTics)
{
    // 360 s a turn at 7 tics per 100 ms: the threshold is 7 tics.
    gamestate.scrollskytics = 0;
    gamestate.scrollskyangle = 0;
    std::vector<int> angles;
    for (int frame = 0; frame < 24; frame++) {
        Draw(false, false);
        angles.push_back(gamestate.scrollskyangle);
    }
    EXPECT_EQ(angles[6], 0);
    EXPECT_EQ(angles[7], 1);   // the eighth tic
    EXPECT_EQ(angles[14], 1);
    EXPECT_EQ(angles[15], 2);
    EXPECT_EQ(angles[23], 3);
    // The floor never scrolls.
    Draw(false, true);
    EXPECT_EQ(gamestate.scrollskyangle, 3);

    // The scroll turns the sky: 3599 tenths move column 160 back one page.
    gamestate.scrollskyangle = 3599;
    gamestate.scrollskytics = 0;
    player->fineangle = 0;
    Draw(false, false);
    EXPECT_EQ(SeenAt(kCentre, 0).page, 314);
    // The angle wraps at a whole turn; one from a damaged saved game folds in.
    gamestate.scrollskytics = 7;
    Draw(false, false);
    EXPECT_EQ(gamestate.scrollskyangle, 0);
    gamestate.scrollskyangle = -5;
    EXPECT_TRUE(Draw(false, false));
}

// Through the frame: a level of parallax sky whose floor sky is 0 shows its
// ceiling mirrored below the horizon, round an open tile without a ceiling.
TEST_F(ParallaxSky, TheFrameDrawsTheSkyByTheLevelsFlags)
{
    Room(32, 32, 32, 32, kFloorPage, 0);
    for (int x = 31; x <= 33; x++)
        for (int y = 31; y <= 33; y++)
            if (x != 32 || y != 32)
                tilemap[x][y] = 85;  // nothing drawn beyond the camera's tile
    Camera(32.5, 32.5, 0);
    struct Case {
        int flags;
        int floorSky;
        int top, bottom;  // pages seen straight ahead above and below the horizon; -1 untouched
    };
    const Case cases[] = {
        {0x02, 330, 314 + 15, 330 + 15},
        {0x02, 0, 314 + 15, 314 + 15},  // mirrored
        {0x00, 330, -1, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "flags " << c.flags << " floor sky " << c.floorSky);
        ffDataTopRight = static_cast<uint16_t>(c.flags);
        LevelSpec::singleton()->floorSkyTile = c.floorSky;
        gamestate.mapon = 1;
        SDL_FillRect(screen.swsurf, nullptr, kUntouched);
        ThreeDRefresh();
        const int below = viewheight - 1 - 30;  // the mirror of row 30, above the camera tile's floor
        if (c.top < 0) {
            EXPECT_EQ(Pixel(kCentre, 20), kUntouched);
            EXPECT_EQ(Pixel(kCentre, viewheight / 2 + 2), kUntouched);
            continue;
        }
        EXPECT_EQ(Pixel(kCentre, 20), Shaded(PageColour(c.top)));
        // The lower half's texel rows run from the middle (floor) or from the bottom (mirrored).
        EXPECT_EQ(Pixel(kCentre, c.floorSky ? viewheight / 2 + 2 : below), Shaded(PageColour(c.bottom)));
    }
    ffDataTopRight = 0;
}

// ---- Sky boxes --------------------------------------------------------------

// A box's face bitmaps: every face of box `id` is filled with its own colour
// (id * 16 + face), in `palette`.
std::array<GamePal::Rgb, 256> GamePalette() { return GamePal::table; }

void WriteFace(int id, const std::string& frame, const databuild::Image& img,
               const std::array<GamePal::Rgb, 256>& palette = GamePalette())
{
    std::filesystem::create_directories("skybox");
    const std::vector<uint8_t> bytes = databuild::Bmp8Bytes(img, palette);
    std::ofstream("skybox/skybox" + std::to_string(id) + "_" + frame + ".bmp", std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

byte FaceColour(int id, int face) { return static_cast<byte>(id * 16 + face); }

void WriteBox(int id, int size = 16, const std::array<GamePal::Rgb, 256>& palette = GamePalette())
{
    const char* names[6] = {"ft", "rt", "bk", "lf", "up", "dn"};
    for (int f = 0; f < 6; f++)
        WriteFace(id, names[f], databuild::Image(size, size, FaceColour(id, f)), palette);
}

void WriteSettings(int id, double height, int rotate, std::vector<std::vector<std::string>> anims)
{
    std::filesystem::create_directories("skybox");
    ASSERT_TRUE(databuild::WriteSkyBoxSettings("skybox/skybox" + std::to_string(id) + ".qvd", height, rotate, anims));
}

std::vector<std::vector<std::string>> DefaultAnims() { return {{"ft"}, {"rt"}, {"bk"}, {"lf"}, {"up"}, {"dn"}}; }

// Reads a locked surface's pixel.
byte LockedPixel(SDL_Surface* s, int x, int y)
{
    SDL_LockSurface(s);
    const byte b = static_cast<const byte*>(s->pixels)[y * s->pitch + x];
    SDL_UnlockSurface(s);
    return b;
}

// Every row of the window, as many bytes as its pixels take.
std::vector<byte> WindowBytes()
{
    SDL_LockSurface(screen.buf);
    const size_t row = size_t(screen.buf->w) * screen.buf->format->BytesPerPixel;
    std::vector<byte> out;
    for (int y = 0; y < screen.buf->h; y++) {
        const byte* p = static_cast<const byte*>(screen.buf->pixels) + size_t(y) * screen.buf->pitch;
        out.insert(out.end(), p, p + row);
    }
    SDL_UnlockSurface(screen.buf);
    return out;
}

class SkyBoxes : public Scene {
protected:
    void SetUp() override
    {
        Scene::SetUp();
        *LevelSpec::singleton() = LevelSpec();
        Camera(32.5, 32.5, 0);
        LT_frameid = 1;
        gamestate.TimeCount = 0;
        std::memcpy(curpal, gamepal, sizeof curpal);
    }
    void TearDown() override
    {
        DropSkyColorKey();
        LevelSpec::singleton()->skyBoxId = 0;
        LoadSkyBox(0);
        LoadSkyBox(1);
        Scene::TearDown();
    }

    static void Load(int skyBoxId)
    {
        LevelSpec::singleton()->skyBoxId = skyBoxId;
        LoadSkyBox(0);
        LoadSkyBox(1);
    }
    // The colour of the first texel of a box's first texture; -1 with none.
    static int FirstTexel(int segment)
    {
        const SkyBox_t& box = skyBoxSegs[segment];
        return box.textureVec.empty() ? -1 : box.textureVec[0].tex[0];
    }
    static double ModelZ(int segment, bool top)
    {
        double z = top ? -1e9 : 1e9;
        for (const vxlib::ModelVert& v : skyBoxSegs[segment].model.vertVec)
            z = top ? std::max(z, v.point.v[2]) : std::min(z, v.point.v[2]);
        return z;
    }
    // The sky of one frame, outside ThreeDRefresh: the view follows the camera.
    static void Frame()
    {
        CalcViewVariables();
        ++LT_frameid;
        DrawSkyBox(0);
        DrawSkyBox(1);
    }
};

TEST_F(SkyBoxes, IdsChooseTheBoxOfEachSegmentAndItsHalf)
{
    for (int id : {1, 2, 3})
        WriteBox(id);
    // 0x0203: box 3 is segment 0, the lower half; box 2 segment 1, the upper.
    Load(0x0203);
    EXPECT_EQ(FirstTexel(0), FaceColour(3, 0));
    EXPECT_EQ(FirstTexel(1), FaceColour(2, 0));
    EXPECT_NEAR(ModelZ(0, true), 0, 1e-9);
    EXPECT_NEAR(ModelZ(0, false), -1, 1e-9);
    EXPECT_NEAR(ModelZ(1, true), 1, 1e-9);
    EXPECT_NEAR(ModelZ(1, false), -0.001, 1e-9);

    // 3: box 3 whole; segment 1 has none.
    Load(3);
    EXPECT_EQ(FirstTexel(0), FaceColour(3, 0));
    EXPECT_NEAR(ModelZ(0, true), 1, 1e-9);
    EXPECT_NEAR(ModelZ(0, false), -1, 1e-9);
    EXPECT_EQ(FirstTexel(1), -1);

    // 256 is not split: segment 0 has no box, segment 1 loads box 1 and is
    // never drawn.
    Load(256);
    EXPECT_EQ(FirstTexel(0), -1);
    EXPECT_EQ(FirstTexel(1), FaceColour(1, 0));
    SDL_FillRect(screen.skysurf, nullptr, 0);
    Frame();
    EXPECT_EQ(LockedPixel(screen.skysurf, 160, 100), 0);
}

TEST_F(SkyBoxes, SettingsMissingDamagedOrRefused)
{
    WriteBox(4);
    // No settings file: the defaults, each face its own name.
    Load(4);
    const SkyBox_t& box = skyBoxSegs[0];
    EXPECT_EQ(box.cameraHeight, 0.5);
    EXPECT_EQ(box.rotateTics, 0);
    EXPECT_EQ(box.faceAnims[0], std::vector<std::string>{"ft"});
    EXPECT_EQ(box.faceAnims[5], std::vector<std::string>{"dn"});
    EXPECT_EQ(box.textureVec.size(), 6u);
    EXPECT_EQ(box.model.faceVec.size(), 6u);

    // Names that leave the folder, or do not fit the file name, and empty
    // lists: that face keeps its default; the other faces take theirs.
    WriteFace(4, "ok", databuild::Image(16, 16, 7));
    const std::string longName(200, 'a');
    const std::vector<std::string> refused[] = {{"../../../tmp/x"}, {"a/b"}, {"..\\x"}, {"ok", longName}, {}};
    for (const auto& frames : refused) {
        SCOPED_TRACE(frames.empty() ? std::string("(empty)") : frames[0]);
        auto anims = DefaultAnims();
        anims[0] = frames;
        anims[1] = {"ok"};
        WriteSettings(4, 0.25, 5, anims);
        testing::internal::CaptureStdout();
        Load(4);
        testing::internal::GetCapturedStdout();
        EXPECT_EQ(box.faceAnims[0], std::vector<std::string>{"ft"});
        EXPECT_EQ(box.faceAnims[1], std::vector<std::string>{"ok"});
        EXPECT_EQ(box.cameraHeight, 0.25);
        EXPECT_EQ(box.rotateTics, 5);
        ASSERT_EQ(box.textureVec.size(), 6u);
        EXPECT_EQ(box.textureVec[1].tex[0], 7);
    }

    // A damaged settings file ends with the stream's message.
    std::ofstream("skybox/skybox4.qvd") << "<cameraHeight>0.5</cameraHeight>\n<rotate>3</rotate>\n";
    const quitseam::QuitEvent quit = testenv::ExpectQuit([] { LoadSkyBox(0); });
    EXPECT_EQ(quit.message, "unexpected tag");
}

// A face bitmap that is missing, not 8-bit or not a power of two wide and
// high is a 64 x 64 picture of sprite 0 instead.
TEST_F(SkyBoxes, UnusableBitmapsBecomeSpriteZero)
{
    WriteBox(5);
    std::filesystem::remove("skybox/skybox5_rt.bmp");
    WriteFace(5, "bk", databuild::Image(48, 64, 1));
    {
        SDL_Surface* rgb = SDL_CreateRGBSurface(SDL_SWSURFACE, 16, 16, 24, 0xFF0000, 0xFF00, 0xFF, 0);
        SDL_SaveBMP(rgb, "skybox/skybox5_lf.bmp");
        SDL_FreeSurface(rgb);
    }
    byte sprite[64 * 64];
    PM_ShapeToImage(0, sprite, 0);
    Load(5);
    const SkyBox_t& box = skyBoxSegs[0];
    ASSERT_EQ(box.textureVec.size(), 6u);
    for (int face : {1, 2, 3}) {
        SCOPED_TRACE(face);
        const vxlib::RasterTexture& t = box.textureVec[face];
        ASSERT_EQ(t.nu, 64);
        ASSERT_EQ(t.nv, 64);
        EXPECT_EQ(std::memcmp(t.tex, sprite, sizeof sprite), 0);
    }
    EXPECT_EQ(box.textureVec[0].nu, 16);
    EXPECT_EQ(box.textureVec[0].tex[0], FaceColour(5, 0));

    // The first face's bitmap carries the palette: without it there is none of the box's own.
    std::filesystem::remove("skybox/skybox5_ft.bmp");
    Load(5);
    EXPECT_FALSE(box.customPalette);
    EXPECT_EQ(std::memcmp(box.palette, gamepal, sizeof box.palette), 0);
}

TEST_F(SkyBoxes, FacesAnimateEverySixtyTicsAndTheBoxTurns)
{
    WriteBox(4);
    WriteFace(4, "ft2", databuild::Image(16, 16, 200));
    auto anims = DefaultAnims();
    anims[0] = {"ft", "ft2"};
    WriteSettings(4, 0.5, 10, anims);
    Load(4);
    SkyBox_t& box = skyBoxSegs[0];
    ASSERT_EQ(box.textureVec.size(), 7u);
    struct Case {
        int time;
        int frame;      // of face 0
        double angle;   // degrees about the vertical
    };
    const Case cases[] = {{0, 0, 0}, {59, 0, 5.9}, {60, 1, 6}, {119, 1, 11.9}, {120, 0, 12}, {3605, 0, 0.5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.time);
        gamestate.TimeCount = c.time;
        Frame();
        EXPECT_EQ(box.model.faceVec[0].texture.tex, box.textureVec[c.frame].tex);
        EXPECT_EQ(box.model.faceVec[1].texture.tex, box.textureVec[2].tex);  // after face 0's two
        EXPECT_EQ(box.model.faceVec[5].texture.tex, box.textureVec[6].tex);
        const vxlib::Point4f east = box.model.xform * vxlib::vec4f(1, 0, 0, 0);
        EXPECT_NEAR(std::atan2(east.v[1], east.v[0]) * 180 / M_PI, c.angle, 1e-6);
    }
}

// After a frame the window surface holds the sky, and the software surface's
// view is colour 255 under its colour key wherever the world leaves it.
TEST_F(SkyBoxes, TheSkyShowsThroughWhereTheWorldLeavesColour255)
{
    WriteBox(6, 16);
    LevelSpec::singleton()->skyBoxId = 6;
    ffDataTopRight = 0x40;
    LoadSkyBox(0);
    LoadSkyBox(1);
    Room(32, 32, 36, 32, kFloorPage, 0);  // open to the sky
    Camera(32.5, 32.5, 0);
    SDL_FillRect(screen.buf, nullptr, 0);
    SDL_FillRect(screen.swsurf, nullptr, kUntouched);
    ThreeDRefresh();

    EXPECT_TRUE(screen.swsurf->flags & SDL_SRCCOLORKEY);
    EXPECT_EQ(screen.swsurf->format->colorkey, 255u);
    // Straight ahead (east) and up: the cube's east face, "rt"; below: the floor.
    const byte skyFront = LockedPixel(screen.skysurf, 160, 40);
    EXPECT_EQ(skyFront, FaceColour(6, 1));
    EXPECT_EQ(LockedPixel(screen.swsurf, 160, 40), 255);
    EXPECT_EQ(LockedPixel(screen.buf, 160, 40), skyFront);
    EXPECT_EQ(LockedPixel(screen.swsurf, 160, 195), kFloor);
    EXPECT_EQ(LockedPixel(screen.buf, 160, 195), kFloor);
    // The next frame without a sky box drops the key.
    ffDataTopRight = 0;
    SDL_FillRect(screen.swsurf, nullptr, kUntouched);
    ThreeDRefresh();
    EXPECT_FALSE(screen.swsurf->flags & SDL_SRCCOLORKEY);
    EXPECT_EQ(LockedPixel(screen.buf, 160, 40), kUntouched);
}

// The box drawn after the world, only where the frame kept the key, leaves
// the window as the whole box under the frame did. A frame that dissolves in
// draws the whole box first; the frame after it, over a sky surface spoilt
// beforehand, draws it only under the key.
TEST_F(SkyBoxes, TheWindowIsTheSameAsWithTheWholeBoxUnderTheFrame)
{
    const char* names[6] = {"ft", "rt", "bk", "lf", "up", "dn"};
    for (int id : {6, 7})
        for (int f = 0; f < 6; f++) {
            databuild::Image img(16, 16, 0);
            for (int y = 0; y < 16; y++)
                for (int x = 0; x < 16; x++)
                    img.at(x, y) = static_cast<uint8_t>(FaceColour(id, f) + ((x + 2 * y) & 7));
            WriteFace(id, names[f], img);
        }
    ffDataTopRight = 0x40;
    const byte rock = tilemap[33][32];
    Room(30, 30, 36, 34, kFloorPage, 0);  // open to the sky, but for a pillar
    tilemap[33][32] = rock;
    struct Pose {
        int skyBoxId;
        double x, y;
        int angle;
    };
    const Pose poses[] = {{6, 31.5, 32.5, 0}, {6, 31.2, 31.3, 30}, {6, 35.5, 33.5, 200}, {7 << 8 | 6, 32.2, 30.6, 315},
                          {7 << 8 | 6, 30.5, 34.5, 45}};
    // Reduced views too: the sky's rectangle is then the view inside the window.
    for (int size : {21, 16, 12})
    for (const Pose& p : poses) {
        SCOPED_TRACE(testing::Message() << "box " << p.skyBoxId << " at " << p.x << "," << p.y << " " << p.angle
                                        << ", view size " << size);
        NewViewSize(size);
        Load(p.skyBoxId);
        Camera(p.x, p.y, p.angle);
        SDL_FillRect(screen.buf, nullptr, 0);
        fizzlein = true;
        ThreeDRefresh();
        const std::vector<byte> whole = WindowBytes();

        SDL_FillRect(screen.skysurf, nullptr, 3);
        SDL_FillRect(screen.buf, nullptr, 0);
        const std::vector<byte> frame = DrawnFrame();
        EXPECT_EQ(WindowBytes(), whole);
        // Partly covered sky, and the covered part left as it was.
        size_t key = 0, spoilt = 0;
        SDL_LockSurface(screen.skysurf);
        const byte* sky = static_cast<const byte*>(screen.skysurf->pixels);
        for (int y = 0; y < screen.h; y++)
            for (int x = 0; x < screen.w; x++) {
                key += frame[size_t(y) * screen.swsurf->pitch + x] == 255;
                spoilt += sky[size_t(y) * screen.skysurf->pitch + x] == 3;
            }
        SDL_UnlockSurface(screen.skysurf);
        EXPECT_GT(key, 500u);
        EXPECT_GT(spoilt, 500u);
    }
    NewViewSize(21);
    ffDataTopRight = 0;
}

// The first frame of a level dissolves in: over a sky box, the sky is
// already on the window, and the dissolve leaves it there.
TEST_F(SkyBoxes, AFrameThatDissolvesInKeepsTheSky)
{
    WriteBox(6, 16);
    Load(6);
    ffDataTopRight = 0x40;
    Room(32, 32, 36, 32, kFloorPage, 0);
    Camera(32.5, 32.5, 0);
    SDL_FillRect(screen.buf, nullptr, 0);
    fizzlein = true;
    ThreeDRefresh();
    EXPECT_FALSE(fizzlein);
    EXPECT_EQ(LockedPixel(screen.buf, 160, 40), FaceColour(6, 1));
    EXPECT_EQ(LockedPixel(screen.buf, 160, 195), kFloor);
    ffDataTopRight = 0;
}

// The sky surface is drawn locked and blitted after: the lock must be let go,
// or the blit fails and the window keeps the old picture.
TEST_F(SkyBoxes, TheSkySurfaceIsUnlockedBeforeItIsShown)
{
    WriteBox(6, 16);
    Load(6);
    // Run-length coded, the sky surface has to be locked to be drawn into.
    SDL_SetColorKey(screen.skysurf, SDL_SRCCOLORKEY | SDL_RLEACCEL, 254);
    SDL_BlitSurface(screen.skysurf, nullptr, screen.buf, nullptr);
    ASSERT_TRUE(SDL_MUSTLOCK(screen.skysurf));
    SDL_FillRect(screen.buf, nullptr, 0);
    Frame();
    EXPECT_EQ(screen.skysurf->locked, 0);
    EXPECT_EQ(LockedPixel(screen.buf, 160, 40), LockedPixel(screen.skysurf, 160, 40));
    EXPECT_NE(LockedPixel(screen.buf, 160, 40), 0);
    SDL_SetColorKey(screen.skysurf, 0, 0);
}

TEST_F(SkyBoxes, APaletteOfItsOwnFadesWithTheGameAndEndsOnTarget)
{
    std::array<GamePal::Rgb, 256> own{};
    for (int i = 0; i < 256; i++)
        own[i] = GamePal::Rgb{static_cast<uint8_t>(i), 40, static_cast<uint8_t>(255 - i)};
    WriteBox(4, 16, own);
    Load(4);
    const SkyBox_t& box = skyBoxSegs[0];
    ASSERT_TRUE(box.customPalette);
    EXPECT_EQ(box.palette[10].r, 10);
    EXPECT_EQ(curskypal[10].b, 245);

    // Shown through the sky surface in its own colours.
    Frame();
    EXPECT_EQ(screen.skysurf->format->palette->colors[10].b, 245);

    EXPECT_TRUE(SkyBoxFadeOut(0, 255, 63, 0, 0, 30));
    EXPECT_TRUE(screenfaded);
    for (int i = 0; i < 256; i++) {
        ASSERT_EQ(curskypal[i].r, 255) << i;
        ASSERT_EQ(curskypal[i].g, 0) << i;
        ASSERT_EQ(curpal[i].r, 255) << i;
        ASSERT_EQ(curpal[i].b, 0) << i;
    }
    EXPECT_TRUE(SkyBoxFadeIn(0, 255, gamepal, 30));
    EXPECT_FALSE(screenfaded);
    EXPECT_EQ(std::memcmp(curskypal, box.palette, sizeof curskypal), 0);
    for (int i = 0; i < 256; i++)
        ASSERT_TRUE(curpal[i].r == gamepal[i].r && curpal[i].g == gamepal[i].g && curpal[i].b == gamepal[i].b) << i;

    // The engine's fades hand over to these, and a faded-out screen keeps no key.
    SDL_SetColorKey(screen.swsurf, SDL_SRCCOLORKEY, 255);
    VL_FadeOut(0, 255, 0, 0, 0, 4);
    EXPECT_EQ(curskypal[7].b, 0);
    EXPECT_FALSE(screen.swsurf->flags & SDL_SRCCOLORKEY);
    VL_FadeIn(0, 255, gamepal, 4);
    EXPECT_EQ(curskypal[7].b, 248);

    // Fades switched off, or a box in the game's palette: the plain fades alone.
    param_nofade = true;
    EXPECT_FALSE(SkyBoxFadeOut(0, 255, 0, 0, 0, 30));
    param_nofade = false;
    WriteBox(5);
    Load(5);
    EXPECT_FALSE(skyBoxSegs[0].customPalette);
    EXPECT_FALSE(SkyBoxFadeIn(0, 255, gamepal, 30));
}

// The sample data set's boxes, as the builder writes them.
TEST(SampleSkyBoxes, BoxFourHasItsOwnPaletteATurnAndATwoFrameFace)
{
    testenv::ScratchDir dir;
    for (const databuild::SkyBoxArt& art : databuild::SampleSkyBoxes()) {
        for (const databuild::SkyFace& face : art.faces) {
            EXPECT_EQ(face.image.w & (face.image.w - 1), 0) << face.name;
            EXPECT_EQ(face.image.h & (face.image.h - 1), 0) << face.name;
            WriteFace(art.id, face.name, face.image, art.palette);
        }
        WriteSettings(art.id, art.cameraHeight, art.rotateTics, art.faceAnims);
    }
    LevelSpec::singleton()->skyBoxId = 4;
    LoadSkyBox(0);
    EXPECT_TRUE(skyBoxSegs[0].customPalette);
    EXPECT_EQ(skyBoxSegs[0].rotateTics, 10);
    EXPECT_EQ(skyBoxSegs[0].faceAnims[0].size(), 2u);
    EXPECT_EQ(skyBoxSegs[0].textureVec.size(), 7u);
    EXPECT_EQ(skyBoxSegs[0].textureVec[0].nu, 256);
    LevelSpec::singleton()->skyBoxId = 0x0605;
    LoadSkyBox(0);
    LoadSkyBox(1);
    EXPECT_FALSE(skyBoxSegs[0].customPalette);
    EXPECT_FALSE(skyBoxSegs[1].customPalette);
    EXPECT_EQ(skyBoxSegs[1].textureVec.size(), 6u);
    LevelSpec::singleton()->skyBoxId = 0;
    LoadSkyBox(0);
    LoadSkyBox(1);
}

} // namespace
