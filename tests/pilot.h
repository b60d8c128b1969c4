// A pilot for the play loop: a clock whose every sleep is a moment to look
// and press the arrow keys and the use key, as a person would, to walk a
// route of waypoints.
#pragma once

#include <SDL.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/qe_clock.h"
#include "engine/qe_in.h"
#include "engine/tq_main.h"
#include "menus/tq_dataset.h"
#include "play/tq_act1.h"
#include "play/tq_game.h"
#include "play/tq_maptables.h"
#include "play/tq_play.h"
#include "play/tq_state.h"
#include "tests/support/key_script.h"
#include "tests/support/test_env.h"

namespace pilottest {

// Copies the sample data set into the working directory (a scratch one) and
// starts up as "vantor <args>" would, up to the title loop.
inline void StartGame(std::vector<std::string> args)
{
    testenv::CopySampleData(std::filesystem::current_path().string());
    args.insert(args.begin(), "vantor");
    std::vector<char*> argv;
    for (std::string& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    CheckParameters(int(args.size()), argv.data());
    CheckForEpisodes();
    InitGame();
}

struct Waypoint {
    double x, y;  // tile units
};

// The player turns to face (x, y) exactly, as a mouse would turn him.
inline void Face(double x, double y)
{
    const double a = std::atan2(-(y - player->y / 65536.0), x - player->x / 65536.0) * 1800.0 / M_PI;
    const int fine = (int(std::lround(a)) + 3600) % 3600;
    player->fineangle = int16_t(fine);
    player->angle = int16_t(fine / 10);
}

// A clock whose every sleep is a moment for the pilot to look and press keys.
// The play loop sleeps once a frame waiting for its next tic. `look`, when
// given, watches the level at each of those moments first.
class Pilot : public vclock::Source {
public:
    explicit Pilot(std::vector<Waypoint> route, std::function<void()> look = {})
        : route_(std::move(route)), look_(std::move(look))
    {
    }
    // Leaves the level as soon as the route is walked.
    Pilot& stopAtEnd()
    {
        stopAtEnd_ = true;
        return *this;
    }

    uint32_t ticks() override { return now_; }
    void delay(uint32_t ms) override
    {
        now_ += ms;
        if (++looks_ > kMaxLooks) {
            playstate = ex_abort;  // lost: give up rather than spin
            return;
        }
        if (look_)
            look_();
        steer();
    }
    int looks() const { return looks_; }

    size_t reached() const { return next_; }
    // Sets off along a new route from where the player stands.
    void walkOn(std::vector<Waypoint> route)
    {
        route_ = std::move(route);
        next_ = 0;
    }
    // Holds or lets go a key for the caller (the attack key, say), pressed
    // again like the pilot's own when the loading screen clears it.
    void hold(SDLKey key, bool down) { set(key, down); }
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
        testenv::PushKey(key, down);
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
        if (!player)
            return;  // no level yet
        // The loading screen clears the game's key state while keys are
        // held: once the pressed keys have reached the game, press again
        // (the use key is tapped anyway).
        SDL_Event pending[4];
        if (SDL_PeepEvents(pending, 4, SDL_PEEKEVENT, SDL_KEYDOWNMASK | SDL_KEYUPMASK) == 0)
            for (int k = 0; k < SDLK_LAST; ++k)
                if (k != SDLK_SPACE && held_[k] && !Keyboard[k])
                    held_[k] = false;
        const double px = player->x / 65536.0, py = player->y / 65536.0;
        while (next_ < route_.size() && std::hypot(route_[next_].x - px, route_[next_].y - py) < 0.2)
            ++next_;
        if (next_ == route_.size()) {
            releaseAll();
            if (stopAtEnd_)
                playstate = ex_abort;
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
    std::function<void()> look_;
    bool stopAtEnd_ = false;
    size_t next_ = 0;
    uint32_t now_ = 0;
    int looks_ = 0;
    bool held_[SDLK_LAST] = {};
};

// Runs the title and game loops on the pilot's clock until something quits:
// what it said.
inline quitseam::QuitEvent Fly(Pilot& pilot)
{
    vclock::SetSource(&pilot);
    const quitseam::QuitEvent end = testenv::ExpectQuit([] { DemoLoop(); });
    vclock::SetSource(&testenv::Clock());
    return end;
}

} // namespace pilottest
