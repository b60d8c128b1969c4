// The actor registry: which code finds which record, what each record holds,
// that the registry builds the same twice, that the map's codes spawn the
// registry's kinds first, and how every common routine lets a record decide:
// its hook, else its base class, else nothing of either.
#include <gtest/gtest.h>

#include <SDL_mixer.h>

#include <functional>
#include <string>

#include "actors/tq_act2.h"
#include "actors/tq_anyactor.h"
#include "actors/tq_projectile.h"
#include "actors/tq_registrykinds.h"
#include "engine/qe_rnd.h"
#include "play/tq_game.h"
#include "play/tq_stateindex.h"
#include "player/tq_agent.h"
#include "player/tq_healthmeter.h"
#include "tests/digi_fixture.h"
#include "tests/play_fixture.h"
#include "tests/support/test_env.h"

namespace {

using DamageType::Mask;

// The hooks a record sets, in the record's field order.
std::string Hooks(const AnyActor_t& r)
{
    // Names are joined with single spaces in the order of the add calls below, so the result
    // compares as one whole string: a record with just actorStates and actorSpawn set gives
    // "States Spawn". A hook missing from a record, or one too many, changes the string and fails
    // the comparison.
    std::string s;
    // Each hook is a function pointer that converts to bool here, so a null pointer counts as not
    // set and adds nothing.
    auto add = [&](bool set, const char* name) {
        if (set)
            s += s.empty() ? name : std::string(" ") + name;
    };
    add(r.actorStates, "States");
    add(r.actorDeathScream, "DeathScream");
    add(r.actorLaunch, "Launch");
    add(r.actorDoAttackState, "DoAttackState");
    add(r.actorIsBetterShot, "IsBetterShot");
    add(r.actorPlayShootSound, "PlayShootSound");
    add(r.actorBiteTakeDamage, "BiteTakeDamage");
    add(r.actorDoShockState, "DoShockState");
    add(r.actorSpawn, "Spawn");
    add(r.actorKill, "Kill");
    add(r.actorDamageActor, "DamageActor");
    add(r.actorDoPainState, "DoPainState");
    add(r.actorDoChaseState, "DoChaseState");
    add(r.actorReactionTime, "ReactionTime");
    add(r.actorNewHealthBar, "NewHealthBar");
    add(r.actorSpawnEx, "SpawnEx");
    add(r.actorStatesEx, "StatesEx");
    add(r.actorPickupItem, "PickupItem");
    return s;
}

// Rebuilds the registry and an empty level before each test, so a test can keep record pointers
// and spawn into free tiles without caring what ran before it.
class Registry : public testing::Test {
protected:
    void SetUp() override
    {
        AnyActor_Init();
        playtest::ResetLevel(40, 30);
    }
};

TEST_F(Registry, CodesOutsideTheMapOrUnknownFindTheEmptyRecord)
{
    // The record for code 0 is the yardstick for the loop below. The comparison there is by
    // address, so codes without a record must all share this one object; an equal copy would not
    // pass.
    const AnyActor_t* none = AnyActor_Get(0);
    EXPECT_STREQ(none->name, "none");
    EXPECT_EQ(Hooks(*none), "");
    EXPECT_EQ(none->actorBaseObClass, nothing);
    EXPECT_EQ(none->objClassInfo.resistDmgTypes.val, 0);
    EXPECT_FALSE(none->objClassInfo.allowSticky);
    // 2048 and the negative codes try the range check, 108 and 2047 the codes that simply have no
    // record. -143 mirrors the registered 143, so a lookup that dropped the sign would be caught.
    for (int code : {0, 2048, -1, -143, 65535, 108, 2047}) {
        SCOPED_TRACE(code);
        EXPECT_FALSE(AnyActor_IsReg(code));
        EXPECT_EQ(AnyActor_Get(code), none);
    }
    // An ordinary enemy asks by its own code and keeps its class's record.
    objtype guard{};
    // Just the class and the tile are filled in, as the lookup is expected to need no more. 108 is
    // one of the unregistered codes above, so the answer has to be the very entry of the class
    // table, again compared by address.
    guard.obclass = guardobj;
    guard.tile = 108;
    EXPECT_EQ(Object_ClassInfo(&guard), &objclassinfos[guardobj]);
}

TEST_F(Registry, EveryCodeFindsItsRecord)
{
    // The two resistance masks that the rows share: gas alone, or gas together with sticky.
    const Mask gas(dmg_gas), both = DamageType::maskTwo(dmg_gas, dmg_sticky);
    // One row for each code, holding the full expected content of its record. The hooks column is
    // the exact string that Hooks() builds, so giving a record a new hook means changing its row
    // here too.
    const struct Row {
        int code;
        const char* name;
        const char* hooks;
        classtype base;
        // May be null. EXPECT_STREQ takes two null pointers as equal but a null and an empty text
        // as different, so a row without an alias demands a null one in the record.
        const char* alias;
        // Kinds can share an alias and differ by this offset: both pimps have the alias "pimp",
        // the green one with 0 and the red one with -1.
        int sprOffset;
        bool sleeper, noKillStat;
        Mask resist;
        bool allowSticky, triggersSticky, canPickup, anyAngle;
        soundnames bite;
    } rows[] = {
        {143, "Brassick", "Launch DoAttackState Spawn Kill DamageActor DoChaseState", willobj, nullptr, 0, false,
         false, both, true, false, false, false, soundnames(0)},
        {504, "green hooker", "States Spawn", nothing, "ghooker", 0, false, false, Mask(), false, false, false, false,
         soundnames(0)},
        {505, "red hooker", "States Spawn", nothing, "rhooker", 7, false, false, Mask(), false, false, false, false,
         soundnames(0)},
        {506, "con artist", "States Spawn", nothing, "conartist", 0, false, false, Mask(), false, false, false, false,
         soundnames(0)},
        {507, "green pimp", "States Spawn", nothing, "pimp", 0, false, false, Mask(), false, false, false, false,
         soundnames(0)},
        {508, "sleep hobo", "States Spawn", nothing, nullptr, 0, true, false, Mask(), false, false, false, false,
         soundnames(0)},
        {509, "red pimp", "States Spawn", nothing, "pimp", -1, false, false, Mask(), false, false, false, false,
         soundnames(0)},
        {510, "bench hobo", "States Spawn", nothing, nullptr, 0, true, false, Mask(), false, false, false, false,
         soundnames(0)},
        {529, "bench grd", "States Spawn", nothing, nullptr, 0, true, false, Mask(), false, false, false, false,
         soundnames(0)},
        {333, "Ombrel", "DeathScream DoAttackState Spawn DoChaseState", uberobj, nullptr, 0, false, false, both, true,
         true, false, false, soundnames(0)},
        {136, "Gravmud spawn", "DeathScream DoAttackState BiteTakeDamage Spawn Kill DoChaseState NewHealthBar",
         deathobj, nullptr, 0, false, false, Mask(), true, true, false, false, GRAVMUDSPAWNBITESND},
        {334, "car boss", "DoAttackState Spawn DoChaseState NewHealthBar", transobj, nullptr, 0, false, false, gas,
         true, false, false, false, soundnames(0)},
        {343, "chopper boss", "DeathScream DoAttackState Spawn Kill DoChaseState NewHealthBar", deathobj, nullptr, 0,
         false, false, gas, true, false, false, false, soundnames(0)},
        {125, "Kalvorn", "DeathScream IsBetterShot Spawn Kill DoChaseState NewHealthBar PickupItem", transobj,
         nullptr, 0, false, false, both, true, false, true, false, soundnames(0)},
        {326, "guard bed", "States Spawn DamageActor", nothing, nullptr, 0, true, false, Mask(), false, false, false,
         false, soundnames(0)},
        {327, "guard truck", "SpawnEx StatesEx", nothing, nullptr, 0, true, false, Mask(), false, false, false, false,
         soundnames(0)},
        {328, "guard truck", "SpawnEx StatesEx", nothing, nullptr, 0, true, false, Mask(), false, false, false, false,
         soundnames(0)},
        {329, "guard truck", "SpawnEx StatesEx", nothing, nullptr, 0, true, false, Mask(), false, false, false, false,
         soundnames(0)},
        {338, "tin barrel", "Kill SpawnEx StatesEx", nothing, nullptr, 0, false, true, Mask(), false, false, false,
         true, soundnames(0)},
        {339, "tin barrel", "Kill SpawnEx StatesEx", nothing, nullptr, 0, false, true, Mask(), false, false, false,
         true, soundnames(0)},
        {382, "tin barrel", "Kill SpawnEx StatesEx", nothing, nullptr, 0, false, true, Mask(), false, false, false,
         true, soundnames(0)},
        {385, "tin barrel", "Kill SpawnEx StatesEx", nothing, nullptr, 0, false, true, Mask(), false, false, false,
         true, soundnames(0)},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.code);
        // Fatal on purpose: AnyActor_Get answers an unknown code with the empty record, so going
        // on would compare every field of the row with that and bury the real cause.
        ASSERT_TRUE(AnyActor_IsReg(r.code));
        const AnyActor_t* a = AnyActor_Get(r.code);
        EXPECT_STREQ(a->name, r.name);
        EXPECT_EQ(Hooks(*a), r.hooks);
        EXPECT_EQ(a->actorBaseObClass, r.base);
        EXPECT_STREQ(a->actorLogFileAlias, r.alias);
        EXPECT_EQ(a->actorSprOffset, r.sprOffset);
        EXPECT_EQ(a->actorIsHobo, r.sleeper);
        EXPECT_EQ(a->actorNoKillStat, r.noKillStat);
        const objclassinfo_t& info = a->objClassInfo;
        EXPECT_EQ(info.resistDmgTypes.val, r.resist.val);
        // No row has a column for immunity, since the expected mask is zero for all of them. A
        // kind that becomes immune to something needs a new column.
        EXPECT_EQ(info.immuneDmgTypes.val, 0);
        EXPECT_EQ(info.allowSticky, r.allowSticky);
        EXPECT_EQ(info.triggersSticky, r.triggersSticky);
        EXPECT_EQ(info.canPickupItem, r.canPickup);
        EXPECT_EQ(info.anyAngle, r.anyAngle);
        EXPECT_EQ(info.biteSnd, r.bite);
    }
    // Three trucks and four barrels, each a record of its own for its code.
    for (int code : {327, 328, 329, 338, 339, 382, 385}) {
        SCOPED_TRACE(code);
        // Trucks share one name and barrels another, so the name can't show a mix-up. The tile
        // stored in the record can: it must be the code that was asked for.
        EXPECT_EQ(AnyActor_Get(code)->tile, code);
        for (int other : {327, 328, 329, 338, 339, 382, 385}) {
            if (other != code) {
                EXPECT_NE(AnyActor_Get(code), AnyActor_Get(other));
            }
        }
    }
}

