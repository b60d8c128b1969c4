#include <gtest/gtest.h>

#include "render/tq_draw.h"
#include "render/tq_math.h"
#include "vxlib/vx_fixed.h"
#include "tests/render_scene.h"

namespace {

class View : public testing::Test {
protected:
    objtype ob{};
    statetype state{};

    void SetUp() override
    {
        rendertest::OpenScreen(320, 200);
        NewViewSize(21);
        InitActorList();
        // Looking east from the origin.
        viewx = viewy = 0;
        viewcos = 0x10000;
        viewsin = 0;
        ob = objtype{};
        state = statetype{};
        ob.state = &state;
    }
    // An object `ahead` units in front of the view point (its quarter-tile
    // size included) and `side` units to the south.
    void Place(fixed ahead, fixed side)
    {
        ob.x = ahead + 0x4000;
        ob.y = side;
    }
};

TEST_F(View, ViewPointLiesFocalLengthBehindTheCamera)
{
    player->x = 10 << 16;
    player->y = 32 << 16;
    struct Case {
        int fineangle;
        fixed dx, dy;
        int16_t angle;
    };
    const Case cases[] = {{0, -0x5700, 0, 0}, {900, 0, 0x5700, 900}, {1800, 0x5700, 0, 1800},
                          {4500, 0, 0x5700, 900}, {-900, 0, -0x5700, 2700}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fineangle);
        player->fineangle = static_cast<int16_t>(c.fineangle);
        CalcViewVariables();
        EXPECT_EQ(viewangle, c.angle);
        EXPECT_NEAR(viewx - player->x, c.dx, 1);
        EXPECT_NEAR(viewy - player->y, c.dy, 1);
        EXPECT_EQ(focaltx, viewx >> 16);
        EXPECT_EQ(viewtx, 10);
    }
}

TEST_F(View, TooNearStopsAt22527)
{
    ob.viewx = 1234;
    Place(22527, 0);
    TransformActor(&ob);
    EXPECT_EQ(ob.transx, 22527);
    EXPECT_EQ(ob.viewheight, 0);
    EXPECT_EQ(ob.viewx, 1234);
    Place(22528, 0x800);
    TransformActor(&ob);
    EXPECT_EQ(ob.viewheight, heightnumerator / 88);
    EXPECT_EQ(ob.viewx, centerx + 0x800 * scale / 22528);
    // Its own size is taken off the depth when it has one.
    ob.actorsize = 0x2000;
    ob.x = 0x10000;
    TransformActor(&ob);
    EXPECT_EQ(ob.transx, 0x10000 - 0x2000);
}

TEST_F(View, FarToTheSideAtAWideViewDoesNotOverflow)
{
    rendertest::OpenScreen(1920, 1200);
    NewViewSize(21);
    ASSERT_GT(int64_t(40 << 16) * scale, INT32_MAX);
    Place(30 << 16, 40 << 16);
    TransformActor(&ob);
    EXPECT_EQ(ob.viewx, centerx + int64_t(40 << 16) * scale / (30 << 16));
    // Beyond 16 bits the column stays at the edge of the range on its side.
    Place(22528, -(40 << 16));
    TransformActor(&ob);
    EXPECT_EQ(ob.viewx, INT16_MIN);
    short dispx = 0, dispheight = 0;
    TransformTile(30, 40, &dispx, &dispheight);
    EXPECT_EQ(dispx, centerx + (int64_t(40 << 16) + 0x8000) * scale / ((30 << 16) + 0x8000 - 0x2000));
    rendertest::OpenScreen(320, 200);
}

TEST_F(View, TileWithinTouchingDistance)
{
    struct Case {
        int tx, ty;
        bool touching;
    };
    // The view point sits on the west edge of tile (0, 0), looking east: its
    // centre is within reach, the tiles beyond and beside it are not.
    viewy = 0x8000;
    const Case cases[] = {{0, 0, true}, {1, 0, false}, {0, -1, false}, {0, 1, false}, {-1, 0, false}};
    for (const Case& c : cases) {
        short dispx = -7, dispheight = -7;
        EXPECT_EQ(TransformTile(c.tx, c.ty, &dispx, &dispheight), c.touching) << c.tx << "," << c.ty;
    }
}

TEST_F(View, RotationFrameFacingTheCamera)
{
    struct Case {
        dirtype dir;
        int viewxOffset;  // columns left of centre: seen at a bearing of offset / 8 degrees
        int frame;
    };
    const Case cases[] = {
        {east, 0, 4},   // walking away: its back
        {west, 0, 0},   // walking toward the camera: its front
        {north, 0, 2},  {south, 0, 6},
        {west, 184, 1}, // far to the left the bearing of 23 degrees turns it a frame
        {dirtype(99), 0, 4},  // a damaged direction counts as none (360)
    };
    camobj->angle = 0;
    for (const Case& c : cases) {
        ob.dir = c.dir;
        ob.viewx = static_cast<int16_t>(centerx - c.viewxOffset);
        EXPECT_EQ(CalcRotate(&ob), c.frame) << int(c.dir) << " at " << c.viewxOffset;
    }
    // A state that lets the object face any angle uses its own.
    state.flags = FL_ANYANGLE;
    ob.viewx = static_cast<int16_t>(centerx);
    ob.angle = 180;
    EXPECT_EQ(CalcRotate(&ob), 0);
    // Pain states show one frame whatever the angles.
    state.rotate = 2;
    for (int a : {0, 90, 200})
        EXPECT_EQ((ob.angle = static_cast<int16_t>(a), CalcRotate(&ob)), 0);
}

} // namespace

namespace {

TEST(Distance, ExactAlongAnAxisElseTheFixedPointRoot)
{
    constexpr fixed one = 1 << 16;
    EXPECT_EQ(Math_Distance2(0, 0, 0, 0), 0);
    EXPECT_EQ(Math_Distance2(0, 0, 3 * one, 0), 3 * one);
    EXPECT_EQ(Math_Distance2(0, 5 * one + 7, 0, -2 * one), 7 * one + 7);
    EXPECT_EQ(Math_Distance2(0, 0, 3 * one, 4 * one), fixedpt_sqrt(25 * one));
    EXPECT_EQ(Math_Distance2(3 * one, 4 * one, 0, 0), Math_Distance2(0, 0, 3 * one, 4 * one));
}

} // namespace
