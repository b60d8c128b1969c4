// What each plane-1 code does at level set-up. Data, not code: a row covers
// the codes lo..hi; `base + sign * code` is the row's number (a static type,
// a sky box, a fixed direction) and actors face `code - lo`.
#pragma once

#include <cstdint>

#include "actors/tq_act2.h"

namespace spawntable {

// Translates a plane-1 map code into an action for the level set-up, using a table fixed at
// compile time. Find searches kRows from the top and returns the row whose range holds the code,
// carrying the action, the terms of its number, the difficulty gate and the enemy. The rows come
// from S for statics, A for other actions and VANTOR_RUNS for enemies that have one run of codes
// per difficulty. Nothing here computes the number or tests the gate; that is left to the user of
// the row.
enum class Act : uint8_t {
    staticObj, rollSky, rollWorld, skyBox, player, pushWallMarker,
    veltraneContainer, veltraneSoldier, angel, stand, patrol, snoozeStand, deadGuard, enemyEntry,
    pigPatrol, ravelle, druvek, tillock, toxicPool, trashCan, metalBlock, portal, steelArrow,
    veltraneBatch, dayTime, nightTime, ninjaStand, ninjaPatrol, bowNinjaStand, bowNinjaPatrol,
    spotlight, rocketSoldier, nothing, blinkingLights,
};

// Difficulty a code needs: plain always, medium above 1, hard above 2.
enum class Gate : uint8_t { plain, medium, hard };

// Both ends of the range belong to the row. Where an action needs no enemy, the field merely holds
// en_guard.
struct Row {
    uint16_t lo, hi;
    Act act;
    // With sign 1 the number rises with the code, with -1 it falls, and with 0 it is base alone.
    // Codes 301..313 with base 300 and sign -1 give -1 down to -13.
    int32_t base, sign;
    Gate gate;
    enemy_t enemy;
};

// The default sign suits a run of consecutive types: S(26, 29, -23) gives 3 to 6. A single code
// with its own type passes sign 0, as code 24 does to get 246.
constexpr Row S(int lo, int hi, int base, int sign = 1)
{
    return Row{uint16_t(lo), uint16_t(hi), Act::staticObj, base, sign, Gate::plain, en_guard};
}
// The sign is fixed at 0, so base reaches the row's user unchanged, as in the pig rows numbered 0
// to 3. A row whose number must follow the code is written out as a Row, like the sky boxes
// 335..337, which give 1 to 3.
constexpr Row A(int lo, int hi, Act act, Gate gate = Gate::plain, enemy_t enemy = en_guard, int base = 0)
{
    return Row{uint16_t(lo), uint16_t(hi), act, base, 0, gate, enemy};
}
// An enemy's plain, medium and hard runs of four.
#define VANTOR_RUNS(act, enemy, p, m, h) \
    A(p, p + 3, act, Gate::plain, enemy), A(m, m + 3, act, Gate::medium, enemy), A(h, h + 3, act, Gate::hard, enemy)

// The ranges do not overlap, and new rows should keep to that: Find stops at the first match, so a
// later row would be hidden for the shared codes. Each start given to VANTOR_RUNS covers four
// codes, one per facing: 110 is a standing guard with facing 2, and 146 is the same guard at
// medium. The starts need not ascend; the ninja rows have their plain run highest.
constexpr Row kRows[] = {
    S(1, 6, 239),
    A(7, 7, Act::rollSky),
    A(14, 14, Act::skyBox, Gate::plain, en_guard, 0x0605),
    A(16, 16, Act::skyBox, Gate::plain, en_guard, 4),
    A(19, 22, Act::player),
    S(23, 23, -23), S(24, 24, 246, 0), S(25, 25, 247, 0), S(26, 29, -23), S(30, 30, 248, 0),
    S(31, 82, -23), S(83, 83, 249, 0), S(84, 84, 250, 0), S(85, 89, -23),
    A(98, 98, Act::pushWallMarker),
    A(100, 100, Act::veltraneContainer),
    A(101, 101, Act::veltraneSoldier, Gate::hard), A(102, 102, Act::veltraneSoldier, Gate::medium),
    A(103, 103, Act::veltraneSoldier),
    S(104, 104, 271, 0), S(106, 106, 251, 0),
    A(107, 107, Act::angel),
    VANTOR_RUNS(Act::stand, en_guard, 108, 144, 180),
    VANTOR_RUNS(Act::patrol, en_guard, 112, 148, 184),
    VANTOR_RUNS(Act::stand, en_officer, 116, 152, 188),
    VANTOR_RUNS(Act::patrol, en_officer, 120, 156, 192),
    A(124, 124, Act::deadGuard),
    VANTOR_RUNS(Act::stand, en_ss, 126, 162, 198),
    VANTOR_RUNS(Act::patrol, en_ss, 130, 166, 202),
    S(134, 134, 220, 0), S(135, 135, 221, 0),
    A(137, 137, Act::enemyEntry),
    VANTOR_RUNS(Act::patrol, en_dog, 138, 174, 210),
    S(142, 142, 252, 0), S(143, 143, 253, 0), S(160, 160, 272, 0), S(161, 161, 254, 0), S(172, 172, 255, 0),
    S(170, 170, 218, 0), S(171, 171, 219, 0),
    A(173, 173, Act::pigPatrol, Gate::plain, en_pig, 0), A(267, 267, Act::pigPatrol, Gate::plain, en_pig, 1),
    A(269, 269, Act::pigPatrol, Gate::plain, en_pig, 2), A(270, 270, Act::pigPatrol, Gate::plain, en_pig, 3),
    S(178, 178, 273, 0), S(179, 179, 274, 0),
    A(196, 196, Act::ravelle),
    S(206, 209, 8),
    A(214, 214, Act::druvek),
    VANTOR_RUNS(Act::stand, en_mutant, 216, 234, 252),
    VANTOR_RUNS(Act::patrol, en_mutant, 220, 238, 256),
    S(224, 227, 43),
    A(228, 232, Act::trashCan), A(492, 493, Act::trashCan), A(498, 499, Act::trashCan),
    A(233, 233, Act::metalBlock),
    A(242, 249, Act::portal), A(395, 402, Act::portal), A(494, 497, Act::portal),
    A(250, 250, Act::steelArrow),
    S(260, 266, -193), S(268, 268, -193), S(271, 298, -193),
    S(299, 299, 229, 0),
    A(300, 300, Act::veltraneBatch),
    S(301, 313, 300, -1),
    VANTOR_RUNS(Act::stand, en_mlbg, 314, 350, 386),
    VANTOR_RUNS(Act::patrol, en_mlbg, 318, 354, 390),
    A(322, 322, Act::snoozeStand, Gate::plain, en_guard), A(323, 323, Act::snoozeStand, Gate::plain, en_ss),
    S(324, 324, 256, 0), S(325, 325, 257, 0), S(330, 330, 258, 0),
    A(331, 331, Act::dayTime), A(332, 332, Act::nightTime),
    Row{335, 337, Act::skyBox, -334, 1, Gate::plain, en_guard},
    A(340, 340, Act::rollWorld),
    S(344, 349, -85),
    VANTOR_RUNS(Act::ninjaStand, en_guard, 366, 362, 358),
    VANTOR_RUNS(Act::ninjaPatrol, en_guard, 378, 374, 370),
    S(383, 383, 265, 0), S(384, 384, 266, 0),
    A(394, 394, Act::tillock),
    S(403, 432, 389, -1), S(437, 447, 389, -1), S(451, 491, 389, -1),
    A(433, 436, Act::spotlight),
    A(448, 448, Act::rocketSoldier, Gate::hard), A(449, 449, Act::rocketSoldier, Gate::medium),
    A(450, 450, Act::rocketSoldier),
    S(500, 503, -290),
    A(511, 511, Act::nothing),
    A(512, 512, Act::toxicPool),
    VANTOR_RUNS(Act::bowNinjaStand, en_guard, 522, 518, 514),
    VANTOR_RUNS(Act::bowNinjaPatrol, en_guard, 534, 530, 526),
    A(538, 538, Act::blinkingLights),
};
#undef VANTOR_RUNS

// The row of a code, or null for a code the table leaves to the registry
// and the light definitions.
constexpr const Row* Find(int code)
{
    // The code stays an int, so a negative or very large one matches nothing instead of wrapping
    // into a range.
    for (const Row& r : kRows)
        if (code >= r.lo && code <= r.hi)
            return &r;
    // Codes in the gaps, such as 8 or 99, end here, so the result must be tested before use. A
    // pointer that is returned refers to the constant table and stays valid.
    return nullptr;
}

} // namespace spawntable
