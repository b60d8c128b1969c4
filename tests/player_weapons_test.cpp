// The player's weapons: switching by the next, previous and number keys of
// both schemes, the sticky-arrow mode, ammunition pick-ups and limits, the
// end of an attack, and the knife and detonator run through s_attack.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/qe_rnd.h"
#include "engine/tq_params.h"
#include "engine/tq_view.h"
#include "play/tq_autoplay.h"
#include "play/tq_extrastate.h"
#include "player/tq_agent.h"
#include "render/tq_draw.h"
#include "tests/arrow_fixture.h"
#include "tests/play_fixture.h"
#include "tests/support/test_env.h"

namespace {

using Mode = ExtraState::StickyMode::e;

// Tests share global game state, so each one starts from a fresh level with the player just
// spawned, no buttons down, the ungrouped key scheme and an empty message queue. The buttons and
// the scheme are put back afterwards too, so other fixtures do not inherit them.
class Weapons : public testing::Test {
protected:
    playtest::QuietStatusBar quietBar;

    void SetUp() override
    {
        playtest::ResetLevel(10, 10);
        SpawnPlayer(10, 10, 1);  // facing east
        ResetWeapons();
        ClearButtons();
        param_wasdweapons = false;
        MsgQ_ClearMessages(&gamestate.msgQs[MsgQId::normal]);
    }
    void TearDown() override
    {
        ClearButtons();
        param_wasdweapons = false;
    }
    static void ClearButtons()
    {
        // Both arrays must be cleared. A button left in buttonheld would make the next press of it
        // count as held over, and CheckWeaponChange would ignore it.
        for (int i = 0; i < NUMBUTTONS; ++i)
            buttonstate[i] = buttonheld[i] = false;
        controlx = controly = 0;
    }
    // Owns exactly the weapons given, with the arrows given (the knife is always owned).
    using Owned = std::vector<std::pair<weapontype, int>>;
    static void Own(const Owned& weapons)
    {
        // Every slot is written, not only the listed ones, so a table-driven test can call this
        // once per case without weapons leaking from the case before.
        for (int w = 0; w < wp_max; ++w) {
            gamestate.haveweapon[w] = w == wp_knife;
            gamestate.ammo[w] = 0;
        }
        // A weapon listed with 0 is owned but empty, which is not the same as unowned. The fields
        // are set directly, without GiveWeapon or GiveAmmo, so nothing here can switch the weapon
        // in hand.
        for (auto [w, ammo] : weapons) {
            gamestate.haveweapon[w] = true;
            gamestate.ammo[w] = int16_t(ammo);
        }
    }
    // The weapon in hand and the chosen one can differ, for instance when the knife stands in for
    // an empty bow. Tests that need them apart set the two fields separately.
    static void Hold(weapontype w) { gamestate.weapon = gamestate.chosenweapon = w; }
    // The player's record is entry 0. It is looked up on each call, so it can still be used after
    // a test has cleared esWorld.objs.
    static ExtraState::ObjSticky& PlayerSticky() { return esWorld.objs[0].sticky; }
    // A sticky arrow stuck somewhere in `mode`, listed as the player's.
    static void Planted(Mode mode)
    {
        // Any index other than the player's 0 will do. No actor is spawned, only the record. The
        // arrow's mode is stored apart from the player's, so a planted arrow stays remote when the
        // player's mode moves on.
        const int arrow = 7;
        PlayerSticky().addOid(arrow);
        esWorld.objs[arrow].sticky.mode = mode;
    }
    static std::string Shown() { return testenv::QueueText(MsgQId::normal); }
};

TEST_F(Weapons, TheWeaponKeysOfBothSchemes)
{
    // Each row is one press and its result. A repeat of the same press as a held key must then
    // change nothing.
    struct Case {
        const char* what;
        std::vector<std::pair<weapontype, int>> owned;
        weapontype current;
        bool grouped;
        std::vector<buttontype> pressed;
        weapontype remembered;  // the key's last choice beforehand (its index is the key's)
        weapontype expected;
        // This tells a key that made a choice from one that did nothing, even when the weapon
        // stays the same: grouped key 2 keeping the bow records wp_pistol, while key 5 without the
        // triple bow leaves the knife recorded.
        weapontype rememberedAfter;
    };
    const Case cases[] = {
        {"next with an empty bow gives the knife", {{wp_pistol, 0}}, wp_knife, false, {bt_nextweapon}, wp_knife,
         wp_knife, wp_knife},
        {"previous with an empty bow gives the knife", {{wp_pistol, 0}}, wp_knife, false, {bt_prevweapon}, wp_knife,
         wp_knife, wp_knife},
        {"next passes an empty weapon", {{wp_pistol, 8}, {wp_chaingun, 0}, {wp_miniskelbin, 5}}, wp_pistol, false,
         {bt_nextweapon}, wp_knife, wp_miniskelbin, wp_knife},
        {"previous wraps from the knife to the top", {{wp_pistol, 8}, {wp_dronearrow, 2}}, wp_knife, false,
         {bt_prevweapon}, wp_knife, wp_dronearrow, wp_knife},
        {"the detonator is passed without remote arrows", {{wp_stickyarrow, 0}, {wp_remote, 0}}, wp_stickyarrow,
         false, {bt_nextweapon}, wp_knife, wp_knife, wp_knife},
        {"key 5 selects the triple bow", {{wp_pistol, 8}, {wp_miniskelbin, 8}}, wp_pistol, false, {bt_ready5},
         wp_knife, wp_miniskelbin, wp_miniskelbin},
        {"key 5 without the triple bow", {{wp_pistol, 8}}, wp_pistol, false, {bt_ready5}, wp_knife, wp_pistol,
         wp_knife},
        {"grouped key 2 steps on to the triple bow", {{wp_pistol, 8}, {wp_miniskelbin, 8}}, wp_pistol, true,
         {bt_ready2}, wp_knife, wp_miniskelbin, wp_miniskelbin},
        {"grouped key 2 keeps the bow without the triple", {{wp_pistol, 8}}, wp_pistol, true, {bt_ready2}, wp_knife,
         wp_pistol, wp_pistol},
        {"grouped key 2 with both empty does nothing", {{wp_pistol, 0}, {wp_miniskelbin, 0}}, wp_pistol, true,
         {bt_ready2}, wp_knife, wp_pistol, wp_knife},
        {"grouped key 2 from the triple back to the bow", {{wp_pistol, 8}, {wp_miniskelbin, 8}}, wp_miniskelbin,
         true, {bt_ready2}, wp_miniskelbin, wp_pistol, wp_pistol},
        {"grouped key 2 from elsewhere: the last choice", {{wp_pistol, 8}, {wp_miniskelbin, 8}}, wp_knife, true,
         {bt_ready2}, wp_miniskelbin, wp_miniskelbin, wp_miniskelbin},
        {"grouped key 2: the last choice is empty", {{wp_pistol, 8}, {wp_miniskelbin, 0}}, wp_knife, true,
         {bt_ready2}, wp_miniskelbin, wp_pistol, wp_pistol},
        {"grouped key 3 from elsewhere: the group's first", {{wp_machinegun, 6}, {wp_chaingun, 12}}, wp_knife, true,
         {bt_ready3}, wp_knife, wp_machinegun, wp_machinegun},
        {"grouped key 7 is the detonator", {{wp_pistol, 8}, {wp_remote, 0}}, wp_pistol, true, {bt_ready7}, wp_knife,
         wp_pistol, wp_knife},
        {"a key with nothing usable lets the next key choose", {{wp_pistol, 8}}, wp_pistol, false,
         {bt_ready3, bt_ready1}, wp_knife, wp_knife, wp_knife},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Own(c.owned);
        Hold(c.current);
        param_wasdweapons = c.grouped;
        // Picks the lastchosenweaps slot to watch, that of the last button pressed, counted from
        // bt_ready1. For {bt_ready3, bt_ready1} that is 0. The next and previous buttons have no
        // slot of their own, so slot 0 is watched for them and must stay unchanged.
        const int key = c.pressed.back() >= bt_ready1 && c.pressed.back() <= bt_ready9 ? c.pressed.back() - bt_ready1
                                                                                        : 0;
        // All slots start at the knife, so a choice recorded in an earlier row cannot steer a
        // grouped key in this one.
        for (auto& w : gamestate.lastchosenweaps)
            w = wp_knife;
        gamestate.lastchosenweaps[key] = c.remembered;
        ClearButtons();
        for (buttontype b : c.pressed)
            buttonstate[b] = true;
        CheckWeaponChange();
        EXPECT_EQ(gamestate.weapon, c.expected);
        EXPECT_EQ(gamestate.chosenweapon, c.expected);
        EXPECT_EQ(gamestate.lastchosenweaps[key], c.rememberedAfter);
        // A key still held from the last frame is no new press.
        Hold(c.current);
        // buttonstate is still set from the first press, so adding buttonheld turns the same
        // buttons into held ones. The weapon has been put back to c.current, so a press wrongly
        // taken twice would show as a switch.
        for (buttontype b : c.pressed)
            buttonheld[b] = true;
        CheckWeaponChange();
        EXPECT_EQ(gamestate.weapon, c.current);
    }
}

TEST_F(Weapons, DamagedSavedWeaponsNeverHangTheSwitch)
{
    Own({{wp_pistol, 8}});
    // These stand for weapon numbers from a damaged save. The search must still end on a weapon
    // that can be used, and here only the knife and the bow with its 8 arrows qualify. Either is
    // accepted.
    for (int current : {40, -7, int(wp_none)}) {
        SCOPED_TRACE(current);
        gamestate.weapon = weapontype(current);
        const weapontype next = CycleWeaponType(true);
        EXPECT_TRUE(next == wp_knife || next == wp_pistol);
    }
    // No weapon usable at all, not even the knife: the search still ends.
    gamestate.haveweapon[wp_knife] = false;
    gamestate.haveweapon[wp_pistol] = false;
    Hold(wp_pistol);
    // With the knife's flag off and the bow unowned, a search that stopped only at a usable weapon
    // would go round for ever. The knife is the fallback all the same.
    EXPECT_EQ(CycleWeaponType(false), wp_knife);
    gamestate.weapon = weapontype(40);
    // The same fallback must hold when the search starts from an invalid number.
    OutOfAmmoWeaponSwitch();
    EXPECT_EQ(gamestate.weapon, wp_knife);
}

TEST_F(Weapons, TheStickyKeyCyclesTheModeAndPassesToTheDetonatorSilently)
{
    Own({{wp_pistol, 8}, {wp_stickyarrow, 5}});
    Hold(wp_pistol);
    // Each call is a new press: clearing the buttons also drops buttonheld, and emptying the queue
    // means Shown() gives only this press's message. The scheme is the ungrouped one from SetUp,
    // where key 7 is the sticky arrow and not the detonator.
    auto press = [] {
        ClearButtons();
        buttonstate[bt_ready7] = true;
        MsgQ_ClearMessages(&gamestate.msgQs[MsgQId::normal]);
        CheckWeaponChange();
    };
    press();  // from the bow: chosen in the mode it has
    EXPECT_EQ(gamestate.weapon, wp_stickyarrow);
    EXPECT_EQ(PlayerStickyMode(), ExtraState::StickyMode::timed);
    EXPECT_EQ(Shown(), "Sticky Arrow in Timed mode");
    press();
    EXPECT_EQ(gamestate.weapon, wp_stickyarrow);
    EXPECT_EQ(PlayerStickyMode(), ExtraState::StickyMode::proximity);
    EXPECT_EQ(Shown(), "Sticky Arrow in Proximity mode");
    press();
    EXPECT_EQ(PlayerStickyMode(), ExtraState::StickyMode::remote);
    EXPECT_EQ(Shown(), "Sticky Arrow in Remote mode");
    // Back to timed with nothing planted: still the sticky arrow.
    press();
    EXPECT_EQ(gamestate.weapon, wp_stickyarrow);
    EXPECT_EQ(Shown(), "Sticky Arrow in Timed mode");
    // With a remote arrow planted the turn to timed takes up the detonator, and says nothing.
    PlayerSticky().mode = ExtraState::StickyMode::remote;
    // The player's mode has just been set to remote, so the next press wraps it to timed. The
    // planted arrow keeps its own remote mode, and that is what brings up the detonator, although
    // Own was not given wp_remote.
    Planted(ExtraState::StickyMode::remote);
    press();
    EXPECT_EQ(gamestate.weapon, wp_remote);
    EXPECT_EQ(gamestate.chosenweapon, wp_remote);
    EXPECT_EQ(PlayerStickyMode(), ExtraState::StickyMode::timed);
    EXPECT_EQ(Shown(), "");
}

TEST_F(Weapons, ArrowsTakeUpAnEmptyBowOnlyWhenTheKnifeIsOutForWantOfThem)
{
    struct Case {
        const char* what;
        weapontype chosen;
        bool plainState;
        int attackframe;
        bool switches;
    };
    // The bow comes up only if all conditions hold: it was empty, the chosen weapon is not the
    // knife, no attack frame is running and the player is in s_player. The last row has frame 0,
    // so the state alone must prevent the switch.
    const Case cases[] = {
        {"the knife is out: the bow ran dry", wp_pistol, true, 0, true},
        {"the knife was chosen", wp_knife, true, 0, false},
        {"mid-stab", wp_pistol, false, 1, false},
        {"in another state", wp_pistol, false, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Own({{wp_pistol, 0}});
        gamestate.weapon = wp_knife;
        gamestate.chosenweapon = c.chosen;
        gamestate.attackframe = int16_t(c.attackframe);
        player->state = c.plainState ? &s_player : &s_attack;
        // The 8 arrows are added in every row; only the switch depends on the conditions.
        GiveAmmo(8, wp_pistol);
        EXPECT_EQ(gamestate.weapon, c.switches ? wp_pistol : wp_knife);
        EXPECT_EQ(gamestate.ammo[wp_pistol], 8);
    }
    // Arrows for a weapon that still has some never change the weapon.
    Own({{wp_pistol, 0}, {wp_machinegun, 3}});
    gamestate.weapon = wp_knife;
    gamestate.chosenweapon = wp_pistol;
    gamestate.attackframe = 0;
    player->state = &s_player;
    // Everything else matches the row that switches, but this weapon had 3 arrows and was not
    // empty, so the knife stays out.
    GiveAmmo(5, wp_machinegun);
    EXPECT_EQ(gamestate.weapon, wp_knife);
    // Nothing given, nothing asked: the belt passes the knife's 0.
    GiveAmmo(0, wp_knife);
    EXPECT_EQ(gamestate.ammo[wp_knife], 0);
    // Any amount above zero for the knife is a programming error and quits with the failed
    // condition in its message.
    EXPECT_NE(testenv::ExpectQuit([] { GiveAmmo(1, wp_knife); }).message.find("wt != wp_knife"), std::string::npos);
}

TEST_F(Weapons, AmmunitionNeverPassesItsLimit)
{
    // The loop starts above the knife, because giving the knife arrows quits.
    for (int w = wp_pistol; w < wp_max; ++w) {
        if (!weapinfo[w].requires_ammo)
            continue;
        SCOPED_TRACE(w);
        // Starting one below the limit, 25 arrows would overshoot by 24, so the count must be cut
        // to the limit exactly and the gift not refused.
        gamestate.ammo[w] = int16_t(weapinfo[w].ammolimit1 - 1);
        GiveAmmo(25, weapontype(w));
        EXPECT_EQ(gamestate.ammo[w], weapinfo[w].ammolimit1);
        GiveWeapon(w);  // the weapon's own arrows
        EXPECT_EQ(gamestate.ammo[w], weapinfo[w].ammolimit1);
    }
}

TEST_F(Weapons, AWeaponTakenMidShotIsChosenAndTakenUpWhenTheShotEnds)
{
    ArrowAttack::States::Table& bow = ArrowAttack::pistolStateTable;
    // The player is put straight into a shooting state, so GiveWeapon finds him outside s_player
    // and must put off the switch.
    NewState(player, &bow.s_shoot1);
    GiveWeapon(wp_miniskelbin);
    EXPECT_EQ(gamestate.chosenweapon, wp_miniskelbin);
    EXPECT_EQ(gamestate.weapon, wp_pistol);
    EXPECT_EQ(gamestate.ammo[wp_miniskelbin], weapinfo[wp_miniskelbin].weapitem_ammo);
    // The shot's last state ends: the new weapon is in hand.
    tics = 1;
    // One tic passes per call. The bound of 16 only stops the loop if the switch never comes; the
    // check after it then fails.
    for (int t = 0; t < 16 && gamestate.weapon == wp_pistol; ++t)
        DoActor(player);
    EXPECT_EQ(gamestate.weapon, wp_miniskelbin);
    // In the plain state a new weapon is taken up at once; one owned already only gets arrows.
    player->state = &s_player;
    GiveWeapon(wp_dartgun);
    EXPECT_EQ(gamestate.weapon, wp_dartgun);
    // The bow has been owned since ResetWeapons, so this is the case of a weapon already held:
    // neither the weapon in hand nor the chosen one may change.
    GiveWeapon(wp_pistol);
    EXPECT_EQ(gamestate.weapon, wp_dartgun);
    EXPECT_EQ(gamestate.chosenweapon, wp_dartgun);
}

TEST_F(Weapons, TheEndOfAnAttack)
{
    struct Case {
        const char* what;
        std::vector<std::pair<weapontype, int>> owned;
        weapontype current, chosen;
        Mode mode;
        bool planted;
        weapontype expected, expectedChosen;
    };
    // A weapon that runs dry gives way to the next lower one with arrows, and the search then goes
    // on from the top: from the empty wp_chaingun past the empty bow to wp_dronearrow with 2. With
    // everything empty the knife comes out but the choice stays wp_pistol, which is what later
    // lets GiveAmmo bring the bow back.
    const Case cases[] = {
        {"arrows left, the chosen one differs", {{wp_pistol, 3}, {wp_dartgun, 2}}, wp_pistol, wp_dartgun,
         ExtraState::StickyMode::timed, false, wp_dartgun, wp_dartgun},
        {"arrows left", {{wp_pistol, 3}}, wp_pistol, wp_pistol, ExtraState::StickyMode::timed, false, wp_pistol,
         wp_pistol},
        {"empty: the next lower", {{wp_pistol, 3}, {wp_miniskelbin, 0}}, wp_miniskelbin, wp_miniskelbin,
         ExtraState::StickyMode::timed, false, wp_pistol, wp_pistol},
        {"empty: none lower, from the top", {{wp_pistol, 0}, {wp_dronearrow, 2}, {wp_chaingun, 0}}, wp_chaingun,
         wp_chaingun, ExtraState::StickyMode::timed, false, wp_dronearrow, wp_dronearrow},
        {"all empty: the knife, the choice kept", {{wp_pistol, 0}}, wp_pistol, wp_pistol,
         ExtraState::StickyMode::timed, false, wp_knife, wp_pistol},
        {"after a stab the knife stays", {{wp_pistol, 5}}, wp_knife, wp_knife, ExtraState::StickyMode::timed, false,
         wp_knife, wp_knife},
        {"a remote sticky arrow planted: the detonator", {{wp_stickyarrow, 4}}, wp_stickyarrow, wp_stickyarrow,
         ExtraState::StickyMode::remote, true, wp_remote, wp_remote},
        {"a timed one: the sticky arrow stays", {{wp_stickyarrow, 4}}, wp_stickyarrow, wp_stickyarrow,
         ExtraState::StickyMode::timed, false, wp_stickyarrow, wp_stickyarrow},
        {"after the detonation: the next lower", {{wp_pistol, 4}, {wp_stickyarrow, 0}, {wp_remote, 0}}, wp_remote,
         wp_remote, ExtraState::StickyMode::remote, false, wp_pistol, wp_pistol},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Drops the sticky records of earlier rows. Otherwise the arrow planted for the detonator
        // row would still be listed in the last row, which needs remote mode with nothing planted.
        esWorld.objs.clear();
        Own(c.owned);
        gamestate.weapon = c.current;
        gamestate.chosenweapon = c.chosen;
        PlayerSticky().mode = c.mode;
        if (c.planted)
            Planted(ExtraState::StickyMode::remote);
        player->state = &s_player;
        UpdateWeaponPostAttack(player);
        EXPECT_EQ(gamestate.weapon, c.expected);
        EXPECT_EQ(gamestate.chosenweapon, c.expectedChosen);
        // A bow weapon left in hand is raised at once.
        const bool bow = ArrowAttack::weaponSupported(c.expected) && c.expected != c.current;
        // Checked only when an emptied weapon was replaced by a bow weapon. From wp_miniskelbin
        // with 0 to wp_pistol the player must be in the bow's first idle state; from wp_pistol
        // with 3 to wp_dartgun nothing is asserted about the state.
        if (bow && gamestate.ammo[c.current] == 0) {
            EXPECT_EQ(player->state, &ArrowAttack::weaponStateTables[c.expected]->s_idle1);
        }
    }
}

// The knife and the detonator through the state machine, a tic at a time.
class Attack : public Weapons {
protected:
    arrowtest::Sounds sounds;

    void SetUp() override
    {
        // The base set-up has to run first: it spawns the player whose state is set below, and its
        // ResetWeapons would undo the weapons given here.
        Weapons::SetUp();
        ASSERT_TRUE(sounds.Start({ATKKNIFESND, ATKREMOTESND}));
        // The view is copied before the lines below change the aiming values, and TearDown writes
        // the copy back.
        view = viewrect;
        centerx = 159;  // a 320-wide view
        shootdelta = 32;
        tics = 1;
        Own({{wp_pistol, 0}});
        Hold(wp_knife);
        player->state = &s_player;
    }
    void TearDown() override
    {
        viewrect = view;
        sounds.Stop();
        Weapons::TearDown();
    }
    decltype(viewrect) view{};
    // A guard in view, `depth` ahead in the view's depth and `column` off its middle.
    static objtype* Target(fixed depth, int column)
    {
        // No frame is drawn in these tests, so the view depth and screen column are set by hand.
        // The world position is the same for every target; the cases vary only the depth and
        // column.
        objtype* ob = arrowtest::Actor(12.5, 10.5);
        ob->transx = depth;
        ob->viewx = int16_t(centerx + column);
        return ob;
    }
    // The attack press, then the tics until the player is back in the plain state.
    static std::vector<int> Frames(int limit = 60)
    {
        buttonstate[bt_attack] = true;
        DoActor(player);  // the press: into s_attack
        buttonstate[bt_attack] = false;
        std::vector<int> frames;
        for (int t = 0; t < limit && player->state == &s_attack; ++t) {
            frames.push_back(gamestate.weaponframe);
            DoActor(player);
        }
        return frames;
    }
};

TEST_F(Attack, TheKnifeShowsFourFramesAndStabsWhenTheSecondEnds)
{
    objtype* guard = Target(0x10000, 0);
    buttonstate[bt_attack] = true;
    DoActor(player);
    buttonstate[bt_attack] = false;
    EXPECT_EQ(player->state, &s_attack);
    // The attack itself marks the button as held, so one press cannot start a second stab.
    EXPECT_TRUE(buttonheld[bt_attack]);
    std::vector<int> frames;
    int stabbedAt = -1;
    // The frame is noted before the tic runs, so frames[t] is what was showing as tic t began.
    for (int t = 0; t < 60 && player->state == &s_attack; ++t) {
        frames.push_back(gamestate.weaponframe);
        DoActor(player);
        // The knife's sound marks the moment of the stab: the first tic after which it has a
        // channel.
        if (stabbedAt < 0 && arrowtest::Sounds::ChannelOf(ATKKNIFESND) >= 0)
            stabbedAt = t;
    }
    std::vector<int> expected;
    // Four frames of 6 tics each, so 24 entries: six 1s, six 2s, six 3s and six 4s.
    for (int f = 1; f <= 4; ++f)
        expected.insert(expected.end(), 6, f);
    EXPECT_EQ(frames, expected);
    EXPECT_EQ(stabbedAt, 11);  // the twelfth tic: the end of frame 2
    EXPECT_TRUE(guard->flags & FL_ATTACKMODE);  // it was struck, and turns on the player
    EXPECT_EQ(player->state, &s_player);
    EXPECT_EQ(gamestate.weapon, wp_knife);
    EXPECT_EQ(gamestate.weaponframe, 0);
    EXPECT_EQ(gamestate.attackframe, 0);
}

TEST_F(Attack, TheKnifeReachesTheNearestSeenTargetInTheMiddleWithinATileAndAHalf)
{
    struct Case {
        const char* what;
        fixed depth;
        int column;
        uint32_t clearFlags;
        bool struck;
    };
    // Depths are 16.16 fixed point: 0x10000 is one tile and 0x18000 a tile and a half, which is
    // still in reach. One unit more is not.
    const Case cases[] = {
        {"in reach", 0x18000, 0, 0, true},
        {"just out of reach", 0x18001, 0, 0, false},
        {"off the middle", 0x10000, 0, 0, false},  // column set to shootdelta below
        {"not seen", 0x10000, 0, FL_VISABLE, false},
        {"not shootable", 0x10000, 0, FL_SHOOTABLE, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new level for each row, so guards from earlier rows are not left standing in the
        // middle of the view.
        playtest::ResetLevel(10, 10);
        SpawnPlayer(10, 10, 1);
        ResetWeapons();
        Hold(wp_knife);
        // This row is found by its text, so renaming it would quietly put its guard back at column
        // 0. A guard exactly shootdelta off the middle is already outside.
        objtype* guard = Target(c.depth, std::string(c.what) == "off the middle" ? shootdelta : c.column);
        guard->flags &= ~c.clearFlags;
        KnifeAttack(player);
        // The attack flag is the sign of a hit, not lost hitpoints, because a stab can land and
        // cost 0 points.
        EXPECT_EQ((guard->flags & FL_ATTACKMODE) != 0, c.struck);
    }
    // Of two in the middle only the nearer is struck, and the stab may do nothing at all.
    playtest::ResetLevel(10, 10);
    SpawnPlayer(10, 10, 1);
    // Both are within reach and one column off the middle, so only the depth decides between them.
    // The farther one is created first.
    objtype* far = Target(0x8000, 1);
    objtype* near = Target(0x6000, -1);
    far->flags |= FL_ATTACKMODE;
    near->flags |= FL_ATTACKMODE;  // awake: a hit costs its own points, not twice
    // Drawing a byte moves rndindex on, so the index from before the draw is put back and
    // KnifeAttack draws that same byte. A byte below 8 gives 0 points: 7 >> 3 is 0, 8 >> 3 is 1.
    while (true) {  // the table's next byte gives 0 points
        const int at = rndindex;
        if (US_RndT() >> 3 == 0) {
            rndindex = at;
            break;
        }
    }
    KnifeAttack(player);
    EXPECT_EQ(near->hitpoints, 1000);
    EXPECT_EQ(far->hitpoints, 1000);
    // Further stabs move on through the table to bytes that do cost points. All of them must fall
    // on the nearer guard.
    for (int i = 0; i < 8; ++i)
        KnifeAttack(player);
    EXPECT_LT(near->hitpoints, 1000);
    EXPECT_EQ(far->hitpoints, 1000);
}

TEST_F(Attack, TheDetonatorSetsOffTheRemoteArrowsAndGivesWayToTheNextWeapon)
{
    // The sticky arrow and the detonator are both empty, so after the blast the search down the
    // weapons ends at the bow with its 3 arrows.
    Own({{wp_pistol, 3}, {wp_stickyarrow, 0}, {wp_remote, 0}});
    Hold(wp_remote);
    const int timedArrow = 8, remoteArrow = 9;
    // Both arrows are listed as the player's and differ only in their own mode, so the test shows
    // that the detonator picks by the arrow's mode.
    PlayerSticky().addOid(timedArrow);
    PlayerSticky().addOid(remoteArrow);
    esWorld.objs[timedArrow].sticky.mode = ExtraState::StickyMode::timed;
    esWorld.objs[remoteArrow].sticky.mode = ExtraState::StickyMode::remote;
    int firedAt = -1;
    const std::vector<int> frames = [&] {
        buttonstate[bt_attack] = true;
        DoActor(player);
        buttonstate[bt_attack] = false;
        std::vector<int> f;
        for (int t = 0; t < 80 && player->state == &s_attack; ++t) {
            f.push_back(gamestate.weaponframe);
            DoActor(player);
            if (firedAt < 0 && esWorld.objs[remoteArrow].sticky.detonate)
                firedAt = t;
        }
        return f;
    }();
    EXPECT_EQ(frames.size(), 48u);  // four frames of 12 tics
    EXPECT_EQ(frames[23], 2);
    EXPECT_EQ(frames[24], 3);
    // Counting from 0, tic 23 is the last of the second 12-tic frame, so the arrow goes off as
    // frame 2 gives way to 3, at the same point in the attack as the knife's stab.
    EXPECT_EQ(firedAt, 23);
    EXPECT_GE(arrowtest::Sounds::ChannelOf(ATKREMOTESND), 0);
    EXPECT_FALSE(esWorld.objs[timedArrow].sticky.detonate);
    // Then the next lower weapon with arrows, raised at once.
    EXPECT_EQ(gamestate.weapon, wp_pistol);
    EXPECT_EQ(player->state, &ArrowAttack::pistolStateTable.s_idle1);
}

TEST_F(Attack, AFreshPressDuringTheStabIsLostAndASavedGameCannotHangIt)
{
    const std::vector<int> frames = [] {
        buttonstate[bt_attack] = true;
        DoActor(player);
        buttonstate[bt_attack] = false;
        // The first press left the button marked as held. Clearing that mark imitates a release,
        // so the next press really is a new one.
        buttonheld[bt_attack] = false;
        buttonstate[bt_use] = buttonstate[bt_attack] = true;  // pressed anew mid-stab
        DoActor(player);
        // The values returned are the two buttons' states after one tic of the stab. Both must
        // have been cleared, so neither press waits for the attack to end.
        return std::vector<int>{buttonstate[bt_use], buttonstate[bt_attack]};
    }();
    EXPECT_EQ(frames, (std::vector<int>{false, false}));
    // A saved game in the middle of a stab with another weapon or a frame past the rows.
    for (auto [weapon, frame] : {std::pair{wp_pistol, 1}, std::pair{wp_knife, 40}, std::pair{wp_knife, -3}}) {
        SCOPED_TRACE(frame);
        // The state is set directly, as a loaded game would. The first pair has a valid frame but
        // the wrong weapon; the other two have the knife with a frame above or below its rows.
        player->state = &s_attack;
        gamestate.weapon = weapon;
        gamestate.attackframe = int16_t(frame);
        gamestate.attackcount = 0;
        ClearButtons();
        // A single tic must be enough to leave s_attack and put the frame back to 0, whatever
        // values were loaded.
        DoActor(player);
        EXPECT_NE(player->state, &s_attack);
        EXPECT_EQ(gamestate.attackframe, 0);
    }
}

} // namespace
