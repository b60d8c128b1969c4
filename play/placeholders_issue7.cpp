// PLACEHOLDER: stand-ins for routines of modules not on this branch yet. Each
// does the least its callers in the play code rely on.
#include <cstring>

#include "actors/tq_act2.h"
#include "engine/qe_ca.h"
#include "engine/qe_sd.h"
#include "lighting/lt_lights.h"
#include "play/tq_extrastate.h"
#include "play/tq_gamestate.h"
#include "play/tq_play.h"
#include "player/tq_agent.h"
#include "render/tq_draw.h"

// PLACEHOLDER: messages.
bool GetMessage(const char*, msgnames, bool, MsgQId::e)
{
    return true;
}

// PLACEHOLDER: a small light table: ids are slots + 1, strength starts at 1.0.
static LT_Light_t placeholderLights[500];
LT_Light_t* LT_GetLightById(int id)
{
    if (id <= 0 || id > 500 || placeholderLights[id - 1].id == 0)
        return nullptr;
    return &placeholderLights[id - 1];
}
int LT_SpawnLightPredef(fixed x, fixed y, LT_Light_Predef_t)
{
    for (int i = 0; i < 500; ++i) {
        if (placeholderLights[i].id == 0) {
            placeholderLights[i] = LT_Light_t{};
            placeholderLights[i].id = i + 1;
            placeholderLights[i].state.cfg.x = x;
            placeholderLights[i].state.cfg.y = y;
            placeholderLights[i].state.cfg.strength = 0x10000;
            return i + 1;
        }
    }
    return 0;
}
void LT_DeleteLight(int id)
{
    if (LT_Light_t* l = LT_GetLightById(id))
        *l = LT_Light_t{};
}
void LT_RefreshLightRegion(LT_Light_t*)
{
}
bool LT_SpawnWorldLight(double, double, int, int, int, bool)
{
    return false;
}

// PLACEHOLDER: actor services.
void Object_ChangeState(objstruct* ob, statetype* state)
{
    if (state != ob->state)
        ob->statetics = 0;
    ob->state = state;
}
objclassinfo_t* Object_ClassInfo(objstruct*)
{
    static objclassinfo_t none{};
    return &none;
}
void RemoteCamera_Removed(objstruct*)
{
}
void RemoteCamera_TargetRemoved(objstruct*)
{
}
const dirtypeinfo_t dirtypeinfos[9] = {
    {vxlib::vec2(1, 0)}, {vxlib::vec2(1, -1)}, {vxlib::vec2(0, -1)}, {vxlib::vec2(-1, -1)},
    {vxlib::vec2(-1, 0)}, {vxlib::vec2(-1, 1)}, {vxlib::vec2(0, 1)}, {vxlib::vec2(1, 1)},
    {vxlib::vec2(0, 0)},
};
namespace SunkFloor {
bool enabled()
{
    return false;
}
int moveSpeed(int v)
{
    return enabled() ? v / 2 : v;
}
} // namespace SunkFloor

// PLACEHOLDER: player services.
const keytypeinfo_t keytypeinfos[6] = {{"Gold"}, {"Blue"}, {"Green"}, {"Red"}, {"Bonus"}, {"Skeleton"}};
bool HaveKey(int key)
{
    return key >= 0 && key < 16 && (gamestate.keys >> key) & 1;
}
void SkelbinAtk_ObjRemoved(objstruct*)
{
}
void HealthMeter_DeleteBar(int)
{
}

// PLACEHOLDER: the extra state's per-object records are not kept yet.
ExtraState::World esWorld;
void ExtraState::World::removeObj(int)
{
}

// PLACEHOLDER: no floor scrolling yet.
void SetFloorTexScroll(int, int, int, int)
{
}
