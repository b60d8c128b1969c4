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

// PLACEHOLDER: the debug keys switch it.
bool noclip = false;

// PLACEHOLDER: weapon switching. The weapon keys change nothing, and the
// knife and detonator do not attack.
void CheckWeaponChange() {}
void Cmd_Fire() {}
// PLACEHOLDER: the end of an attack. An empty weapon leaves the knife in the
// hand (the only other weapon a new game owns); the bow's own weapon check
// then returns the player to s_player.
void UpdateWeaponPostAttack(objstruct*)
{
    const int w = gamestate.weapon;
    if (w < 0 || w >= wp_max || !weapinfo[w].requires_ammo || gamestate.ammo[w] > 0)
        return;
    gamestate.weapon = wp_knife;
    DrawWeapon();
    DrawAmmo();
}
// PLACEHOLDER: pick-ups of ammunition: added up to the slot's limit.
void GiveAmmo(int ammo, weapontype wt)
{
    if (ammo == 0 || wt < 0 || wt >= wp_max)
        return;
    gamestate.ammo[wt] = int16_t(std::min<int>(gamestate.ammo[wt] + ammo, gamestate.ammolimit[wt]));
    DrawAmmo();
}
// PLACEHOLDER: the pinning drain. The pinned player is let go at once.
static void PlaceholderPlayerDrain(objstruct* ob)
{
    NewState(ob, &s_player);
}
statetype s_playerdrain = {StateId::s_playerdrain, 0, 0, 0, PlaceholderPlayerDrain, nullptr, nullptr, 0, nullptr,
                           0.0, nullptr};
STATEINDEX_REGISTER(s_playerdrain);

// PLACEHOLDER: the item table comes with the pick-ups. Until then the player
// takes every bonus item off the floor with a flash; other actors are offered
// the kinds an enemy may take.
void GetBonus(objstruct* ob, statobj_t* check)
{
    if (!(check->flags & FL_BONUS))
        return;
    if (ob == player) {
        StartBonusFlash();
        RemoveStatic(check->tilex, check->tiley, check);
        return;
    }
    switch (check->itemnumber) {
    case bo_enemymg: case bo_enemypistol: case bo_kalvornammo: case bo_veltranepuddle: case bo_veltranefood:
        break;
    default:
        return;
    }
    if (!PickupItem(ob, check->itemnumber))
        return;
    if (check->itemnumber == bo_veltranefood) {
        ++check->shapenum;  // the eaten food stays on the floor
        check->flags &= ~FL_BONUS;
    } else {
        RemoveStatic(check->tilex, check->tiley, check);
    }
}
void BurnPlayer() {}
void GivePoints(int points)
{
    gamestate.score += points;
    DrawScore();
}
// PLACEHOLDER: the pick-ups' healing, as the player code will do it.
void HealSelf(int points)
{
    gamestate.health = int16_t(std::min(100, gamestate.health + points));
    DrawHealth();
    DrawFace();
}
// PLACEHOLDER: no enemy drowns until the flooded levels exist.
void Oxygen::tryDamageEnemy(objstruct*) {}
// PLACEHOLDER: the sticky-arrow mode lives in the player's extra-state
// record, which is not kept yet: timed.
int PlayerStickyMode()
{
    return 0;
}
