// The drone: landing on walls and floors, crawling and climbing over the
// level's faces, steering, the switches it presses and the end of a flight.
#include <gtest/gtest.h>

#include <cmath>

#include "actors/tq_drone.h"
#include "actors/tq_objutil.h"
#include "actors/tq_skelbin.h"
#include "engine/tq_sprites.h"
#include "play/tq_autoplay.h"
#include "tests/play_fixture.h"
#include "vxlib/vx_box.h"

using namespace vxlib;

namespace {

// Builds small levels by writing the wall, floor and actor tables directly, lands a drone through
// the spawn functions and drives it with single calls to move, tilt, idle or checkSurface. The
// spawns leave the new drone in camobj, and the tests take it from there. Its crawling state sits
// in a record kept in esWorld.objs under the actor's index in objlist, which the tests both read
// and set by hand. A move that changes surface switches the record's plane and position at once,
// while the view follows through repeated calls to tilt, so axes are checked after the turn has
// ended. The controls, tics and the level are globals, so loops call SetUp again before each case.
constexpr int kFloorAndCeiling = 24 | (26 << 8);  // stone floor, roofed

// The key is the actor's index in objlist, and getObj makes a missing record. Asking through here
// therefore can't show that a record is gone; for that, count the key in esWorld.objs.
Drone::Persistence::Obj& Rec(const objtype* ob) { return Drone::Persistence::getObj(int(ob - objlist)); }

Point3f Pos(const objtype* ob) { return Object_GetPos3(ob); }

// Compares x, y and z and leaves the fourth component alone, so it serves points and directions
// alike. The tight default suits axes computed in doubles; positions read back from an actor need
// about 1e-4, because map coordinates are stored in steps of 1/65536.
void ExpectNear(const Point4f& got, double x, double y, double z, double eps = 1e-9)
{
    EXPECT_NEAR(got.v[0], x, eps);
    EXPECT_NEAR(got.v[1], y, eps);
    EXPECT_NEAR(got.v[2], z, eps);
}

// Writes the tile to both tables, since a solid wall has to appear in tilemap and as a marker in
// actorat. Tests that set tilemap alone do so to change a tile under or beside the drone.
void Wall(int x, int y, int code = 1)
{
    tilemap[x][y] = byte(code);
    actorat[x][y] = ActorCell::Marker(unsigned(code));
}

class DroneTest : public testing::Test {
protected:
    playtest::QuietStatusBar quietBar;

    // Also called by hand at the top of many loops, so it has to restore every global that a case
    // may have changed. The actors of the previous case are gone afterwards, and pointers to them
    // must not be used.
    void SetUp() override
    {
        playtest::ResetActorLevel(10, 10);
        // Every tile gets both a floor and a ceiling page, so a test makes a hole by rewriting the
        // one tile it cares about.
        for (int x = 0; x < MAPSIZE; x++)
            for (int y = 0; y < MAPSIZE; y++)
                playtest::SetCode(2, x, y, kFloorAndCeiling);
        // idle ends the flight when a weapon other than the drone's is in hand, so without this
        // each flight would stop on its first frame.
        gamestate.weapon = wp_dronearrow;
        noclip = false;
        tics = 1;
        controlx = controly = 0;
        buttonstate[bt_use] = buttonheld[bt_use] = false;
    }
    void TearDown() override
    {
        noclip = false;
        tics = 1;
        controlx = controly = 0;
        buttonstate[bt_use] = buttonheld[bt_use] = false;
        // Landing points camobj at the drone; putting it back keeps a later test from starting
        // with a view that hangs on a dead actor.
        camobj = player;
    }

