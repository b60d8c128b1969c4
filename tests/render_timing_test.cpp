#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "engine/tq_params.h"
#include "play/tq_act1.h"
#include "play/tq_gamestate.h"
#include "play/tq_play.h"
#include "play/tq_state.h"
#include "render/tq_draw.h"
#include "tests/support/test_env.h"

namespace {

class Timing : public testing::Test {
protected:
    void SetUp() override
    {
        param_autoplay = false;
        brakticrate = 0;
        testenv::Clock().now = 1000;
        testenv::Clock().slept = 0;
        ResetTicClock();
    }
    void TearDown() override { param_autoplay = false; }
};

TEST_F(Timing, TicsPerFrameFromOneToTen)
{
    struct Case {
        uint32_t frameMs;
        int tics;
        int32_t advance;  // of lasttimecount, uncapped
    };
    // At 7 tics per 100 ms a tic is 14.3 ms.
    const Case cases[] = {{15, 1, 1}, {29, 2, 2}, {100, 7, 7}, {143, 10, 10}, {500, 10, 35}, {60000, 10, 4200}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.frameMs);
        const int32_t before = lasttimecount;
        testenv::Clock().advance(c.frameMs);
        const uint64_t slept = testenv::Clock().slept;
        CalcTics();
        EXPECT_EQ(tics, c.tics);
        EXPECT_EQ(lasttimecount - before, c.advance);
        EXPECT_EQ(testenv::Clock().slept, slept);  // a frame with work never sleeps
    }
}

TEST_F(Timing, NoTicPassedSleepsUntilTheNextOne)
{
    // lasttimecount is 70 (1000 ms); tic 71 begins at 7100 / 7 = 1014.3 ms.
    testenv::Clock().advance(5);
    CalcTics();
    EXPECT_EQ(tics, 1);
    EXPECT_EQ(testenv::Clock().slept, 10u);  // the refinement left the whole wait unused
    EXPECT_EQ(CurrentTicCount(), 71);        // woken inside the new tic, not before it
    EXPECT_EQ(lasttimecount, 71);
    // A second call within the same tic waits for the next one again.
    CalcTics();
    EXPECT_EQ(tics, 1);
    EXPECT_EQ(lasttimecount, 72);
    EXPECT_EQ(testenv::Clock().now, 1029u);  // 7200 / 7, rounded up
}

// Lightmap refinement that spends `spend` ms of each budget it is given.
struct Refinement {
    static inline std::vector<int> budgets;
    static inline int spend = 0;
    static int Run(int ms)
    {
        budgets.push_back(ms);
        const int used = std::min(spend, ms);
        testenv::Clock().advance(used);
        return ms - used;
    }
};

TEST_F(Timing, RefinementGetsTheIdleWaitOrAFixedSlice)
{
    Refinement::budgets.clear();
    Refinement::spend = 4;
    ticseam::SetRefine(Refinement::Run);

    // Idle: the 10 ms until tic 71 go to refinement, which spends 4 of them;
    // only the other 6 are slept, and the frame still wakes inside tic 71.
    testenv::Clock().advance(5);
    CalcTics();
    EXPECT_EQ(tics, 1);
    EXPECT_EQ(testenv::Clock().slept, 6u);
    EXPECT_EQ(CurrentTicCount(), 71);

    // Frames with tics to run: 100 / rate ms, 14 at the default rate and 7
    // under automatic play, and no sleep.
    testenv::Clock().advance(40);
    CalcTics();
    param_autoplay = true;
    ResetTicClock();
    testenv::Clock().advance(40);
    CalcTics();
    ticseam::SetRefine(nullptr);

    EXPECT_EQ(Refinement::budgets, (std::vector<int>{10, 14, 7}));
    EXPECT_EQ(testenv::Clock().slept, 6u);
}

