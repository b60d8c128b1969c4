// The faces of objects, the push wall and the flooded levels' weapon, read
// off the model they are added to, and the objects drawn in a whole frame.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "actors/tq_act2.h"
#include "engine/qe_pm.h"
#include "engine/tq_view.h"
#include "play/tq_act1.h"
#include "play/tq_maptables.h"
#include "play/tq_state.h"
#include "player/tq_agent.h"
#include "render/tq_draw.h"
#include "render/tq_full3dmode.h"
#include "tests/render_scene.h"

namespace {

using namespace rendertest;
using vxlib::Point4f;

constexpr int kShapes = 1716;  // every shape the weapon table names

class ObjectFaces : public Scene {
protected:
    Full3DMode mode;
    statetype shown{};  // a still state of sprite 2, one picture for every angle

    void SetUp() override
    {
        std::vector<std::pair<int, databuild::Image>> pictures;
        for (int shape : {2, 3, 10, 401, 403, int(SPR_BOWFIRE_ATK1), int(SPR_BOWFIRE_ATK2)}) {
            databuild::Image img(64, 64, 255);
            img.rect(8, 8, 48, 48, kSprite);
            pictures.push_back({shape, img});
        }
        Load(ScenePagesWithSprites(kShapes, pictures));
        Room(20, 20, 34, 34);
        shown.shapenum = 2;
        Camera(22.5, 27.5, 0);
    }

    objstruct* Spawn(double x, double y)
    {
        SpawnNewObj(static_cast<unsigned>(x), static_cast<unsigned>(y), &shown);
        newobj->x = static_cast<fixed>(x * 65536);
        newobj->y = static_cast<fixed>(y * 65536);
        return newobj;
    }

    // The model of one call of `build` over this frame's view, with spotvis
    // as the test left it.
    template <typename F>
    void Build(F&& build)
    {
        vbuf = VBufLockSurface();
        CalcViewVariables();
        mode.setupModel();
        build();
        vbuf = VBufUnlockSurface();
    }

    const vxlib::ModelFace& Face(size_t i) const { return mode.model.faceVec.at(i); }
    Point4f Corner(size_t face, int i) const { return mode.model.vertVec[Face(face).vertArr[i].vertIndex].point; }

