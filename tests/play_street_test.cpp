// The street's camp and the flooded cellar started as a player would, with
// --tedlevel, through the whole start-up on the test clock. A walker who
// goes round the search lights, up the street and into the kitchen (area 0)
// disarms the camp; one who steps into a light's path sounds the alarm and
// the guards come for him, the one in ambush staying put. In the cellar the
// player wades at half the speed of the dry camp, and standing still for 45
// seconds draws one remark from the companion.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <utility>
#include <vector>

#include "actors/tq_corvanevoice.h"
#include "actors/tq_spotlight.h"
#include "engine/qe_sd.h"
#include "play/tq_extrastate.h"
#include "play/tq_game.h"
#include "player/tq_agent.h"
#include "tests/digi_fixture.h"
#include "tests/pilot.h"
#include "tests/play_fixture.h"
#include "tests/support/scratch_dir.h"

namespace {

int Lights()
{
    int n = 0;
    for (objtype* ob = player; ob; ob = ob->next)
        n += ob->state == &Spotlight::s_path;
    return n;
}

// The camp's guards: the two waiting in the guardhouse and the one in ambush.
struct Guards {
    objtype* waiting[2] = {};
    objtype* ambusher = nullptr;
    void find()
    {
        waiting[0] = playtest::ActorAt(guardobj, 2, 11);
        waiting[1] = playtest::ActorAt(guardobj, 2, 13);
        ambusher = playtest::ActorAt(guardobj, 4, 12);
    }
};

TEST(Camp, RoundTheLightsIntoTheKitchenDisarmsIt)
{
    testenv::ScratchDir dir;
    struct {
        bool armed = false, tripped = false, disarmed = false;
        int lightsAtStart = 0, lightsAfter = -1, afterDisarm = 0;
    } w;
    // Along the camp's south side, up its east side, through the gate, west
    // along the street and north through the kitchen door.
    const std::vector<pilottest::Waypoint> route = {{38.5, 18.5}, {38.5, 11.5}, {36.5, 11.5}, {36.5, 9.5},
                                                    {4.5, 9.5},   {3.5, 7.5},   {3.5, 6.5},   {3.5, 3.5}};
    pilottest::Pilot* pilot = nullptr;
    auto look = [&] {
        if (!ingame || gamestate.mapon != 9)
            return;
        gamestate.health = 100;
        if (!w.armed) {
            w.armed = CampAlert::enabled();
            w.lightsAtStart = Lights();
        }
        w.tripped |= CampAlert::tripped();
        if (w.armed && !CampAlert::enabled() && !w.disarmed)
            w.disarmed = player->areanumber == 0;
        if (w.disarmed && ++w.afterDisarm == 3) {
            w.lightsAfter = Lights();
            Quit("disarmed");
        }
        if (pilot->looks() > 15000)
            Quit("too long");
    };
    pilottest::Pilot walker(route, look);
    pilot = &walker;
    pilottest::StartGame({"--tedlevel", "9", "--nowait", "--windowed", "--nosound"});
    ingame = false;
    const auto end = pilottest::Fly(walker);
    EXPECT_EQ(end.message, "disarmed");
    EXPECT_EQ(w.lightsAtStart, 2);
    EXPECT_FALSE(w.tripped) << "never in a light";
    EXPECT_TRUE(w.disarmed);
    EXPECT_EQ(w.lightsAfter, 0) << "the lights are gone";
    param_tedlevel = -1;
}

TEST(Camp, ALightsBeamSoundsTheAlarmAndTheGuardsCome)
{
    testenv::ScratchDir dir;
    struct {
        bool tripped = false, alarmHeard = false;
        int afterTrip = 0, lightsAfter = -1;
        bool waitingChase[2] = {}, ambusherWaits = false;
        double guardMoved = 0;
    } w;
    Guards g;
    // Out onto the bottom of the lights' loop, and wait there.
    const std::vector<pilottest::Waypoint> route = {{16.5, 17.5}, {16.5, 16.5}};
    pilottest::Pilot* pilot = nullptr;
    auto look = [&] {
        if (!ingame || gamestate.mapon != 9)
            return;
        gamestate.health = 100;
        if (!g.waiting[0])
            g.find();
        if (!g.waiting[0] || !g.waiting[1] || !g.ambusher)
            Quit("the guards are missing");
        if (!w.tripped) {
            w.tripped = CampAlert::tripped();
            w.alarmHeard = digitest::ChannelOf(CAMPALERTSND) >= 0;
        } else if (++w.afterTrip == 2) {
            w.lightsAfter = Lights();
        } else if (w.afterTrip == 400) {
            for (int i = 0; i < 2; ++i)
                w.waitingChase[i] = (g.waiting[i]->flags & FL_ATTACKMODE) != 0;
            w.guardMoved = std::hypot(g.waiting[0]->x / 65536.0 - 2.5, g.waiting[0]->y / 65536.0 - 11.5);
            w.ambusherWaits = !(g.ambusher->flags & FL_ATTACKMODE);
            Quit("alarm");
        }
        if (pilot->looks() > 15000)
            Quit("too long");
    };
    pilottest::Pilot walker(route, look);
    pilot = &walker;
    pilottest::StartGame({"--tedlevel", "9", "--nowait", "--windowed"});
    ingame = false;
    const auto end = pilottest::Fly(walker);
    EXPECT_EQ(end.message, "alarm");
    EXPECT_TRUE(w.tripped);
    EXPECT_TRUE(w.alarmHeard);
    EXPECT_EQ(w.lightsAfter, 0);
    EXPECT_TRUE(w.waitingChase[0]);
    EXPECT_TRUE(w.waitingChase[1]);
    EXPECT_GT(w.guardMoved, 1.0) << "on his way";
    EXPECT_TRUE(w.ambusherWaits);
    EXPECT_TRUE(CampAlert::enabled()) << "a tripped camp is never disarmed";
    param_tedlevel = -1;
}

// How far the player walks east from his start in two seconds of tics.
double TwoSecondsWalk(int level)
{
    testenv::ScratchDir dir;
    double from = -1, to = -1;
    int32_t start = 0;
    const std::vector<pilottest::Waypoint> route = {{60.5, level == 10 ? 4.5 : 18.5}};
    auto look = [&] {
        if (!ingame || gamestate.mapon != level)
            return;
        gamestate.health = 100;
        const double x = player->x / 65536.0;
        if (from < 0 && x > player->tilex + 0.6) {  // under way
            from = x;
            start = gamestate.TimeCount;
        } else if (from >= 0 && gamestate.TimeCount - start >= 140) {
            to = x - (gamestate.TimeCount - start - 140) * (x - from) / (gamestate.TimeCount - start);
            Quit("walked");
        }
    };
    pilottest::Pilot walker(route, look);
    pilottest::StartGame({"--tedlevel", std::to_string(level), "--nowait", "--windowed", "--nosound"});
    ingame = false;
    const auto end = pilottest::Fly(walker);
    EXPECT_EQ(end.message, "walked");
    param_tedlevel = -1;
    return to - from;
}

TEST(Cellar, TheWaterHalvesTheWalk)
{
    const double dry = TwoSecondsWalk(9);
    const double wet = TwoSecondsWalk(10);
    EXPECT_GT(dry, 3.0);
    EXPECT_NEAR(wet / dry, 0.5, 0.03);
}

// A clock for a player who stands still: every sleep of the play loop lets
// ten tics pass, the most a frame takes, and looks at the level.
class StandingClock : public vclock::Source {
public:
    explicit StandingClock(std::function<void()> look) : look_(std::move(look)) {}
    uint32_t ticks() override { return now_; }
    void delay(uint32_t) override
    {
        now_ += 10 * 1000 / 70 + 1;
        look_();
    }

private:
    std::function<void()> look_;
    uint32_t now_ = 0;
};

TEST(Cellar, StandingStillFortyFiveSecondsDrawsOneRemark)
{
    testenv::ScratchDir dir;
    struct {
        int32_t start = -1;
        int remarks = 0;
        bool playing = false;
        int32_t firstRemark = 0;
    } w;
    auto look = [&] {
        if (!ingame || gamestate.mapon != 10 || !player)
            return;
        objtype* voice = PlayerCompanion();
        if (!voice)
            Quit("no companion");
        if (w.start < 0) {
            // The level's draw went its way: this remark can be heard.
            voice->u.corvanevoice.typeEnabledMask |= 1 << CorvaneVoiceType::idleTooLong;
            w.start = gamestate.TimeCount;
        }
        const bool now = digitest::ChannelOf(CORVANEIDLETOOLONGSND) >= 0;
        if (now && !w.playing && ++w.remarks == 1)
            w.firstRemark = gamestate.TimeCount - w.start;
        w.playing = now;
        if (gamestate.TimeCount - w.start > 70 * 90)
            Quit("stood");
    };
    StandingClock clock(look);
    pilottest::StartGame({"--tedlevel", "10", "--nowait", "--windowed"});
    ingame = false;
    vclock::SetSource(&clock);
    const auto end = testenv::ExpectQuit([] { DemoLoop(); });
    vclock::SetSource(&testenv::Clock());
    EXPECT_EQ(end.message, "stood");
    EXPECT_EQ(w.remarks, 1);
    EXPECT_GE(w.firstRemark, 45 * 70);
    EXPECT_LE(w.firstRemark, 45 * 70 + 20);
    param_tedlevel = -1;
}

} // namespace
