// The armoury started as a player would, with --tedlevel 4 and the grouped
// weapon keys, through the whole start-up on the test clock. The walker goes
// down the hall with the attack key held: the triple bow lying there is
// taken in the middle of a shot and comes to hand once that shot ends. The
// number keys then step through their groups; held down again, the attack
// key spends every arrow until the knife is left; and standing in the fire
// at the hall's end costs health.
#include <gtest/gtest.h>

#include <SDL.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/tq_main.h"
#include "engine/tq_params.h"
#include "menus/tq_dataset.h"
#include "play/tq_game.h"
#include "player/tq_agent.h"
#include "tests/pilot.h"
#include "tests/support/scratch_dir.h"
#include "tests/support/test_env.h"

namespace {

bool InTable(const ArrowAttack::States::Table& t, const statetype* s)
{
    return s && s->id >= t.s_idle1.id && s->id <= t.s_drop3.id;
}

int Arrows()
{
    return gamestate.ammo[wp_pistol] + gamestate.ammo[wp_miniskelbin];
}

TEST(Armoury, TheTripleBowTheWeaponKeysTheLastArrowAndTheFire)
{
    testenv::ScratchDir dir;
    pilottest::StartGame({"--tedlevel", "4", "--nowait", "--windowed", "--nosound", "--wasdweapons"});

    enum Phase { walking, keys, spending, toTheFire, burning, done };
    struct {
        Phase phase = walking;
        // The pick-up.
        bool picked = false;
        weapontype weaponAtPickup = wp_none;
        bool midShotAtPickup = false;
        bool pistolUntilSwitch = true;
        bool switched = false;
        bool switchedAfterAShot = false;
        // The keys: what each press left in hand.
        size_t key = 0;
        int keyLook = 0;
        std::vector<weapontype> afterKeys;
        // Spending.
        int arrowsBefore = 0, shots = 0, last = 0;
        bool neverMore = true;
        weapontype weaponAtEnd = wp_none;
        // The fire.
        int healthBefore = 0, burnTics = 0;
        int waited = 0;
    } w;
    const std::vector<std::pair<SDLKey, weapontype>> presses = {
        {SDLK_2, wp_pistol}, {SDLK_2, wp_miniskelbin}, {SDLK_3, wp_miniskelbin},
        {SDLK_1, wp_knife},  {SDLK_2, wp_miniskelbin},
    };
    pilottest::Pilot* pilot = nullptr;
    const std::vector<pilottest::Waypoint> route = {{15.0, 5.5}};
    auto attack = [&](bool down) { pilot->hold(SDLK_LCTRL, down); };
    auto look = [&] {
        if (!ingame || gamestate.mapon != 4 || !player)
            return;
        ++w.waited;
        switch (w.phase) {
        case walking:
            attack(!w.switched);
            if (!w.picked && gamestate.chosenweapon == wp_miniskelbin) {
                w.picked = true;
                w.weaponAtPickup = gamestate.weapon;
                w.midShotAtPickup = InTable(ArrowAttack::pistolStateTable, player->state) &&
                                    !ArrowAttack::isIdleOrHeld(player);
            }
            if (w.picked && !w.switched) {
                if (gamestate.weapon == wp_miniskelbin) {
                    w.switched = true;
                    const ArrowAttack::States::Table& bow = ArrowAttack::pistolStateTable;
                    w.switchedAfterAShot = player->state == &bow.s_draw1 || player->state == &bow.s_draw2;
                    attack(false);
                } else if (gamestate.weapon != wp_pistol) {
                    w.pistolUntilSwitch = false;
                }
            }
            if (w.switched && pilot->reached() == route.size() && ArrowAttack::isIdleOrHeld(player)) {
                w.phase = keys;
                w.keyLook = 0;
            }
            break;
        case keys: {
            // Down, up two looks later, the weapon read four looks after that.
            const int k = w.keyLook++;
            if (k == 0)
                testenv::PushKey(presses[w.key].first, true);
            else if (k == 2)
                testenv::PushKey(presses[w.key].first, false);
            else if (k == 6) {
                w.afterKeys.push_back(gamestate.weapon);
                w.keyLook = 0;
                if (++w.key == presses.size()) {
                    w.phase = spending;
                    w.arrowsBefore = w.last = Arrows();
                }
            }
            break;
        }
        case spending:
            attack(true);
            if (Arrows() < w.last)
                w.shots += w.last - Arrows();
            if (Arrows() > w.last)
                w.neverMore = false;
            w.last = Arrows();
            if (gamestate.weapon == wp_knife && player->state == &s_player) {
                w.weaponAtEnd = gamestate.weapon;
                attack(false);
                testenv::PushKey(SDLK_UP, true);
                w.phase = toTheFire;
            }
            break;
        case toTheFire:
            if (player->x >= 0xFC000) {  // 15.75 tiles: the fire a step ahead
                testenv::PushKey(SDLK_UP, false);
                w.healthBefore = gamestate.health;
                w.burnTics = gamestate.TimeCount;
                w.phase = burning;
            }
            break;
        case burning:
            if (gamestate.TimeCount - w.burnTics >= 140) {
                w.burnTics = gamestate.TimeCount - w.burnTics;
                w.phase = done;
            }
            break;
        case done:
            break;
        }
        if (w.phase == done || w.waited > 6000)
            Quit("armoury");
    };
    pilottest::Pilot walker(route, look);
    pilot = &walker;
    const auto end = pilottest::Fly(walker);
    param_tedlevel = -1;
    param_wasdweapons = false;
    playstate = ex_stillplaying;

    ASSERT_EQ(end.message, "armoury");
    ASSERT_EQ(w.phase, done);
    // Taken while the bow was busy with a shot: chosen, not yet in hand.
    EXPECT_TRUE(w.picked);
    EXPECT_EQ(w.weaponAtPickup, wp_pistol);
    EXPECT_TRUE(w.midShotAtPickup);
    EXPECT_TRUE(w.pistolUntilSwitch);
    EXPECT_TRUE(w.switchedAfterAShot);
    // Key 2 steps between the bow and the triple bow; key 3's group is not
    // owned; key 1 is the knife; key 2 from the knife brings back its last choice.
    std::vector<weapontype> expected;
    for (const auto& p : presses)
        expected.push_back(p.second);
    EXPECT_EQ(w.afterKeys, expected);
    // Every arrow loosed one by one, none gained, and then the knife.
    EXPECT_GT(w.arrowsBefore, 8);
    EXPECT_EQ(w.shots, w.arrowsBefore);
    EXPECT_TRUE(w.neverMore);
    EXPECT_EQ(w.weaponAtEnd, wp_knife);
    EXPECT_EQ(gamestate.chosenweapon, wp_pistol);  // the choice waits for arrows
    // 140 tics in the fire of the second difficulty: a tenth of a point a tic.
    EXPECT_LE(gamestate.health, w.healthBefore - 12);
    EXPECT_GE(gamestate.health, w.healthBefore - 16);
}

} // namespace
