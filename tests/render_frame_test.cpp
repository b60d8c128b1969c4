#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "lighting/lt_world.h"
#include "play/tq_levelinfo.h"
#include "play/tq_play.h"
#include "render/tq_full3dmode.h"
#include "tests/render_scene.h"

namespace {

using namespace rendertest;

// Rows at which the projection puts the top and bottom of a wall `dist`
// tiles ahead of the view point: the eye is half a tile from both, and the
// view window is 0.25 high at the near distance 0.5 * 175 / 256.
double WallEdgeOffset(double dist, int viewHeight) { return 0.5 / dist * viewHeight * (0.5 * 0.68359375) / 0.25; }

class Bands : public Scene {};

// A wall straight ahead, across the whole view: ceiling, wall and floor bands.
TEST_F(Bands, BandsLieOnTheProjectedRows)
{
    struct Case {
        double x;   // camera, map tiles; the wall's face is at x = 13
        int angle;  // 0 looks east at the face across X; 180 looks west at x = 3
    };
    const Case cases[] = {{10.5, 0}, {8.5, 0}, {12.3, 0}, {6.25, 180}};
    Room(3, 26, 12, 38);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "camera x " << c.x << " angle " << c.angle);
        Camera(c.x, 32.5, c.angle);
        Draw();
        const double viewPoint = c.x + (c.angle == 0 ? -1 : 1) * 0x5700 / 65536.0;
        const double dist = c.angle == 0 ? 13 - viewPoint : viewPoint - 3;
        const double off = WallEdgeOffset(dist, 200);
        const double top = 100 - off, bottom = 100 + off;
        for (int col = 0; col < 320; col += 7) {
            for (int row = 0; row < 200; row++) {
                const byte want = row < top - 1 ? kCeiling : row > bottom + 1 ? kFloor
                                  : (row > top + 1 && row < bottom - 1) ? kWallAcrossX : 0;
                if (want != 0) {
                    ASSERT_EQ(Pixel(col, row), want) << "column " << col << " row " << row;
                }
            }
        }
    }
}

// At reduced sizes the world fills the view rectangle and nothing else.
TEST_F(Bands, NothingIsDrawnOutsideTheViewRectangle)
{
    Room(3, 26, 12, 38);
    Camera(6.5, 30.5, 30);
    for (int size : {4, 9, 16, 19, 20}) {
        SCOPED_TRACE(testing::Message() << "view size " << size);
        NewViewSize(size);
        Draw();
        for (int y = 0; y < 200; y++)
            for (int x = 0; x < 320; x++) {
                const bool inside = x >= viewscreenx && x < viewscreenx + viewwidth && y >= viewscreeny &&
                                    y < viewscreeny + viewheight;
                if (inside) {
                    ASSERT_NE(Pixel(x, y), kUntouched) << x << "," << y;
                } else {
                    ASSERT_EQ(Pixel(x, y), kUntouched) << x << "," << y;
                }
            }
    }
}

// The face the camera looks at straight on fills the centre of the view.
class Faces : public Scene {
protected:
    byte Centre(double x, double y, int angle)
    {
        Camera(x, y, angle);
        Draw();
        return Pixel(160, 100);
    }
    // Colours `dx` columns left and right of the centre.
    std::pair<byte, byte> Sides(double x, double y, int angle, int dx = 60)
    {
        Camera(x, y, angle);
        Draw();
        return {Pixel(160 - dx, 100), Pixel(160 + dx, 100)};
    }
};

TEST_F(Faces, WallPagesByDirectionAndPatches)
{
    Room(20, 20, 24, 24);
    EXPECT_EQ(Centre(22.5, 22.5, 0), kWallAcrossX);    // east wall: vertwall
    EXPECT_EQ(Centre(22.5, 22.5, 180), kWallAcrossX);  // west wall
    EXPECT_EQ(Centre(22.5, 22.5, 90), kWallAcrossY);   // north wall: horizwall
    EXPECT_EQ(Centre(22.5, 22.5, 270), kWallAcrossY);  // south wall
    wallpatch[25][22] = 3;
    EXPECT_EQ(Centre(22.5, 22.5, 0), kPatch);
    // Patch codes past the wall tables are no patch.
    wallpatch[25][22] = 200;
    EXPECT_EQ(Centre(22.5, 22.5, 0), kWallAcrossX);
}

