// The yard started as a player would, with --tedlevel 8, through the whole
// start-up on the test clock: the walker pushes barrels, shoots an
// explosive barrel, steps into a toxic pool and stands lit by a truck.
// The metal blocks in the corridor are held down so the way in stays open.
#include <gtest/gtest.h>

#include <SDL.h>

#include "actors/tq_act2.h"
#include "actors/tq_props.h"
#include "actors/tq_registrykinds.h"
#include "play/tq_game.h"
#include "player/tq_agent.h"
#include "tests/pilot.h"
#include "tests/play_fixture.h"
#include "tests/support/scratch_dir.h"

namespace {

constexpr int kYard = 8;

// Through the corridor into the yard.
const std::vector<pilottest::Waypoint> kWayIn = {{14.5, 16.5}, {14.5, 12.5}, {14.5, 6.5}};

std::vector<pilottest::Waypoint> Route(std::vector<pilottest::Waypoint> rest)
{
    std::vector<pilottest::Waypoint> r = kWayIn;
    r.insert(r.end(), rest.begin(), rest.end());
    return r;
}

// Holds the blocks down and, unless `wake`, keeps every sleeper asleep.
void Calm(bool wake)
{
    notargetmode = wake ? 0 : 1;
    for (objtype* ob = player; ob; ob = ob->next)
        if (ob->obclass == metalblockobj)
            ob->statetics = 0;
}

// The first step of every look: false until the yard is in play; then the
// blocks are held down, the sleepers calmed unless `wake`, and the walker
// patched up unless the test counts his health.
bool InYard(bool wake = false, bool patch = true)
{
    if (!ingame || gamestate.mapon != kYard)
        return false;
    Calm(wake);
    if (patch)
        gamestate.health = 100;
    return true;
}

void PushKey(SDLKey key, bool down)
{
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.key.keysym.sym = key;
    SDL_PushEvent(&e);
}

objtype* Find(int code, int x, int y)
{
    for (objtype* ob = player; ob; ob = ob->next)
        if (ob->tile == code && ob->tilex == x && ob->tiley == y)
            return ob;
    return nullptr;
}

// Starts the yard as `vantor --tedlevel 8` would and plays it on the pilot.
quitseam::QuitEvent PlayYard(pilottest::Pilot& pilot)
{
    pilottest::StartGame({"--tedlevel", std::to_string(kYard), "--nowait", "--windowed"});
    SDL_PauseAudio(1);
    ingame = false;  // until this run's level is set up
    return pilottest::Fly(pilot);
}

class Yard : public testing::Test {
protected:
    testenv::ScratchDir dir;
    void TearDown() override { notargetmode = 0; }
};

TEST_F(Yard, APushedBarrelRollsToTheWallAndAHolderThrowsItsBarrel)
{
    struct {
        objtype *free = nullptr, *holder = nullptr;
        int freeStopY = -1, landedY = -1;
        bool rolled = false, thrown = false;
    } w;
    pilottest::Pilot* pilot = nullptr;
    auto look = [&] {
        if (!InYard())
            return;
        if (!w.free) {
            w.free = Find(338, 3, 4);
            w.holder = Find(382, 7, 4);
            if (!w.free || !w.holder)
                Quit("barrels missing");
        }
        w.rolled |= w.free->phys.v.v[1] < 0;
        if (w.rolled && w.freeStopY < 0 && w.free->phys.v.v[1] == 0 && w.free->tiley < 4)
            w.freeStopY = w.free->tiley;
        if (w.holder->state == &s_tinbarrelinholderfree && !w.thrown)
            w.thrown = true;
        if (w.thrown) {
            for (objtype* ob = player; ob; ob = ob->next)
                if (ob->obclass == inertobj && ob->state == &s_tinbarrel && ob->tilex == 7)
                    w.landedY = ob->tiley;
            if (w.landedY >= 0)
                Quit("landed");
        }
        if (pilot->looks() > 15000)
            Quit("too long");
    };
    pilottest::Pilot walker(Route({{3.5, 6.5}, {3.5, 2.7}, {3.5, 6.5}, {7.5, 6.5}, {7.5, 3.0}}), look);
    pilot = &walker;
    const auto end = PlayYard(walker);
    EXPECT_EQ(end.message, "landed");
    EXPECT_TRUE(w.rolled) << "pushed north along its heading";
    EXPECT_EQ(w.freeStopY, 1) << "it rolled to the north wall and stopped";
    EXPECT_EQ(w.landedY, 1) << "the thrown barrel landed at the north wall";
}

TEST_F(Yard, AnArrowBlowsUpTheBarrelAndTheCanBesideIt)
{
    struct {
        objtype *barrel = nullptr, *can = nullptr;
        int shotAt = -1;
        bool exploded = false, canBroken = false;
    } w;
    pilottest::Pilot* pilot = nullptr;
    auto look = [&] {
        if (!InYard())
            return;
        if (!w.barrel) {
            w.barrel = Find(232, 24, 9);
            w.can = Find(229, 23, 9);
            if (!w.barrel || !w.can)
                Quit("props missing");
        }
        if (pilot->reached() == kWayIn.size() + 2 && w.shotAt < 0) {
            pilottest::Face(24.5, 9.5);
            w.shotAt = pilot->looks();
            PushKey(SDLK_LCTRL, true);
        }
        if (w.shotAt >= 0) {
            pilottest::Face(24.5, 9.5);
            if (pilot->looks() == w.shotAt + 60)
                PushKey(SDLK_LCTRL, false);
        }
        w.exploded |= w.barrel->state && w.barrel->state->id - TrashCan_States(232)->id >= 2;
        w.canBroken |= w.can->state && w.can->state->id - TrashCan_States(229)->id >= 3;
        if (w.exploded && w.barrel->flags & FL_NEVERMARK)
            Quit("done");
        if (pilot->looks() > 15000)
            Quit("too long");
    };
    pilottest::Pilot walker(Route({{19.5, 11.5}, {24.5, 11.5}}), look);
    pilot = &walker;
    const auto end = PlayYard(walker);
    EXPECT_EQ(end.message, "done");
    EXPECT_TRUE(w.exploded);
    EXPECT_TRUE(w.canBroken) << "the blast reached the burning can beside it";
}

TEST_F(Yard, ThePoolCostsTwentyToTwentyNineHealth)
{
    int before = -1, after = -1;
    pilottest::Pilot* pilot = nullptr;
    auto look = [&] {
        if (!InYard(false, false))
            return;
        if (before < 0)
            before = gamestate.health;
        bool pool = false;
        for (objtype* ob = player; ob; ob = ob->next)
            pool |= ob->state == &s_toxicpool && ob->tilex == 26;
        if (!pool) {
            after = gamestate.health;
            Quit("poisoned");
        }
        if (pilot->looks() > 15000)
            Quit("too long");
    };
    pilottest::Pilot walker(Route({{24.5, 6.5}, {27.5, 7.5}, {27.5, 10.5}, {26.5, 11.5}}), look);
    pilot = &walker;
    const auto end = PlayYard(walker);
    EXPECT_EQ(end.message, "poisoned");
    EXPECT_GE(before - after, 20);
    EXPECT_LE(before - after, 29);
}

TEST_F(Yard, StandingLitByATruckBringsItsGuardsOut)
{
    int guards = -1;
    pilottest::Pilot* pilot = nullptr;
    auto look = [&] {
        // Asleep until the walker stands under the lamp by the truck.
        if (!InYard(pilot->reached() == kWayIn.size() + 1))
            return;
        int n = 0;
        for (objtype* ob = player; ob; ob = ob->next)
            n += ob->obclass == guardobj && std::abs(ob->x - ((16 << 16) + 0x8000)) < 0x30000;
        if (guards < 0)
            guards = n;
        if (n > guards)
            Quit("out");
        if (pilot->looks() > 15000)
            Quit("too long");
    };
    pilottest::Pilot walker(Route({{16.5, 6.5}}), look);
    pilot = &walker;
    const auto end = PlayYard(walker);
    EXPECT_EQ(end.message, "out");
    EXPECT_EQ(guards, 0);
}

} // namespace
