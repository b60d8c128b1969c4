// The class records, the damage-kind sets, the area-damage falloff and the
// hit points of the enemy kinds.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "actors/tq_act2.h"
#include "actors/tq_anyactor.h"
#include "play/tq_stateindex.h"
#include "tests/support/test_env.h"

namespace {

TEST(DamageKinds, DistanceReduction)
{
    // NaN compares false with every number, so this case pins that an undefined distance leaves
    // the damage whole.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const struct {
        int damage;
        double dist;
        int want;
    } cases[] = {
        {10, 0.5, 10}, {10, 2.5, 4}, {3, 4.0, 1},   {0, 4.0, 0},     {-5, 4.0, -5},
        {10, 1.0, 10}, {10, nan, 10}, {9, 1.5, 6},  {1, 1000.0, 1},  {10, -3.0, 10},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Damage::distReduction(c.damage, c.dist), c.want) << c.damage << " at " << c.dist;
    }
}

TEST(DamageKinds, Masks)
{
    using namespace DamageType;
    // Each kind is one bit at its own number: gas is bit 4 (0x10) and sticky bit 9 (0x200), which
    // together make 0x210. Renumbering the enum would break these literals.
    const Mask two = maskTwo(dmg_gas, dmg_sticky);
    EXPECT_EQ(two.val, 0x210);
    EXPECT_TRUE(two.has(dmg_sticky));
    EXPECT_TRUE(two.has(dmg_gas));
    EXPECT_FALSE(two.has(dmg_normal));
    EXPECT_EQ(Mask(dmg_gas).val, 0x10);
    EXPECT_EQ(Mask().val, 0);
    EXPECT_FALSE(Mask().has(dmg_normal));
    // The operator and add() must agree: both give the union of the two sets.
    EXPECT_EQ((Mask(dmg_arrow) + Mask(dmg_flame)).val, 0x42);
    EXPECT_EQ(Mask(dmg_arrow).add(Mask(dmg_flame)).val, 0x42);
    // The shift count is the kind modulo 32, so 33 becomes bit 1, which is the value 2.
    EXPECT_EQ(Mask(damagetype(33)).val, 2) << "kinds wrap at 32 bits";
    // The argument's type picks the constructor: a damagetype sets one bit, while an int32_t is
    // taken as the finished bit set. Here 0x30 stays 0x30.
    EXPECT_EQ(Mask(int32_t(0x30)).val, 0x30);
}

TEST(ClassTable, TheRecordsOfTheBaseKindsAndTheBosses)
{
    // The bools follow the order of the declaration below, and a swapped pair still compiles.
    // deathSounds covers the gas and the flame death sound together, since these kinds have both
    // or neither.
    const struct {
        classtype cls;
        statetype* chase;
        statetype* choke1;
        bool deathSounds, pickup, sticky, triggers, gasImmune, gasResist, stickyResist;
    } cases[] = {
        {guardobj, &s_grdchase1, &s_grdchokepain1, true, true, true, true, false, false, false},
        {officerobj, &s_ofcchase1, &s_ofcchokepain1, true, false, true, true, false, false, false},
        {ssobj, &s_sschase1, &s_sschokepain1, true, true, true, true, false, false, false},
        {mlbgobj, &s_mlbgchase1, &s_mlbgchokepain1, true, false, true, true, false, false, false},
        {mutantobj, &s_mutchase1, &s_mutchokepain1, true, false, true, true, false, false, false},
        {dogobj, &s_dogchase1, nullptr, false, false, true, true, true, false, false},
        {pigobj, &s_pigchase1, nullptr, false, false, false, false, false, false, false},
        {angelobj, nullptr, nullptr, false, false, true, true, true, true, false},
        {transobj, nullptr, nullptr, false, false, true, false, false, true, true},
        {ravelleobj, nullptr, nullptr, false, false, true, true, true, true, true},
        {druvekobj, nullptr, nullptr, false, false, true, false, false, true, true},
        {deathobj, nullptr, nullptr, false, false, true, false, false, false, false},
        {ninjaobj, &Ninja::s_chase1, &Ninja::s_pain, true, false, true, true, false, false, false},
        {rocketsoldierobj, &RocketSoldier::s_chase1, nullptr, false, true, true, true, false, false, false},
        {inertobj, nullptr, nullptr, false, false, false, false, false, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.cls);
        const objclassinfo_t& r = objclassinfos[c.cls];
        EXPECT_EQ(r.chaseState, c.chase);
        EXPECT_EQ(r.chokePain1State, c.choke1);
        // Only the presence of the second choke state is checked, against the first; which state
        // it is stays untested here.
        EXPECT_EQ(r.chokePain2State == nullptr, c.choke1 == nullptr) << "both or neither";
        // Sound number 0 is what a record holds when it names no sound.
        EXPECT_EQ(r.chokeDeathSnd, c.deathSounds ? GASDEATHSND : soundnames(0));
        EXPECT_EQ(r.flameDeathSnd, c.deathSounds ? FLAMEDEATHSND : soundnames(0));
        EXPECT_EQ(r.canPickupItem, c.pickup);
        EXPECT_EQ(r.allowSticky, c.sticky);
        EXPECT_EQ(r.triggersSticky, c.triggers);
        EXPECT_EQ(r.immuneDmgTypes.has(dmg_gas), c.gasImmune);
        EXPECT_EQ(r.resistDmgTypes.has(dmg_gas), c.gasResist);
        EXPECT_EQ(r.resistDmgTypes.has(dmg_sticky), c.stickyResist);
        EXPECT_EQ(r.biteSnd, soundnames(0));
    }
    // Thrown things face their own way and leave for the cinematic view.
    for (classtype c : {rocketobj, arrowobj, skelbinobj, gasballobj}) {
        EXPECT_TRUE(objclassinfos[c].anyAngle && objclassinfos[c].cinematicViewRemoves) << c;
    }
    // The needle and the drone each have just one of the two flags, so neither flag may be derived
    // from the other.
    EXPECT_TRUE(objclassinfos[needleobj].cinematicViewRemoves && !objclassinfos[needleobj].anyAngle);
    EXPECT_TRUE(objclassinfos[droneobj].anyAngle && !objclassinfos[droneobj].cinematicViewRemoves);
    // A kind's chase record is its own first chase state, reachable by number.
    for (const objclassinfo_t& r : objclassinfos)
        if (r.chaseState) {
            // This runs over the whole table, not just the kinds listed above, so a chase state
            // missing from the numbered index, or sharing another's id, shows up here.
            EXPECT_EQ(GetStatePtr(r.chaseState->id), r.chaseState);
        }
}

