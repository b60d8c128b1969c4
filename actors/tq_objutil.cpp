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

int Object_GetShapeNum(const objstruct* ob)
{
    if (!ob->state)
        return 0;
    // A state without a sprite of its own shows the one kept in temp1.
    return ob->state->shapenum == -1 ? ob->temp1 : ob->state->shapenum;
}

Point2i Object_CardinalDirVec(const objstruct* ob)
{
    const int a = ob->angle;
    if (a >= 45 && a < 135)
        return vec2i(0, -1);
    if (a >= 135 && a < 225)
        return vec2i(-1, 0);
    if (a >= 225 && a <= 315)
        return vec2i(0, 1);
    return vec2i(1, 0);
}

bool Object_IsHobo(const objstruct* ob)
{
    return ob->obclass == anyactorobj && AnyActor_Get(ob->tile)->actorIsHobo;
}
