// Bonus items touched by the player and by actors: what is taken and what
// is left, what it gives, the ammo belt's limits, the poisoned bowl that
// stays eaten, and the sounds, messages and companion's lines that come with
// a pick-up.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "actors/tq_act2.h"
#include "engine/gfx_chunks.h"
#include "engine/tq_msgs.h"
#include "engine/tq_view.h"
#include "play/tq_game.h"
#include "play/tq_play.h"
#include "player/tq_agent.h"
#include "player/tq_bonustable.h"
#include "render/tq_draw.h"
#include "tests/arrow_fixture.h"
#include "tests/play_fixture.h"
#include "tests/support/scratch_dir.h"
#include "tests/support/test_env.h"

namespace {

// Puts the player on tile (10, 10) and an item on the tile ahead, then lets the tests hand that
// item to GetBonus directly, without any walking. The outcome is read from the static itself, from
// gamestate and from the normal message queue.
class Bonus : public testing::Test {
protected:
    playtest::QuietStatusBar quietBar;
    static constexpr int kX = 11, kY = 10;  // the item's tile, right ahead of the player

    static void SetUpTestSuite()
    {
        // The scratch directory lasts only until this function returns, so the messages have to be
        // loaded while it exists. They are loaded once and serve every test of the suite.
        testenv::ScratchDir dir;
        dir.CopyIn(testenv::DataPath("msgs.qvd"), "msgs.qvd");
        LoadMessages();
    }
    // The table-driven tests also call this before each row, so everything a pick-up may change
    // and a row relies on has to be set afresh here. The level is reset first because the player
    // is spawned into it.
    void SetUp() override
    {
        playtest::ResetLevel(10, 10);
        SpawnPlayer(10, 10, 1);
        ResetWeapons();
        gamestate.health = 100;
        viewsize = 15;
        MsgQ_ClearMessages(&gamestate.msgQs[MsgQId::normal]);
        // Starting from 0 lets a test take any positive count as the flash of its own pick-up.
        bonuscount = 0;
    }
    // A bonus static of kind `item` on the tile ahead.
    static statobj_t* Item(tq_stat_t item)
    {
        // Every item is placed as bo_clip2 and then renumbered, so the shape stays that of
        // bo_clip2 whatever the kind. A test that depends on the shape must set it itself, as the
        // one for the poisoned bowl does.
        statobj_t* s = PlaceItemType(bo_clip2, kX, kY);
        s->itemnumber = uint8_t(item);
        return s;
    }
    // An item counts as left only if the tile still points to it and it still has a shape; losing
    // either one means it was taken.
    static bool Left(const statobj_t* s) { return statat[kX][kY] == s && s->shapenum != -1; }
    static std::string Shown() { return testenv::QueueText(MsgQId::normal); }
};

TEST_F(Bonus, WhatThePlayerTakesAndLeaves)
{
    struct Case {
        const char* what;
        tq_stat_t item;
        int health;
        weapontype slot;  // the slot whose ammunition is set and read, or wp_none
        int ammo;
        bool taken;
        int healthAfter, ammoAfter;
    };
    // Rows come in pairs around a limit where there is one: the clip at 95 arrows fills up to 99
    // and is taken, at 99 it stays. A weapon not yet owned is taken even with its arrows full, and
    // the full heal even at full health.
    const Case cases[] = {
        {"food at full health", bo_banana, 100, wp_none, 0, false, 100, 0},
        {"food when hurt", bo_banana, 50, wp_none, 0, true, 65, 0},
        {"food up to 100 only", bo_coconuts2, 90, wp_none, 0, true, 100, 0},
        {"berries of the last kind", bo_berries3, 50, wp_none, 0, true, 55, 0},
        {"gibs at 11", bo_gibs, 11, wp_none, 0, false, 11, 0},
        {"gibs at 10", bo_gibs, 10, wp_none, 0, true, 11, 0},
        {"a fruit", bo_fruit4, 80, wp_none, 0, true, 90, 0},
        {"a fruit at full health", bo_fruit4, 100, wp_none, 0, false, 100, 0},
        {"first aid", bo_firstaid, 60, wp_none, 0, true, 85, 0},
        {"a dropped pistol heals a little", bo_enemypistol, 60, wp_none, 0, true, 64, 0},
        {"the full heal at full health", bo_fullheal, 100, wp_none, 0, true, 100, 0},
        {"the full heal", bo_fullheal, 1, wp_none, 0, true, 100, 0},
        {"arrows below the limit", bo_clip, 100, wp_pistol, 95, true, 100, 99},
        {"arrows at the limit", bo_clip, 100, wp_pistol, 99, false, 100, 99},
        {"two arrows", bo_clip2, 100, wp_pistol, 0, true, 100, 2},
        {"fire arrows", bo_25clip, 100, wp_chaingun, 0, true, 100, 25},
        {"triple arrows", bo_miniskelbinammo, 100, wp_miniskelbin, 0, true, 100, 4},
        {"darts", bo_dartgunammo, 100, wp_dartgun, 0, true, 100, 3},
        {"sticky arrows", bo_stickyarrowammo, 100, wp_stickyarrow, 0, true, 100, 3},
        {"drone arrows", bo_dronearrowammo, 100, wp_dronearrow, 0, true, 100, 3},
        {"a weapon not owned", bo_machinegun, 100, wp_machinegun, 0, true, 100, 6},
        {"a weapon not owned, its arrows full", bo_dartgun, 100, wp_dartgun, 20, true, 100, 20},
        {"a poisoned puddle", bo_veltranepuddle, 100, wp_none, 0, true, -1, 0},  // 20..39 lost
        {"the lid of a can", bo_trashcanlid, 100, wp_none, 0, true, 100, 0},
        {"an actor's ammunition", bo_kalvornammo, 100, wp_none, 0, false, 100, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        gamestate.health = int16_t(c.health);
        // wp_none stands for no slot and must not be used as an index.
        if (c.slot != wp_none)
            gamestate.ammo[c.slot] = int16_t(c.ammo);
        statobj_t* s = Item(c.item);
        GetBonus(player, s);
        EXPECT_EQ(!Left(s), c.taken);
        EXPECT_EQ(bonuscount > 0, c.taken);  // the flash comes with every item taken
        // A healthAfter of -1 marks a loss that varies. Losing 20 to 39 from 100 leaves 61 to 80,
        // so a range is checked instead of one value.
        if (c.healthAfter >= 0) {
            EXPECT_EQ(gamestate.health, c.healthAfter);
        } else {
            EXPECT_GE(gamestate.health, 100 - 39);
            EXPECT_LE(gamestate.health, 100 - 20);
        }
        if (c.slot != wp_none) {
            EXPECT_EQ(gamestate.ammo[c.slot], c.ammoAfter);
        }
    }
}

TEST_F(Bonus, AWeaponOwnedWithFullArrowsStaysOnTheFloor)
{
    gamestate.haveweapon[wp_dartgun] = true;
    gamestate.ammo[wp_dartgun] = gamestate.ammolimit[wp_dartgun];
    statobj_t* s = Item(bo_dartgun);
    GetBonus(player, s);
    EXPECT_TRUE(Left(s));
    // The refused weapon is still on its tile, so the same static can be offered again. Room for a
    // single arrow is enough for it to be taken, and the ammunition stops at the limit.
    gamestate.ammo[wp_dartgun] = int16_t(gamestate.ammolimit[wp_dartgun] - 1);
    GetBonus(player, s);
    EXPECT_FALSE(Left(s));
    EXPECT_EQ(gamestate.ammo[wp_dartgun], gamestate.ammolimit[wp_dartgun]);
}

TEST_F(Bonus, TreasureKeysOxygenAndTheRelic)
{
    statobj_t* s = Item(bo_crown);
    GetBonus(player, s);
    EXPECT_FALSE(Left(s));
    EXPECT_EQ(gamestate.score, 10000);
    EXPECT_EQ(gamestate.treasurecount, 1);
    EXPECT_EQ(Shown(), msgs[MSG_GETTREASURECROWN]);

    GetBonus(player, Item(bo_goldbars));
    GetBonus(player, Item(bo_fullheal));  // a treasure too
    // The crown gave 10000, so the gold bars and the full heal add 2000 between them.
    EXPECT_EQ(gamestate.score, 12000);
    EXPECT_EQ(gamestate.treasurecount, 3);

    for (tq_stat_t key : {bo_key1, bo_key4})
        GetBonus(player, Item(key));
    // Each key sets one bit: bo_key1 gives 1 and bo_key4 gives 8, together 9.
    EXPECT_EQ(gamestate.keys, 0x9);
    EXPECT_TRUE(HaveKey(key_gold));
    EXPECT_TRUE(HaveKey(key_red));
    EXPECT_FALSE(HaveKey(key_silver));

    gamestate.oxygen = -20;  // run out: a tank starts from nothing
    GetBonus(player, Item(bo_oxygentank));
    // Had the tank been added to the -20, the result would fall 20 short of a tank.
    EXPECT_EQ(gamestate.oxygen, Oxygen::tankAmount());
    GetBonus(player, Item(bo_oxygentank));
    GetBonus(player, Item(bo_oxygentank));
    EXPECT_EQ(gamestate.oxygen, Oxygen::maxAmount());

    tarvokflag = false;
    // An unusual angle shows that the player's own heading was recorded, not a default.
    player->angle = 123;
    s = Item(bo_tarvok);
    GetBonus(player, s);
    EXPECT_FALSE(Left(s));
    EXPECT_TRUE(tarvokflag);
    EXPECT_EQ(tarvokx, player->x);
    EXPECT_EQ(tarvoky, player->y);
    EXPECT_EQ(tarvokangle, 123);
    EXPECT_EQ(playstate, ex_completed);
    // Both globals outlive the test, and a level left as completed could mislead whatever runs
    // next.
    tarvokflag = false;
    playstate = ex_stillplaying;
}

TEST_F(Bonus, TheAmmoBeltRaisesTheLimitsEvenWhenItStays)
{
    struct Case {
        const char* what;
        int level;     // every slot's limit: 1, 2 or 3
        int ammoLevel; // and its ammunition at that level's limit, or 0 for none
        bool taken;
        int levelAfter;
    };
    // The limits rise before the belt looks for room. Arrows full at the second level therefore
    // fit once the third is reached. In the last row the arrows already stand at the third limit,
    // so nothing fits and the belt stays, yet the limits have gone from the second level to the
    // third.
    const Case cases[] = {
        {"empty at the first level", 1, 0, true, 2},
        {"full at the second level", 2, 2, true, 3},
        {"full at the third level", 3, 3, false, 3},
        {"limits behind the arrows held", 2, 3, false, 3},
    };
    auto limit = [](int w, int level) {
        return level == 1 ? weapinfo[w].ammolimit1 : level == 2 ? weapinfo[w].ammolimit2 : weapinfo[w].ammolimit3;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        for (int w = 0; w < wp_max; ++w) {
            gamestate.ammolimit[w] = int16_t(limit(w, c.level));
            gamestate.ammo[w] = int16_t(c.ammoLevel ? limit(w, c.ammoLevel) : 0);
        }
        // GetBonus changes the ammunition in place, so the counts are copied first to work out
        // what should have been added.
        std::vector<int> before(gamestate.ammo, gamestate.ammo + wp_max);
        statobj_t* s = Item(bo_ammobelt);
        GetBonus(player, s);
        EXPECT_EQ(!Left(s), c.taken);
        for (int w = 0; w < wp_max; ++w) {
            SCOPED_TRACE(w);
            EXPECT_EQ(gamestate.ammolimit[w], limit(w, c.levelAfter));
            // The limit is read after the pick-up and is already the raised one. A taken belt adds
            // its arrows up to that limit; one that stays adds none.
            const int expected = c.taken ? std::min(before[w] + weapinfo[w].ammobelt_ammo, int(gamestate.ammolimit[w]))
                                         : before[w];
            EXPECT_EQ(gamestate.ammo[w], expected);
        }
    }
}

TEST_F(Bonus, ActorsTakeOnlyWhatTheirPickUpAccepts)
{
    struct Case {
        const char* what;
        classtype cls;
        tq_stat_t item;
        bool taken;
    };
    // The puddle appears with two classes, refused by the guard and taken by the soldier, so the
    // answer depends on who touches the item as well as on its kind.
    const Case cases[] = {
        {"a guard takes a dropped pistol", guardobj, bo_enemypistol, true},
        {"a guard leaves first aid", guardobj, bo_firstaid, false},
        {"a guard leaves the ammunition of others", guardobj, bo_kalvornammo, false},
        {"a guard leaves the poisoned puddle", guardobj, bo_veltranepuddle, false},
        {"a soldier takes the poisoned puddle", veltranesoldierobj, bo_veltranepuddle, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        objtype* actor = arrowtest::Actor(kX + 0.5, kY + 0.5, c.cls);
        statobj_t* s = Item(c.item);
        GetBonus(actor, s);
        EXPECT_EQ(!Left(s), c.taken);
        EXPECT_EQ(bonuscount, 0);  // only the player's pick-ups flash
        // What an actor picks up must not act on the player, whose health stays at 100 even when
        // the soldier takes the puddle.
        EXPECT_EQ(gamestate.health, 100);
    }
}

TEST_F(Bonus, ThePoisonedBowlStaysOnTheFloorEaten)
{
    for (bool byPlayer : {true, false}) {
        SCOPED_TRACE(byPlayer);
        SetUp();
        objtype* eater = byPlayer ? player : arrowtest::Actor(kX + 0.5, kY + 0.5, rocketsoldierobj);
        statobj_t* s = Item(bo_veltranefood);
        // Item leaves the shape of bo_clip2, and the eaten bowl is recognised as the shape right
        // after the full one, so the full one has to be set first.
        s->shapenum = SPR_VELTRANE_FOOD;
        GetBonus(eater, s);
        EXPECT_EQ(statat[kX][kY], s);
        EXPECT_EQ(s->shapenum, SPR_VELTRANE_FOOD + 1);
        // With the item number and the bonus flag cleared, the bowl stays in sight but is no
        // longer something to pick up.
        EXPECT_EQ(s->itemnumber, 0);
        EXPECT_FALSE(s->flags & FL_BONUS);
        EXPECT_EQ(statshapemap[kX][kY], SPR_VELTRANE_FOOD + 2);  // the eaten bowl now stands in the light
        // Health drops exactly when the player is the eater; the soldier's meal leaves it at 100.
        EXPECT_EQ(gamestate.health < 100, byPlayer);
    }
}

TEST_F(Bonus, SoundsMessagesAndTheCompanionsLine)
{
    arrowtest::Sounds sounds;
    ASSERT_TRUE(sounds.Start({HEALTH1SND, GETKEYSND, FRUIT3SND, GETGATLINGSND}));
    CorvaneVoice_Spawn();
    // The spawn leaves the new actor in newobj, which has to be read before anything else is
    // spawned. The player refers to his companion by the index in objlist.
    objtype* companion = newobj;
    player->u.player.corvaneVoiceObjNum = int(companion - objlist);

    // At full health the bottle might be refused, and then neither sound nor line would follow.
    gamestate.health = 50;
    GetBonus(player, Item(bo_waterbottle));
    const int channel = arrowtest::Sounds::ChannelOf(HEALTH1SND);
    ASSERT_GE(channel, 0);
    EXPECT_EQ(Shown(), msgs[MSG_GETWATERBOTTLE]);
    // The companion waits for the pick-up's sound before he speaks.
    EXPECT_TRUE(companion->u.corvanevoice.typeReceivedMask & (1 << CorvaneVoiceType::dairy));
    // The channel is stored plus one, so that 0 can mean no waiting, as for the fire bow below,
    // and channel 0 can still be told apart.
    EXPECT_EQ(companion->u.corvanevoice.listenChannelReceived[CorvaneVoiceType::dairy], channel + 1);

    MsgQ_ClearMessages(&gamestate.msgQs[MsgQId::normal]);
    GetBonus(player, Item(bo_fruit3));
    EXPECT_GE(arrowtest::Sounds::ChannelOf(FRUIT3SND), 0);
    EXPECT_EQ(Shown(), msgs[MSG_GETFRUIT3]);

    MsgQ_ClearMessages(&gamestate.msgQs[MsgQId::normal]);
    GetBonus(player, Item(bo_key2));
    EXPECT_GE(arrowtest::Sounds::ChannelOf(GETKEYSND), 0);
    EXPECT_EQ(Shown(), msgs[MSG_GETKEY2]);

    // The fire bow: its line does not wait, and the face shows the pick-up at once.
    std::vector<unsigned> pictures;
    // The hook is given lambdas without captures, so the list is reached through a static pointer.
    static std::vector<unsigned>* seen = nullptr;
    seen = &pictures;
    statusbarseam::SetBlit([](unsigned pic, int, int) { seen->push_back(pic); });
    GetBonus(player, Item(bo_chaingun));
    // The recording hook is replaced before `pictures` goes out of scope, since it would otherwise
    // write through a dangling pointer.
    statusbarseam::SetBlit([](unsigned, int, int) {});
    EXPECT_NE(std::find(pictures.begin(), pictures.end(), unsigned(GOTGATLINGPIC)), pictures.end());
    EXPECT_EQ(facetimes, 38);
    EXPECT_EQ(companion->u.corvanevoice.listenChannelReceived[CorvaneVoiceType::taserPickup], 0);
    EXPECT_TRUE(gamestate.haveweapon[wp_chaingun]);
    facetimes = 0;
    sounds.Stop();
}

TEST(BonusTable, EveryKindHasOneRow)
{
    // Walks the kinds by number, so one added in between without a row counts 0 and one listed
    // twice counts 2.
    for (int kind = none; kind <= bo_dronearrowammo; ++kind) {
        SCOPED_TRACE(kind);
        int rows = 0;
        for (int i = 0; i < bonustable::rowCount; ++i)
            rows += bonustable::rows[i].item == kind;
        EXPECT_EQ(rows, 1);
        const bonustable::Row* r = bonustable::Find(tq_stat_t(kind));
        // Fatal, because the row is dereferenced from here on.
        ASSERT_NE(r, nullptr);
        // Rows that need a slot have one; sounds and messages the fruit leaves to GiveFruit.
        const bool needsSlot = r->when == bonustable::When::belowLimit || r->when == bonustable::When::notOwnedAndFull;
        EXPECT_EQ(needsSlot, r->slot != wp_none);
        // MSG_LAST and sound 0 are what a fruit row holds in place of a message and sound of its
        // own.
        if (r->does == bonustable::Does::fruit) {
            EXPECT_EQ(r->message, MSG_LAST);
            EXPECT_EQ(r->sound, soundnames(0));
        }
    }
    // Fruit sounds and messages lie at fixed distances from the item numbers, 246 and 23.
    // Inserting an entry before the fruit in just one of these enumerations would break that
    // match.
    EXPECT_EQ(FRUIT1SND, bo_fruit1 + 246);
    EXPECT_EQ(MSG_GETFRUIT9, bo_fruit9 + 23);
}

} // namespace
