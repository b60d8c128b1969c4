// The registry's bosses as the state machine runs them: Brassick's countdown,
// defence and clocks; Grendahl's chain and baton, his ammunition bar and his
// level end; the chopper's flights; the Gravmud spawn's bite and birth; the
// car's engine; and every boss's spawn, sighting, attack and death. The
// mixer runs paused with silent samples, so what plays is what a player
// would hear begin; the random table is set where a case needs a known draw.
#include <gtest/gtest.h>

#include <SDL_mixer.h>

#include <algorithm>
#include <functional>
#include <utility>

#include "actors/tq_act2.h"
#include "actors/tq_anyactor.h"
#include "actors/tq_projectile.h"
#include "actors/tq_registrykinds.h"
#include "engine/qe_rnd.h"
#include "engine/tq_params.h"
#include "engine/tq_view.h"
#include "lighting/lt_lights.h"
#include "play/tq_game.h"
#include "play/tq_stateindex.h"
#include "player/tq_agent.h"
#include "player/tq_healthmeter.h"
#include "tests/digi_fixture.h"
#include "tests/play_fixture.h"
#include "tests/support/test_env.h"

namespace {

// Converts a position in tiles to the 16.16 fixed point of the actors, with 65536 to a tile. The
// cast drops the rest: 12.3 tiles is 806092.8 and becomes 806092, so positions compared for
// equality must go through the same conversion.
constexpr fixed Tiles(double t) { return fixed(t * 65536); }

// The fixture shared by the boss tests, and the base of the Grendahl and Chopper fixtures. Its
// helpers work on globals such as newobj, tics and rndindex, so a test must copy or set these at
// the moment it needs them.
class Bosses : public testing::Test {
protected:
    digitest::PausedMixer mixer;

    void SetUp() override
    {
        // The actor set-up and the tables come before the level, because tests spawn and move
        // actors on it at once. If the mixer fails to start, the fatal assertion leaves SetUp
        // before a level exists and gtest skips the test body.
        AnyActor_Init();
        BuildTables();
        ASSERT_TRUE(mixer.StartWith(kSounds));
        Level(40, 30);
    }
    void TearDown() override
    {
        // Puts back the globals that tests here change, such as the play state after a death or a
        // completed level. Without this the next test could begin in a game that has already
        // ended.
        ingame = false;
        playstate = ex_stillplaying;
        godmode = 0;
        mixer.Stop();
    }
    // An empty level with the player at (x, y), and the random draws from
    // the start of the table.
    static void Level(int x, int y)
    {
        playtest::ResetActorLevel(x, y);
        // Set after the reset, so that nothing drawn while the level is built can shift the
        // sequence a test sees.
        rndindex = 0;
    }
    // The sounds handed to the mixer fixture. A new test that listens for another sound should add
    // it here first.
    static constexpr soundnames kSounds[] = {
        OSTRELSIGHTSND, OSTRELDEATHSND, BRASSICKSHOOTSND, MISSILEFIRESND, CLOCKPROJHITSND, TIMEWARPFASTSND,
        GRENDAHLSIGHTSND, GRENDAHLDIESND, GRENDAHLBATTONATKSND, GRENDAHLGETBATTONSND, GRENDAHLGETCHAINSND,
        GRENDAHLMELEEHITSND, OMBRELSIGHTSND, OMBRELDIESND, GRAVMUDSPAWNSIGHTSND, GRAVMUDSPAWNBITESND,
        KNIGHTDEATHSND, CARBOSSSIGHTSND, CARENGINESND, TRANSDEATHSND, CHOPPERSIGHTSND, CHOPPERFLIGHTSND,
        CHOPPERDEATHSND, NAZIFIRESND};

