// The class records, the per-direction table and the hit points of the
// enemy kinds: data, read-only once the program runs.
#include "actors/tq_act2.h"

#include <cmath>

#include "play/tq_act1.h"

using DamageType::Mask;
using DamageType::maskTwo;

namespace {

// The soldier kinds: gas pains and the gas and fire death sounds.
constexpr objclassinfo_t Soldier(statetype* chase, statetype* choke1, statetype* choke2, bool pickup)
{
    objclassinfo_t r;
    r.chaseState = chase;
    r.chokePain1State = choke1;
    r.chokePain2State = choke2;
    r.chokeDeathSnd = GASDEATHSND;
    r.flameDeathSnd = FLAMEDEATHSND;
    r.canPickupItem = pickup;
    r.allowSticky = r.triggersSticky = true;
    return r;
}

// A class that sticky arrows hold on to.
constexpr objclassinfo_t Sticky(Mask resist, Mask immune, bool triggers)
{
    objclassinfo_t r;
    r.resistDmgTypes = resist;
    r.immuneDmgTypes = immune;
    r.allowSticky = true;
    r.triggersSticky = triggers;
    return r;
}

// Projectiles: they face their own angle and leave for the cinematic view.
constexpr objclassinfo_t Thrown()
{
    objclassinfo_t r;
    r.anyAngle = r.cinematicViewRemoves = true;
    return r;
}

constexpr std::array<objclassinfo_t, maxobj> ClassInfos()
{
    const Mask gas(dmg_gas), gasAndSticky = maskTwo(dmg_gas, dmg_sticky);
    std::array<objclassinfo_t, maxobj> t{};
    t[guardobj] = Soldier(&s_grdchase1, &s_grdchokepain1, &s_grdchokepain2, true);
    t[officerobj] = Soldier(&s_ofcchase1, &s_ofcchokepain1, &s_ofcchokepain2, false);
    t[ssobj] = Soldier(&s_sschase1, &s_sschokepain1, &s_sschokepain2, true);
    t[mlbgobj] = Soldier(&s_mlbgchase1, &s_mlbgchokepain1, &s_mlbgchokepain2, false);
    t[dogobj] = Sticky(Mask(), gas, true);
    t[dogobj].chaseState = &s_dogchase1;
    t[pigobj].chaseState = &s_pigchase1;
    t[mutantobj] = Soldier(&s_mutchase1, &s_mutchokepain1, &s_mutchokepain2, false);
    t[needleobj].cinematicViewRemoves = true;
    t[rocketobj] = t[hrocketobj] = t[gasballobj] = Thrown();
    t[angelobj] = Sticky(gas, gas, true);
    t[transobj] = t[uberobj] = t[willobj] = Sticky(gasAndSticky, Mask(), false);
    t[deathobj] = Sticky(Mask(), Mask(), false);
    t[skelbinobj] = t[arrowobj] = t[sabrecarrowobj] = Thrown();
    t[ravelleobj] = Sticky(gasAndSticky, gas, true);
    t[druvekobj] = t[tillockobj] = Sticky(gasAndSticky, Mask(), false);
    for (classtype c : {corvaneobj, missileobj, droneobj})
        t[c].anyAngle = true;
    t[ninjaobj] = Soldier(&Ninja::s_chase1, &Ninja::s_pain, &Ninja::s_pain1, false);
    t[bowninjaobj] = Soldier(&BowNinja::s_chase1, &BowNinja::s_pain, &BowNinja::s_pain1, false);
    t[veltranecontobj] = Sticky(Mask(), Mask(), false);
    for (classtype c : {veltranesoldierobj, rocketsoldierobj}) {
        t[c] = Sticky(Mask(), Mask(), true);
        t[c].canPickupItem = true;
    }
    t[veltranesoldierobj].chaseState = &VeltraneSoldier::s_chase1;
    t[rocketsoldierobj].chaseState = &RocketSoldier::s_chase1;
    return t;
}

} // namespace

constinit const std::array<objclassinfo_t, maxobj> objclassinfos = ClassInfos();

const objclassinfo_t* Object_ClassInfo(objstruct* ob) { return AnyActor_GetObjClassInfo(ob); }

int Damage::distReduction(int damage, double dist)
{
    // NOTE: written as "not above 1" so that a distance that is no number
    // leaves the damage whole.
    if (damage <= 0 || !(dist > 1.0))
        return damage;
    const int reduced = int(damage / dist);
    return reduced == 0 ? 1 : reduced;
}

// Diagonals fall to the cardinal direction counter-clockwise before them.
const dirtypeinfo_t dirtypeinfos[9] = {
    {vxlib::vec2(1, 0), di_east},    // east
    {vxlib::vec2(1, -1), di_east},   // northeast
    {vxlib::vec2(0, -1), di_north},  // north
    {vxlib::vec2(-1, -1), di_north}, // northwest
    {vxlib::vec2(-1, 0), di_west},   // west
    {vxlib::vec2(-1, 1), di_west},   // southwest
    {vxlib::vec2(0, 1), di_south},   // south
    {vxlib::vec2(1, 1), di_south},   // southeast
    {vxlib::vec2(0, 0), di_north},   // nodir
};

// Rows by difficulty, columns by enemy_t; kinds no spawn reads keep 0.
const int16_t starthitpoints[4][en_max] = {
    // guard ofc  ss mlbg dog  pig  can port blk any boss q fake grv  mut  torvy..fat    spectre angel trans uber will death rav  druvek tillock ninja bow cont soldier
    {25, 80, 100, 100, 25, 25, 0, 0, 0, 0, 0, 0, 0, 0, 100, 0, 0, 0, 0, 0, 0, 0, 0, 150, 500, 550, 950, 750, 400, 850, 950, 80, 60, 200, 200},
    {25, 80, 100, 100, 25, 25, 0, 0, 0, 0, 0, 0, 0, 0, 100, 0, 0, 0, 0, 0, 0, 0, 0, 175, 600, 600, 1050, 800, 450, 950, 1050, 80, 60, 200, 225},
    {25, 80, 100, 100, 25, 25, 0, 0, 0, 0, 0, 0, 0, 0, 100, 0, 0, 0, 0, 0, 0, 0, 0, 200, 650, 700, 1150, 900, 600, 1550, 1550, 80, 60, 200, 250},
    {25, 80, 100, 100, 25, 25, 0, 0, 0, 0, 0, 0, 0, 0, 100, 0, 0, 0, 0, 0, 0, 0, 0, 225, 700, 750, 1300, 950, 900, 2400, 2400, 80, 60, 200, 275},
};
