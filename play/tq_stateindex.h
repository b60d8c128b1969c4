// The state index: state numbers (saved games, dropped weapons, id + k steps)
// back to state records.
#pragma once

#include "play/state_ids.h"
#include "play/tq_state.h"

// The state numbered `id`; null for 0, for numbers that name no state and
// for any number outside 0..STATEID_MAX (a damaged saved game).
statetype* GetStatePtr(int id);

// Puts a state record into the index at its own `id`. Every state table
// registers its records during static initialisation (STATEINDEX_REGISTER).
// A number outside the index, in a reserved range, or already taken by
// another record stops the program.
void StateIndex_Register(statetype& state);

struct StateIndexRegistrar {
    template <typename... S>
    explicit StateIndexRegistrar(S&... states)
    {
        (StateIndex_Register(states), ...);
    }
};

#define STATEINDEX_CAT2(a, b) a##b
#define STATEINDEX_CAT(a, b) STATEINDEX_CAT2(a, b)
// STATEINDEX_REGISTER(s_grdstand, s_grdpath1, ...) at namespace scope.
#define STATEINDEX_REGISTER(...) \
    static StateIndexRegistrar STATEINDEX_CAT(stateindex_reg_, __LINE__)(__VA_ARGS__)
