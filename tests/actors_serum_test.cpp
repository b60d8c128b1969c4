// Serum containers, serum soldiers, rocket soldiers and their missiles on
// small levels: what breaks a container, the tally the player reads, the
// level's end on the serum works, soldiers growing on serum, their deaths,
// and the missile's aim, sound, light and burst. The mixer runs paused with
// silent samples, so what plays is what a player would hear begin.
#include <gtest/gtest.h>

#include <SDL_mixer.h>

#include <string>

#include "actors/tq_act2.h"
#include "actors/tq_hookkinds.h"
#include "actors/tq_anyactor.h"
#include "actors/tq_registrykinds.h"
#include "engine/qe_rnd.h"
#include "engine/tq_view.h"
#include "lighting/lt_lights.h"
#include "play/tq_extrastate.h"
#include "play/tq_game.h"
#include "player/tq_agent.h"
#include "render/tq_draw.h"
#include "tests/digi_fixture.h"
#include "tests/play_fixture.h"
#include "tests/yard_fixture.h"

// Declared here so that the growing test can compare a soldier's final state with this one by
// address.
extern statetype s_gravmudspawnchase1;

namespace {

// These two soldier codes spawn at all four difficulties, as the hitpoint loop below shows, so
// tests can use them without setting the difficulty first. The codes 101, 102, 448 and 449 are
// held back on easier levels.
constexpr int kContainer = 100, kSoldier = 103, kRocketSoldier = 450;

// Separates what is done once for a test, the registry, the tables and the mixer, from Level(),
// which tests call again for each of their cases.
class Serum : public testing::Test {
protected:
    digitest::PausedMixer mixer;

    void SetUp() override
    {
        AnyActor_Init();
        BuildTables();
        ASSERT_TRUE(mixer.StartWith(kSounds));
        Level();
    }
    void TearDown() override
    {
        ingame = false;
        playstate = ex_stillplaying;
        godmode = 0;
        mixer.Stop();
    }
    static void Level()
    {
        playtest::ResetLevel(40, 30);
        // A fresh world sets the container tallies back to zero. The tests compare total and
        // destroyed with absolute numbers, so a case must not inherit the counts of the one
        // before.
        esWorld = ExtraState::World();
        ResetMessages();
        gamestate.health = 100;
        // The hardest setting, which gives a serum soldier 275 hitpoints; the burst test relies on
        // that number.
        gamestate.difficulty = 3;
        ingame = true;
        viewsize = 21;  // the status bar hidden: no pictures are loaded
        playstate = ex_stillplaying;
        godmode = 0;
        // One tic for each actor step, so the frame counts in the tests below are tics.
        tics = 1;
        rndindex = 0;
    }
    static constexpr soundnames kSounds[] = {VELTRANECONTEXPLSND, VELTRANESOLDIERSIGHTSND, VELTRANESOLDIERDIESND,
                                             VELTRANESOLDIERSHOOTSND, MISSILEFLIGHTSND, EXPLODESND};
    static objtype* Spawn(int code, int x, int y) { return yardtest::Spawn(code, x, y); }
    static void Run(objtype* ob, int n) { yardtest::Frames(ob, n); }
    static bool AtmShows(const char* text)
    {
        return MsgQ_CheckMessageDisplay(&gamestate.msgQs[MsgQId::atm], text, MSG_LAST);
    }
    static int AtmLines() { return gamestate.msgQs[MsgQId::atm].size; }
};

// ---- Containers -----------------------------------------------------------------------

TEST_F(Serum, OnlyBlastsAndStickyArrowsBreakAContainer)
{
    const struct {
        damagetype kind;
        bool breaks;
    } cases[] = {
        {dmg_normal, false}, {dmg_arrow, false}, {dmg_gas, false},    {dmg_flame, false},
        {dmg_taser, false},  {dmg_explode, true}, {dmg_sticky, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.kind));
        Level();
        objtype* cont = Spawn(kContainer, 20, 20);
        EXPECT_EQ(cont->hitpoints, 200);
        // 500 is well over the container's 200 hitpoints, so a kind of damage that gets through at
        // all breaks it in one blow.
        DamageActor(cont, 500, c.kind);
        EXPECT_EQ(cont->state == &VeltraneContainer::s_die1, c.breaks);
        // Harmless kinds must leave the hitpoints whole. Surviving with fewer would mean that such
        // hits add up.
        EXPECT_EQ(cont->hitpoints == 200, !c.breaks);
        EXPECT_EQ(esWorld.veltraneContainer.destroyed, c.breaks ? 1 : 0);
    }
}

