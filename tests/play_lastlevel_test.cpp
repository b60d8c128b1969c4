// The last level and the sewer started as a player would (--tedlevel 14 and
// 11), through the whole start-up on the test clock. On the last level the
// player shoots arrows at Druvek until he catches one: the view turns to the
// letterboxed cinematic from his camera and then comes back to play. In the
// sewer the player walks onto the ladder and climbs out at its partner,
// hearing the sewer's sound.
#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>

#include "actors/tq_act2.h"
#include "actors/tq_bosses.h"
#include "engine/qe_vl.h"
#include "engine/tq_view.h"
#include "play/tq_game.h"
#include "player/tq_agent.h"
#include "tests/digi_fixture.h"
#include "tests/pilot.h"
#include "tests/play_fixture.h"
#include "tests/support/key_script.h"
#include "tests/support/scratch_dir.h"

namespace {

// Rows of the window outside the view: the letterbox bands are one colour.
bool LetterBoxed()
{
    SDL_Surface* s = screen.swsurf;
    if (!s || viewscreeny <= 0)
        return false;
    const byte* px = static_cast<const byte*>(s->pixels);
    const byte band = px[0];
    for (int y = 0; y < viewscreeny; ++y)
        for (int x = 0; x < s->w; ++x)
            if (px[y * s->pitch + x] != band)
                return false;
    // The view itself shows the hall: more than one colour.
    const byte* row = px + (viewscreeny + viewheight / 2) * s->pitch;
    for (int x = viewscreenx; x < viewscreenx + viewwidth; ++x)
        if (row[x] != row[viewscreenx])
            return true;
    return false;
}

TEST(LastLevel, ArrowsAtDruvekUntilHeCatchesOneShowHisCinematic)
{
    testenv::ScratchDir dir;
    struct {
        objtype* druvek = nullptr;
        int oldSize = 0;
        bool cinematic = false, boxed = false, fromCamera = false;
        int cinematicFrames = 0;
    } w;
    pilottest::Pilot* pilot = nullptr;
    auto look = [&] {
        if (!ingame || gamestate.mapon != 14 || !player)
            return;
        if (!w.druvek)
            w.druvek = playtest::ActorAt(druvekobj, 20, 3);
        if (!w.druvek)
            Quit("Druvek is missing");
        gamestate.health = 100;  // only the test ends the fight
        for (int16_t& a : gamestate.ammo)
            a = std::max<int16_t>(a, 20);
        if (viewsize == 22) {
            if (!w.cinematic)
                w.oldSize = gamestate.oldviewsize;
            w.cinematic = true;
            ++w.cinematicFrames;
            w.boxed |= LetterBoxed();
            w.fromCamera |= camobj != player && camobj->obclass == inertobj;
            return;
        }
        if (w.cinematic) {
            if (camobj == player && viewsize == w.oldSize)
                Quit("back in play");
            return;
        }
        // Face him and hold the attack key: the bow shoots each time it is
        // drawn. Pressed again now and then: the loading screen clears keys.
        pilottest::Face(w.druvek->x / 65536.0, w.druvek->y / 65536.0);
        if (pilot->looks() % 20 == 0)
            testenv::PushKey(SDLK_LCTRL, true);
        if (pilot->looks() > 15000)
            Quit("too long");
    };
    pilottest::Pilot shooter({}, look);
    pilot = &shooter;
    pilottest::StartGame({"--tedlevel", "14", "--nowait", "--windowed"});
    SDL_PauseAudio(1);  // what starts playing stays playing: the test hears it begin
    const auto end = pilottest::Fly(shooter);
    EXPECT_EQ(end.message, "back in play");
    EXPECT_TRUE(w.cinematic) << "Druvek caught an arrow on film";
    EXPECT_TRUE(w.fromCamera);
    EXPECT_TRUE(w.boxed) << "letterboxed";
    EXPECT_GT(w.cinematicFrames, 1);
}

TEST(Sewer, TheLadderTakesThePlayerToItsPartner)
{
    testenv::ScratchDir dir;
    bool arrived = false, heard = false;
    pilottest::Pilot* pilot = nullptr;
    auto look = [&] {
        if (!ingame || gamestate.mapon != 11 || !player)
            return;
        if (player->tilex == 14 && player->tiley == 3) {
            arrived = true;
            heard = digitest::ChannelOf(SEWERPORTALSND) >= 0;
            Quit("climbed");
        }
        if (pilot->looks() > 8000)
            Quit("too long");
    };
    pilottest::Pilot walker({{4.5, 5.5}, {4.5, 3.5}}, look);
    pilot = &walker;
    pilottest::StartGame({"--tedlevel", "11", "--nowait", "--windowed"});
    SDL_PauseAudio(1);  // what starts playing stays playing: the test hears it begin
    const auto end = pilottest::Fly(walker);
    EXPECT_EQ(end.message, "climbed");
    EXPECT_TRUE(arrived);
    EXPECT_TRUE(heard) << "the sewer's sound";
}

} // namespace
