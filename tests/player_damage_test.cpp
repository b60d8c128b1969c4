// Damage to the player: the difficulty and sticky quartering, god mode, the
// flown drone, death and the killer, the pain face; fire, the timed boss's
// suicide, the drain of a pinning arrow; the oxygen of flooded levels and
// the time warp.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "actors/tq_act2.h"
#include "actors/tq_drone.h"
#include "engine/gfx_chunks.h"
#include "engine/tq_params.h"
#include "engine/tq_view.h"
#include "play/tq_game.h"
#include "play/tq_play.h"
#include "player/tq_agent.h"
#include "tests/arrow_fixture.h"
#include "tests/play_fixture.h"

namespace {

// Kept in the order of drawing, so the last entry is the picture left on top.
std::vector<unsigned> pictures;
void RecordPicture(unsigned pic, int, int)
{
    pictures.push_back(pic);
}

class Hurt : public testing::Test {
protected:
    // Tests with several cases call this again by hand before each one, so any global that a hit
    // changes and a case checks belongs here.
    void SetUp() override
    {
        playtest::ResetLevel(10, 10);
        SpawnPlayer(10, 10, 1);
        ResetWeapons();
        gamestate.health = 100;
        godmode = 0;
        viewsize = 15;
        damagecount = 0;
        playstate = ex_stillplaying;
        // Cleared so that a test can tell an attacker named by the new hit from one left by an
        // earlier hit.
        killerobj = LastAttacker = nullptr;
        camobj = player;
        pictures.clear();
        statusbarseam::SetBlit(RecordPicture);
        tics = 1;
    }
    void TearDown() override
    {
        statusbarseam::SetBlit(nullptr);
        godmode = 0;
        viewsize = 15;
        playstate = ex_stillplaying;
        camobj = player;
        tics = 1;
    }
    static bool Drawn(unsigned pic) { return std::find(pictures.begin(), pictures.end(), pic) != pictures.end(); }
};

// The easiest level and sticky damage each divide by four, and a hit that was above 0 costs at
// least 1. So 10 becomes 2, 3 becomes 1 instead of 0, and a sticky 20 on the easiest level goes
// 20, 5, 1.
TEST_F(Hurt, TheRulesOfAHit)
{
    struct Case {
        const char* what;
        int difficulty, points;
        damagetype type;
        int god;
        int health, healthAfter;
        bool flash, dies;
    };
    const Case cases[] = {
        {"easiest: 3 costs 1", gd_baby, 3, dmg_normal, 0, 100, 99, true, false},
        {"easiest: 10 costs 2", gd_baby, 10, dmg_normal, 0, 100, 98, true, false},
        {"easiest: a sticky 20 costs 1", gd_baby, 20, dmg_sticky, 0, 100, 99, true, false},
        {"easiest: nothing stays nothing", gd_baby, 0, dmg_flame, 0, 100, 100, true, false},
        {"a sticky 20 costs 5", gd_medium, 20, dmg_sticky, 0, 100, 95, true, false},
        {"a sticky 2 costs 1", gd_hard, 2, dmg_sticky, 0, 100, 99, true, false},
        {"a plain hit", gd_medium, 10, dmg_normal, 0, 100, 90, true, false},
        {"the last points", gd_medium, 15, dmg_normal, 0, 10, 0, true, true},
        {"a huge hit kills", gd_hard, 100000, dmg_normal, 0, 100, 0, true, true},
        {"god mode", gd_medium, 50, dmg_normal, 1, 100, 100, true, false},
        {"god mode without the flash", gd_medium, 50, dmg_normal, 2, 100, 100, false, false},
        {"god mode at 0 health still ends it", gd_medium, 5, dmg_normal, 1, 0, 0, true, true},
    };
    objtype* guard = arrowtest::Actor(14.5, 10.5);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        gamestate.difficulty = int16_t(c.difficulty);
        // Health is a 16-bit number, while the largest hit in the table is 100000. The loss has to
        // stop at 0 and must not wrap round to a positive value.
        gamestate.health = int16_t(c.health);
        godmode = c.god;
        TakeDamage(c.points, guard, c.type);
        EXPECT_EQ(gamestate.health, c.healthAfter);
        // The flash does not depend on points lost: a hit of 0 and one in god mode 1 still flash,
        // while god mode 2 suppresses it.
        EXPECT_EQ(damagecount > 0, c.flash);
        EXPECT_EQ(playstate == ex_died, c.dies);
        // The killer is named on death alone, but the last attacker is noted for hits that cost
        // nothing as well.
        EXPECT_EQ(killerobj, c.dies ? guard : nullptr);
        EXPECT_EQ(LastAttacker, guard);
    }
}

