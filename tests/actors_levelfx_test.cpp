// Two level-wide features. Blinking lights: the controller's choices (never
// two flickers in a row), its fades on whole milliseconds ending in the
// pattern's last state, and the shade scale and table made from the
// intensity. Flooded levels: half speed, the waves, floating statics and
// bodies rising to the surface.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "actors/tq_blinkinglights.h"
#include "actors/tq_objutil.h"
#include "engine/qe_rnd.h"
#include "play/tq_act1.h"
#include "play/tq_extrastate.h"
#include "play/tq_game.h"
#include "play/tq_stateindex.h"
#include "render/tq_vbuf.h"
#include "tests/play_fixture.h"

namespace {

// Tests the light controller by spawning it, stepping it with DoActor or calling its actions, then
// reading the intensity and the shade tables made from it. The water rules are called directly,
// with the level flags and the clock set by hand. In these tests bit 0x100 of ffDataTopRight
// switches the lights on and bit 0x80 floods the level. Flags, esWorld, the cached shade, the tic
// rate and the random index are globals, so SetUp gives them known values and TearDown restores
// the flags and the world state.
class LevelFx : public testing::Test {
protected:
    // Read while the fixture is being built, before a test can change the flags, so TearDown can
    // put the old value back.
    const int oldFlags = ffDataTopRight;

