// Hazards of the object plane: metal blocks that rise out of the floor and
// crush who stands on them, and toxic pools that poison once and vanish.
// Also the removal of the hero's body a flown camera leaves behind.
#include "actors/tq_act2.h"
#include "actors/tq_objutil.h"
#include "actors/tq_props.h"
#include "actors/tq_statetable.h"
#include "engine/qe_rnd.h"
#include "engine/tq_sprites.h"
#include "play/tq_gamestate.h"
#include "play/tq_maptables.h"
#include "player/tq_agent.h"
#include "render/tq_draw.h"
#include "vxlib/vx_fixed.h"

// Up over frames 2-8, down over 7-3, then frame 2 and waiting again.
#define METALBLOCK_STATES(X)                                                                        \
    X(s_metalblock1, 0, SPR_METALBLOCK1, 3, MetalBlock_Think, nullptr, s_metalblock1, 0)            \
    X(s_metalblock2, 0, SPR_METALBLOCK2, 8, MetalBlock_Think, nullptr, s_metalblock3, 0)            \
    X(s_metalblock3, 0, SPR_METALBLOCK3, 8, MetalBlock_Think, nullptr, s_metalblock4, 0)            \
    X(s_metalblock4, 0, SPR_METALBLOCK4, 8, MetalBlock_Think, nullptr, s_metalblock5, 0)            \
    X(s_metalblock5, 0, SPR_METALBLOCK5, 8, MetalBlock_Think, nullptr, s_metalblock6, 0)            \
    X(s_metalblock6, 0, SPR_METALBLOCK6, 8, MetalBlock_Think, nullptr, s_metalblock7, 0)            \
    X(s_metalblock7, 0, SPR_METALBLOCK7, 8, MetalBlock_Think, nullptr, s_metalblock8, 0)            \
    X(s_metalblock8, 0, SPR_METALBLOCK8, 8, MetalBlock_Think, nullptr, s_metalblock9, 0)            \
    X(s_metalblock9, 0, SPR_METALBLOCK7, 8, MetalBlock_Think, nullptr, s_metalblock10, 0)           \
    X(s_metalblock10, 0, SPR_METALBLOCK6, 8, MetalBlock_Think, nullptr, s_metalblock11, 0)          \
    X(s_metalblock11, 0, SPR_METALBLOCK5, 8, MetalBlock_Think, nullptr, s_metalblock12, 0)          \
    X(s_metalblock12, 0, SPR_METALBLOCK4, 8, MetalBlock_Think, nullptr, s_metalblock13, 0)          \
    X(s_metalblock13, 0, SPR_METALBLOCK3, 8, MetalBlock_Think, nullptr, s_metalblock14, 0)          \
    X(s_metalblock14, 0, SPR_METALBLOCK2, 8, MetalBlock_Think, MetalBlock_RemoveShootable, s_metalblock1, 0) \
    X(s_toxicpool, 0, SPR_TOXICPOOL, 3, nullptr, ToxicPool_Think, s_toxicpool, 0)

STATE_TABLE(METALBLOCK_STATES)

statetype* MetalBlock_States()
{
    return &s_metalblock1;
}

void SpawnMetalBlock(int, int tilex, int tiley)
{
    SpawnStand(en_metalblock, tilex, tiley, 0);
    newobj->flags &= ~FL_SHOOTABLE;
}

void SpawnSteelArrow(int tile, int tilex, int tiley)
{
    SpawnMetalBlock(tile, tilex, tiley);
}

void SpawnToxicPool(int tilex, int tiley)
{
    SpawnNewObj(unsigned(tilex), unsigned(tiley), &s_toxicpool);
}

void MetalBlock_Think(objstruct* ob)
{
    if (ob->state == &s_metalblock1) {
        // The state machine has lifted the block's own mark: what is left is another actor.
        if (ob->statetics <= 200 * ob->ticscale || !actorat[ob->tilex][ob->tiley].isFree())
            return;
        // Its first rising frame gets its whole 8 tics, not what was left of
        // the waiting cycle: the block is up for 13 frames of 8 tics.
        Object_ChangeState(ob, &s_metalblock2);
        ob->ticcount = int16_t(ob->ticscale * s_metalblock2.tictime);
        ob->flags |= FL_SHOOTABLE;
        actorat[ob->tilex][ob->tiley] = ActorCell::Object(ob);
        // It comes up under whoever stands there this very tic.
    }
    for (objstruct* check = player; check; check = check->next) {
        if (check != player && !(check->flags & FL_HOSTAGE))
            continue;
        if (!Object_InSquareRadius(ob, check, 0x8000))
            continue;
        if (check == player)
            TakeDamage(5 * tics, nullptr, dmg_normal);
        else
            DamageActor(check, 5 * tics, dmg_normal);
    }
}

void MetalBlock_RemoveShootable(objstruct* ob)
{
    Object_RemoveShootable(ob);
    actorat[ob->tilex][ob->tiley] = ActorCell();
}

void ToxicPool_Think(objstruct* ob)
{
    const fixed dx = camobj->x - ob->x, dy = camobj->y - ob->y;
    if (std::abs(dx) > 0x10000 || std::abs(dy) > 0x10000)
        return;
    if (Object_DistSq(camobj, ob) > 0x10000)
        return;
    gamestate.gasattack_shadegen = 64;
    gamestate.gasattack_tics = 10;
    TakeDamage(US_RndT() * 10 / 256 + 20, ob, dmg_toxic);
    if (TileInMap(ob->tilex, ob->tiley) && actorat[ob->tilex][ob->tiley] == ActorCell::Object(ob))
        actorat[ob->tilex][ob->tiley] = ActorCell();
    ob->state = nullptr;
}

void RemoteCamera_Removed(objstruct* camera)
{
    // 0 is the player's index: a camera that left no body holds it.
    const int body = camera->u.remoteCamera.corvaneObjNum;
    if (body <= 0 || body >= MAXACTORS)
        return;
    objstruct* ob = &objlist[body];
    if (ob->id == 0 || !ob->state || ob->obclass != corvaneobj)
        return;
    ob->state = &s_removeobj;
}

void RemoteCamera_TargetRemoved(objstruct* camera)
{
    camera->u.remoteCamera.targetObjNum = 0;
}