// The two refusals sit at different places in TakeDamage. The cinematic view leaves before the
// attacker is noted, the victory check after it, so the guard appears in the second half and not
// in the first.
TEST_F(Hurt, NothingInTheCinematicViewOrAfterVictory)
{
    objtype* guard = arrowtest::Actor(14.5, 10.5);
    viewsize = 22;
    TakeDamage(40, guard, dmg_normal);
    EXPECT_EQ(gamestate.health, 100);
    EXPECT_EQ(LastAttacker, nullptr);
    viewsize = 15;
    gamestate.victoryflag = true;
    TakeDamage(40, guard, dmg_normal);
    EXPECT_EQ(gamestate.health, 100);
    EXPECT_EQ(LastAttacker, guard);
    EXPECT_EQ(damagecount, 0);
    // Neither SetUp nor TearDown clears this flag; left on, it would make the player of later
    // tests immune.
    gamestate.victoryflag = false;
}

TEST_F(Hurt, AFlownDroneTakesTheHitAndEndsItsFlight)
{
    arrowtest::Bare(14.5, 10.5, droneobj);
    // newobj points to the actor spawned last, so it has to be read before anything else is
    // spawned.
    objtype* drone = newobj;
    camobj = drone;
    NewState(player, &ArrowAttack::pistolStateTable.s_held1);
    // Any value between 0 and the hold time will do; it shows that the counter is cleared even
    // though the player himself loses nothing.
    player->u.player.arrowHeldTics = 300;
    TakeDamage(30, nullptr, dmg_normal);
    EXPECT_EQ(gamestate.health, 100);
    EXPECT_EQ(camobj, player);
    EXPECT_EQ(drone->state, &Drone::s_smoke1);  // it ends in a puff of smoke
    EXPECT_EQ(player->u.player.arrowHeldTics, 0);  // the hold starts again all the same
}

// The pained face needs more than 30 points and a player who lives through the hit. 30 is not
// enough, 31 from a health of 20 kills, and god mode or a view size of 21 leaves the face out too.
TEST_F(Hurt, ThePainFaceAfterAHardHit)
{
    struct Case {
        int points, health, god, view;
        bool ouch;
    };
    const Case cases[] = {
        {31, 100, 0, 15, true}, {30, 100, 0, 15, false}, {31, 20, 0, 15, false},
        {31, 100, 1, 15, false}, {31, 100, 0, 21, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.points << " " << c.health << " " << c.god << " " << c.view);
        SetUp();
        // On the hardest level the points are not quartered, so the case's number is the number
        // lost.
        gamestate.difficulty = gd_hard;
        gamestate.health = int16_t(c.health);
        godmode = c.god;
        viewsize = c.view;
        facecount = 5;
        TakeDamage(c.points, nullptr, dmg_normal);
        EXPECT_EQ(Drawn(HOLLANOUCHPIC), c.ouch);
        if (c.ouch) {
            // It must be the last picture drawn, or the ordinary face would have been painted over
            // it within the same hit.
            EXPECT_EQ(pictures.back(), unsigned(HOLLANOUCHPIC));
            EXPECT_EQ(facecount, 0);
        }
    }
}

TEST_F(Hurt, TheCompanionHearsOfTheHealthLost)
{
    CorvaneVoice_Spawn();
    objtype* companion = newobj;
    // The player refers to his companion by its index in the object list, not by a pointer.
    player->u.player.corvaneVoiceObjNum = int(companion - objlist);
    gamestate.difficulty = gd_hard;
    gamestate.health = 20;
    TakeDamage(7, nullptr, dmg_gas);
    EXPECT_TRUE(companion->u.corvanevoice.gotDamage);
    EXPECT_EQ(companion->u.corvanevoice.dmgtype, dmg_gas);
    // The points lost are passed on together with the kind of damage; health is now 13.
    EXPECT_EQ(companion->u.corvanevoice.damagePoints, 7);
    // Not for a hit that kills.
    companion->u.corvanevoice.gotDamage = false;
    // 50 points are more than the 13 left, so the player dies and the flag has to stay down.
    TakeDamage(50, nullptr, dmg_normal);
    EXPECT_FALSE(companion->u.corvanevoice.gotDamage);
}

