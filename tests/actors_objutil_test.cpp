// Object utilities: positions in tile units, directions and distances
// between objects, free tiles near a point, the walls a move ran into, the use
// test and the shooter of a projectile.
#include <gtest/gtest.h>

#include "actors/tq_act2.h"
#include "engine/tq_view.h"
#include "play/tq_autoplay.h"
#include "play/tq_state.h"
#include "tests/play_fixture.h"

namespace {

TEST(ObjectPos, TileUnitsAndHeight)
{
    objstruct ob{};
    // In 16.16 fixed point 0x28000 is 2 * 0x10000 + 0x8000, or 2.5 tiles, and 0x34000 is 3.25.
    ob.x = 0x28000;
    ob.y = 0x34000;
    // The tile is set by hand because Object_GetTilePos() reads tilex and tiley and does not work
    // them out from x and y.
    ob.tilex = 2;
    ob.tiley = 3;
    EXPECT_EQ(Object_GetPos(&ob), vxlib::vec2f(2.5, 3.25));
    EXPECT_EQ(Object_GetTilePos(&ob), vxlib::vec2i(2, 3));
    struct Case {
        fixed heightoff;
        double z;
    };
    // The height in tiles is (heightoff / 0x10000 + 1) / 2, so 0 is the middle of the wall,
    // -0x10000 the floor and 0x10000 the top. For 0x8000 that is (0.5 + 1) / 2 = 0.75.
    for (const Case& c : {Case{0, 0.5}, Case{-0x10000, 0}, Case{0x10000, 1}, Case{0x8000, 0.75}}) {
        ob.heightoff = c.heightoff;
        EXPECT_EQ(Object_GetPos3(&ob), vxlib::vec3f(2.5, 3.25, c.z)) << c.heightoff;
    }
}

TEST(ObjectPos, SettingRoundsHalfAwayFromZeroAndTheTileFollows)
{
    objstruct ob{};
    Object_SetPos(&ob, vxlib::vec2f(2.5, 3.25));
    EXPECT_EQ(ob.x, 0x28000);
    EXPECT_EQ(ob.y, 0x34000);
    EXPECT_EQ(Object_GetTilePos(&ob), vxlib::vec2i(2, 3));
    // x shows that the value is not cut off, as 65536.655 becomes 65537. y is an exact tie, and
    // rounding ties to even would give 65536 instead of 65537.
    Object_SetPos(&ob, vxlib::vec2f(1.00001, 1.0 + 0.5 / 65536));  // 65536.655...; 65536.5
    EXPECT_EQ(ob.x, 0x10001);
    EXPECT_EQ(ob.y, 0x10001);
    Object_SetPos(&ob, vxlib::vec2f(1.00001, 1.5 / 65536));  // 1.5 units
    EXPECT_EQ(ob.y, 2);
    // y is only 2 units, so its tile is 0: the tile comes from the whole part of the position and
    // is not itself rounded.
    EXPECT_EQ(Object_GetTilePos(&ob), vxlib::vec2i(1, 0));

    // The 3D point sets the height; only SetPos3 moves the tile with it.
    ob.tilex = ob.tiley = 9;
    // The tile was set to (9, 9), which matches no position used here, so any write to it would
    // show.
    Object_SetPoint3(&ob, vxlib::vec3f(4.5, 5.5, 0.5));
    EXPECT_EQ(ob.heightoff, 0);
    EXPECT_EQ(Object_GetTilePos(&ob), vxlib::vec2i(9, 9));
    Object_SetPos3(&ob, vxlib::vec3f(4.5, 5.5, 0.75));
    // The reverse of the reading formula: 0.75 * 2 - 1 = 0.5, which is 0x8000.
    EXPECT_EQ(ob.heightoff, 0x8000);
    EXPECT_EQ(Object_GetTilePos(&ob), vxlib::vec2i(4, 5));
    EXPECT_EQ(Object_GetPos3(&ob), vxlib::vec3f(4.5, 5.5, 0.75));
    Object_SetPos3(&ob, vxlib::vec3f(5.5, 6.5, 0.05));  // -0.9 of a tile, to the nearest unit
    // -0.9 * 65536 is -58982.4, and the nearest unit is -58982, or -0xE666. Rounding down would
    // give one less.
    EXPECT_EQ(ob.heightoff, -0xE666);
    EXPECT_EQ(Object_GetTilePos(&ob), vxlib::vec2i(5, 6));
}

// Makes a free-standing object that is in no level's list. It is zeroed first, and Object_SetPos()
// sets the tile along with the position, so distance tests can use either.
objstruct At(double x, double y, int angle = 0)
{
    objstruct ob{};
    Object_SetPos(&ob, vxlib::vec2f(x, y));
    ob.angle = int16_t(angle);
    return ob;
}

TEST(ObjectPos, AnglesDistancesAndSquares)
{
    // Angles run counterclockwise from east while y grows to the south, so a target with a smaller
    // y is at 90. The last row is one unit south of due east: just under 360, which is cut to 359
    // and never reaches 360. An object at the same spot gives 0.
    const objstruct from = At(10.5, 10.5);
    const struct {
        double x, y;
        int angle;
    } cases[] = {
        {20.5, 10.5, 0},   {10.5, 3.5, 90},  {2.5, 10.5, 180},  {10.5, 12.5, 270},
        {11.5, 9.5, 45},   {9.5, 9.5, 135},  {10.5, 10.5, 0},   {20.5, 10.5 + 1.0 / 65536, 359},
    };
    for (const auto& c : cases) {
        const objstruct to = At(c.x, c.y);
        EXPECT_EQ(Object_AngleTo(&from, &to), c.angle) << c.x << "," << c.y;
    }
    const objstruct east = At(14.5, 10.5), north = At(10.5, 7.5);
    EXPECT_EQ(Object_DirTo(&from, &east), vxlib::vec2f(1, 0));
    EXPECT_EQ(Object_DirTo(&from, &north), vxlib::vec2f(0, -1));
    EXPECT_EQ(Object_TileDist(&from, &east), 4);
    EXPECT_DOUBLE_EQ(Object_Dist(&from, &east), 4.0);
    // The squared distance is itself 16.16 fixed point: 4 tiles squared is 16, shifted up by 16.
    EXPECT_EQ(Object_DistSq(&from, &east), 16 << 16);
    // The distance north is exactly 3 tiles, 0x30000, so the radius has to be at least one unit
    // more to take it in.
    EXPECT_TRUE(Object_InSquareRadius(&from, &north, 0x30001));
    EXPECT_FALSE(Object_InSquareRadius(&from, &north, 0x30000));  // strictly inside
    EXPECT_DOUBLE_EQ(Object_Dist(&from, &from), 0.0);

    const objstruct off = At(11.0, 9.25);  // neither row nor column
    EXPECT_EQ(Object_DistSq(&from, &off), 0x4000 + 0x19000);  // 0.5^2 + 1.25^2 tiles
    // The radius is measured along each axis on its own. The larger gap is 1.25 tiles, 0x14000, so
    // 0x14001 is enough, though the straight distance is about 1.35 tiles and a circle of that
    // radius would leave the point out.
    EXPECT_TRUE(Object_InSquareRadius(&from, &off, 0x14001));
    EXPECT_FALSE(Object_InSquareRadius(&from, &off, 0x14000));
}

TEST(ObjectDirections, FacingAndTheTileInFront)
{
    // The rows sit on both sides of each change of quarter. 45, 135 and 225 belong to the quarter
    // they open, but 315 still faces south, so south spans 225 to 315, 91 degrees, and east has
    // 89.
    const struct {
        int angle;
        vxlib::Point2i step;
    } cases[] = {
        {0, vxlib::vec2i(1, 0)},    {44, vxlib::vec2i(1, 0)},   {45, vxlib::vec2i(0, -1)},
        {134, vxlib::vec2i(0, -1)}, {135, vxlib::vec2i(-1, 0)}, {224, vxlib::vec2i(-1, 0)},
        {225, vxlib::vec2i(0, 1)},  {315, vxlib::vec2i(0, 1)},  {316, vxlib::vec2i(1, 0)},
    };
    for (const auto& c : cases) {
        objstruct ob = At(5.5, 5.5, c.angle);
        EXPECT_EQ(Object_CardinalDirVec(&ob), c.step) << c.angle;
        // The tile faced is the object's own tile plus the step. The own tile itself must not
        // count, which the next check pins.
        EXPECT_TRUE(Object_CheckFacingPos(&ob, vxlib::vec_add(vxlib::vec2i(5, 5), c.step))) << c.angle;
        EXPECT_FALSE(Object_CheckFacingPos(&ob, vxlib::vec2i(5, 5))) << c.angle;
    }
    objstruct ob = At(5.5, 5.5, 90);
    // The cosine of 90 degrees does not come out as an exact zero in floating point, hence the
    // tolerance.
    EXPECT_NEAR(Object_GetDirVec(&ob).v[0], 0, 1e-12);
    EXPECT_NEAR(Object_GetDirVec(&ob).v[1], -1, 1e-12);  // north is up the map
    ob.angle = 180;
    EXPECT_EQ(Object_GetDirVec(&ob), vxlib::vec2f(-1, 0));
}

TEST(ObjectHitWalls, TwoDistinctTilesAtMost)
{
    objstruct ob{};
    Object_NewHitWall(&ob, 3, 4);
    // The same tile again must not use up the second place, or (5, 4) would find no room.
    Object_NewHitWall(&ob, 3, 4);
    Object_NewHitWall(&ob, 5, 4);
    // A third distinct tile is dropped; the first two stay as they were.
    Object_NewHitWall(&ob, 6, 4);
    // An ASSERT, because the next lines read hitWalls by index and mean nothing if fewer were
    // stored.
    ASSERT_EQ(ob.u.player.numHitWalls, 2);
    EXPECT_EQ(ob.u.player.hitWalls[0], vxlib::vec2i(3, 4));
    EXPECT_EQ(ob.u.player.hitWalls[1], vxlib::vec2i(5, 4));
    EXPECT_TRUE(Object_CheckHitWalls(&ob, vxlib::vec2i(5, 4)));
    EXPECT_FALSE(Object_CheckHitWalls(&ob, vxlib::vec2i(6, 4)));
    Object_ResetHitWalls(&ob);
    EXPECT_FALSE(Object_CheckHitWalls(&ob, vxlib::vec2i(3, 4)));
}

class FreeTiles : public testing::Test {
protected:
    void SetUp() override { playtest::ResetLevel(); }
    // Only actorat is marked, which is enough for the free-tile tests; no wall is put in the tile
    // map.
    static void Wall(int x, int y) { actorat[x][y] = ActorCell::Marker(1); }
};

TEST_F(FreeTiles, WallsAndDoorsAreNotFreeStaticsAndActorsAre)
{
    Wall(3, 3);
    // The 0x80 bit sets a door's marker apart from a wall's, and the rest of the value is the
    // door's number.
    actorat[4][3] = ActorCell::Marker(0x80 | 2);  // a door
    actorat[5][3] = ActorCell::Marker(127);       // a blocking static
    actorat[6][3] = ActorCell::Object(player);
    EXPECT_FALSE(CheckFreeTile(3, 3));
    EXPECT_FALSE(CheckFreeTile(4, 3));
    EXPECT_TRUE(CheckFreeTile(5, 3));
    EXPECT_TRUE(CheckFreeTile(6, 3));
    EXPECT_TRUE(CheckFreeTile(7, 3));
    // -1 and 64 lie just outside the 64-tile map and must be answered without reading the array
    // there.
    EXPECT_FALSE(CheckFreeTile(-1, 3));
    EXPECT_FALSE(CheckFreeTile(3, 64));
}

TEST_F(FreeTiles, TheNearestBlockIsTriedInOrder)
{
    // West and north halves of (10, 10): the block from (9, 9).
    const fixed x = (10 << 16) + 0x4000, y = (10 << 16) + 0x7FFF;
    // The order is row by row, west before east. The y used is 0x7FFF into the tile, the last unit
    // that still counts as the north half.
    const vxlib::Point2i order[4] = {vxlib::vec2i(9, 9), vxlib::vec2i(10, 9), vxlib::vec2i(9, 10),
                                     vxlib::vec2i(10, 10)};
    for (int free = 0; free < 4; ++free) {
        playtest::ResetLevel();
        // Walls off the first tiles in the order, so the next one must be chosen. With two walled,
        // (9, 9) and (10, 9), the answer is (9, 10).
        for (int i = 0; i < free; ++i)
            Wall(order[i].v[0], order[i].v[1]);
        // tx and ty go in as the current tile and are overwritten only when a free one is found.
        int tx = 10, ty = 10;
        ClosestFreeTile(x, y, tx, ty);
        EXPECT_EQ(vxlib::vec2i(tx, ty), order[free]) << free << " walled";
    }
    // All four walled: the tile stays.
    for (const auto& t : order)
        Wall(t.v[0], t.v[1]);
    int tx = 10, ty = 10;
    ClosestFreeTile(x, y, tx, ty);
    EXPECT_EQ(vxlib::vec2i(tx, ty), vxlib::vec2i(10, 10));
    // The east and south halves start the block at the tile itself.
    playtest::ResetLevel();
    tx = ty = 10;
    Wall(10, 10);
    // Exactly 0x8000, the centre, already counts as the east and south half. The block is then
    // (10, 10) to (11, 11), and with its first tile walled the next is (11, 10).
    ClosestFreeTile((10 << 16) + 0x8000, (10 << 16) + 0x8000, tx, ty);
    EXPECT_EQ(vxlib::vec2i(tx, ty), vxlib::vec2i(11, 10));
}

TEST_F(FreeTiles, OffTheMapIsNeverChosen)
{
    // At the map's corner the block reaches to -1: only (0, 0) is on the map.
    int tx = 0, ty = 0;
    // The position is in the west and north halves of (0, 0), so the block starts at (-1, -1).
    ClosestFreeTile(0x2000, 0x2000, tx, ty);
    EXPECT_EQ(vxlib::vec2i(tx, ty), vxlib::vec2i(0, 0));
    Wall(0, 0);
    tx = ty = 0;
    ClosestFreeTile(0x2000, 0x2000, tx, ty);
    EXPECT_EQ(vxlib::vec2i(tx, ty), vxlib::vec2i(0, 0)) << "nothing free: the tile stays";
    tx = ty = 63;
    Wall(63, 63);
    // The opposite corner: the block reaches to 64, and its only tile on the map is walled.
    ClosestFreeTile((63 << 16) + 0xC000, (63 << 16) + 0xC000, tx, ty);
    EXPECT_EQ(vxlib::vec2i(tx, ty), vxlib::vec2i(63, 63));
}

TEST_F(FreeTiles, SeekingSettlesOnAFreeTileCentre)
{
    Wall(10, 10);
    objtype ob{};
    ob.x = (10 << 16) + 0x9000;  // east and north halves: (10, 9) is the first free tile
    ob.y = (10 << 16) + 0x3000;
    ob.tilex = ob.tiley = 10;
    ob.heightoff = 0x1000;
    Object_SeekFreeTile(&ob, 0x800);
    // One call moves each axis by the step given: x goes from 0x9000 to 0x8800, toward the centre
    // at 0x8000.
    EXPECT_EQ(ob.x, (10 << 16) + 0x8800);
    EXPECT_EQ(ob.y, (10 << 16) + 0x2800);  // 0x800 toward (10, 9)'s centre
    // The height is level after a single call, though 0x1000 is two steps of 0x800.
    EXPECT_EQ(ob.heightoff, 0);
    // y still has 0xA800 to go, which is 21 steps of 0x800. The calls beyond that show that the
    // object stays put once it has arrived.
    for (int i = 0; i < 30; ++i)
        Object_SeekFreeTile(&ob, 0x800);
    EXPECT_EQ(ob.x, (10 << 16) + 0x8000);
    EXPECT_EQ(ob.y, (9 << 16) + 0x8000);
    EXPECT_EQ(Object_GetTilePos(&ob), vxlib::vec2i(10, 9));
}

TEST(ObjectUse, OncePerPressNearAndInFront)
{
    playtest::ResetLevel(20, 20);
    // The middle of the view reaches less than shootdelta to the side of centerx, so with 100 and
    // 20 a viewx of 110 is in and 120 is out.
    centerx = 100;
    shootdelta = 20;
    objtype corpse{};
    corpse.tilex = 21;
    corpse.tiley = 20;
    corpse.viewx = 110;
    buttonstate[bt_use] = true;
    buttonheld[bt_use] = false;
    // A use that succeeds sets buttonheld, which is why the next call fails and why the flag is
    // cleared by hand before the cases that follow.
    EXPECT_TRUE(Object_CheckUsed(&corpse));
    EXPECT_FALSE(Object_CheckUsed(&corpse)) << "the same press";
    buttonheld[bt_use] = false;
    corpse.viewx = 120;  // at the edge of the middle
    EXPECT_FALSE(Object_CheckUsed(&corpse));
    corpse.viewx = 100;
    corpse.tilex = 22;  // two tiles off
    EXPECT_FALSE(Object_CheckUsed(&corpse));
    // Refused tries do not consume the press, so another object could still answer it in the same
    // frame.
    EXPECT_FALSE(buttonheld[bt_use]);
    // The button state is global, so it is let go for the tests that come after.
    buttonstate[bt_use] = false;
}

TEST(ObjectPos, TheShooterOfAProjectileWhileItExists)
{
    playtest::ResetLevel();
    SpawnNewObj(5, 5, &s_dummyobj);
    // newobj has to be saved at once, since GetNewActor() points it at the projectile next.
    objtype* shooter = newobj;
    GetNewActor();
    objtype* proj = newobj;
    proj->projShooter = shooter->id;  // number + 1
    EXPECT_EQ(Object_ProjShooter(proj), shooter);
    RemoveObj(shooter);
    // The projectile still holds the old number; the lookup must notice that no object is there
    // now instead of returning the removed one.
    EXPECT_EQ(Object_ProjShooter(proj), nullptr);  // its slot is free
    // Numbers below and above the range of ids: 0 stands for no shooter, and MAXACTORS + 1 is one
    // past the highest. They must give null, not an index outside the object list.
    for (int bad : {0, -3, MAXACTORS + 1}) {
        proj->projShooter = bad;
        EXPECT_EQ(Object_ProjShooter(proj), nullptr) << bad;
    }
}

} // namespace
