// Search lights and the camp alert: a light follows the path arrows with its
// light, trips the alert on a player nearer than 1.1 tiles, and goes (light
// and all, the mark on its spawn tile with it) on the frame after the alert
// is tripped or disarmed; the alarm sounds once; area 0 disarms only an
// alert not yet tripped.
#include <gtest/gtest.h>

#include <SDL_mixer.h>

#include "actors/tq_spotlight.h"
#include "lighting/lt_lights.h"
#include "play/tq_extrastate.h"
#include "play/tq_game.h"
#include "tests/digi_fixture.h"
#include "tests/play_fixture.h"

namespace {

class Camp : public testing::Test {
protected:
    digitest::PausedMixer mixer;

    void SetUp() override
    {
        ASSERT_TRUE(mixer.StartWith(kSounds));
        playtest::ResetLevel(40, 40);
        esWorld = ExtraState::World();
        tics = 1;
    }
    void TearDown() override
    {
        esWorld = ExtraState::World();
        mixer.Stop();
    }
    static constexpr soundnames kSounds[] = {CAMPALERTSND};

    // A light from map code 433 + dir on (x, y), as the level set-up places it.
    static objtype* Light(int x, int y, int dir)
    {
        playtest::SetCode(1, x, y, 433 + dir);
        SpawnActorTile(x, y, 433 + dir);
        return newobj;
    }
    static void Arrow(int x, int y, dirtype d) { playtest::SetCode(1, x, y, 90 + int(d)); }
    static bool AlarmPlays() { return digitest::ChannelOf(CAMPALERTSND) >= 0; }
};

TEST_F(Camp, ALightArmsTheAlertAndFollowsTheArrowsRoundItsLoop)
{
    // A square loop of arrows, 3 tiles a side, run anticlockwise from (10, 10).
    for (int i = 0; i < 3; ++i) {
        Arrow(10 + i, 10, east);
        Arrow(13, 10 - i, north);
        Arrow(13 - i, 7, west);
        Arrow(10, 7 + i, south);
    }
    ASSERT_FALSE(CampAlert::enabled());
    objtype* light = Light(10, 10, 0);
    EXPECT_TRUE(CampAlert::enabled());
    EXPECT_EQ(light->obclass, inertobj);
    EXPECT_EQ(light->speed, Spotlight::SPDSPOTLIGHT);
    EXPECT_EQ(light->dir, east);
    EXPECT_EQ(light->tile, 433);
    EXPECT_EQ(light->tilex, 11) << "heading for the next tile";
    EXPECT_TRUE(light->flags & FL_NEVERMARK);
    EXPECT_FALSE(light->flags & FL_SHOOTABLE);
    ASSERT_TRUE(LT_GetLightById(light->lightId));

    // Twelve tiles at 500 a tic: round once and back at the start.
    const int lap = 12 * 65536 / 500;
    bool wentNorthOfIt = false;
    for (int i = 0; i < lap; ++i) {
        DoActor(light);
        wentNorthOfIt |= light->y < (8 << 16);
        const LT_Light_t* glow = LT_GetLightById(light->lightId);
        ASSERT_TRUE(glow);
        ASSERT_EQ(glow->state.cfg.x, light->x);
        ASSERT_EQ(glow->state.cfg.y, light->y);
    }
    EXPECT_TRUE(wentNorthOfIt);
    EXPECT_NEAR(light->x / 65536.0, 10.5, 0.01);
    EXPECT_NEAR(light->y / 65536.0, 10.5, 0.01);
    EXPECT_FALSE(CampAlert::tripped());
}

TEST_F(Camp, NearerThanOnePointOneTilesTripsTheAlert)
{
    const struct {
        fixed dx, dy;
        bool trips;
    } cases[] = {
        {72090, 0, false},  // 1.1 tiles, to the nearest unit
        {72089, 0, true},
        {0, -72090, false},
        {50000, 50000, true},
        {51000, 51000, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.dx);
        esWorld = ExtraState::World();
        objtype* light = Light(20, 20, 3);
        player->x = light->x + c.dx;
        player->y = light->y + c.dy;
        DoActor(light);
        EXPECT_EQ(CampAlert::tripped(), c.trips);
        if (light->id)
            RemoveObj(light);
        Mix_HaltChannel(-1);
    }
}

TEST_F(Camp, TheAlarmSoundsOnceAndTheLightsGoTheNextFrameFreeingTheirSpawnTiles)
{
    objtype* a = Light(20, 20, 0);
    objtype* b = Light(30, 20, 2);
    const int lightA = a->lightId, lightB = b->lightId;
    for (int i = 0; i < 3 * 65536 / 500; ++i)  // three tiles on
        DoActor(a);
    ASSERT_GE(a->tilex, 23);
    ASSERT_EQ(actorat[20][20], ActorCell::Object(a)) << "the spawn tile keeps its light while it lives";
    CampAlert::trip();
    EXPECT_TRUE(AlarmPlays());
    Mix_HaltChannel(-1);
    CampAlert::trip();
    EXPECT_FALSE(AlarmPlays()) << "a second trip is silent";

    DoActor(a);
    DoActor(b);
    EXPECT_EQ(a->id, 0);
    EXPECT_EQ(b->id, 0);
    EXPECT_FALSE(LT_GetLightById(lightA));
    EXPECT_FALSE(LT_GetLightById(lightB));
    // The freed records are named on no tile, the spawn tiles included.
    EXPECT_TRUE(actorat[20][20].isFree());
    EXPECT_TRUE(actorat[30][20].isFree());
}

TEST_F(Camp, AreaZeroDisarmsOnlyAnAlertNotYetTripped)
{
    playtest::FillArea(0, 0, 63, 63, 1);
    playtest::FillArea(5, 5, 6, 6, 0);
    objtype* light = Light(20, 20, 0);
    playtest::PlacePlayer(30, 30);
    CampAlert::tryDisable();
    EXPECT_TRUE(CampAlert::enabled()) << "outside area 0";
    playtest::PlacePlayer(5, 5);
    CampAlert::tryDisable();
    EXPECT_FALSE(CampAlert::enabled());
    DoActor(light);
    EXPECT_EQ(light->id, 0) << "a disarmed camp has no lights";
    EXPECT_FALSE(AlarmPlays());

    // Tripped first: area 0 changes nothing.
    light = Light(20, 20, 0);
    CampAlert::trip();
    CampAlert::tryDisable();
    EXPECT_TRUE(CampAlert::enabled());
    EXPECT_TRUE(CampAlert::tripped());
}

TEST_F(Camp, ALevelWithoutLightsHasNoAlertToDisarm)
{
    playtest::PlacePlayer(5, 5);  // area 0 everywhere
    CampAlert::tryDisable();
    EXPECT_FALSE(CampAlert::enabled());
    EXPECT_FALSE(CampAlert::tripped());
}

} // namespace