TEST_F(Serum, TheTallyTellsHowManyAreLeftEachLineReplacingTheLast)
{
    objtype* conts[3];
    for (int i = 0; i < 3; ++i)
        conts[i] = Spawn(kContainer, 20 + 2 * i, 20);
    EXPECT_EQ(esWorld.veltraneContainer.total, 3);
    EXPECT_EQ(VeltraneContainer::spawnCount(), 3);
    EXPECT_EQ(VeltraneContainer::left(), 3);
    // Puts another text on the same queue first. The first tally line must push it out as well,
    // which is why one line is expected from the first kill on.
    GetMessage("something else", MSG_LAST, false, MsgQId::atm);

    const char* lines[] = {"2 Veltrane containers remaining", "1 Veltrane container remaining",
                           "Destroyed all Veltrane containers"};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(lines[i]);
        const int32_t score = gamestate.score;
        // Containers stand at x 20, 22 and 24 and fall in that order, so i is both the number
        // destroyed before this one and the index of the line expected after it.
        KillActor(conts[i], dmg_explode);
        EXPECT_EQ(gamestate.score - score, 1000);
        EXPECT_TRUE(AtmShows(lines[i]));
        EXPECT_EQ(AtmLines(), 1);
        EXPECT_EQ(VeltraneContainer::left(), 2 - i);
        // The puddle on its tile.
        const statobj_t* puddle = statat[20 + 2 * i][20];
        // Fatal, because the next line reads through the pointer.
        ASSERT_NE(puddle, nullptr);
        EXPECT_EQ(puddle->itemnumber, bo_veltranepuddle);
    }
    EXPECT_EQ(gamestate.killcount, 3);
}

TEST_F(Serum, TheLastContainerEndsTheSerumWorksAsItsFifthFrameBegins)
{
    // Map 6 ends when its last container breaks; map 5 is the contrast, where the same break must
    // leave the level running.
    for (int map : {6, 5}) {
        SCOPED_TRACE(map);
        Level();
        gamestate.mapon = int16_t(map);
        objtype* cont = Spawn(kContainer, 20, 20);
        Mix_HaltChannel(-1);
        KillActor(cont, dmg_explode);
        // With 15 tics on the first frame, the burst is due on tic 15. Frames two to four take the
        // next 45, so the fifth begins on tic 60, the number checked below.
        cont->ticcount = 15;  // the break as the damage leaves it
        int tic = 0;
        // The limit ends the loop on map 5, where playstate never changes, and leaves time for the
        // wreck to reach its last state.
        while (playstate == ex_stillplaying && tic < 200) {
            Run(cont, 1);
            ++tic;
            if (tic == 15) {
                EXPECT_TRUE(digitest::PlayingFor(VELTRANECONTEXPLSND, cont->id)) << "the burst is heard there";
            }
        }
        if (map == 6) {
            EXPECT_EQ(tic, 60);
            EXPECT_EQ(playstate, ex_completed);
            EXPECT_EQ(cont->state, &VeltraneContainer::s_die5);
        } else {
            EXPECT_EQ(playstate, ex_stillplaying) << "elsewhere the wreck just stays";
            EXPECT_EQ(cont->state, &VeltraneContainer::s_die6);
        }
    }
    // With one container still standing the serum works go on.
    Level();
    gamestate.mapon = 6;
    objtype* first = Spawn(kContainer, 20, 20);
    // Its pointer is not kept, since it matters just by standing there: one container left must
    // hold back the level's end however long the first wreck runs.
    Spawn(kContainer, 22, 20);
    KillActor(first, dmg_explode);
    Run(first, 200);
    EXPECT_EQ(playstate, ex_stillplaying);
}

// ---- Soldiers -------------------------------------------------------------------------

