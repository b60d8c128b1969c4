// The actor registry: one record per registered kind, found by the map code
// an object was spawned from. Built once at start-up, read-only in play;
// objects keep only their code, so saved games need nothing of it.
// Hot path: AnyActor_Get runs in every common routine for every actor; it
// is a range test and two table reads.
#include "actors/tq_anyactor.h"

#include <array>

#include "actors/tq_registrykinds.h"
#include "engine/tq_quit.h"

namespace {

using DamageType::Mask;
using DamageType::maskTwo;

// Index 0 is the empty record; 1-13 the static records; 14-22 the templates;
// the rest stay empty, and tests borrow from them.
constexpr int kFirstTemplate = 14;
constexpr int kFirstSpare = 23;

AnyActor_t m_table[ANYACTOR_MAXRECORDS];
byte m_tileToTableIndex[ANYACTOR_MAXTILES];
// The record read for each index: its own entry, unless a test lent one.
constinit std::array<const AnyActor_t*, ANYACTOR_MAXRECORDS> m_records = [] {
    std::array<const AnyActor_t*, ANYACTOR_MAXRECORDS> r{};
    for (int i = 0; i < ANYACTOR_MAXRECORDS; ++i)
        r[i] = &m_table[i];
    return r;
}();
// The code each borrowed index stands for (0: not lent), and the index that
// code had before.
int m_lentCode[ANYACTOR_MAXRECORDS];
byte m_lentFrom[ANYACTOR_MAXRECORDS];

AnyActor_t Kind(const char* name, classtype base)
{
    AnyActor_t r{};
    r.name = name;
    r.actorBaseObClass = base;
    return r;
}

objclassinfo_t Info(Mask resist, bool triggersSticky)
{
    objclassinfo_t info;
    info.resistDmgTypes = resist;
    info.allowSticky = true;
    info.triggersSticky = triggersSticky;
    return info;
}

AnyActor_t Brassick()
{
    AnyActor_t r = Kind("Brassick", willobj);
    r.actorLaunch = Brassick_Launch;
    r.actorDoAttackState = Brassick_DoAttackState;
    r.actorSpawn = Brassick_Spawn;
    r.actorKill = Brassick_Kill;
    r.actorDamageActor = Brassick_DamageActor;
    r.actorDoChaseState = Brassick_DoChaseState;
    r.objClassInfo = Info(maskTwo(dmg_gas, dmg_sticky), false);
    return r;
}

// The street characters and sleepers: a state and a spawn each.
AnyActor_t Street(const char* name, statetype* (*states)(), void (*spawn)(int, int), const char* alias,
                  int sprOffset, bool sleeper)
{
    AnyActor_t r = Kind(name, nothing);
    r.actorStates = states;
    r.actorSpawn = spawn;
    r.actorLogFileAlias = alias;
    r.actorSprOffset = sprOffset;
    r.actorIsHobo = sleeper;
    return r;
}

AnyActor_t Ombrel()
{
    AnyActor_t r = Kind("Ombrel", uberobj);
    r.actorDeathScream = Ombrel_DeathScream;
    r.actorDoAttackState = Ombrel_DoAttackState;
    r.actorSpawn = Ombrel_Spawn;
    r.actorDoChaseState = Ombrel_DoChaseState;
    r.objClassInfo = Info(maskTwo(dmg_gas, dmg_sticky), true);
    return r;
}

AnyActor_t GravmudSpawn()
{
    AnyActor_t r = Kind("Gravmud spawn", deathobj);
    r.actorDeathScream = GravmudSpawn_DeathScream;
    r.actorDoAttackState = GravmudSpawn_DoAttackState;
    r.actorBiteTakeDamage = GravmudSpawn_BiteTakeDamage;
    r.actorSpawn = GravmudSpawn_Spawn;
    r.actorKill = GravmudSpawn_Kill;
    r.actorDoChaseState = GravmudSpawn_DoChaseState;
    r.actorNewHealthBar = GravmudSpawn_NewHealthBar;
    r.objClassInfo = Info(Mask(), true);
    r.objClassInfo.biteSnd = GRAVMUDSPAWNBITESND;
    return r;
}

AnyActor_t CarBoss()
{
    AnyActor_t r = Kind("car boss", transobj);
    r.actorDoAttackState = CarBoss_DoAttackState;
    r.actorSpawn = CarBoss_Spawn;
    r.actorDoChaseState = CarBoss_DoChaseState;
    r.actorNewHealthBar = CarBoss_NewHealthBar;
    r.objClassInfo = Info(Mask(dmg_gas), false);
    return r;
}

AnyActor_t ChopperBoss()
{
    AnyActor_t r = Kind("chopper boss", deathobj);
    r.actorDeathScream = ChopperBoss_DeathScream;
    r.actorDoAttackState = ChopperBoss_DoAttackState;
    r.actorSpawn = ChopperBoss_Spawn;
    r.actorKill = ChopperBoss_Kill;
    r.actorDoChaseState = ChopperBoss_DoChaseState;
    r.actorNewHealthBar = ChopperBoss_NewHealthBar;
    r.objClassInfo = Info(Mask(dmg_gas), false);
    return r;
}

struct StaticRecord {
    AnyActor_Tile_s tile;
    AnyActor_t record;
};

// Built here at start-up, not by static initialisation: the hooks live in
// other files, whose own initialisation order is not ours to rely on.
std::array<StaticRecord, kFirstTemplate> StaticRecords()
{
    AnyActor_t none = Kind("none", nothing);
    return {{
        {ANYACTOR_TILE_NONE, none},
        {ANYACTOR_TILE_BRASSICK, Brassick()},
        {ANYACTOR_TILE_GHOOKER, Street("green hooker", Hooker_States, Hooker_Spawn, "ghooker", 0, false)},
        {ANYACTOR_TILE_RHOOKER, Street("red hooker", Hooker_States, Hooker_Spawn, "rhooker", 7, false)},
        {ANYACTOR_TILE_CONARTIST, Street("con artist", ConArtist_States, ConArtist_Spawn, "conartist", 0, false)},
        {ANYACTOR_TILE_GPIMP, Street("green pimp", Pimp_States, Pimp_Spawn, "pimp", 0, false)},
        {ANYACTOR_TILE_SLEEPHOBO, Street("sleep hobo", SleepHobo_States, SleepHobo_Spawn, nullptr, 0, true)},
        {ANYACTOR_TILE_RPIMP, Street("red pimp", Pimp_States, Pimp_Spawn, "pimp", -1, false)},
        {ANYACTOR_TILE_BENCHHOBO, Street("bench hobo", BenchHobo_States, BenchHobo_Spawn, nullptr, 0, true)},
        {ANYACTOR_TILE_BENCHGRD, Street("bench grd", BenchGrd_States, BenchGrd_Spawn, nullptr, 0, true)},
        {ANYACTOR_TILE_OMBREL, Ombrel()},
        {ANYACTOR_TILE_GRAVMUDSPAWN, GravmudSpawn()},
        {ANYACTOR_TILE_CARBOSS, CarBoss()},
        {ANYACTOR_TILE_CHOPPERBOSS, ChopperBoss()},
    }};
}

bool InRange(int tile)
{
    return tile >= 1 && tile < ANYACTOR_MAXTILES;
}

// Copies a template into the next index and enters it under `tile`.
void Enter(int& next, const AnyActor_t& record, int tile)
{
    m_table[next] = record;
    if (InRange(tile))
        m_tileToTableIndex[tile] = byte(next);
    ++next;
}

} // namespace

