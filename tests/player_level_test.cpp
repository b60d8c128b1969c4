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
#include "tests/render_scene.h"
#include "tests/support/scratch_dir.h"
#include "tests/support/test_env.h"

namespace {

struct Waypoint {
    double x, y;  // tile units
};

// A clock whose every sleep is a moment for the pilot to look and press keys.
// The play loop sleeps once a frame waiting for its next tic.
class Pilot : public vclock::Source {
public:
    explicit Pilot(std::vector<Waypoint> route) : route_(std::move(route)) {}

    uint32_t ticks() override { return now_; }
    void delay(uint32_t ms) override
    {
        now_ += ms;
        if (++looks_ > kMaxLooks) {
            playstate = ex_abort;  // lost: give up rather than spin
            return;
        }
        steer();
    }

    size_t reached() const { return next_; }
    void releaseAll()
    {
        for (SDLKey k : {SDLK_UP, SDLK_LEFT, SDLK_RIGHT, SDLK_SPACE})
            set(k, false);
    }

private:
    static constexpr int kMaxLooks = 20000;

    void set(SDLKey key, bool down)
    {
        bool& held = held_[key];
        if (held == down)
            return;
        held = down;
        SDL_Event e{};
        e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
        e.key.keysym.sym = key;
        SDL_PushEvent(&e);
    }

    // The tile the use key acts on.
    static bool DoorAhead()
    {
        const int a = player->angle;
        int dx = 1, dy = 0;
        if (a >= 45 && a < 135)
            dx = 0, dy = -1;
        else if (a >= 135 && a < 225)
            dx = -1, dy = 0;
        else if (a >= 225 && a <= 315)
            dx = 0, dy = 1;
        const int x = player->tilex + dx, y = player->tiley + dy;
        if (!TileInMap(x, y) || !(tilemap[x][y] & 0x80))
            return false;
        return doorobjlist[tilemap[x][y] & 0x7f].action == dr_closed;
    }

    void steer()
    {
        const double px = player->x / 65536.0, py = player->y / 65536.0;
        while (next_ < route_.size() && std::hypot(route_[next_].x - px, route_[next_].y - py) < 0.2)
            ++next_;
        if (next_ == route_.size()) {
            releaseAll();
            return;
        }
        const Waypoint& w = route_[next_];
        const double want = std::atan2(-(w.y - py), w.x - px) * 180.0 / M_PI;
        double diff = std::fmod(want - player->fineangle / 10.0 + 540.0, 360.0) - 180.0;
        set(SDLK_LEFT, diff > 3);  // left turns counter-clockwise, toward larger angles
        set(SDLK_RIGHT, diff < -3);
        set(SDLK_UP, std::fabs(diff) < 25);
        // Tap use in front of a closed door: a fresh press each other look.
        set(SDLK_SPACE, DoorAhead() && !held_[SDLK_SPACE]);
    }

    std::vector<Waypoint> route_;
    size_t next_ = 0;
    uint32_t now_ = 0;
    int looks_ = 0;
    bool held_[SDLK_LAST] = {};
};

TEST(Level, FromTheStartOfTheFirstMapToItsExit)
{
    testenv::ScratchDir dir;
    for (const char* f : {"vswap.qvd", "maphead.qvd", "gamemaps.qvd", "vgahead.qvd", "vgadict.qvd", "vgagraph.qvd",
                          "audiohed.qvd", "audiot.qvd"})
        dir.CopyIn(testenv::DataPath(f), f);
    rendertest::OpenScreen(320, 200);  // the play loop draws each frame
    PM_Startup();
    CA_Startup();
    testenv::LoadPlayScreenGraphics();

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
