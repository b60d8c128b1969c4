// The voice companion as the state machine runs it: the chance draws at its
// spawn, damage lines and the too-long lines of gas and fire, standing idle,
// reports waiting for another sound, the nice shot's distance, and reports
// refused while it speaks. The mixer runs paused with silent samples, so a
// channel plays until the test halts it; the random table is positioned
// where a draw decides.
#include <gtest/gtest.h>

#include <SDL_mixer.h>

#include <functional>

#include "actors/tq_corvanevoice.h"
#include "engine/qe_rnd.h"
#include "tests/digi_fixture.h"
#include "tests/play_fixture.h"

namespace {

using T = CorvaneVoiceType::e;

// Each test starts with an idle companion whose types are all enabled, a known random position and
// one tic a frame. A test then reports an event, runs a frame so that the state machine acts on
// it, and looks at which channel plays.
class Companion : public testing::Test {
protected:
    digitest::PausedMixer mixer;
    objtype* voice = nullptr;

    void SetUp() override
    {
        ASSERT_TRUE(mixer.Start());
        // Every sound gets a sample, so a line that fails to play was held back by the companion
        // and not by missing data.
        for (int d = 0; d < NumDigi; ++d)
            mixer.Give(d);
        playtest::ResetLevel(30, 30);
        tics = 1;
        // The spawn draws from the random table, so a fixed position makes each test repeatable.
        rndindex = 0;
        CorvaneVoice_Spawn();
        // newobj names the latest spawn only, so it has to be saved before anything else is
        // spawned.
        voice = newobj;
        player->u.player.corvaneVoiceObjNum = int32_t(voice - objlist);
        // Replaces the result of the spawn's draws: one bit for each type below T::last, so a test
        // that needs a type silent must clear its bit.
        voice->u.corvanevoice.typeEnabledMask = (1 << T::last) - 1;  // every type can be heard
    }
    void TearDown() override { mixer.Stop(); }

    // The line, or one of the lines said in its place.
    static bool Plays(soundnames s)
    {
        // At most five alternatives are looked at; the named sound itself is checked last.
        soundnames alternatives[5];
        const int n = SD_GetRandomSoundsForDigi(DigiMap[s], alternatives, 5);
        for (int i = 0; i < n; ++i)
            if (digitest::ChannelOf(alternatives[i]) >= 0)
                return true;
        return digitest::ChannelOf(s) >= 0;
    }
    static void Silence() { Mix_HaltChannel(-1); }
    void Frame(int n = 1)
    {
        // With tics at 1, a frame is one tic, and 70 of them make a second.
        for (int i = 0; i < n; ++i)
            DoActor(voice);
    }
    // Speaks whatever is pending, then waits until it is silent again.
    void SpeakAndSettle()
    {
        // The first frame starts the line, or leaves it playing; the second finds the channel
        // silent and returns to idle. Without that second frame the companion would still refuse
        // reports.
        Frame();
        Silence();
        Frame();
        ASSERT_EQ(voice->state, &s_corvanevoiceidle);
    }
    static void NextRnd(const std::function<bool(int)>& ok)
    {
        // A failed search is recorded but the test runs on, with the table not placed as asked.
        if (!playtest::NextRnd(ok))
            ADD_FAILURE() << "no such random byte";
    }
    // The next percent draw is at most `p` (or above it).
    static void NextPercent(int p, bool within)
    {
        // Scales a byte to 0..100 as the draw does. For p = 20, byte 53 gives 5353 / 256 = 20 and
        // is within, while 54 gives 5454 / 256 = 21 and is not.
        NextRnd([=](int r) { return (r * 101 / 256 <= p) == within; });
    }
};

TEST_F(Companion, SpawnDrawsWhichTypesCanBeHeard)
{
    // Over every start each type draws each byte of the table once.
    int bytesWithin[101] = {};
    // Builds a running count: bytesWithin[p] is the number of table positions whose percent is p
    // or less, so bytesWithin[100] is 256.
    for (int i = 0; i < 256; ++i) {
        rndindex = i;
        const int percent = US_RndT() * 101 / 256;
        for (int p = percent; p <= 100; ++p)
            ++bytesWithin[p];
    }
    int enabled[T::last] = {};
    // Type t takes draw number t after the start, so as the start goes through all 256 positions,
    // each type meets each position once. Its enabled count must then equal the count of positions
    // within its chance exactly, with no tolerance.
    for (int start = 0; start < 256; ++start) {
        rndindex = start;
        CorvaneVoice_Spawn();
        const int mask = newobj->u.corvanevoice.typeEnabledMask;
        EXPECT_EQ(newobj->obclass, inertobj);
        EXPECT_TRUE(newobj->flags & FL_NEVERMARK);
        EXPECT_EQ(newobj->state, &s_corvanevoiceidle);
        EXPECT_EQ(rndindex, (start + T::last) % 256) << "one draw a type";
        EXPECT_EQ(mask >> T::last, 0);
        for (int t = 0; t < T::last; ++t)
            enabled[t] += (mask >> t) & 1;
        // Freed at once, so that 256 spawns do not pile up in the object list.
        RemoveObj(newobj);
    }
    for (int t = 0; t < T::last; ++t) {
        SCOPED_TRACE(t);
        EXPECT_EQ(enabled[t], bytesWithin[CorvaneVoiceConfig::configs[t].enableChance]);
    }
}

TEST_F(Companion, GasAndFireSayTheTooLongLineAtTheirLimitThenCountNoMore)
{
    const struct {
        damagetype kind;
        soundnames hurt, tooLong;
        T type;
        int limit;
    } cases[] = {
        {dmg_gas, GASDAMAGESND, CORVANEGASTOOLONGSND, T::gasTooLong, 4},
        {dmg_flame, FLAMEDAMAGESND, CORVANEFIRETOOLONGSND, T::burnTooLong, 8},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.limit);
        // Saying a too-long line clears its type's bit, so each case starts again from the full
        // set.
        voice->u.corvanevoice.typeEnabledMask = (1 << T::last) - 1;
        // Three reports past the limit show that the ordinary hurt line comes back. For gas,
        // reports 1 to 3 and 5 to 7 say the hurt line and report 4 the too-long one.
        for (int report = 1; report <= c.limit + 3; ++report) {
            SCOPED_TRACE(report);
            CorvaneVoice_Damage(voice, c.kind, 10);
            Frame();
            EXPECT_EQ(Plays(c.tooLong), report == c.limit);
            EXPECT_EQ(Plays(c.hurt), report != c.limit);
            Silence();
            Frame(30);  // under a second to the next report
            ASSERT_EQ(voice->state, &s_corvanevoiceidle);
        }
        EXPECT_FALSE(voice->u.corvanevoice.typeEnabledMask & (1 << c.type));
        // The reports after the limit must not be counted: with gas, three more would otherwise
        // have left 3 here.
        EXPECT_EQ(voice->u.corvanevoice.damageCount[c.kind], 0);
    }
}