TEST_F(Hurt, FireBurnsAlikeOnEveryDifficulty)
{
    // 100 tics at the fire: the whole points of 0.05, 0.1, 0.15 and 0.2 a tic.
    const int lost[4] = {4, 9, 14, 19};
    for (int d = gd_baby; d <= gd_hard; ++d) {
        SCOPED_TRACE(d);
        SetUp();
        gamestate.difficulty = int16_t(d);
        // SetUp does not clear the saved fraction, so it is done by hand or the case before would
        // add to this one.
        gamestate.burndamage = 0;
        for (int t = 0; t < 100; ++t)
            BurnPlayer();
        EXPECT_EQ(100 - gamestate.health, lost[d]);
    }
    // The first tic burns nothing yet, but the hold of the bow starts again and the view flashes.
    SetUp();
    gamestate.difficulty = gd_medium;
    gamestate.burndamage = 0;
    player->u.player.arrowHeldTics = 100;
    BurnPlayer();
    EXPECT_EQ(gamestate.health, 100);
    EXPECT_EQ(player->u.player.arrowHeldTics, 0);
    EXPECT_GT(damagecount, 0);
    // A frame of several tics burns as much as the tics one by one.
    gamestate.burndamage = 0;
    // Ten tics at 0.1 make one whole point within a single call.
    tics = 10;
    BurnPlayer();
    EXPECT_EQ(gamestate.health, 99);
}

TEST_F(Hurt, SuicideUnlessAGod)
{
    Suicide();
    EXPECT_EQ(gamestate.health, 0);
    EXPECT_EQ(playstate, ex_died);
    EXPECT_EQ(killerobj, nullptr);
    // The player is dead after the first half, so health and play state have to be set back before
    // god mode is tried.
    SetUp();
    godmode = 1;
    Suicide();
    EXPECT_EQ(gamestate.health, 100);
    EXPECT_EQ(playstate, ex_stillplaying);
}

class Drain : public Hurt {
protected:
    arrowtest::Sounds sounds;
    void SetUp() override
    {
        // The base comes first because it resets the level and the player, and the difficulty set
        // below must not be overwritten by it. TearDown goes in the opposite order.
        Hurt::SetUp();
        ASSERT_TRUE(sounds.Start({TEODRICPULLARROWSND}));
        gamestate.difficulty = gd_medium;
    }
    void TearDown() override
    {
        sounds.Stop();
        Hurt::TearDown();
    }
    // Puts the player into the drained state as a pinning arrow would: 20 points to lose, the tic
    // count at 0, and the shooter kept by number so that its removal leaves no dangling pointer.
    static void Pin(int shooterNumber)
    {
        NewState(player, &s_playerdrain);
        gamestate.drainhptics = 0;
        gamestate.drainhptimes = 20;
        gamestate.drainhpoid = shooterNumber;
    }
};

// One point goes every 20 tics. After 399 tics 19 are gone and health is 81; tic 400 takes the
// twentieth and starts the pulling out in the same call.
TEST_F(Drain, TwentyPointsOverFourHundredTicsThenTheArrowIsPulledOut)
{
    objtype* archer = arrowtest::Actor(14.5, 10.5, bowninjaobj);
    Pin(archer->id);
    int t = 0;
    for (; t < 399; ++t)
        DoActor(player);
    EXPECT_EQ(gamestate.health, 81);
    EXPECT_EQ(player->state, &s_playerdrain);
    DoActor(player);
    ++t;
    EXPECT_EQ(gamestate.health, 80);
    EXPECT_EQ(LastAttacker, archer);
    EXPECT_EQ(player->state, &s_playerpullarrow1);
    EXPECT_GE(arrowtest::Sounds::ChannelOf(TEODRICPULLARROWSND), 0);
    auto pullingOut = [] {
        return player->state == &s_playerpullarrow1 || player->state == &s_playerpullarrow2 ||
               player->state == &s_playerpullarrow3;
    };
    int pulling = 0;
    // The limit of 200 ends the loop if the player gets stuck in a pulling state, so the test
    // fails instead of hanging.
    while (pullingOut() && pulling < 200) {
        DoActor(player);
        ++pulling;
    }
    EXPECT_EQ(pulling, 62);
    // Back to the plain state, which raises the bow in hand at once.
    EXPECT_EQ(player->state, &ArrowAttack::pistolStateTable.s_idle1);
    EXPECT_EQ(gamestate.health, 80);
}