TEST_F(Timing, RateIs14UnderAutomaticPlayWhateverTheSetting)
{
    EXPECT_EQ(GetBrakTicRate(), 7);
    brakticrate = 3;
    EXPECT_EQ(GetBrakTicRate(), 3);
    param_autoplay = true;
    EXPECT_EQ(GetBrakTicRate(), 14);
    ResetTicClock();
    testenv::Clock().advance(100);
    CalcTics();
    EXPECT_EQ(tics, 10);
    EXPECT_EQ(lasttimecount, (1100 * 14) / 100);
}

TEST_F(Timing, ARestartedClockAndAFarFutureCountNeverHang)
{
    // A tic count far behind the clock (after three and a half days the old
    // (lasttimecount + 1) * 100 left 32 bits): the frame runs at once.
    testenv::Clock().now = 4u * 24 * 3600 * 1000 + 5;
    lasttimecount = CurrentTicCount();
    CalcTics();
    EXPECT_EQ(tics, 1);
    EXPECT_LE(testenv::Clock().slept, 15u);

    // A count ahead of the clock (the clock restarted): counting starts again
    // from the clock, and no more than one tic is waited.
    testenv::Clock().slept = 0;
    lasttimecount = INT32_MAX - 5;
    CalcTics();
    EXPECT_EQ(tics, 1);
    EXPECT_LE(testenv::Clock().slept, 15u);
}

TEST_F(Timing, DelaySleepsWholeTicsOnly)
{
    const struct {
        int tics;
        uint64_t ms;
    } cases[] = {{-3, 0}, {0, 0}, {1, 14}, {7, 100}, {70, 1000}};
    for (const auto& c : cases) {
        testenv::Clock().slept = 0;
        Delay(c.tics);
        EXPECT_EQ(testenv::Clock().slept, c.ms) << c.tics;
    }
}

class Rescale : public testing::Test {
protected:
    void SetUp() override
    {
        InitActorList();
        InitDoorList();
        InitStaticList();
        gamestate.ticscale = 5;
    }
    objtype* Actor(int16_t ticcount, int32_t statetics, int16_t scale)
    {
        GetNewActor();
        newobj->ticcount = ticcount;
        newobj->statetics = statetics;
        newobj->ticscale = scale;
        return newobj;
    }
};

TEST_F(Rescale, ObjectsDoorsAndStaticsTakeTheNewScale)
{
    player->ticscale = 5;
    objtype* raised = Actor(3, 7, 5);     // 3 / 5 * 1 = 0, raised to 1
    objtype* waiting = Actor(0, 12, 5);   // a 0-tic state keeps 0
    objtype* longer = Actor(50, 55, 5);
    objtype* unset = Actor(4, 9, 0);      // an old scale of 0 counts as 1
    objtype* same = Actor(6, 6, 1);
    doorobjlist[0].ticcount = 50;
    doornum = 1;
    statobj_t* s = laststatobj++;
    *s = statobj_t{};
    s->shapenum = 2;
    s->anim.tics = 35;

    ScaleTime(1);
    EXPECT_EQ(raised->ticcount, 1);
    EXPECT_EQ(raised->statetics, 1);
    EXPECT_EQ(waiting->ticcount, 0);
    EXPECT_EQ(waiting->statetics, 2);
    EXPECT_EQ(longer->ticcount, 10);
    EXPECT_EQ(longer->statetics, 11);
    EXPECT_EQ(unset->ticcount, 4);
    EXPECT_EQ(unset->statetics, 9);
    EXPECT_EQ(unset->ticscale, 1);
    EXPECT_EQ(same->ticcount, 6);
    EXPECT_EQ(doorobjlist[0].ticcount, 10);
    EXPECT_EQ(s->anim.tics, 7);
    EXPECT_EQ(gamestate.ticscale, 1);

    // The scale already in force changes nothing.
    ScaleTime(1);
    EXPECT_EQ(longer->ticcount, 10);
    EXPECT_EQ(doorobjlist[0].ticcount, 10);

    // Back to slow motion: durations stretch; a global scale of 0 counts as 1.
    gamestate.ticscale = 0;
    ScaleTime(5);
    EXPECT_EQ(longer->ticcount, 50);
    EXPECT_EQ(doorobjlist[0].ticcount, 50);
}

} // namespace
