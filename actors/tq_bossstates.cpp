// The base bosses' tables the registry's kinds borrow: the will boss whole,
// and the dying states of the death, uber and trans bosses. Data, row for row:
//   name, rotate, sprite, tics, think, action, next, flags
#include "actors/tq_act2.h"
#include "actors/tq_projectile.h"
#include "actors/tq_statetable.h"
#include "engine/tq_sprites.h"

// s_willdie2 is retimed by SpawnWill for the digitised speech.
#define WILL_STATES(X)                                                                   \
    X(s_willstand, 0, SPR_WILL_W1, 0, T_Stand, nullptr, s_willstand, 0)                  \
    BOSS_CHASE(X, will, WILL, T_Chase)                                                   \
    X(s_willdeathcam, 0, SPR_WILL_W1, 1, nullptr, nullptr, s_willdie1, 0)                \
    X(s_willdie1, 0, SPR_WILL_W1, 1, nullptr, A_DeathScream, s_willdie2, 0)              \
    X(s_willdie2, 0, SPR_WILL_W1, 10, nullptr, nullptr, s_willdie3, 0)                   \
    X(s_willdie3, 0, SPR_WILL_DIE1, 10, nullptr, nullptr, s_willdie4, 0)                 \
    X(s_willdie4, 0, SPR_WILL_DIE2, 10, nullptr, nullptr, s_willdie5, 0)                 \
    X(s_willdie5, 0, SPR_WILL_DIE3, 10, nullptr, nullptr, s_willdie6, 0)                 \
    X(s_willdie6, 0, SPR_WILL_DEAD, 20, nullptr, nullptr, s_willdie6, 0)                 \
    X(s_willshoot1, 0, SPR_WILL_SHOOT1, 30, nullptr, nullptr, s_willshoot2, 0)           \
    X(s_willshoot2, 0, SPR_WILL_SHOOT2, 10, nullptr, nullptr, s_willshoot3, 0)           \
    X(s_willshoot3, 0, SPR_WILL_SHOOT3, 10, nullptr, T_Launch, s_willshoot4, 0)          \
    X(s_willshoot4, 0, SPR_WILL_SHOOT4, 10, nullptr, nullptr, s_willshoot5, 0)           \
    X(s_willshoot5, 0, SPR_WILL_SHOOT3, 10, nullptr, T_Launch, s_willshoot6, 0)          \
    X(s_willshoot6, 0, SPR_WILL_SHOOT4, 10, nullptr, nullptr, s_willchase1, 0)

// The scream belongs to the 1-tic first row alone, so it is not repeated. Seven rows of 10 tics
// follow, 71 in all before the corpse. Sprite numbers trail the state numbers by two: s_deathdie3
// shows SPR_DEATH_DIE1. The last row has 0 tics and names itself, so the body stays on its dead
// frame.
#define DEATH_DYING_STATES(X)                                                            \
    X(s_deathdie1, 0, SPR_DEATH_W1, 1, nullptr, A_DeathScream, s_deathdie2, 0)           \
    X(s_deathdie2, 0, SPR_DEATH_W1, 10, nullptr, nullptr, s_deathdie3, 0)                \
    X(s_deathdie3, 0, SPR_DEATH_DIE1, 10, nullptr, nullptr, s_deathdie4, 0)              \
    X(s_deathdie4, 0, SPR_DEATH_DIE2, 10, nullptr, nullptr, s_deathdie5, 0)              \
    X(s_deathdie5, 0, SPR_DEATH_DIE3, 10, nullptr, nullptr, s_deathdie6, 0)              \
    X(s_deathdie6, 0, SPR_DEATH_DIE4, 10, nullptr, nullptr, s_deathdie7, 0)              \
    X(s_deathdie7, 0, SPR_DEATH_DIE5, 10, nullptr, nullptr, s_deathdie8, 0)              \
    X(s_deathdie8, 0, SPR_DEATH_DIE6, 10, nullptr, nullptr, s_deathdie9, 0)              \
    X(s_deathdie9, 0, SPR_DEATH_DEAD, 0, nullptr, nullptr, s_deathdie9, 0)

// Dying starts at s_uberdie0, not s_uberdie1: two 1-tic rows keep the walking frame, the first of
// them with the scream, and then four frames of 15 tics lead to the corpse, 62 tics in all.
// Entering at s_uberdie1 would skip the scream.
#define UBER_DYING_STATES(X)                                                             \
    X(s_uberdie0, 0, SPR_UBER_W1, 1, nullptr, A_DeathScream, s_uberdie01, 0)             \
    X(s_uberdie01, 0, SPR_UBER_W1, 1, nullptr, nullptr, s_uberdie1, 0)                   \
    X(s_uberdie1, 0, SPR_UBER_DIE1, 15, nullptr, nullptr, s_uberdie2, 0)                 \
    X(s_uberdie2, 0, SPR_UBER_DIE2, 15, nullptr, nullptr, s_uberdie3, 0)                 \
    X(s_uberdie3, 0, SPR_UBER_DIE3, 15, nullptr, nullptr, s_uberdie4, 0)                 \
    X(s_uberdie4, 0, SPR_UBER_DIE4, 15, nullptr, nullptr, s_uberdie5, 0)                 \
    X(s_uberdie5, 0, SPR_UBER_DEAD, 0, nullptr, nullptr, s_uberdie5, 0)

// The same shape as the uber boss's rows with one falling frame fewer, so the corpse comes after 1
// + 1 + 3 * 15 = 47 tics. Kinds that borrow these rows share their timing and sprites, so a change
// here shows in all of them.
#define TRANS_DYING_STATES(X)                                                            \
    X(s_transdie0, 0, SPR_TRANS_W1, 1, nullptr, A_DeathScream, s_transdie01, 0)          \
    X(s_transdie01, 0, SPR_TRANS_W1, 1, nullptr, nullptr, s_transdie1, 0)                \
    X(s_transdie1, 0, SPR_TRANS_DIE1, 15, nullptr, nullptr, s_transdie2, 0)              \
    X(s_transdie2, 0, SPR_TRANS_DIE2, 15, nullptr, nullptr, s_transdie3, 0)              \
    X(s_transdie3, 0, SPR_TRANS_DIE3, 15, nullptr, nullptr, s_transdie4, 0)              \
    X(s_transdie4, 0, SPR_TRANS_DEAD, 0, nullptr, nullptr, s_transdie4, 0)

// Each list receives the same X, so one expansion covers all four bosses in this order. A new list
// has to be added here as well, or its rows are never expanded.
#define BOSS_STATES(X) WILL_STATES(X) DEATH_DYING_STATES(X) UBER_DYING_STATES(X) TRANS_DYING_STATES(X)

// Rows name states further down, as s_deathdie1 does s_deathdie2, so the states must be declared
// before any is defined. The names are used from other files too: Brassick enters the will rows at
// s_willchase1, s_willshoot1 and s_willdie1, and his defence returns to s_willchase1s, so renaming
// or retiming a will row affects him as well. One will attack runs 30 + 5 * 10 = 80 tics and calls
// T_Launch twice, from s_willshoot3 and s_willshoot5.
STATE_TABLE(BOSS_STATES)
