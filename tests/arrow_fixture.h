// Shared by the projectile, arrow and bow tests: a small drawn level, the
// mixer paused with silent samples for the sounds they listen for, and
// helpers to place actors and to hear where a sound plays.
#pragma once

#include <gtest/gtest.h>

#include <SDL_mixer.h>

#include <initializer_list>
#include <span>
#include <string>
#include <vector>

#include "engine/qe_sd.h"
#include "engine/qe_sd_digi.h"
#include "engine/tq_params.h"
#include "engine/tq_view.h"
#include "engine/tq_sprites.h"
#include "play/tq_act1.h"
#include "play/tq_game.h"
#include "tests/digi_fixture.h"
#include "tests/play_fixture.h"

namespace arrowtest {

constexpr fixed Tiles(double t) { return fixed(t * 65536); }

using playtest::Place;

// A standing actor of `cls`, shootable and seen, marked on its tile.
inline objtype* Actor(double x, double y, classtype cls = guardobj)
{
    SpawnNewObj(unsigned(x), unsigned(y), &s_dummyobj);
    newobj->obclass = cls;
    newobj->flags |= FL_SHOOTABLE | FL_VISABLE;
    newobj->hitpoints = newobj->starthitpoints = 1000;
    return Place(newobj, x, y);
}

// A bare object that only carries data (a projectile before its launch).
inline objtype* Bare(double x, double y, classtype cls)
{
    GetNewActor();
    newobj->obclass = cls;
    newobj->state = &s_dummyobj;
    newobj->flags = FL_NEVERMARK;
    newobj->active = ac_yes;
    return Place(newobj, x, y);
}

using playtest::DrawTiles;

// The mixer open and paused, with a silent sample for each sound listed.
class Sounds {
public:
    bool Start(std::initializer_list<soundnames> sounds)
    {
        return mixer_.StartWith(std::span(sounds.begin(), sounds.size()));
    }
    void Stop() { mixer_.Stop(); }

    static int ChannelOf(soundnames sound) { return digitest::ChannelOf(sound); }
    // `sound` plays from (x, y), following object `objId`.
    static bool PlaysAt(soundnames sound, fixed x, fixed y, int objId)
    {
        return digitest::PlaysAt(sound, x, y, objId);
    }
    static void HaltAll() { Mix_HaltChannel(-1); }

private:
    digitest::PausedMixer mixer_;
};

// A small level round the player at (px, py), one tic a frame, the mixer
// paused with silent samples for the sounds a test listens for.
class SoundLevel : public testing::Test {
protected:
    playtest::QuietStatusBar quietBar;
    Sounds sounds;

    void Begin(int px, int py, std::initializer_list<soundnames> listen, int health)
    {
        BuildTables();
        playtest::ResetLevel(px, py);
        ASSERT_TRUE(sounds.Start(listen));
        tics = 1;
        godmode = 0;
        madenoise = 0;
        gamestate.health = int16_t(health);
    }
    void TearDown() override
    {
        tics = 1;
        madenoise = 0;
        sounds.Stop();
    }
};

} // namespace arrowtest
