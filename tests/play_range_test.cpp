// The range started as a player would, with --tedlevel 2, through the whole
// start-up on the test clock: the walker opens the door across the hall and
// steps through; pushing the attack key raises the bow and looses an arrow
// down the hall, which breaks on the far wall's switch plate and opens the
// vault; the next arrow, aimed at a guard who has seen the walker, hurts him.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cmath>
#include <filesystem>
#include <vector>

#include "actors/tq_act2.h"
#include "actors/tq_skelbin.h"
#include "engine/qe_rnd.h"
#include "engine/tq_main.h"
#include "engine/tq_params.h"
#include "menus/tq_dataset.h"
#include "play/tq_game.h"
#include "player/tq_agent.h"
#include "tests/pilot.h"
#include "tests/play_fixture.h"
#include "tests/support/key_script.h"
#include "tests/support/scratch_dir.h"
#include "tests/support/test_env.h"

namespace {

objtype* FlyingArrow()
{
    for (objtype* ob = player->next; ob; ob = ob->next)
        if (ob->obclass == skelbinobj)
            return ob;
    return nullptr;
}

TEST(Range, TheBowBreaksAnArrowOnTheFarSwitchAndHitsASeenGuard)
{
    testenv::ScratchDir dir;
    pilottest::StartGame({"--tedlevel", "2", "--nowait", "--windowed", "--nosound"});

    enum Phase { walking, firstShot, firstFlight, secondShot, secondFlight, done };
    struct {
        Phase phase = walking;
        int ammoBefore = 0, ammoAfterFirst = 0, ammoAfterSecond = 0;
        bool raised = false;      // the bow left its resting state at the press
        double breakX = 0, breakY = 0;
        const statetype* breakState = nullptr;
        int switchAfter = 0;
        bool vaultOpening = false;
        objtype* guard = nullptr;
        int guardHitpoints = 0;
        bool guardSeen = false, guardHit = false;
        int waited = 0;
    } w;
    pilottest::Pilot* pilot = nullptr;
    const std::vector<pilottest::Waypoint> route = {{10.5, 4.5}, {14.5, 4.5}};
    auto look = [&] {
        if (!ingame || gamestate.mapon != 2 || pilot->reached() < route.size())
            return;
        ++w.waited;
        objtype* arrow = FlyingArrow();
        switch (w.phase) {
        case walking:
            w.guard = playtest::ActorAt(guardobj, 23, 3);
            if (!w.guard)
                Quit("the range's guard is missing");
            w.guardHitpoints = w.guard->hitpoints;
            // The guard's and the arrows' draws from a fixed place in the
            // table, whatever the level's set-up drew before.
            rndindex = 237;
            w.ammoBefore = gamestate.ammo[wp_pistol];
            pilottest::Face(31.0, player->y / 65536.0);  // straight down the hall
            testenv::PushKey(SDLK_LCTRL, true);
            w.phase = firstShot;
            w.waited = 0;
            break;
        case firstShot:
            if (ArrowAttack::pistolStateTable.s_arm1.id <= player->state->id
                && player->state->id <= ArrowAttack::pistolStateTable.s_arm3.id)
                w.raised = true;
            if (gamestate.ammo[wp_pistol] < w.ammoBefore) {
                testenv::PushKey(SDLK_LCTRL, false);
                w.ammoAfterFirst = gamestate.ammo[wp_pistol];
                w.phase = firstFlight;
            }
            break;
        case firstFlight:
            if (arrow && arrow->state == &s_skelbinbreak1 && !w.breakState) {
                w.breakState = arrow->state;
                w.breakX = arrow->x / 65536.0;
                w.breakY = arrow->y / 65536.0;
                w.switchAfter = wallpatch[31][4];
                w.vaultOpening = doorobjlist[tilemap[31][2] & 0x7F].action == dr_opening;
            }
            if (w.breakState && !arrow) {
                w.guardSeen = (w.guard->flags & FL_VISABLE) != 0;
                pilottest::Face(w.guard->x / 65536.0, w.guard->y / 65536.0);
                testenv::PushKey(SDLK_LCTRL, true);
                w.phase = secondShot;
            }
            break;
        case secondShot:
            if (gamestate.ammo[wp_pistol] < w.ammoAfterFirst) {
                testenv::PushKey(SDLK_LCTRL, false);
                w.ammoAfterSecond = gamestate.ammo[wp_pistol];
                w.phase = secondFlight;
            }
            break;
        case secondFlight:
            if (w.guard->hitpoints < w.guardHitpoints || !(w.guard->flags & FL_SHOOTABLE)) {
                w.guardHit = true;
                w.phase = done;
            }
            break;
        case done:
            break;
        }
        if (w.phase == done || w.waited > 3000)
            Quit("shot");
    };
    pilottest::Pilot walker(route, look);
    pilot = &walker;
    const auto end = pilottest::Fly(walker);

    EXPECT_EQ(end.message, "shot");
    EXPECT_EQ(walker.reached(), route.size());
    EXPECT_TRUE(w.raised);
    EXPECT_EQ(w.ammoBefore, 8);
    EXPECT_EQ(w.ammoAfterFirst, 7);
    // Broken on the plate at the hall's end, which flipped and opened the vault.
    EXPECT_EQ(w.breakState, &s_skelbinbreak1);
    EXPECT_NEAR(w.breakX, 30.9, 0.3);
    EXPECT_NEAR(w.breakY, 4.5, 0.01);
    EXPECT_EQ(w.switchAfter, 120);
    EXPECT_TRUE(w.vaultOpening);
    // The guard stood in view when the second arrow was loosed, and it reached him.
    EXPECT_TRUE(w.guardSeen);
    EXPECT_EQ(w.ammoAfterSecond, 6);
    EXPECT_TRUE(w.guardHit);
    playstate = ex_stillplaying;
    param_tedlevel = -1;
}

} // namespace
