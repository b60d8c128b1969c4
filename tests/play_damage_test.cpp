// Hits on actors, their deaths, what they drop and the weapons they take up.
#include <gtest/gtest.h>

#include "actors/tq_act2.h"
#include "actors/tq_anyactor.h"
#include "engine/qe_rnd.h"
#include "play/tq_game.h"
#include "play/tq_stateindex.h"
#include "player/tq_agent.h"
#include "tests/play_fixture.h"

namespace {

constexpr fixed Tiles(double t) { return fixed(t * 65536); }

// A random-table index whose next byte b gives b * 100 / 256 == chance.
int IndexForChance(int chance)
{
    for (int i = 0; i < 256; ++i) {
        rndindex = i;
        if (US_RndT() * 100 / 256 == chance)
            return i;
    }
    ADD_FAILURE() << "no byte for chance " << chance;
    return 0;
}

class Damage : public testing::Test {
protected:
    void SetUp() override
    {
        playtest::ResetLevel(40, 30);
        HealthMeter_Reset();
        // Points and health change on the status bar; its fields are not
        // drawn over the full-screen view, and no graphics are loaded here.
        ingame = true;
        viewsize = 21;
        wakeHobos = 0;
        playstate = ex_stillplaying;
        killerobj = nullptr;
    }
    void TearDown() override
    {
        playstate = ex_stillplaying;
        killerobj = nullptr;
        ingame = false;
        viewsize = 19;
    }
    // A waiting actor of `cls` with `hp` hit points on tile (x, y), marked there.
    objtype* Actor(classtype cls, int16_t hp, int x = 30, int y = 30)
    {
        SpawnNewObj(unsigned(x), unsigned(y), GetStatePtr(StateId::s_grdstand));
        newobj->obclass = cls;
        newobj->hitpoints = newobj->starthitpoints = hp;
        newobj->speed = 512;
        newobj->flags |= FL_SHOOTABLE | FL_KILLSTAT;
        return newobj;
    }
    objtype* Aware(classtype cls, int16_t hp)
    {
        objtype* ob = Actor(cls, hp);
        ob->flags |= FL_ATTACKMODE;
        ob->state = &s_grdchase1;
        return ob;
    }
};

TEST_F(Damage, ResistanceSurpriseAndWaking)
{
    const struct {
        const char* what;
        classtype cls;
        bool aware;
        int damage;
        damagetype kind;
        int lost;
    } cases[] = {
        {"a resisted 3 does 1", transobj, true, 3, dmg_sticky, 1},
        {"a resisted 8 does 2", transobj, true, 8, dmg_sticky, 2},
        {"resisted, then doubled unaware", transobj, false, 8, dmg_sticky, 4},
        {"a resisted 0 still does 1", transobj, true, 0, dmg_sticky, 1},
        {"an unaware guard takes double", guardobj, false, 10, dmg_arrow, 20},
        {"an aware one the hit", guardobj, true, 10, dmg_arrow, 10},
        {"immune: nothing", dogobj, false, 10, dmg_gas, 0},
        {"no damage kind: nothing", guardobj, false, 10, dmg_none, 0},
        {"portals are never hurt", portalobj, false, 10, dmg_arrow, 0},
        {"nor metal blocks", metalblockobj, false, 10, dmg_explode, 0},
        {"a container shrugs off arrows", veltranecontobj, false, 10, dmg_arrow, 0},
        {"but not explosions", veltranecontobj, false, 10, dmg_explode, 20},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        objtype* ob = c.aware ? Aware(c.cls, 900) : Actor(c.cls, 900);
        DamageActor(ob, c.damage, c.kind);
        EXPECT_EQ(ob->hitpoints, 900 - c.lost);
        // A hit that does anything wakes an unaware actor.
        EXPECT_EQ(bool(ob->flags & FL_ATTACKMODE), c.aware || c.lost > 0);
        RemoveObj(ob);
    }
}

TEST_F(Damage, PainByClassAndHitPointsLeft)
{
    const struct {
        classtype cls;
        damagetype kind;
        int16_t hp;  // before a 2-point aware hit
        statetype* pain;
    } cases[] = {
        {guardobj, dmg_arrow, 9, &s_grdpain},      {guardobj, dmg_arrow, 10, &s_grdpain1},
        {officerobj, dmg_arrow, 9, &s_ofcpain},    {mutantobj, dmg_arrow, 10, &s_mutpain1},
        {ssobj, dmg_arrow, 9, &s_sspain},          {mlbgobj, dmg_arrow, 10, &s_mlbgpain1},
        {assemblyobj, dmg_arrow, 9, &s_assemblypain}, {dogobj, dmg_arrow, 9, &s_grdchase1},
        {guardobj, dmg_gas, 9, &s_grdchokepain1},  {guardobj, dmg_gas, 10, &s_grdchokepain2},
        // Without a shock pain in its record the taser takes the plain pain.
        {guardobj, dmg_taser, 9, &s_grdpain},
    };
    for (const auto& c : cases) {
        objtype* ob = Aware(c.cls, c.hp);
        DamageActor(ob, 2, c.kind);
        EXPECT_EQ(ob->state, c.pain) << "class " << c.cls << " kind " << c.kind << " hp " << c.hp;
        RemoveObj(ob);
    }
}

TEST_F(Damage, GasNeitherWakesNorHurtsVisibly)
{
    objtype* guard = Actor(guardobj, 25);
    DamageActor(guard, 5, dmg_gas);
    EXPECT_EQ(guard->hitpoints, 15);
    EXPECT_FALSE(guard->flags & FL_ATTACKMODE);
    EXPECT_EQ(guard->state, GetStatePtr(StateId::s_grdstand));
    DamageActor(guard, 10, dmg_gas);
    EXPECT_EQ(guard->state, &s_grdchokedie1);
    EXPECT_FALSE(guard->flags & FL_SHOOTABLE);
}

TEST_F(Damage, TheCoinBossFeelsOnlyArrowsAndFlame)
{
    for (damagetype kind : {dmg_legrope, dmg_taser, dmg_gas, dmg_toxic, dmg_explode, dmg_sticky}) {
        objtype* druvek = Actor(druvekobj, 900);
        DamageActor(druvek, 40, kind);
        EXPECT_EQ(druvek->hitpoints, 900) << kind;
        // The hit still wakes him, as any hit but gas would.
        EXPECT_EQ(bool(druvek->flags & FL_ATTACKMODE), kind != dmg_gas) << kind;
        RemoveObj(druvek);
    }
    objtype* druvek = Aware(druvekobj, 900);
    DamageActor(druvek, 40, dmg_arrow);  // not caught
    EXPECT_EQ(druvek->hitpoints, 860);
    DamageActor(druvek, 40, dmg_flame);
    EXPECT_EQ(druvek->hitpoints, 820);
}

TEST_F(Damage, AHugeHitKillsInsteadOfWrapping)
{
    // 20000 doubled is 40000: subtracted in 16 bits it would leave 25 - 40000
    // wrapped to 25536 hit points.
    objtype* guard = Actor(guardobj, 25);
    DamageActor(guard, 20000, dmg_arrow);
    EXPECT_FALSE(guard->flags & FL_SHOOTABLE);
    EXPECT_EQ(guard->state, &s_grddie1);
    EXPECT_LE(guard->hitpoints, 0);
    // Nor does the largest hit there is.
    objtype* officer = Actor(officerobj, 80, 31, 30);
    DamageActor(officer, 0x7FFFFFFF, dmg_arrow);
    EXPECT_EQ(officer->state, &s_ofcdie1);
}

TEST_F(Damage, ADeathByClassWithPointsAndDrops)
{
    const struct {
        classtype cls;
        int dmgtype, chance;
        statetype* death;
        int points;
        int drop;  // item kind on the floor, -1 none
    } cases[] = {
        // 49 is the last chance of the pistol; the table never gives it, 48 it does.
        {guardobj, dmg_arrow, 48, &s_grddie1, 100, bo_enemypistol},
        {guardobj, dmg_arrow, 50, &s_grddie1, 100, bo_waterbottle},
        {guardobj, dmg_taser, 10, &s_grdshock1, 100, bo_enemypistol},
        {guardobj, dmg_gas, 10, &s_grdchokedie1, 100, bo_enemypistol},
        {guardobj, dmg_flame, 10, &s_flamedeath1, 100, bo_enemypistol},
        {officerobj, dmg_normal, 10, &s_ofcdie1, 400, bo_waterbottle},
        {mutantobj, dmg_normal, 10, &s_mutdie1, 700, bo_fexo},
        {ssobj, dmg_normal, 48, &s_ssdie1, 500, bo_enemymg},
        {ssobj, dmg_normal, 50, &s_ssdie1, 500, bo_fexo},
        {mlbgobj, dmg_taser, 10, &s_mlbgshock1, 500, bo_fexo},
        {dogobj, dmg_normal, 10, &s_dogdie1, 200, -1},
        {pigobj, dmg_arrow, 10, &s_pigdie1, 0, -1},
        {pigobj, dmg_explode, 10, &s_piggib1, 0, -1},
        {spectreobj, dmg_normal, 10, &s_spectredie1, 200, -1},
        {angelobj, dmg_normal, 10, &s_angeldie1, 5000, -1},
        {willobj, dmg_normal, 10, &s_willdie1, 5000, bo_key1},
        {tillockobj, dmg_normal, 10, &s_tillockdie1, 5000, bo_key1},
        {druvekobj, dmg_normal, 10, &s_druvekdie1, 5000, -1},
        {inertobj, dmg_normal, 10, GetStatePtr(StateId::s_grdstand), 0, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "class " << c.cls << " kind " << c.dmgtype << " chance " << c.chance);
        SetUp();
        objtype* ob = Actor(c.cls, 10);
        ob->healthMeterBarId = HealthMeter_NewBarEnemy(ob, 0, 0, 0, 1, 1);
        // It has walked half into the next tile, which it already owns.
        ob->x = Tiles(31.6);
        actorat[31][30] = ActorCell::Object(ob);
        rndindex = IndexForChance(c.chance);
        gamestate.score = 0;
        KillActor(ob, c.dmgtype);

        EXPECT_EQ(ob->state, c.death);
        EXPECT_EQ(gamestate.score, c.points);
        EXPECT_EQ(ob->tilex, 31);
        EXPECT_TRUE(esWorld.queryDeadEnemyInSpot(31, 30));
        EXPECT_FALSE(esWorld.queryDeadEnemyInSpot(30, 30));
        EXPECT_TRUE(actorat[30][30].isFree());
        EXPECT_TRUE(actorat[31][30].isFree());
        EXPECT_EQ(ob->flags & (FL_SHOOTABLE | FL_NEVERMARK), FL_NEVERMARK);
        EXPECT_EQ(gamestate.killcount, 1);
        EXPECT_EQ(ob->killdmgtype, c.dmgtype);
        EXPECT_EQ(ob->healthMeterBarId, 0);
        EXPECT_EQ(HealthMeter_NewBarEnemy(ob, 0, 0, 0, 1, 1), 1) << "the bar is free again";
        const statobj_t* drop = statat[31][30];
        if (c.drop < 0) {
            EXPECT_EQ(drop, nullptr);
        } else {
            ASSERT_NE(drop, nullptr);
            EXPECT_EQ(drop->itemnumber, c.drop);
            EXPECT_TRUE(drop->flags & FL_BONUS);
        }
        // Bodies of the classes that take weapons may be looted.
        EXPECT_EQ(bool(ob->flags & FL_WEAPONPICKUP), c.cls == guardobj || c.cls == ssobj);
    }
}

TEST_F(Damage, FlameOnAFloodedLevelIsPlainDamage)
{
    ffDataTopRight = 0x80;
    objtype* guard = Aware(guardobj, 5);
    DamageActor(guard, 10, dmg_flame);
    EXPECT_EQ(guard->state, &s_grddie1);
    EXPECT_EQ(guard->killdmgtype, dmg_normal);
    ffDataTopRight = 0;
    objtype* burning = Aware(guardobj, 5);
    DamageActor(burning, 10, dmg_flame);
    EXPECT_EQ(burning->state, &s_flamedeath1);
}

TEST_F(Damage, TheBurningDeathCarriesItsFlameLightToTheEnd)
{
    objtype* guard = Aware(guardobj, 5);
    guard->lightId = LT_SpawnLightPredef(guard->x, guard->y, LT_LIGHT_PREDEF_NONE);
    KillActor(guard, dmg_flame);
    ASSERT_EQ(guard->state, &s_flamedeath1);
    ASSERT_NE(guard->lightId, 0);
    EXPECT_EQ(playtest::LiveLights(), 1) << "the actor's own light gave way to the flame's";
    // 22 states of 6 tics; the light goes out as the last of them ends.
    tics = 1;
    int frames = 0;
    while (guard->state != &s_flamedeath23 && frames < 1000) {
        DoActor(guard);
        ++frames;
    }
    EXPECT_EQ(frames, 22 * 6);
    EXPECT_EQ(guard->lightId, 0);
    EXPECT_EQ(playtest::LiveLights(), 0);
    for (int i = 0; i < 100; ++i)
        DoActor(guard);
    EXPECT_EQ(guard->state, &s_flamedeath23);
}

TEST_F(Damage, SpecialDeaths)
{
    // A hostage killed on the assembly line fails the level as a death.
    objtype* hostage = Actor(assemblyobj, 5);
    KillActor(hostage, dmg_arrow);
    EXPECT_EQ(playstate, ex_died);
    EXPECT_EQ(killerobj, hostage);
    EXPECT_EQ(hostage->state, GetStatePtr(StateId::s_grdstand));

    // A trash can killed outright goes to its own damage handling only: its
    // bar, flags and the kill count stay as they were.
    objtype* can = Actor(trashcanobj, 0, 32, 30);
    can->tile = 228;
    can->healthMeterBarId = 3;
    gamestate.killcount = 0;
    KillActor(can, dmg_explode);
    EXPECT_EQ(can->healthMeterBarId, 3);
    EXPECT_TRUE(can->flags & FL_SHOOTABLE);
    EXPECT_FALSE(can->flags & FL_NEVERMARK);
    EXPECT_EQ(gamestate.killcount, 0);
    EXPECT_TRUE(esWorld.queryDeadEnemyInSpot(32, 30));
}

TEST_F(Damage, ADeathSetsOffTheStickyArrowsInTheActor)
{
    objtype* guard = Actor(guardobj, 5);
    const int index = int(guard - objlist);
    esWorld.objs[index].sticky.addOid(7);
    esWorld.objs[index].sticky.addOid(9);
    esWorld.objs[9].sticky.mode = ExtraState::StickyMode::remote;
    KillActor(guard, dmg_arrow);
    EXPECT_TRUE(esWorld.objs[7].sticky.detonate);
    EXPECT_TRUE(esWorld.objs[9].sticky.detonate);
    EXPECT_EQ(esWorld.objs[9].sticky.mode, ExtraState::StickyMode::remote);

    // None stuck: the record is made, empty; a class without stickies gets none.
    objtype* officer = Actor(officerobj, 5, 33, 30);
    KillActor(officer, dmg_arrow);
    ASSERT_EQ(esWorld.objs.count(int(officer - objlist)), 1u);
    EXPECT_TRUE(esWorld.objs[int(officer - objlist)].sticky.oids.empty());
    objtype* pig = Actor(pigobj, 5, 35, 30);
    KillActor(pig, dmg_arrow);
    EXPECT_EQ(esWorld.objs.count(int(pig - objlist)), 0u);
}

TEST_F(Damage, AGuardTakesADroppedPistolOnlyWithAClearShot)
{
    objtype* guard = Aware(guardobj, 25);
    statobj_t* pistol = PlaceItemType(bo_enemypistol, 30, 30);
    ASSERT_NE(pistol, nullptr);
    // A wall between him and the player: the pistol stays.
    tilemap[35][30] = 1;
    CheckItemPickup(guard);
    EXPECT_EQ(statat[30][30], pistol);
    EXPECT_EQ(guard->state, &s_grdchase1);

    tilemap[35][30] = 0;
    rndindex = 40;
    const int draw = [] {
        const int at = rndindex;
        const int v = US_RndT();
        rndindex = at;
        return v;
    }();
    CheckItemPickup(guard);
    EXPECT_EQ(statat[30][30], nullptr);
    EXPECT_EQ(pistol->shapenum, -1);
    EXPECT_EQ(guard->state, &s_grdpickpistol1);
    EXPECT_EQ(guard->dualShots, 4 + draw * 3 / 256);
    EXPECT_EQ(guard->dropWeaponStateId, s_grddroppistol1.id);

    // An officer walks over weapons; an SS takes only the machine gun.
    objtype* officer = Aware(officerobj, 80);
    PlaceItemType(bo_enemypistol, 30, 30);
    CheckItemPickup(officer);
    EXPECT_NE(statat[30][30], nullptr);
    objtype* ss = Aware(ssobj, 100);
    CheckItemPickup(ss);
    EXPECT_NE(statat[30][30], nullptr);
    RemoveStatic(30, 30, statat[30][30]);
    PlaceItemType(bo_enemymg, 30, 30);
    CheckItemPickup(ss);
    EXPECT_EQ(statat[30][30], nullptr);
    EXPECT_EQ(ss->state, &s_sspickmg1);
    EXPECT_EQ(ss->dropWeaponStateId, s_ssdropmg1.id);
}

// ---- Registry kinds ------------------------------------------------------------

int killHookCalls;
void OwnKill(objstruct*) { ++killHookCalls; }
bool Handled(objstruct*, int, int) { return true; }
bool TakesAll(objstruct*, unsigned char) { return true; }

TEST_F(Damage, RegistryHooksAndBaseClasses)
{
    constexpr int kCode = 701;
    AnyActor_t record{};
    anyactorseam::Set(kCode, &record);
    auto kind = [&] {
        objtype* ob = Actor(anyactorobj, 50);
        ob->tile = kCode;
        return ob;
    };

    // A base class lends its pain, death, points and pick-up rules.
    record.actorBaseObClass = guardobj;
    objtype* asGuard = kind();
    DamageActor(asGuard, 5, dmg_arrow);  // unaware: 10
    EXPECT_EQ(asGuard->hitpoints, 40);
    EXPECT_EQ(asGuard->state, &s_grdpain1);
    gamestate.score = 0;
    KillActor(asGuard, dmg_arrow);
    EXPECT_EQ(asGuard->state, &s_grddie1);
    EXPECT_EQ(gamestate.score, 100);

    // Hooks take their steps over; the class tables then run on the kind's
    // own class, which has none.
    record.actorKill = OwnKill;
    record.actorDamageActor = Handled;
    record.actorPickupItem = TakesAll;
    killHookCalls = 0;
    objtype* own = kind();
    DamageActor(own, 30, dmg_arrow);
    EXPECT_EQ(own->hitpoints, 50) << "handled by the hook";
    gamestate.score = 0;
    KillActor(own, dmg_arrow);
    EXPECT_EQ(killHookCalls, 1);
    EXPECT_EQ(gamestate.score, 0);
    EXPECT_EQ(own->state, GetStatePtr(StateId::s_grdstand));
    EXPECT_TRUE(PickupItem(own, bo_enemypistol));
    EXPECT_EQ(own->state, GetStatePtr(StateId::s_grdstand));

    anyactorseam::Set(kCode, nullptr);
}

} // namespace
