#include "actors/tq_objutil.h"

#include "actors/tq_anyactor.h"
#include "play/tq_state.h"

vxlib::Point3f Object_GetPos3(const objstruct* ob)
{
    return vxlib::vec3f(ob->x / 65536.0, ob->y / 65536.0, (ob->heightoff / 65536.0 + 1) / 2);
}

bool Object_IsHobo(const objstruct* ob)
{
    return ob->obclass == anyactorobj && AnyActor_Get(ob->tile)->actorIsHobo;
}