    static void ExpectCorners(const ObjectFaces& t, size_t face, const double (&want)[4][3])
    {
        for (int i = 0; i < 4; i++) {
            const Point4f p = t.Corner(face, i);
            for (int k = 0; k < 3; k++)
                EXPECT_NEAR(p.v[k], want[i][k], 1e-4) << "corner " << i << " axis " << k;
        }
    }
};

TEST_F(ObjectFaces, VisibilityMarksAndWakes)
{
    enum Seen { ownTile, emptyNeighbour, wallNeighbour, doorNeighbour, nothing };
    struct Case {
        const char* name;
        Seen seen;
        uint32_t flags;    // the object's flags before the frame
        bool invisible;
        int shape;
        double x;          // the object's map x (y is 27.5); 22.6 is at the view point
        bool woken;        // made active
        bool drawn;
        bool visable;      // FL_VISABLE after the frame
    };
    const Case cases[] = {
        {"own tile traced", ownTile, 0, false, 2, 26.5, true, true, true},
        {"traced empty neighbour", emptyNeighbour, 0, false, 2, 26.5, true, true, true},
        {"traced wall neighbour", wallNeighbour, FL_VISABLE, false, 2, 26.5, false, false, false},
        {"traced door neighbour", doorNeighbour, FL_VISABLE, false, 2, 26.5, false, false, false},
        {"chopper in flight", nothing, FL_CHOPPERINFLIGHT, false, 2, 26.5, true, true, true},
        {"invisible keeps its mark", ownTile, FL_VISABLE, true, 2, 26.5, false, false, true},
        {"invisible stays unmarked", ownTile, 0, true, 2, 26.5, false, false, false},
        {"shape 0 loses its mark", ownTile, FL_VISABLE, false, 0, 26.5, false, false, false},
        {"too near keeps its mark", ownTile, FL_VISABLE, false, 2, 22.6, true, false, true},
        {"too near stays unmarked", ownTile, 0, false, 2, 22.6, true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        InitActorList();
        Camera(22.5, 27.5, 0);
        statetype state = shown;
        state.shapenum = static_cast<int16_t>(c.shape);
        objstruct* ob = Spawn(c.x, 27.5);
        ob->state = &state;
        ob->flags = c.flags;
        ob->invisible = c.invisible;
        const int tx = ob->tilex, ty = ob->tiley;
        tilemap[tx + 1][ty] = 0;
        std::memset(spotvis, 0, sizeof spotvis);
        switch (c.seen) {
        case ownTile: spotvis[tx][ty] = 1; break;
        case emptyNeighbour: spotvis[tx + 1][ty] = 1; break;
        case wallNeighbour: tilemap[tx + 1][ty] = 1, spotvis[tx + 1][ty] = 1; break;
        case doorNeighbour: tilemap[tx + 1][ty] = 0x80, spotvis[tx + 1][ty] = 1; break;
        case nothing: break;
        }
        Build([&] { mode.getObjectFaces(); });
        EXPECT_EQ(mode.model.faceVec.size(), c.drawn ? 1u : 0u);
        EXPECT_EQ((ob->flags & FL_VISABLE) != 0, c.visable);
        EXPECT_EQ(ob->active, c.woken ? ac_yes : ac_no);
        tilemap[tx + 1][ty] = 0;
    }
}

// One quad: the player, on a traced tile too, is never drawn as one.
TEST_F(ObjectFaces, CameraFacingQuadAtTheObjectsHeight)
{
    objstruct* ob = Spawn(26.5, 27.5);
    ob->heightoff = 0x8000;  // a quarter tile above the floor
    ob->sproffset = 1;
    std::memset(spotvis, 0, sizeof spotvis);
    spotvis[26][27] = spotvis[22][27] = 1;
    Build([&] { mode.getObjectFaces(); });
    ASSERT_EQ(mode.model.faceVec.size(), 1u);
    // Facing east the quad lies across X; its left edge is north (+Y).
    const double want[4][3] = {{26.5, 37, 0.25}, {26.5, 37, 1.25}, {26.5, 36, 1.25}, {26.5, 36, 0.25}};
    ExpectCorners(*this, 0, want);
    const vxlib::ModelFace& f = Face(0);
    const double us[4] = {0, 0, 63, 63}, vs[4] = {63, 0, 0, 63};
    for (int i = 0; i < 4; i++) {
        EXPECT_EQ(f.vertArr[i].u, us[i]);
        EXPECT_EQ(f.vertArr[i].v, vs[i]);
    }
    EXPECT_EQ(f.texture.tex, PMSprites[3]);  // its state's shape plus its offset
    EXPECT_EQ(f.drawMode, vxlib::RasterDrawMode::mode4_actors);
    EXPECT_NEAR(f.plane.p[1].v[0], -1, 1e-12);
    EXPECT_NEAR(f.plane.p[1].v[1], 0, 1e-12);
}

// A state with eight pictures shows the one turned to the camera: an object
// facing the camera (west, toward it) shows its first.
TEST_F(ObjectFaces, RotatingStatesAddTheAngleToTheCamera)
{
    statetype turning = shown;
    turning.rotate = 1;
    objstruct* ob = Spawn(26.5, 27.5);
    ob->state = &turning;
    spotvis[26][27] = 1;
    for (const auto& [dir, picture] : {std::pair{west, 2}, std::pair{east, 6}}) {
        ob->dir = dir;
        Build([&] { mode.getObjectFaces(); });
        ASSERT_EQ(mode.model.faceVec.size(), 1u);
        EXPECT_EQ(Face(0).texture.tex, PMSprites[picture]) << dir;
    }
}

TEST_F(ObjectFaces, DirectionalQuadTurnsToTheCamerasSide)
{
    struct Case {
        bool acrossX;
        double camX, camY;  // map position; the object stands at (26.5, 27.5), world (26.5, 36.5)
        double corners[4][3];
        double nx, ny;
    };
    const Case cases[] = {
        {true, 22.5, 27.5, {{26.5, 37, 0}, {26.5, 37, 1}, {26.5, 36, 1}, {26.5, 36, 0}}, -1, 0},
        {true, 30.5, 27.5, {{26.5, 36, 0}, {26.5, 36, 1}, {26.5, 37, 1}, {26.5, 37, 0}}, 1, 0},
        {false, 26.5, 31.5, {{26, 36.5, 0}, {26, 36.5, 1}, {27, 36.5, 1}, {27, 36.5, 0}}, 0, -1},
        {false, 26.5, 23.5, {{27, 36.5, 0}, {27, 36.5, 1}, {26, 36.5, 1}, {26, 36.5, 0}}, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "across X " << c.acrossX << " camera " << c.camX << "," << c.camY);
        InitActorList();
        const int angle =
            static_cast<int>(std::lround(std::atan2(-(27.5 - c.camY), 26.5 - c.camX) * 180 / M_PI + 360)) % 360;
        Camera(c.camX, c.camY, angle);
        objstruct* ob = Spawn(26.5, 27.5);
        ob->heightoff = 0x8000;  // the flat quad ignores the height
        ob->flags = c.acrossX ? FL_DIR_VERT_MID : FL_DIR_HORIZ_MID;
        std::memset(spotvis, 0, sizeof spotvis);
        spotvis[26][27] = 1;
        Build([&] { mode.getObjectFaces(); });
        ASSERT_EQ(mode.model.faceVec.size(), 1u);
        ExpectCorners(*this, 0, c.corners);
        EXPECT_NEAR(Face(0).plane.p[1].v[0], c.nx, 1e-12);
        EXPECT_NEAR(Face(0).plane.p[1].v[1], c.ny, 1e-12);
        EXPECT_EQ(Face(0).drawMode, vxlib::RasterDrawMode::mode4_actors);
    }
}

TEST_F(ObjectFaces, ShapeOutsideTheSpritesStopsWithItsCondition)
{
    shown.shapenum = kShapes;
    Spawn(26.5, 27.5);
    spotvis[26][27] = 1;
    const auto quit = testenv::ExpectQuit([&] { Build([&] { mode.getObjectFaces(); }); });
    vbuf = VBufUnlockSurface();
    EXPECT_NE(quit.message.find("shapenum >= 0 && shapenum < PMSoundStart - PMSpriteStart"), std::string::npos)
        << quit.message;
}

TEST_F(ObjectFaces, PushWallBoxSlidesWithItsState)
{
    pwallx = 30, pwally = 30, pwalltile = 1, pwalldir = 1;
    pwallstate = 0;
    Build([&] { mode.getPushwallFaces(); });
    EXPECT_TRUE(mode.model.faceVec.empty());

    // Half way east: P = (30.5, 33, 0).
    pwallstate = 64;
    Build([&] { mode.getPushwallFaces(); });
    ASSERT_EQ(mode.model.faceVec.size(), 4u);
    struct Side {
        double corners[4][3];
        int page;
        double nx, ny;
    };
    const Side sides[4] = {
        {{{31.5, 33, 0}, {31.5, 33, 1}, {31.5, 34, 1}, {31.5, 34, 0}}, vertwall[1], 1, 0},     // east
        {{{30.5, 34, 0}, {30.5, 34, 1}, {30.5, 33, 1}, {30.5, 33, 0}}, vertwall[1], -1, 0},    // west
        {{{31.5, 34, 0}, {31.5, 34, 1}, {30.5, 34, 1}, {30.5, 34, 0}}, horizwall[1], 0, 1},    // north
        {{{30.5, 33, 0}, {30.5, 33, 1}, {31.5, 33, 1}, {31.5, 33, 0}}, horizwall[1], 0, -1},   // south
    };
    for (int i = 0; i < 4; i++) {
        SCOPED_TRACE(i);
        ExpectCorners(*this, i, sides[i].corners);
        EXPECT_EQ(Face(i).texture.tex, PM_GetTexture(sides[i].page));
        EXPECT_NEAR(Face(i).plane.p[1].v[0], sides[i].nx, 1e-12);
        EXPECT_NEAR(Face(i).plane.p[1].v[1], sides[i].ny, 1e-12);
    }
    pwallstate = 0;
}

// A push wall on the map's east edge: its east side faces out of the map,
// where no tile has a surface to light it; it is drawn at full light.
TEST_F(ObjectFaces, PushWallSideFacingTheMapEdgeIsFullyLit)
{
    pwallx = 63, pwally = 30, pwalltile = 1, pwalldir = 2, pwallstate = 10;
    Build([&] { mode.getPushwallFaces(); });
    ASSERT_EQ(mode.model.faceVec.size(), 4u);
    const vxlib::RasterTexture& lm = Face(0).lightmapTexture;
    ASSERT_NE(lm.tex, nullptr);
    for (int i = 0; i < lm.nu * lm.nv; i++)
        EXPECT_EQ(lm.tex[i], 255);
    EXPECT_EQ(Face(0).shadetable, nullptr);
    pwallstate = 0;
}

TEST_F(ObjectFaces, WeaponSquareBeforeTheEyeAndWalls)
{
    struct Case {
        const char* name;
        double x;             // the player's map x, facing east at y 27.5
        bool wallAhead;       // tile 31 a wall
        int bobber, bobber2;
        double front;         // world X of the square
        double side, bottom;  // its size and lower edge
        double swing;         // its centre's shift to the left (north here)
    };
    const Case cases[] = {
        {"open floor", 29.7, false, 0, 10, 30.25, 0.6, 0.2, 0},
        {"wall 0.3 tiles ahead", 30.7, true, 0, 10, 30.85, 0.6, 0.2, 0},
        {"bobbed", 29.7, false, 20, 0, 30.25, 0.7, 0.15, 0.03},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        tilemap[31][27] = c.wallAhead ? 1 : 0;
        Camera(c.x, 27.5, 0);
        gamestate.weapon = wp_knife;
        gamestate.weaponframe = 2;
        gamestate.bobber = static_cast<int16_t>(c.bobber);
        gamestate.bobber2 = static_cast<int16_t>(c.bobber2);
        player->state = &s_player;
        Build([&] { mode.getPlayerWeaponFaces(); });
        ASSERT_EQ(mode.model.faceVec.size(), 1u);
        // Looking east, l = (0, 1): the first corner is the left (north) bottom one.
        const double left = 36.5 + c.side / 2 + c.swing, right = left - c.side;
        const double want[4][3] = {{c.front, left, c.bottom},
                                   {c.front, left, c.bottom + c.side},
                                   {c.front, right, c.bottom + c.side},
                                   {c.front, right, c.bottom}};
        ExpectCorners(*this, 0, want);
        EXPECT_EQ(Face(0).texture.tex, PMSprites[403]);  // the knife's base shape and frame
    }
    tilemap[31][27] = 0;
    gamestate.weapon = wp_none;
}

// The fire bow's flicker advances where the weapon is a face, as in the overlay.
TEST_F(ObjectFaces, WeaponFaceAnimatesTheFireBow)
{
    gamestate.weapon = wp_chaingun;
    player->state = &s_player;
    tics = 12;
    Build([&] { mode.getPlayerWeaponFaces(); });
    EXPECT_EQ(Face(0).texture.tex, PMSprites[SPR_BOWFIRE_ATK1]);
    EXPECT_EQ(gamestate.shocker_tics, 12);
    tics = 1;
    gamestate.weapon = wp_none;
}

// Whole frames: an object seen through the view is drawn over the floor,
// one hidden behind a wall is not.
TEST_F(ObjectFaces, ObjectsInAFrame)
{
    objstruct* ob = Spawn(26.5, 27.5);
    Draw();
    EXPECT_EQ(Pixel(160, 110), kSprite);
    EXPECT_TRUE(ob->flags & FL_VISABLE);
    // A wall between: its tile is never traced, nor any open neighbour.
    for (int y = 20; y <= 34; y++)
        tilemap[25][y] = 1;
    Draw();
    EXPECT_EQ(Pixel(160, 110), kWallAcrossX);
    EXPECT_FALSE(ob->flags & FL_VISABLE);
}

} // namespace
