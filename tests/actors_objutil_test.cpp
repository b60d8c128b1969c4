// Positions of an object in tile units, directions and distances between
// objects, and the shooter of a projectile.
#include <gtest/gtest.h>

#include "actors/tq_act2.h"
#include "play/tq_state.h"
#include "tests/play_fixture.h"

namespace {

TEST(ObjectPos, TileUnitsAndHeight)
{
    objstruct ob{};
    ob.x = 0x28000;
    ob.y = 0x34000;
    ob.tilex = 2;
    ob.tiley = 3;
    EXPECT_EQ(Object_GetPos(&ob), vxlib::vec2f(2.5, 3.25));
    EXPECT_EQ(Object_GetTilePos(&ob), vxlib::vec2i(2, 3));
    struct Case {
        fixed heightoff;
        double z;
    };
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
    Object_SetPos(&ob, vxlib::vec2f(1.00001, 1.0 + 0.5 / 65536));
    EXPECT_EQ(ob.x, 0x10001);
    EXPECT_EQ(ob.y, 0x10001);

    // A point with z: heightoff from the height, the tile only with SetPos3.
    Object_SetPoint3(&ob, vxlib::vec3f(5.5, 6.5, 0.5));
    EXPECT_EQ(ob.heightoff, 0);
    EXPECT_EQ(Object_GetTilePos(&ob), vxlib::vec2i(1, 1));
    Object_SetPos3(&ob, vxlib::vec3f(5.5, 6.5, 0.05));
    EXPECT_EQ(ob.heightoff, -0xE666);
    EXPECT_EQ(Object_GetTilePos(&ob), vxlib::vec2i(5, 6));
}

TEST(ObjectPos, AnglesDistancesAndSquares)
{
    objstruct a{}, b{};
    Object_SetPos(&a, vxlib::vec2f(10.5, 10.5));
    const struct {
        double x, y;
        int angle;
    } cases[] = {{12.5, 10.5, 0}, {10.5, 8.5, 90}, {8.5, 10.5, 180}, {10.5, 12.5, 270}, {11.5, 9.5, 45},
                 {20.5, 10.5 + 1.0 / 65536, 359}, {10.5, 10.5, 0}};
    for (const auto& c : cases) {
        Object_SetPos(&b, vxlib::vec2f(c.x, c.y));
        EXPECT_EQ(Object_AngleTo(&a, &b), c.angle) << c.x << "," << c.y;
    }
    Object_SetPos(&b, vxlib::vec2f(11.0, 9.25));
    EXPECT_EQ(Object_DistSq(&a, &b), 0x4000 + 0x19000);  // 0.5^2 + 1.25^2 tiles
    EXPECT_TRUE(Object_InSquareRadius(&a, &b, 0x14001));
    EXPECT_FALSE(Object_InSquareRadius(&a, &b, 0x14000));  // strictly inside
}

TEST(ObjectPos, TheShooterOfAProjectileWhileItExists)
{
    playtest::ResetLevel();
    GetNewActor();
    objtype* shooter = newobj;
    GetNewActor();
    objtype* proj = newobj;
    proj->projShooter = shooter->id;
    EXPECT_EQ(Object_ProjShooter(proj), shooter);
    shooter->state = &s_dummyobj;
    RemoveObj(shooter);
    EXPECT_EQ(Object_ProjShooter(proj), nullptr);  // its slot is free
    for (int bad : {0, -3, MAXACTORS + 1}) {
        proj->projShooter = bad;
        EXPECT_EQ(Object_ProjShooter(proj), nullptr) << bad;
    }
}

} // namespace