TEST_F(Registry, BuildingItAgainFindsTheSameCodesAndTheSlotsDoNotRunOut)
{
    // These addresses are taken before the rebuilds, from the highest truck code and the highest
    // barrel code in the table, and must still be right afterwards.
    const AnyActor_t* truck = AnyActor_Get(329);
    const AnyActor_t* barrel = AnyActor_Get(385);
    // Together with the build in SetUp this makes four. A build that took fresh slots each time
    // would either move these records or run into the quit that is tested below.
    for (int i = 0; i < 3; ++i)
        AnyActor_Init();
    EXPECT_EQ(AnyActor_Get(329), truck);
    EXPECT_EQ(AnyActor_Get(329)->tile, 329);
    EXPECT_EQ(AnyActor_Get(385), barrel);
    EXPECT_STREQ(AnyActor_Get(143)->name, "Brassick");
    // A code past the lists' slots ends the game, with the registry's words.
    EXPECT_EQ(testenv::ExpectQuit([] { GuardTruck_GetAnyActor(330); }).message, "No more guard truck actor tiles\n");
    // 338, 339, 382 and 385 already hold the barrels' slots, so 386 asks for a fifth. ExpectQuit
    // catches the quit and hands back its message, which lets the test go on.
    EXPECT_EQ(testenv::ExpectQuit([] { TinBarrel_GetAnyActor(386); }).message, "No more barrel actor tiles\n");
}