void AnyActor_Init()
{
    for (int i = 0; i < ANYACTOR_MAXRECORDS; ++i) {
        m_table[i] = AnyActor_t{};
        m_records[i] = &m_table[i];
        m_lentCode[i] = 0;
    }
    for (byte& index : m_tileToTableIndex)
        index = 0;

    const auto records = StaticRecords();
    for (int i = 0; i < kFirstTemplate; ++i) {
        m_table[i] = records[i].record;
        m_tileToTableIndex[records[i].tile] = byte(i);
    }
    int next = kFirstTemplate;
    Enter(next, Grendahl_GetAnyActor(), ANYACTOR_TILE_GRENDAHL);
    const AnyActor_t bed = GuardBed_GetAnyActor();
    Enter(next, bed, bed.tile);
    for (int code : {327, 328, 329}) {
        const AnyActor_t truck = GuardTruck_GetAnyActor(code);
        Enter(next, truck, truck.tile);
    }
    for (int code : {338, 339, 382, 385}) {
        const AnyActor_t barrel = TinBarrel_GetAnyActor(code);
        Enter(next, barrel, barrel.tile);
    }
}

bool AnyActor_IsReg(int tile)
{
    return InRange(tile) && m_tileToTableIndex[tile] != 0;
}

const AnyActor_t* AnyActor_Get(int tile)
{
    return m_records[InRange(tile) ? m_tileToTableIndex[tile] : 0];
}

const objclassinfo_t* AnyActor_GetObjClassInfo(objstruct* ob)
{
    if (ob->obclass < 0 || ob->obclass >= maxobj)
        Quit("ob->obclass >= 0 && ob->obclass < maxobj");
    if (ob->obclass == anyactorobj)
        return &AnyActor_Get(ob->tile)->objClassInfo;
    return &objclassinfos[ob->obclass];
}

void anyactorseam::Set(int code, const AnyActor_t* record)
{
    if (!InRange(code))
        return;
    int lent = 0;
    for (int i = kFirstSpare; i < ANYACTOR_MAXRECORDS && !lent; ++i)
        if (m_lentCode[i] == code)
            lent = i;
    if (!record) {
        if (lent) {
            m_tileToTableIndex[code] = m_lentFrom[lent];
            m_records[lent] = &m_table[lent];
            m_lentCode[lent] = 0;
        }
        return;
    }
    for (int i = kFirstSpare; i < ANYACTOR_MAXRECORDS && !lent; ++i)
        if (m_lentCode[i] == 0)
            lent = i;
    if (!lent)
        Quit("anyactorseam::Set: no spare record for code %d", code);
    if (m_lentCode[lent] != code) {
        m_lentCode[lent] = code;
        m_lentFrom[lent] = m_tileToTableIndex[code];
    }
    m_records[lent] = record;
    m_tileToTableIndex[code] = byte(lent);
}