// What is learnt of a page's texels is kept from frame to frame; a reload
// that puts holes into the east wall's page (most likely at the same address)
// shows through them, the same frame after frame.
TEST_F(Faces, ReloadedPagesAreLookedAtAfresh)
{
    Room(20, 20, 24, 24);
    EXPECT_EQ(Centre(22.5, 22.5, 0), kWallAcrossX);
    EXPECT_EQ(Centre(22.5, 22.5, 0), kWallAcrossX);

    databuild::PageSet holes = ScenePages(false);
    holes.pages[1] = SolidPage(255);  // vertwall[1]: nothing of it is drawn
    Load(holes);
    Room(20, 20, 24, 24);
    EXPECT_EQ(Centre(22.5, 22.5, 0), kUntouched);
    EXPECT_EQ(Centre(22.5, 22.5, 0), kUntouched);

    Load(false);
    Room(20, 20, 24, 24);
    EXPECT_EQ(Centre(22.5, 22.5, 0), kWallAcrossX);
}

// The lit faces' words are kept from frame to frame; stored shades written
// again in place (the same memory, the same size) show at the next frame.
TEST_F(Faces, StoredShadesWrittenAgainShowAtTheNextFrame)
{
    Room(20, 20, 24, 24);
    // The wall's faces are the open tile's before it.
    auto store = [](byte shade) {
        for (int face = 0; face < 11; face++)
            LT_world->file.putSurf(lighting::LuxelPos(vxlib::vec2i(24, 22), lighting::SurfFace::e(face)),
                                   std::vector<unsigned char>(64, shade), 3);
    };
    EXPECT_EQ(Centre(22.5, 22.5, 0), kWallAcrossX);
    EXPECT_EQ(Centre(22.5, 22.5, 0), kWallAcrossX);
    store(0);
    const byte dark = Centre(22.5, 22.5, 0);
    EXPECT_NE(dark, kWallAcrossX);
    EXPECT_EQ(Centre(22.5, 22.5, 0), dark);
    store(255);
    EXPECT_EQ(Centre(22.5, 22.5, 0), kWallAcrossX);
}

TEST_F(Faces, MirroredWallsOnlyFromTheirSides)
{
    struct Case {
        int nx, ny;  // the neighbour wall tile of code `code`, seen from (22, 22)
        int code;
        int angle;
        bool mirrored;
    };
    const Case cases[] = {
        {21, 22, 24, 180, true},  {23, 22, 24, 0, false},  {22, 23, 24, 270, false}, {22, 21, 24, 90, false},
        {22, 23, 25, 270, true},  {22, 21, 25, 90, false},  {21, 22, 25, 180, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "code " << c.code << " at " << c.nx << "," << c.ny);
        Load(false);
        Room(22, 22, 22, 22);
        tilemap[c.nx][c.ny] = static_cast<byte>(c.code);
        const auto [left, right] = Sides(22.5, 22.5, c.angle);
        EXPECT_EQ(left, c.mirrored ? kRightHalf : kLeftHalf);
        EXPECT_EQ(right, c.mirrored ? kLeftHalf : kRightHalf);
    }
}

// Looking east down a corridor at tile 23: a wall face there would show
// that code's page (the catch-all colour).
TEST_F(Faces, NoWallTowardOpenPushWallHorizonOrDoorTiles)
{
    struct Case {
        int code;  // -1: a door
        byte centre;
    };
    const Case cases[] = {{0, kWallAcrossX}, {85, kUntouched}, {127, kWallAcrossX}, {-1, kDoor}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        Load(false);
        Room(20, 22, 24, 22);
        if (c.code < 0)
            SpawnDoor(23, 22, true, dr_normal);
        else
            tilemap[23][22] = static_cast<byte>(c.code);
        EXPECT_EQ(Centre(20.5, 22.5, 0), c.centre);
    }
}

