// The state tables of the seven base enemy kinds: guard, officer, ss, mlbg,
// mutant, dog and pig. Data, row for row: each row is
//   name, rotate, sprite, tics, think, action, next, flags
// kept: saved games and the id + k steps name states by number, and the
// numbers come from state_ids.h, so a row may move here but not there.
#include "actors/tq_act2.h"
#include "actors/tq_statetable.h"
#include "engine/tq_sprites.h"

namespace {
// Goes in the last column, flags. In this file it marks the shooting rows, the weapon bursts and
// the guard's first pain, which all have rotate 0 as well. Rotate 0 does not imply it: the falls,
// the bodies and the dog's jump have rotate 0 and flags 0, so set the two columns separately.
constexpr int32_t kAny = int32_t(FL_ANYANGLE);  // drawn the same from every side
}

// Stand, patrol, chase, gas pain and gas death: the groups every walking
// kind shares, with its state prefix k, sprite prefix K and chase think.
#define WALKER_GROUPS(X, k, K, chase)                                                    \
    X(s_##k##stand, 1, SPR_##K##_S_1, 0, T_Stand, nullptr, s_##k##stand, 0)              \
    PATH_GROUP(X, k, K)                                                                  \
    CHASE_GROUP(X, k, K, chase)                                                          \
    X(s_##k##chokepain1, 2, SPR_##K##_PAIN_1, 10, nullptr, nullptr, s_##k##chase1, 0)    \
    X(s_##k##chokepain2, 2, SPR_##K##_PAIN_2, 10, nullptr, nullptr, s_##k##chase1, 0)    \
    X(s_##k##chokedie1, 0, SPR_##K##_PAIN_1, 20, nullptr, A_DeathScream, s_##k##chokedie2, 0) \
    X(s_##k##chokedie2, 0, SPR_##K##_PAIN_2, 20, nullptr, nullptr, s_##k##chokedie3, 0)  \
    X(s_##k##chokedie3, 0, SPR_##K##_DIE_1, 20, nullptr, nullptr, s_##k##chokedie4, 0)   \
    X(s_##k##chokedie4, 0, SPR_##K##_DIE_2, 20, nullptr, nullptr, s_##k##chokedie5, 0)   \
    X(s_##k##chokedie5, 0, SPR_##K##_DIE_3, 20, nullptr, nullptr, s_##k##chokedie6, 0)   \
    X(s_##k##chokedie6, 0, SPR_##K##_DEAD, 0, T_Rise, nullptr, s_##k##chokedie6, 0)

// Builds the four walking sprite names here and hands CHASE_CYCLE the bare prefix k for the state
// names. With dog and DOG the sprites are SPR_DOG_W1_1 to SPR_DOG_W4_1, the same pictures the
// patrol uses. The think is a parameter because the walkers chase with T_Chase and the animals
// with T_DogChase. The cycle has to supply s_<k>chase1, since pains, shots and wakings all name it
// as their next state.
#define CHASE_GROUP(X, k, K, chase) \
    CHASE_CYCLE(X, k, 1, SPR_##K##_W1_1, SPR_##K##_W2_1, SPR_##K##_W3_1, SPR_##K##_W4_1, chase)

// One round of the patrol lasts 20 + 5 + 15 + 20 + 5 + 15 = 80 tics and closes on path1. The two
// rows ending in s repeat the picture before them but have no think, so T_Path is absent for 10 of
// the 80 tics. Giving them a think, or changing their tics, alters how far a patroller gets in a
// round as well as how the walk looks. No row leads out of the loop; a patroller leaves it only
// when code sets another state.
#define PATH_GROUP(X, k, K)                                                              \
    X(s_##k##path1, 1, SPR_##K##_W1_1, 20, T_Path, nullptr, s_##k##path1s, 0)            \
    X(s_##k##path1s, 1, SPR_##K##_W1_1, 5, nullptr, nullptr, s_##k##path2, 0)            \
    X(s_##k##path2, 1, SPR_##K##_W2_1, 15, T_Path, nullptr, s_##k##path3, 0)             \
    X(s_##k##path3, 1, SPR_##K##_W3_1, 20, T_Path, nullptr, s_##k##path3s, 0)            \
    X(s_##k##path3s, 1, SPR_##K##_W3_1, 5, nullptr, nullptr, s_##k##path4, 0)            \
    X(s_##k##path4, 1, SPR_##K##_W4_1, 15, T_Path, nullptr, s_##k##path1, 0)

// The animals patrol and chase, but never stand.
#define ANIMAL_PATH(X, k, K)                                                             \
    PATH_GROUP(X, k, K)                                                                  \
    CHASE_GROUP(X, k, K, T_DogChase)

// Two pains of rotation mode 2, back to the chase.
#define PAINS(X, k, K, tics)                                                             \
    X(s_##k##pain, 2, SPR_##K##_PAIN_1, tics, nullptr, nullptr, s_##k##chase1, 0)        \
    X(s_##k##pain1, 2, SPR_##K##_PAIN_2, tics, nullptr, nullptr, s_##k##chase1, 0)

// Falling in three pictures of `tics` each, the scream as the first ends.
#define FALL(X, k, K, tics, last)                                                        \
    X(s_##k##die1, 0, SPR_##K##_DIE_1, tics, nullptr, A_DeathScream, s_##k##die2, 0)     \
    X(s_##k##die2, 0, SPR_##K##_DIE_2, tics, nullptr, nullptr, s_##k##die3, 0)           \
    X(s_##k##die3, 0, SPR_##K##_DIE_3, tics, nullptr, nullptr, last, 0)

// The fall, then the body for ever.
#define DEATH_OF_FOUR(X, k, K, tics)                                                     \
    FALL(X, k, K, tics, s_##k##die4)                                                     \
    X(s_##k##die4, 0, SPR_##K##_DEAD, 0, T_Rise, nullptr, s_##k##die4, 0)

// The fall, a pause on the floor, then the body for ever.
#define DEATH_OF_FIVE(X, k, K, tics)                                                     \
    FALL(X, k, K, tics, s_##k##die4)                                                     \
    X(s_##k##die4, 0, SPR_##K##_DIE_3, tics, nullptr, nullptr, s_##k##die5, 0)           \
    X(s_##k##die5, 0, SPR_##K##_DEAD, 0, T_Rise, nullptr, s_##k##die5, 0)

// The two pains are written out because PAINS would give the first one rotate 2 and no flag, while
// the guard's first pain has rotate 0 and kAny. An attack is three rows of 20 tics with a single
// T_Shoot on the middle one. The two snooze rows point at each other, so a sleeper stays there
// until code moves it to s_grdwake1; five rows of 8 tics, 40 in all, then lead to the chase. In
// both weapon groups the two burst rows also loop on each other, every 12 tics with one
// T_DualShoot, so the drop rows are reached only when code enters them.
#define GUARD_STATES(X)                                                                  \
    WALKER_GROUPS(X, grd, GRD, T_Chase)                                                  \
    X(s_grdpain, 0, SPR_GRD_PAIN_1, 10, nullptr, nullptr, s_grdchase1, kAny)             \
    X(s_grdpain1, 2, SPR_GRD_PAIN_2, 10, nullptr, nullptr, s_grdchase1, 0)               \
    X(s_grdshoot1, 0, SPR_GRD_SHOOT1, 20, nullptr, nullptr, s_grdshoot2, kAny)           \
    X(s_grdshoot2, 0, SPR_GRD_SHOOT2, 20, nullptr, T_Shoot, s_grdshoot3, kAny)           \
    X(s_grdshoot3, 0, SPR_GRD_SHOOT3, 20, nullptr, nullptr, s_grdchase1, kAny)           \
    DEATH_OF_FOUR(X, grd, GRD, 15)                                                       \
    X(s_grdsnooze1, 1, SPR_GRD_S_1, 40, T_Stand, nullptr, s_grdsnooze2, 0)               \
    X(s_grdsnooze2, 1, SPR_GRD_S_1, 40, T_Stand, nullptr, s_grdsnooze1, 0)               \
    X(s_grdwake1, 1, SPR_GRD_S_1, 8, nullptr, nullptr, s_grdwake2, 0)                    \
    X(s_grdwake2, 0, SPR_GRD_PAIN_1, 8, nullptr, nullptr, s_grdwake3, 0)                 \
    X(s_grdwake3, 1, SPR_GRD_S_1, 8, nullptr, nullptr, s_grdwake4, 0)                    \
    X(s_grdwake4, 0, SPR_GRD_PAIN_2, 8, nullptr, nullptr, s_grdwake5, 0)                 \
    X(s_grdwake5, 1, SPR_GRD_S_1, 8, nullptr, nullptr, s_grdchase1, 0)                   \
    WEAPON_PICKUP(X, grd, GRD, pickpistol, dualpistolatk, droppistol)                    \
    WEAPON_PICKUP(X, grd, GRD, pickmg, pistolmgatk, dropmg)

// Bending down for a weapon, the burst with it until the shots run out,
// and letting it fall again.
#define WEAPON_PICKUP(X, k, K, pick, atk, drop)                                          \
    X(s_##k##pick##1, 1, SPR_##K##_S_1, 8, nullptr, nullptr, s_##k##pick##2, 0)          \
    X(s_##k##pick##2, 0, SPR_##K##_DIE_1, 8, nullptr, nullptr, s_##k##pick##3, 0)        \
    X(s_##k##pick##3, 0, SPR_##K##_DIE_1, 8, nullptr, nullptr, s_##k##pick##4, 0)        \
    X(s_##k##pick##4, 1, SPR_##K##_S_1, 8, nullptr, nullptr, s_##k##atk##1, 0)           \
    X(s_##k##atk##1, 0, SPR_##K##_SHOOT2, 6, nullptr, T_DualShoot, s_##k##atk##2, kAny)  \
    X(s_##k##atk##2, 0, SPR_##K##_SHOOT3, 6, nullptr, nullptr, s_##k##atk##1, kAny)      \
    X(s_##k##drop##1, 0, SPR_##K##_DIE_1, 8, nullptr, nullptr, s_##k##drop##2, 0)        \
    X(s_##k##drop##2, 1, SPR_##K##_S_1, 8, nullptr, nullptr, s_##k##chase1, 0)

// Three shots in one attack: T_Shoot sits on rows 2, 4 and 6, which puts the shots 12 tics apart,
// and the whole attack takes 12 + 6 * 6 = 48 tics. The fall has four timed rows of 11 tics, so the
// lasting body appears after 44. There are no weapon rows, which agrees with the officer's class
// record, where canPickupItem is false.
#define OFFICER_STATES(X)                                                                \
    WALKER_GROUPS(X, ofc, OFC, T_Chase)                                                  \
    PAINS(X, ofc, OFC, 10)                                                               \
    X(s_ofcshoot1, 0, SPR_OFC_SHOOT1, 12, nullptr, nullptr, s_ofcshoot2, kAny)           \
    X(s_ofcshoot2, 0, SPR_OFC_SHOOT2, 6, nullptr, T_Shoot, s_ofcshoot3, kAny)            \
    X(s_ofcshoot3, 0, SPR_OFC_SHOOT3, 6, nullptr, nullptr, s_ofcshoot4, kAny)            \
    X(s_ofcshoot4, 0, SPR_OFC_SHOOT2, 6, nullptr, T_Shoot, s_ofcshoot5, kAny)            \
    X(s_ofcshoot5, 0, SPR_OFC_SHOOT3, 6, nullptr, nullptr, s_ofcshoot6, kAny)            \
    X(s_ofcshoot6, 0, SPR_OFC_SHOOT2, 6, nullptr, T_Shoot, s_ofcshoot7, kAny)            \
    X(s_ofcshoot7, 0, SPR_OFC_SHOOT3, 6, nullptr, nullptr, s_ofcchase1, kAny)            \
    DEATH_OF_FIVE(X, ofc, OFC, 11)

// The ss and the mlbg: four shots, the sprites after the first two
// alternating between the flash and the aim.
#define BURST_OF_FOUR(X, k, K)                                                           \
    X(s_##k##shoot1, 0, SPR_##K##_SHOOT1, 20, nullptr, nullptr, s_##k##shoot2, kAny)     \
    X(s_##k##shoot2, 0, SPR_##K##_SHOOT2, 20, nullptr, T_Shoot, s_##k##shoot3, kAny)     \
    X(s_##k##shoot3, 0, SPR_##K##_SHOOT3, 10, nullptr, nullptr, s_##k##shoot4, kAny)     \
    X(s_##k##shoot4, 0, SPR_##K##_SHOOT2, 10, nullptr, T_Shoot, s_##k##shoot5, kAny)     \
    X(s_##k##shoot5, 0, SPR_##K##_SHOOT3, 10, nullptr, nullptr, s_##k##shoot6, kAny)     \
    X(s_##k##shoot6, 0, SPR_##K##_SHOOT2, 10, nullptr, T_Shoot, s_##k##shoot7, kAny)     \
    X(s_##k##shoot7, 0, SPR_##K##_SHOOT3, 10, nullptr, nullptr, s_##k##shoot8, kAny)     \
    X(s_##k##shoot8, 0, SPR_##K##_SHOOT2, 10, nullptr, T_Shoot, s_##k##shoot9, kAny)     \
    X(s_##k##shoot9, 0, SPR_##K##_SHOOT3, 10, nullptr, nullptr, s_##k##chase1, kAny)     \
    PAINS(X, k, K, 10)                                                                   \
    DEATH_OF_FOUR(X, k, K, 15)

// BURST_OF_FOUR already brings the pains and the death along with the shots, so adding PAINS or
// DEATH_OF_FOUR here would define the same states twice. The burst takes 20 + 20 + 7 * 10 = 110
// tics, with T_Shoot on rows 2, 4, 6 and 8. Waking is shorter than the guard's, three rows of 8
// tics or 24 in all. The pick and drop names match the guard's, but the ss prefix keeps the states
// apart.
#define SS_STATES(X)                                                                     \
    WALKER_GROUPS(X, ss, SS, T_Chase)                                                    \
    BURST_OF_FOUR(X, ss, SS)                                                             \
    X(s_sssnooze1, 1, SPR_SS_S_1, 40, T_Stand, nullptr, s_sssnooze2, 0)                  \
    X(s_sssnooze2, 1, SPR_SS_S_1, 40, T_Stand, nullptr, s_sssnooze1, 0)                  \
    X(s_sswake1, 1, SPR_SS_S_1, 8, nullptr, nullptr, s_sswake2, 0)                       \
    X(s_sswake2, 0, SPR_SS_PAIN_1, 8, nullptr, nullptr, s_sswake3, 0)                    \
    X(s_sswake3, 1, SPR_SS_S_1, 8, nullptr, nullptr, s_sschase1, 0)                      \
    WEAPON_PICKUP(X, ss, SS, pickmg, dualmgatk, dropmg)

// Shares the burst, pains and death of the ss with the same tics, so a change of timing in
// BURST_OF_FOUR reaches both kinds. It has no snooze, wake or weapon rows, so code that puts an
// actor to sleep or hands it a weapon has no state to enter for this kind.
#define MLBG_STATES(X)                                                                   \
    WALKER_GROUPS(X, mlbg, MLBG, T_Chase)                                                \
    BURST_OF_FOUR(X, mlbg, MLBG)

// There is no aiming row: T_Shoot is already on the first row, and again on the third and fifth,
// so the attack fires three times in 16 + 5 * 8 = 56 tics. The pains last 20 tics, twice those of
// the other soldiers. The fall is the quickest of the base kinds, four timed rows of 7 tics, 28
// before the lasting body.
#define MUTANT_STATES(X)                                                                 \
    WALKER_GROUPS(X, mut, MUT, T_Chase)                                                  \
    PAINS(X, mut, MUT, 20)                                                               \
    X(s_mutshoot1, 0, SPR_MUT_SHOOT2, 16, nullptr, T_Shoot, s_mutshoot2, kAny)           \
    X(s_mutshoot2, 0, SPR_MUT_SHOOT1, 8, nullptr, nullptr, s_mutshoot3, kAny)            \
    X(s_mutshoot3, 0, SPR_MUT_SHOOT2, 8, nullptr, T_Shoot, s_mutshoot4, kAny)            \
    X(s_mutshoot4, 0, SPR_MUT_SHOOT3, 8, nullptr, nullptr, s_mutshoot5, kAny)            \
    X(s_mutshoot5, 0, SPR_MUT_SHOOT2, 8, nullptr, T_Shoot, s_mutshoot6, kAny)            \
    X(s_mutshoot6, 0, SPR_MUT_SHOOT3, 8, nullptr, nullptr, s_mutchase1, kAny)            \
    DEATH_OF_FIVE(X, mut, MUT, 7)

// No pain or gas rows exist for the dog; its class record is immune to gas and leaves both choke
// states null, so the gas routines have nothing to enter. The jump is five rows of 10 tics with
// one T_Bite, on the second, then back to the chase. The body is called s_dogdead instead of die4,
// which is why FALL takes the state after the fall as a parameter. It has 15 tics but names itself
// as next, so it still lasts for ever.
#define DOG_STATES(X)                                                                    \
    ANIMAL_PATH(X, dog, DOG)                                                             \
    X(s_dogjump1, 0, SPR_DOG_JUMP1, 10, nullptr, nullptr, s_dogjump2, 0)                 \
    X(s_dogjump2, 0, SPR_DOG_JUMP2, 10, nullptr, T_Bite, s_dogjump3, 0)                  \
    X(s_dogjump3, 0, SPR_DOG_JUMP3, 10, nullptr, nullptr, s_dogjump4, 0)                 \
    X(s_dogjump4, 0, SPR_DOG_JUMP1, 10, nullptr, nullptr, s_dogjump5, 0)                 \
    X(s_dogjump5, 0, SPR_DOG_W1_1, 10, nullptr, nullptr, s_dogchase1, 0)                 \
    FALL(X, dog, DOG, 15, s_dogdead)                                                     \
    X(s_dogdead, 0, SPR_DOG_DEAD, 15, T_Rise, nullptr, s_dogdead, 0)

// The pig's body is eaten from six times (T_PigDead steps to id + 1).
#define PIG_STATES(X)                                                                    \
    ANIMAL_PATH(X, pig, PIG)                                                             \
    FALL(X, pig, PIG, 15, s_pigdead)                                                     \
    X(s_pigdead, 0, SPR_PIG_DEAD, 15, nullptr, nullptr, s_pigdead0, 0)                   \
    X(s_piggib1, 0, SPR_PIG_GIB_1, 15, nullptr, A_DeathScream, s_piggib2, 0)             \
    X(s_piggib2, 0, SPR_PIG_GIB_2, 15, nullptr, nullptr, s_piggib3, 0)                   \
    X(s_piggib3, 0, SPR_PIG_GIB_3, 15, nullptr, nullptr, s_piggib4, 0)                   \
    X(s_piggib4, 0, SPR_PIG_GIB_4, 15, nullptr, nullptr, s_piggib5, 0)                   \
    X(s_piggib5, 0, SPR_PIG_GIB_5, 15, nullptr, nullptr, s_piggib6, 0)                   \
    X(s_piggib6, 0, SPR_PIG_GIB_5, 0, nullptr, nullptr, s_piggib6, 0)                    \
    X(s_pigdead0, 0, SPR_PIG_DEAD, 0, T_PigDead, nullptr, s_pigdead0, 0)                 \
    X(s_pigdead1, 0, SPR_PIG_EATEN_1, 0, T_PigDead, nullptr, s_pigdead1, 0)              \
    X(s_pigdead2, 0, SPR_PIG_EATEN_2, 0, T_PigDead, nullptr, s_pigdead2, 0)              \
    X(s_pigdead3, 0, SPR_PIG_EATEN_3, 0, T_PigDead, nullptr, s_pigdead3, 0)              \
    X(s_pigdead4, 0, SPR_PIG_EATEN_4, 0, T_PigDead, nullptr, s_pigdead4, 0)              \
    X(s_pigdead5, 0, SPR_PIG_EATEN_5, 0, T_PigDead, nullptr, s_pigdead5, 0)              \
    X(s_pigdead6, 0, SPR_PIG_EATEN_6, 0, nullptr, nullptr, s_pigdead6, 0)

// Each kind passes X down to its rows, so whatever macro arrives as X is applied once per state
// with the same eight arguments. A new kind's list has to be named here, or its states never enter
// the table.
#define BASE_STATES(X)                                                                   \
    GUARD_STATES(X) OFFICER_STATES(X) SS_STATES(X) MLBG_STATES(X) MUTANT_STATES(X)       \
    DOG_STATES(X) PIG_STATES(X)

// The macros above are expanded only at this line, which is why WALKER_GROUPS can use PATH_GROUP,
// and GUARD_STATES can use WEAPON_PICKUP, before those are defined. Every helper must therefore
// stand above this line. BASE_STATES is passed by name, without an argument, so that STATE_TABLE
// can choose the X it is applied to.
STATE_TABLE(BASE_STATES)