    // A drone on the floor at (x, y, z), heading `twist` degrees from +x
    // toward +y (the map's south).
    static objtype* FloorDrone(double x, double y, double z = 0.11, double twist = 0)
    {
        // The default height 0.11 is the distance the drone keeps from the surface it stands on,
        // the same as on walls, where a face at x 20 puts it at 19.89.
        Drone::spawnOnGround(vec3f(x, y, z));
        EXPECT_TRUE(Drone::checkType(camobj));
        Rec(camobj).twistAngle = twist;
        return camobj;
    }
    // A drone struck onto the wall tile (wx, wy) at p.
    static objtype* WallDrone(Point3f p, int wx, int wy, double twist = 0)
    {
        EXPECT_TRUE(Drone::spawnOnWall(p, vec2i(wx, wy)));
        // On a wall, twist 0 heads straight down, and the twist turns the drone about the wall's
        // normal: 90 on a north face heads east.
        Rec(camobj).twistAngle = twist;
        return camobj;
    }
    // Runs the climb in progress to its end.
    static void FinishTilt(objtype* ob)
    {
        // Large steps shorten the wait: at 10 tics a call the turn is over in 8 calls. A zero
        // tiltNormal marks the end, and the bound of 100 keeps a turn that never finishes from
        // hanging the test.
        tics = 10;
        for (int i = 0; i < 100 && !vec_equal(Rec(ob).tiltNormal, Point4f()); i++)
            Drone::tilt(ob);
        tics = 1;
    }
    // The fourth component is 0, so the drone's own z axis is rotated as a direction and no
    // translation gets in.
    static Point4f Up(const objtype* ob) { return Drone::orientation(ob) * vec4f(0, 0, 1, 0); }
};

// ---- Landing ---------------------------------------------------------------------

TEST_F(DroneTest, EachSideFaceGivesItsHeadingAndTheDroneStandsOnItFacingDown)
{
    // Side faces are numbered 0 west, 1 east, 2 north and 3 south; further down, 4 is the ceiling
    // and 5 the floor. The arrow strikes 0.05 in front of the face and the drone is set 0.11 off
    // it, so x 19.95 becomes 19.89. The trailing numbers are headings: 180 turned by 90 gives 270,
    // which is the side (0, -1, 0).
    struct Case {
        int face;
        Point3f strike, at;  // where the arrow struck; where the drone sits
        Point3f normal, side;  // the face's normal; the drone's own y axis (its heading turned by 90)
    } cases[] = {
        {0, vec3f(19.95, 20.5, 0.5), vec3f(19.89, 20.5, 0.5), vec3f(-1, 0, 0), vec3f(0, -1, 0)},  // 180
        {1, vec3f(21.05, 20.5, 0.5), vec3f(21.11, 20.5, 0.5), vec3f(1, 0, 0), vec3f(0, 1, 0)},    // 0
        {2, vec3f(20.5, 19.95, 0.4), vec3f(20.5, 19.89, 0.4), vec3f(0, -1, 0), vec3f(1, 0, 0)},   // 270
        {3, vec3f(20.5, 21.05, 0.6), vec3f(20.5, 21.11, 0.6), vec3f(0, 1, 0), vec3f(-1, 0, 0)},   // 90
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.face);
        SetUp();
        Wall(20, 20);
        ASSERT_TRUE(Drone::spawnOnWall(c.strike, vec2i(20, 20)));
        objtype* drone = camobj;
        ASSERT_TRUE(Drone::checkType(drone));
        EXPECT_EQ(drone->state, &Drone::s_idle);
        EXPECT_EQ(drone->flags, uint32_t(FL_NEVERMARK));
        EXPECT_EQ(Rec(drone).walkPlaneNum, c.face);
        ExpectNear(vec4f_point(Pos(drone)), c.at.v[0], c.at.v[1], c.at.v[2], 1e-4);
        const Xform o = Drone::orientation(drone);
        ExpectNear(o * vec4f(0, 0, 1, 0), c.normal.v[0], c.normal.v[1], c.normal.v[2]);
        ExpectNear(o * vec4f(0, 1, 0, 0), c.side.v[0], c.side.v[1], c.side.v[2]);
        ExpectNear(Drone::forwardDir(drone), 0, 0, -1);
        // The hero's body stays where the player stood.
        const objtype& body = objlist[drone->u.remoteCamera.corvaneObjNum];
        EXPECT_EQ(body.obclass, corvaneobj);
        EXPECT_EQ(body.x, player->x);
        EXPECT_EQ(body.y, player->y);
        // checkSurface answers true when the surface is lost, so false is what a drone that has
        // just landed must give.
        EXPECT_FALSE(Drone::checkSurface(drone));
    }
}

TEST_F(DroneTest, AStrikeNearAnEdgeSitsOffTheSecondFaceOnTheFirstFacesHeading)
{
    // The first strike is 0.05 west of the west face and also 0.03 north of the north face's line.
    // The drone takes the west face at the usual 0.11 and is pushed 0.10 clear of the other,
    // giving (19.89, 19.90). The second case mirrors this at the south-east corner.
    struct Case {
        Point3f strike;
        int face;
        Point3f at;
    } cases[] = {
        {vec3f(19.95, 19.97, 0.5), 0, vec3f(19.89, 19.90, 0.5)},  // west face first, then north
        {vec3f(21.02, 21.04, 0.5), 1, vec3f(21.11, 21.10, 0.5)},  // east face first, then south
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.face);
        SetUp();
        Wall(20, 20);
        objtype* drone = WallDrone(c.strike, 20, 20);
        EXPECT_EQ(Rec(drone).walkPlaneNum, c.face);
        ExpectNear(vec4f_point(Pos(drone)), c.at.v[0], c.at.v[1], c.at.v[2], 1e-4);
        ExpectNear(Up(drone), c.face == 0 ? -1 : 1, 0, 0);
    }
}

