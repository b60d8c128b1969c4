// PLACEHOLDER: stand-ins for routines of modules not built yet. Each does
// the least its callers rely on; delete a row when its module lands.
#include "actors/tq_act2.h"
#include "engine/tq_sprites.h"
#include "play/state_ids.h"
#include "play/tq_state.h"
#include "play/tq_stateindex.h"


// PLACEHOLDER: the state records of kinds not built yet. Each keeps its
// number; chases stand, attacks and pains return to the chase, deaths rest on
// the body. They wear the guard's pictures until their own tables and art exist.
#define PLACEHOLDER_STATE(name, id, rotate, sprite, tics, think, action, next) \
    statetype name = {id, rotate, sprite, tics, think, action, next, 0, nullptr, 0.0, nullptr}
#define PLACEHOLDER_HOLD(name, rotate, sprite) \
    PLACEHOLDER_STATE(name, StateId::name, rotate, sprite, 0, nullptr, nullptr, &name)
#define PLACEHOLDER_THEN(name, sprite, next) \
    PLACEHOLDER_STATE(name, StateId::name, 0, sprite, 10, nullptr, nullptr, &next)
// The taser's shock deaths of the soldier kinds.
PLACEHOLDER_HOLD(s_grdshock1, 0, SPR_GRD_DEAD);
PLACEHOLDER_HOLD(s_ofcshock1, 0, SPR_OFC_DEAD);
PLACEHOLDER_HOLD(s_ssshock1, 0, SPR_SS_DEAD);
PLACEHOLDER_HOLD(s_mlbgshock1, 0, SPR_MLBG_DEAD);
PLACEHOLDER_HOLD(s_mutshock1, 0, SPR_MUT_DEAD);
PLACEHOLDER_HOLD(s_spectrechase1, 1, SPR_GRD_W1_1);
// No number is known for the spectre's death, nor for three bosses' first
// attack states: they stay out of the index (id 0).
PLACEHOLDER_STATE(s_spectredie1, 0, 0, SPR_GRD_DEAD, 0, nullptr, nullptr, &s_spectredie1);
// The chases of three base bosses; their dying states exist.
PLACEHOLDER_HOLD(s_transchase1, 1, SPR_GRD_W1_1);
PLACEHOLDER_HOLD(s_uberchase1, 1, SPR_GRD_W1_1);
PLACEHOLDER_HOLD(s_deathchase1, 1, SPR_GRD_W1_1);
PLACEHOLDER_STATE(s_transshoot1, 0, 0, SPR_GRD_SHOOT1, 10, nullptr, nullptr, &s_transchase1);
PLACEHOLDER_STATE(s_ubershoot1, 0, 0, SPR_GRD_SHOOT1, 10, nullptr, nullptr, &s_uberchase1);
PLACEHOLDER_STATE(s_deathshoot1, 0, 0, SPR_GRD_SHOOT1, 10, nullptr, nullptr, &s_deathchase1);
PLACEHOLDER_THEN(s_assemblypain, SPR_GRD_PAIN_1, s_dummyobj);
static struct PlaceholderStateIndex {
    PlaceholderStateIndex()
    {
        StateIndexRegistrar(s_grdshock1, s_ofcshock1, s_ssshock1, s_mlbgshock1, s_mutshock1, s_spectrechase1,
                            s_transchase1, s_uberchase1, s_deathchase1, s_assemblypain);
    }
} placeholderStateIndex;
