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
#include "render/tq_statshapes.h"
#include "tests/pilot.h"
#include "tests/render_scene.h"
#include "tests/support/scratch_dir.h"
#include "tests/support/test_env.h"

namespace {

using pilottest::Pilot;

// The first sample map set up as a new game starts it, with the sample data
// files in a scratch directory.
class FirstMap : public testing::Test {
protected:
    testenv::ScratchDir dir;

    void SetUp() override
    {
        for (const char* f : {"vswap.qvd", "maphead.qvd", "gamemaps.qvd", "vgahead.qvd", "vgadict.qvd",
                              "vgagraph.qvd", "audiohed.qvd", "audiot.qvd"})
            dir.CopyIn(testenv::DataPath(f), f);
        rendertest::OpenScreen(320, 200);  // the play loop draws each frame
        PM_Startup();
        CA_Startup();
        CA_CacheGrChunk(STARTFONT);  // the messages' font, as start-up loads it
        testenv::LoadPlayScreenGraphics();

        NewGame(2, 0);
        startgame = false;
        gamestate.mapon = 0;
        SetupGameLevel();
    }
    void TearDown() override
    {
        vclock::SetSource(&testenv::Clock());
        IN_ClearKeysDown();
        PM_Shutdown();
        CA_Shutdown();
        playstate = ex_stillplaying;
    }
    // Runs the play loop on `source` until it ends the level.
    static void Play(vclock::Source& source)
    {
        vclock::SetSource(&source);
        PlayLoop();
        vclock::SetSource(&testenv::Clock());
    }
};

TEST_F(FirstMap, FromTheStartOfTheFirstMapToItsExit)
{
    ASSERT_EQ(player->tilex, 3);
    ASSERT_EQ(player->tiley, 3);
    ASSERT_EQ(player->angle, 90);
    ASSERT_EQ(playstate, ex_stillplaying);

    // South through the door, down the key room, south through the lift door.
    Pilot pilot({{3.5, 5.5}, {3.5, 9.5}, {2.5, 10.5}, {2.5, 12.5}});
    Play(pilot);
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
}

// The first room, the first area, holds the animated and red scenery.
TEST_F(FirstMap, TheFirstRoomsScenery)
{
    struct Want {
        int x, y;
        int shape;  // as drawn, at game time 0
        uint32_t flags;
        int frames, period;
    };
    const Want wants[] = {
        {5, 1, SPR_REDSCENERY1, 0, 0, 0},             // the crate of code 36
        {5, 4, SPR_SMALLFIRE_1, FL_BURNPLAYER, 4, 0},  // the small fire of code 408
        {4, 3, SPR_CEILBLOW_1, 0, 5, 8},               // the ceiling blower of code 412
        {1, 1, SPR_SMUGGLER_ARMORY1, 0, 0, 0},         // the smuggler of code 502, far off
    };
    gamestate.TimeCount = 0;
    for (const Want& w : wants) {
        SCOPED_TRACE(testing::Message() << w.x << "," << w.y);
        statobj_t* s = statat[w.x][w.y];
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->areanumber, 0);
        EXPECT_EQ(s->flags & FL_BURNPLAYER, w.flags);
        EXPECT_EQ(s->anim.frames, w.frames);
        EXPECT_EQ(s->anim.period.value, w.period);
        EXPECT_EQ(AnimatedStatObjShapeNum(s, s->shapenum), w.shape);
    }
    EXPECT_EQ(statat[1][1]->prox.shapenum[1], SPR_SMUGGLER_ARMORY2);
}

// Walking onto the first-aid kit of the second room takes it off the floor.
TEST_F(FirstMap, WalkingOntoTheFirstAidKitTakesIt)
{
    ASSERT_NE(statat[4][9], nullptr);
    ASSERT_EQ(statat[4][9]->shapenum, SPR_STAT_25);
    Pilot pilot({{3.5, 5.5}, {3.5, 7.5}, {4.5, 7.6}, {4.5, 8.8}});
    pilot.stopAtEnd();
    Play(pilot);
    pilot.releaseAll();
    IN_ProcessEvents();
    EXPECT_EQ(pilot.reached(), 4u);
    EXPECT_EQ(statat[4][9], nullptr);
    EXPECT_EQ(statat[2][8]->shapenum, SPR_STAT_26);  // the arrows off the path stay
}

// Holds Tab for a few frames, then watches the top of the view: each sleep
// of the play loop comes after a frame was drawn.
class TabWatcher : public vclock::Source {
public:
    uint32_t ticks() override { return now_; }
    void delay(uint32_t ms) override
    {
        now_ += ms;
        ++frame_;
        if (frame_ == 2)
            key(true);
        if (frame_ == 10) {
            held = Band();
            key(false);
        }
        if (frame_ > 11) {
            if (Band().colour > 0)
                ++shownAfterRelease;
            else if (shownAfterRelease > 0)
                playstate = ex_abort;
        }
        if (frame_ > 1000)
            playstate = ex_abort;
    }

    // What of the three lines' band (rows 4 to 30) the last frame showed.
    struct Seen {
        int colour = 0;  // pixels of the normal queue's colour
        int shadowed = 0;  // of those, with colour 0 one right and down
        bool lines[3] = {};  // some of it in each line's rows
        int below = 0;   // colour-12 pixels under the three lines
    };
    static Seen Band()
    {
        Seen s;
        const auto* px = static_cast<const byte*>(screen.swsurf->pixels);
        const int pitch = screen.swsurf->pitch;
        for (int y = 0; y < 60; y++)
            for (int x = 0; x < 319; x++) {
                if (px[y * pitch + x] != 12)
                    continue;
                if (y >= 31) {
                    ++s.below;
                    continue;
                }
                ++s.colour;
                s.shadowed += px[(y + 1) * pitch + x + 1] == 0;
                if (y >= 4)
                    s.lines[(y - 4) / 9] = true;
            }
        return s;
    }

    Seen held;
    int shownAfterRelease = 0;

private:
    static void key(bool down)
    {
        SDL_Event e{};
        e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
        e.key.keysym.sym = SDLK_TAB;
        SDL_PushEvent(&e);
    }
    uint32_t now_ = 0;
    int frame_ = 0;
};

// The statistics key posts the three ratio lines at the top of the view, in
// the normal queue's colour with their shadows; after it is let go they stay
// for the queue's 200 tics (a tic a frame here).
TEST_F(FirstMap, TabShowsTheRatiosUntil200TicsAfterRelease)
{
    NewViewSize(21);
    TabWatcher watcher;
    Play(watcher);
    EXPECT_GT(watcher.held.colour, 0);
    EXPECT_GT(watcher.held.shadowed, 0);
    for (bool line : watcher.held.lines)
        EXPECT_TRUE(line);
    EXPECT_EQ(watcher.held.below, 0);
    EXPECT_NEAR(watcher.shownAfterRelease, 200, 1);
    EXPECT_EQ(TabWatcher::Band().colour, 0);
}

} // namespace
