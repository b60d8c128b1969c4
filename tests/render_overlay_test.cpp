// The weapon over the view: which shape, where, how big, how dark, clipped
// to the view; the fire bow's flicker; the status bar while Tab is held.
#include <gtest/gtest.h>

#include <vector>

#include "engine/qe_ca.h"
#include "engine/qe_in.h"
#include "engine/tq_sprites.h"
#include "engine/tq_view.h"
#include "play/tq_game.h"
#include "play/tq_gamestate.h"
#include "play/tq_state.h"
#include "player/tq_agent.h"
#include "render/tq_draw.h"
#include "tests/render_scene.h"

namespace {

using namespace rendertest;
using GamePal::Shade;

constexpr int kShapes = 1716;
constexpr byte kBase = Shade(GamePal::Brick, 8);    // the knife's frame 2: weaponscale + weaponframe
constexpr byte kStateShape = Shade(GamePal::Wood, 8);
constexpr byte kRoutine = Shade(GamePal::Stone, 8);
constexpr byte kTopHalf = Shade(GamePal::Violet, 12);
constexpr byte kDemo = Shade(GamePal::Red, 12);
constexpr int kStateSprite = 5, kRoutineSprite = 6, kTopHalfSprite = 7;

int RoutineShape(objstruct*) { return kRoutineSprite; }
int Dark(int) { return 10; }
int Dim(int) { return 200; }

class Overlay : public Scene {
protected:
    void SetUp() override
    {
        const auto solid = [](byte c) {
            databuild::Image img(64, 64, 255);
            img.rect(0, 0, 64, 64, c);
            return img;
        };
        databuild::Image top(64, 64, 255);
        top.rect(0, 0, 64, 32, kTopHalf);
        Load(ScenePagesWithSprites(kShapes, {{403, solid(kBase)},
                                             {kStateSprite, solid(kStateShape)},
                                             {kRoutineSprite, solid(kRoutine)},
                                             {kTopHalfSprite, top},
                                             {SPR_DEMO, [] {
                                                  databuild::Image img(64, 64, 255);
                                                  img.rect(0, 0, 8, 8, kDemo);  // top-left corner only
                                                  return img;
                                              }()}}));
        Room(20, 20, 26, 26);
        Camera(22.5, 22.5, 0);
        player->state = &s_player;
        gamestate.weapon = wp_knife;
        gamestate.weaponframe = 2;
        tics = 1;
    }
    void TearDown() override
    {
        overlayseam::SetPlayerShade(nullptr);
        demoplayback = false;
        Keyboard[SDLK_TAB] = false;
        Scene::TearDown();
    }
    // One direct call of the scaler into the view.
    static void Scale(int xcenter, int shape, int height, int lift)
    {
        vbuf = VBufLockSurface();
        vbuf = VBufOffset(vbuf, viewscreeny * vbuf.pitch + viewscreenx);
        SimpleScaleShape(xcenter, shape, height, lift);
        vbuf = VBufUnlockSurface();
    }
    static void Clear() { SDL_FillRect(screen.swsurf, nullptr, kUntouched); }
    static byte Lit(byte c) { return VBufLightTable[255][c]; }
};

// The view is 320 x 200: the weapon, viewheight + 1 high, is centred ten
// columns left of the middle and reaches from the top row to the bottom.
TEST_F(Overlay, ShapeFromRoutineStateOrWeaponTable)
{
    statetype withShape = s_player, withRoutine = s_player;
    withShape.shapenum = kStateSprite;
    withRoutine.shapenum = kStateSprite;
    withRoutine.getshape = RoutineShape;
    struct Case {
        statetype* state;
        byte colour;
    };
    for (const Case& c : {Case{&s_player, kBase}, Case{&withShape, kStateShape}, Case{&withRoutine, kRoutine}}) {
        player->state = c.state;
        Draw();
        EXPECT_EQ(Pixel(150, 100), Lit(c.colour));
        EXPECT_EQ(Pixel(51, 1), Lit(c.colour));     // the sprite's top-left
        EXPECT_EQ(Pixel(249, 199), Lit(c.colour));  // and bottom-right
        EXPECT_NE(Pixel(48, 100), Lit(c.colour));
        EXPECT_NE(Pixel(252, 100), Lit(c.colour));
    }
    EXPECT_EQ(gamestate.visplayershade, 64);
    EXPECT_EQ(gamestate.visplayersegmenttiles, 8);
}

TEST_F(Overlay, NoWeaponNoOverlay)
{
    gamestate.weapon = wp_none;
    Draw();
    EXPECT_EQ(Pixel(150, 100), kWallAcrossX);
    EXPECT_EQ(gamestate.visplayershade, 0);
}

// The light where the player stands darkens the weapon, never below 64.
TEST_F(Overlay, ShadedThroughTheLightTableAtLeast64)
{
    for (const auto& [fn, shade] : {std::pair{&Dark, 64}, std::pair{&Dim, 200}}) {
        overlayseam::SetPlayerShade(fn);
        Draw();
        EXPECT_EQ(Pixel(150, 100), VBufLightTable[shade][kBase]) << shade;
    }
    EXPECT_NE(VBufLightTable[64][kBase], VBufLightTable[200][kBase]);
}

TEST_F(Overlay, BobScalesAboutTheMiddleAndShudderMovesIt)
{
    // The bob adds to the height: 40 more pixels reach 20 further each way.
    gamestate.bobber = 40;
    Draw();
    EXPECT_EQ(Pixel(31, 100), Lit(kBase));
    EXPECT_NE(Pixel(29, 100), Lit(kBase));
    gamestate.bobber = 0;
    gamestate.bobber2 = 30;  // sideways
    Draw();
    EXPECT_EQ(Pixel(81, 100), Lit(kBase));
    EXPECT_NE(Pixel(79, 100), Lit(kBase));
}

// The upper half of the sprite covers rows 0..99 unlifted; a positive lift
// moves it down, a negative one counts as none.
TEST_F(Overlay, ShudderLiftOnlyDownward)
{
    statetype top = s_player;
    top.shapenum = kTopHalfSprite;
    player->state = &top;
    struct Case {
        int lift;
        int firstRow;
    };
    for (const Case& c : {Case{0, 0}, Case{-20, 0}, Case{20, 20}}) {
        gamestate.weaponshudder.particle.pos.v[1] = c.lift * 65536;
        Clear();
        Draw();
        EXPECT_EQ(Pixel(150, c.firstRow), Lit(kTopHalf)) << c.lift;
        EXPECT_EQ(Pixel(150, c.firstRow + 99), Lit(kTopHalf)) << c.lift;
        EXPECT_NE(Pixel(150, c.firstRow + 100), Lit(kTopHalf)) << c.lift;
        if (c.firstRow > 0) {
            EXPECT_NE(Pixel(150, c.firstRow - 1), Lit(kTopHalf)) << c.lift;
        }
    }
}

// A shudder that takes the height below zero draws nothing, where an
// unsigned height would have made it enormous.
TEST_F(Overlay, HeightBelowOneDrawsNothing)
{
    gamestate.weaponshudder.particle.pos.v[2] = -(viewheight + 30) * 65536;
    Draw();
    EXPECT_EQ(Pixel(150, 100), kWallAcrossX);
    EXPECT_EQ(Pixel(150, 190), kFloor);
    for (int height : {0, 1, -7}) {
        Clear();
        Scale(160, 403, height, 0);
        EXPECT_EQ(Pixel(160, 100), kUntouched) << height;
    }
    EXPECT_EQ(gamestate.visplayershade, 64);  // set on every call
}

TEST_F(Overlay, ClippedOnEverySide)
{
    struct Case {
        int xcenter, height, lift;
        bool covers;  // every view pixel, or none
    };
    const Case cases[] = {
        {160, 1000, 0, true},    // far larger than the view: cut on all four sides
        {160, 1000, -300, true}, // reaching far above the view
        {-600, 1000, 0, false},  // every column left of the view
        {900, 1000, 0, false},   // every column right of it
        {160, 200, 300, false},  // below it
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.xcenter << " " << c.height << " " << c.lift);
        Clear();
        Scale(c.xcenter, 403, c.height, c.lift);
        int drawn = 0;
        for (int y = 0; y < 200; y++)
            for (int x = 0; x < 320; x++)
                drawn += Pixel(x, y) == Lit(kBase);
        EXPECT_EQ(drawn, c.covers ? 320 * 200 : 0);
    }
    // At a reduced size the view's own rectangle cuts it.
    NewViewSize(16);
    Clear();
    Scale(viewwidth / 2, 403, 1000, 0);
    EXPECT_EQ(Pixel(viewscreenx, viewscreeny), Lit(kBase));
    EXPECT_EQ(Pixel(viewscreenx + viewwidth - 1, viewscreeny + viewheight - 1), Lit(kBase));
    EXPECT_EQ(Pixel(viewscreenx - 1, viewscreeny), kUntouched);
    EXPECT_EQ(Pixel(viewscreenx, viewscreeny + viewheight), kUntouched);
    NewViewSize(21);
}

