// Small operations on an object shared by the actors, the player and the
// renderer. They keep no state of their own.
#include "actors/tq_objutil.h"

#include "actors/tq_anyactor.h"
#include "play/tq_state.h"

using namespace vxlib;

Point2f Object_GetPos(const objstruct* ob) { return vec2f(ob->x / 65536.0, ob->y / 65536.0); }

Point3f Object_GetPos3(const objstruct* ob)
{
    return vec3f(ob->x / 65536.0, ob->y / 65536.0, (ob->heightoff / 65536.0 + 1) / 2);
}

Point2i Object_GetTilePos(const objstruct* ob) { return vec2i(ob->tilex, ob->tiley); }

bool Object_IsHobo(const objstruct* ob)
{
    return ob->obclass == anyactorobj && AnyActor_Get(ob->tile)->actorIsHobo;
}
