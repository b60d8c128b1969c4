// The numbers of every state record: the one place they are fixed.
// kept: saved games, level-start snapshots and dropped weapons store states by
// these numbers, and routines step to id + k, so each table's states are
// consecutive in the table's declared order and no number may move.
#pragma once

constexpr int STATEID_MAX = 1510;  // highest state number

// Numbers that name no state and stay empty in the index.
constexpr bool StateId_IsReserved(int id)
{
    return (id >= 78 && id <= 85) || (id >= 385 && id <= 422) || (id >= 552 && id <= 682)
        || (id >= 919 && id <= 920) || (id >= 933 && id <= 937);
}

namespace StateId {

// The play simulation's own states.
constexpr int s_removeobj = 1;
constexpr int s_dummyobj = 2;

// Player (the plain and attack states, the pinning drain).
constexpr int s_player = 808;
constexpr int s_attack = 809;
constexpr int s_playerdrain = 1382;
constexpr int s_playerpullarrow1 = 1383;  // .. 1385

// Base enemies: the pig's eatable corpse s_pigdead0 .. s_pigdead6.
constexpr int s_pigdead0 = 1146;

// Ninja 1232-1262 and 1294-1298, bow ninja 1263-1293.
constexpr int ninja_first = 1232;
constexpr int ninja_second_first = 1294;
constexpr int bowninja_first = 1263;

// The wooden barrel's projectile and the mutant's last shooting states.
constexpr int s_woodbarrelproj = 1304;
constexpr int s_woodbarrelprojani = 1305;
constexpr int s_mutshoot5 = 1306;
constexpr int s_mutshoot6 = 1307;

constexpr int veltranecontainer_first = 1312;  // .. 1318
constexpr int blinkinglights_first = 1319;     // .. 1333
constexpr int veltranesoldier_first = 1334;    // .. 1352
constexpr int spotlight_path = 1353;
constexpr int rocketsoldier_first = 1354;      // .. 1365
constexpr int missile_first = 1366;            // .. 1369
constexpr int drone_first = 1372;              // .. 1374

// The bow: seven tables of 15 states in weapon order 1-6, 8.
constexpr int bow_first = 1394;
constexpr int bow_table_size = 15;
constexpr int bow_last = 1498;
// First number of the bow table of weapon slot `weapon`; -1 for the slots
// without one (knife 0, detonator 7).
constexpr int BowTableBase(int weapon)
{
    return (weapon >= 1 && weapon <= 6) ? bow_first + bow_table_size * (weapon - 1)
        : weapon == 8                  ? bow_first + bow_table_size * 6
                                       : -1;
}

} // namespace StateId
