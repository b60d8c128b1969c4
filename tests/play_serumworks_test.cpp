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

// Each walk leaves the game where its Quit caught it: in the level, or at
// the tally screen of a completed one. The next starts afresh.
class SerumWorks : public testing::Test {
protected:
    testenv::ScratchDir dir;

    void TearDown() override
    {
        ingame = false;
        playstate = ex_stillplaying;
    }
};

TEST_F(SerumWorks, ANinjaSeesTheWalkerLeapsNearHimAndStrikes)
{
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

// The depot's soldiers are struck down as the level begins: they would step
// into the line of fire, and a blast at the walker's feet kills him whatever
// his health. What is left is the containers and the walker's arrows.
void StrikeDownTheGuard()
{
    for (objtype* ob = player->next; ob; ob = ob->next)
        if ((ob->obclass == veltranesoldierobj || ob->obclass == rocketsoldierobj) && (ob->flags & FL_SHOOTABLE)
            && ob->tilex < 17)
            DamageActor(ob, 20000, dmg_arrow);
}

TEST_F(SerumWorks, RoseArrowsBreakTheThreeContainersAndTheLastEndsTheLevel)
{
    struct {
        std::vector<objtype*> containers;
        size_t target = 0;
        std::vector<std::string> tallies;
        bool armed = false, tapped = false, inFifthFrame = false;
        int shots = 0, lastArrows = -1;
        int32_t lastBrokeAt = -1, endedAt = -1;
    } w;
    // The rose bow and a bundle of arrows in the entry hall, then west
    // through the depot's door to a spot in reach of all three containers
    // and out of reach of his own blasts.
    const std::vector<pilottest::Waypoint> route = {
        {20.5, 6.5}, {21.5, 6.5}, {17.5, 8.5}, {15.5, 8.5}, {10.5, 8.5}};
    pilottest::Pilot* pilot = nullptr;
    const char* lines[] = {"2 Veltrane containers remaining", "1 Veltrane container remaining",
                           "Destroyed all Veltrane containers"};
    auto look = [&] {
        // Seen as the play loop has left the level (the tally screen waits
        // for a key).
        if (!w.containers.empty() && gamestate.mapon == 6 && playstate == ex_completed) {
            w.endedAt = gamestate.TimeCount;
            for (const objtype* c : w.containers)
                w.inFifthFrame |= c->state == &VeltraneContainer::s_die5;
            Quit(w.target == 3 ? "ended after the last" : "ended early");
        }
        if (!ingame || gamestate.mapon != 6 || !player)
            return;
        if (w.containers.empty()) {
            for (auto [x, y] : {std::pair{4, 4}, {12, 4}, {8, 12}})
                if (objtype* c = playtest::ActorAt(veltranecontobj, x, y))
                    w.containers.push_back(c);
            StrikeDownTheGuard();
        }
        const int arrows = gamestate.ammo[wp_machinegun];
        if (gamestate.weapon == wp_machinegun && w.lastArrows >= 0 && arrows < w.lastArrows)
            ++w.shots;
        w.lastArrows = arrows;
        w.armed |= gamestate.weapon == wp_machinegun;
        if (pilot->reached() < route.size()) {
            pilot->hold(SDLK_LCTRL, false);
        } else if (gamestate.weapon != wp_machinegun) {
            // The rose bow's number key, pressed and let go.
            pilot->hold(SDLK_3, !w.tapped);
            w.tapped = true;
        } else if (w.target < w.containers.size()) {
            pilot->hold(SDLK_3, false);
            const objtype* c = w.containers[w.target];
            pilottest::Face(c->x / 65536.0, c->y / 65536.0);
            pilot->hold(SDLK_LCTRL, true);
            if (c->state != &VeltraneContainer::s_stand) {
                for (const char* line : lines)
                    if (MsgQ_CheckMessageDisplay(&gamestate.msgQs[MsgQId::atm], line, MSG_LAST))
                        w.tallies.push_back(line);
                w.lastBrokeAt = gamestate.TimeCount;
                ++w.target;
            }
        } else {
            pilot->hold(SDLK_LCTRL, false);
        }
        if (pilot->looks() > 3000)
            Quit("too long");
    };
    pilottest::Pilot walker(route, look);
    pilot = &walker;
    pilottest::StartGame({"--tedlevel", "6", "--nowait", "--windowed", "--nosound"});
    const auto end = pilottest::Fly(walker);
    EXPECT_EQ(end.message, "ended after the last");
    ASSERT_EQ(w.containers.size(), 3u);
    EXPECT_TRUE(w.armed) << "the rose bow was taken up";
    EXPECT_GE(w.shots, 3) << "arrows were spent on them";
    EXPECT_EQ(w.target, 3u);
    EXPECT_EQ(w.tallies, std::vector<std::string>(std::begin(lines), std::end(lines)));
    // Not at the last blast, but once a wreck shows its fifth frame with
    // none left: the last one's, 60 tics on, or an earlier one's still in it.
    EXPECT_GT(w.endedAt, w.lastBrokeAt);
    EXPECT_LE(w.endedAt - w.lastBrokeAt, 60);
    EXPECT_TRUE(w.inFifthFrame);
}

} // namespace
