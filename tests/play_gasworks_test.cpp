// The gas works started as a player would, with --tedlevel 7 at the easiest
// difficulty (every hit on the player quartered, so that he lives through
// the gas room), through the whole start-up on the test clock. The walker
// takes the bows lying in the way in, picks the sticky bow with its number
// key (in the timed mode it starts in) and shoots a sticky arrow into the
// first guard of the row watching the tanks; then he goes to the gas room's
// door and waits there. Ten seconds after it stuck the arrow goes off: that
// guard and the one beside him die, the one two tiles further on and the
// one shut behind the wall live. The dart thrower is struck down then: his
// darts and clouds have tests of their own, and here they would only decide
// by luck whether the walker lives to meet a gas ball. He opens the door and
// steps in; the gas-ball thrower wakes, and a ball of his hits: the view
// turns green and the walker's health falls. Then everyone hunting him is
// struck down, so that no second throw restarts the green view: about nine
// seconds after the last hit the view is as before.
#include <gtest/gtest.h>

#include <SDL.h>

#include <vector>

#include "actors/tq_act2.h"
#include "actors/tq_skelbin.h"
#include "engine/tq_main.h"
#include "engine/tq_params.h"
#include "play/tq_extrastate.h"
#include "play/tq_game.h"
#include "player/tq_agent.h"
#include "render/tq_vbuf.h"
#include "tests/pilot.h"
#include "tests/play_fixture.h"
#include "tests/support/scratch_dir.h"
#include "tests/support/test_env.h"

