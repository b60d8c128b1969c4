// Line of sight on small drawn maps: walls, doors and the statics whose
// pictures stop shots, sight or thrown things texel by texel; and what an
// actor sees of the view object.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/qe_pm.h"
#include "engine/tq_sprites.h"
#include "play/tq_game.h"
#include "tests/play_fixture.h"

namespace {

constexpr fixed Tiles(double t) { return fixed(t * 65536); }

using playtest::Place;

objtype* NewActor(double x, double y)
{
    GetNewActor();
    newobj->obclass = guardobj;
    newobj->state = &s_dummyobj;
    return Place(newobj, x, y);
}

class Sight : public testing::Test {
protected:
    void SetUp() override
    {
        playtest::ResetLevel(40, 40);
        demorecord = false;
    }
    void TearDown() override { demorecord = false; }

    static void Draw(int x0, int y0, const std::vector<std::string>& rows, uint16_t doorPos = 0)
    {
        playtest::DrawTiles(x0, y0, rows, doorPos);
    }
};

TEST_F(Sight, LinesOverTheTileGrid)
{
    struct Case {
        const char* what;
        std::vector<std::string> rows;  // drawn from (10, row) with the row given
        int row;
        uint16_t doorPos;
        double ax, bx;  // looker and target x, both on the row's centre line
        bool clear;
    };
    const Case cases[] = {
        // The looker's own tile is looked at; the target's is not.
        {"same tile, walled in", {"#"}, 20, 0, 10.2, 10.8, true},
        {"next tile: the looker's own", {"#."}, 20, 0, 10.5, 11.5, false},
        {"next tile: the target's", {".#"}, 20, 0, 10.5, 11.5, true},
        {"a wall between", {"..#.."}, 20, 0, 10.5, 14.5, false},
        {"open floor", {"....."}, 20, 0, 10.5, 14.5, true},
        {"a wall behind the target", {"...#"}, 20, 0, 10.5, 12.5, true},
        {"a wall between, looking west", {"..#.."}, 20, 0, 14.5, 10.5, false},
        {"a closed door", {"..|.."}, 20, 0, 10.5, 14.5, false},
        {"a fully open door", {"..|.."}, 20, 0xFFFF, 10.5, 14.5, true},
        {"a closed door holding the target", {"..|.."}, 20, 0, 10.5, 12.5, true},
        // A partly open door: the crossing's whole-tile part counts, so row 5
        // (intercept 5 x 256 + 128) sees through it and row 40 does not.
        {"half open, low row", {"..|.."}, 5, 0x2000, 10.5, 14.5, true},
        {"half open, high row", {"..|.."}, 40, 0x2000, 10.5, 14.5, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        playtest::ResetLevel(40, 40);
        Draw(10, c.row, c.rows, c.doorPos);
        objtype* a = NewActor(c.ax, c.row + 0.5);
        objtype* b = NewActor(c.bx, c.row + 0.5);
        EXPECT_EQ(CheckLine(a, LineGoal::shoot, b), c.clear);
        EXPECT_EQ(CheckLine(a, LineGoal::sight, b), c.clear);
    }
}

TEST_F(Sight, AClosedDoorPassesOnlyAnInterceptOfZero)
{
    Draw(10, 0, {"..|.."});
    objtype* a = NewActor(10.5, 0);
    objtype* b = NewActor(14.5, 0);
    a->y = b->y = 0;  // the crossing at 0: not beyond a closed door
    EXPECT_TRUE(CheckLine(a, LineGoal::shoot, b));
    a->y = b->y = 256;  // 1/256 tile further
    EXPECT_FALSE(CheckLine(a, LineGoal::shoot, b));
}

TEST_F(Sight, DiagonalLinesRunBothPasses)
{
    // A wall only the y pass meets: the line leaves (10,10) through its south
    // side into (10,11) before it crosses into the next column.
    Draw(10, 10, {"..", "#."});
    objtype* a = NewActor(10.2, 10.5);
    objtype* b = NewActor(11.3, 12.9);
    EXPECT_FALSE(CheckLine(a, LineGoal::shoot, b));
    tilemap[10][11] = 0;
    EXPECT_TRUE(CheckLine(a, LineGoal::shoot, b));
    // A null target is the view object.
    Place(player, 11.3, 12.9);
    EXPECT_TRUE(CheckLine(a, LineGoal::shoot));
    tilemap[10][11] = 1;
    EXPECT_FALSE(CheckLine(a, LineGoal::shoot));
}

// Statics on the line from (tile - 2.5) to (tile + 3.5) along the tile's row,
// crossing the picture at `across` tiles from the tile's north edge.
class StaticsOnTheLine : public Sight {
protected:
    static constexpr int kX = 20, kY = 20;
    statobj_t* stat = nullptr;
    objtype* a = nullptr;
    objtype* b = nullptr;

    void Put(int plane1Code, int type)
    {
        playtest::SetCode(1, kX, kY, plane1Code);
        stat = SpawnStatic(kX, kY, type);
        ASSERT_NE(stat, nullptr);
        ASSERT_EQ(actorat[kX][kY], ActorCell::Marker(127));
        a = NewActor(kX - 2.5, kY + 0.5);
        b = NewActor(kX + 3.5, kY + 0.5);
    }
    bool Clear(LineGoal::e goal, double across)
    {
        Place(a, kX - 2.5, kY + across);
        Place(b, kX + 3.5, kY + across);
        return CheckLine(a, goal, b);
    }
};

TEST_F(StaticsOnTheLine, GlassLetsSightThroughAndStopsShotsOnItsMask)
{
    Put(134, 220);  // a pane across the line, its hit mask 1168
    ASSERT_EQ(stat->hitmaskpicnum, SPR_HITMASK_GLASS);
    // Level lines meet the mask's row 32; its opaque part spans columns 4-59.
    EXPECT_TRUE(Clear(LineGoal::sight, 0.5));
    EXPECT_FALSE(Clear(LineGoal::shoot, 0.5));
    EXPECT_FALSE(Clear(LineGoal::proj, 0.5));
    EXPECT_TRUE(Clear(LineGoal::shoot, 1.5 / 64));  // column 1: the open edge
    EXPECT_TRUE(Clear(LineGoal::proj, 62.5 / 64));
    // A line high above the pane's frame passes; one through its top stops.
    Clear(LineGoal::shoot, 0.5);
    a->heightoff = b->heightoff = Tiles(0.8);  // z 0.9: row 6
    EXPECT_TRUE(CheckLine(a, LineGoal::shoot, b));
    a->heightoff = b->heightoff = Tiles(0.7);  // z 0.85: row 9
    EXPECT_FALSE(CheckLine(a, LineGoal::shoot, b));
}

TEST_F(StaticsOnTheLine, AWireFenceStopsThrownThingsOnItsWholeSquare)
{
    Put(76, 53);  // wires on the columns and rows 4 mod 8
    const double gap = 32.5 / 64, wire = 36.5 / 64;
    EXPECT_TRUE(Clear(LineGoal::sight, wire));
    EXPECT_FALSE(Clear(LineGoal::shoot, wire));
    EXPECT_TRUE(Clear(LineGoal::shoot, gap));
    EXPECT_FALSE(Clear(LineGoal::proj, gap));
    EXPECT_FALSE(Clear(LineGoal::proj, 0.01));
}

TEST_F(StaticsOnTheLine, AFenceWithoutAHitMaskNeverBlocks)
{
    Put(88, 65);
    ASSERT_EQ(stat->hitmaskpicnum, -1);
    for (LineGoal::e goal : {LineGoal::shoot, LineGoal::sight, LineGoal::proj})
        for (double across : {0.01, 0.5, 36.5 / 64})
            EXPECT_TRUE(Clear(goal, across)) << goal << " " << across;
}

TEST_F(StaticsOnTheLine, ThePictureTestItself)
{
    Put(76, 53);
    double t = -1;
    vxlib::PointPair3f plane{};
    const vxlib::Point3f from = vxlib::vec3f(kX - 1.5, kY + 0.5, 0.5);
    // A segment that ends on the picture's plane reaches it.
    EXPECT_FALSE(CheckLineStatObj(from, vxlib::vec3f(kX + 0.5, kY + 0.5, 0.5), stat, t, plane, LineGoal::proj));
    EXPECT_DOUBLE_EQ(t, 1.0);
    EXPECT_EQ(plane.p[1], vxlib::vec3f(1, 0, 0));
    EXPECT_DOUBLE_EQ(plane.p[0].v[0], kX + 0.5);
    // One that stops short does not; nor one that misses the tile's cell.
    EXPECT_TRUE(CheckLineStatObj(from, vxlib::vec3f(kX + 0.49, kY + 0.5, 0.5), stat, t, plane, LineGoal::proj));
    EXPECT_TRUE(CheckLineStatObj(vxlib::vec3f(kX - 1.5, kY + 1.5, 0.5), vxlib::vec3f(kX + 3.5, kY + 1.5, 0.5),
                                 stat, t, plane, LineGoal::proj));
    // A free record never blocks.
    stat->shapenum = -1;
    EXPECT_TRUE(CheckLineStatObj(from, vxlib::vec3f(kX + 3.5, kY + 0.5, 0.5), stat, t, plane, LineGoal::proj));
}

TEST_F(StaticsOnTheLine, AnActorsSpriteAsAHitBoxFollowsTheActor)
{
    // The record projectiles build: zeroed, the sprite, the actor's position.
    statobj_t box{};
    box.shapenum = SPR_GRD_S_1;
    box.useactorxy = 1;
    box.actorx = Tiles(30.3);
    box.actory = Tiles(33.7);
    const byte* image = PMSprites[SPR_GRD_S_1];
    ASSERT_NE(image[32 * 64 + 32], 255) << "the figure covers its middle";
    ASSERT_EQ(image[2 * 64 + 32], 255) << "and not its sides";
    // The picture turns to the camera (south of it): a line from the south.
    Place(player, 30.3, 40.5);
    double t = -1;
    vxlib::PointPair3f plane{};
    auto line = [&](double x) {
        return CheckLineStatObj(vxlib::vec3f(x, 35.7, 0.5), vxlib::vec3f(x, 31.7, 0.5), &box, t, plane,
                                LineGoal::proj);
    };
    // The record's tile stays (0, 0): the cell and the plane follow the actor.
    EXPECT_FALSE(line(box.actorx / 65536.0));
    EXPECT_NEAR(t, 0.5, 1e-5);
    EXPECT_EQ(plane.p[1], vxlib::vec3f(0, 1, 0));
    // Column 2 of the picture, whose first column lies east.
    EXPECT_TRUE(line(box.actorx / 65536.0 + 0.5 - 2.5 / 64));
}

// ---- What an actor sees ------------------------------------------------------

class Seeing : public Sight {
protected:
    objtype* guard = nullptr;
    void SetUp() override
    {
        Sight::SetUp();
        guard = NewActor(30.5, 30.5);
        gamestate.visplayershade = 0;
    }
};

TEST_F(Seeing, EachFacingSeesItsHalfOfThePlane)
{
    // Where the player stands, five tiles off, as compass points.
    const struct {
        const char* name;
        int dx, dy;
    } points[] = {{"E", 5, 0}, {"NE", 5, -5}, {"N", 0, -5}, {"NW", -5, -5},
                  {"W", -5, 0}, {"SW", -5, 5}, {"S", 0, 5}, {"SE", 5, 5}};
    const struct {
        dirtype dir;
        const char* seen;          // while no demo is recorded
        const char* seenRecording;  // while one is
    } facings[] = {
        {east, "E NE N S SE", "E NE N S SE"},      {west, "N NW W SW S", "N NW W SW S"},
        {north, "E NE N NW W", "E NE N NW W"},     {south, "E W SW S SE", "E W SW S SE"},
        {northeast, "E NE N NW SE", "*"},          {northwest, "NE N NW W SW", "*"},
        {southwest, "NW W SW S SE", "*"},          {southeast, "E NE SW S SE", "*"},
        {nodir, "*", "*"},
    };
    for (bool recording : {false, true}) {
        demorecord = recording;
        for (const auto& f : facings) {
            guard->dir = f.dir;
            const std::string seen = std::string(" ") + (recording ? f.seenRecording : f.seen) + " ";
            for (const auto& p : points) {
                Place(player, 30.5 + p.dx, 30.5 + p.dy);
                const bool want = seen == " * " || seen.find(std::string(" ") + p.name + " ") != std::string::npos;
                EXPECT_EQ(CheckSight(guard), want) << "facing " << f.dir << " player " << p.name
                                                   << (recording ? " recording" : "");
                // The field of view alone keeps the diagonal rules always.
                const std::string always = std::string(" ") + f.seen + " ";
                const bool inView = always == " * " || always.find(std::string(" ") + p.name + " ") != std::string::npos;
                EXPECT_EQ(CheckSightDir(guard, player), inView) << "facing " << f.dir << " player " << p.name;
            }
        }
    }
}

TEST_F(Seeing, CloseByThroughWallsAndInTheDarkOnlyWithinRange)
{
    guard->dir = west;  // its back to the player
    Place(guard, 30.95, 30.5);
    Draw(31, 30, {"#"});
    gamestate.visplayershade = 256;  // darker than anything: unseen by sight
    Place(player, 32.0, 30.5);       // 1.05 tiles: within 0x11000
    EXPECT_TRUE(CheckSight(guard));
    Place(player, 32.1, 30.5);       // 1.15 tiles
    EXPECT_FALSE(CheckSight(guard));

    // A snoozing actor notices within three tiles and never farther.
    guard->flags |= FL_SNOOZE;
    Place(player, 33.9, 32.9);
    EXPECT_TRUE(CheckSight(guard));
    gamestate.visplayershade = 0;
    guard->dir = east;
    tilemap[31][30] = 0;
    Place(player, 34.0, 30.5);  // in plain view, but 3.05 tiles off
    EXPECT_FALSE(CheckSight(guard));
}

TEST_F(Seeing, AreasTheDroneAndTheLight)
{
    guard->dir = east;
    Place(player, 35.5, 30.5);
    EXPECT_TRUE(CheckSight(guard));

    // Not connected to the player's area: never, not even close by; nor
    // from a tile without an area.
    guard->areanumber = 2;
    EXPECT_FALSE(CheckSight(guard));
    Place(player, 31.0, 30.5);
    EXPECT_FALSE(CheckSight(guard));
    guard->areanumber = NUMAREAS + 5;
    EXPECT_FALSE(CheckSight(guard));
    guard->areanumber = 1;
    areabyplayer[1] = true;
    Place(player, 35.5, 30.5);
    EXPECT_TRUE(CheckSight(guard));

    // A flown drone is noticed only close by.
    GetNewActor();
    objtype* drone = newobj;
    drone->obclass = droneobj;
    drone->state = &s_dummyobj;
    Place(drone, 35.5, 30.5);
    camobj = drone;
    EXPECT_FALSE(CheckSight(guard));
    Place(drone, 31.2, 30.5);
    EXPECT_TRUE(CheckSight(guard));
    camobj = player;

    // The view object must stand lit at least visplayershade: a bright
    // light at the player lights it fully.
    const int lamp = LT_SpawnLightPredef(player->x, player->y, LT_LIGHT_PREDEF_EXTRAHIGH);
    gamestate.visplayershade = 255;
    EXPECT_TRUE(CheckSight(guard));
    gamestate.visplayershade = 256;
    EXPECT_FALSE(CheckSight(guard));
    LT_DeleteLight(lamp);
}

} // namespace
