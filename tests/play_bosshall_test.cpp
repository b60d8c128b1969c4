// The boss hall started as a player would, with --tedlevel 13, through the
// whole start-up on the test clock. The walker goes north through the door
// into Brassick's room; Brassick sees him and his countdown starts, drawn
// over the view; a clock he throws strikes the walker and starts the time
// warp; and when Brassick falls, his key lies where he fell, the countdown
// has stopped and its digits are gone from the view.
#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>

#include "actors/tq_act2.h"
#include "actors/tq_registrykinds.h"
#include "engine/qe_vl.h"
#include "engine/tq_view.h"
#include "play/tq_act1.h"
#include "play/tq_game.h"
#include "player/tq_agent.h"
#include "tests/pilot.h"
#include "tests/play_fixture.h"
#include "tests/support/scratch_dir.h"

namespace {

// Pixels of the timer's colour in the part of the view its digits take.
int TimerPixels()
{
    SDL_Surface* s = screen.swsurf;
    if (!s)
        return 0;
    const byte* px = static_cast<const byte*>(s->pixels);
    int n = 0;
    for (int y = viewscreeny + viewheight / 40; y < viewscreeny + viewheight / 4; ++y)
        for (int x = viewscreenx + viewwidth / 4; x < viewscreenx + viewwidth * 9 / 10; ++x)
            n += px[y * s->pitch + x] == 101;
    return n;
}

TEST(BossHall, BrassicksCountdownRunsUntilHeFallsAndDropsHisKey)
{
    testenv::ScratchDir dir;
    struct {
        objtype* brassick = nullptr;
        int pixelsBefore = -1, pixelsCounting = 0, pixelsAfter = -1;
        int32_t firstTimer = 0, lastTimer = 0;
        bool sighted = false, warped = false, killed = false;
        int afterKill = 0;
        bool keyDropped = false, timerStopped = false;
    } w;
    const std::vector<pilottest::Waypoint> route = {{21.5, 11.5}, {21.5, 7.5}};
    pilottest::Pilot* pilot = nullptr;
    auto look = [&] {
        if (!ingame || gamestate.mapon != 13)
            return;
        if (!w.brassick)
            w.brassick = playtest::ActorAt(anyactorobj, 21, 3);
        if (!w.brassick || w.brassick->tile != 143)
            Quit("Brassick is missing");
        objtype* b = w.brassick;
        // The walker is patched up: only the test ends his walk.
        gamestate.health = 100;
        if (!w.sighted) {
            w.pixelsBefore = std::max(w.pixelsBefore, TimerPixels());
            if (b->flags & FL_ATTACKMODE) {
                w.sighted = true;
                w.firstTimer = gamestate.brassick_timer;
            }
        } else if (!w.killed) {
            w.lastTimer = gamestate.brassick_timer;
            w.pixelsCounting = std::max(w.pixelsCounting, TimerPixels());
            w.warped |= gamestate.timewarp.enabled;
            if (w.warped && w.lastTimer < w.firstTimer - 70) {
                DamageActor(b, 20000, dmg_arrow);
                w.killed = true;
                const statobj_t* key = statat[b->tilex][b->tiley];
                w.keyDropped = key && key->itemnumber == bo_key1;
            }
        } else if (++w.afterKill == 5) {
            w.timerStopped = gamestate.brassick_timer == 0 && !gamestate.brassick_suicide;
            w.pixelsAfter = TimerPixels();
            Quit("fallen");
        }
        if (pilot->looks() > 15000)
            Quit("too long");
    };
    pilottest::Pilot walker(route, look);
    pilot = &walker;
    pilottest::StartGame({"--tedlevel", "13", "--nowait", "--windowed"});
    ingame = false;  // until the level of this run is set up
    const auto end = pilottest::Fly(walker);
    EXPECT_EQ(end.message, "fallen");
    ASSERT_TRUE(w.sighted) << "Brassick saw the walker";
    // Seen in the actors' pass of a frame, counted down at its end.
    const int32_t full = brassick_timetokill[gamestate.difficulty] * 70;
    EXPECT_LE(w.firstTimer, full);
    EXPECT_GE(w.firstTimer, full - 10);
    EXPECT_LT(w.lastTimer, w.firstTimer) << "the countdown runs";
    EXPECT_GT(w.pixelsCounting, w.pixelsBefore + 50) << "its digits over the view";
    EXPECT_TRUE(w.warped) << "a clock struck the walker";
    EXPECT_TRUE(w.keyDropped);
    EXPECT_TRUE(w.timerStopped);
    EXPECT_FALSE(gamestate.timewarp.enabled);
    EXPECT_LE(w.pixelsAfter, w.pixelsBefore) << "the digits are gone";
}

} // namespace
