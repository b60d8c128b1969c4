// Enumerations shared by the play simulation, the player and the actors.
// Values are fixed: saved games and tables are indexed by them.
#pragma once

#include <cstdint>

// Runs counterclockwise from east in steps of 45 degrees, so north (2) is 90 degrees. The push
// walls' di_ values start at north and run clockwise; the two sets cannot be mixed.
enum dirtype : int32_t {
    east, northeast, north, northwest, west, southwest, south, southeast,
    nodir
};

// gamestate.difficulty
enum gamedifficulty : int16_t { gd_baby, gd_easy, gd_medium, gd_hard };

// wp_none is -1 and must be ruled out before indexing; wp_max (9) is the number of real weapons.
enum weapontype : int32_t {
    wp_none = -1,
    wp_knife, wp_pistol, wp_machinegun, wp_chaingun, wp_miniskelbin,
    wp_dartgun, wp_stickyarrow, wp_remote, wp_dronearrow,
    wp_max
};

// Zeroed memory reads as dmg_normal, not as dmg_none, which is 7.
enum damagetype : int32_t {
    dmg_normal, dmg_arrow, dmg_legrope, dmg_taser, dmg_gas, dmg_toxic,
    dmg_flame, dmg_none, dmg_explode, dmg_sticky, dmg_max
};

// A new class belongs just before maxobj, so that existing values stay put.
enum classtype : int32_t {
    nothing, playerobj, inertobj, guardobj, officerobj, ssobj, mlbgobj,
    dogobj, pigobj, trashcanobj, portalobj, metalblockobj, anyactorobj,
    bossobj, quellinobj, fakeobj, mechagrauvikobj, mutantobj, needleobj,
    fireobj, hollanobj, ghostobj, realgrauvikobj, haldisobj, tobrinobj,
    fatobj, rocketobj, spectreobj, angelobj, transobj, uberobj, willobj,
    deathobj, hrocketobj, gasballobj, taserringobj, legropeobj, skelbinobj,
    empobj, trashcanlidobj, sparkobj, ravelleobj, druvekobj, tillockobj,
    corvaneobj, enemyentryobj, assemblyobj, ninjaobj, bowninjaobj,
    veltranecontobj, veltranesoldierobj, rocketsoldierobj, missileobj,
    droneobj, arrowobj, sabrecarrowobj,
    maxobj
};
