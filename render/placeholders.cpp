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

// PLACEHOLDER: lighting frame cycle; no lightmap refinement yet.
int LT_frameid = 0;
void LT_InitFrame() {}

// PLACEHOLDER: face lightmaps. Every face is drawn at full light through
// the same path until the lighting world's surfaces are read here.
vxlib::RasterTexture Full3DMode::getLightmapTexture(vxlib::Point2i, lighting::SurfFace::e, byte*& shadetable,
                                                    vxlib::Point2f)
{
    static byte fullLight[8 * 8] = {};
    if (fullLight[0] == 0)
        for (byte& b : fullLight)
            b = 255;
    shadetable = nullptr;
    return vxlib::RasterTexture(fullLight, 8, 8);
}

// PLACEHOLDER: push wall, object and weapon faces.
void Full3DMode::getPushwallFaces() {}
void Full3DMode::getObjectFaces() {}
void Full3DMode::getPlayerWeaponFaces() {}

// PLACEHOLDER: static-object shapes and pickups in view.
void StatBonusPickup(statobj_t*) {}
int AnimatedStatObjShapeNum(statobj_t*, int shapenum) { return shapenum; }

// PLACEHOLDER: weapon overlay, messages, debug preview.
void DrawPlayerWeapon() {}
void HUD_CheckSwitch() {}
void DrawMessage() {}
void PreviewScaleds() {}
int previewmode = 0;

// PLACEHOLDER: boss timer and health bars.
void LedDraw() {}
void HealthMeter_Draw() {}

// PLACEHOLDER: flooded levels and the drone.
bool SunkFloor::statObjIsFree(int) { return false; }
double SunkFloor::computeSineHeight(vxlib::Point2f) { return 0; }
bool Drone::checkType(const objstruct*) { return false; }
vxlib::Point2f Drone::viewPos(const objstruct*) { return vxlib::vec2f(0, 0); }
vxlib::Xform Drone::viewingXform(const objstruct*, double) { return vxlib::Xform(); }

// PLACEHOLDER: the border colour the configuration will set.
byte bordercol = 127;