TEST_F(Drain, AShooterThatIsGoneOrANumberOutOfTheListIsNoAttacker)
{
    objtype* archer = arrowtest::Actor(14.5, 10.5, bowninjaobj);
    // The number is read before RemoveObj, since the actor must not be looked at afterwards.
    const int gone = archer->id;
    RemoveObj(archer);
    // A removed actor, zero, a negative number, one past the limit and one far beyond it. The
    // lookup has to reject each of them without reading outside the list.
    for (int number : {gone, 0, -4, MAXACTORS + 1, 30000}) {
        SCOPED_TRACE(number);
        Pin(number);
        LastAttacker = player;  // anything but none
        // At 19 the next tic takes a point, so a single call reaches the search for the shooter.
        // The count going from 20 to 19 proves that it did.
        gamestate.drainhptics = 19;
        DoActor(player);
        EXPECT_EQ(gamestate.drainhptimes, 19);
        EXPECT_EQ(LastAttacker, nullptr);
    }
}

class OxygenSupply : public Hurt {
protected:
    void SetUp() override
    {
        Hurt::SetUp();
        gamestate.difficulty = gd_medium;
        Oxygen::reset();
        // A roof over the player's tile; the tile east of it is open to the sky.
        for (int x = 0; x < MAPSIZE; ++x)
            for (int y = 0; y < MAPSIZE; ++y)
                playtest::SetCode(2, x, y, x == 11 ? 0 : 0x1A00);
    }
    // Frames of 8 tics under the roof.
    static void Breathe(int frames)
    {
        // Eight tics are what one unit of oxygen lasts, so after the first call each frame here
        // makes one unit due.
        for (int i = 0; i < frames; ++i)
            Oxygen::useOverTime(8);
    }
};

TEST_F(OxygenSupply, ResetGivesNothingAndATankRefillsFromNothing)
{
    gamestate.oxygen = 120;
    Oxygen::reset();
    EXPECT_EQ(Oxygen::current(), 0);
    Oxygen::give(500);
    // The supply is capped at 300, so the excess of a tank is lost.
    EXPECT_EQ(gamestate.oxygen, 300);
    gamestate.oxygen = -45;
    Oxygen::give(10);
    // A supply below 0 is not a debt to be paid off first: 10 added to -45 gives 10, not -35.
    EXPECT_EQ(gamestate.oxygen, 10);
}

// A unit falls due when more than eight tics have gathered, so the first frame costs nothing and
// later ones cost one each. 62 frames take the supply from 2 to -60, where it stops and the lack
// turns into damage.
TEST_F(OxygenSupply, AUnitEveryEightTicsDownToMinusSixtyAndTheLackHurts)
{
    gamestate.oxygen = 3;
    Breathe(1);
    EXPECT_EQ(gamestate.oxygen, 3);  // the tics are counted first
    Breathe(1);
    EXPECT_EQ(gamestate.oxygen, 2);
    Breathe(62);
    EXPECT_EQ(gamestate.oxygen, -60);
    EXPECT_EQ(gamestate.health, 100);
    // At the floor the tics gather until six units are due, then hurt at once.
    Breathe(5);
    EXPECT_EQ(gamestate.health, 100);
    // Eight tics were left pending and five frames brought 48, exactly six units, which is not yet
    // more than six. The sixth frame passes the mark and costs 6 health.
    Breathe(1);
    EXPECT_EQ(gamestate.health, 94);
    EXPECT_EQ(gamestate.oxygen, -60);
    // Use of more than is left: the rest is damage.
    gamestate.oxygen = 10;
    gamestate.health = 100;
    // From 10 down to -60 there are 70 units to use. The other 15 of the 85 come off the health.
    Oxygen::use(85);
    EXPECT_EQ(gamestate.oxygen, -60);
    EXPECT_EQ(gamestate.health, 85);
}

TEST_F(OxygenSupply, OpenSkyRefillsAtOnce)
{
    arrowtest::Sounds sounds;
    ASSERT_TRUE(sounds.Start({GETOUTSIDEOXYGENSND}));
    gamestate.oxygen = 40;
    Breathe(3);
    EXPECT_LT(gamestate.oxygen, 40);
    // Refilling must neither use nor clear the tics gathered so far, so the count is kept for
    // comparison.
    const int pending = Oxygen::useTics;
    playtest::PlacePlayer(11, 10);
    EXPECT_TRUE(Oxygen::outside());
    Oxygen::useOverTime(8);
    EXPECT_EQ(gamestate.oxygen, 300);
    EXPECT_EQ(Oxygen::useTics, pending);
    EXPECT_GE(arrowtest::Sounds::ChannelOf(GETOUTSIDEOXYGENSND), 0);
    sounds.Stop();
}

