// The base enemies in action: when a chaser fires, whether a shot or a bite
// hurts, what a dying actor screams, the eatable pig, the sleepers' wake
// tests, patrols, and the bursts and leaps as the state machine times them.
// The mixer runs paused with silent samples, so what plays is what a player
// would hear begin; the random table is set where a case needs a known draw.
#include <gtest/gtest.h>

#include <SDL_mixer.h>

#include <vector>

#include "actors/tq_act2.h"
#include "actors/tq_anyactor.h"
#include "engine/qe_ca.h"
#include "engine/qe_rnd.h"
#include "engine/tq_params.h"
#include "engine/tq_view.h"
#include "play/tq_autoplay.h"
#include "play/tq_game.h"
#include "play/tq_physics.h"
#include "play/tq_stateindex.h"
#include "player/tq_agent.h"
#include "tests/digi_fixture.h"
#include "tests/play_fixture.h"
#include "tests/support/test_env.h"

namespace {

constexpr fixed Tiles(double t) { return fixed(t * 65536); }
statetype* S(int id) { return GetStatePtr(id); }

// The bytes of the random table in the order US_RndT hands them out.
std::vector<int> Bytes()
{
    std::vector<int> b;
    for (int i = 0; i < 256; ++i) {
        rndindex = i;
        b.push_back(US_RndT());
    }
    return b;
}

class Enemies : public testing::Test {
protected:
    digitest::PausedMixer mixer;

    void SetUp() override
    {
        playtest::ResetLevel(40, 30);
        ASSERT_TRUE(mixer.StartWith(kSounds));
        gamestate.health = 100;
        gamestate.visplayershade = 0;
        thrustspeed = 0;
        madenoise = 0;
        wakeHobos = 0;
        notargetmode = 0;
        godmode = 0;
        // Health changes redraw the status bar, which the full-screen view
        // hides; no graphics are loaded here.
        ingame = true;
        viewsize = 21;
        playstate = ex_stillplaying;
        demorecord = demoplayback = false;
        mapon = 5;
        rndindex = 0;
    }
    void TearDown() override
    {
        camobj = player;
        playstate = ex_stillplaying;
        ingame = false;
        viewsize = 19;
        mixer.Stop();
    }

    static constexpr soundnames kSounds[] = {GRDFIRESND, OFCFIRESND, SSFIRESND, MUTFIRESND, NAZIFIRESND,
                                             DOGATTACKSND, GRAVMUDSPAWNBITESND, GASDEATHSND, FLAMEDEATHSND,
                                             DEATHSCREAM1SND, DEATHSCREAM2SND, DEATHSCREAM4SND,
                                             DEATHSCREAM5SND, DEATHSCREAM6SND, DOGDEATHSND, NEINSOVASSND,
                                             LEBENSND, MLBGDEATHSND, SPLASHSND, PIGDIESND, AHHHGSND,
                                             ANGELDEATHSND, PIGEATSND};

