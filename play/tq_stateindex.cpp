#include "play/tq_stateindex.h"

#include "engine/tq_quit.h"

namespace {

// Zero before any dynamic initialisation runs, so registrations from any
// unit's static initialisers land safely whatever the order.
statetype* stateptrs[STATEID_MAX + 1];

} // namespace

statetype* GetStatePtr(int id)
{
    if (id < 0 || id > STATEID_MAX)
        return nullptr;
    return stateptrs[id];
}

void StateIndex_Register(statetype& state)
{
    int id = state.id;
    if (id <= 0 || id > STATEID_MAX || StateId_IsReserved(id))
        Quit("StateIndex_Register: bad state id %d", id);
    if (stateptrs[id] && stateptrs[id] != &state)
        Quit("StateIndex_Register: state id %d used twice", id);
    stateptrs[id] = &state;
}

// The play simulation's own states.
STATEINDEX_REGISTER(s_removeobj, s_dummyobj);