    // A boss spawned from its map code as the level set-up does it.
    static objtype* Spawn(int code, int x, int y)
    {
        // The map code is written before the spawn, as it would stand in a real map. The result is
        // the global newobj, which the next spawn overwrites, so callers keep the returned
        // pointer.
        playtest::SetCode(1, x, y, code);
        SpawnActorTile(x, y, code);
        return newobj;
    }
    // Sighted: in the chase, attack mode, with its bar.
    static objtype* Sighted(int code, int x, int y)
    {
        // The pointer is held across FirstSighting because a sighting can itself spawn objects.
        // Grendahl gets his ammunition object there, so newobj may no longer be the boss
        // afterwards.
        objtype* ob = Spawn(code, x, y);
        FirstSighting(ob);
        return ob;
    }
    // Runs the state machine on `ob` for `n` tics, one at a time.
    static void Run(objtype* ob, int n)
    {
        // Leaves the global tics at 1 for whatever the test calls next. The loop ends early once
        // the object's id is 0, so an object removed halfway is not run again.
        tics = 1;
        for (int i = 0; i < n && ob->id; ++i)
            DoActor(ob);
    }
    // Makes the next random byte one that `ok` accepts.
    static void NextRnd(const std::function<bool(int)>& ok)
    {
        // A byte that cannot be found is recorded as a failure but does not stop the test, since
        // this helper has no result for callers to check.
        if (!playtest::NextRnd(ok))
            ADD_FAILURE() << "no such random byte";
    }
    // Plays finds the sound on any channel, while PlaysFor wants it tied to the id of one object.
    // The pair "Plays and not PlaysFor" is how the tests recognise a sound heard over the whole
    // level rather than from the boss.
    static bool Plays(soundnames s) { return digitest::ChannelOf(s) >= 0; }
    static bool PlaysFor(soundnames s, const objtype* ob) { return digitest::PlayingFor(s, ob->id) != nullptr; }
    // The pointer alone is not enough, as a freed slot can be given to a new object. Comparing
    // with an id saved earlier tells the two apart.
    static bool Live(const objtype* ob, int id) { return ob->id == id && ob->state; }
    // The least and the most a blow takes from full health, over every random draw.
    static std::pair<int, int> DamageRange(const std::function<void()>& blow)
    {
        // The range starts inverted, least at 100 and most at 0, so the first blow sets both ends.
        // Health goes back to 100 before each of the 256 starting points in the random table,
        // otherwise losses would add up. A miss for some draw would show as a least of 0.
        int least = 100, most = 0;
        for (int r = 0; r < 256; ++r) {
            gamestate.health = 100;
            rndindex = r;
            blow();
            least = std::min(least, 100 - gamestate.health);
            most = std::max(most, 100 - gamestate.health);
        }
        gamestate.health = 100;
        return {least, most};
    }
};

// ---- Every boss: spawn, sighting, attack and death -------------------------------

TEST_F(Bosses, SpawnsByDifficulty)
{
    // The four hit point values are indexed by difficulty. The flags column lists just what a boss
    // has beyond the two flags common to them all.
    const struct {
        int code;
        int hp[4];
        uint32_t flags;
    } cases[] = {
        {143, {950, 1050, 1150, 1300}, FL_AMBUSH},
        {125, {1260, 1380, 1500, 1680}, FL_AMBUSH},
        {333, {550, 600, 700, 750}, 0},
        {136, {400, 450, 500, 550}, FL_AMBUSH},
        {334, {500, 600, 650, 700}, FL_AMBUSH | FL_CANNOTOPENDOORS},
        {343, {750, 800, 900, 950}, FL_AMBUSH},
    };
    for (const auto& c : cases)
        for (int d = 0; d < 4; ++d) {
            SCOPED_TRACE(testing::Message() << c.code << " at difficulty " << d);
            Level(40, 30);
            gamestate.difficulty = d;
            const objtype* ob = Spawn(c.code, 20, 20);
            EXPECT_EQ(ob->obclass, anyactorobj);
            EXPECT_EQ(ob->hitpoints, c.hp[d]);
            EXPECT_EQ(ob->starthitpoints, c.hp[d]);
            // The mask takes in four flags and compares for equality, so a flag that should be
            // absent fails as well. Code 333, for example, must have neither FL_AMBUSH nor
            // FL_CANNOTOPENDOORS.
            EXPECT_EQ(ob->flags & (FL_SHOOTABLE | FL_KILLSTAT | FL_AMBUSH | FL_CANNOTOPENDOORS),
                      FL_SHOOTABLE | FL_KILLSTAT | c.flags);
            EXPECT_EQ(gamestate.killtotal, 1);
            // The flag is raised around this one spawn only. Left on, it would keep the next
            // case's boss out of killtotal, and the check for 1 above would then fail.
            loadedgame = true;
            Spawn(c.code, 22, 20);
            loadedgame = false;
            EXPECT_EQ(gamestate.killtotal, 1) << "a loading game has its totals";
        }
    // Ombrel waits in ambush on a marker.
    Level(40, 30);
    // The marker goes into plane 0 under the boss before he is spawned, because the ambush flag is
    // settled during the spawn. The table above has the same code without a marker and expects no
    // ambush.
    playtest::SetCode(0, 20, 20, 106);
    EXPECT_TRUE(Spawn(333, 20, 20)->flags & FL_AMBUSH);
}

TEST_F(Bosses, SightingsChasesAndBars)
{
    const struct {
        int code;
        soundnames sound;
        bool positional;
        statetype* chase;
        int32_t speed;
        int bars;  // the boss's, and Grendahl's ammunition
    } cases[] = {
        {143, OSTRELSIGHTSND, false, &s_willchase1, 2048, 1},
        {125, GRENDAHLSIGHTSND, true, &s_grendahlchainchase1, 1236, 2},
        {333, OMBRELSIGHTSND, false, &s_ombrelchase1, 2000, 0},
        {136, GRAVMUDSPAWNSIGHTSND, false, &s_gravmudspawnchase1, 2048, 0},
        {334, CARBOSSSIGHTSND, false, &s_carbosschase1, 2048, 1},
        {343, CHOPPERSIGHTSND, false, &s_chopperbosschase1, 2048, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        Level(40, 30);
        // Channel -1 means all channels. The sounds of the previous case would otherwise still
        // count as playing and could satisfy this case's check.
        Mix_HaltChannel(-1);
        objtype* ob = Sighted(c.code, 20, 20);
        EXPECT_EQ(ob->state, c.chase);
        EXPECT_EQ(ob->speed, c.speed);
        EXPECT_TRUE(ob->flags & FL_ATTACKMODE);
        if (c.positional)
            EXPECT_TRUE(PlaysFor(c.sound, ob));
        else
            EXPECT_TRUE(Plays(c.sound) && !PlaysFor(c.sound, ob)) << "heard over the whole level";
        int bars = 0;
        // Bar ids run from 1 to HEALTHMETER_NUMBARS, and 0 on an object means it has no bar.
        // Grendahl accounts for two used bars, one on himself and one on his ammunition object,
        // yet his own id is checked just once.
        for (int id = 1; id <= HEALTHMETER_NUMBARS; ++id)
            bars += HealthMeter_GetBar(id)->used;
        EXPECT_EQ(bars, c.bars);
        EXPECT_EQ(ob->healthMeterBarId != 0, c.bars > 0);
    }
    // The faces the bars are cut from.
    const struct {
        // The sprite and the rectangle cropped from it, as offset and size within the shape.
        int code, shape, x, y, w, h;
    } faces[] = {{143, SPR_WILL_W1, 21, 0, 24, 24}, {125, SPR_GRENDAHL_CHAIN_W1, 20, 0, 24, 24},
                 {334, SPR_TRANS_W1, 30, 16, 24, 24}, {343, SPR_DEATH_W1, 23, 20, 20, 20}};
    for (const auto& f : faces) {
        SCOPED_TRACE(f.code);
        Level(40, 30);
        const HealthMeter_Bar_t* bar = HealthMeter_GetBar(Sighted(f.code, 20, 20)->healthMeterBarId);
        ASSERT_NE(bar, nullptr);
        EXPECT_EQ(bar->shapenum, f.shape);
        EXPECT_EQ(bar->cropx, f.x);
        EXPECT_EQ(bar->cropy, f.y);
        EXPECT_EQ(bar->cropw, f.w);
        EXPECT_EQ(bar->croph, f.h);
    }
}

TEST_F(Bosses, NextToThePlayerEachAttacksInItsOwnWay)
{
    // Each row gives the first attack state, the chase state it returns to, and how often the
    // attack's action occurs on the way. Code 143, for example, launches twice in a cycle of 80
    // tics.
    const struct {
        int code;
        statetype *attack, *back;
        statefunc action;
        int actions, tics;
    } cases[] = {
        {143, &s_willshoot1, &s_willchase1, T_Launch, 2, 80},
        {333, &s_ombrelshoot1, &s_ombrelchase1, T_Shoot, 3, 60},
        {334, &s_carbossshoot1, &s_carbosschase1, T_Shoot, 4, 100},
        {343, &s_chopperbossshoot1, &s_chopperbosschase1, T_Shoot, 2, 70},
        {136, &s_gravmudspawnshoot1, &s_gravmudspawnchase1, T_Bite, 1, 50},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        Level(40, 30);
        // One tile west of the player at (40, 30), with nothing between them.
        objtype* ob = Sighted(c.code, 39, 30);
        // The chase decides at once next to the player; the Gravmud spawn leaps.
        if (c.code == 136)
            T_DogChase(ob);
        else
            T_Chase(ob);
        EXPECT_EQ(ob->state, c.attack);
        // This local tics hides the global frame length for the rest of the loop body. The chain
        // of states is walked by its next pointers and not run, so no shot is fired while actions
        // and durations are summed. The limit of 1000 tics ends a walk that keeps taking time
        // without coming back to the chase.
        int actions = 0, tics = 0;
        for (statetype* s = c.attack; s != c.back && tics < 1000; s = s->next) {
            actions += s->action == c.action;
            tics += s->tictime;
        }
        EXPECT_EQ(actions, c.actions);
        EXPECT_EQ(tics, c.tics);
    }
}

TEST_F(Bosses, DeathsPointsScreamsAndBodies)
{
    // Each row names the first state of the fall and the state in which the body rests. The points
    // are what the kill alone adds to the score.
    const struct {
        int code;
        statetype* first;
        statetype* body;
        int points;
        soundnames scream;
        bool positional;
    } cases[] = {
        {143, &s_willdie1, GetStatePtr(StateId::s_willdie6), 5000, OSTRELDEATHSND, false},
        {333, &s_uberdie0, GetStatePtr(StateId::s_uberdie5), 5000, OMBRELDIESND, true},
        {136, &s_gravmudspawndie1, &s_gravmudspawndie7, 1000, KNIGHTDEATHSND, true},
        {334, &s_transdie0, GetStatePtr(StateId::s_transdie4), 5000, TRANSDEATHSND, false},
        {343, &s_deathdie1, GetStatePtr(StateId::s_deathdie9), 5000, CHOPPERDEATHSND, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        Level(40, 30);
        Mix_HaltChannel(-1);
        objtype* ob = Sighted(c.code, 20, 20);
        // Cleared after the sighting and just before the kill, so the score compared below holds
        // nothing but the points for this boss.
        gamestate.score = 0;
        KillActor(ob, dmg_arrow);
        EXPECT_EQ(ob->state, c.first);
        EXPECT_EQ(gamestate.score, c.points);
        EXPECT_EQ(gamestate.killcount, 1);
        EXPECT_FALSE(ob->flags & FL_SHOOTABLE);
        EXPECT_EQ(ob->healthMeterBarId, 0);
        // The fall lasts as long as its states say, then the body stays.
        int expected = 0;
        // Adds up the durations from the first state up to, but not including, the body. The loop
        // below then counts single tics until the body is reached. Equal numbers show that no
        // state of the fall is skipped, repeated or cut short.
        for (statetype* s = c.first; s != c.body; s = s->next)
            expected += s->tictime;
        int n = 0;
        while (ob->state != c.body && n < 1000) {
            Run(ob, 1);
            ++n;
        }
        EXPECT_EQ(n, expected);
        // The body state points to itself, which is what lets it stay. Running another 500 tics
        // below confirms that nothing removes it or moves it on.
        EXPECT_EQ(c.body->next, c.body);
        if (c.positional)
            EXPECT_TRUE(PlaysFor(c.scream, ob));
        else
            EXPECT_TRUE(Plays(c.scream) && !PlaysFor(c.scream, ob));
        Run(ob, 500);
        EXPECT_EQ(ob->state, c.body);
    }
}

// ---- Brassick ---------------------------------------------------------------------

TEST_F(Bosses, BrassicksCountdownByDifficultyEndsThePlayerOnce)
{
    for (int d = 0; d < 4; ++d) {
        SCOPED_TRACE(d);
        Level(40, 30);
        gamestate.difficulty = d;
        Sighted(143, 20, 20);
        static constexpr int kTics[4] = {10500, 8400, 6300, 4200};  // 150, 120, 90 and 60 s
        EXPECT_EQ(gamestate.brassick_timer, kTics[d]);
        EXPECT_TRUE(gamestate.brassick_suicide);
    }
    // The level and boss of the last difficulty are still in place, and only the timer is
    // shortened. Two tics a frame take it from 3 to 1, and the second update would pass zero, so
    // it must stop at 0 and not at -1.
    gamestate.brassick_timer = 3;
    tics = 2;
    Brassick_UpdateTimer();
    EXPECT_EQ(gamestate.brassick_timer, 1);
    EXPECT_EQ(playstate, ex_stillplaying);
    Brassick_UpdateTimer();
    EXPECT_EQ(gamestate.brassick_timer, 0);
    EXPECT_EQ(playstate, ex_died);
    EXPECT_EQ(gamestate.health, 0);
    // Time running out is a death without a killer, so no object may be left here from earlier.
    EXPECT_EQ(killerobj, nullptr);
    // Once: the next frames leave a restored player alone.
    playstate = ex_stillplaying;
    // The timer is still at 0 during these ten updates. It is the passage to zero that ends the
    // player, not the value zero, or a restored player would die again on the next frame.
    gamestate.health = 100;
    for (int i = 0; i < 10; ++i)
        Brassick_UpdateTimer();
    EXPECT_EQ(playstate, ex_stillplaying);
    EXPECT_EQ(gamestate.health, 100);
}

TEST_F(Bosses, KillingBrassickWithAFewTicsLeftSavesThePlayer)
{
    objtype* b = Sighted(143, 20, 20);
    // Turned on by hand, so that the check below shows the kill ending a time warp that is really
    // running.
    TimeWarp_SetEnabled(true);
    gamestate.brassick_timer = 3;
    gamestate.score = 0;
    // 5000 is more than his hit points at any difficulty, so one blow kills him while the
    // countdown still has 3 tics.
    DamageActor(b, 5000, dmg_arrow);
    EXPECT_EQ(b->state, &s_willdie1);
    EXPECT_EQ(gamestate.score, 5000);
    // The timer ends at 0 here just as when it runs out, so it is the cleared brassick_suicide
    // that tells a won fight from a lost one. Both have to change together when he dies.
    EXPECT_EQ(gamestate.brassick_timer, 0);
    EXPECT_FALSE(gamestate.brassick_suicide);
    EXPECT_FALSE(gamestate.timewarp.enabled);
    const statobj_t* key = statat[20][20];
    ASSERT_NE(key, nullptr) << "the key where he fell";
    EXPECT_EQ(key->itemnumber, bo_key1);
    tics = 1;
    // Ten updates of one tic are more than the three that were left, so a countdown still running
    // would show up here as a death.
    for (int i = 0; i < 10; ++i)
        Brassick_UpdateTimer();
    EXPECT_EQ(playstate, ex_stillplaying);
    EXPECT_EQ(gamestate.health, 100);
}

TEST_F(Bosses, BrassickTakesAQuarterOfGasAndStickyDamage)
{
    // Gas and sticky damage is divided by four in whole numbers, with at least 1 taking effect. So
    // 10 becomes 2, 12 becomes 3, and 2 and 1, which would both round down to 0, cost one hit
    // point. The arrow row shows other damage passing in full.
    const struct {
        damagetype type;
        int damage, lost;
    } cases[] = {{dmg_gas, 10, 2}, {dmg_gas, 2, 1}, {dmg_sticky, 12, 3}, {dmg_sticky, 1, 1}, {dmg_arrow, 10, 10}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.type << " " << c.damage);
        Level(40, 30);
        objtype* b = Sighted(143, 20, 20);
        const int hp = b->hitpoints;
        DamageActor(b, c.damage, c.type);
        EXPECT_EQ(hp - b->hitpoints, c.lost);
    }
}

TEST_F(Bosses, BrassicksDefenceIgnoresDamageFor250TicsUnderAFlashingBar)
{
    objtype* b = Sighted(143, 20, 20);
    // The whole-number third is the boundary itself, tested on both sides. With 1050 hit points it
    // is 350: at 350 he still throws, and 349 is the first value at which the draw is taken into
    // account.
    const int third = starthitpoints[gamestate.difficulty][en_will] / 3;
    const int chance = brassick_defensechance[gamestate.difficulty];
    const auto under = [chance](int v) { return v < chance; };
    // From a third of his hit points up he always throws.
    b->hitpoints = third;
    // A draw of 0 is the one most in favour of defending. That he throws even so shows that the
    // hit points decide before chance does.
    NextRnd([](int v) { return v == 0; });
    Brassick_DoAttackState(b);
    EXPECT_EQ(b->state, &s_willshoot1);
    // Below it, with a draw under the chance of the difficulty, he defends.
    b->hitpoints = third - 1;
    // A draw equal to the chance counts as a throw, because the comparison is strictly below.
    NextRnd([chance](int v) { return v >= chance; });
    Brassick_DoAttackState(b);
    EXPECT_EQ(b->state, &s_willshoot1);
    NextRnd(under);
    Brassick_DoAttackState(b);
    ASSERT_EQ(b->state, &s_brassickdefense);
    const HealthMeter_Bar_t* bar = HealthMeter_GetBar(b->healthMeterBarId);
    ASSERT_NE(bar, nullptr);
    EXPECT_TRUE(bar->flashing);
    int lightId = 0;
    // The light has no handle on the boss that the test could read, so it is looked for by its
    // lifetime type. An id without a light gives null and is passed over. The search relies on no
    // other such light being alive in this empty level.
    for (int id = 1; id <= LT_MAX_LIGHTS; ++id)
        if (const LT_Light_t* l = LT_GetLightById(id); l && l->state.cfg.think == LT_LIGHT_THINKID_LIFETIMED)
            lightId = id;
    ASSERT_NE(lightId, 0);
    // The light is timed on its own and is not switched off by the state, so its life has to match
    // the 250 tics of the defence. Changing one duration means changing the other.
    EXPECT_EQ(LT_GetLightById(lightId)->state.cfg.lifeTics, 250);
    EXPECT_EQ(LT_GetLightById(lightId)->state.cfg.x, b->x);

    // Any one of these blows would kill him at this health, so a single type that got through
    // would show at once.
    for (damagetype type : {dmg_arrow, dmg_flame, dmg_gas, dmg_sticky, dmg_normal})
        DamageActor(b, 1000, type);
    EXPECT_EQ(b->hitpoints, third - 1);
    // Stops one tic before the end, so that the next single tic proves the exact length. State and
    // flashing must change on that same tic.
    Run(b, 249);
    EXPECT_EQ(b->state, &s_brassickdefense);
    EXPECT_TRUE(bar->flashing);
    Run(b, 1);
    EXPECT_EQ(b->state, &s_willchase1s);
    EXPECT_FALSE(bar->flashing);
    DamageActor(b, 10, dmg_arrow);
    EXPECT_EQ(b->hitpoints, third - 11) << "hurt again";
    // The light has gone out with the defence.
    for (int i = 0; i < 251; ++i)
        LT_UpdateLights();
    // Run drives just the boss, so the lights were updated separately above. The lookup by id
    // gives null once the light has expired.
    EXPECT_EQ(LT_GetLightById(lightId), nullptr);
    // And the next decision may defend again.
    NextRnd(under);
    Brassick_DoAttackState(b);
    EXPECT_EQ(b->state, &s_brassickdefense);
}

TEST_F(Bosses, BrassickWithoutABarFlashesNoneOfTheOthers)
{
    // All four bars taken by others: his sighting gets none (id 0).
    for (int i = 0; i < HEALTHMETER_NUMBARS; ++i) {
        // Fills the bar slots with plain objects on tiles 10 and onwards, each given health of its
        // own and far from the boss.
        SpawnNewObj(unsigned(10 + i), 10, &s_dummyobj);
        newobj->hitpoints = newobj->starthitpoints = 100;
        ASSERT_NE(HealthMeter_NewBarEnemy(newobj, SPR_DEATH_W1, 0, 0, 8, 8), 0);
    }
    objtype* b = Sighted(143, 20, 20);
    EXPECT_EQ(b->healthMeterBarId, 0);
    // 100 is below a third of his starting health at every difficulty, the smallest being 950 / 3
    // = 316, so the draw alone decides.
    b->hitpoints = 100;
    NextRnd([](int v) { return v < brassick_defensechance[gamestate.difficulty]; });
    Brassick_DoAttackState(b);
    ASSERT_EQ(b->state, &s_brassickdefense);
    // Looks at the bars of the other objects, since he has none himself. An id of 0 must not be
    // taken for one of their slots, either when the defence starts or when it ends.
    auto anyFlashing = [] {
        bool flashing = false;
        for (int id = 1; id <= HEALTHMETER_NUMBARS; ++id)
            flashing |= HealthMeter_GetBar(id)->flashing;
        return flashing;
    };
    EXPECT_FALSE(anyFlashing());
    Run(b, 250);
    EXPECT_EQ(b->state, &s_willchase1s);
    EXPECT_FALSE(anyFlashing());
}

TEST_F(Bosses, BrassicksClocksHitThePlayerOrBurstOnAWall)
{
    // The same throw is made twice over ten tiles along one row. The wall, when there is one,
    // fills column 35 from row 28 to row 32, halfway to the player on row 30.
    for (bool wall : {false, true}) {
        SCOPED_TRACE(wall ? "a wall between" : "in the open");
        Level(40, 30);
        Mix_HaltChannel(-1);
        if (wall)
            playtest::DrawTiles(35, 28, {"#", "#", "#", "#", "#"});
        objtype* b = Sighted(143, 30, 30);
        NewState(b, GetStatePtr(StateId::s_willshoot3));
        T_Launch(b);
        objtype* clock = newobj;
        // Saved while the clock is certain to exist. After it strikes, its slot may be empty or
        // reused, and the id is what Live compares.
        const int id = clock->id;
        EXPECT_EQ(clock->state, &s_clock);
        EXPECT_EQ(clock->obclass, rocketobj);
        EXPECT_EQ(clock->speed, 0x2000);
        EXPECT_EQ(clock->angle, 0);
        EXPECT_TRUE(PlaysFor(BRASSICKSHOOTSND, clock));
        EXPECT_TRUE(PlaysFor(MISSILEFIRESND, clock));
        // Cleared after the launch, so a value found later can only come from what the clock did
        // in flight.
        LastAttacker = nullptr;
        int flown = 0;
        // The flight ends when the clock is removed or changes state, and 200 tics bound it if
        // neither happens. The two ends are told apart below: removal in the open, the first burst
        // state at the wall.
        while (Live(clock, id) && clock->state == &s_clock && flown < 200) {
            Run(clock, 1);
            ++flown;
        }
        if (!wall) {
            EXPECT_FALSE(Live(clock, id)) << "gone where it struck";
            EXPECT_EQ(LastAttacker, b) << "it hurt the player, as its thrower";
            // The time warp belongs to a hit on the player. The wall case below expects it to stay
            // off, as well as no attacker being recorded.
            EXPECT_TRUE(gamestate.timewarp.enabled);
            EXPECT_TRUE(Plays(TIMEWARPFASTSND) && !PlaysFor(TIMEWARPFASTSND, clock));
            continue;
        }
        ASSERT_TRUE(Live(clock, id));
        EXPECT_EQ(clock->state, &s_break1);
        EXPECT_LT(clock->x, Tiles(35)) << "stopped short of the wall";
        EXPECT_TRUE(PlaysFor(CLOCKPROJHITSND, clock));
        EXPECT_EQ(LastAttacker, nullptr);
        EXPECT_FALSE(gamestate.timewarp.enabled);
        // The flight loop stopped on the tic that entered the first burst, so each state still has
        // its full 6 tics. Checking before each run catches a state that is skipped, and the clock
        // disappears after 24 tics in all.
        const statetype* bursts[] = {&s_break1, &s_break2, &s_break3, &s_break4};
        for (const statetype* burst : bursts) {
            EXPECT_EQ(clock->state, burst);
            Run(clock, 6);
        }
        EXPECT_FALSE(Live(clock, id)) << "gone after four frames of 6 tics";
    }
}

TEST_F(Bosses, AClocksStepIsAtMostATileEachWay)
{
    // Straight and diagonal headings are both needed, because the limit works on each axis by
    // itself. The speed of 0x80000 is eight tiles. At 135 degrees that is about 5.7 tiles each
    // way, and both are cut to one.
    for (int angle : {0, 90, 180, 270, 135, 315}) {
        SCOPED_TRACE(angle);
        Level(10, 10);
        SpawnNewObj(32, 32, &s_clock);
        objtype* clock = newobj;
        clock->obclass = rocketobj;
        clock->flags |= FL_NEVERMARK;
        clock->speed = 0x80000;
        clock->angle = int16_t(angle);
        const fixed x = clock->x, y = clock->y;
        Brassick_ProjectileThink(clock);
        const fixed dx = clock->x - x, dy = clock->y - y;
        EXPECT_LE(std::abs(dx), 0x10000);
        EXPECT_LE(std::abs(dy), 0x10000);
        // The larger step has to be exactly one tile, which shows the limit was reached and that
        // the clock did not simply stand still.
        EXPECT_EQ(std::max(std::abs(dx), std::abs(dy)), 0x10000);
    }
}

// ---- Grendahl --------------------------------------------------------------------

class Grendahl : public Bosses {
protected:
    // Points into the current level. A test that calls Level again must assign a newly sighted
    // boss here before it uses g or Ammo().
    objtype* g = nullptr;
    void SetUp() override
    {
        Bosses::SetUp();
        g = Sighted(125, 20, 20);
    }
    // Looked up through g at each call and not cached, so it follows when a test replaces the
    // boss.
    objtype* Ammo() { return Grendahl_GetAmmoObj(g); }
};

TEST_F(Grendahl, TenStrikesFromFortyRoundsThenTheBarIsGoneForGood)
{
    // The rounds are kept as the hit points of a separate inert object, which lets an ordinary
    // health bar show them. The three bar colours are equal, so it does not change colour as the
    // rounds run low.
    objtype* ammo = Ammo();
    ASSERT_NE(ammo, nullptr);
    EXPECT_EQ(ammo->obclass, inertobj);
    EXPECT_EQ(ammo->state, &s_dummyobj);
    EXPECT_EQ(ammo->flags, FL_NEVERMARK);
    EXPECT_EQ(ammo->hitpoints, 40);
    const HealthMeter_Bar_t* bar = HealthMeter_GetBar(ammo->healthMeterBarId);
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->bl.fullHealthColor, 144);
    EXPECT_EQ(bar->bl.mediumHealthColor, 144);
    EXPECT_EQ(bar->bl.lowHealthColor, 144);
    EXPECT_EQ(bar->shapenum, SPR_GRENDAHL_CHAIN_STRIKE1);

    int strikes = 0;
    // A strike uses 4 rounds, so 40 rounds last for ten. Each pass forces the strike state and
    // runs it for 60 tics, which on the last pass also reaches the chase think that sends him for
    // the baton. The limit of 20 stops the loop if the rounds never run out.
    while (!Grendahl_ShouldUseBatton(g) && strikes < 20) {
        NewState(g, &s_grendahlchainstrike1);
        Run(g, 60);
        ++strikes;
    }
    EXPECT_EQ(strikes, 10);
    EXPECT_EQ(g->state, &s_grendahlgetbatton1) << "at the first chase think after the last round";
    EXPECT_EQ(ammo->hitpoints, 0);
    EXPECT_EQ(ammo->healthMeterBarId, 0);
    // The freed slot goes to another boss; empty strikes and the death
    // scream leave that bar alone.
    SpawnNewObj(30, 30, &s_dummyobj);
    newobj->hitpoints = newobj->starthitpoints = 100;
    // Takes a slot after the ammunition bar was given up. If the ammunition object kept its old
    // id, later strikes or his death would act on this bar.
    const int other = HealthMeter_NewBarEnemy(newobj, SPR_DEATH_W1, 0, 0, 8, 8);
    ASSERT_NE(other, 0);
    NewState(g, &s_grendahlchainstrike1);
    Run(g, 60);
    EXPECT_EQ(ammo->hitpoints, -4) << "strikes on an empty chain";
    EXPECT_TRUE(HealthMeter_GetBar(other)->used);
    // A pickup refills the count but no bar returns.
    EXPECT_TRUE(Grendahl_PickupItem(g, bo_kalvornammo));
    // Two items of 4 rounds bring the count from -4 through 0 to 4.
    EXPECT_TRUE(Grendahl_PickupItem(g, bo_kalvornammo));
    EXPECT_EQ(ammo->hitpoints, 4);
    EXPECT_EQ(ammo->healthMeterBarId, 0);
    KillActor(g, dmg_arrow);
    Run(g, 2);
    EXPECT_TRUE(PlaysFor(GRENDAHLDIESND, g));
    EXPECT_TRUE(HealthMeter_GetBar(other)->used);
}

TEST_F(Grendahl, KilledUnseenHeSparesThePlayersBar)
{
    // A second boss who is never sighted, beside the one from SetUp. He therefore has no
    // ammunition object when he dies.
    objtype* unseen = Spawn(125, 30, 20);
    EXPECT_EQ(Grendahl_GetAmmoObj(unseen), nullptr) << "no ammunition before he is seen";
    // Gives the player a bar, so that the death of a boss without ammunition would be seen to
    // remove the wrong one if his unset object number were followed.
    const int playerBar = HealthMeter_NewBarEnemy(player, SPR_DEATH_W1, 0, 0, 8, 8);
    player->healthMeterBarId = playerBar;
    DamageActor(unseen, 5000, dmg_arrow);
    Run(unseen, 2);
    EXPECT_TRUE(HealthMeter_GetBar(playerBar)->used);
    EXPECT_EQ(player->healthMeterBarId, playerBar);
    // Nor does a damaged game's number make another object his.
    unseen->u.grendahl.ammoObjNum = 0;
    // Object number 0 and a number at MAXACTORS must both give null, so callers have to be ready
    // for a boss without ammunition.
    EXPECT_EQ(Grendahl_GetAmmoObj(unseen), nullptr);
    unseen->u.grendahl.ammoObjNum = MAXACTORS;
    EXPECT_EQ(Grendahl_GetAmmoObj(unseen), nullptr);
}

TEST_F(Grendahl, ChainToBatonAndBack)
{
    objtype* ammo = Ammo();
    // Out of sight with an empty chain: he goes for the baton.
    playtest::DrawTiles(25, 15, {"#", "#", "#", "#", "#", "#", "#", "#", "#", "#", "#"});
    // The wall drawn above at column 25 blocks the line to the player at (40, 30), so the change
    // comes from the empty chain and not from an attack.
    ammo->hitpoints = 0;
    A_Grendahl_ChainChase(g);
    EXPECT_EQ(g->state, &s_grendahlgetbatton1);
    // He moves faster with the baton than with the chain, 3236 against 1236. The speed and
    // holdsChain change at the start of the 45 tics, not when they are over.
    EXPECT_EQ(g->speed, 3236);
    EXPECT_FALSE(g->u.grendahl.holdsChain);
    EXPECT_TRUE(PlaysFor(GRENDAHLGETBATTONSND, g));
    Run(g, 45);
    EXPECT_EQ(g->state, &s_grendahlbattonchase1) << "the change takes 45 tics";
    // Driven below 0, one item is not enough.
    Level(40, 30);
    // The new level has no wall, and he stands on the player's own row, so he sees the player from
    // 20 tiles away.
    g = Sighted(125, 20, 30);
    ammo = Ammo();
    NewState(g, &s_grendahlbattonchase1);
    // NewState changes the state alone, so the weapon flag has to be set to match by hand.
    g->u.grendahl.holdsChain = false;
    // From -5 one item gives -1, which still counts as empty, and the second gives 3. The chase
    // think is called after each to show that the change back needs a count above zero.
    ammo->hitpoints = -5;
    Grendahl_PickupItem(g, bo_kalvornammo);
    A_Grendahl_BattonChase(g);
    EXPECT_EQ(g->state, &s_grendahlbattonchase1);
    Grendahl_PickupItem(g, bo_kalvornammo);
    A_Grendahl_BattonChase(g);
    EXPECT_EQ(g->state, &s_grendahlgetchain1) << "in sight, out of reach, ammunition again";
    EXPECT_EQ(g->speed, 1236);
    EXPECT_TRUE(g->u.grendahl.holdsChain);
    // Within blow range he strikes instead.
    NewState(g, &s_grendahlbattonchase1);
    // One tile from the player at 40.5. He still has 3 rounds, so this also shows that a blow
    // within reach comes before fetching the chain.
    playtest::Place(g, 39.5, 30.5);
    A_Grendahl_BattonChase(g);
    EXPECT_EQ(g->state, &s_grendahlbattonstrike1);
    EXPECT_TRUE(PlaysFor(GRENDAHLBATTONATKSND, g));
}

TEST_F(Grendahl, HeTakesOnlyChainAmmunitionUpToForty)
{
    objtype* ammo = Ammo();
    // Two short of full: an item worth 4 fills the count to 40 and the excess is lost.
    ammo->hitpoints = 38;
    EXPECT_TRUE(Grendahl_PickupItem(g, bo_kalvornammo));
    EXPECT_EQ(ammo->hitpoints, 40);
    EXPECT_FALSE(Grendahl_PickupItem(g, bo_clip2));
    EXPECT_FALSE(Grendahl_PickupItem(g, bo_key1));
    // Walking over it, the item is taken off the floor.
    ammo->hitpoints = 10;
    // The item lies on his own tile. The return value of Grendahl_PickupItem decides above whether
    // he takes a thing; here the item must also leave statat and add its 4 rounds.
    PlaceItemType(bo_kalvornammo, 20, 20);
    ASSERT_NE(statat[20][20], nullptr);
    CheckItemPickup(g);
    EXPECT_EQ(ammo->hitpoints, 14);
    EXPECT_EQ(statat[20][20], nullptr);
}

TEST_F(Grendahl, RegeneratesAtMostOnePointAStep)
{
    // A point comes back for every 0.05 s gathered in regenTimer, but one step gives at most one.
    // The first step's 0.142 s would pay for two, so the second point waits for the next step.
    // Speed 0 keeps him in place meanwhile.
    g->hitpoints = 100;
    g->speed = 0;
    tics = 10;  // 142 ms
    Grendahl_ChasePost(g, false);
    EXPECT_EQ(g->hitpoints, 101);
    EXPECT_NEAR(g->u.grendahl.regenTimer, 0.092, 1e-9) << "the rest carries over";
    tics = 1;  // 14 ms: 0.106 in all, 0.056 left
    Grendahl_ChasePost(g, false);
    EXPECT_EQ(g->hitpoints, 102);
    Grendahl_ChasePost(g, false);  // 0.070, 0.020 left
    EXPECT_EQ(g->hitpoints, 103);
    Grendahl_ChasePost(g, false);  // 0.034
    EXPECT_EQ(g->hitpoints, 103);
    // Never above his start.
    g->hitpoints = g->starthitpoints;
    // Long enough for a point to fall due, so it is the limit and not the timer that holds the
    // health at its start.
    tics = 10;
    Grendahl_ChasePost(g, false);
    EXPECT_EQ(g->hitpoints, g->starthitpoints);
}

TEST_F(Grendahl, ABatonBlowHurts25To40)
{
    playtest::Place(g, 39.5, 30.5);
    EXPECT_EQ(DamageRange([&] { A_Grendahl_Melee(g); }), std::make_pair(25, 40));
    EXPECT_TRUE(PlaysFor(GRENDAHLMELEEHITSND, g));
    // Out of reach the blow meets air.
    gamestate.health = 100;
    // Two and a half tiles from the player instead of one.
    playtest::Place(g, 38.0, 30.5);
    A_Grendahl_Melee(g);
    EXPECT_EQ(gamestate.health, 100);
}

TEST_F(Grendahl, TheLevelEnds311TicsAfterAKillWithTheChainAnd296WithTheBaton)
{
    for (bool chain : {true, false}) {
        SCOPED_TRACE(chain ? "chain" : "baton");
        Level(40, 30);
        g = Sighted(125, 20, 20);
        // The weapon in hand at his death selects the chain of death states. The two differ in
        // length by 15 tics, which is why the level ends at different times.
        g->u.grendahl.holdsChain = chain;
        gamestate.score = 0;
        KillActor(g, dmg_arrow);
        EXPECT_EQ(gamestate.score, 5000);
        EXPECT_EQ(g->state, chain ? &s_grendahlchaindie0 : &s_grendahlbattondie0);
        int n = 0;
        // Counts single tics until the death states end the level. Level must have put playstate
        // back to ex_stillplaying before the second pass, or the count would stay at 0.
        while (playstate == ex_stillplaying && n < 1000) {
            Run(g, 1);
            ++n;
        }
        EXPECT_EQ(n, chain ? 311 : 296);
        EXPECT_EQ(playstate, ex_completed);
        EXPECT_NE(Ammo(), nullptr) << "the ammunition object lives on";
    }
}

// ---- The chopper ------------------------------------------------------------------

class Chopper : public Bosses {
protected:
    objtype* c = nullptr;
    void SetUp() override
    {
        Bosses::SetUp();
        // The player behind a wall: the chase neither fires nor draws.
        playtest::DrawTiles(30, 10, std::vector<std::string>(30, "#"));
        // Sighted after the wall of column 30 is up. Speed 0 holds the chopper on its tile, so the
        // roofs placed round (20, 20) stay next to it however long the chase runs.
        c = Sighted(343, 20, 20);
        c->speed = 0;
        c->dir = east;
        tics = 7;  // a tenth of a second
    }
    // Writes the code into plane 2 that these tests use for a roofed tile. Writing 0 there opens
    // the sky again.
    static void Roof(int x, int y) { playtest::SetCode(2, x, y, 26 << 8 | 24); }
    double Z() const { return Object_GetPos3(c).v[2]; }
    // The chase for `n` tenths of a second.
    void Chase(int n)
    {
        // Calls the chase think directly, so the time that passes is n times the global tics. A
        // test that changes tics changes the length of each step with it.
        for (int i = 0; i < n; ++i)
            T_ChopperBossChase(c);
    }
};

TEST_F(Chopper, ATakeOffTryEveryThreeSecondsOnlyUnderAnOpenSky)
{
    // Six steps give exactly 3.0 seconds and no try, since the time has to be exceeded. The
    // seventh step makes the try, and a draw below 192 lets it rise. Sums of tenths would not hit
    // the limit exactly.
    tics = 35;  // half a second: the sums stay exact
    Chase(6);
    EXPECT_FALSE(c->u.chopperboss.elevated) << "no try within three seconds";
    EXPECT_EQ(c->u.chopperboss.levelSecs, 3.0);
    NextRnd([](int v) { return v >= 192; });
    Chase(1);
    EXPECT_FALSE(c->u.chopperboss.elevated) << "the try failed";
    EXPECT_EQ(c->u.chopperboss.levelSecs, 0);
    // A failed try sets the time back to 0, so the full wait has to pass again before the next.
    Chase(6);
    NextRnd([](int v) { return v < 192; });
    Chase(1);
    EXPECT_TRUE(c->u.chopperboss.elevated);
    EXPECT_TRUE(c->flags & FL_CHOPPERINFLIGHT);
    EXPECT_FALSE(c->flags & FL_SHOOTABLE) << "out of reach";
    // Aloft, it comes down at the first test after five seconds, whatever the draw.
    Chase(10);
    // Ten half seconds are exactly 5.0, again not yet past the limit. The next step brings it down
    // even with a draw of 255, which would have failed a take-off.
    EXPECT_TRUE(c->u.chopperboss.elevated);
    NextRnd([](int v) { return v == 255; });
    Chase(1);
    EXPECT_FALSE(c->u.chopperboss.elevated);
    // A roof over any tile round it keeps it down, whatever the draw.
    for (int corner = 0; corner < 9; ++corner) {
        SCOPED_TRACE(corner);
        c->u.chopperboss.levelSecs = 0;
        // Steps through the three by three tiles centred on the chopper, its own included: corner
        // 5, for example, is (21, 20).
        Roof(19 + corner % 3, 19 + corner / 3);
        for (int r = 0; r < 256; r += 17) {
            Chase(6);
            // Set after the six waiting steps, directly before the step that makes the try. The
            // stride of 17 samples sixteen places spread over the table.
            rndindex = r;
            Chase(1);
            EXPECT_FALSE(c->u.chopperboss.elevated);
        }
        // Removes this roof, so that the next one is tested alone.
        playtest::SetCode(2, 19 + corner % 3, 19 + corner / 3, 0);
    }
}

TEST_F(Chopper, ItClimbsAndLandsAtOneUnitASecond)
{
    EXPECT_DOUBLE_EQ(Z(), 0.5);
    // One step of 0.1 s takes this to 3.05 and past the limit. The take-off and the first climb
    // happen in the same step, so the height is already 0.6.
    c->u.chopperboss.levelSecs = 2.95;
    NextRnd([](int v) { return v < 192; });
    Chase(1);
    ASSERT_TRUE(c->u.chopperboss.elevated);
    EXPECT_NEAR(Z(), 0.6, 1e-3) << "climbing from the frame it takes off";
    for (int i = 1; i <= 12; ++i) {
        Chase(1);
        // The climb reaches 1.5 at the ninth step. The remaining three show that it stays there.
        EXPECT_NEAR(Z(), std::min(0.6 + 0.1 * i, 1.5), 1e-3) << i;
    }
    // It lands wherever it is, under a roof too.
    Roof(21, 21);
    // The next step passes five seconds and starts the descent at once, from 1.5 to 1.4. It can be
    // hit again from that moment, before it has touched the ground at 0.5.
    c->u.chopperboss.levelSecs = 4.95;
    Chase(1);
    EXPECT_FALSE(c->u.chopperboss.elevated);
    EXPECT_TRUE(c->flags & FL_SHOOTABLE);
    EXPECT_FALSE(c->flags & FL_CHOPPERINFLIGHT);
    EXPECT_NEAR(Z(), 1.4, 1e-3);
    for (int i = 1; i <= 12; ++i) {
        Chase(1);
        EXPECT_NEAR(Z(), std::max(1.4 - 0.1 * i, 0.5), 1e-3) << i;
    }
}

TEST_F(Chopper, AloftItAttacksOnlyAPlayerUnderOpenSky)
{
    for (bool elevated : {false, true})
        for (bool roofed : {false, true}) {
            SCOPED_TRACE(testing::Message() << (elevated ? "aloft" : "landed") << (roofed ? ", player roofed" : ""));
            NewState(c, &s_chopperbosschase1);
            c->u.chopperboss.elevated = elevated;
            // The roof is one tile diagonally from the player at (40, 30), so the tiles round the
            // player count and not just the one underfoot.
            playtest::SetCode(2, 41, 31, roofed ? 26 << 8 : 0);
            ChopperBoss_DoAttackState(c);
            // Three of the four combinations attack. The chopper holds back only when it is aloft
            // and the player is roofed.
            EXPECT_EQ(c->state == &s_chopperbossshoot1, !elevated || !roofed);
        }
}

TEST_F(Chopper, ItsFlightSoundStopsWithIt)
{
    ASSERT_TRUE(PlaysFor(CHOPPERFLIGHTSND, c));
    // soundPosChannel holds the mixer channel plus one, so that 0 can mean none. The channel is
    // copied before the kill, because the death clears the field and the test still has to ask the
    // mixer about it.
    const int channel = c->soundPosChannel - 1;
    ASSERT_GE(channel, 0);
    KillActor(c, dmg_arrow);
    EXPECT_FALSE(Mix_Playing(channel));
    EXPECT_EQ(c->soundPosChannel, 0);
}

// ---- The Gravmud spawn and the car -----------------------------------------------

TEST_F(Bosses, TheGravmudSpawnBites10To25AndShowsNoBar)
{
    objtype* m = Sighted(136, 39, 30);
    EXPECT_EQ(m->healthMeterBarId, 0);
    EXPECT_FALSE(HealthMeter_AnyBars());
    EXPECT_EQ(DamageRange([&] { GravmudSpawn_BiteTakeDamage(m); }), std::make_pair(10, 25));
    // Through its bite state: the record's own bite sound.
    gamestate.health = 100;
    // A draw below 180 makes the bite land, so the sound is certain to be called for.
    NextRnd([](int v) { return v < 180; });
    T_Bite(m);
    EXPECT_TRUE(PlaysFor(GRAVMUDSPAWNBITESND, m));
}

TEST_F(Bosses, ASerumSoldierBecomesAGravmudSpawnWhereItStands)
{
    for (int d = 0; d < 4; ++d) {
        SCOPED_TRACE(d);
        gamestate.difficulty = d;
        SpawnNewObj(12, 14, &s_dummyobj);
        objtype* soldier = newobj;
        soldier->obclass = veltranesoldierobj;
        // Differs from the new kind's own values, so health carried over from the soldier would be
        // noticed.
        soldier->hitpoints = soldier->starthitpoints = 200;
        // Off the centre of the tile on purpose. A change that respawned the actor on its tile
        // would put it at 12.5, 14.5 and fail the position checks below.
        playtest::Place(soldier, 12.3, 14.7);
        GravmudSpawn_TransformFromSoldier(soldier);
        EXPECT_EQ(soldier->obclass, anyactorobj);
        EXPECT_EQ(soldier->tile, 136);
        EXPECT_EQ(soldier->hitpoints, GravmudSpawnConstants::starthitpoints[d]);
        EXPECT_EQ(soldier->starthitpoints, GravmudSpawnConstants::starthitpoints[d]);
        EXPECT_EQ(soldier->x, Tiles(12.3));
        EXPECT_EQ(soldier->y, Tiles(14.7));
        // The bite sound is read through the class information, which shows that the changed tile
        // and class lead to the new kind's record.
        EXPECT_EQ(Object_ClassInfo(soldier)->biteSnd, GRAVMUDSPAWNBITESND);
    }
}

TEST_F(Bosses, TheCarsEngineRunsFromItsSightingToItsDeath)
{
    objtype* car = Spawn(334, 20, 20);
    // No channel yet: the engine begins with the sighting, not with the spawn.
    EXPECT_EQ(car->soundPosChannel, 0);
    FirstSighting(car);
    ASSERT_TRUE(PlaysFor(CARENGINESND, car));
    const int channel = car->soundPosChannel - 1;
    ASSERT_GE(channel, 0);
    // Compares the sample on that channel with the one mapped to the engine, as the channel number
    // alone would not show which sound holds it.
    EXPECT_EQ(Mix_GetChunk(channel), SoundChunks[DigiMap[CARENGINESND]]);
    KillActor(car, dmg_arrow);
    EXPECT_FALSE(Mix_Playing(channel));
    EXPECT_EQ(car->soundPosChannel, 0);
}

} // namespace