// A ceiling page of 0 leaves the tile open to the sky: no ceiling face.
TEST_F(Faces, CeilingPageZeroIsOpenToTheSky)
{
    Room(3, 26, 12, 38, kFloorPage, 0);
    Camera(9.5, 32.5, 0);
    Draw();
    EXPECT_EQ(Pixel(160, 5), kUntouched);
    EXPECT_EQ(Pixel(160, 195), kFloor);
}

TEST_F(Faces, BorderTileHasNoWallTowardTheOutside)
{
    Room(0, 30, 3, 34);
    Camera(1.5, 32.5, 180);
    Draw();
    // West of x = 0 is outside the map: nothing is drawn there.
    EXPECT_EQ(Pixel(160, 100), kUntouched);
}

TEST_F(Faces, DoorPanelFramesAndOpening)
{
    // A corridor running east with a vertical door at x = 24, whose panel
    // page shows kDoor on its left half and kLeftHalf on its right.
    Room(20, 22, 28, 22);
    SpawnDoor(24, 22, true, dr_normal);
    std::memset(PM_GetTexture(273) + 32 * 64, kLeftHalf, 32 * 64);
    struct Case {
        double x;
        int angle;
        uint16_t position;
        byte left, right;  // 23 columns either side of the centre
    };
    const Case cases[] = {
        // Closed: the whole panel, unmirrored from both sides.
        {22.5, 0, 0, kDoor, kLeftHalf},
        {26.5, 180, 0, kDoor, kLeftHalf},
        // Half open: it slides toward map north (left seen from the west,
        // right from the east) and its picture slides with it, so the half
        // still outside the wall pocket shows, each the right way round.
        // Through the open half the corridor's side wall shows.
        {22.5, 0, 0x8000, kLeftHalf, kWallAcrossY},
        {26.5, 180, 0x8000, kWallAcrossY, kDoor},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "camera x " << c.x << " door at " << c.position);
        doorposition[0] = c.position;
        const auto [left, right] = Sides(c.x, 22.5, c.angle, 23);
        EXPECT_EQ(left, c.left);
        EXPECT_EQ(right, c.right);
    }
    // Fully open: the wall at the corridor's far end shows through.
    doorposition[0] = 0xFFFF;
    EXPECT_EQ(Centre(21.5, 22.5, 0), kWallAcrossX);
    // Standing in the door tile looking north: the flanking wall is the
    // frame, and a patch on that wall stays over it.
    EXPECT_EQ(Centre(24.5, 22.5, 90), kFrame);
    wallpatch[24][21] = 3;
    EXPECT_EQ(Centre(24.5, 22.5, 90), kPatch);
}

// An object that shows itself on the walls round its tile: its sprite
// replaces the wall picture, and the wall's patch is not drawn over it.
TEST_F(Faces, WallActorSpriteOnTheWallsRoundItsTile)
{
    Room(20, 20, 24, 24);
    statetype shown{};
    shown.shapenum = 0;
    objtype actor{};
    actor.state = &shown;
    wallactormap[24][22] = &actor;
    wallpatch[25][22] = 3;
    EXPECT_EQ(Centre(22.5, 22.5, 0), kSprite);  // wall (25, 22) seen from (24, 22)
    // The walls of other tiles keep their own pictures.
    EXPECT_EQ(Centre(23.5, 21.5, 0), kWallAcrossX);
    wallactormap[24][22] = nullptr;
}

// The camera object's pitch rolls the world only on levels whose roll mode
// is the world's: then the top edge of a wall straight ahead slopes.
TEST_F(Faces, PitchRollsTheWorldOnlyOnWorldRollLevels)
{
    Room(3, 26, 12, 38);
    const auto topEdge = [](int col) {
        int row = 0;
        while (row < 200 && Pixel(col, row) != kWallAcrossX)
            row++;
        return row;
    };
    struct Case {
        Roll::e roll;
        bool tilted;
    };
    for (const Case& c : {Case{Roll::none, false}, Case{Roll::sky, false}, Case{Roll::world, true}}) {
        SCOPED_TRACE(c.roll);
        LevelSpec::singleton()->roll = c.roll;
        Camera(9.5, 32.5, 0);
        player->pitchangle = 8;
        Draw();
        const int slope = topEdge(40) - topEdge(280);
        if (c.tilted) {
            EXPECT_GT(std::abs(slope), 20);
        } else {
            EXPECT_LE(std::abs(slope), 1);
        }
    }
    LevelSpec::singleton()->roll = Roll::none;
    player->pitchangle = 0;
}