TEST_F(Serum, SoldiersSpawnSightAndStrike)
{
    // Indexed by difficulty, 25 more at each step: 200 + 25 * 3 = 275 at the hardest.
    const int hp[4] = {200, 225, 250, 275};
    for (int code : {kSoldier, kRocketSoldier})
        for (int d = 0; d < 4; ++d) {
            SCOPED_TRACE(testing::Message() << code << " at difficulty " << d);
            Level();
            // Has to come before the spawn, which is when the hitpoints are chosen.
            gamestate.difficulty = d;
            const objtype* ob = Spawn(code, 20, 20);
            EXPECT_EQ(ob->hitpoints, hp[d]);
            EXPECT_EQ(ob->speed, 512);
            EXPECT_EQ(ob->dir, nodir);
            EXPECT_EQ(ob->flags & (FL_SHOOTABLE | FL_KILLSTAT), FL_SHOOTABLE | FL_KILLSTAT);
            EXPECT_EQ(gamestate.killtotal, 1);
        }
    // Gated: 102 from difficulty 2, 101 and 448 only at 3.
    for (int code : {101, 102, 448, 449}) {
        Level();
        // Below the gate of every code in this list, so none may add an object.
        gamestate.difficulty = 1;
        const int before = objcount;
        playtest::SetCode(1, 20, 20, code);
        SpawnActorTile(20, 20, code);
        EXPECT_EQ(objcount, before) << code;
    }

    Level();
    objtype* soldier = Spawn(kSoldier, 20, 20);
    objtype* rocket = Spawn(kRocketSoldier, 24, 20);
    Mix_HaltChannel(-1);
    FirstSighting(soldier);
    EXPECT_EQ(soldier->state, &VeltraneSoldier::s_chase1);
    // Sighting multiplies the spawn speed of 512, by five here and by two for the rocket soldier,
    // which gives 1024.
    EXPECT_EQ(soldier->speed, 2560);
    EXPECT_TRUE(digitest::PlayingFor(VELTRANESOLDIERSIGHTSND, soldier->id));
    FirstSighting(rocket);
    EXPECT_EQ(rocket->state, &RocketSoldier::s_chase1);
    EXPECT_EQ(rocket->speed, 1024);

    // Next to the player the soldier strikes: 10 to 41 from a hit.
    playtest::PlacePlayer(21, 20);
    soldier->dir = nodir;
    Run(soldier, 1);
    EXPECT_EQ(soldier->state, &VeltraneSoldier::s_strike1);
    // Picked after the strike has begun and just before the frames that land it, so that the blow
    // is the one to use this byte and hits.
    playtest::NextRnd([](int r) { return r < 180; });
    const int health = gamestate.health;
    Run(soldier, 20);
    EXPECT_LT(gamestate.health, health);
    EXPECT_GE(health - gamestate.health, 10);
    EXPECT_LE(health - gamestate.health, 41);
}

TEST_F(Serum, BothSoldierKindsDieAlikeWhateverTheDamage)
{
    for (int code : {kSoldier, kRocketSoldier})
        for (int dmgtype : {dmg_normal, dmg_arrow, dmg_gas, dmg_flame, dmg_explode, dmg_sticky}) {
            SCOPED_TRACE(testing::Message() << code << " by " << dmgtype);
            Level();
            objtype* ob = Spawn(code, 20, 20);
            Mix_HaltChannel(-1);
            const int32_t score = gamestate.score;
            KillActor(ob, dmgtype);
            // Rocket soldiers have no dying states of their own here: both kinds fall through the
            // serum soldier's, whichever damage killed them.
            EXPECT_EQ(ob->state, &VeltraneSoldier::s_die1);
            EXPECT_EQ(gamestate.score - score, 1000);
            Run(ob, 15);
            EXPECT_TRUE(digitest::PlayingFor(VELTRANESOLDIERDIESND, ob->id));
            // With the 15 tics above that makes 75, enough to come to rest in the last dying
            // frame.
            Run(ob, 60);
            EXPECT_EQ(ob->state, &VeltraneSoldier::s_die4);
        }
}

TEST_F(Serum, ASoldierOnADroppedPuddleGrowsIntoTheGravmudSpawn)
{
    for (int code : {kSoldier, kRocketSoldier}) {
        SCOPED_TRACE(code);
        Level();
        objtype* cont = Spawn(kContainer, 20, 20);
        KillActor(cont, dmg_explode);
        // Spawned on the next tile and then moved to the middle of the container's tile, where the
        // broken container has left its puddle.
        objtype* soldier = playtest::Place(Spawn(code, 21, 20), 20.5, 20.5);
        CheckItemPickup(soldier);
        EXPECT_EQ(statat[20][20], nullptr) << "the puddle is taken up";
        EXPECT_EQ(soldier->state, &VeltraneSoldier::s_transform1);
        // The soldier stays the same object but changes class and tile, so from now on the
        // registry finds the Gravmud spawn's record for it.
        EXPECT_EQ(soldier->obclass, anyactorobj);
        EXPECT_EQ(soldier->tile, ANYACTOR_TILE_GRAVMUDSPAWN);
        Run(soldier, 100);
        EXPECT_EQ(soldier->state, &s_gravmudspawnchase1);
    }
}

// ---- Missiles -------------------------------------------------------------------------

