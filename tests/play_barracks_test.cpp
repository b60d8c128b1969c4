// The barracks started as a player would, with --tedlevel 5, through the
// whole start-up on the test clock. The walker opens the door into the hall;
// the guard at its far end notices him, chases and shoots, and the walker's
// health falls; the walker turns on it and looses arrows from the bow until
// it falls (a soldier who runs into the line takes what was meant for it),
// and the guard screams where it stands and lies dead.
// Standing still in the first room, the walker waits while the patrol goes
// round the pig pen, through the door in its east side.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_mixer.h>

#include <filesystem>
#include <vector>

#include "actors/tq_act2.h"
#include "engine/qe_sd.h"
#include "engine/qe_sd_digi.h"
#include "engine/tq_main.h"
#include "engine/tq_params.h"
#include "menus/tq_dataset.h"
#include "play/tq_game.h"
#include "player/tq_agent.h"
#include "tests/digi_fixture.h"
#include "tests/pilot.h"
#include "tests/play_fixture.h"
#include "tests/support/key_script.h"
#include "tests/support/scratch_dir.h"
#include "tests/support/test_env.h"

namespace {

// Starts the game on the barracks in a scratch copy of the sample data and
// plays it with `pilot` as the clock; the end of the run is its Quit.
quitseam::QuitEvent PlayBarracks(testenv::ScratchDir&, pilottest::Pilot& pilot)
{
    pilottest::StartGame({"--tedlevel", "5", "--nowait", "--windowed"});
    // What starts playing stays playing, so the test can hear it begin.
    SDL_PauseAudio(1);
    ingame = false;  // until the level of this run is set up
    const auto end = pilottest::Fly(pilot);
    return end;
}

TEST(Barracks, TheHallsGuardSeesTheWalkerShootsAndDies)
{
    testenv::ScratchDir dir;
    struct {
        objtype* guard = nullptr;
        bool attacking = false, hit = false, drawing = false, killed = false, screamed = false, corpse = false;
        int16_t lastHealth = 100;
        int lowest = 100;
        int arrows = 0;  // arrows before the draw
        int loosed = 0;
        std::vector<objtype*> shootable;  // when the walker turned on the guard
    } w;
    const std::vector<pilottest::Waypoint> route = {{6.5, 3.5}, {9.5, 3.5}};
    pilottest::Pilot* pilot = nullptr;
    auto look = [&] {
        if (!ingame || gamestate.mapon != 5)
            return;
        if (!w.guard)
            w.guard = playtest::ActorAt(guardobj, 23, 3);
        if (!w.guard)
            Quit("the hall's guard is missing");
        objtype* g = w.guard;
        w.attacking |= (g->flags & FL_ATTACKMODE) != 0;
        // Hit by this guard: the health fell and it is the last attacker.
        if (gamestate.health < w.lastHealth && LastAttacker == g && w.attacking)
            w.hit = true;
        w.lowest = std::min<int>(w.lowest, gamestate.health);
        // The others in the hall shoot too: the walker is patched up so the
        // guard gets its turn.
        if (gamestate.health < 50)
            gamestate.health = 100;
        w.lastHealth = gamestate.health;
        if (w.hit && !w.killed && pilot->reached() == route.size()) {
            // Turned on the guard as it comes, the walker draws and looses an
            // arrow, and the next once that one has landed; whoever runs into
            // the line takes it.
            if (w.shootable.empty())
                for (objtype* ob = player->next; ob; ob = ob->next)
                    if (ob->flags & FL_SHOOTABLE)
                        w.shootable.push_back(ob);
            pilottest::Face(g->x / 65536.0, g->y / 65536.0);
            bool flying = false;
            for (objtype* ob = player->next; ob; ob = ob->next)
                flying |= ob->obclass == skelbinobj;
            if (!w.drawing && !flying) {
                w.arrows = gamestate.ammo[wp_pistol];
                testenv::PushKey(SDLK_LCTRL, true);
                w.drawing = true;
            } else if (w.drawing && gamestate.ammo[wp_pistol] < w.arrows) {
                testenv::PushKey(SDLK_LCTRL, false);
                w.drawing = false;
                ++w.loosed;
            }
            w.killed = !(g->flags & FL_SHOOTABLE);
        }
        if (w.killed) {
            for (soundnames s : {DEATHSCREAM1SND, DEATHSCREAM2SND, DEATHSCREAM3SND, DEATHSCREAM4SND,
                                 DEATHSCREAM5SND, DEATHSCREAM6SND, DOGDEATHSND})
                w.screamed |= digitest::PlayingFor(s, g->id) != nullptr;
            w.corpse = g->state == &s_grddie4 && !(g->flags & FL_SHOOTABLE);
            if (w.corpse)
                Quit("dead");
        }
        if (pilot->looks() > 6000)
            Quit("too long");
    };
    pilottest::Pilot walker(route, look);
    pilot = &walker;
    const auto end = PlayBarracks(dir, walker);
    EXPECT_EQ(end.message, "dead");
    EXPECT_TRUE(w.attacking);
    EXPECT_TRUE(w.hit) << "the guard's shot hurt the walker";
    EXPECT_LT(w.lowest, 100);
    EXPECT_GE(w.loosed, 1);
    EXPECT_TRUE(w.screamed) << "a death scream where it fell";
    EXPECT_TRUE(w.corpse);
    EXPECT_EQ(w.guard->state->shapenum, SPR_GRD_DEAD);
    // Every kill is one the arrows made.
    int fallen = 0;
    for (const objtype* ob : w.shootable)
        fallen += !(ob->flags & FL_SHOOTABLE);
    EXPECT_EQ(gamestate.killcount, fallen);
}

TEST(Barracks, APatrolWalksItsLoopThroughTheDoor)
{
    testenv::ScratchDir dir;
    struct {
        objtype* patrol = nullptr;
        std::vector<vxlib::Point2i> corners;
        bool throughDoor = false;
        bool home = false;
    } w;
    // The corners of the corridor round the pig pen, and its door.
    const vxlib::Point2i corners[4] = {vxlib::vec2i(23, 7), vxlib::vec2i(23, 17), vxlib::vec2i(9, 17),
                                       vxlib::vec2i(9, 7)};
    const vxlib::Point2i door = vxlib::vec2i(23, 12), home = vxlib::vec2i(10, 7);
    pilottest::Pilot* pilot = nullptr;
    auto look = [&] {
        if (!ingame || gamestate.mapon != 5)
            return;
        if (!w.patrol)
            w.patrol = playtest::ActorAt(guardobj, 10, 7);
        if (!w.patrol)
            Quit("the patrol is missing");
        const objtype* p = w.patrol;
        if (p->flags & FL_ATTACKMODE)
            Quit("the patrol noticed the walker");
        const vxlib::Point2i at = vxlib::vec2i(p->x >> 16, p->y >> 16);
        const bool centred = (p->x & 0xFFFF) == 0x8000 && (p->y & 0xFFFF) == 0x8000;
        for (const auto& c : corners)
            if (centred && at == c && (w.corners.empty() || w.corners.back() != c))
                w.corners.push_back(c);
        w.throughDoor |= at == door;
        if (w.corners.size() == 4 && at == home)
            Quit("round");
        if (pilot->looks() > 19000)
            Quit("too long");
    };
    pilottest::Pilot walker({{2.5, 3.5}}, look);
    pilot = &walker;
    const auto end = PlayBarracks(dir, walker);
    EXPECT_EQ(end.message, "round");
    ASSERT_EQ(w.corners.size(), 4u);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(w.corners[i], corners[i]) << i;
    }
    EXPECT_TRUE(w.throughDoor);
    EXPECT_EQ(gamestate.health, 100) << "nothing reached the walker";
}

} // namespace