    void SetUp() override
    {
        playtest::EnsureShadeTables();
        playtest::ResetLevel(30, 30);
        esWorld = ExtraState::World();
        // No intensity gives shade -1, so the first update cannot take the tables for current and
        // has to build them.
        BlinkingLights::curMaxShade = -1;
        tics = 1;
        rndindex = 0;
    }
    void TearDown() override
    {
        ffDataTopRight = oldFlags;
        esWorld = ExtraState::World();
    }
    // Returns the global newobj, which the next spawn overwrites, so callers keep the pointer.
    static objtype* Controller()
    {
        BlinkingLights::spawnObject();
        return newobj;
    }
    // Knows a flicker by the first state of its pattern, so it is only meaningful in the frame in
    // which a pattern has just been chosen.
    static bool IsFlicker(const statetype* s) { return s == &BlinkingLights::s_pattern2_1 || s == &BlinkingLights::s_pattern3_1; }
};

// ---- Blinking lights ------------------------------------------------------------

TEST_F(LevelFx, OneControllerALevelWithTheFlagOnly)
{
    for (int flags : {0, 0x100}) {
        SCOPED_TRACE(flags);
        playtest::ResetLevel(30, 30);
        ffDataTopRight = flags;
        playtest::SetCode(1, 12, 12, 538);
        SpawnActorTile(12, 12, 538);  // one on the map
        SpawnActorTile(0, 0, 538);    // and the set-up's own
        int controllers = 0;
        for (objtype* ob = player->next; ob; ob = ob->next)
            controllers += ob->state == &BlinkingLights::s_idle;
        // Two spawns must still give one controller, and none without the flag.
        EXPECT_EQ(controllers, flags ? 1 : 0);
        if (flags) {
            const objtype* c = player->next;
            ASSERT_TRUE(c);
            EXPECT_EQ(c->obclass, inertobj);
            EXPECT_TRUE(c->flags & FL_NEVERMARK);
            EXPECT_FALSE(c->flags & FL_SHOOTABLE);
            EXPECT_GE(c->ticcount, 1);
            EXPECT_LE(c->ticcount, 60);
        }
    }
}

TEST_F(LevelFx, TwoFlickersNeverFollowEachOther)
{
    // Every random start: a long evening of choices.
    int flickers = 0, firstFlickers = 0;
    for (int start = 0; start < 256; start += 5) {
        // Forgets the last pattern of the previous run. Otherwise it could forbid a flicker as the
        // first choice of this one.
        esWorld = ExtraState::World();
        objtype* ob = Controller();
        // Set after the spawn, so that a draw made while spawning cannot shift the starting point.
        rndindex = start;
        const statetype* last = nullptr;
        bool first = true;
        for (int i = 0; i < 20000; ++i) {
            const statetype* was = ob->state;
            DoActor(ob);
            // A choice shows as the frame in which the controller leaves its idle state. Rests are
            // recorded in last as well, so a flicker, a rest and a flicker is allowed.
            if (was == &BlinkingLights::s_idle && ob->state != was) {
                if (first && IsFlicker(ob->state))
                    ++firstFlickers;
                first = false;
                ASSERT_FALSE(last && IsFlicker(last) && IsFlicker(ob->state)) << "start " << start;
                flickers += IsFlicker(ob->state);
                last = ob->state;
            }
            ASSERT_GE(BlinkingLights::intensity(), 0.0);
            ASSERT_LE(BlinkingLights::intensity(), 1.0);
        }
        RemoveObj(ob);
    }
    EXPECT_GT(flickers, 0);
    EXPECT_GT(firstFlickers, 0) << "a level may start with a flicker";
}

TEST_F(LevelFx, FadesRiseOnWholeMillisecondsIntoTheLastStateOfTheirPattern)
{
    const struct {
        statetype* fade;
        double from;
        statetype* end;
        double rate;
    } cases[] = {
        {&BlinkingLights::s_pattern2_3, BlinkingLights::darkLevel, &BlinkingLights::s_pattern2_4, 1.5},
        {&BlinkingLights::s_pattern3_3, BlinkingLights::dimLevel, &BlinkingLights::s_pattern3_4, 0.5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rate);
        objtype* ob = Controller();
        NewState(ob, c.fade);
        // Set after NewState, so the fade starts from this level whatever the state change did.
        BlinkingLights::intensity() = c.from;
        // A tic is 14 whole milliseconds (not 14.29).
        const double step = 0.014 * c.rate;
        int frames = 0;
        while (ob->state == c.fade && frames < 1000) {
            DoActor(ob);
            ++frames;
            // The frame that ends the fade is left out because its value is clamped to 1.0 and no
            // longer lies on the line.
            if (ob->state == c.fade) {
                ASSERT_NEAR(BlinkingLights::intensity(), c.from + frames * step, 1e-9);
            }
        }
        // The whole steps that fit below 1.0, and one more to pass it. From 0.15 at rate 1.5 a
        // step is 0.021, and 0.85 / 0.021 = 40.5 gives 41 frames. From 0.4 at rate 0.5 a step is
        // 0.007, and 0.6 / 0.007 = 85.7 gives 86.
        EXPECT_EQ(frames, int((1.0 - c.from) / step) + 1);
        EXPECT_EQ(ob->state, c.end);
        EXPECT_EQ(BlinkingLights::intensity(), 1.0) << "clamped";
        RemoveObj(ob);
    }
}

TEST_F(LevelFx, ChoicesAfterAFlickerAreRestsAndTheActionsSetTheLevels)
{
    objtype* ob = Controller();
    esWorld.blinkingLights.lastPatternNum = 0;  // a flicker
    for (int r = 0; r < 256; ++r) {
        rndindex = r;
        BlinkingLights::selectPattern(ob);
        // The length tells the rests from the flickers here: a rest lasts at least 100 tics.
        EXPECT_GE(ob->state->tictime, 100);
        // selectPattern stores its own choice, so the number is set to a flicker again before the
        // next draw: 0 in the first round, 1 after that.
        esWorld.blinkingLights.lastPatternNum = 1;
    }
    // A damaged saved game's choice counts as none.
    esWorld.blinkingLights.lastPatternNum = 1000;
    // Asks for a byte below 32, the first of eight equal shares: 31 * 8 / 256 is 0, while 32 * 8 /
    // 256 is 1.
    ASSERT_TRUE(playtest::NextRnd([](int b) { return b * 8 / 256 == 0; }));
    BlinkingLights::selectPattern(ob);
    EXPECT_EQ(ob->state, &BlinkingLights::s_pattern2_1);
    EXPECT_EQ(esWorld.blinkingLights.lastPatternNum, 0);

    BlinkingLights::dark(ob);
    EXPECT_EQ(BlinkingLights::intensity(), 0.15);
    BlinkingLights::dim(ob);
    EXPECT_EQ(BlinkingLights::intensity(), 0.4);
    BlinkingLights::bright(ob);
    EXPECT_EQ(BlinkingLights::intensity(), 1.0);
}

TEST_F(LevelFx, TheShadeScaleAndTableFollowTheIntensity)
{
    const struct {
        double intensity;
        // The intensity times 255, cut to a whole number: 0.15 * 255 = 38.25 gives 38. Intensities
        // outside 0 to 1 are clamped first.
        int maxShade;
    } cases[] = {{1.0, 255}, {0.4, 102}, {0.15, 38}, {-0.5, 0}, {7.0, 255}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.intensity);
        BlinkingLights::intensity() = c.intensity;
        const byte* scale = BlinkingLights::getShadeScale();
        const byte* table = BlinkingLights::getShadeTable();
        EXPECT_EQ(BlinkingLights::curMaxShade, c.maxShade);
        for (int s = 0; s < 256; ++s) {
            // At intensity 0.4, shade 200 becomes 200 * 102 / 255 = 80, and row 200 of the table
            // is then a copy of row 80 of the light table.
            ASSERT_EQ(scale[s], s * c.maxShade / 255);
            ASSERT_EQ(std::memcmp(table + s * 256, VBufLightTable[s * c.maxShade / 255], 256), 0);
        }
        if (c.maxShade == 255) {
            for (int s = 0; s < 256; ++s)
                ASSERT_EQ(scale[s], s) << "identity";
            EXPECT_EQ(std::memcmp(table, VBufLightTable, sizeof VBufLightTable), 0);
        }
    }