TEST_F(Overlay, FireBowFlickersAndRestarts)
{
    std::vector<int> got;
    for (int i = 0; i < 48; i++)
        got.push_back(AnimateShockerWeapon(SPR_BOWFIRE_ATK2, false));
    std::vector<int> want;
    for (int t = 1; t <= 48; t++)
        want.push_back(t % 24 >= 12 ? SPR_BOWFIRE_ATK1 : SPR_BOWFIRE_ATK2);
    EXPECT_EQ(got, want);
    // Half way into the second frame another shape comes up: the cycle restarts.
    for (int i = 0; i < 15; i++)
        AnimateShockerWeapon(SPR_BOWFIRE_ATK2, false);
    EXPECT_EQ(AnimateShockerWeapon(403, false), 403);
    EXPECT_EQ(gamestate.shocker_tics, 0);
    EXPECT_EQ(AnimateShockerWeapon(SPR_BOWFIRE_ATK2, false), SPR_BOWFIRE_ATK2);
    EXPECT_EQ(gamestate.shocker_tics, 1);
    // The drone bow blinks with the game clock and leaves the timer alone.
    for (const auto& [time, shape] : {std::pair{0, SPR_DRONEBOW_READY}, std::pair{23, SPR_DRONEBOW_READY},
                                      std::pair{24, SPR_DRONEBOW_READY_ANIM}, std::pair{48, SPR_DRONEBOW_READY}}) {
        gamestate.TimeCount = time;
        EXPECT_EQ(AnimateShockerWeapon(SPR_DRONEBOW_READY, false), shape) << time;
    }
    EXPECT_EQ(gamestate.shocker_tics, 1);
}

