/*
 * Checks how actors choose a direction and step between tiles, and how particles gather force and
 * move. The actor tests work on the game's global level state (tilemap, actorat, doorobjlist,
 * tics, gamestate), so a case resets the level first, then lays walls, doors or codes, then spawns
 * its actor and calls the routine under test. Random choices are pinned by placing rndindex just
 * before that call. The fixed-point particle tests run the force update before the move, because
 * the move uses the summed force and the rejitter mark left by it. In those numbers 0x10000 stands
 * for 1.0.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <tuple>

#include "engine/qe_rnd.h"
#include "engine/tq_view.h"
#include "play/ph_particle.h"
#include "play/tq_act1.h"
#include "play/tq_physics.h"
#include "tests/play_fixture.h"
#include "vxlib/vx_fixed.h"

namespace {

using playtest::SetCode;

// Leaves the random table so that its next draw is above 128 (or not).
void NextDrawAbove128(bool above)
{
    // Tries each start index by making a real draw, then puts the index back so that the code
    // under test draws the same value. A draw of exactly 128 passes neither condition, so both
    // answers stay clear of the boundary.
    for (int i = 0; i < 256; ++i) {
        rndindex = i;
        const int v = US_RndT();
        if ((v > 128) == above && (v < 128) == !above) {
            rndindex = i;
            return;
        }
    }
    // FAIL returns from this helper only; the test that called it goes on with the failure
    // recorded.
    FAIL() << "no such draw in the table";
}

// Leaves the random table so that its next draw is `value`.
void NextDrawIs(int value)
{
    // Only the next draw is pinned. Later draws follow from the table, so a test that makes
    // several must not expect an exact result from them.
    for (int i = 0; i < 256; ++i) {
        rndindex = i;
        if (US_RndT() == value) {
            rndindex = i;
            return;
        }
    }
    FAIL() << "the table never gives " << value;
}

// Each test starts with the player at tile (40, 40), far from the actors near (10, 10). Tests that
// care where the player stands reset the level again with another tile.
struct Movement : testing::Test {
    playtest::QuietStatusBar quietBar;
    void SetUp() override { playtest::ResetLevel(40, 40); }

    // The spawned object is handed over through the global newobj, which the next spawn replaces,
    // so the pointer is returned for the test to keep. The default flag makes an ordinary target;
    // passing flags replaces it rather than adding to it.
    objtype* Actor(classtype cls, int tx, int ty, dirtype dir, uint32_t flags = FL_SHOOTABLE)
    {
        SpawnNewObj(unsigned(tx), unsigned(ty), &s_dummyobj);
        newobj->obclass = cls;
        newobj->dir = dir;
        newobj->flags = flags;
        return newobj;
    }
    // A wall is marked in both tilemap and actorat, and Open clears both, so the two maps agree
    // about the tile.
    void Wall(int x, int y)
    {
        tilemap[x][y] = 1;
        actorat[x][y] = ActorCell::Marker(1);
    }
    // Walls all round a tile but the given directions' neighbours.
    void WallIn(int x, int y)
    {
        for (int dx = -1; dx <= 1; ++dx)
            for (int dy = -1; dy <= 1; ++dy)
                if (dx || dy)
                    Wall(x + dx, y + dy);
    }
    void Open(int x, int y)
    {
        tilemap[x][y] = 0;
        actorat[x][y] = ActorCell();
    }
    // The choice of a guard facing east, walled in but for the tile behind
    // it when `backOpen`; the target is far to the east.
    dirtype Boxed(void (*select)(objtype*), bool backOpen)
    {
        // The level is reset here, so walls, doors and actors laid before the call play no part.
        // The player is at (20, 10), ten tiles east on the guard's own row.
        playtest::ResetLevel(20, 10);
        WallIn(10, 10);
        if (backOpen)
            Open(9, 10);
        objtype* ob = Actor(guardobj, 10, 10, east);
        select(ob);
        return ob->dir;
    }
};

TEST_F(Movement, DoorsOpenForWalkersThatMayOpenThem)
{
    // Each row changes one thing against the plain guard: the class, a flag, or the door's switch.
    // All of them face the same closed door at (11, 10).
    struct Case {
        const char* what;
        classtype cls;
        uint32_t flags;
        bool switchoperated;
        bool opens;
    } cases[] = {
        {"guard", guardobj, FL_SHOOTABLE, false, true},
        {"dog", dogobj, FL_SHOOTABLE, false, false},
        {"guard that cannot open doors", guardobj, FL_SHOOTABLE | FL_CANNOTOPENDOORS, false, false},
        {"flying helicopter", guardobj, FL_SHOOTABLE | FL_CHOPPERINFLIGHT, false, false},
        {"guard at a switch door", guardobj, FL_SHOOTABLE, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        playtest::ResetLevel(40, 40);
        SpawnDoor(11, 10, true, 0);
        doorobjlist[0].switchoperated = c.switchoperated;
        objtype* ob = Actor(c.cls, 10, 10, east, c.flags);
        // 1234 is a marker: finding it again after a refusal shows that TryWalk left distance
        // alone.
        ob->distance = 1234;
        EXPECT_EQ(bool(TryWalk(ob)), c.opens);
        EXPECT_EQ(ob->tilex, 10);
        // When the door starts to open, TryWalk reports success although the actor still stands on
        // tile 10. Distance then holds ~0, which is -1, for door 0; a negative value cannot be
        // mistaken for distance left to walk.
        EXPECT_EQ(ob->distance, c.opens ? ~0 : 1234);
        EXPECT_EQ(doorobjlist[0].action == dr_opening, c.opens);
    }
}

TEST_F(Movement, DiagonalStepsNeverCutACorner)
{
    // From (10, 10) a northeast step leads to (11, 9), with y growing southwards. The two tiles
    // beside that path are (11, 10) and (10, 9), and a block on any of the three must stop the
    // step.
    struct Case {
        const char* what;
        int x, y;  // the blocked tile; (0, 0) for none
        bool door;
    } cases[] = {
        {"free", 0, 0, false},
        {"wall beside on x", 11, 10, false},
        {"wall beside on y", 10, 9, false},
        {"wall on the diagonal", 11, 9, false},
        {"closed door beside", 11, 10, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        playtest::ResetLevel(40, 40);
        // The target tile carries area 2, so a finished step must also have moved the actor's
        // areanumber to 2.
        SetCode(0, 11, 9, AREATILE + 2);
        if (c.door) {
            SpawnDoor(c.x, c.y, true, 0);
        } else if (c.x) {
            Wall(c.x, c.y);
        }
        objtype* ob = Actor(guardobj, 10, 10, northeast);
        const bool free = c.x == 0;
        EXPECT_EQ(bool(TryWalk(ob)), free);
        EXPECT_EQ(ob->tilex, free ? 11 : 10);
        EXPECT_EQ(ob->tiley, free ? 9 : 10);
        if (free) {
            EXPECT_EQ(ob->distance, TILEGLOBAL);
            EXPECT_EQ(ob->areanumber, 2);
        }
        if (c.door) {
            // The same guard would open this door walking straight at it; a refused diagonal must
            // not set it moving.
            EXPECT_EQ(doorobjlist[0].action, dr_closed);
        }
    }
}

TEST_F(Movement, TilesNoWalkerEnters)
{
    // Blocking actors and statics, the no-walk codes, and roofs for helicopters.
    objtype* other = Actor(guardobj, 11, 10, nodir, FL_BLOCKING);
    // The other actor is blocking but not shootable, so FL_BLOCKING alone has to be enough to stop
    // the step.
    objtype* ob = Actor(guardobj, 10, 10, east);
    EXPECT_FALSE(TryWalk(ob));
    other->flags = 0;  // an actor with neither flag never blocks
    EXPECT_TRUE(TryWalk(ob));

    // No wall is laid here, so the refusal can come only from the code on the tile.
    for (int code : {341, 342}) {
        playtest::ResetLevel(40, 40);
        SetCode(1, 11, 10, code);
        EXPECT_FALSE(TryWalk(Actor(guardobj, 10, 10, east))) << code;
    }

    playtest::ResetLevel(40, 40);
    SetCode(2, 11, 10, 0x0300);
    EXPECT_FALSE(TryWalk(Actor(guardobj, 10, 10, east, FL_CHOPPERINFLIGHT)));
    // The same flying actor gets through where no code is set, so the refusal above comes from the
    // tile and not from the flag.
    EXPECT_TRUE(TryWalk(Actor(guardobj, 20, 20, east, FL_CHOPPERINFLIGHT)));
    EXPECT_TRUE(TryWalk(Actor(guardobj, 10, 12, north)));  // on foot under the roof

    // The map's edge is solid.
    playtest::ResetLevel(40, 40);
    // Tile 63 is the last column, so the step would lead to x = 64.
    EXPECT_FALSE(TryWalk(Actor(guardobj, 63, 10, east)));
}

TEST_F(Movement, InertObjectsStepWithoutLooking)
{
    // The wall stands right in the way; an inert object still enters its tile. With nodir it also
    // succeeds, staying on tile 11 but with a full tile of distance set.
    Wall(11, 10);
    objtype* ob = Actor(inertobj, 10, 10, east);
    EXPECT_TRUE(TryWalk(ob));
    EXPECT_EQ(ob->tilex, 11);
    ob->dir = nodir;
    EXPECT_TRUE(TryWalk(ob));
    EXPECT_EQ(ob->tilex, 11);
    EXPECT_EQ(ob->distance, TILEGLOBAL);

    // The same object turned into a guard shows that the leniency belongs to the class: nodir is
    // now refused.
    ob->obclass = guardobj;
    EXPECT_FALSE(TryWalk(ob));  // nodir
    // The value 9 lies past the eight directions and nodir, and both the step and the move must
    // quit on it rather than use it.
    ob->dir = dirtype(9);
    EXPECT_EQ(testenv::ExpectQuit([&] { TryWalk(ob); }).message, "Walk: Bad dir");
    EXPECT_EQ(testenv::ExpectQuit([&] { MoveObj(ob, 10); }).message, "MoveObj: bad dir!");
}

TEST_F(Movement, ActorsArePushedBackOffThePlayer)
{
    // Actor and player start two tiles apart, at x 10 and 12. A move of 0xFFFF leaves a gap of
    // 0x10001, just over a tile, and stands. A move of 0x10000 leaves exactly one tile, which
    // already counts as too near. Hidden actors and those in an area not joined to the player's
    // are exempt, and NUMAREAS + 3 is past the last area number.
    struct Case {
        const char* what;
        classtype cls;
        int16_t hidden;
        int area;
        int32_t move;
        bool pushedBack;
    } cases[] = {
        {"guard far enough", guardobj, 0, 0, 0xFFFF, false},
        {"guard exactly a tile off", guardobj, 0, 0, 0x10000, true},
        {"guard within a tile", guardobj, 0, 0, 0x10001, true},
        {"hidden guard", guardobj, 1, 0, 0x10001, false},
        {"guard in an area apart", guardobj, 0, 5, 0x10001, false},
        {"guard on a tile without an area", guardobj, 0, NUMAREAS + 3, 0x10001, false},
        {"ghost", ghostobj, 0, 0, 0x10001, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        playtest::ResetLevel(12, 10);
        gamestate.health = 100;
        tics = 3;
        objtype* ob = Actor(c.cls, 10, 10, east);
        ob->hidden = c.hidden;
        ob->areanumber = byte(c.area);
        ob->distance = TILEGLOBAL;
        const fixed x0 = ob->x;
        MoveObj(ob, c.move);
        // A push back restores x and uses up no distance, so the step is still owed in full.
        EXPECT_EQ(ob->x, c.pushedBack ? x0 : x0 + c.move);
        EXPECT_EQ(ob->distance, c.pushedBack ? TILEGLOBAL : TILEGLOBAL - c.move);
        // The ghost is pushed back like a guard but also costs health: 6 points at 3 tics, from
        // 100 to 94.
        EXPECT_EQ(gamestate.health, c.cls == ghostobj ? 94 : 100);
    }
}

TEST_F(Movement, ChaseHeadsForTheTargetAndReversesLast)
{
    // Target to the east, far: east first.
    playtest::PlacePlayer(30, 12);
    // The player is 20 tiles off in x and 2 in y, so the longer axis is tried first.
    objtype* ob = Actor(guardobj, 10, 10, south);
    SelectChaseDir(ob);
    EXPECT_EQ(ob->dir, east);
    EXPECT_EQ(ob->tilex, 11);

    // Target behind: the old direction comes before turning round.
    playtest::ResetLevel(5, 10);
    // The player is now due west, and west is the way back for a guard facing east. South and
    // north offer no gain, so the old direction wins.
    ob = Actor(guardobj, 10, 10, east);
    SelectChaseDir(ob);
    EXPECT_EQ(ob->dir, east);

    // Only the way back is open: it is taken.
    EXPECT_EQ(Boxed(SelectChaseDir, true), west);
    // With no way out at all the direction ends as nodir, not as the last one tried.
    EXPECT_EQ(Boxed(SelectChaseDir, false), nodir);

    // Target on the same tile, old way blocked: the random sweep decides.
    for (bool above : {true, false}) {
        playtest::ResetLevel(10, 10);
        Wall(10, 11);
        // Player and guard share tile (10, 10), so neither axis points anywhere, and the wall at
        // (10, 11) stops the old direction, south. A draw below 128 starts the sweep from west,
        // which is free at once.
        ob = Actor(guardobj, 10, 10, south);
        NextDrawAbove128(above);
        SelectChaseDir(ob);
        // north is the way back, so the north-first sweep takes northwest.
        EXPECT_EQ(ob->dir, above ? northwest : west) << above;
    }
}

TEST_F(Movement, DodgeSidestepsAcrossTheLineOfFire)
{
    // Target due east. The first choice is the diagonal; with it blocked, the
    // draw decides between crossing the line (north) and heading on (east).
    for (bool above : {true, false}) {
        playtest::ResetLevel(20, 10);
        // The diagonal between east and north is (11, 9). Walling it leaves both straight tiles
        // open, so the draw alone settles the answer: 200 gives north, 50 gives east.
        Wall(11, 9);
        objtype* ob = Actor(guardobj, 10, 10, west, FL_SHOOTABLE | FL_FIRSTATTACK);
        NextDrawIs(above ? 200 : 50);
        SelectDodgeDir(ob);
        EXPECT_EQ(ob->dir, above ? north : east) << above;
        // The flag serves for one choice only; SelectDodgeDir must clear it.
        EXPECT_FALSE(ob->flags & FL_FIRSTATTACK);
    }

    // Fleeing turns the choices round.
    playtest::ResetLevel(20, 10);
    // The player is due east, so fleeing turns the x choice to west. Joined with north it makes
    // northwest, which is free, so no draw needs pinning.
    objtype* ob = Actor(guardobj, 10, 10, east, FL_SHOOTABLE | FL_DODGEFLEE);
    SelectDodgeDir(ob);
    EXPECT_EQ(ob->dir, northwest);

    // Without the first-attack flag the way back is the last resort.
    EXPECT_EQ(Boxed(SelectDodgeDir, true), west);
    EXPECT_EQ(Boxed(SelectDodgeDir, false), nodir);
}

TEST_F(Movement, RunningGoesAwayFromThePlayer)
{
    struct Case {
        int px, py;
        dirtype want;
    } cases[] = {
        {20, 10, west},   // player east
        {2, 10, east},    // player west
        {10, 30, north},  // player south, same column: the longer axis first
        {10, 10, west},   // same tile: dx 0 gives west
    };
    // The first choice is free in each case, so the result does not hang on a random draw.
    for (const Case& c : cases) {
        playtest::ResetLevel(c.px, c.py);
        objtype* ob = Actor(guardobj, 10, 10, east);
        SelectRunDir(ob);
        EXPECT_EQ(ob->dir, c.want) << c.px << "," << c.py;
    }
    EXPECT_EQ(Boxed(SelectRunDir, false), nodir);
}

TEST(DirectionTables, OppositeAndDiagonal)
{
    // The directions run round the compass in steps of an eighth, so half a turn is four places
    // on: 6 leads to 10 % 8 = 2.
    for (int d = 0; d < 8; ++d) {
        EXPECT_EQ(opposite[opposite[d]], d);
        EXPECT_EQ(opposite[d], (d + 4) % 8);
    }
    EXPECT_EQ(opposite[nodir], nodir);
    int diagonals = 0;
    // Both indexes run to 8 so that the nodir row and column are checked too.
    for (int a = 0; a < 9; ++a)
        for (int b = 0; b < 9; ++b) {
            EXPECT_EQ(diagonal[a][b], diagonal[b][a]);
            if (diagonal[a][b] != nodir) {
                ++diagonals;
                EXPECT_EQ(diagonal[a][b] % 2, 1);
            }
        }
    // Four corners, each reached from its two straight directions in either order, make 8 entries.
    // The odd values are the diagonals.
    EXPECT_EQ(diagonals, 8);
    EXPECT_EQ(diagonal[east][north], northeast);
    EXPECT_EQ(diagonal[south][west], southwest);
}

// ---- Particles ------------------------------------------------------------------

struct Particles : testing::Test {
    Phys_Particle_t p;
    void SetUp() override
    {
        Phys_ParticleReset(p);
        // An inverse mass of 1.0 makes acceleration equal to force, so the expected values depend
        // only on dt.
        p.inv_mass = 0x10000;
        tics = 7;  // 100 ms at the normal tic rate: dt = 0x1999
    }
};

TEST_F(Particles, WithoutGeneratorsItDrifts)
{
    p.vel = Phys_Vec3(0x10000, -0x20000, 0);
    p.pos = Phys_Vec3(0x50000, 0, 0);
    Phys_ParticleUpdateForce(p);
    Phys_ParticleMove(p);
    EXPECT_EQ(p.force.v[0], 0);
    EXPECT_EQ(p.pos.v[0], 0x50000 + 0x1999);
    EXPECT_EQ(p.pos.v[1], -2 * 0x1999);
    EXPECT_EQ(p.vel.v[0], 0x10000);
}

TEST_F(Particles, SpringDampingAndConstantForcesAdd)
{
    // Each generator shows on an axis of its own. The spring gives -3 * 2 = -6 on x, where
    // velocity is 0; damping gives -0.5 * 1 on y, where position is 0; the constant force alone
    // acts on z.
    p.pos = Phys_Vec3(0x20000, 0, 0);
    p.vel = Phys_Vec3(0, 0x10000, 0);
    p.numForceGenerators = 3;
    p.forceGenerators[0].id = PHYS_FORCEGENID_SPRING;
    p.forceGenerators[0].spring.constant = Phys_Vec3(0x30000, 0x30000, 0);
    p.forceGenerators[1].id = PHYS_FORCEGENID_DAMPING;
    p.forceGenerators[1].damping.constant = Phys_Vec3(0x8000, 0x8000, 0);
    p.forceGenerators[2].id = PHYS_FORCEGENID_CONSTANT;
    p.forceGenerators[2].constant.force = Phys_Vec3(0, 0, 0x10000);
    Phys_ParticleUpdateForce(p);
    EXPECT_EQ(p.force.v[0], -0x60000);
    EXPECT_EQ(p.force.v[1], -0x8000);
    EXPECT_EQ(p.force.v[2], 0x10000);
    // Position moves with the old velocity, then the velocity changes.
    Phys_ParticleMove(p);
    // At velocity 1.0 for a tenth of a second y moves by 0x1999. Had damping changed the velocity
    // first, it would fall short.
    EXPECT_EQ(p.pos.v[1], 0x1999);
    EXPECT_EQ(p.vel.v[0], fixedpt_mul(-0x60000, 0x1999));
}

TEST_F(Particles, JitterFallsOffAndStaysInBounds)
{
    Phys_ForceGenerator_t& j = p.forceGenerators[0];
    p.numForceGenerators = 1;
    j.id = PHYS_FORCEGENID_JITTER;
    j.jitter.idleTics = 7;
    j.jitter.amplitudeFallRate = Phys_Vec3(0, 0x10000, 0);  // one unit a second
    p.jitterAmplitude = Phys_Vec3(100 << 16, 0x8000, 0);
    Phys_ParticleUpdateForce(p);  // 7 tics: one idle period, 100 ms
    EXPECT_TRUE(p.rejitter);
    EXPECT_EQ(p.jitterAmplitude.v[1], 0x8000 - 0x1999);
    // The highest draw gives the largest positive offset, so x must land exactly on its amplitude.
    // The draw behind y is not pinned, so only its bound is checked.
    NextDrawIs(255);
    Phys_ParticleMove(p);
    EXPECT_FALSE(p.rejitter);
    // 510 times a hundred units does not fit 32 bits.
    EXPECT_EQ(p.jitterPos.v[0], 100 << 16);
    EXPECT_LE(std::abs(p.jitterPos.v[1]), p.jitterAmplitude.v[1]);

    // The amplitude never falls below 0, and then the offsets are 0.
    j.jitter.amplitudeFallRate = Phys_Vec3(2000 << 16, 2000 << 16, 0);
    Phys_ParticleUpdateForce(p);
    Phys_ParticleMove(p);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(p.jitterAmplitude.v[i], 0);
        EXPECT_EQ(p.jitterPos.v[i], 0);
    }
}

TEST_F(Particles, JitterWithoutAnIdleTimeStaysStill)
{
    // An idle time of 0 or less gives no period to count off, so the update must neither loop on
    // it nor mark a new jitter.
    for (int idle : {0, -5}) {
        Phys_ParticleReset(p);
        p.numForceGenerators = 1;
        p.forceGenerators[0].id = PHYS_FORCEGENID_JITTER;
        p.forceGenerators[0].jitter.idleTics = idle;
        p.jitterAmplitude = Phys_Vec3(0x10000, 0, 0);
        Phys_ParticleUpdateForce(p);  // must return
        EXPECT_FALSE(p.rejitter);
        EXPECT_EQ(p.jitterAmplitude.v[0], 0x10000);
    }
}

TEST_F(Particles, JitterAtTheTopOfTheIdleRangeCountsOnePeriod)
{
    p.numForceGenerators = 1;
    p.forceGenerators[0].id = PHYS_FORCEGENID_JITTER;
    p.forceGenerators[0].jitter.idleTics = INT32_MAX;
    p.forceGenerators[0].jitter.amplitudeFallRate = Phys_Vec3(0x10000, 0, 0);
    p.jitterAmplitude = Phys_Vec3(0x40000, 0, 0);
    // Adding 7 tics to INT32_MAX - 1 goes past 32 bits, so the sum needs a wider type. Taking off
    // one period of INT32_MAX leaves 6.
    p.jitterTics = INT32_MAX - 1;
    Phys_ParticleUpdateForce(p);  // 7 more tics: past one idle period
    EXPECT_TRUE(p.rejitter);
    EXPECT_EQ(p.jitterTics, 6);
    EXPECT_EQ(p.jitterAmplitude.v[0], 0);  // years of falling: nothing left
}

TEST(Particle, VectorsAddAndTurnInThePlane)
{
    // No fixture prepares this test, so the tables are built here before a vector is turned.
    BuildTables();
    const Phys_Vec3_t v = Phys_Vec3(0x10000, 0, 0x5000);
    const Phys_Vec3_t sum = Phys_Vec3Add(v, Phys_Vec3(1, 2, 3));
    EXPECT_EQ(sum.v[0], 0x10001);
    EXPECT_EQ(sum.v[2], 0x5003);
    // 450 and -90 lie outside one turn and must wrap to 90 and 270. The tolerance of 2 is in units
    // of 1/65536, while z must come through exactly.
    for (auto [angle, x, y] : {std::tuple{90, 0, 1}, {180, -1, 0}, {450, 0, 1}, {-90, 0, -1}}) {
        const Phys_Vec3_t r = Phys_Vec3Rot2D(v, angle);
        EXPECT_NEAR(r.v[0], x * 0x10000, 2) << angle;
        EXPECT_NEAR(r.v[1], y * 0x10000, 2) << angle;
        EXPECT_EQ(r.v[2], 0x5000);
    }
}

TEST(Particle, DoubleStepMovesWithTheOldVelocity)
{
    physics::Particle p;
    EXPECT_EQ(p.mass, 1.0);
    p.vel.v[0] = 2.0;
    p.force.v[0] = 4.0;
    p.mass = 2.0;
    // Half a second at the old velocity 2.0 moves x by 1.0; the new velocity would have given 1.5.
    // The velocity gains 4 / 2 * 0.5 = 1.
    p.updatePos(0.5);
    EXPECT_DOUBLE_EQ(p.pos.v[0], 1.0);
    EXPECT_DOUBLE_EQ(p.vel.v[0], 3.0);
}

} // namespace