TEST_F(Serum, AMissileFliesTowardTheView)
{
    // Angles run counterclockwise from east, while y grows downwards. So 5,-5 lies up and to the
    // right and expects 45, and 0,5 lies straight down and expects 270.
    const struct {
        int dx, dy;  // from the shooter to the player, in tiles; y grows south
        int angle;
    } cases[] = {{5, 0, 0},   {0, -5, 90}, {-5, 0, 180}, {0, 5, 270},
                 {5, -5, 45}, {-5, -5, 135}, {-5, 5, 225}, {5, 5, 315}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.dx << "," << c.dy);
        Level();
        playtest::PlacePlayer(30 + c.dx, 30 + c.dy);
        objtype* shooter = Spawn(kRocketSoldier, 30, 30);
        Mix_HaltChannel(-1);
        // Counted after the shooter has spawned, so the one extra light can only come from the
        // missile.
        const int lights = playtest::LiveLights();
        Missile::spawn(shooter);
        const objtype* m = newobj;
        EXPECT_EQ(m->angle, c.angle);
        EXPECT_EQ(m->obclass, missileobj);
        EXPECT_EQ(m->state, &Missile::s_proj);
        EXPECT_EQ(m->speed, 0x2000);
        EXPECT_EQ(m->projShooter, shooter->id);
        EXPECT_EQ(m->x, shooter->x);
        EXPECT_TRUE(m->flags & FL_NEVERMARK);
        EXPECT_EQ(m->active, ac_yes);
        EXPECT_EQ(playtest::LiveLights(), lights + 1);
        EXPECT_NE(LT_GetLightById(m->lightId), nullptr);
        EXPECT_TRUE(digitest::PlayingFor(MISSILEFLIGHTSND, m->id));
        EXPECT_EQ(digitest::ChannelOf(MISSILEFLIGHTSND) + 1, m->soundPosChannel) << "its channel + 1";
    }
}

TEST_F(Serum, TheRocketSoldierFiresOnItsThirdShotFrameAndTheMissileHurtsThePlayer)
{
    playtest::PlacePlayer(36, 30);
    objtype* rocket = Spawn(kRocketSoldier, 30, 30);
    // Called directly, so the test does not wait for the soldier to decide to shoot.
    RocketSoldier::doAttackState(rocket);
    EXPECT_EQ(rocket->state, &RocketSoldier::s_shoot1);
    const int before = objcount;
    Mix_HaltChannel(-1);
    // Nothing may leave the launcher in 29 tics; the thirtieth brings the missile. Checking both
    // sides pins the moment to a single tic.
    Run(rocket, 29);
    EXPECT_EQ(objcount, before);
    Run(rocket, 1);
    ASSERT_EQ(objcount, before + 1);
    EXPECT_TRUE(digitest::PlayingFor(VELTRANESOLDIERSHOOTSND, rocket->id));
    objtype* missile = newobj;
    EXPECT_EQ(missile->angle, 0);
    int frames = 0;
    // The limit keeps a missile that never meets the player from hanging the test.
    while (missile->state == &Missile::s_proj && frames < 400) {
        Run(missile, 1);
        ++frames;
    }
    EXPECT_EQ(missile->state, &Missile::s_boom1);
    EXPECT_GE(100 - gamestate.health, 30);
    EXPECT_LE(100 - gamestate.health, 61);
}

TEST_F(Serum, TheBurstKeepsTheCountAndBreaksNoContainer)
{
    objtype* shooter = Spawn(kRocketSoldier, 30, 30);
    objtype* cont = Spawn(kContainer, 31, 31);
    objtype* soldier = Spawn(kSoldier, 31, 30);
    Missile::spawn(shooter);
    objtype* m = newobj;
    // A count unlike a fresh frame's, so a restart by explode would show. As it is kept, two tics
    // are enough to reach the second burst frame.
    m->ticcount = 2;
    Missile::explode(m);
    EXPECT_EQ(m->state, &Missile::s_boom1);
    EXPECT_EQ(m->ticcount, 2) << "the count is not restarted";
    Run(m, 2);
    EXPECT_EQ(m->state, &Missile::s_boom2);
    EXPECT_EQ(cont->hitpoints, 200);
    EXPECT_EQ(cont->state, &VeltraneContainer::s_stand);
    // Still the full 275 for this difficulty, though the soldier stands one tile from the burst.
    EXPECT_EQ(soldier->hitpoints, 275);
    Run(m, 12);
    EXPECT_EQ(m->id, 0) << "gone after its last frame";
}

} // namespace