TEST_F(Overlay, DemoSignOverTheWeapon)
{
    demoplayback = true;
    Draw();
    // The sign is as high as the view, centred: its corner is at column 60.
    EXPECT_EQ(Pixel(62, 5), Lit(kDemo));
    EXPECT_EQ(Pixel(150, 100), Lit(kBase));  // the weapon under it
    gamestate.weapon = wp_none;
    Draw();
    EXPECT_EQ(Pixel(62, 5), Lit(kDemo));
}

TEST(WallMidY, HeightScaledByTheCamerasHeight)
{
    objstruct cam{};
    objstruct* const old = camobj;
    camobj = &cam;
    EXPECT_EQ(WallMidY(100, 1), 100);
    cam.heightoff = -0x8000;
    EXPECT_EQ(WallMidY(100, 1), 50);
    EXPECT_EQ(WallMidY(100, -1), 150);
    camobj = old;
}

// The status bar over the full-screen view while Tab is held, and only then.
TEST_F(Overlay, TabShowsTheStatusBarOnlyAtFullScreen)
{
    for (const char* f : {"vgahead.qvd", "vgadict.qvd", "vgagraph.qvd"})
        dir.CopyIn(testenv::DataPath(f), f);
    CAL_SetupGrFile();
    testenv::LoadPlayScreenGraphics();
    const auto statusRows = [] {
        std::vector<byte> rows;
        for (int y = 160; y < 200; y++)
            for (int x = 0; x < 320; x += 3)
                rows.push_back(Pixel(x, y));
        return rows;
    };
    Draw();
    const std::vector<byte> plain = statusRows();
    Keyboard[SDLK_TAB] = true;
    Draw();
    EXPECT_NE(statusRows(), plain);
    struct Case {
        int size;
        weapontype weapon;
    };
    for (const Case& c : {Case{20, wp_knife}, Case{21, wp_none}}) {
        SCOPED_TRACE(c.size);
        NewViewSize(c.size);
        gamestate.weapon = c.weapon;
        Keyboard[SDLK_TAB] = false;
        Draw();
        const std::vector<byte> without = statusRows();
        Keyboard[SDLK_TAB] = true;
        Draw();
        EXPECT_EQ(statusRows(), without);
    }
    NewViewSize(21);
    CA_Shutdown();
}

} // namespace