TEST_F(Companion, ASecondBetweenGasReportsStartsTheCountAgain)
{
    for (int report = 1; report <= 6; ++report) {
        SCOPED_TRACE(report);
        CorvaneVoice_Damage(voice, dmg_gas, 10);
        Frame();
        EXPECT_FALSE(Plays(CORVANEGASTOOLONGSND));
        Silence();
        // The third report is followed by 1 + 75 = 76 tics in all, over the 70 of a second, so the
        // fourth counts as 1 and the sixth as 3. Had the count run on, the fourth would have said
        // the line.
        Frame(report == 3 ? 75 : 30);  // a pause longer than a second after the third
    }
    CorvaneVoice_Damage(voice, dmg_gas, 10);
    Frame();
    EXPECT_TRUE(Plays(CORVANEGASTOOLONGSND)) << "the fourth since the pause";
}

TEST_F(Companion, SmallAndBigHitsHaveLinesOfTheirOwn)
{
    // The cases sit on both sides of each bound: 5 is still small, 6 to 44 is ordinary, and 45 is
    // big. Toxic damage keeps its own line even at 50 points.
    const struct {
        damagetype kind;
        int points;
        soundnames line;
    } cases[] = {
        {dmg_normal, 5, CORVANESMALLDAMAGESND}, {dmg_normal, 6, TAKEDAMAGESND},
        {dmg_arrow, 44, TAKEDAMAGESND},         {dmg_normal, 45, CORVANEBIGDAMAGESND},
        {dmg_toxic, 50, TOXICDAMAGESND},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.points);
        CorvaneVoice_Damage(voice, c.kind, c.points);
        Frame();
        EXPECT_TRUE(Plays(c.line));
        EXPECT_EQ(voice->state, &s_corvanevoicewait);
        Silence();
        // Returns the companion to idle; the next case's report would be refused otherwise.
        Frame();
    }
}

TEST_F(Companion, StandingStillFortyFiveSecondsIsRemarkedOnOnce)
{
    const int full = 45 * 70;
    // Gives the frame, counted from 1, on which the line is first heard, or 0 if it is not. The
    // zero thrust is reported anew before each frame, as standing still.
    auto stand = [&](int frames) {
        for (int i = 0; i < frames; ++i) {
            CorvaneVoice_Thrust(voice, 0);
            Frame();
            if (Plays(CORVANEIDLETOOLONGSND))
                return i + 1;
        }
        return 0;
    };
    EXPECT_EQ(stand(full - 100), 0);
    CorvaneVoice_Thrust(voice, 4000);  // a step restarts the wait
    Frame();
    // The line must come on the very last of the 3150 frames. If the step had not restarted the
    // wait, the 3050 frames already stood would bring it about a hundred frames in.
    EXPECT_EQ(stand(full), full);
    Silence();
    Frame();
    EXPECT_EQ(stand(3 * full), 0) << "once a level";
    EXPECT_FALSE(voice->u.corvanevoice.typeEnabledMask & (1 << T::idleTooLong));
}

