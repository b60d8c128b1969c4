// The street's people in the state machine: the coin-paid characters refuse
// the player's use with their message and sound (none when the queue keeps
// the message already shown), and the sleepers wake into a dog or a guard
// that attacks, after their wake pictures, counted toward no kill total.
// The mixer runs paused with silent samples, so what plays is what a player
// would hear begin.
#include <gtest/gtest.h>

#include <SDL_mixer.h>

#include "actors/tq_act2.h"
#include "actors/tq_anyactor.h"
#include "actors/tq_objutil.h"
#include "actors/tq_registrykinds.h"
#include "engine/qe_in.h"
#include "engine/tq_msgs.h"
#include "engine/tq_sprites.h"
#include "engine/tq_view.h"
#include "play/tq_autoplay.h"
#include "play/tq_game.h"
#include "play/tq_stateindex.h"
#include "render/tq_draw.h"
#include "tests/digi_fixture.h"
#include "tests/play_fixture.h"
#include "tests/support/scratch_dir.h"
#include "tests/support/test_env.h"

namespace {

class StreetFolk : public testing::Test {
protected:
    digitest::PausedMixer mixer;

    void SetUp() override
    {
        AnyActor_Init();
        {
            testenv::ScratchDir dir;
            dir.CopyIn(testenv::DataPath("msgs.qvd"), "msgs.qvd");
            LoadMessages();
        }
        ASSERT_TRUE(mixer.StartWith(kSounds));
        playtest::ResetLevel(30, 30);
        gamestate.health = 100;
        gamestate.visplayershade = 0;  // every sleeper sees the player lit
        viewsize = 21;
        centerx = 159;
        shootdelta = 32;
        wakeHobos = 0;
        madenoise = 0;
        tics = 1;
        for (auto& q : gamestate.msgQs)
            MsgQ_ClearMessages(&q);
    }
    void TearDown() override
    {
        buttonstate[bt_use] = buttonheld[bt_use] = false;
        mixer.Stop();
    }
    static constexpr soundnames kSounds[] = {SEEMYPIMPSND, NOTENOUGHCOINSSND, HOBOAWAKESND, GRDAWAKESND};

