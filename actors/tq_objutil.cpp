// Small operations on an object shared by the actors, the player and the
// renderer. They keep no state of their own.
#include "actors/tq_objutil.h"

#include <cmath>
#include <cstdlib>

#include "actors/tq_anyactor.h"
#include "engine/qe_sd_digi.h"
#include "engine/tq_view.h"
#include "lighting/lt_lights.h"
#include "play/tq_possound.h"
#include "play/tq_state.h"
#include "vxlib/vx_fixed.h"

using namespace vxlib;

Point2f Object_GetPos(const objstruct* ob) { return vec2f(ob->x / 65536.0, ob->y / 65536.0); }

Point3f Object_GetPos3(const objstruct* ob)
{
    return vec3f(ob->x / 65536.0, ob->y / 65536.0, (ob->heightoff / 65536.0 + 1) / 2);
}

Point2i Object_GetTilePos(const objstruct* ob) { return vec2i(ob->tilex, ob->tiley); }

void Object_SetPos(objstruct* ob, Point2f p)
{
    ob->x = fixed(std::lround(p.v[0] * 65536));
    ob->y = fixed(std::lround(p.v[1] * 65536));
    ob->tilex = word(ob->x >> 16);
    ob->tiley = word(ob->y >> 16);
}

void Object_SetPoint3(objstruct* ob, Point3f p)
{
    ob->x = fixed(std::lround(p.v[0] * 65536));
    ob->y = fixed(std::lround(p.v[1] * 65536));
    ob->heightoff = fixed(std::lround((p.v[2] * 2 - 1) * 65536));
}

void Object_SetPos3(objstruct* ob, Point3f p)
{
    Object_SetPoint3(ob, p);
    ob->tilex = word(ob->x >> 16);
    ob->tiley = word(ob->y >> 16);
}

int Object_GetShapeNum(const objstruct* ob) { return ob->state->shapenum; }

void Object_RefreshLightPos(objstruct* ob)
{
    if (ob->lightId == 0)
        return;
    if (LT_Light_t* light = LT_GetLightById(ob->lightId)) {
        light->state.cfg.x = ob->x;
        light->state.cfg.y = ob->y;
        LT_RefreshLightRegion(light);
    }
}

void Object_StopSoundPosChannel(objstruct* ob)
{
    if (ob->soundPosChannel > 0) {
        SD_StopChannel(ob->soundPosChannel - 1);
        ob->soundPosChannel = 0;
    }
    ClearObjectSoundLoc(static_cast<int>(ob - objlist) + 1);
}

int32_t Object_DistSq(const objstruct* a, const objstruct* b)
{
    const fixed dx = a->x - b->x, dy = a->y - b->y;
    return fixedpt_mul(dx, dx) + fixedpt_mul(dy, dy);
}

bool Object_InSquareRadius(const objstruct* a, const objstruct* b, int32_t r)
{
    return std::abs(a->x - b->x) < r && std::abs(a->y - b->y) < r;
}

int Object_AngleTo(const objstruct* ob, const objstruct* target)
{
    const Point2f d = vec_sub(Object_GetPos(target), Object_GetPos(ob));
    // NOTE: north is -y; the difference is taken the other way round rather
    // than negated, so that straight west (a zero difference) is +0 and 180.
    const double north = ob->y / 65536.0 - target->y / 65536.0;
    float a = static_cast<float>(std::atan2(north, d.v[0]));
    if (a < 0)
        a = static_cast<float>(a + 6.283185314);
    // NOTE: should a turn a hair below zero round up to a whole circle, that
    // is 0, not 360, which the angle tables do not have.
    return static_cast<int>(a / 6.283185314 * 360) % 360;
}

objstruct* Object_ProjShooter(const objstruct* ob)
{
    const int num = ob->projShooter;
    if (num <= 0 || num > MAXACTORS || objlist[num - 1].id == 0)
        return nullptr;  // none, or its slot is free again
    return &objlist[num - 1];
}

bool Object_InShootDelta(const objstruct* ob) { return std::abs(ob->viewx - centerx) < shootdelta; }

bool Object_IsHobo(const objstruct* ob)
{
    return ob->obclass == anyactorobj && AnyActor_Get(ob->tile)->actorIsHobo;
}