TEST_F(DroneTest, RefusedLandingsGiveTheArrowBackOnWallsOnly)
{
    enum Setup { plainWall, horizonWall, doorTile, noFloor, floor194, openTexel };
    struct Case {
        const char* what;
        Setup setup;
        bool wall;
        Point3f at;
        bool flown;
        int ammo;  // after, from 0
    } cases[] = {
        {"plain wall", plainWall, true, vec3f(19.95, 20.5, 0.5), true, 0},
        {"code 85", horizonWall, true, vec3f(19.95, 20.5, 0.5), false, 1},
        {"in front of no face", plainWall, true, vec3f(20.5, 20.5, 0.5), false, 1},
        {"unsupported: a door", doorTile, true, vec3f(19.95, 20.5, 0.5), false, 1},
        {"floor", plainWall, false, vec3f(24.5, 24.5, 0), true, 0},
        {"floor code 0", noFloor, false, vec3f(24.5, 24.5, 0), false, 0},
        {"floor code 194", floor194, false, vec3f(24.5, 24.5, 0), false, 0},
        {"an open texel", openTexel, false, vec3f(24 + 5.5 / 64, 24.5, 0), false, 0},
        {"beside it a bar", openTexel, false, vec3f(24 + 9.5 / 64, 24.5, 0), true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        switch (c.setup) {
        case plainWall: Wall(20, 20); break;
        case horizonWall: Wall(20, 20, 85); break;
        case doorTile: SpawnDoor(20, 20, true, dr_normal); break;
        case noFloor: playtest::SetCode(2, 24, 24, 26 << 8); break;
        case floor194: playtest::SetCode(2, 24, 24, 194 | (26 << 8)); break;
        // The grating is judged by texel and not by tile: x 24 + 5.5/64 is the middle of column 5,
        // a gap, while column 9 is a bar, so one tile refuses the first arrow and takes the
        // second.
        case openTexel: playtest::SetCode(2, 24, 24, GRATEFLOORPAGE | (26 << 8)); break;
        }
        // Starting from none, with room below the limit, an arrow handed back shows as exactly 1.
        gamestate.ammo[wp_dronearrow] = 0;
        gamestate.ammolimit[wp_dronearrow] = 20;
        GetNewActor();
        objtype* arrow = newobj;
        arrow->obclass = skelbinobj;
        arrow->state = &s_dronearrow;
        arrow->u.skelbinProjectile.variant = SkelbinProjVariant::droneArrow;
        Object_SetPos3(arrow, c.at);
        // Tells the break whether the arrow ended on a wall or on the floor. A refused wall
        // landing returns the arrow; a refused floor landing leaves the count at 0.
        arrow->projHit.hitWall = c.wall;
        arrow->projHit.wallPos = vec2i(20, 20);
        DroneProjectile_SurfaceBreak(arrow);
        EXPECT_EQ(Drone::checkType(camobj), c.flown);
        EXPECT_EQ(gamestate.ammo[wp_dronearrow], c.ammo);
        int drones = 0;
        // Actors already in s_removeobj stay in the list until their next turn, so they are left
        // out of the count.
        for (objtype* ob = player; ob; ob = ob->next)
            drones += ob->obclass == droneobj && ob->state != &s_removeobj;
        EXPECT_EQ(drones, c.flown ? 1 : 0);
    }
}

TEST_F(DroneTest, EndingTheFlightGivesTheViewBackAtOnceAndTheBodyGoesOnItsTurn)
{
    Wall(20, 20);
    objtype* drone = WallDrone(vec3f(19.95, 20.5, 0.7), 20, 20);
    objtype* body = &objlist[drone->u.remoteCamera.corvaneObjNum];
    const int droneIndex = int(drone - objlist);

    Drone::decommission(drone);
    EXPECT_EQ(camobj, player);
    EXPECT_EQ(drone->state, &Drone::s_smoke1);
    EXPECT_EQ(drone->heightoff, 0);
    EXPECT_EQ(body->state, &s_removeobj);
    EXPECT_EQ(body->obclass, corvaneobj);  // still there until its turn

    DoActor(body);
    // The slot in objlist can still be read after the removal, and a null state marks it as gone.
    // The loop below relies on the same sign to notice the end of the smoke.
    EXPECT_EQ(body->state, nullptr);
    EXPECT_EQ(esWorld.objs.count(droneIndex), 1u);

    // Two puffs of 12 tics, then the drone and its record are gone.
    tics = 1;
    int t = 0;
    while (drone->state && t < 100) {
        DoActor(drone);
        t++;
    }
    EXPECT_EQ(t, 24);
    EXPECT_EQ(esWorld.objs.count(droneIndex), 0u);
}

TEST_F(DroneTest, TheRecordIsMadeOnDemandWithDefaults)
{
    // Emptied first so that the record for 7 has to be made by the call. No actor is needed at
    // that index.
    esWorld.objs.clear();
    Drone::Persistence::Obj& rec = Drone::Persistence::getObj(7);
    EXPECT_EQ(esWorld.objs.count(7), 1u);
    for (const Xform* x : {&rec.xform, &rec.startXform, &rec.viewXform, &rec.startViewXform})
        for (int r = 0; r < 4; r++)
            for (int c = 0; c < 4; c++) {
                EXPECT_EQ(x->mat.at(r, c), r == c ? 1 : 0);
                EXPECT_EQ(x->invMat.at(r, c), r == c ? 1 : 0);
            }
    EXPECT_EQ(rec.twistAngle, 0);
    EXPECT_EQ(rec.tiltAngle, 0);
    // A zero tiltNormal means that no climb is in progress, so a new record has to start with it;
    // otherwise the first call to tilt would turn a drone that is standing still.
    EXPECT_TRUE(vec_equal(rec.tiltNormal, Point4f()));
    EXPECT_EQ(rec.walkPlaneNum, 0);
    EXPECT_TRUE(vec_equal(rec.walkPlane.p[0], vec3f_zero()) && vec_equal(rec.walkPlane.p[1], vec3f_zero()));
    rec.twistAngle = 33;
    EXPECT_EQ(Drone::Persistence::getObj(7).twistAngle, 33);  // the same record again
}

// ---- Crawling and climbing ------------------------------------------------------

TEST_F(DroneTest, AGlancingRunIntoAWallSlidesAlongItAndAStraightOneClimbsIt)
{
    for (int y = 15; y <= 25; y++)
        Wall(25, y);
    // At 60 degrees the move of 0.6 splits into 0.3 toward the wall and about 0.52 along it. The
    // first part would bring the drone to x 25.0, right on the face, so it is dropped whole and
    // the second part is kept.
    objtype* drone = FloorDrone(24.7, 20.5, 0.11, 60);
    Drone::move(drone, 0.6);
    EXPECT_NEAR(Pos(drone).v[0], 24.7, 1e-4);  // nothing of the move into the wall is kept
    EXPECT_NEAR(Pos(drone).v[1], 20.5 + 0.6 * std::sin(M_PI / 3), 1e-4);
    EXPECT_EQ(Rec(drone).walkPlaneNum, 5);
    EXPECT_TRUE(vec_equal(Rec(drone).tiltNormal, Point4f()));

    Rec(drone).twistAngle = 0;
    Drone::move(drone, 0.6);
    EXPECT_EQ(Rec(drone).walkPlaneNum, 0);
    EXPECT_NEAR(Pos(drone).v[0], 25 - 0.11, 1e-4);
    // Plane and position have changed already, but the drone's axes still lag behind; they can be
    // compared with the wall's only once the turn is complete.
    FinishTilt(drone);
    ExpectNear(Up(drone), -1, 0, 0);
    ExpectNear(Drone::forwardDir(drone), 0, 0, 1);  // up the wall
    EXPECT_FALSE(Drone::checkSurface(drone));
}

TEST_F(DroneTest, DownAWallOntoTheFloorOnlyWhereTheFloorHasATexelAndSteeply)
{
    struct Case {
        const char* what;
        int floorPage;
        double twist;
        int walkPlaneNum;  // after the move
    } cases[] = {
        {"stone floor", 24, 0, 5},
        {"no floor page", 0, 0, 1},
        {"an open texel of the grating", GRATEFLOORPAGE, 0, 1},
        {"a glancing angle", 24, 60, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        for (int y = 15; y <= 25; y++)
            Wall(25, y);
        playtest::SetCode(2, 26, 20, c.floorPage | (26 << 8));
        // At x 26.11 the grating's texel column 7 is a gap.
        objtype* drone = WallDrone(vec3f(26.05, 20.5, 0.3), 25, 20, c.twist);
        // Straight down, the move of 0.5 from height 0.3 would end below the floor. At twist 60
        // only 0.25 of it points down, which still brings the drone too near the floor, but the
        // angle is too flat for a change of surface.
        Drone::move(drone, 0.5);
        EXPECT_EQ(Rec(drone).walkPlaneNum, c.walkPlaneNum);
        if (c.walkPlaneNum == 5) {
            EXPECT_NEAR(Pos(drone).v[2], 0.11, 1e-4);
            FinishTilt(drone);
            ExpectNear(Up(drone), 0, 0, 1);
            ExpectNear(Drone::forwardDir(drone), 1, 0, 0);  // on, away from the wall
        } else {
            EXPECT_GE(Pos(drone).v[2], 0.1 - 1e-4);  // kept off the floor, sliding along the wall
        }
    }
}

TEST_F(DroneTest, DoorsHorizonWallsDoorJambsAndPortalsAreNeverClimbed)
{
    enum Kind { plain, door, horizon, jamb, portal };
    struct Case {
        const char* what;
        Kind kind;
        int walkPlaneNum;
        bool hitWall;
    } cases[] = {
        {"a plain wall is", plain, 0, false},
        {"a closed door", door, 5, false},
        {"code 85", horizon, 5, false},
        {"a wall face against a door", jamb, 5, false},
        {"a portal wall, recorded as hit", portal, 5, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        switch (c.kind) {
        case plain: Wall(25, 20); break;
        case door: SpawnDoor(25, 20, true, dr_normal); break;
        case horizon: Wall(25, 20, 85); break;
        case jamb:
            Wall(25, 20);
            tilemap[24][20] = 0x80;  // the drone stands in an open doorway
            break;
        case portal: Wall(25, 20, 53); break;
        }
        objtype* drone = FloorDrone(24.5, 20.5);
        // The move would end at x 25.1, past the face at 25, so each kind of tile has to answer
        // for itself: the plain wall is climbed and the others leave the drone where it was.
        Drone::move(drone, 0.6);
        EXPECT_EQ(Rec(drone).walkPlaneNum, c.walkPlaneNum);
        if (c.walkPlaneNum == 5) {
            EXPECT_NEAR(Pos(drone).v[0], 24.5, 1e-4);
        }
        EXPECT_EQ(Object_CheckHitWalls(drone, vec2i(25, 20)), c.hitWall);
    }
}

TEST_F(DroneTest, PastTheEndOfAFreeWallItTurnsOntoTheEndFace)
{
    Wall(25, 20);
    // On the wall's north face, turned to crawl east.
    objtype* drone = WallDrone(vec3f(25.5, 19.95, 0.5), 25, 20, 90);
    ExpectNear(Drone::forwardDir(drone), 1, 0, 0);
    double last = Pos(drone).v[0];
    // Small steps find the turn closely. Since last is taken before each step, it ends as the
    // final x on the north face, and the bound of 27 ends the loop if the drone never turns.
    while (Rec(drone).walkPlaneNum == 2 && last < 27) {
        last = Pos(drone).v[0];
        Drone::move(drone, 0.05);
    }
    EXPECT_GT(last, 26.0);  // into the next tile before it turns
    EXPECT_LT(last, 26.15);
    EXPECT_EQ(Rec(drone).walkPlaneNum, 1);
    EXPECT_NEAR(Pos(drone).v[0], 26.11, 1e-4);
    FinishTilt(drone);
    ExpectNear(Up(drone), 1, 0, 0);
    ExpectNear(Drone::forwardDir(drone), 0, 1, 0);
    Drone::move(drone, 0.5);
    // The turn leaves y at 19.89, the clearance it had from the north face, so the crawl south
    // along the end face counts from there.
    EXPECT_NEAR(Pos(drone).v[1], 19.89 + 0.5, 1e-4);
}

TEST_F(DroneTest, AHoleInTheFloorOrCeilingStopsItUpToEightTexelsAhead)
{
    struct Case {
        const char* what;
        bool ceiling;
        int plane2;   // of the tile east of the drone's
        int texels;   // from the drone to that tile
        bool stopped;
    } cases[] = {
        {"no floor, 4 texels", false, 194 | (26 << 8), 4, true},
        {"no floor, 7 texels", false, 194 | (26 << 8), 7, true},
        {"no floor, 12 texels", false, 194 | (26 << 8), 12, false},
        {"floor page 0, 4 texels", false, 26 << 8, 4, true},
        {"no ceiling, 4 texels", true, 24, 4, true},
        {"no ceiling, 12 texels", true, 24, 12, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        playtest::SetCode(2, 25, 20, c.plane2);
        // The drone starts a whole number of texels short of the changed tile, for example 25 -
        // 4/64 = 24.9375, and then tries a single texel. At 4 and 7 texels the hole ahead already
        // refuses that step; at 12 it is still too far off to matter.
        const double x = 25 - c.texels / 64.0;
        objtype* drone = FloorDrone(x, 20.5, c.ceiling ? 0.89 : 0.11);
        if (c.ceiling) {  // upside down under the ceiling
            // spawnOnGround leaves the drone standing on the floor, so the transform, the plane
            // number and the downward normal are set together by hand. The height 0.89 is the
            // usual 0.11 below a ceiling at 1.
            Rec(drone).xform = xform_rot(180, 0);
            Rec(drone).walkPlaneNum = 4;
            Rec(drone).walkPlane = vec_pair(vec3f_zero(), vec3f(0, 0, -1));
        }
        Drone::move(drone, 1 / 64.0);
        EXPECT_NEAR(Pos(drone).v[0], c.stopped ? x : x + 1 / 64.0, 1e-4);
    }
}

TEST_F(DroneTest, StaticsWithAHitBoxBlockAndOthersArePassed)
{
    statstruct crate{}, lamp{};
    crate.hitBox = box3f(vec3f(0.3, 0.3, 0), vec3f(0.7, 0.7, 0.6));
    for (statstruct* s : {&crate, &lamp}) {
        SetUp();
        statat[25][20] = s;
        objtype* drone = FloorDrone(24.5, 20.5);
        Drone::move(drone, 0.6);
        // A blocked move is refused whole: the drone stays at 24.5 and does not creep up to the
        // crate.
        EXPECT_NEAR(Pos(drone).v[0], s == &crate ? 24.5 : 25.1, 1e-4);
        EXPECT_EQ(Rec(drone).walkPlaneNum, 5);  // never climbed
        // The table holds a pointer to a local of this test, so the entry has to be cleared before
        // that local goes away.
        statat[25][20] = nullptr;
    }
}

TEST_F(DroneTest, NoNewClimbStartsWhileOneIsInProgress)
{
    Wall(25, 20);
    Wall(27, 20);
    objtype* drone = WallDrone(vec3f(26.05, 20.5, 0.2), 25, 20);
    Drone::move(drone, 0.3);
    ASSERT_EQ(Rec(drone).walkPlaneNum, 5);  // on the floor, the view still turning
    // tiltNormal is both the axis of the turn and the sign that one is running. Finding the same
    // value after the second move shows that the climb was neither replaced nor restarted.
    const Point4f axis = Rec(drone).tiltNormal;
    tics = 35;  // half the climb: 500 ms
    Drone::tilt(drone);
    tics = 1;
    Drone::move(drone, 1.0);  // straight at the wall across the floor
    EXPECT_EQ(Rec(drone).walkPlaneNum, 5);
    EXPECT_TRUE(vec_equal(Rec(drone).tiltNormal, axis));

    FinishTilt(drone);
    Drone::move(drone, 1.0);
    EXPECT_EQ(Rec(drone).walkPlaneNum, 0);
}

TEST_F(DroneTest, AMoveShorterThanATexelFindsNoHole)
{
    playtest::SetCode(2, 25, 20, 26 << 8);  // every texel of the tile open
    // A marker value: it shows that t is left untouched when no hole is found, while a hole at the
    // very start of the line sets it to 0.
    double t = 5;
    Drone::Plane3f plane;
    const Point3f p = vec3f(25.5, 20.5, 0.11);
    // The line is about 0.011 long, less than a texel's 1/64 = 0.0156. The next one, 0.05 long,
    // spans about three texels and finds the hole.
    EXPECT_FALSE(Drone::checkLineCeilTex(p, p + vec3f(0.01, 0.005, 0), 25, 20, 5, t, plane));
    EXPECT_EQ(t, 5);
    EXPECT_TRUE(Drone::checkLineCeilTex(p, p + vec3f(0.05, 0, 0), 25, 20, 5, t, plane));
    EXPECT_EQ(t, 0);
}

// ---- Steering --------------------------------------------------------------------

TEST_F(DroneTest, TurningInputTwistsTheDroneAboutItsUpAxis)
{
    // Twenty units of controlx make one degree, and the result wraps into the range from 0 up to
    // 360: 359.5 + 1 gives 0.5, and 0.5 - 1 gives 359.5.
    struct Case {
        double twist;
        int controlx;
        double after;
    } cases[] = {{0, 20, 1}, {359.5, 20, 0.5}, {10, -40, 8}, {0.5, -20, 359.5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.twist);
        SetUp();
        objtype* drone = FloorDrone(30.5, 30.5, 0.11, c.twist);
        controlx = c.controlx;
        Drone::idle(drone);
        EXPECT_DOUBLE_EQ(Rec(drone).twistAngle, c.after);
        EXPECT_EQ(camobj, drone);
    }
    // Turned right on the floor, it heads south and so does the view.
    SetUp();
    objtype* drone = FloorDrone(30.5, 30.5, 0.11, 90);
    Drone::idle(drone);
    // The twist runs from east toward south while actor angles run the other way, so 90 becomes
    // 360 - 90 = 270; fineangle holds the same in tenths of a degree.
    EXPECT_EQ(drone->angle, 270);
    EXPECT_EQ(drone->fineangle, 2700);
}

TEST_F(DroneTest, ForwardIsCappedAtAboutTwoThirdsOfATileBackwardIsNot)
{
    // Each unit of controly is worth 150/65536 of a tile, and negative is forward. At -300 that is
    // 45000/65536, about 0.6866, just under the cap of 0.6875; -301 would give 0.6889 and is cut
    // to it. Backward, 400 moves the full 60000/65536.
    struct Case {
        int controly;
        double moved;
    } cases[] = {{-100, 15000 / 65536.0}, {-300, 45000 / 65536.0}, {-301, 0.6875}, {400, -60000 / 65536.0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.controly);
        SetUp();
        objtype* drone = FloorDrone(30.5, 30.5);
        controly = c.controly;
        Drone::idle(drone);
        EXPECT_NEAR(Pos(drone).v[0] - 30.5, c.moved, 1e-4);
    }
}

TEST_F(DroneTest, AClimbTurnsTheViewOverAThousandWholeMilliseconds)
{
    // The milliseconds are cut to whole numbers each frame, so 71 frames of 14 make 994 and the
    // 72nd ends the turn. At 10 tics, 7 frames of 142 also make 994 and the 8th ends it.
    struct Case {
        int ticsPerFrame;
        int frames;  // whole ms per frame at 7 tics per 100 ms: 14 at 1 tic, 142 at 10
    } cases[] = {{1, 72}, {10, 8}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ticsPerFrame);
        SetUp();
        objtype* drone = FloorDrone(30.5, 30.5);
        Rec(drone).tiltNormal = vec4f(0, -1, 0, 0);  // floor to a west face
        tics = c.ticsPerFrame;
        for (int i = 0; i < c.frames - 1; i++)
            Drone::tilt(drone);
        EXPECT_FALSE(vec_equal(Rec(drone).tiltNormal, Point4f()));
        EXPECT_LT(Rec(drone).tiltAngle, 90);
        Drone::tilt(drone);
        EXPECT_TRUE(vec_equal(Rec(drone).tiltNormal, Point4f()));
        EXPECT_EQ(Rec(drone).tiltAngle, 0);
        // The last frame may overshoot the thousand milliseconds, 8 x 142 being 1136, yet the
        // drone must stop at exactly a quarter turn.
        ExpectNear(Up(drone), -1, 0, 0);
    }
}

TEST_F(DroneTest, ItLosesItsSurfaceOnlyWhenNothingHoldsIt)
{
    enum Change { none, wallGone, wallOpened, wallGoneNearFloor, floor194, floor0, noCeiling };
    struct Case {
        const char* what;
        Change change;
        bool lost;
    } cases[] = {
        {"on its wall", none, false},
        {"the wall pushed away", wallGone, true},
        {"the wall a door", wallOpened, true},
        {"the wall gone but the floor near", wallGoneNearFloor, false},
        {"the floor page 194", floor194, true},
        {"the floor page 0", floor0, false},
        {"a ceiling with no page", noCeiling, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        Wall(25, 20);
        objtype* drone = nullptr;
        switch (c.change) {
        case none: drone = WallDrone(vec3f(24.95, 20.5, 0.5), 25, 20); break;
        case wallGone:
        case wallOpened:
        case wallGoneNearFloor:
            drone = WallDrone(vec3f(24.95, 20.5, c.change == wallGoneNearFloor ? 0.15 : 0.5), 25, 20);
            tilemap[25][20] = c.change == wallOpened ? 0x80 : 0;
            break;
        case floor194:
        case floor0:
            drone = FloorDrone(30.5, 30.5);
            // The two codes differ here: 194 drops the drone, while page 0 still holds one that
            // stands on it, although neither can be landed on or crawled onto.
            playtest::SetCode(2, 30, 30, (c.change == floor194 ? 194 : 0) | (26 << 8));
            break;
        case noCeiling:
            drone = FloorDrone(30.5, 30.5, 0.89);
            Rec(drone).xform = xform_rot(180, 0);
            Rec(drone).walkPlaneNum = 4;
            playtest::SetCode(2, 30, 30, 24);
            break;
        }
        EXPECT_EQ(Drone::checkSurface(drone), c.lost);
        // idle acts on the same answer: a lost surface ends the flight within that call and hands
        // the view back to the player.
        Drone::idle(drone);
        EXPECT_EQ(camobj == player, c.lost);
        // noclip keeps a drone that lost its surface.
        if (c.lost) {
            SetUp();
            // Has to come after SetUp, which switches noclip off.
            noclip = true;
            drone = FloorDrone(30.5, 30.5);
            playtest::SetCode(2, 30, 30, 194 | (26 << 8));
            Drone::idle(drone);
            EXPECT_EQ(camobj, drone);
        }
    }
}

TEST_F(DroneTest, PuttingTheDroneWeaponsAwayEndsTheFlightOnce)
{
    struct Case {
        weapontype weapon;
        bool floorGone;  // a second reason in the same frame
        bool flown;
    } cases[] = {{wp_dronearrow, false, true}, {wp_remote, false, true}, {wp_pistol, false, false},
                 {wp_pistol, true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.weapon) * 10 + c.floorGone);
        SetUp();
        // A bystander the player's own record would name, were the end taken twice.
        GetNewActor();
        objtype* bystander = newobj;
        bystander->state = &s_dummyobj;
        player->u.remoteCamera.corvaneObjNum = int32_t(bystander - objlist);
        objtype* drone = FloorDrone(30.5, 30.5);
        if (c.floorGone)
            playtest::SetCode(2, 30, 30, 194 | (26 << 8));
        gamestate.weapon = c.weapon;
        Drone::idle(drone);
        EXPECT_EQ(camobj == drone, c.flown);
        EXPECT_EQ(drone->state, c.flown ? &Drone::s_idle : &Drone::s_smoke1);
        if (!c.flown) {
            // The first puff still has all its 12 tics, so the frame that ends the flight takes
            // nothing from the smoke.
            EXPECT_EQ(drone->ticcount, 12);
        }
        EXPECT_EQ(bystander->state, &s_dummyobj);
    }
}

TEST_F(DroneTest, OnePressOfUseOnASwitchTogglesItOnce)
{
    // A switch on (25, 20) whose chain runs east to a door at (27, 20).
    Wall(25, 20);
    wallpatch[25][20] = 128;
    playtest::SetCode(1, 25, 20, 90);
    Wall(27, 19);
    Wall(27, 21);
    SpawnDoor(27, 20, true, dr_normal);
    doorobjlist[0].switchoperated = true;
    objtype* drone = WallDrone(vec3f(24.95, 20.5, 0.5), 25, 20);

    buttonstate[bt_use] = true;
    Drone::idle(drone);
    EXPECT_EQ(doorobjlist[0].action, dr_opening);
    EXPECT_EQ(wallpatch[25][20], 120);
    // idle marks the button as held once it has used the press, which is what keeps the next frame
    // from toggling the switch again.
    EXPECT_TRUE(buttonheld[bt_use]);

    doorobjlist[0].action = dr_open;  // as the door ends its opening
    doorposition[0] = 0xFFFF;
    // The door's own frames are not run here, so its action, position and tile are put by hand
    // into the state of a fully open door, with nothing left in the doorway.
    actorat[27][20] = ActorCell();
    // Held on: nothing more.
    Drone::idle(drone);
    EXPECT_EQ(doorobjlist[0].action, dr_open);

    // buttonstate stays set throughout; clearing the held mark alone is enough for idle to take
    // the next frame as a new press.
    buttonheld[bt_use] = false;  // let go and pressed again: it closes
    Drone::idle(drone);
    EXPECT_EQ(doorobjlist[0].action, dr_closing);
    EXPECT_EQ(wallpatch[25][20], 128);
}

TEST_F(DroneTest, TheCameraSitsOnTheDroneAndLooksWhereItHeads)
{
    // A height of -1 keeps the drone's own 0.11, while 0.7 replaces it. Flipping y turns map y
    // 30.25 into 33.75 and also reverses directions, so a drone heading south looks along (0, -1,
    // 0).
    struct Case {
        double twist, height;
        Point3f eye, look;  // in the renderer's model space (y = 64 - map y)
    } cases[] = {
        {0, -1, vec3f(30.5, 64 - 30.25, 0.11), vec3f(1, 0, 0)},
        {90, -1, vec3f(30.5, 64 - 30.25, 0.11), vec3f(0, -1, 0)},  // map south
        {0, 0.7, vec3f(30.5, 64 - 30.25, 0.7), vec3f(1, 0, 0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.twist);
        SetUp();
        objtype* drone = FloorDrone(30.5, 30.25, 0.11, c.twist);
        const Xform cam = Drone::viewingXform(drone, c.height);
        ExpectNear(cam * vec4f_origin(), c.eye.v[0], c.eye.v[1], c.eye.v[2], 1e-4);
        ExpectNear(cam * vec4f(1, 0, 0, 0), c.look.v[0], c.look.v[1], c.look.v[2]);
        ExpectNear(cam * vec4f(0, 0, 1, 0), 0, 0, 1);  // the top of the screen is up
        // Unlike the transform, viewPos stays in map coordinates, so y is not flipped.
        const Point2f at = Drone::viewPos(drone);
        EXPECT_NEAR(at.v[0], 30.5, 1e-4);
        EXPECT_NEAR(at.v[1], 30.25, 1e-4);
    }
}

} // namespace
