// The drone course started as a player would, with --tedlevel 16, on the
// test clock, driven by pushed keys only: the player walks onto the drone
// bow and fires at the long wall; the drone, turned to crawl along the wall,
// turns round its free end onto the end face and past the crate onto the
// switch; a game saved there loads with the drone still flown; use flips
// the switch and the lift room's door opens; a weapon key brings the view
// back and the player walks through the door.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cmath>
#include <string>

#include "actors/tq_drone.h"
#include "actors/tq_objutil.h"
#include "engine/qe_clock.h"
#include "engine/qe_in.h"
#include "lighting/lt_world.h"
#include "play/tq_act1.h"
#include "play/tq_game.h"
#include "play/tq_gamestate.h"
#include "play/tq_maptables.h"
#include "play/tq_play.h"
#include "play/tq_state.h"
#include "tests/pilot.h"
#include "tests/savegame_fixture.h"
#include "tests/support/scratch_dir.h"

namespace {

constexpr int kDroneCourse = 16;
constexpr int kLiftDoorX = 10, kLiftDoorY = 7;

// A clock whose every sleep (one a frame) is a moment to look and press keys.
class Driver : public vclock::Source {
public:
    enum Phase { walk, fire, turnEast, crawlEast, settle, crawlSouth, halt, saveAndLoad, resumed, press, release, putAway, walkOut };

    uint32_t ticks() override { return now_; }
    void delay(uint32_t ms) override
    {
        now_ += ms;
        if (++looks_ > kMaxLooks)
            Quit("lost in phase %d", int(phase_));
        if (ingame && player && gamestate.mapon == kDroneCourse)
            step();
    }

    Phase phase() const { return phase_; }
    bool doorOpened = false, flewAtSwitch = false, viewBack = false;
    bool resumedFlying = false;  // a game saved on the switch loads with the drone as the camera

private:
    static constexpr int kMaxLooks = 20000;

    void set(SDLKey key, bool down)
    {
        if (held_[key] == down)
            return;
        held_[key] = down;
        testenv::PushKey(key, down);
    }
    void only(SDLKey key)
    {
        for (SDLKey k : {SDLK_UP, SDLK_LEFT, SDLK_RIGHT, SDLK_SPACE, SDLK_LCTRL, SDLK_2, SDLK_8})
            set(k, k == key);
    }
    void none() { only(SDLK_UNKNOWN); }
    Drone::Persistence::Obj& drone() { return Drone::Persistence::getObj(int(camobj - objlist)); }