    // An aware actor of `cls` in `state` at tile (x, y), facing east.
    objtype* Enemy(classtype cls, statetype* state, int x, int y)
    {
        SpawnNewObj(unsigned(x), unsigned(y), state);
        newobj->obclass = cls;
        newobj->dir = east;
        newobj->speed = 512 * 3;
        newobj->hitpoints = newobj->starthitpoints = 100;
        newobj->flags |= FL_SHOOTABLE | FL_ATTACKMODE;
        return newobj;
    }
    static void Silence() { Mix_HaltChannel(-1); }
    static bool Plays(soundnames s) { return digitest::ChannelOf(s) >= 0; }
    // Playing where `ob` stands (a positional sound following it).
    static bool PlaysAt(soundnames s, const objtype* ob) { return digitest::PlayingFor(s, ob->id) != nullptr; }
};

// ---- When a chaser fires ------------------------------------------------------

TEST_F(Enemies, ChaseFireChanceByDistance)
{
    const std::vector<int> bytes = Bytes();
    auto fires = [&](int x, int y, bool drone) {
        int n = 0;
        objtype* view = player;
        if (drone) {
            SpawnNewObj(40, 30, &s_dummyobj);
            newobj->obclass = droneobj;
            newobj->flags |= FL_NEVERMARK;
            camobj = view = newobj;
        }
        for (int i = 0; i < 256; ++i) {
            objtype* g = Enemy(guardobj, &s_grdchase1, x, y);
            rndindex = i;
            T_Chase(g);
            n += g->state == &s_grdshoot1;
            if (g->state == &s_grdshoot1) {
                EXPECT_EQ(g->angle, Object_AngleTo(g, view)) << "it turns to fire";
            }
            RemoveObj(g);
        }
        camobj = player;
        if (drone)
            RemoveObj(view);
        return n;
    };
    auto below = [&](int chance) {
        int n = 0;
        for (int b : bytes)
            n += b < chance;
        return n;
    };
    // A tile away within a tile and a quarter on both axes: always.
    EXPECT_EQ(fires(39, 30, false), 256);
    // 16 tiles with one tic: only a draw of 0, 1 in 256.
    tics = 1;
    EXPECT_EQ(fires(24, 30, false), below(1));
    EXPECT_GE(below(1), 1);
    // 4 tiles: 16 / 4.
    EXPECT_EQ(fires(36, 30, false), below(4));
    // The flown drone draws fire only from 3 tiles or nearer.
    EXPECT_EQ(fires(36, 30, true), 0);
    EXPECT_EQ(fires(37, 30, true), below(16 / 3));
    // Out of the line of fire: no shot, and the chaser counts itself hidden.
    for (int y = 0; y < 64; ++y)
        tilemap[38][y] = 1, actorat[38][y] = ActorCell::Marker(1);
    objtype* g = Enemy(guardobj, &s_grdchase1, 36, 30);
    T_Chase(g);
    EXPECT_NE(g->state, &s_grdshoot1);
    EXPECT_EQ(g->hidden, 1);
}

TEST_F(Enemies, ChaseFiresOnlyInAttackStatesOfItsClass)
{
    const struct {
        classtype cls;
        statetype* attack;
    } cases[] = {
        {guardobj, &s_grdshoot1}, {officerobj, &s_ofcshoot1}, {ssobj, &s_ssshoot1},
        {mlbgobj, &s_mlbgshoot1}, {mutantobj, &s_mutshoot1}, {angelobj, &s_angelshoot1},
        {willobj, &s_willshoot1}, {dogobj, nullptr},
    };
    for (const auto& c : cases) {
        objtype* ob = Enemy(c.cls, &s_grdchase1, 39, 30);
        T_Chase(ob);
        if (c.attack) {
            EXPECT_EQ(ob->state, c.attack) << c.cls;
        }
        else
            EXPECT_EQ(ob->state, &s_grdchase1) << c.cls << ": nothing this frame";
        RemoveObj(ob);
    }
    // A registry kind with a base class attacks as that class; its hook
    // replaces the attack.
    static int hooked;
    hooked = 0;
    AnyActor_t kind{};
    kind.actorBaseObClass = officerobj;
    anyactorseam::Set(333, &kind);
    objtype* ob = Enemy(anyactorobj, &s_grdchase1, 39, 30);
    ob->tile = 333;
    T_Chase(ob);
    EXPECT_EQ(ob->state, &s_ofcshoot1);
    kind.actorDoAttackState = [](objstruct*) { ++hooked; };
    NewState(ob, &s_grdchase1);
    T_Chase(ob);
    EXPECT_EQ(hooked, 1);
    EXPECT_EQ(ob->state, &s_grdchase1);
    anyactorseam::Set(333, nullptr);
}

// ---- Shots and bites ---------------------------------------------------------------

TEST_F(Enemies, ShotHitChanceAndDamage)
{
    const std::vector<int> bytes = Bytes();
    const struct {
        const char* what;
        classtype cls;
        int x;         // the player stands at 40
        bool visible;  // drawn in the last frame
        int32_t thrust;
        int hitchance;
        int shift;
    } cases[] = {
        {"a guard 2 tiles off, seen, the player walking", guardobj, 38, true, 0, 256 - 32, 3},
        {"unseen it aims as from half as far", guardobj, 38, false, 0, 256 - 16, 3},
        {"running spoils the aim", guardobj, 38, true, 6000, 160 - 32, 3},
        {"an ss at 3 shoots as from 2", ssobj, 37, true, 0, 256 - 32, 3},
        {"a bodyguard likewise", mlbgobj, 37, true, 0, 256 - 32, 3},
        {"a guard at 3", guardobj, 37, true, 0, 256 - 48, 3},
        {"point blank hurts most", guardobj, 39, true, 0, 256 - 16, 2},
        {"from 4 tiles the least", guardobj, 36, true, 0, 256 - 64, 4},
        {"16 tiles at a runner never hits", guardobj, 24, true, 6000, 160 - 256, 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        thrustspeed = c.thrust;
        int hits = 0;
        for (int i = 0; i < 256; ++i) {
            objtype* ob = Enemy(c.cls, S(StateId::s_grdshoot2), c.x, 30);
            if (c.visible)
                ob->flags |= FL_VISABLE;
            gamestate.health = 100;
            rndindex = i;
            T_Shoot(ob);
            const int first = bytes[i], second = bytes[(i + 1) & 255];
            const bool hit = first < c.hitchance;
            hits += hit;
            EXPECT_EQ(100 - gamestate.health, hit ? second >> c.shift : 0) << "draw " << i;
            EXPECT_EQ(madenoise, 2);
            madenoise = 0;
            RemoveObj(ob);
            Silence();
        }
        EXPECT_EQ(hits == 0, c.hitchance <= 0);
    }
}

TEST_F(Enemies, AShotIsHeardAndSeenFromWhereItIsFired)
{
    objtype* ob = Enemy(officerobj, S(StateId::s_ofcshoot2), 30, 30);
    const int lightsBefore = playtest::LiveLights();
    T_Shoot(ob);
    EXPECT_TRUE(PlaysAt(OFCFIRESND, ob));
    EXPECT_EQ(playtest::LiveLights(), lightsBefore + 1) << "the muzzle flash";
    Silence();
    // A wall between: no hit, but the shot is still heard.
    gamestate.health = 100;
    tilemap[35][30] = 1;
    actorat[35][30] = ActorCell::Marker(1);
    rndindex = 0;
    T_Shoot(ob);
    EXPECT_EQ(gamestate.health, 100);
    EXPECT_TRUE(PlaysAt(OFCFIRESND, ob));
    Silence();
    // From an area the player's does not reach: nothing at all.
    ob->areanumber = 5;
    madenoise = 0;
    const int lights = playtest::LiveLights();
    T_Shoot(ob);
    EXPECT_FALSE(Plays(OFCFIRESND));
    EXPECT_EQ(madenoise, 0);
    EXPECT_EQ(playtest::LiveLights(), lights);
    ob->areanumber = NUMAREAS;  // area-less, as a marker without neighbours leaves it
    T_Shoot(ob);
    EXPECT_FALSE(Plays(OFCFIRESND));
}

TEST_F(Enemies, BiteReachAndSound)
{
    const std::vector<int> bytes = Bytes();
    // The draw that lands: below 180, with a non-zero damage after it.
    int landing = -1;
    for (int i = 0; i < 256 && landing < 0; ++i)
        if (bytes[i] < 180 && (bytes[(i + 1) & 255] >> 4) > 0)
            landing = i;
    ASSERT_GE(landing, 0);
    const struct {
        fixed dx, dy;
        bool reaches;
    } cases[] = {
        {Tiles(2), 0, true}, {0, Tiles(-2), true}, {Tiles(2), Tiles(2), true},
        {Tiles(2) + 1, 0, false}, {0, Tiles(2) + 1, false},
    };
    for (const auto& c : cases) {
        objtype* dog = Enemy(dogobj, S(StateId::s_dogjump2), 30, 30);
        dog->x = player->x - c.dx;
        dog->y = player->y - c.dy;
        gamestate.health = 100;
        rndindex = landing;
        T_Bite(dog);
        EXPECT_TRUE(PlaysAt(DOGATTACKSND, dog));
        EXPECT_EQ(gamestate.health < 100, c.reaches) << c.dx << "," << c.dy;
        if (c.reaches) {
            EXPECT_EQ(100 - gamestate.health, bytes[(landing + 1) & 255] >> 4);
        }
        RemoveObj(dog);
        Silence();
    }
    // A miss: a draw of 180 or more.
    for (int i = 0; i < 256; ++i)
        if (bytes[i] >= 180) {
            objtype* dog = Enemy(dogobj, S(StateId::s_dogjump2), 39, 30);
            gamestate.health = 100;
            rndindex = i;
            T_Bite(dog);
            EXPECT_EQ(gamestate.health, 100);
            RemoveObj(dog);
            break;
        }
    Silence();
    // A registry kind's bite sound and damage hook.
    static int bitten;
    bitten = 0;
    AnyActor_t kind{};
    kind.objClassInfo.biteSnd = GRAVMUDSPAWNBITESND;
    kind.actorBiteTakeDamage = [](objstruct*) { ++bitten; };
    anyactorseam::Set(136, &kind);
    objtype* spawn = Enemy(anyactorobj, S(StateId::s_dogjump2), 39, 30);
    spawn->tile = 136;
    rndindex = landing;
    T_Bite(spawn);
    EXPECT_TRUE(PlaysAt(GRAVMUDSPAWNBITESND, spawn));
    EXPECT_FALSE(Plays(DOGATTACKSND));
    EXPECT_EQ(bitten, 1);
    EXPECT_EQ(gamestate.health, 100);
    anyactorseam::Set(136, nullptr);
}

TEST_F(Enemies, ABurstWithAPickedUpWeaponThenItIsDropped)
{
    objtype* ob = Enemy(guardobj, S(StateId::s_grddualpistolatk1), 38, 30);
    ob->dualShots = 2;
    ob->dropWeaponStateId = s_grddroppistol1.id;
    for (int shot = 0; shot < 2; ++shot) {
        madenoise = 0;
        T_DualShoot(ob);
        EXPECT_EQ(madenoise, 2) << "shot " << shot;
    }
    madenoise = 0;
    T_DualShoot(ob);
    EXPECT_EQ(madenoise, 0);
    EXPECT_EQ(ob->state, &s_grddroppistol1);
    EXPECT_EQ(ob->dropWeaponStateId, 0);
    T_DualShoot(ob);
    EXPECT_EQ(ob->state, &s_grdchase1) << "nothing left to drop: back to the chase";
}

TEST_F(Enemies, DamagedSavedValuesAreSurvived)
{
    // A chaser with no ticscale still moves; one waiting for a door past the
    // list walks on; a burst whose drop-state number names no state chases.
    objtype* ob = Enemy(guardobj, &s_grdchase1, 30, 30);
    ob->ticscale = 0;
    ob->hidden = 0;
    for (int y = 0; y < 64; ++y)
        tilemap[35][y] = 1, actorat[35][y] = ActorCell::Marker(1);
    ob->dir = east;
    ob->distance = -100;  // door 99
    T_Chase(ob);
    EXPECT_GE(ob->distance, 0);
    const fixed x = ob->x;
    T_Chase(ob);
    EXPECT_NE(ob->x, x) << "it moves";
    NewState(ob, S(StateId::s_grddualpistolatk1));
    ob->dualShots = 0;
    ob->dropWeaponStateId = 80;  // a reserved number
    T_DualShoot(ob);
    EXPECT_EQ(ob->state, &s_grdchase1);
    gamestate.difficulty = 9;
    SpawnStand(en_officer, 20, 20, 0);
    EXPECT_EQ(newobj->hitpoints, 80);
}

// ---- Dying ---------------------------------------------------------------------------

TEST_F(Enemies, DeathScreamByKindAndKiller)
{
    const struct {
        const char* what;
        classtype cls;
        damagetype killer;
        soundnames sound;
        bool positional;
    } cases[] = {
        {"guard gassed", guardobj, dmg_gas, GASDEATHSND, true},
        {"guard burnt", guardobj, dmg_flame, FLAMEDEATHSND, true},
        {"officer", officerobj, dmg_arrow, NEINSOVASSND, true},
        {"ss", ssobj, dmg_arrow, LEBENSND, true},
        {"bodyguard", mlbgobj, dmg_arrow, MLBGDEATHSND, true},
        {"mutant gassed", mutantobj, dmg_gas, GASDEATHSND, true},
        {"mutant", mutantobj, dmg_normal, AHHHGSND, true},
        {"dog: no gas death of its own", dogobj, dmg_gas, SPLASHSND, true},
        {"pig", pigobj, dmg_arrow, PIGDIESND, true},
        {"the angel over the whole level", angelobj, dmg_arrow, ANGELDEATHSND, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        objtype* ob = Enemy(c.cls, &s_grddie1, 30, 30);
        ob->killdmgtype = c.killer;
        A_DeathScream(ob);
        EXPECT_TRUE(Plays(c.sound));
        EXPECT_EQ(PlaysAt(c.sound, ob), c.positional);
        RemoveObj(ob);
        Silence();
    }
}

TEST_F(Enemies, AGuardsScreamIsDrawnFromSeven)
{
    const soundnames seven[7] = {DEATHSCREAM1SND, DEATHSCREAM2SND, DEATHSCREAM4SND, DEATHSCREAM4SND,
                                 DEATHSCREAM5SND, DEATHSCREAM6SND, DOGDEATHSND};  // 3 and 4 share a sample
    const std::vector<int> bytes = Bytes();
    for (int i = 0; i < 14; ++i) {
        objtype* ob = Enemy(guardobj, &s_grddie1, 30, 30);
        rndindex = i;
        A_DeathScream(ob);
        EXPECT_TRUE(PlaysAt(seven[bytes[i] % 7], ob)) << "draw " << bytes[i];
        RemoveObj(ob);
        Silence();
    }
    // Maps 18 and 19 give a draw of 0 the sixth scream.
    int zero = 0;
    while (bytes[zero] != 0)
        ++zero;
    mapon = 18;
    objtype* dog = Enemy(dogobj, &s_dogdie1, 30, 30);
    rndindex = zero;
    A_DeathScream(dog);
    EXPECT_TRUE(PlaysAt(DEATHSCREAM6SND, dog));
    EXPECT_FALSE(Plays(SPLASHSND));
}

TEST_F(Enemies, APigsBodyFeedsAHurtPlayerSixTimes)
{
    centerx = 100;
    shootdelta = 20;
    objtype* pig = Enemy(pigobj, &s_pigdead0, 41, 30);
    pig->viewx = 100;
    auto use = [&] {
        buttonstate[bt_use] = true;
        buttonheld[bt_use] = false;
        T_PigDead(pig);
        buttonstate[bt_use] = false;
    };
    gamestate.health = 100;
    use();
    EXPECT_EQ(pig->state, &s_pigdead0) << "a player at 100 cannot eat";
    gamestate.health = 5;
    for (int meal = 1; meal <= 6; ++meal) {
        use();
        EXPECT_EQ(gamestate.health, 5 + 15 * meal) << meal;
        EXPECT_EQ(pig->state->id, s_pigdead0.id + meal);
        EXPECT_TRUE(Plays(PIGEATSND));
        Silence();
        if (pig->state->think) {
            EXPECT_EQ(pig->state->think, T_PigDead);
        }
    }
    EXPECT_EQ(pig->state, &s_pigdead6);
    EXPECT_EQ(pig->state->think, nullptr) << "eaten up";
}

TEST_F(Enemies, TheEndsOfTheLevelAndOfTheGame)
{
    objtype* ob = Enemy(guardobj, &s_grdstand, 30, 30);
    A_EndLevel(ob);
    EXPECT_EQ(playstate, ex_completed);
    A_Victory(ob);
    EXPECT_EQ(playstate, ex_victorious);
    T_Aim(ob);
    EXPECT_EQ(ob->angle, 0);
    ob->x = player->x;
    ob->y = player->y + Tiles(3);
    T_Aim(ob);
    EXPECT_EQ(ob->angle, 90);
}

// ---- Sleepers -------------------------------------------------------------------------

TEST_F(Enemies, SleepersWakeTests)
{
    const std::vector<int> bytes = Bytes();
    int low = 0, high = 0;  // draws below 64, and of 64 or more
    while (bytes[low] >= 64)
        ++low;
    while (bytes[high] < 64)
        ++high;
    const struct {
        const char* what;
        bool hobo;
        int x;  // the player stands at 40
        int draw;
        bool wall, dark, wakes;
    } cases[] = {
        {"a guard next to the player", false, 39, high, false, false, true},
        {"a guard 2 off with a low draw", false, 38, low, false, false, true},
        {"a guard 2 off with a high draw", false, 38, high, false, false, false},
        {"a guard with a wall between", false, 37, low, true, false, false},
        {"a guard seeing the player in the dark", false, 39, low, false, true, false},
        {"a hobo next to the player", true, 39, high, false, false, true},
        {"a hobo 2 off, whatever the draw", true, 38, low, false, false, false},
        {"a hobo seeing the player in the dark", true, 39, low, false, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        playtest::ResetLevel(40, 30);
        if (c.wall) {
            tilemap[38][30] = 1;
            actorat[38][30] = ActorCell::Marker(1);
        }
        gamestate.visplayershade = c.dark ? 256 : 0;
        objtype* ob = Enemy(anyactorobj, &s_grdstand, c.x, 30);
        auto test = [&] { return c.hobo ? Hobo_CheckWake(ob) : Guard_CheckWake(ob); };
        // A second's waiting between tests: 63 tics are not enough, 70 are.
        tics = 63;
        rndindex = c.draw;
        EXPECT_FALSE(test());
        tics = 7;
        rndindex = c.draw;
        EXPECT_EQ(test(), c.wakes);
        EXPECT_EQ(ob->u.hobo.wakeTimer, 0);
        tics = 1;
    }
    // Hurting an unaware hobo wakes the others at once.
    objtype* ob = Enemy(anyactorobj, &s_grdstand, 20, 30);
    wakeHobos = 2;
    EXPECT_TRUE(Hobo_CheckWake(ob));
}

// ---- Patrols --------------------------------------------------------------------------

TEST_F(Enemies, APatrolFollowsTheArrowsAndWaitsForDoors)
{
    playtest::ResetLevel(60, 60);
    notargetmode = 1;
    // Arrows at (10,10) south and (10,14) west; a door at (10,12).
    playtest::SetCode(1, 10, 10, 96);
    playtest::SetCode(1, 10, 14, 94);
    for (int y = 11; y <= 13; ++y) {
        tilemap[9][y] = tilemap[11][y] = 1;
        actorat[9][y] = actorat[11][y] = ActorCell::Marker(1);
    }
    SpawnDoor(10, 12, false, dr_normal);
    SpawnNewObj(8, 10, &s_grdpath1);
    objtype* ob = newobj;
    ob->obclass = guardobj;
    ob->speed = 512;
    ob->dir = east;
    ob->distance = TILEGLOBAL;
    ob->active = ac_yes;
    actorat[8][10] = ActorCell();
    ob->tilex = 9;  // owns the tile ahead, as a patrol spawns
    bool waited = false, turnedSouth = false;
    for (int t = 0; t < 4000 && !(ob->tilex == 7 && ob->tiley == 14); ++t) {
        tics = 1;
        MoveDoors();
        DoActor(ob);
        turnedSouth |= ob->tilex == 10 && ob->dir == south;
        waited |= ob->distance < 0;
    }
    EXPECT_TRUE(turnedSouth);
    EXPECT_TRUE(waited) << "it opened the door and waited for it";
    EXPECT_EQ(vxlib::vec2i(ob->tilex, ob->tiley), vxlib::vec2i(7, 14));
    EXPECT_EQ(ob->dir, west);
    notargetmode = 0;
}

TEST_F(Enemies, APatrolOffTheMapEndsTheGameWithItsMessage)
{
    // Tile 64 is off the map as much as 65 is.
    for (word x : {word(64), word(65)}) {
        SpawnNewObj(10, 10, &s_grdpath1);
        objtype* ob = newobj;
        ob->obclass = inertobj;
        ob->speed = 512;
        ob->dir = east;
        ob->distance = 10;
        ob->tilex = x;
        notargetmode = 1;
        const auto end = testenv::ExpectQuit([&] { T_Path(ob); });
        EXPECT_EQ(end.message, "T_Path hit a wall at " + std::to_string(x) + ",10, dir 0");
        notargetmode = 0;
        ob->tilex = 10;
        RemoveObj(ob);
    }
}

// ---- Bursts and leaps as the state machine times them ----------------------------------

// Runs `ob` tic by tic from `start` and gives the tics at which it fired
// (madenoise) or bit (its sound began), and when it was back at `end`.
struct Timeline {
    std::vector<int> attacks;
    int back = -1;
};
Timeline RunFrom(objtype* ob, statetype* start, statetype* end, bool bite)
{
    Timeline line;
    NewState(ob, start);
    for (int t = 1; t <= 200 && line.back < 0; ++t) {
        tics = 1;
        madenoise = 0;
        Mix_HaltChannel(-1);
        DoActor(ob);
        if (bite ? digitest::ChannelOf(DOGATTACKSND) >= 0 : madenoise == 2)
            line.attacks.push_back(t);
        if (ob->state == end)
            line.back = t;
    }
    return line;
}

TEST_F(Enemies, BurstsAndTheLeapThroughTheStateMachine)
{
    const struct {
        const char* what;
        classtype cls;
        statetype* start;
        statetype* chase;
        std::vector<int> attacks;
        int back;
        bool bite;
    } cases[] = {
        {"the guard's one shot", guardobj, &s_grdshoot1, &s_grdchase1, {40}, 60, false},
        {"the officer's three", officerobj, &s_ofcshoot1, &s_ofcchase1, {18, 30, 42}, 48, false},
        {"the ss's four", ssobj, &s_ssshoot1, &s_sschase1, {40, 60, 80, 100}, 110, false},
        {"the bodyguard's four", mlbgobj, &s_mlbgshoot1, &s_mlbgchase1, {40, 60, 80, 100}, 110, false},
        {"the mutant's three", mutantobj, &s_mutshoot1, &s_mutchase1, {16, 32, 48}, 56, false},
        {"the dog's leap bites at 20 of 50", dogobj, &s_dogjump1, &s_dogchase1, {20}, 50, true},
        {"the guard's pain", guardobj, &s_grdpain, &s_grdchase1, {}, 10, false},
        {"the officer's gas pain", officerobj, &s_ofcchokepain2, &s_ofcchase1, {}, 10, false},
        {"the mutant's pain", mutantobj, &s_mutpain1, &s_mutchase1, {}, 20, false},
    };
    // Behind a wall the chase that follows never fires at once.
    for (int y = 0; y < 64; ++y)
        tilemap[35][y] = 1, actorat[35][y] = ActorCell::Marker(1);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        objtype* ob = Enemy(c.cls, c.start, 30, 30);
        const Timeline line = RunFrom(ob, c.start, c.chase, c.bite);
        EXPECT_EQ(line.attacks, c.attacks);
        EXPECT_EQ(line.back, c.back);
        RemoveObj(ob);
    }
}

// ---- The tables ---------------------------------------------------------------------------

TEST(BaseStates, EveryStateIsFoundByItsNumberAndLeadsToOneThatIs)
{
    struct Range {
        int first, last;
    };
    const Range tables[] = {{3, 55}, {56, 76}, {86, 120}, {121, 169}, {170, 205}, {206, 237}, {1123, 1151},
                            {1306, 1307}};
    for (const Range& r : tables)
        for (int id = r.first; id <= r.last; ++id) {
            statetype* s = GetStatePtr(id);
            ASSERT_NE(s, nullptr) << id;
            EXPECT_EQ(s->id, id);
            ASSERT_NE(s->next, nullptr) << id;
            EXPECT_EQ(GetStatePtr(s->next->id), s->next) << id;
            EXPECT_GE(s->tictime, 0);
            // A state of no duration is left by its think only, or never.
            if (s->tictime == 0) {
                EXPECT_EQ(s->next, s) << id;
            }
        }
    for (statetype* s : {&s_enemyentry, &s_corvane, &VeltraneBatch::s_idle}) {
        EXPECT_EQ(GetStatePtr(s->id), s);
    }
    // Pain and shooting are drawn the same from every side.
    EXPECT_TRUE(s_grdpain.rotate == 0 || s_grdpain.rotate == 2);
    EXPECT_TRUE(s_grdpain.flags & FL_ANYANGLE);
    EXPECT_EQ(s_grdpain1.rotate, 2);
    EXPECT_EQ(S(StateId::s_grdshoot2)->rotate, 0);
    EXPECT_EQ(s_grdchase1.rotate, 1);
}

} // namespace
