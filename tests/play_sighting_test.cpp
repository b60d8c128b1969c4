// Waiting actors noticing the player, reacting after their reaction time and
// turning to the chase with their shout, on a paused mixer that keeps what
// plays, and the random table at a known place.
#include <gtest/gtest.h>

#include <SDL_mixer.h>

#include "actors/tq_act2.h"
#include "actors/tq_anyactor.h"
#include "engine/qe_rnd.h"
#include "play/tq_stateindex.h"
#include "player/tq_agent.h"
#include "tests/digi_fixture.h"
#include "tests/play_fixture.h"
#include "tests/support/test_env.h"

namespace {

constexpr fixed Tiles(double t) { return fixed(t * 65536); }

// The next random byte, without taking it.
int PeekRnd()
{
    const int at = rndindex;
    const int v = US_RndT();
    rndindex = at;
    return v;
}

class Sighting : public testing::Test {
protected:
    digitest::PausedMixer mixer;

    void SetUp() override
    {
        playtest::ResetLevel(40, 30);
        ASSERT_TRUE(mixer.StartWith(kSounds));
        HealthMeter_Reset();
        madenoise = 0;
        notargetmode = 0;
        CampAlert::tripped() = false;
        wakeHobos = 0;
        rndindex = 17;
    }
    void TearDown() override
    {
        CampAlert::tripped() = false;
        notargetmode = 0;
        madenoise = 0;
        mixer.Stop();
    }

    static constexpr soundnames kSounds[] = {HALTSND, SPIONSND, SCHUTZADSND, MLBGSIGHTSND, SPLASHSND, PIGSIGHTSND,
                                             MUTANTSND, GHOSTSIGHTSND, ANGELSIGHTSND, TRANSSIGHTSND, UBERSIGHTSND,
                                             OSTRELSIGHTSND, KNIGHTSIGHTSND, RAVELLESIGHTSND, DRUVEKSIGHTSND,
                                             TILLOCKSIGHTSND};