TEST(ClassTable, EachObjectsRecord)
{
    objtype guard{};
    guard.obclass = guardobj;
    // Addresses are compared, not contents: the lookup has to hand out the table's own record.
    EXPECT_EQ(Object_ClassInfo(&guard), &objclassinfos[guardobj]);

    // A registry kind carries its own record; an unknown code the empty one.
    AnyActor_t kind{};
    kind.objClassInfo.biteSnd = GRAVMUDSPAWNBITESND;
    kind.objClassInfo.resistDmgTypes = DamageType::Mask(dmg_gas);
    // The registry is keyed by the object's tile and here points at a local, so the entry must be
    // cleared before the test returns. The checks in between are EXPECTs, which do not return
    // early, so the clearing is reached even when one fails.
    anyactorseam::Set(136, &kind);
    objtype spawned{};
    spawned.obclass = anyactorobj;
    spawned.tile = 136;
    EXPECT_EQ(Object_ClassInfo(&spawned), &kind.objClassInfo);
    spawned.tile = 137;
    // An unregistered tile yields a record that can be read, not a null pointer, so callers can
    // use its fields without a test.
    const objclassinfo_t* none = Object_ClassInfo(&spawned);
    EXPECT_EQ(none->biteSnd, soundnames(0));
    EXPECT_EQ(none->resistDmgTypes.val, 0);
    EXPECT_EQ(none->chaseState, nullptr);
    anyactorseam::Set(136, nullptr);

    objtype broken{};
    // maxobj is one past the last valid class, the smallest value the upper bound has to reject.
    broken.obclass = classtype(maxobj);
    const auto end = testenv::ExpectQuit([&] { Object_ClassInfo(&broken); });
    // The message is the text of the asserted condition itself, so rewording that condition means
    // changing this string too.
    EXPECT_EQ(end.message, "ob->obclass >= 0 && ob->obclass < maxobj");
}

TEST(ClassTable, HitPointsByDifficulty)
{
    // Each row lists one kind's points across the four difficulties, while the table is indexed by
    // difficulty first: the third number of en_druvek, 1550, is starthitpoints[2][en_druvek]. The
    // en_anyactor kind has 0 throughout.
    const struct {
        enemy_t kind;
        int16_t hp[4];
    } cases[] = {
        {en_guard, {25, 25, 25, 25}},          {en_officer, {80, 80, 80, 80}},
        {en_ss, {100, 100, 100, 100}},         {en_mlbg, {100, 100, 100, 100}},
        {en_dog, {25, 25, 25, 25}},            {en_pig, {25, 25, 25, 25}},
        {en_mutant, {100, 100, 100, 100}},     {en_angel, {150, 175, 200, 225}},
        {en_trans, {500, 600, 650, 700}},      {en_uber, {550, 600, 700, 750}},
        {en_will, {950, 1050, 1150, 1300}},    {en_death, {750, 800, 900, 950}},
        {en_ravelle, {400, 450, 600, 900}},    {en_druvek, {850, 950, 1550, 2400}},
        {en_tillock, {950, 1050, 1550, 2400}}, {en_ninja, {80, 80, 80, 80}},
        {en_bowninja, {60, 60, 60, 60}},       {en_veltranecont, {200, 200, 200, 200}},
        {en_veltranesoldier, {200, 225, 250, 275}}, {en_anyactor, {0, 0, 0, 0}},
    };
    for (const auto& c : cases)
        for (int d = 0; d < 4; ++d) {
            EXPECT_EQ(starthitpoints[d][c.kind], c.hp[d]) << "kind " << c.kind << " difficulty " << d;
        }
    // The mapping is spot-checked at a few kinds; the registry kinds all share the one class
    // anyactorobj.
    EXPECT_EQ(ClassOfEnemy(en_guard), guardobj);
    EXPECT_EQ(ClassOfEnemy(en_anyactor), anyactorobj);
    EXPECT_EQ(ClassOfEnemy(en_mutant), mutantobj);
}

} // namespace
