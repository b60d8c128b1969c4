// PLACEHOLDER: stand-ins for routines of modules not built yet. Each does
// the least its callers rely on; delete a row when its module lands.
#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "engine/tq_checksum.h"

#include "actors/tq_act2.h"
#include "play/state_ids.h"
#include "play/tq_act1.h"
#include "play/tq_autoplay.h"
#include "play/tq_gamestate.h"
#include "play/tq_maptables.h"
#include "play/tq_play.h"
#include "play/tq_state.h"
#include "play/tq_stateindex.h"
#include "player/tq_agent.h"
#include "render/tq_math.h"
#include "vxlib/vx_fixed.h"