    // A waiting actor at (x, y) facing east: the player at (40.5, 30.5)
    // stands in its view from the west part of the hall.
    objtype* Waiting(classtype cls, double x = 30.5, double y = 30.5)
    {
        SpawnNewObj(unsigned(x), unsigned(y), GetStatePtr(StateId::s_grdstand));
        newobj->obclass = cls;
        newobj->x = Tiles(x);
        newobj->y = Tiles(y);
        newobj->dir = east;
        newobj->speed = 512;
        newobj->flags |= FL_SHOOTABLE;
        return newobj;
    }
    static int ChannelOf(soundnames sound) { return digitest::ChannelOf(sound); }
    // Runs the countdown out.
    static void React(objtype* ob)
    {
        tics = 70;
        EXPECT_TRUE(SightPlayer(ob));
        tics = 1;
    }
};

TEST_F(Sighting, ReactionTimeByClass)
{
    const int v = PeekRnd();
    const struct {
        classtype cls;
        int temp2;
        bool drawn;  // one byte of the random table taken
    } cases[] = {
        {guardobj, v / 4 + 1, true},  {mutantobj, v / 4 + 1, true}, {officerobj, 2, false},
        {ssobj, v / 6 + 1, true},     {mlbgobj, v / 6 + 1, true},   {dogobj, v / 8 + 1, true},
        {pigobj, v / 8 + 1, true},    {transobj, 1, false},         {spectreobj, 1, false},
        {tillockobj, 1, false},       {rocketsoldierobj, 1, false}, {inertobj, 0, false},
        {hollanobj, 0, false},
    };
    for (const auto& c : cases) {
        objtype* ob = Waiting(c.cls);
        rndindex = 17;
        EXPECT_FALSE(SightPlayer(ob));
        EXPECT_EQ(ob->temp2, c.temp2) << "class " << c.cls;
        EXPECT_EQ(rndindex, c.drawn ? 18 : 17) << "class " << c.cls;
        EXPECT_FALSE(ob->flags & FL_ATTACKMODE);
        RemoveObj(ob);
    }
}

TEST_F(Sighting, TheCountdownThenTheShoutAndTheChase)
{
    objtype* guard = Waiting(guardobj);
    guard->distance = -3;  // waiting for a door
    guard->temp2 = 5;
    tics = 3;
    EXPECT_FALSE(SightPlayer(guard));
    EXPECT_EQ(guard->temp2, 2);
    EXPECT_EQ(ChannelOf(HALTSND), -1);
    EXPECT_TRUE(SightPlayer(guard));
    EXPECT_EQ(guard->temp2, 0);
    EXPECT_EQ(guard->state, &s_grdchase1);
    EXPECT_EQ(guard->speed, 512 * 3);
    EXPECT_EQ(guard->distance, 0);
    EXPECT_EQ(guard->flags & (FL_ATTACKMODE | FL_FIRSTATTACK), FL_ATTACKMODE | FL_FIRSTATTACK);
    // The shout comes from where the guard stands and follows him.
    const int c = ChannelOf(HALTSND);
    ASSERT_GE(c, 0);
    EXPECT_EQ(channelSoundPos[c].valid, 1);
    EXPECT_EQ(channelSoundPos[c].objId, guard->id);
    EXPECT_EQ(channelSoundPos[c].globalsoundx, guard->x);
    EXPECT_EQ(channelSoundPos[c].globalsoundy, guard->y);
    // Chasing, it must not be asked again.
    const auto quit = testenv::ExpectQuit([&] { SightPlayer(guard); });
    EXPECT_EQ(quit.message, "An actor in ATTACKMODE called SightPlayer!");

    // A reaction time of 1 is the next frame, however short.
    objtype* officer = Waiting(officerobj, 30.5, 31.5);
    officer->temp2 = 1;
    tics = 1;
    EXPECT_TRUE(SightPlayer(officer));
    EXPECT_EQ(officer->state, &s_ofcchase1);
}

TEST_F(Sighting, NoiseAlarmsAndAmbushers)
{
    // Its back to the player: only noise or an alarm reach it.
    objtype* guard = Waiting(guardobj);
    guard->dir = west;
    objtype* ambusher = Waiting(guardobj, 31.5, 30.5);
    ambusher->dir = west;
    ambusher->flags |= FL_AMBUSH;
    auto noticed = [](objtype* ob) {
        SightPlayer(ob);
        const bool n = ob->temp2 != 0;
        ob->temp2 = 0;
        return n;
    };
    EXPECT_FALSE(noticed(guard));
    madenoise = 2;
    EXPECT_TRUE(noticed(guard));
    EXPECT_FALSE(noticed(ambusher));
    madenoise = 0;
    guard->flags |= FL_ALERTEDBYKILL;
    EXPECT_TRUE(noticed(guard));
    guard->flags &= ~FL_ALERTEDBYKILL;

    // Noise does not carry into an area the player is not joined to; the
    // camp alarm reaches every waiting actor wherever it stands.
    guard->areanumber = ambusher->areanumber = 3;
    madenoise = 2;
    EXPECT_FALSE(noticed(guard));
    madenoise = 0;
    CampAlert::tripped() = true;
    EXPECT_TRUE(noticed(guard));
    EXPECT_FALSE(noticed(ambusher));
    notargetmode = 1;
    EXPECT_FALSE(noticed(guard));
    CampAlert::tripped() = false;

    // A countdown already running still ends in the chase.
    guard->temp2 = 1;
    EXPECT_TRUE(SightPlayer(guard));
    notargetmode = 0;

    // An ambusher that really sees the player gives up its ambush.
    ambusher->areanumber = 0;
    ambusher->dir = east;
    EXPECT_TRUE(noticed(ambusher));
    EXPECT_FALSE(ambusher->flags & FL_AMBUSH);
}

TEST_F(Sighting, ASnoozerWakesOnlyCloseByOrByNoise)
{
    objtype* guard = Waiting(guardobj);
    objtype* ss = Waiting(ssobj, 30.5, 32.5);
    for (objtype* ob : {guard, ss}) {
        ob->state = ob == guard ? GetStatePtr(StateId::s_grdsnooze1) : GetStatePtr(StateId::s_sssnooze1);
        ob->flags |= FL_SNOOZE;
        ob->flags &= ~FL_SHOOTABLE;
    }
    SightPlayer(guard);
    EXPECT_EQ(guard->temp2, 0) << "in plain view ten tiles off";
    player->x = Tiles(32.9);
    player->y = Tiles(32.0);
    SightPlayer(guard);
    EXPECT_GT(guard->temp2, 0) << "within three tiles";
    React(guard);
    EXPECT_EQ(guard->state, &s_grdwake1);
    EXPECT_TRUE(guard->flags & FL_SHOOTABLE);

    player->x = Tiles(40.5);
    madenoise = 1;
    SightPlayer(ss);
    React(ss);
    EXPECT_EQ(ss->state, &s_sswake1);
    EXPECT_EQ(ss->speed, 512 * 4);
    EXPECT_GE(ChannelOf(SCHUTZADSND), 0);
}

TEST_F(Sighting, EachClassTurnsToItsChase)
{
    const struct {
        classtype cls;
        soundnames sound;
        bool atActor;
        statetype* state;
        int32_t speed;  // from 512
    } cases[] = {
        {guardobj, HALTSND, true, &s_grdchase1, 1536},
        {officerobj, SPIONSND, true, &s_ofcchase1, 2560},
        {ssobj, SCHUTZADSND, true, &s_sschase1, 2048},
        {mlbgobj, MLBGSIGHTSND, true, &s_mlbgchase1, 2048},
        {dogobj, SPLASHSND, true, &s_dogchase1, 1024},
        {pigobj, PIGSIGHTSND, true, &s_pigchase1, 1024},
        {mutantobj, MUTANTSND, true, &s_mutchase1, 1536},
        {spectreobj, GHOSTSIGHTSND, false, &s_spectrechase1, 1000},
        {angelobj, ANGELSIGHTSND, false, &s_angelchase1, 1400},
        {transobj, TRANSSIGHTSND, false, &s_transchase1, 1536},
        {uberobj, UBERSIGHTSND, false, &s_uberchase1, 2000},
        {willobj, OSTRELSIGHTSND, false, &s_willchase1, 2048},
        {deathobj, KNIGHTSIGHTSND, false, &s_deathchase1, 2048},
        {ravelleobj, RAVELLESIGHTSND, false, &s_ravellechase1, 1536},
        {druvekobj, DRUVEKSIGHTSND, false, &s_druvekchase1, 1536},
        {tillockobj, TILLOCKSIGHTSND, false, &s_tillockchase1, 1536},
    };
    EXPECT_EQ(int(SPLASHSND), 314);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.cls);
        SD_StopDigitized();
        objtype* ob = Waiting(c.cls);
        FirstSighting(ob);
        EXPECT_EQ(ob->state, c.state);
        EXPECT_EQ(ob->speed, c.speed);
        if (DigiMap[c.sound] < 0)
            continue;  // an effect the sample set plays on the synthesiser only
        const int ch = ChannelOf(c.sound);
        ASSERT_GE(ch, 0);
        EXPECT_EQ(channelSoundPos[ch].valid && channelSoundPos[ch].objId == ob->id, c.atActor);
        RemoveObj(ob);
    }
    // A class without a chase keeps its state and speed.
    objtype* inert = Waiting(inertobj);
    FirstSighting(inert);
    EXPECT_EQ(inert->state, GetStatePtr(StateId::s_grdstand));
    EXPECT_EQ(inert->speed, 512);
    EXPECT_TRUE(inert->flags & FL_ATTACKMODE);
}

