// The serum works started as a player would, with --tedlevel 6, through the
// whole start-up on the test clock. The walker goes east through the door
// into the dojo's courtyard and waits; the ninja at its far end sees him,
// leaps through the open sky, lands near him and strikes.
#include <gtest/gtest.h>

#include <algorithm>

#include "actors/tq_act2.h"
#include "play/tq_game.h"
#include "player/tq_agent.h"
#include "tests/pilot.h"
#include "tests/play_fixture.h"
#include "tests/ted_level.h"

namespace {

TEST(SerumWorks, ANinjaSeesTheWalkerLeapsNearHimAndStrikes)
{
    testenv::ScratchDir dir;
    struct {
        objtype* ninja = nullptr;
        bool sighted = false, flew = false, landed = false, struck = false;
        double highest = 0;
        int landDist = 99;
        int after = 0;
        int healthBefore = 0;
    } w;
    const std::vector<pilottest::Waypoint> route = {{23.5, 8.5}, {26.5, 8.5}, {33.5, 8.5}};
    pilottest::Pilot* pilot = nullptr;
    auto look = [&] {
        if (!ingame || gamestate.mapon != 6)
            return;
        if (!w.ninja)
            w.ninja = playtest::ActorAt(ninjaobj, 45, 8);
        if (!w.ninja)
            Quit("the ninja is missing");
        objtype* n = w.ninja;
        w.sighted |= (n->flags & FL_ATTACKMODE) != 0;
        if (n->state == &Ninja::s_airbourne) {
            w.flew = true;
            w.highest = std::max(w.highest, (n->heightoff / 65536.0 + 1) / 2);
        }
        if (w.flew && !w.landed && n->state == &Ninja::s_land1) {
            w.landed = true;
            w.landDist = Object_TileDist(n, player);
        }
        // A blow lands as the second strike frame ends.
        if (w.landed && n->state == &Ninja::s_strike2)
            w.healthBefore = gamestate.health;
        if (w.landed && n->state == &Ninja::s_strike3 && gamestate.health < w.healthBefore)
            w.struck = true;
        if (w.struck && ++w.after == 3)
            Quit("struck");
        // Patched up between blows: only the test ends his walk.
        if (!w.struck && gamestate.health < 50)
            gamestate.health = 100;
        if (pilot->looks() > 15000)
            Quit("too long");
    };
    pilottest::Pilot walker(route, look);
    pilot = &walker;
    pilottest::StartTedLevel(6);
    const auto end = pilottest::PlayOnPilot(walker);
    EXPECT_EQ(end.message, "struck");
    EXPECT_TRUE(w.sighted);
    EXPECT_TRUE(w.flew) << "the ninja leapt";
    EXPECT_GT(w.highest, 1.5) << "above the walker's head";
    EXPECT_TRUE(w.landed);
    EXPECT_LE(w.landDist, 4) << "near him";
    EXPECT_TRUE(w.struck);
    EXPECT_LT(gamestate.health, 100);
}

} // namespace