TEST_F(OxygenSupply, UnderWaterThePlayerCarriesTheSupplyAsABar)
{
    // The level's flags are global and no fixture restores them, so the test saves the old value
    // and puts it back at the end.
    const uint16_t flags = ffDataTopRight;
    ffDataTopRight = 0x80;  // flooded
    HealthMeter_Reset();
    Oxygen::give(150);
    EXPECT_NE(player->healthMeterBarId, 0);
    // The bar shows the player's hit point fields, so the supply is written there: 300 as the full
    // length and 150 as what is left.
    EXPECT_EQ(player->starthitpoints, 300);
    EXPECT_EQ(player->hitpoints, 150);
    playtest::PlacePlayer(11, 10);  // under the sky the bar goes
    // Moving the player does not touch the bar. It is draw that looks at the sky and the flood
    // flag again and takes the bar away.
    Oxygen::draw();
    EXPECT_EQ(player->healthMeterBarId, 0);
    ffDataTopRight = 0;  // and on a dry level there is none
    playtest::PlacePlayer(10, 10);
    Oxygen::draw();
    EXPECT_EQ(player->healthMeterBarId, 0);
    ffDataTopRight = flags;
    HealthMeter_Reset();
}

TEST_F(OxygenSupply, FloodedLevelsDrownEnemiesThatCanChoke)
{
    const uint16_t flags = ffDataTopRight;
    struct Case {
        const char* what;
        classtype cls;
        bool flooded;
        bool hurt;
    };
    const Case cases[] = {
        {"a guard under water", guardobj, true, true},
        {"a guard on a dry level", guardobj, false, false},
        {"a dog, which cannot choke", dogobj, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ffDataTopRight = c.flooded ? 0x80 : 0;
        objtype* ob = arrowtest::Actor(14.5, 10.5, c.cls);
        ob->flags |= FL_ATTACKMODE;  // awake: each hit costs its own points
        int hits = 0, lost = 0;
        for (int i = 0; i < 200; ++i) {
            // Read again before each call, so every loss is measured alone and a call without
            // damage is not counted as a hit.
            const int before = ob->hitpoints;
            Oxygen::tryDamageEnemy(ob);
            hits += ob->hitpoints < before;
            lost += before - ob->hitpoints;
        }
        if (c.hurt) {
            // About half the calls, 1 to 32 points each.
            EXPECT_GT(hits, 60);
            EXPECT_LT(hits, 140);
            // A hit costs at least 1 and at most 32 points, so the total must lie between the
            // number of hits and 32 times that.
            EXPECT_GE(lost, hits);
            EXPECT_LE(lost, hits * 32);
        } else {
            EXPECT_EQ(hits, 0);
        }
    }
    ffDataTopRight = flags;
}

// The warp ends when its count is above 600, not at 600. With 7 tics a frame it takes 86 frames
// and ends at 602; with 10, frame 60 reaches exactly 600 and frame 61 ends it at 610.
TEST(TimeWarp, EndsOnTheFirstFramePastSixHundredTics)
{
    arrowtest::Sounds sounds;
    ASSERT_TRUE(sounds.Start({TIMEWARPSLOWSND}));
    for (unsigned frame : {1u, 7u, 10u}) {
        SCOPED_TRACE(frame);
        tics = frame;
        // Enabling starts the count afresh. The pass before left it above 600, which would
        // otherwise end this warp in its first frame.
        TimeWarp_SetEnabled(true);
        int frames = 0;
        // The longest case needs 601 frames; the limit of 1000 stops a warp that does not end.
        while (gamestate.timewarp.enabled && frames < 1000) {
            TimeWarp_Update();
            ++frames;
        }
        EXPECT_EQ(frames, int(600 / frame + 1));
        // The count keeps its last value when the warp runs out by itself. It goes back to 0 when
        // the warp is switched off, as checked after the loop.
        EXPECT_GT(gamestate.timewarp.tics, 600);
        EXPECT_LE(gamestate.timewarp.tics, int(600 + frame));
        EXPECT_GE(arrowtest::Sounds::ChannelOf(TIMEWARPSLOWSND), 0);
        arrowtest::Sounds::HaltAll();
    }
    TimeWarp_SetEnabled(false);
    EXPECT_EQ(gamestate.timewarp.tics, 0);
    // An update while the warp is off must not count tics.
    TimeWarp_Update();
    EXPECT_EQ(gamestate.timewarp.tics, 0);
    // This test has no fixture to restore the frame length, and the loop leaves it at 10.
    tics = 1;
    sounds.Stop();
}

} // namespace
