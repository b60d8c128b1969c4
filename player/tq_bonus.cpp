// Bonus items picked up from the floor, by the player (the pick-up test of
// the renderer) and by actors that may take items; healing, points and keys.
#include <algorithm>

#include "actors/tq_act2.h"
#include "engine/gfx_chunks.h"
#include "engine/qe_rnd.h"
#include "engine/qe_sd.h"
#include "engine/tq_msgnames.h"
#include "engine/tq_view.h"
#include "play/tq_act1.h"
#include "play/tq_game.h"
#include "play/tq_gamestate.h"
#include "play/tq_maptables.h"
#include "play/tq_play.h"
#include "play/tq_state.h"
#include "player/tq_agent.h"
#include "player/tq_bonustable.h"
#include "render/tq_draw.h"

const keytypeinfo_t keytypeinfos[6] = {{"Gold"}, {"Blue"}, {"Green"}, {"Red"}, {"Bonus"}, {"Skeleton"}};

void HealSelf(int points)
{
    gamestate.health = int16_t(std::min(100, gamestate.health + points));
    DrawHealth();
    DrawFace();
}

void GivePoints(int points)
{
    gamestate.score += points;
    DrawScore();
}

void GiveKey(int key)
{
    if (key < 0 || key >= 16)
        return;
    gamestate.keys = int16_t(gamestate.keys | (1 << key));
    DrawKeys();
}

bool HaveKey(int key)
{
    return key >= 0 && key < 16 && ((gamestate.keys >> key) & 1);
}

void GiveFruit(tq_stat_t itemnumber)
{
    SD_PlaySound(soundnames(itemnumber + 246));
    HealSelf(10);
    GetMessage(nullptr, msgnames(itemnumber + 23), false, MsgQId::normal);
}

bool CanUseCoins(int n)
{
    return gamestate.coins >= n + gamestate.mincoins;
}

namespace {

using bonustable::Does;
using bonustable::Row;
using bonustable::Taker;
using bonustable::When;

bool Full(int slot)
{
    return gamestate.ammo[slot] >= gamestate.ammolimit[slot];
}

// Every slot's limit steps up one level: from the first to the second, or
// from the second to the third.
void RaiseAmmoLimits()
{
    for (int w = 0; w < wp_max; ++w) {
        int16_t& limit = gamestate.ammolimit[w];
        if (limit == weapinfo[w].ammolimit1)
            limit = int16_t(weapinfo[w].ammolimit2);
        else if (limit == weapinfo[w].ammolimit2)
            limit = int16_t(weapinfo[w].ammolimit3);
    }
}

bool AnySlotShort()
{
    for (int w = 0; w < wp_max; ++w)
        if (gamestate.ammo[w] != gamestate.ammolimit[w])
            return true;
    return false;
}

// The player's condition of a row; false leaves the item on the floor.
bool PlayerTakes(const Row& row)
{
    switch (row.when) {
    case When::always: return true;
    case When::hurt: return gamestate.health < 100;
    case When::gibs: return gamestate.health <= 10;
    case When::belowLimit: return !Full(row.slot);
    case When::notOwnedAndFull: return !(gamestate.haveweapon[row.slot] && Full(row.slot));
    case When::anySlotShort:
        // The limits go up whether or not the belt is taken.
        RaiseAmmoLimits();
        return AnySlotShort();
    }
    return false;
}

void TakeEffect(const Row& row)
{
    switch (row.does) {
    case Does::nothing: break;
    case Does::heal: HealSelf(row.amount); break;
    case Does::points: GivePoints(row.amount); break;
    case Does::fruit: GiveFruit(row.item); break;
    case Does::key: GiveKey(row.amount); break;
    case Does::ammo: GiveAmmo(row.amount, row.slot); break;
    case Does::weapon: GiveWeapon(row.slot); break;
    case Does::fireBow:
        GiveWeapon(row.slot);
        // The pick-up face: UpdateFace keeps it while the pick-up sound plays.
        facetimes = 38;
        facecount = 0;
        if (viewsize <= 20)
            StatusDrawFace(GOTGATLINGPIC);
        break;
    case Does::relic:
        tarvokflag = true;
        tarvokx = player->x;
        tarvoky = player->y;
        tarvokangle = player->angle;
        playstate = ex_completed;
        break;
    case Does::belt:
        for (int w = 0; w < wp_max; ++w)
            GiveAmmo(weapinfo[w].ammobelt_ammo, weapontype(w));
        break;
    case Does::oxygen: Oxygen::give(row.amount); break;
    case Does::poison: TakeDamage(20 + US_RndT() * 20 / 256, nullptr, dmg_toxic); break;
    }
    if (row.treasure)
        ++gamestate.treasurecount;
}

// Effect, sound, message and the companion's line, as the row says.
void PlayerTakesItem(const Row& row)
{
    if (row.messageFirst)
        GetMessage(nullptr, row.message, false, MsgQId::normal);
    TakeEffect(row);
    const int channel = row.sound ? SD_PlaySound(row.sound) : 0;
    if (!row.messageFirst && row.message != MSG_LAST)
        GetMessage(nullptr, row.message, false, MsgQId::normal);
    objstruct* companion = PlayerCompanion();
    if (row.voice != CorvaneVoiceType::last && companion)
        CorvaneVoice_TriggerType(companion, row.voice, row.voiceWaits ? channel : 0);
}

// The bowl of poisoned food stays on the floor, eaten.
void LeaveEatenBowl(statobj_t* check)
{
    check->itemnumber = 0;
    ++check->shapenum;
    check->flags &= ~FL_BONUS;
    if (TileInMap(check->tilex, check->tiley))
        statshapemap[check->tilex][check->tiley] = check->shapenum + 1;
}

} // namespace

void GetBonus(objstruct* ob, statobj_t* check)
{
    const tq_stat_t item = tq_stat_t(check->itemnumber);
    const Row* row = bonustable::Find(item);
    if (!row)
        return;
    const bool byPlayer = ob == player;
    if (byPlayer) {
        if (row->taker == Taker::actors || !PlayerTakes(*row))
            return;
        PlayerTakesItem(*row);
        StartBonusFlash();
    } else {
        if (row->taker == Taker::player || !PickupItem(ob, check->itemnumber))
            return;
    }
    if (item == bo_veltranefood)
        LeaveEatenBowl(check);
    else
        RemoveStatic(check->tilex, check->tiley, check);
}