TEST_F(Sighting, BossesTakeTheFourHealthBars)
{
    const classtype bosses[] = {transobj, willobj, deathobj, druvekobj, tillockobj};
    int bar = 0;
    for (classtype cls : bosses) {
        objtype* ob = Waiting(cls);
        FirstSighting(ob);
        EXPECT_EQ(ob->healthMeterBarId, ++bar > 4 ? 0 : bar) << "class " << cls;
    }
    objtype* guard = Waiting(guardobj);
    FirstSighting(guard);
    EXPECT_EQ(guard->healthMeterBarId, 0);
}

// ---- Registry kinds --------------------------------------------------------

int hookCalls;
void ReactIn7(objstruct* ob)
{
    ob->temp2 = 7;
    ++hookCalls;
}
void OwnChase(objstruct* ob)
{
    ob->speed = 99;
    ++hookCalls;
}

class RegistryKinds : public Sighting {
protected:
    static constexpr int kCode = 700;
    AnyActor_t record{};
    void SetUp() override
    {
        Sighting::SetUp();
        hookCalls = 0;
        anyactorseam::Set(kCode, &record);
    }
    void TearDown() override
    {
        anyactorseam::Set(kCode, nullptr);
        Sighting::TearDown();
    }
    objtype* Kind()
    {
        objtype* ob = Waiting(anyactorobj);
        ob->tile = kCode;
        return ob;
    }
};

TEST_F(RegistryKinds, HooksRunAndABaseClassLendsWhatIsMissing)
{
    // Nothing set: a registry actor has no reaction time and no chase.
    objtype* plain = Kind();
    SightPlayer(plain);
    EXPECT_EQ(plain->temp2, 0);
    FirstSighting(plain);
    EXPECT_EQ(plain->speed, 512);

    // A base class lends its reaction time, shout, chase and health bar.
    record.actorBaseObClass = guardobj;
    objtype* asGuard = Kind();
    const int v = PeekRnd();
    SightPlayer(asGuard);
    EXPECT_EQ(asGuard->temp2, v / 4 + 1);
    React(asGuard);
    EXPECT_EQ(asGuard->state, &s_grdchase1);
    EXPECT_EQ(asGuard->speed, 1536);
    EXPECT_GE(ChannelOf(HALTSND), 0);

    // A hook takes its step over; the class tables then run on the object's
    // own class, which has none. The health bar, with no hook, is the base's.
    record.actorBaseObClass = transobj;
    record.actorReactionTime = ReactIn7;
    record.actorDoChaseState = OwnChase;
    objtype* own = Kind();
    SightPlayer(own);
    EXPECT_EQ(own->temp2, 7);
    React(own);
    EXPECT_EQ(hookCalls, 2);
    EXPECT_EQ(own->speed, 99);
    EXPECT_EQ(own->state, GetStatePtr(StateId::s_grdstand));
    EXPECT_EQ(own->healthMeterBarId, 1);
}

TEST_F(RegistryKinds, ASleeperWakesThroughItsOwnTest)
{
    record.actorIsHobo = true;
    record.actorBaseObClass = guardobj;
    objtype* hobo = Kind();
    hobo->dir = west;  // the player behind it: only its wake test can wake it
    SightPlayer(hobo);
    EXPECT_EQ(hobo->temp2, 0);
    wakeHobos = 2;
    SightPlayer(hobo);
    EXPECT_GT(hobo->temp2, 0);
    // In its view but its wake test refusing: it sleeps on.
    objtype* sleeper = Kind();
    wakeHobos = 0;
    SightPlayer(sleeper);
    EXPECT_EQ(sleeper->temp2, 0);
}

} // namespace
