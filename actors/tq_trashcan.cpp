// Breakable props of the object plane: cans, barrels and trolleys. Each
// kind's break is a run of states reached by offset from its first state,
// so the tables keep their order.
#include <algorithm>

#include "actors/tq_act2.h"
#include "actors/tq_objutil.h"
#include "actors/tq_props.h"
#include "actors/tq_statetable.h"
#include "engine/audiosnd.h"
#include "engine/qe_rnd.h"
#include "engine/tq_quit.h"
#include "engine/tq_sprites.h"
#include "lighting/lt_lights.h"
#include "play/tq_act1.h"
#include "play/tq_gamestate.h"
#include "play/tq_maptables.h"
#include "play/tq_possound.h"
#include "player/tq_agent.h"
#include "vxlib/vx_fixed.h"

// A trolley's run: whole, a short first breaking frame, two more, the wreck.
#define TROLLEY_RUN(X, n, whole, brk)                                                         \
    X(s_trashcan##n##_1, 0, whole, 3, nullptr, TrashCan_ActionAttackMode, s_trashcan##n##_2, 0) \
    X(s_trashcan##n##_2, 0, whole, 3, nullptr, nullptr, s_trashcan##n##_2, 0)                   \
    X(s_trashcan##n##_3, 0, brk, 3, nullptr, nullptr, s_trashcan##n##_4, 0)                     \
    X(s_trashcan##n##_4, 0, brk, 8, nullptr, nullptr, s_trashcan##n##_5, 0)                     \
    X(s_trashcan##n##_5, 0, SPR_FLOOR_DEBRIS2, 8, nullptr, TrashCan_ActionDestroy, s_trashcan##n##_6, 0) \
    X(s_trashcan##n##_6, 0, SPR_FLOOR_DEBRIS2, 8, nullptr, nullptr, s_trashcan##n##_6, 0)

// A can's run: whole, idle, five breaking frames, the wreck.
#define CAN_RUN(X, n, whole)                                                                       \
    X(s_trashcan##n##_1, 0, whole, 3, nullptr, TrashCan_ActionAttackMode, s_trashcan##n##_2, 0)      \
    X(s_trashcan##n##_2, 0, whole, 3, TrashCan_Think, nullptr, s_trashcan##n##_2, 0)                 \
    X(s_trashcan##n##_3, 0, SPR_TRASHCAN3_EXPL_1, 8, nullptr, nullptr, s_trashcan##n##_4, 0)         \
    X(s_trashcan##n##_4, 0, SPR_TRASHCAN3_EXPL_1, 8, nullptr, nullptr, s_trashcan##n##_5, 0)         \
    X(s_trashcan##n##_5, 0, SPR_TRASHCAN3_EXPL_2, 8, nullptr, nullptr, s_trashcan##n##_6, 0)         \
    X(s_trashcan##n##_6, 0, SPR_TRASHCAN3_EXPL_2, 8, nullptr, nullptr, s_trashcan##n##_7, 0)         \
    X(s_trashcan##n##_7, 0, SPR_PROP_COLLAPSE, 8, nullptr, TrashCan_ActionDestroy, s_trashcan##n##_8, 0) \
    X(s_trashcan##n##_8, 0, SPR_FLOOR_DEBRIS1, 8, nullptr, nullptr, s_trashcan##n##_8, 0)

// In each run offset 0 is the starting state and offset 1 the idle one, and breaking starts at
// offset 2. The second can differs: offsets 1 and 2 alternate while it is whole, 3 and 4 alternate
// once it is damaged, and breaking starts at 5. TrashCan_DamageActor relies on these numbers, so a
// state added inside a run shifts them.
#define TRASHCAN_STATES(X)                                                                                \
    CAN_RUN(X, 1, SPR_TRASHCAN1)                                                                          \
    X(s_trashcan2_1, 0, SPR_TRASHCAN2_A, 3, nullptr, TrashCan_ActionAttackMode, s_trashcan2_2, 0)         \
    X(s_trashcan2_2, 0, SPR_TRASHCAN2_A, 8, nullptr, nullptr, s_trashcan2_3, 0)                           \
    X(s_trashcan2_3, 0, SPR_TRASHCAN2_B, 8, nullptr, nullptr, s_trashcan2_2, 0)                           \
    X(s_trashcan2_4, 0, SPR_TRASHCAN2_DMG_1, 8, nullptr, nullptr, s_trashcan2_5, 0)                       \
    X(s_trashcan2_5, 0, SPR_TRASHCAN2_DMG_2, 8, nullptr, nullptr, s_trashcan2_4, 0)                       \
    X(s_trashcan2_6, 0, SPR_TRASHCAN3_EXPL_1, 8, nullptr, nullptr, s_trashcan2_7, 0)                      \
    X(s_trashcan2_7, 0, SPR_TRASHCAN3_EXPL_2, 8, nullptr, nullptr, s_trashcan2_8, 0)                      \
    X(s_trashcan2_8, 0, SPR_TRASHCAN3_EXPL_2, 8, nullptr, nullptr, s_trashcan2_9, 0)                      \
    X(s_trashcan2_9, 0, SPR_PROP_COLLAPSE, 8, nullptr, TrashCan_ActionDestroy, s_trashcan2_10, 0)         \
    X(s_trashcan2_10, 0, SPR_FLOOR_DEBRIS1, 8, nullptr, nullptr, s_trashcan2_10, 0)                       \
    CAN_RUN(X, 3, SPR_TRASHCAN3)                                                                          \
    X(s_trashcan4_1, 0, SPR_TOXICBARREL, 3, nullptr, TrashCan_ActionAttackMode, s_trashcan4_2, 0)         \
    X(s_trashcan4_2, 0, SPR_TOXICBARREL, 3, nullptr, nullptr, s_trashcan4_2, 0)                           \
    X(s_trashcan4_3, 0, SPR_TINBARREL_BREAK1, 8, nullptr, nullptr, s_trashcan4_4, 0)                      \
    X(s_trashcan4_4, 0, SPR_TINBARREL_BREAK3, 8, nullptr, nullptr, s_trashcan4_5, 0)                      \
    X(s_trashcan4_5, 0, SPR_TINBARREL_BREAK4, 8, nullptr, TrashCan_ActionDestroy, s_trashcan4_6, 0)       \
    X(s_trashcan4_6, 0, SPR_TINBARREL_BREAK5, 8, nullptr, nullptr, s_trashcan4_6, 0)                      \
    X(s_trashcan5_1, 0, SPR_EXPLBARREL, 3, nullptr, TrashCan_ActionAttackMode, s_trashcan5_2, 0)          \
    X(s_trashcan5_2, 0, SPR_EXPLBARREL, 3, nullptr, nullptr, s_trashcan5_2, 0)                            \
    X(s_trashcan5_3, 0, SPR_ROSEEXPL_1, 8, nullptr, nullptr, s_trashcan5_4, 0)                            \
    X(s_trashcan5_4, 0, SPR_ROSEEXPL_2, 8, nullptr, nullptr, s_trashcan5_5, 0)                            \
    X(s_trashcan5_5, 0, SPR_ROSEEXPL_3, 8, nullptr, TrashCan_ActionSplashDamage, s_trashcan5_6, 0)        \
    X(s_trashcan5_6, 0, SPR_FLOOR_DEBRIS2, 8, nullptr, TrashCan_ActionDestroy, s_trashcan5_7, 0)          \
    X(s_trashcan5_7, 0, SPR_FLOOR_DEBRIS2, 8, nullptr, nullptr, s_trashcan5_7, 0)                         \
    TROLLEY_RUN(X, 6, SPR_TROLLEY, SPR_PROP_COLLAPSE)                                                     \
    TROLLEY_RUN(X, 7, SPR_TROLLEY2, SPR_PROP_COLLAPSE)                                                    \
    TROLLEY_RUN(X, 8, SPR_TROLLEY_SIDE, SPR_PROP_COLLAPSE)                                                \
    TROLLEY_RUN(X, 9, SPR_TROLLEY2_SIDE, SPR_PROP_COLLAPSE)

STATE_TABLE(TRASHCAN_STATES)

namespace {

constexpr fixed kSplashRadius = 0x28000;  // 2.5 tiles, doubled before use

// The item a can or the second side trolley leaves, by r in 0..99; -1 none.
int DropOf(int tile, int r)
{
    // One draw in five leaves nothing, and the other four bands of 20 have one item each. For a
    // can, r = 57 gives 37 / 20 = 1, so bo_fexo.
    if (r < 20)
        return -1;
    // Any code other than 228 gets the trolley's list, so the caller decides which props may drop
    // at all.
    const bool can = tile == 228;
    switch ((r - 20) / 20) {
    case 0: return can ? bo_clip2 : bo_cross;
    case 1: return can ? bo_fexo : bo_clip2;
    case 2: return can ? bo_waterbottle : bo_ammobelt;
    default: return can ? bo_trashcanlid : bo_waterbottle;
    }
}

void Sound(objstruct* ob, int sound)
{
    PlaySoundLocGlobal(uint16_t(sound), ob->x, ob->y, ob->id);
}

void Break(objstruct* ob, int offset, int sound)
{
    // The offset counts from the first state of the kind's run, found again through the tile code,
    // and not from the present state.
    NewState(ob, GetStatePtr(TrashCan_States(ob->tile)->id + offset));
    Sound(ob, sound);
    // From here on the prop is no target for damage that looks for shootable actors, such as the
    // splash below.
    ob->flags &= ~FL_SHOOTABLE;
}

void DropRandom(objstruct* ob)
{
    // Scales a random byte to 0..99: 128 gives 50 and 255 gives 99.
    const int r = US_RndT() * 100 / 256;
    const int item = DropOf(ob->tile, r);
    if (item < 0)
        return;
    // A cross counts as treasure, so the level's total goes up with it, but only if the item could
    // be placed.
    if (PlaceItemType(item, ob->tilex, ob->tiley) && item == bo_cross)
        ++gamestate.treasuretotal;
}

} // namespace

// Gives the first state of a kind's run, which is also the base that break offsets are counted
// from. An unknown code ends in Quit.
statetype* TrashCan_States(int tile)
{
    switch (tile) {
    case 228: return &s_trashcan1_1;
    case 229: return &s_trashcan2_1;
    case 230: return &s_trashcan3_1;
    case 231: return &s_trashcan4_1;
    case 232: return &s_trashcan5_1;
    case 492: return &s_trashcan6_1;
    case 493: return &s_trashcan7_1;
    case 498: return &s_trashcan8_1;
    case 499: return &s_trashcan9_1;
    default: Quit("Invalid trashcan tile!");
    }
    return nullptr;
}

void TrashCan_ActionAttackMode(objstruct* ob)
{
    // This is the action of the first state in every run, so it is done once, before the prop
    // settles into idling.
    ob->flags |= FL_ATTACKMODE;
    // Only the second can burns. Its light's id is kept on the actor so that later hits can remove
    // or replace the light.
    if (ob->tile == 229)
        ob->lightId = LT_SpawnLightPredef(ob->x, ob->y, LT_LIGHT_PREDEF_MEDIUM);
}

void TrashCan_Think(objstruct*) {}

// No hit points are counted here: any damage other than zero or gas moves the prop one stage on,
// however large it is. The stage is read from the offset of the present state.
void TrashCan_DamageActor(objstruct* ob, int damage, int dmgtype)
{
    if (damage == 0 || dmgtype == dmg_gas || !ob->state)
        return;
    // 0 means the prop is still in its starting state, where a hit has no effect on any kind.
    const int s = ob->state->id - TrashCan_States(ob->tile)->id;
    if (ob->tile == 229) {
        // The burning can: the first hit only swaps its light for a brighter one.
        if (s == 1 || s == 2) {
            // Offset 3 is the first of the two damaged states, which alternate until the next hit.
            NewState(ob, GetStatePtr(s_trashcan2_1.id + 3));
            Sound(ob, TRASHCANDAMAGESND);
            // The old light has to go before its id is overwritten, or nothing could remove it any
            // more.
            DeleteActorLight(ob);
            ob->lightId = LT_SpawnLightPredef(ob->x, ob->y, LT_LIGHT_PREDEF_HIGH);
        } else if (s == 3 || s == 4) {
            // Offset 5 leads into the breaking frames. The id of the flash made below isn't
            // stored, so this code never deletes that light.
            Break(ob, 5, TRASHCANBREAKSND);
            DeleteActorLight(ob);
            LT_SpawnLightPredef(ob->x, ob->y, LT_LIGHT_PREDEF_EXPLODE);
        }
        return;
    }
    // Any other kind breaks from its idle state only.
    if (s != 1)
        return;
    const int sound = ob->tile == 228 || ob->tile == 230   ? TRASHCANBREAKSND
                      : ob->tile == 231 || ob->tile == 232 ? BARRELBREAKSND
                                                           : TROLLEYBREAKSND;
    // The drop is drawn before the break sound, which may draw to pick
    // among its samples.
    if (ob->tile == 228 || ob->tile == 499)
        DropRandom(ob);
    Break(ob, 2, sound);
    // Only the flash comes at once. The damage follows from TrashCan_ActionSplashDamage, a few
    // states into the run, so barrels setting each other off go up one after another.
    if (ob->tile == 232)
        LT_SpawnLightPredef(ob->x, ob->y, LT_LIGHT_PREDEF_EXPLODE);
    else if (ob->tile == 493)
        PlaceItemType(bo_key1, ob->tilex, ob->tiley);
}

void TrashCan_ActionDestroy(objstruct* ob)
{
    ob->flags &= ~FL_SHOOTABLE;
    // Emptying the cell frees the tile, while the actor itself lives on to show the debris.
    if (TileInMap(ob->tilex, ob->tiley))
        actorat[ob->tilex][ob->tiley] = ActorCell();
    ob->flags |= FL_NEVERMARK;
    // The toxic barrel leaves a pool, spawned after its own cell has been emptied.
    if (ob->tile == 231)
        SpawnNewObj(ob->tilex, ob->tiley, &s_toxicpool);
}

void TrashCan_ActionSplashDamage(objstruct* ob)
{
    const fixed radius = kSplashRadius * 2;  // doubled before the player is looked at
    // Gives 70 to 99, drawn once, so everyone caught in the blast shares the same base.
    const int damageBase = US_RndT() * 30 / 256 + 70;
    // The walk starts at the player and follows the actor list from there. He is let through
    // without the shootable flag, which the others need.
    for (objstruct* check = player; check; check = check->next) {
        if (check == ob || !check->state)
            continue;
        if (check != player && !(check->flags & FL_SHOOTABLE))
            continue;
        // Whoever has no clear line to the barrel is spared.
        if (!CheckLine(ob, LineGoal::shoot, check))
            continue;
        const fixed distSq = Object_DistSq(check, ob);
        // The radius is 5 tiles, so the limit is 25 square tiles. Its square doesn't fit in 32
        // bits, hence the wider type. A negative distance can only come from overflow and means
        // very far away.
        if (distSq < 0 || int64_t(distSq) > (int64_t(radius) * radius >> 16))
            continue;
        // Other props of this class are hit only up to 2 square tiles, about 1.41 tiles away. That
        // takes in the diagonal neighbour and keeps a chain from leaping across a room.
        if (check->obclass == trashcanobj && distSq > 0x20000)
            continue;
        const fixed dist = fixed(fixedpt_sqrt(distSq));
        // Damage falls off evenly to zero at the radius. With a base of 80, a target 2.5 tiles
        // away takes 80 * 0.5 = 40.
        int damage = int(int64_t(damageBase) * (radius - dist) / radius);
        if (damage <= 0)
            continue;
        if (check == player)
            TakeDamage(damage, ob, dmg_normal);
        else
            DamageActor(check, damage, dmg_normal);
    }
}
