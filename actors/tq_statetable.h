// State tables written as data: each table is an X-macro of rows
//   name, rotate, sprite, tics, think, action, next, flags
// expanded once to declare, once to define and once to register its states.
// kept: the numbers come from state_ids.h, so a row may move in its table
// but a state's number never does.
#pragma once

#include "play/state_ids.h"
#include "play/tq_state.h"
#include "play/tq_stateindex.h"

#define STATE_DECLARE(name, rotate, sprite, tics, think, action, next, flags) extern statetype name;
#define STATE_DEFINE(name, rotate, sprite, tics, think, action, next, flags) \
    statetype name = {StateId::name, rotate, sprite, tics, think, action, &next, flags, nullptr, 0.0, nullptr};
#define STATE_REGISTER(name, rotate, sprite, tics, think, action, next, flags) StateIndex_Register(name);
// A row whose state has no successor: the object is removed when it ends.
#define STATE_DEFINE_LAST(name, rotate, sprite, tics, think, action, flags) \
    statetype name = {StateId::name, rotate, sprite, tics, think, action, nullptr, flags, nullptr, 0.0, nullptr};

// A chase cycle: six states of 10, 3, 8, 10, 3 and 8 tics on the walking
// pictures w1, w1, w2, w3, w3, w4, with the chase think on the long ones.
#define CHASE_CYCLE(X, k, rotate, w1, w2, w3, w4, chase)                             \
    X(s_##k##chase1, rotate, w1, 10, chase, nullptr, s_##k##chase1s, 0)              \
    X(s_##k##chase1s, rotate, w1, 3, nullptr, nullptr, s_##k##chase2, 0)             \
    X(s_##k##chase2, rotate, w2, 8, chase, nullptr, s_##k##chase3, 0)                \
    X(s_##k##chase3, rotate, w3, 10, chase, nullptr, s_##k##chase3s, 0)              \
    X(s_##k##chase3s, rotate, w3, 3, nullptr, nullptr, s_##k##chase4, 0)             \
    X(s_##k##chase4, rotate, w4, 8, chase, nullptr, s_##k##chase1, 0)

// The bosses' chase, unrotated; state prefix k, sprite prefix K.
#define BOSS_CHASE(X, k, K, chase) \
    CHASE_CYCLE(X, k, 0, SPR_##K##_W1, SPR_##K##_W2, SPR_##K##_W3, SPR_##K##_W4, chase)

// A boss standing until it sees the player, then its chase.
#define BOSS_STAND_AND_CHASE(X, k, K, chase)                                        \
    X(s_##k##stand, 0, SPR_##K##_W1, 0, T_Stand, nullptr, s_##k##stand, 0)          \
    BOSS_CHASE(X, k, K, chase)

// Declares and defines every state of a table and registers them all.
#define STATE_TABLE(TABLE)                                                          \
    TABLE(STATE_DECLARE)                                                            \
    TABLE(STATE_DEFINE)                                                             \
    STATE_TABLE_REGISTER(TABLE)

// Registers every state of a table during static initialisation.
#define STATE_TABLE_REGISTER(TABLE)                                                 \
    namespace {                                                                     \
    struct TABLE##_Index {                                                          \
        TABLE##_Index() { TABLE(STATE_REGISTER) }                                   \
    } TABLE##_index;                                                                \
    }
