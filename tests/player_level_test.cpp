// The first sample map played through the real play loop: a pilot presses
// the arrow keys and the use key, as a person would, from the start to the
// lift, and the level ends.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cmath>
#include <vector>

#include "engine/qe_ca.h"
#include "engine/qe_in.h"
#include "engine/qe_pm.h"
#include "engine/tq_main.h"
#include "play/tq_act1.h"
#include "play/tq_autoplay.h"
#include "play/tq_game.h"
#include "play/tq_maptables.h"
#include "play/tq_play.h"
#include "play/tq_state.h"
#include "player/tq_agent.h"
#include "tests/pilot.h"
#include "tests/render_scene.h"
#include "tests/support/scratch_dir.h"
#include "tests/support/test_env.h"

namespace {

using playtest::Pilot;

TEST(Level, FromTheStartOfTheFirstMapToItsExit)
{
    testenv::ScratchDir dir;
    for (const char* f : {"vswap.qvd", "maphead.qvd", "gamemaps.qvd", "vgahead.qvd", "vgadict.qvd", "vgagraph.qvd",
                          "audiohed.qvd", "audiot.qvd"})
        dir.CopyIn(testenv::DataPath(f), f);
    rendertest::OpenScreen(320, 200);  // the play loop draws each frame
    PM_Startup();
    CA_Startup();

    NewGame(2, 0);
    startgame = false;
    gamestate.mapon = 0;
    SetupGameLevel();
    ASSERT_EQ(player->tilex, 3);
    ASSERT_EQ(player->tiley, 3);
    ASSERT_EQ(player->angle, 90);
    ASSERT_EQ(playstate, ex_stillplaying);

    // South through the door, down the key room, south through the lift door.
    Pilot pilot({{3.5, 5.5}, {3.5, 9.5}, {2.5, 10.5}, {2.5, 12.5}});
    vclock::SetSource(&pilot);
    PlayLoop();
    vclock::SetSource(&testenv::Clock());
    pilot.releaseAll();
    IN_ProcessEvents();

    EXPECT_EQ(playstate, ex_completed);
    EXPECT_EQ(player->tilex, 2);
    EXPECT_EQ(player->tiley, 12);
    EXPECT_EQ(pilot.reached(), 3u);  // the last leg ends on the exit's edge
    int liftDoors = 0;
    for (int door = 0; door < doornum; ++door) {
        if (doorobjlist[door].tilex == 2 && doorobjlist[door].tiley == 11) {
            EXPECT_NE(doorobjlist[door].action, dr_closed);  // opened by the use key
            ++liftDoors;
        }
    }
    EXPECT_EQ(liftDoors, 1);

    PM_Shutdown();
    CA_Shutdown();
    playstate = ex_stillplaying;
}

} // namespace