    static objtype* Spawn(int code, int x, int y)
    {
        playtest::SetCode(1, x, y, code);
        SpawnActorTile(x, y, code);
        newobj->viewx = int16_t(centerx);  // in the middle of the view
        return newobj;
    }
    static bool Plays(soundnames s) { return digitest::ChannelOf(s) >= 0; }
    static bool PlaysFor(soundnames s, const objtype* ob) { return digitest::PlayingFor(s, ob->id) != nullptr; }
    static bool Shows(msgnames m) { return MsgQ_CheckMessageDisplay(&gamestate.msgQs[MsgQId::normal], msgs[m], m); }
    static int QueuedLines() { return gamestate.msgQs[MsgQId::normal].size; }
    // `frames` frames of one tic with the use key held down from the first.
    static void HoldUse(objtype* ob, int frames)
    {
        buttonstate[bt_use] = true;
        for (int i = 0; i < frames; ++i)
            DoActor(ob);
    }
    static void LetGo()
    {
        buttonstate[bt_use] = buttonheld[bt_use] = false;
        Mix_HaltChannel(-1);
    }
};

TEST_F(StreetFolk, EachCharacterRefusesOnceForAHeldUseKey)
{
    const struct {
        int code;
        msgnames message;
        soundnames sound;
        int sprite;
    } cases[] = {
        {504, MSG_HOOKERSEEMYPIMP, SEEMYPIMPSND, SPR_GHOOKER_WAIT},
        {505, MSG_HOOKERSEEMYPIMP, SEEMYPIMPSND, SPR_RHOOKER_WAIT},
        {507, MSG_PIMPNOCOINS, NOTENOUGHCOINSSND, SPR_GPIMP},
        {509, MSG_PIMPNOCOINS, NOTENOUGHCOINSSND, SPR_RPIMP},
        {506, MSG_CONARTISTNOCOINS, NOTENOUGHCOINSSND, SPR_CONARTIST_WAIT},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        for (auto& q : gamestate.msgQs)
            MsgQ_ClearMessages(&q);
        objtype* ob = Spawn(c.code, 31, 30);
        EXPECT_EQ(ob->state->shapenum + ob->sproffset, c.sprite);
        EXPECT_FALSE(ob->flags & FL_SHOOTABLE);
        EXPECT_TRUE(ob->flags & FL_BLOCKING);

        HoldUse(ob, 12);
        EXPECT_TRUE(Shows(c.message));
        EXPECT_EQ(QueuedLines(), 1) << "one message for the whole hold";
        EXPECT_TRUE(PlaysFor(c.sound, ob));
        Mix_HaltChannel(-1);
        DoActor(ob);
        EXPECT_FALSE(Plays(c.sound)) << "nothing again while the key stays down";

        // A fresh press while the same line still shows: the queue refuses
        // it, and no sound comes without the message.
        LetGo();
        HoldUse(ob, 1);
        EXPECT_EQ(QueuedLines(), 1);
        EXPECT_FALSE(Plays(c.sound));
        LetGo();
        RemoveObj(ob);
    }
}

TEST_F(StreetFolk, NoAnswerFromTwoTilesAwayOrOutOfTheViewsMiddle)
{
    objtype* far = Spawn(504, 32, 30);
    HoldUse(far, 3);
    EXPECT_EQ(QueuedLines(), 0);
    EXPECT_FALSE(Plays(SEEMYPIMPSND));
    LetGo();

    objtype* aside = Spawn(507, 31, 30);
    aside->viewx = int16_t(centerx + shootdelta);
    HoldUse(aside, 3);
    EXPECT_EQ(QueuedLines(), 0);
}

TEST_F(StreetFolk, SleepersWakeIntoAttackersAfterTheirWakePictures)
{
    const struct {
        int code;
        classtype attacker;
        soundnames sound;
        int ticsToAttacker;
        bool leavesBench;
        int benchSprite;
    } cases[] = {
        {508, dogobj, HOBOAWAKESND, 10, false, 0},
        {510, dogobj, HOBOAWAKESND, 20, true, SPR_STAT_45},
        {529, guardobj, GRDAWAKESND, 32, true, SPR_BED},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        playtest::ResetLevel(30, 30);
        gamestate.visplayershade = 0;
        objtype* sleeper = Spawn(c.code, 31, 30);
        const int id = sleeper->id;
        const int16_t kills = gamestate.killtotal;
        ASSERT_FALSE(sleeper->flags & FL_SHOOTABLE);
        // Its once-a-second test is due: the player stands next to it.
        sleeper->u.hobo.wakeTimer = 999;
        DoActor(sleeper);
        const statetype* woke = sleeper->state;
        ASSERT_NE(woke, AnyActor_Get(c.code)->actorStates()) << "awake";

        int frames = 0;
        objtype* attacker = nullptr;
        while (!attacker && frames < 100) {
            DoActor(sleeper);
            ++frames;
            attacker = playtest::ActorAt(c.attacker, 31, 30);
        }
        ASSERT_TRUE(attacker);
        EXPECT_EQ(frames, c.ticsToAttacker);
        EXPECT_TRUE(Plays(c.sound));
        EXPECT_EQ(attacker->flags & (FL_SHOOTABLE | FL_ATTACKMODE | FL_FIRSTATTACK),
                  uint32_t(FL_SHOOTABLE | FL_ATTACKMODE | FL_FIRSTATTACK));
        EXPECT_FALSE(attacker->flags & FL_KILLSTAT);
        EXPECT_EQ(gamestate.killtotal, kills);
        EXPECT_EQ(attacker->hitpoints, starthitpoints[DifficultyRow()][c.attacker == dogobj ? en_dog : en_guard]);
        EXPECT_EQ(attacker->speed, c.attacker == dogobj ? 4500 : 1536);
        EXPECT_EQ(attacker->angle, int16_t(Object_AngleTo(attacker, player)));

        // The bench or bed stays behind; the sleep hobo is gone.
        if (c.leavesBench) {
            DoActor(sleeper);
            ASSERT_EQ(sleeper->id, id);
            EXPECT_EQ(sleeper->state->shapenum, c.benchSprite);
        } else {
            EXPECT_EQ(sleeper->id, 0);
        }
        Mix_HaltChannel(-1);
    }
}

TEST_F(StreetFolk, ASleeperOutOfReachSleepsOn)
{
    objtype* hobo = Spawn(508, 33, 30);
    for (int i = 0; i < 3 * 70; ++i)
        DoActor(hobo);
    EXPECT_EQ(hobo->state, SleepHobo_States());
    EXPECT_FALSE(Plays(HOBOAWAKESND));
}

} // namespace