    void step()
    {
        // The loading screen clears the game's key state while keys are held.
        SDL_Event pending[4];
        if (SDL_PeepEvents(pending, 4, SDL_PEEKEVENT, SDL_KEYDOWNMASK | SDL_KEYUPMASK) == 0)
            for (int k = 0; k < SDLK_LAST; ++k)
                if (held_[k] && !Keyboard[k])
                    held_[k] = false;

        const bool flying = Drone::checkType(camobj);
        switch (phase_) {
        case walk:  // south onto the drone bow
            only(SDLK_UP);
            if (player->y >= 0x38000)
                next(fire);
            break;
        case fire:  // key 8 takes the drone bow; hold the attack until the drone is out
            if (gamestate.weapon == wp_dronearrow)
                only(SDLK_LCTRL);
            else
                only(frames_ % 4 < 2 ? SDLK_8 : SDLK_UNKNOWN);
            if (flying)
                next(turnEast);
            break;
        case turnEast: {  // from straight down the wall to along it, toward its free end
            const double twist = drone().twistAngle;
            only(twist < 89 ? SDLK_RIGHT : twist > 91 ? SDLK_LEFT : SDLK_UNKNOWN);
            if (twist >= 89 && twist <= 91)
                next(crawlEast);
            break;
        }
        case crawlEast:  // along the wall and round its end
            only(SDLK_UP);
            if (drone().walkPlaneNum == 1)
                next(settle);
            break;
        case settle:  // the view turns onto the end face
            none();
            if (vxlib::vec_equal(drone().tiltNormal, vxlib::Point4f()))
                next(crawlSouth);
            break;
        case crawlSouth:  // along the end face, past the crate, onto the switch
            only(SDLK_UP);
            if (camobj->y >= 0x74000)
                next(halt);
            break;
        case halt:  // keys up: the drone stands still
            none();
            if (frames_ > 2)
                next(saveAndLoad);
            break;
        case saveAndLoad:  // saved on the switch and loaded as the menu does: the level goes on from the body
            flewAtSwitch = flying && camobj->tilex == 7 && camobj->tiley == 7;
            savedX = camobj->x;
            savedY = camobj->y;
            savedFace = drone().walkPlaneNum;
            {
                const std::string body = savetest::SaveBody().bytes;
                loadedgame = true;
                loaded = savetest::LoadBody(body).loaded;
            }
            // Loaded inside the frame's wait for its tic: the frame's lighting
            // set-up, done before the wait, is done again for the new level.
            LT_PrepareWorldForFrame();
            playstate = ex_abort;
            next(resumed);
            break;
        case resumed:  // the level goes on from the loaded body
            none();
            if (playstate == ex_stillplaying && frames_ > 5) {
                resumedFlying = loaded && flying && camobj->x == savedX && camobj->y == savedY
                                && drone().walkPlaneNum == savedFace;
                next(press);
            }
            break;
        case press:  // held until the game has seen it: one press, one toggle
            only(SDLK_SPACE);
            doorOpened = doorobjlist[tilemap[kLiftDoorX][kLiftDoorY] & 0x7F].action != dr_closed;
            if (doorOpened)
                next(release);
            else if (frames_ > 60)
                Quit("the door stayed shut");
            break;
        case release:
            none();
            if (frames_ > 2)
                next(putAway);
            break;
        case putAway:  // the plain bow: the drone goes, the view comes back
            only(SDLK_2);
            if (camobj == player) {
                viewBack = true;
                next(walkOut);
            }
            break;
        case walkOut:
            walkTo();
            if (player->x >= 0xB8000)
                Quit("through the door");
            break;
        }
        frames_++;
        if (flying && phase_ != fire)
            gamestate.health = 100;
    }
    void next(Phase p)
    {
        phase_ = p;
        frames_ = 0;
    }
    // Turns toward the waypoint ahead and walks; the door waits until open.
    void walkTo()
    {
        static const pilottest::Waypoint route[] = {{8.5, 5.5}, {8.5, 7.5}, {12.5, 7.5}};
        const double px = player->x / 65536.0, py = player->y / 65536.0;
        while (route_ < 2 && std::hypot(route[route_].x - px, route[route_].y - py) < 0.2)
            route_++;
        const pilottest::Waypoint& w = route[route_];
        const double want = std::atan2(-(w.y - py), w.x - px) * 180.0 / M_PI;
        const double diff = std::fmod(want - player->fineangle / 10.0 + 540.0, 360.0) - 180.0;
        set(SDLK_2, false);
        set(SDLK_LEFT, diff > 3);
        set(SDLK_RIGHT, diff < -3);
        set(SDLK_UP, std::fabs(diff) < 25);
    }

    Phase phase_ = walk;
    int frames_ = 0;
    bool loaded = false;
    fixed savedX = 0, savedY = 0;
    int savedFace = -1;
    size_t route_ = 0;
    uint32_t now_ = 0;
    int looks_ = 0;
    bool held_[SDLK_LAST] = {};
};

TEST(DroneCourse, TheDroneCrawlsRoundTheWallsEndPressesTheSwitchAndThePlayerWalksThrough)
{
    testenv::ScratchDir dir;
    Driver driver;
    pilottest::StartGame({"--tedlevel", "16", "--nowait", "--windowed"});
    ingame = false;  // until the level of this run is set up
    vclock::SetSource(&driver);
    const quitseam::QuitEvent end = testenv::ExpectQuit([] { DemoLoop(); });
    vclock::SetSource(&testenv::Clock());
    EXPECT_EQ(end.message, "through the door") << "phase " << int(driver.phase());
    EXPECT_TRUE(driver.flewAtSwitch) << "the drone sat on the switch's face, beside the crate";
    EXPECT_TRUE(driver.resumedFlying);
    EXPECT_TRUE(driver.doorOpened);
    EXPECT_TRUE(driver.viewBack);
}

} // namespace