    // The same shade again builds nothing: a mark in the table stays.
    BlinkingLights::intensity() = 0.4;
    BlinkingLights::updateMaxShade();
    // Flipping all the bits makes sure the mark differs from what a rebuild would write.
    BlinkingLights::shadeTable[3][3] ^= 0xFF;
    const byte marked = BlinkingLights::shadeTable[3][3];
    BlinkingLights::intensity() = 0.4001;  // still shade 102
    BlinkingLights::updateMaxShade();
    EXPECT_EQ(BlinkingLights::shadeTable[3][3], marked);
    // 0.5 gives shade 127, so the table is rebuilt. Row 3 comes from light table row 1 both at 102
    // (306 / 255) and at 127 (381 / 255), so the old byte returns and the mark is gone.
    BlinkingLights::intensity() = 0.5;
    BlinkingLights::updateMaxShade();
    EXPECT_NE(BlinkingLights::shadeTable[3][3], marked);
}

// ---- Flooded levels ----------------------------------------------------------------

TEST_F(LevelFx, HalfSpeedOnlyUnderWater)
{
    // The half is rounded towards zero: -3 gives -1, where a right shift would give -2, so both
    // directions are slowed alike.
    const struct {
        int flags, amount, speed;
    } cases[] = {{0x80, 3, 1}, {0x80, -3, -1}, {0x80, 0x3000, 0x1800}, {0x100, 3, 3}, {0, -3, -3}};
    for (const auto& c : cases) {
        ffDataTopRight = c.flags;
        EXPECT_EQ(SunkFloor::moveSpeed(c.amount), c.speed) << c.flags << " " << c.amount;
    }
}

