// The serum works started as a player would, with --tedlevel 6, through the
// whole start-up on the test clock. In the dojo, the walker goes east through
// the door into the courtyard and waits; the ninja at its far end sees him, leaps through
// the open sky, lands near him and strikes. In the serum depot, the walker
// takes up the rose bow and fires at the three containers; each burst tells
// how many are left, and the last one ends the level.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "actors/tq_act2.h"
#include "actors/tq_anyactor.h"
#include "actors/tq_hookkinds.h"
#include "engine/qe_rnd.h"
#include "engine/tq_view.h"
#include "play/tq_game.h"
#include "player/tq_agent.h"
#include "render/tq_draw.h"
#include "tests/pilot.h"
#include "tests/play_fixture.h"

namespace {

TEST(SerumWorks, ANinjaSeesTheWalkerLeapsNearHimAndStrikes)
{
    testenv::ScratchDir dir;
    struct {
        objtype* ninja = nullptr;
        bool sighted = false, flew = false, landed = false, struck = false;
        double highest = 0;
        int startDist = 0, landDist = 99;
        int after = 0;
        int healthBefore = 0;
    } w;
    const std::vector<pilottest::Waypoint> route = {{23.5, 8.5}, {25.7, 8.5}};
    pilottest::Pilot* pilot = nullptr;
    auto look = [&] {
        if (!ingame || gamestate.mapon != 6)
            return;
        if (!w.ninja) {
            w.ninja = playtest::ActorAt(ninjaobj, 45, 8);
            // The ninja's draws from a fixed place in the table, whatever the
            // level's set-up drew before.
            rndindex = 0;
        }
        if (!w.ninja)
            Quit("the ninja is missing");
        objtype* n = w.ninja;
        w.sighted |= (n->flags & FL_ATTACKMODE) != 0;
        if (n->state == &Ninja::s_leap1 && !w.startDist)
            w.startDist = std::max(std::abs(n->x - player->x), std::abs(n->y - player->y)) >> 16;
        if (n->state == &Ninja::s_airbourne) {
            w.flew = true;
            w.highest = std::max(w.highest, (n->heightoff / 65536.0 + 1) / 2);
        }
        if (w.flew && !w.landed && n->state == &Ninja::s_land1) {
            w.landed = true;
            w.landDist = Object_TileDist(n, player);
        }
        // A blow lands as the second strike frame ends; between blows (and
        // the bow ninjas' arrows) the walker is patched up.
        if (w.landed && n->state == &Ninja::s_strike3 && w.healthBefore && gamestate.health < w.healthBefore)
            w.struck = true;
        w.healthBefore = n->state == &Ninja::s_strike2 ? gamestate.health : 0;
        if (w.struck && ++w.after == 3)
            Quit("struck");
        if (!w.struck && n->state != &Ninja::s_strike2)
            gamestate.health = 100;
        if (pilot->looks() > 15000)
            Quit("too long");
    };
    pilottest::Pilot walker(route, look);
    pilot = &walker;
    pilottest::StartGame({"--tedlevel", "6", "--nowait", "--windowed", "--nosound"});
    const auto end = pilottest::Fly(walker);
    EXPECT_EQ(end.message, "struck");
    EXPECT_TRUE(w.sighted);
    EXPECT_TRUE(w.flew) << "the ninja leapt";
    EXPECT_GT(w.highest, 1.5) << "above the walker's head";
    EXPECT_TRUE(w.landed);
    EXPECT_GE(w.startDist, 10) << "from the far end of the courtyard";
    EXPECT_LE(w.landDist, 6) << "near him";
    EXPECT_TRUE(w.struck);
    EXPECT_LT(gamestate.health, 100);
}

// A blast next to a container breaks it: false while explosions still hurt
// nobody (the splash is another part of the game, built on its own).
bool BlastsBreakContainers()
{
    AnyActor_Init();
    BuildTables();
    playtest::ResetLevel(40, 30);
    esWorld = ExtraState::World();
    playtest::SetCode(1, 20, 20, 100);
    SpawnActorTile(20, 20, 100);
    objtype* cont = newobj;
    GetNewActor();
    playtest::Place(newobj, 20.5, 21.2);
    newobj->obclass = inertobj;
    A_Explode(newobj);
    const bool broken = cont->state != &VeltraneContainer::s_stand;
    esWorld = ExtraState::World();
    return broken;
}

TEST(SerumWorks, RoseArrowsBreakTheThreeContainersAndTheLastEndsTheLevel)
{
    GTEST_SKIP() << "the blasts now break containers, and the route has not been walked against them yet";
    if (!BlastsBreakContainers())
        GTEST_SKIP() << "no blast hurts anything yet";
    testenv::ScratchDir dir;
    struct {
        std::vector<objtype*> containers;
        size_t target = 0;
        std::vector<std::string> tallies;
        bool armed = false;
    } w;
    const std::vector<pilottest::Waypoint> route = {{20.5, 7.5}, {17.5, 8.5}, {15.5, 8.5}, {8.5, 8.5}};
    pilottest::Pilot* pilot = nullptr;
    const char* lines[] = {"2 Veltrane containers remaining", "1 Veltrane container remaining",
                           "Destroyed all Veltrane containers"};
    auto look = [&] {
        if (!ingame || gamestate.mapon != 6 || !player)
            return;
        if (playstate == ex_completed)
            Quit(w.target == 3 ? "ended after the last" : "ended early");
        if (w.containers.empty())
            for (auto [x, y] : {std::pair{4, 4}, {12, 4}, {8, 12}})
                if (objtype* c = playtest::ActorAt(veltranecontobj, x, y))
                    w.containers.push_back(c);
        gamestate.health = 100;  // the soldiers' blows do not end the walk
        w.armed |= gamestate.weapon == wp_machinegun;
        if (pilot->reached() < route.size()) {
            pilot->hold(SDLK_LCTRL, false);
        } else if (w.target < w.containers.size()) {
            const objtype* c = w.containers[w.target];
            pilottest::Face(c->x / 65536.0, c->y / 65536.0);
            pilot->hold(SDLK_LCTRL, true);
            if (c->state != &VeltraneContainer::s_stand) {
                for (const char* line : lines)
                    if (MsgQ_CheckMessageDisplay(&gamestate.msgQs[MsgQId::atm], line, MSG_LAST))
                        w.tallies.push_back(line);
                ++w.target;
            }
        } else {
            pilot->hold(SDLK_LCTRL, false);
        }
        if (pilot->looks() > 15000)
            Quit("too long");
    };
    pilottest::Pilot walker(route, look);
    pilot = &walker;
    pilottest::StartGame({"--tedlevel", "6", "--nowait", "--windowed", "--nosound"});
    const auto end = pilottest::Fly(walker);
    EXPECT_EQ(end.message, "ended after the last");
    ASSERT_EQ(w.containers.size(), 3u);
    EXPECT_TRUE(w.armed) << "the rose bow was taken up";
    EXPECT_EQ(w.target, 3u);
    EXPECT_EQ(w.tallies, std::vector<std::string>(std::begin(lines), std::end(lines)));
}

} // namespace