TEST_F(Registry, TheMapsCodesSpawnTheRegistrysKindsFirst)
{
    struct {
        int code;
        int sprOffset;
    } cases[] = {{143, 0}, {529, 0}, {505, 7}, {509, -1}, {125, 0}, {343, 0}};
    // Moves on by two tiles for each case, giving 10, 12, 14, 16, 18 and 20, so no spawn meets the
    // one before it.
    int x = 10;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        // The code is written to the actor plane as well as passed to the spawner, because spawn
        // code may read it back from the map.
        playtest::SetCode(1, x, 10, c.code);
        SpawnActorTile(x, 10, c.code);
        // newobj still names the last spawned actor when a spawn makes none. As x differs in each
        // case, such a leftover from the case before fails here.
        EXPECT_EQ(newobj->tilex, x);
        EXPECT_EQ(newobj->obclass, anyactorobj);
        EXPECT_EQ(newobj->tile, c.code);
        EXPECT_EQ(newobj->sproffset, c.sprOffset);
        EXPECT_EQ(statat[x][10], nullptr) << "no static of the same code";
        x += 2;
    }
    // Tile 12 belongs to the second case, 529. Going from the actor's tile back to the registry
    // shows that the stored code is enough to find its record.
    EXPECT_STREQ(AnyActor_Get(playtest::ActorAt(anyactorobj, 12, 10)->tile)->name, "bench grd");
    EXPECT_TRUE(Object_IsHobo(playtest::ActorAt(anyactorobj, 12, 10)));
}

