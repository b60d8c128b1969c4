// PLACEHOLDER: stand-ins for routines of modules not built yet. Each does
// the least its callers rely on; delete a row when its module lands.
#include "actors/tq_act2.h"
#include "engine/qe_us.h"
#include "engine/qe_vh.h"
#include "engine/qe_vl.h"
#include "engine/tq_config.h"
#include "engine/tq_view.h"
#include "lighting/lt_world.h"
#include "play/tq_act1.h"
#include "play/tq_game.h"
#include "play/tq_maptables.h"
#include "player/tq_agent.h"
#include "render/tq_draw.h"
#include "render/tq_full3dmode.h"
#include "render/tq_statshapes.h"

// PLACEHOLDER: the drone.
// PLACEHOLDER: flooded levels.