TEST_F(Faces, StaticsFaceTheCameraAndMarkTheirTile)
{
    Room(20, 20, 26, 24);
    statobj_t* s = PlaceStatic(24, 22, 0);
    for (int angle : {0, 30, 330}) {
        SCOPED_TRACE(angle);
        const double r = angle * 3.141592653589793 / 180;
        Camera(24.5 - 2.5 * std::cos(r), 22.5 + 2.5 * std::sin(r), angle);
        Draw();
        EXPECT_EQ(Pixel(160, 120), kSprite);
        EXPECT_EQ(spotvis[24][22], 1);
    }
    // A flat static across X, seen face-on from the west.
    s->flags = FL_DIR_VERT_MID;
    EXPECT_EQ(Centre(24.5 - 1.5, 22.5, 0), kSprite);
}

// A frame after one with faces inside tiles starts again from the lattice.
TEST_F(Faces, LatticeVerticesAreReusedFrameToFrame)
{
    Room(20, 22, 28, 22);
    SpawnDoor(24, 22, true, dr_normal);
    Camera(21.5, 22.5, 0);
    Draw();
    Draw();
    // The function-local renderer is not reachable; the model of a fresh
    // renderer shows the same trimming.
    Full3DMode mode;
    vbuf = VBufLockSurface();
    CalcViewVariables();
    mode.drawTiles();
    const size_t first = mode.model.vertVec.size();
    mode.drawTiles();
    vbuf = VBufUnlockSurface();
    EXPECT_EQ(first, size_t(Full3DMode::numFixedVerts) + 4);  // the door's own four
    EXPECT_EQ(mode.model.vertVec.size(), first);
}

} // namespace

namespace {

class Refresh : public rendertest::Scene {};

TEST_F(Refresh, FrameCounterNeverZeroAndSpotvisStartsFromTheCamera)
{
    Room(20, 20, 24, 24);
    Camera(22.5, 22.5, 0);
    spotvis[40][40] = 1;
    LT_frameid = -1;
    Draw();
    EXPECT_EQ(LT_frameid, 1u);
    EXPECT_EQ(spotvis[40][40], 0);
    EXPECT_EQ(spotvis[22][22], 1);
    EXPECT_EQ(spotvis[24][22], 1);  // traced
    EXPECT_EQ(spotvis[20][20], 0);  // behind the camera
}

// A pending dissolve shows the frame instead of the flip, and its time is
// not game time.
TEST_F(Refresh, DissolveFrameRestartsTheTicClock)
{
    Room(20, 20, 24, 24);
    Camera(22.5, 22.5, 0);
    fizzlein = true;
    lasttimecount = 0;
    const uint32_t before = testenv::Clock().now;
    Draw();
    EXPECT_FALSE(fizzlein);
    EXPECT_GT(testenv::Clock().now - before, 19u * 100 / 7);  // about 20 frames of 70 Hz
    EXPECT_EQ(lasttimecount, CurrentTicCount());
}

TEST_F(Refresh, FramesPerSecondOverWholePeriodsOfASecond)
{
    Room(20, 20, 24, 24);
    Camera(22.5, 22.5, 0);
    // The counter is printed in the first font.
    for (const char* f : {"vgahead.qvd", "vgadict.qvd", "vgagraph.qvd"})
        dir.CopyIn(testenv::DataPath(f), f);
    CAL_SetupGrFile();
    CA_CacheGrChunk(STARTFONT);
    fpscounter = true;
    fps = 0;
    // 20 frames 60 ms apart: the first period closes at 1020 ms with 18 frames.
    for (int i = 0; i < 20; i++) {
        Draw();
        if (i < 17) {
            EXPECT_EQ(fps, 0) << i;
        }
        testenv::Clock().advance(60);
    }
    EXPECT_EQ(fps, 18);  // floor(18 * 1000 / 1020 + 0.5)
    fpscounter = false;
    CA_Shutdown();
}

} // namespace