// ---- Each routine lets the record decide ------------------------------------------

int hookRuns;

// Installs one record under a code of its own and changes that record between runs, so a routine's
// choice can be tested with a hook, with a base class or with neither, apart from the real kinds.
class Dispatch : public testing::Test {
protected:
    static constexpr int kCode = 700;
    digitest::PausedMixer mixer;
    // The registry is given the address of this member, so a later assignment to it takes effect
    // without a new Set call.
    AnyActor_t record{};

    void SetUp() override
    {
        playtest::ResetActorLevel(40, 30);
        // When the mixer does not start, this fatal check leaves SetUp and gtest skips the test
        // body, yet TearDown still runs.
        ASSERT_TRUE(mixer.StartWith(kSounds));
        anyactorseam::Set(kCode, &record);
    }
    void TearDown() override
    {
        // The record dies with the fixture, so its address must leave the registry first or later
        // lookups of the code would follow a dangling pointer.
        anyactorseam::Set(kCode, nullptr);
        ingame = false;
        playstate = ex_stillplaying;
        mixer.Stop();
    }
    static constexpr soundnames kSounds[] = {NEINSOVASSND, OFCFIRESND, NAZIFIRESND, SPIONSND, DOGATTACKSND,
                                             MISSILEFIRESND, ATKPISTOLSND};

    // A registry actor next to the player, awake, facing him, seen.
    objtype* Kind()
    {
        // One tile west of the player at 40,30, which is why east is the direction that faces him.
        SpawnNewObj(39, 30, &s_grdchase1);
        newobj->obclass = anyactorobj;
        newobj->tile = kCode;
        newobj->dir = east;
        newobj->speed = 1536;
        // The damage families rely on this 100: untouched hitpoints are how they tell that a hit
        // was swallowed.
        newobj->hitpoints = newobj->starthitpoints = 100;
        // The actor starts out already alerted. Families about noticing the player clear
        // FL_ATTACKMODE themselves before they run.
        newobj->flags |= FL_SHOOTABLE | FL_ATTACKMODE | FL_VISABLE;
        return newobj;
    }
    // Makes the next random byte one that `ok` accepts.
    static void NextRnd(const std::function<bool(int)>& ok)
    {
        if (!playtest::NextRnd(ok))
            ADD_FAILURE() << "no such random byte";
    }
    static bool Plays(soundnames s) { return digitest::ChannelOf(s) >= 0; }
};

struct Family {
    const char* name;
    // A plain function pointer, so the hooks and the lambdas that set them can capture nothing.
    // That is why the runs are counted in a global.
    void (*lend)(AnyActor_t&);  // sets the family's hook, which counts its runs
    classtype base;
    std::function<std::string(objtype*)> run;  // what the player sees happen
    const char *hooked, *lent, *neither;       // with the hook, with the base class only, with neither
};

