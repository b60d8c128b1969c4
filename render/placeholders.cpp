// PLACEHOLDER: stand-ins for routines of modules not built yet. Each does
// the least its callers rely on; delete a row when its module lands.
#include "actors/tq_act2.h"
#include "actors/tq_drone.h"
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

// PLACEHOLDER: flooded levels and the drone.
bool SunkFloor::statObjIsFree(int) { return false; }
double SunkFloor::computeSineHeight(vxlib::Point2f) { return 0; }
double SunkFloor::computeObjectHeight(const objstruct*) { return 0; }
bool Drone::checkType(const objstruct* ob) { return ob && ob->obclass == droneobj; }
vxlib::Point2f Drone::viewPos(const objstruct*) { return vxlib::vec2f(0, 0); }
vxlib::Xform Drone::viewingXform(const objstruct*, double) { return vxlib::Xform(); }