TEST_F(Companion, AReportWaitsForTheSoundItNamesBeforeTheLine)
{
    // SD_PlaySound gives the channel plus one, with 0 for failure, hence the subtraction here and
    // the channel + 1 handed to the report below.
    const int channel = SD_PlaySound(NOTENOUGHCOINSSND) - 1;  // another sound, on its own channel
    ASSERT_GE(channel, 0);
    NextPercent(30, true);
    ASSERT_TRUE(CorvaneVoice_TriggerType(voice, T::hostageSaved, channel + 1));
    Frame();
    EXPECT_EQ(voice->state, &s_corvanevoicelisten);
    Frame(20);
    EXPECT_FALSE(Plays(CORVANESAVEHOSSND)) << "not over the other sound";
    // Halts just the named channel, so what plays next can only be the companion's own line.
    Mix_HaltChannel(channel);
    Frame();
    EXPECT_TRUE(Plays(CORVANESAVEHOSSND));
    EXPECT_EQ(voice->state, &s_corvanevoicewait);
    Frame(20);
    EXPECT_EQ(voice->state, &s_corvanevoicewait) << "until its own line ends";
    Silence();
    Frame();
    EXPECT_EQ(voice->state, &s_corvanevoiceidle);
    EXPECT_TRUE(voice->u.corvanevoice.typeEnabledMask & (1 << T::hostageSaved)) << "not a single-play type";
}

TEST_F(Companion, ANiceShotUnderEightTilesIsNeverSpoken)
{
    // Distances are squared tiles in 16.16 fixed point: 8 tiles is 64 * 65536. Exactly 8 tiles is
    // far enough; one unit less is not.
    constexpr int32_t kEightSq = 64 * 65536;
    for (int32_t distSq : {kEightSq - 1, 0}) {
        // The draw is made to pass, so only the distance can keep the line back.
        NextPercent(20, true);
        CorvaneVoice_NiceShot(voice, distSq);
        Frame();
        EXPECT_FALSE(Plays(CORVANENICESHOTSND));
        EXPECT_EQ(voice->state, &s_corvanevoiceidle);
    }
    // A failed draw does not use up the single play: the same distance speaks below once the draw
    // passes.
    NextPercent(20, false);
    CorvaneVoice_NiceShot(voice, kEightSq);
    Frame();
    EXPECT_FALSE(Plays(CORVANENICESHOTSND)) << "the play chance failed";
    NextPercent(20, true);
    CorvaneVoice_NiceShot(voice, kEightSq);
    Frame();
    EXPECT_TRUE(Plays(CORVANENICESHOTSND));
    // The companion must be idle before the last report, or its silence could come from a refusal
    // while speaking and not from the type being spent.
    SpeakAndSettle();
    NextPercent(20, true);
    CorvaneVoice_NiceShot(voice, 4 * kEightSq);
    Frame();
    EXPECT_FALSE(Plays(CORVANENICESHOTSND)) << "a single-play type";
}

TEST_F(Companion, ReportsWhileItSpeaksAreRefused)
{
    ASSERT_TRUE(CorvaneVoice_TriggerType(voice, T::toilet, 0));  // plays at 100 percent
    Frame();
    ASSERT_TRUE(Plays(CORVANETOILETSND));
    ASSERT_EQ(voice->state, &s_corvanevoicewait);
    // A copy, not a reference, so it keeps the mask as it was before the refused reports.
    const auto before = voice->u.corvanevoice;
    EXPECT_FALSE(CorvaneVoice_TriggerType(voice, T::hostageSaved, 0));
    CorvaneVoice_Damage(voice, dmg_normal, 20);
    CorvaneVoice_Thrust(voice, 0);
    EXPECT_EQ(voice->u.corvanevoice.typeReceivedMask, before.typeReceivedMask);
    EXPECT_FALSE(voice->u.corvanevoice.gotDamage);
    EXPECT_FALSE(voice->u.corvanevoice.gotThrust);
    Silence();
    Frame();
    EXPECT_TRUE(CorvaneVoice_TriggerType(voice, T::hostageSaved, 0)) << "idle again";
}

TEST_F(Companion, ATypeWhoseEnableDrawFailedIsSilent)
{
    voice->u.corvanevoice.typeEnabledMask &= ~(1 << T::toilet);
    // The report is still accepted and returns true; the missing bit only shows when the frame
    // runs, where the type is dropped and the companion stays idle.
    ASSERT_TRUE(CorvaneVoice_TriggerType(voice, T::toilet, 0));
    Frame();
    EXPECT_FALSE(Plays(CORVANETOILETSND));
    EXPECT_EQ(voice->state, &s_corvanevoiceidle);
}

} // namespace