TEST_F(Dispatch, EveryHookFamilyTakesTheHookElseTheBaseClassElseNothing)
{
    // Stops every channel, so a sound still held from an earlier step can't be taken for one that
    // the call under test began.
    auto halted = [] { Mix_HaltChannel(-1); };
    const Family families[] = {
        {"death scream", [](AnyActor_t& r) { r.actorDeathScream = [](objstruct*) { ++hookRuns; }; }, officerobj,
         [&](objtype* ob) {
             halted();
             A_DeathScream(ob);
             return std::string(Plays(NEINSOVASSND) ? "officer's scream" : "silence");
         },
         "", "officer's scream", "silence"},
        {"attack", [](AnyActor_t& r) { r.actorDoAttackState = [](objstruct*) { ++hookRuns; }; }, officerobj,
         [](objtype* ob) {
             T_Chase(ob);  // next to the player it always decides to attack
             return std::string(ob->state == &s_ofcshoot1 ? "officer's burst" : "chasing");
         },
         "", "officer's burst", "chasing"},
        {"sharp shooter", [](AnyActor_t& r) { r.actorIsBetterShot = [](objstruct*) { ++hookRuns; return true; }; },
         guardobj,
         [](objtype* ob) {
             NextRnd([](int v) { return v >= 240; });  // misses unless the distance counts two thirds
             // Cleared first, because the hit is recognised by this global naming the actor, and
             // the value from an earlier shot would look the same.
             LastAttacker = nullptr;
             T_Shoot(ob);
             return std::string(LastAttacker == ob ? "hit" : "missed");
         },
         "hit", "missed", "missed"},
        {"firing sound", [](AnyActor_t& r) { r.actorPlayShootSound = [](objstruct*) { ++hookRuns; }; }, officerobj,
         [&](objtype* ob) {
             halted();
             T_Shoot(ob);
             return std::string(Plays(OFCFIRESND) ? "officer's shot" : Plays(NAZIFIRESND) ? "common shot" : "silence");
         },
         "", "officer's shot", "common shot"},
        {"bite", [](AnyActor_t& r) { r.actorBiteTakeDamage = [](objstruct*) { ++hookRuns; }; }, dogobj,
         [](objtype* ob) {
             NextRnd([](int v) { return v < 180; });
             LastAttacker = nullptr;
             T_Bite(ob);
             return std::string(LastAttacker == ob ? "bitten" : "unhurt");
         },
         "", "bitten", "unhurt"},
        {"death", [](AnyActor_t& r) { r.actorKill = [](objstruct*) { ++hookRuns; }; }, officerobj,
         [](objtype* ob) {
             // Starting from zero makes the 400 belong to this kill alone. The fall counts only
             // when the state and the score both fit, so a hook that does nothing gives "no fall".
             gamestate.score = 0;
             KillActor(ob, dmg_arrow);
             return std::string(ob->state == &s_ofcdie1 && gamestate.score == 400 ? "officer's fall" : "no fall");
         },
         "no fall", "officer's fall", "no fall"},
        {"first look at damage", [](AnyActor_t& r) { r.actorDamageActor = [](objstruct*, int, int) { return ++hookRuns > 0; }; },
         nothing,
         [](objtype* ob) {
             // The hook returns true, which stands for damage already dealt with, so the hitpoints
             // stay at 100. No base class lends this step, so the two runs without a hook expect
             // the same result.
             DamageActor(ob, 30, dmg_arrow);
             return std::string(ob->hitpoints == 100 ? "unhurt" : "hurt");
         },
         "unhurt", "hurt", "hurt"},
        {"pain", [](AnyActor_t& r) { r.actorDoPainState = [](objstruct*) { ++hookRuns; }; }, guardobj,
         [](objtype* ob) {
             // 5 points out of 100 leave the actor alive, so the call goes on to pain and not to
             // death. Either of the guard's two pain states will do.
             DamageActor(ob, 5, dmg_arrow);
             return std::string(ob->state == &s_grdpain || ob->state == &s_grdpain1 ? "guard's pain" : "no pain");
         },
         "", "guard's pain", "no pain"},
        {"first sighting", [](AnyActor_t& r) { r.actorDoChaseState = [](objstruct*) { ++hookRuns; }; }, officerobj,
         [](objtype* ob) {
             // Kind() hands over an alerted actor; it is put back to standing unaware so that the
             // change to the officer's chase can be seen.
             ob->flags &= ~FL_ATTACKMODE;
             NewState(ob, &s_grdstand);
             FirstSighting(ob);
             return std::string(ob->state == &s_ofcchase1 && Plays(SPIONSND) ? "officer's chase" : "standing");
         },
         "", "officer's chase", "standing"},
        {"health bar", [](AnyActor_t& r) { r.actorNewHealthBar = [](objstruct*) { ++hookRuns; }; }, transobj,
         [](objtype* ob) {
             FirstSighting(ob);
             return std::string(ob->healthMeterBarId != 0 ? "a bar" : "no bar");
         },
         "", "a bar", "no bar"},
        {"reaction time", [](AnyActor_t& r) { r.actorReactionTime = [](objstruct* ob) { ++hookRuns; ob->temp2 = 7; }; },
         guardobj,
         [](objtype* ob) {
             ob->flags &= ~FL_ATTACKMODE;
             NewState(ob, &s_grdstand);
             // Rules out bytes that would give the guard's own delay the hook's value of 7. For
             // example 25 gives 25 / 4 + 1 = 7, so 24 to 27 are refused and a 7 can come from the
             // hook alone.
             NextRnd([](int v) { return v / 4 + 1 != 7; });
             SightPlayer(ob);
             return std::string(ob->temp2 == 7 ? "own delay" : ob->temp2 > 0 ? "guard's delay" : "none");
         },
         "own delay", "guard's delay", "none"},
        {"pick-up", [](AnyActor_t& r) { r.actorPickupItem = [](objstruct*, unsigned char) { return ++hookRuns > 0; }; },
         guardobj,
         [](objtype* ob) {
             const bool taken = PickupItem(ob, bo_enemypistol);
             return std::string(!taken ? "left" : ob->state == &s_grdpickpistol1 ? "guard picks it up" : "taken");
         },
         "taken", "guard picks it up", "left"},
        {"launch", [](AnyActor_t& r) { r.actorLaunch = [](objstruct*, objstruct* p) { ++hookRuns; p->speed = 7; }; },
         bowninjaobj,
         [](objtype* ob) {
             // The hook marks the projectile it is handed with speed 7. Reading that from newobj
             // shows that the hook got the object just launched.
             T_Launch(ob);
             return std::string(newobj->speed == 7 ? "own shot" : newobj->obclass == arrowobj ? "ninja's arrow" : "rocket");
         },
         "own shot", "ninja's arrow", "rocket"},
    };
    for (const Family& f : families) {
        SCOPED_TRACE(f.name);
        // Run 0 sets the hook and the base class together, so the hook has to win over a class
        // that could have answered. Run 1 leaves the class alone, and run 2 has neither.
        for (int c = 0; c < 3; ++c) {
            const bool hook = c == 0, base = c < 2;
            SCOPED_TRACE(hook ? "hook" : base ? "base class only" : "neither");
            playtest::ResetLevel(40, 30);
            viewsize = 21;  // the status bar hidden: no pictures are loaded
            HealthMeter_Reset();
            gamestate.health = 100;
            // A blank record drops the hook and class of the run before, while its address, which
            // the registry holds, stays the same.
            record = AnyActor_t{};
            if (hook)
                f.lend(record);
            record.actorBaseObClass = base ? f.base : nothing;
            hookRuns = 0;
            // Each run starts at the same place in the random sequence, except where a family
            // picks its byte with NextRnd.
            rndindex = 0;
            const std::string seen = f.run(Kind());
            // Exactly once: a routine that asked the hook twice would fail as surely as one that
            // skipped it.
            EXPECT_EQ(hookRuns, hook ? 1 : 0);
            const char* expected = hook ? f.hooked : base ? f.lent : f.neither;
            // A family whose hook leaves nothing particular to see gives no text for that run.
            // Then the result just has to differ from what the base class would have done.
            if (*expected)
                EXPECT_EQ(seen, expected);
            else
                EXPECT_NE(seen, f.lent) << "the hook replaces the base class's step";
        }
    }
}

} // namespace
