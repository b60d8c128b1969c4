/*
 * Checks the view geometry and the lookup tables that the renderer takes from globals. The view
 * tests open a window first, because the rectangle is fitted to its size, then request a view size
 * and compare the rectangle, projection values and column angles. The table tests call BuildTables
 * and SetupWalls and compare chosen entries with exact values, allowing slack only where rounding
 * needs it.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/qe_vl.h"
#include "engine/tq_params.h"
#include "engine/tq_view.h"
#include "play/tq_gamestate.h"
#include "tests/support/test_env.h"

namespace {

void OpenScreen(int w, int h)
{
    if (!SDL_WasInit(SDL_INIT_VIDEO)) {
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    }
    // VL_SetVGAPlaneMode takes no arguments and works from these globals, so they have to be set
    // before the call.
    fullscreen = false;
    screen.w = w;
    screen.h = h;
    screen.bits = 8;
    VL_SetVGAPlaneMode();
}

// The expected view rectangle in window pixels. Size 19 is 19 * 32 = 608 wide and half as high;
// with 80 of the 400 lines kept free, it starts at y = (320 - 304) / 2 = 8.
struct SizeCase {
    int size;
    int width, height, x, y;
};

class ViewSize : public testing::TestWithParam<SizeCase> {
protected:
    void SetUp() override { OpenScreen(640, 400); }
};

TEST_P(ViewSize, RectangleAndProjectionAt640x400)
{
    const SizeCase c = GetParam();
    NewViewSize(c.size);
    EXPECT_EQ(viewsize, c.size);
    EXPECT_EQ(viewwidth, c.width);
    EXPECT_EQ(viewheight, c.height);
    EXPECT_EQ(viewscreenx, c.x);
    EXPECT_EQ(viewscreeny, c.y);
    EXPECT_EQ(centerx, c.width / 2 - 1);
    EXPECT_EQ(shootdelta, c.width / 10);
    EXPECT_EQ(focallength, 0x5700);
    // (width / 2) * (0x5700 + 0x5800) / 32768, truncated; then << 10.
    EXPECT_EQ(scale, static_cast<fixed>(c.width / 2 * 44800.0 / 32768));
    // At width 608 the scale is 304 * 44800 / 32768 = 415.625, cut to 415, which makes this
    // 424960.
    EXPECT_EQ(heightnumerator, scale * 1024);

    // Symmetric about the middle, positive on the left, shrinking toward the centre.
    const int half = viewwidth / 2;
    // An even width has no single middle column, so both columns beside the middle hold angle 0.
    EXPECT_EQ(pixelangle[half - 1], 0);
    EXPECT_EQ(pixelangle[half], 0);
    EXPECT_GT(pixelangle[half - 2], 0);
    EXPECT_LT(pixelangle[half - 2], 10);
    for (int i = 0; i < half; i++) {
        ASSERT_EQ(pixelangle[half - 1 - i], -pixelangle[half + i]) << i;
        // Compares each column with its right neighbour inside the left half; at i = 0 that
        // neighbour would already lie across the middle.
        if (i > 0) {
            ASSERT_GE(pixelangle[half - 1 - i], pixelangle[half - i]) << i;
        }
    }
    // The edge column sits at about atan(0.73) = 36 degrees.
    const double t = ((half - 1) * 65536 / viewwidth) / 44800.0;
    // Angles are in tenths of a degree, and 572.9578 of these make a radian. At width 640, t is
    // about 0.729 and the edge about 361.
    EXPECT_NEAR(pixelangle[0], std::atan(t) * 572.9578, 1.0);
}

INSTANTIATE_TEST_SUITE_P(Sizes, ViewSize,
                         testing::Values(SizeCase{19, 608, 304, 16, 8}, SizeCase{20, 640, 320, 0, 0},
                                         SizeCase{21, 640, 400, 0, 0}, SizeCase{4, 128, 64, 256, 128}),
                         [](const testing::TestParamInfo<SizeCase>& info) {
                             return "size" + std::to_string(info.param.size);
                         });

TEST(ViewRect, OddSizesRoundDownAndStayOnTheScreen)
{
    OpenScreen(960, 600);
    // The width drops to a multiple of 16 (43 * 16 = 688) and the height to an even number.
    SetViewSize(700, 301);
    EXPECT_EQ(viewwidth, 688);
    EXPECT_EQ(viewheight, 300);
    EXPECT_EQ(viewscreenx, (960 - 688) / 2);
    EXPECT_EQ(viewscreeny, (600 - 120 - 300) / 2);

    // A size past the window (a damaged configuration) is held to the window.
    SetViewSize(5000, 5000);
    EXPECT_EQ(viewwidth, 960);
    EXPECT_EQ(viewheight, 600);
}

TEST(ViewRect, ShowViewSizeLeavesTheViewAndCinematicCoversTheWidth)
{
    OpenScreen(640, 400);
    NewViewSize(19);
    ShowViewSize(12);
    // Every value the view set-up writes is back at size 19, not the previewed 12.
    EXPECT_EQ(viewsize, 19);
    EXPECT_EQ(viewwidth, 608);
    EXPECT_EQ(viewheight, 304);
    EXPECT_EQ(centerx, 303);
    EXPECT_EQ(shootdelta, 60);
    EXPECT_EQ(viewscreenx, 16);
    EXPECT_EQ(viewscreeny, 8);

    SetCinematicView();
    EXPECT_EQ(gamestate.oldviewsize, 19);  // where the cinematic view returns to
    EXPECT_EQ(viewsize, 22);
    EXPECT_EQ(viewwidth, 640);
    EXPECT_EQ(viewheight, 320);
    EXPECT_EQ(centerx, 319);
    EXPECT_EQ(shootdelta, 64);
    EXPECT_EQ(viewscreenx, 0);
    // The cinematic view is centred in the full height, (400 - 320) / 2 = 40, with no lines kept
    // free below it as at size 20, where y is 0.
    EXPECT_EQ(viewscreeny, 40);
    EXPECT_EQ(pixelangle[319], 0);
}

TEST(ViewTables, SinesTangentsAndWalls)
{
    BuildTables();
    // Values are 16.16 fixed point, so 65536 is 1.0. The plain tables are indexed in degrees and
    // the fine ones in tenths, which puts 90 degrees at 90 and at 900.
    struct Spot {
        const fixed* table;
        int index;
        fixed value;
        fixed slack;  // what the single-precision accumulator may leave
    };
    const Spot spots[] = {
        {sintable, 0, 0, 0},          {sintable, 90, 65536, 0},     {sintable, 270, -65536, 0},
        {sintable, 30, 32768, 1},     {sintable, 180, 0, 0},        {sintable, 360, 0, 0},
        {costable, 0, 65536, 0},      {costable, 60, 32768, 1},     {sintable, 449, 65526, 1},
        {finesintable, 900, 65536, 0}, {finesintable, 2700, -65536, 0}, {finesintable, 300, 32768, 2},
        {finecostable, 0, 65536, 0},  {finesintable, 4499, 65535, 1},
    };
    for (const Spot& s : spots)
        EXPECT_NEAR(s.table[s.index], s.value, s.slack) << "index " << s.index;
    for (int i = 0; i < 90; i++) {
        ASSERT_EQ(sintable[180 + i], -sintable[i]);
        ASSERT_EQ(sintable[360 + i], sintable[i]);
        ASSERT_EQ(sintable[180 - i], sintable[i]);
    }
    for (int i = 0; i < 900; i++)
        ASSERT_EQ(finesintable[1800 + i], -finesintable[i]);

    // tan of 0.05 degree and its reciprocal at the far end.
    EXPECT_EQ(finetangent[0], static_cast<int32_t>(std::tan(0.5 / 572.9578) * 65536));
    EXPECT_EQ(finetangent[899], static_cast<int32_t>(65536 / std::tan(0.5 / 572.9578)));
    // Either side of 45 degrees, each the reciprocal of the other.
    EXPECT_LT(finetangent[449], 65536);
    EXPECT_GT(finetangent[450], 65536);
    // Entries stand for the middle of a tenth, here 44.95 and 45.05 degrees, whose tangents
    // multiply to 1. Cutting each to an integer loses under one unit, so the product may miss by
    // about 2 * 65536.
    EXPECT_NEAR(double(finetangent[449]) * finetangent[450], 65536.0 * 65536.0, 65536.0 * 2);

    SetupWalls();
    EXPECT_EQ(horizwall[0], 0);
    EXPECT_EQ(vertwall[0], 0);
    EXPECT_EQ(horizwall[1], 0);
    EXPECT_EQ(vertwall[1], 1);
    // From 1 on, wall n uses the pair 2n - 2 and 2n - 1, so 128 gives 254 and 255; entry 0 stays 0
    // in both tables.
    EXPECT_EQ(horizwall[128], 254);
    EXPECT_EQ(vertwall[128], 255);
}

} // namespace
