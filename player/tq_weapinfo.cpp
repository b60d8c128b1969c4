/*
 * Holds the fixed numbers for each weapon, which the ammunition, weapon-change and status-bar code
 * looks up by slot.
 */
#include "player/tq_weapinfo.h"

#include "engine/gfx_chunks.h"

namespace V = SkelbinProjVariant;

// Row order must match weapontype, since the slot number is the index. The pistol's item brings 6
// rounds, capped at 99 under the starting limit. The zeros of the knife and the remote make
// GiveAmmo return at once.
const weaponinfo_t weapinfo[9] = {
    // xmlName, fullheal, ammobelt, limits 1/2/3, hud_pic, item ammo, shootsnd, weaponscale, ammo?, bow?, variant
    {"knife", 0, 0, 0, 0, 0, KNIFEPIC, 0, ATKKNIFESND, 401, false, false, V::arrow},
    {"pistol", 25, 25, 99, 125, 150, GUNPIC, 6, ATKPISTOLSND, 408, true, true, V::arrow},
    {"machinegun", 25, 25, 60, 80, 99, MACHINEGUNPIC, 6, ATKMACHINEGUNSND, 413, true, true, V::roseArrow},
    {"chaingun", 25, 15, 50, 80, 99, GATLINGGUNPIC, 12, ATKGATLINGSND, 1283, true, true, V::fireArrow},
    {"miniskelbin", 35, 35, 80, 90, 99, MINISKELBINPIC, 8, ATKMINISKELBINSND, 1287, true, true, V::tripleArrow},
    {"dartgun", 8, 5, 20, 30, 40, DARTGUNPIC, 3, ATKDARTGUNSND, 418, true, true, V::dart},
    {"stickyarrow", 8, 5, 20, 30, 40, EMPGUNPIC, 6, ATKSTICKYARROWSND, 1624, true, true, V::stickyArrow},
    {"remote", 0, 0, 0, 0, 0, DETONATORPIC, 0, ATKREMOTESND, 1573, false, false, V::arrow},
    {"dronearrow", 8, 5, 20, 30, 40, DRONEARROWPIC, 6, ATKDRONEARROWSND, 1696, true, true, V::droneArrow},
};
