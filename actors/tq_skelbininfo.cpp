// The arrow variants, row for row: arrow, rose, triple, fire, dart, sticky, drone.
#include "actors/tq_skelbin.h"

namespace {
constexpr soundnames kNone = HITWALLSND;  // sound 0: never played
}

const skelbininfo_t skelbininfo[SkelbinProjVariant::max] = {
    // start, break, sticky, hitRadius, damage min/max, standing, ground, ceiling, start height,
    // attack, reveal, hit, break, sticky sound, breakOnHitActor, dmgtype, makeNoise, hasPhys, drag,
    // gravity, switch, shoot sound, flight sound, light, spawns, spread, sticky, surfaceBreak
    {&s_arrow, &s_skelbinbreak1, nullptr, 0x9000, 45, 75, 100, 0xCCCC, 0xCCCC, -0x1999,
     0x2000, 0x4000, SKELBINHITSND, SKELBINBREAKSND, kNone, false, dmg_arrow, true, false, 0.0,
     0.0, true, ATKPISTOLSND, SKELBINFLIGHTSND, LT_LIGHT_PREDEF_NONE, 1, 0, false, nullptr},
    {&s_rosearrow, &s_rosearrowexpl1, nullptr, 0x9000, 45, 75, 100, 0xCCCC, 0xCCCC, -0x1999,
     0x2000, 0x4000, SKELBINHITSND, kNone, kNone, true, dmg_arrow, true, false, 0.0,
     0.0, true, ATKMACHINEGUNSND, SKELBINFLIGHTSND, LT_LIGHT_PREDEF_NONE, 1, 0, false, nullptr},
    {&s_arrow, &s_skelbinbreak1, nullptr, 0x6000, 45, 65, 80, 0xE666, 0xB333, -0x1999,
     0x2000, 0x4000, MINISKELBINHITSND, MINISKELBINBREAKSND, kNone, false, dmg_arrow, true, false, 0.0,
     0.0, true, ATKMINISKELBINSND, SKELBINFLIGHTSND, LT_LIGHT_PREDEF_NONE, 3, 8, false, nullptr},
    {&s_firearrow, &s_skelbinbreak1, nullptr, 0x9000, 45, 75, 100, 0xCCCC, 0xCCCC, -0x1999,
     0x2000, 0x4000, SKELBINHITSND, SKELBINBREAKSND, kNone, false, dmg_flame, true, false, 0.0,
     0.0, true, ATKGATLINGSND, SKELBINFLIGHTSND, LT_LIGHT_PREDEF_SMALL, 1, 0, false, nullptr},
    {&s_arrowgas, &s_dartcloud1, nullptr, 0x9000, 25, 45, 0, 0xCCCC, 0xCCCC, 0,
     0x3000, 0x4000, kNone, DARTBREAKSND, kNone, true, dmg_gas, false, true, -0.5,
     -1.0, false, ATKDARTGUNSND, DARTFLIGHTSND, LT_LIGHT_PREDEF_NONE, 1, 0, false, nullptr},
    {&s_stickyarrow, &s_rosearrowexpl1, &s_stickyarrowstuck, 0x9000, 0, 0, 0, 0xCCCC, 0xCCCC, 0,
     0x3000, 0x4000, SKELBINHITSND, SKELBINBREAKSND, STICKYHITSND, true, dmg_none, false, true, -0.5,
     -2.0, false, ATKSTICKYARROWSND, SKELBINFLIGHTSND, LT_LIGHT_PREDEF_NONE, 1, 0, true, nullptr},
    {&s_dronearrow, nullptr, nullptr, 0x9000, 0, 0, 0, 0xCCCC, 0xCCCC, 0,
     0x3000, 0x4000, SKELBINHITSND, SKELBINBREAKSND, kNone, true, dmg_none, false, true, -0.5,
     -2.0, false, ATKDRONEARROWSND, SKELBINFLIGHTSND, LT_LIGHT_PREDEF_NONE, 1, 0, false,
     DroneProjectile_SurfaceBreak},
};
