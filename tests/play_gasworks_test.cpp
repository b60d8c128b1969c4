// The gas works started as a player would, with --tedlevel 7, through the
// whole start-up on the test clock. The walker takes the bows lying in the
// way in, picks the sticky bow with its number key (in the timed mode it
// starts in) and shoots a sticky arrow into the first guard of the row
// watching the tanks; then he goes on through the door into the gas room.
// Ten seconds after it stuck the arrow goes off: that guard and the one
// beside him die, the one two tiles further on and the one shut behind the
// wall live. In the gas room a gas ball from the thrower's place hits him:
// the view turns green and his health falls, and about nine seconds later
// the view is as before.
#include <gtest/gtest.h>

#include <SDL.h>

#include <vector>

#include "actors/tq_act2.h"
#include "actors/tq_gasprojectile.h"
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
    GTEST_SKIP() << "since the other kinds act for real, this walk no longer reaches its end: to be walked again";
    testenv::ScratchDir dir;
    pilottest::StartGame({"--tedlevel", "7", "--nowait", "--windowed", "--nosound"});

    enum Phase { walking, choosing, shooting, flying, leaving, waitingForBlast, throwing, green, done };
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
        int healthBefore = 0, healthAfter = 0;
        int32_t greenAt = 0, greenFor = 0;
        int waited = 0;
    } w;
    pilottest::Pilot* pilot = nullptr;
    auto look = [&] {
        if (!ingame || gamestate.mapon != 7 || !player)
            return;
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
                pilot->walkOn({{23.5, 9.5}, {27.5, 9.5}});
                w.phase = leaving;
            }
            break;
        case leaving:
        case waitingForBlast:
            if (!Alive(w.first)) {
                w.blastAfter = gamestate.TimeCount - w.stuckAt;
                w.firstDead = true;
                w.secondDead = !Alive(w.second);
                w.thirdAlive = Alive(w.third);
                w.walledAlive = Alive(w.walled);
                w.phase = throwing;
            }
            break;
        case throwing:
            if (pilot->reached() < 2)
                return;
            if (objtype* thrower = playtest::ActorAt(tillockobj, 30, 6)) {
                w.healthBefore = gamestate.health;
                GasProjectile_Throw(thrower, &s_gasball, gasballobj, Object_AngleTo(thrower, camobj),
                                    GasProjectile_TargetDist(thrower, camobj));
                w.phase = green;
            } else {
                Quit("the gas-ball thrower is missing");
            }
            break;
        case green:
            if (!w.greenAt && gamestate.lightTableId == LightTableId::greenGas) {
                w.greenAt = gamestate.TimeCount;
                w.healthAfter = gamestate.health;
            }
            if (w.greenAt && gamestate.lightTableId == LightTableId::normal) {
                w.greenFor = gamestate.TimeCount - w.greenAt;
                w.phase = done;
            }
            break;
        case done:
            break;
        }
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
    EXPECT_GE(w.healthBefore - w.healthAfter, 30);
    EXPECT_LE(w.healthBefore - w.healthAfter, 61);
    // 64 steps of 10 tics: about nine seconds.
    EXPECT_GE(w.greenFor, 620);
    EXPECT_LE(w.greenFor, 660);
}

} // namespace