namespace {

objtype* StuckArrow()
{
    for (objtype* ob = player->next; ob; ob = ob->next)
        if (ob->state == &s_stickyarrowstuck)
            return ob;
    return nullptr;
}

bool Alive(const objtype* ob)
{
    return ob && (ob->flags & FL_SHOOTABLE);
}

TEST(GasWorks, ATimedStickyArrowKillsAGuardAndHisNeighbourAndAGasBallTurnsTheViewGreen)
{
    testenv::ScratchDir dir;
    // The smallest screen: this walk is about play, and drawing is most of its time under the sanitizers.
    pilottest::StartGame({"--tedlevel", "7", "--baby", "--nowait", "--windowed", "--nosound", "--res", "320", "200"});

    enum Phase { walking, choosing, shooting, flying, waitingForBlast, entering, green, done };
    struct {
        Phase phase = walking;
        int looks = 0;
        bool ownedBows = false;
        weapontype chosen = wp_none;
        ExtraState::StickyMode::e mode = ExtraState::StickyMode::proximity;
        int stickyAmmo = 0;
        objtype *first = nullptr, *second = nullptr, *third = nullptr, *walled = nullptr;
        bool stuckOnFirst = false;
        int32_t stuckAt = 0, blastAfter = 0;
        bool firstDead = false, secondDead = false, thirdAlive = false, walledAlive = false;
        int health = 0, ballHurt = 0;
        bool sawGreen = false;
        int32_t clock = 0;
        int32_t lastBallAt = 0, greenFor = 0;
        int waited = 0;
    } w;
    pilottest::Pilot* pilot = nullptr;
    auto look = [&] {
        if (!ingame || gamestate.mapon != 7 || !player)
            return;
        // A death starts the level again: the walk would wait on the old one.
        if (gamestate.TimeCount < w.clock)
            Quit("the walker died");
        w.clock = gamestate.TimeCount;
        ++w.waited;
        switch (w.phase) {
        case walking:
            if (pilot->reached() < 1)
                return;
            w.ownedBows = gamestate.haveweapon[wp_stickyarrow] && gamestate.haveweapon[wp_machinegun]
                          && gamestate.haveweapon[wp_chaingun] && gamestate.haveweapon[wp_dartgun];
            w.first = playtest::ActorAt(guardobj, 19, 5);
            w.second = playtest::ActorAt(guardobj, 20, 5);
            w.third = playtest::ActorAt(guardobj, 22, 5);
            w.walled = playtest::ActorAt(guardobj, 19, 3);
            if (!w.first || !w.second || !w.third || !w.walled)
                Quit("the gas works' guards are missing");
            w.phase = choosing;
            w.looks = 0;
            break;
        case choosing: {
            // Key 7 down, up two looks later; the weapon read four looks after that.
            const int k = w.looks++;
            if (k == 0)
                testenv::PushKey(SDLK_7, true);
            else if (k == 2)
                testenv::PushKey(SDLK_7, false);
            else if (k == 6) {
                w.chosen = gamestate.weapon;
                w.mode = ExtraState::StickyMode::e(PlayerStickyMode());
                w.stickyAmmo = gamestate.ammo[wp_stickyarrow];
                pilottest::Face(w.first->x / 65536.0, w.first->y / 65536.0);
                pilot->hold(SDLK_LCTRL, true);
                w.phase = shooting;
            }
            break;
        }
        case shooting:
            if (gamestate.ammo[wp_stickyarrow] < w.stickyAmmo) {
                pilot->hold(SDLK_LCTRL, false);
                w.phase = flying;
            }
            break;
        case flying:
            if (objtype* arrow = StuckArrow()) {
                w.stuckOnFirst = esWorld.objs[int(arrow - objlist)].sticky.targetOid == int(w.first - objlist);
                w.stuckAt = gamestate.TimeCount;
                pilot->walkOn({{23.0, 9.5}});  // short of the door: the throwers stay asleep
                w.phase = waitingForBlast;
            }
            break;
        case waitingForBlast:
            if (!Alive(w.first)) {
                w.blastAfter = gamestate.TimeCount - w.stuckAt;
                w.firstDead = true;
                w.secondDead = !Alive(w.second);
                w.thirdAlive = Alive(w.third);
                w.walledAlive = Alive(w.walled);
                if (objtype* dartThrower = playtest::ActorAt(ravelleobj, 30, 10))
                    DamageActor(dartThrower, 1000, dmg_normal);
                else
                    Quit("the dart thrower is missing");
                pilot->walkOn({{23.5, 9.5}, {26.0, 9.5}});
                w.phase = entering;
            }
            break;
        case entering:
            // A fresh ball's hit sets the green view's 64 steps.
            if (gamestate.gasattack_shadegen == 64) {
                w.ballHurt = w.health - gamestate.health;
                w.lastBallAt = gamestate.TimeCount;
                for (objtype* ob = player->next; ob; ob = ob->next)
                    if ((ob->flags & FL_SHOOTABLE) && (ob->flags & FL_ATTACKMODE))
                        DamageActor(ob, 1000, dmg_normal);
                w.phase = green;
            }
            break;
        case green:
            if (gamestate.gasattack_shadegen == 64)
                w.lastBallAt = gamestate.TimeCount;  // another ball of the same throw
            w.sawGreen = w.sawGreen || gamestate.lightTableId == LightTableId::greenGas;
            if (w.sawGreen && gamestate.lightTableId == LightTableId::normal) {
                w.greenFor = gamestate.TimeCount - w.lastBallAt;
                w.phase = done;
            }
            break;
        case done:
            break;
        }
        w.health = gamestate.health;
        if (w.phase == done || w.waited > 12000)
            Quit("gas works");
    };
    pilottest::Pilot walker({{21.5, 9.5}}, look);
    pilot = &walker;
    const auto end = pilottest::Fly(walker);
    param_tedlevel = -1;
    playstate = ex_stillplaying;

    ASSERT_EQ(end.message, "gas works");
    ASSERT_EQ(w.phase, done);
    EXPECT_TRUE(w.ownedBows);
    EXPECT_EQ(w.chosen, wp_stickyarrow);
    EXPECT_EQ(w.mode, ExtraState::StickyMode::timed);
    EXPECT_TRUE(w.stuckOnFirst);
    // Ten seconds of fuse: 715 tics of 14 ms, give or take the frames'.
    EXPECT_GE(w.blastAfter, 700);
    EXPECT_LE(w.blastAfter, 730);
    EXPECT_TRUE(w.firstDead);
    EXPECT_TRUE(w.secondDead);
    EXPECT_TRUE(w.thirdAlive);   // three tiles from the blast
    EXPECT_TRUE(w.walledAlive);  // behind the tanks' wall
    // A ball hurts 30 to 61, quartered; a second of the fan may land in the same frame.
    EXPECT_GE(w.ballHurt, 7);
    EXPECT_LE(w.ballHurt, 30);
    EXPECT_TRUE(w.sawGreen);
    EXPECT_GT(gamestate.health, 0);
    // 64 steps of 10 tics: about nine seconds.
    EXPECT_GE(w.greenFor, 620);
    EXPECT_LE(w.greenFor, 660);
}

} // namespace