TEST_F(LevelFx, TheWavesRunAcrossTheMapWithTheClock)
{
    const int period = 140;  // two seconds of tics
    const struct {
        int32_t time;
        // The rows fit 0.2 - 0.05 * sin(turns), with turns = time / 140 + (|x| + |y|) / 4. At time
        // 0, (1, 0) and (-0.5, 0.5) are both a quarter turn on, which gives 0.15.
        double x, y, height;
    } cases[] = {
        {0, 0, 0, 0.2},
        {period / 4, 0, 0, 0.15},
        {period / 2, 0, 0, 0.2},
        {3 * period / 4, 0, 0, 0.25},
        {period, 0, 0, 0.2},
        {0, 1, 0, 0.15},     // a quarter wavelength on
        {0, -0.5, 0.5, 0.15},
        {0, 2, 2, 0.2},      // a whole wavelength
        {-period / 4, 0, 0, 0.25},
    };
    for (const auto& c : cases) {
        gamestate.TimeCount = c.time;
        EXPECT_NEAR(SunkFloor::computeSineHeight(vxlib::vec2f(c.x, c.y)), c.height, 1e-9)
            << c.time << " at " << c.x << "," << c.y;
    }
}

TEST_F(LevelFx, ItemsFloatBlockingStaticsAndSceneryDoNot)
{
    // Rows of the kinds: 25 first-aid kit (an item), 1 a block, 0 scenery.
    const struct {
        int kind;
        bool floats;
    } cases[] = {{25, true}, {20, true}, {1, false}, {0, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        InitStaticList();
        SpawnStatic(10, 10, c.kind);
        // laststatobj points one past the last static, so the one just spawned is the entry before
        // it.
        EXPECT_EQ(SunkFloor::statObjIsFree(int(laststatobj - 1 - statobjlist)), c.floats);
    }
    // Indexes just outside the list are answered with false.
    EXPECT_FALSE(SunkFloor::statObjIsFree(-1));
    EXPECT_FALSE(SunkFloor::statObjIsFree(MAXSTATS));
}

TEST_F(LevelFx, BodiesRiseToTheSurfaceAndBobThere)
{
    GetNewActor();
    objtype* body = newobj;
    body->x = body->y = (20 << 16) + 0x8000;
    body->heightoff = 0;  // z 0.5, the normal height
    gamestate.TimeCount = 0;

    ffDataTopRight = 0;
    SunkFloor::rise(body);
    EXPECT_FALSE(body->flags & FL_FLOAT);
    EXPECT_EQ(body->heightoff, 0) << "a dry level keeps the dead down";
    // The flag is forced on to show that it is not enough: without water the offset stays 0. The
    // flooded case below clears it again to show the reverse.
    body->flags |= FL_FLOAT;
    EXPECT_EQ(SunkFloor::computeObjectHeight(body), 0);

    ffDataTopRight = 0x80;
    body->flags &= ~FL_FLOAT;
    EXPECT_EQ(SunkFloor::computeObjectHeight(body), 0) << "not floating yet";
    tics = 7;  // a tenth of a second a frame
    std::vector<double> heights;
    // Each call lifts the body by 0.01, and entry i holds the height after i + 1 calls. From 0.5
    // it reaches 0.8 at entry 29, and the 20 frames left show that it stops there.
    for (int i = 0; i < 50; ++i) {
        SunkFloor::rise(body);
        heights.push_back(Object_GetPos3(body).v[2]);
    }
    EXPECT_TRUE(body->flags & FL_FLOAT);
    EXPECT_NEAR(heights[0], 0.51, 1e-4);
    EXPECT_NEAR(heights[9], 0.6, 1e-4);
    EXPECT_NEAR(heights[29], 0.8, 5e-4);
    EXPECT_NEAR(heights.back(), 0.8, 5e-4) << "and stays at the surface";
    // Floating: the wave at its place less the water's depth.
    const double wave = SunkFloor::computeSineHeight(vxlib::vec2f(20.5, 20.5));
    // The wave lies between 0.15 and 0.25, so the offset lies between -0.15 and -0.05. Here 20.5 +
    // 20.5 = 41 tiles is 10.25 wavelengths, the lowest point, which is why the bounds below need
    // their small slack.
    EXPECT_NEAR(SunkFloor::computeObjectHeight(body), wave - 0.3, 1e-9);
    EXPECT_GE(SunkFloor::computeObjectHeight(body), -0.15 - 1e-9);
    EXPECT_LE(SunkFloor::computeObjectHeight(body), -0.05 + 1e-9);
}

} // namespace
