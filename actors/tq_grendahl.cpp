// Grendahl: strikes from a distance with a chain while it has ammunition,
// fetches his baton for blows at close range when it runs out, picks up new
// chain ammunition on his way, and heals while he chases. A second bar shows
// the chain's ammunition, kept as the hit points of an invisible object. His
// death ends the level.
#include <algorithm>
#include <cstdint>
#include <cstdlib>

#include "actors/tq_act2.h"
#include "actors/tq_registrykinds.h"
#include "actors/tq_statetable.h"
#include "engine/qe_rnd.h"
#include "engine/tq_sprites.h"
#include "play/tq_act1.h"
#include "play/tq_possound.h"
#include "player/tq_agent.h"
#include "player/tq_healthmeter.h"
#include "render/tq_draw.h"

// Two chase loops, one for each weapon, drive the fight. Each loop's chase action checks for sight
// of the player, then starts a strike, changes weapon or falls through to a shared step that heals
// and moves him. The weapon choice hangs on one shared count, the hit points of the ammunition
// object: chain shots lower it, pickups raise it, and a count of 0 or less sends him for the
// baton. That object is found through an index kept in his own data, set to -1 at spawn and filled
// in when his health bar is made.
const int16_t GrendahlConstants::starthp[4] = {1260, 1380, 1500, 1680};

// Strike and weapon-change chains: 60 tics of four chain shots, 50 tics of
// two baton blows, 45 tics to change weapons.
#define GRENDAHL_STATES(X)                                                                                  \
    X(s_grendahlstand, 0, SPR_GRENDAHL_BATTON_W1, 0, T_Stand, nullptr, s_grendahlstand, 0)                  \
    BOSS_CHASE(X, grendahlchain, GRENDAHL_CHAIN, A_Grendahl_ChainChase)                                     \
    X(s_grendahlchainstrike1, 0, SPR_GRENDAHL_CHAIN_STRIKE1, 20, nullptr, T_Grendahl_Shoot, s_grendahlchainstrike2, 0) \
    X(s_grendahlchainstrike2, 0, SPR_GRENDAHL_CHAIN_STRIKE2, 10, nullptr, T_Grendahl_Shoot, s_grendahlchainstrike3, 0) \
    X(s_grendahlchainstrike3, 0, SPR_GRENDAHL_CHAIN_STRIKE3, 10, nullptr, T_Grendahl_Shoot, s_grendahlchainstrike4, 0) \
    X(s_grendahlchainstrike4, 0, SPR_GRENDAHL_CHAIN_STRIKE2, 10, nullptr, T_Grendahl_Shoot, s_grendahlchainstrike5, 0) \
    X(s_grendahlchainstrike5, 0, SPR_GRENDAHL_CHAIN_STRIKE3, 10, nullptr, nullptr, s_grendahlchainchase1, 0) \
    BOSS_CHASE(X, grendahlbatton, GRENDAHL_BATTON, A_Grendahl_BattonChase)                                  \
    X(s_grendahlbattonstrike1, 0, SPR_GRENDAHL_BATTON_STRIKE1, 20, nullptr, nullptr, s_grendahlbattonstrike2, 0) \
    X(s_grendahlbattonstrike2, 0, SPR_GRENDAHL_BATTON_STRIKE2, 10, nullptr, A_Grendahl_Melee, s_grendahlbattonstrike3, 0) \
    X(s_grendahlbattonstrike3, 0, SPR_GRENDAHL_BATTON_STRIKE3, 10, nullptr, nullptr, s_grendahlbattonstrike4, 0) \
    X(s_grendahlbattonstrike4, 0, SPR_GRENDAHL_BATTON_STRIKE4, 10, nullptr, A_Grendahl_Melee, s_grendahlbattonchase1, 0) \
    X(s_grendahlgetbatton1, 0, SPR_GRENDAHL_GETBATTON1, 15, nullptr, nullptr, s_grendahlgetbatton2, 0)     \
    X(s_grendahlgetbatton2, 0, SPR_GRENDAHL_GETBATTON2, 6, nullptr, nullptr, s_grendahlgetbatton3, 0)      \
    X(s_grendahlgetbatton3, 0, SPR_GRENDAHL_GETBATTON3, 6, nullptr, nullptr, s_grendahlgetbatton4, 0)      \
    X(s_grendahlgetbatton4, 0, SPR_GRENDAHL_GETBATTON4, 6, nullptr, nullptr, s_grendahlgetbatton5, 0)      \
    X(s_grendahlgetbatton5, 0, SPR_GRENDAHL_GETBATTON5, 6, nullptr, nullptr, s_grendahlgetbatton6, 0)      \
    X(s_grendahlgetbatton6, 0, SPR_GRENDAHL_GETBATTON6, 6, nullptr, nullptr, s_grendahlbattonchase1, 0)    \
    X(s_grendahlgetchain1, 0, SPR_GRENDAHL_GETBATTON6, 15, nullptr, nullptr, s_grendahlgetchain2, 0)       \
    X(s_grendahlgetchain2, 0, SPR_GRENDAHL_GETCHAIN2, 6, nullptr, nullptr, s_grendahlgetchain3, 0)         \
    X(s_grendahlgetchain3, 0, SPR_GRENDAHL_GETCHAIN3, 6, nullptr, nullptr, s_grendahlgetchain4, 0)         \
    X(s_grendahlgetchain4, 0, SPR_GRENDAHL_GETCHAIN4, 6, nullptr, nullptr, s_grendahlgetchain5, 0)         \
    X(s_grendahlgetchain5, 0, SPR_GRENDAHL_GETCHAIN5, 6, nullptr, nullptr, s_grendahlgetchain6, 0)         \
    X(s_grendahlgetchain6, 0, SPR_GRENDAHL_GETCHAIN6, 6, nullptr, nullptr, s_grendahlchainchase1, 0)       \
    X(s_grendahlchaindie0, 0, SPR_GRENDAHL_CHAIN_W1, 1, nullptr, A_DeathScream, s_grendahlchaindie1, 0)    \
    X(s_grendahlchaindie1, 0, SPR_GRENDAHL_CHAIN_W1, 50, nullptr, nullptr, s_grendahlchaindie2, 0)         \
    X(s_grendahlchaindie2, 0, SPR_GRENDAHL_CHAIN_DIE1, 15, nullptr, nullptr, s_grendahlchaindie3, 0)       \
    X(s_grendahlchaindie3, 0, SPR_GRENDAHL_CHAIN_DIE2, 15, nullptr, nullptr, s_grendahlchaindie4, 0)       \
    X(s_grendahlchaindie4, 0, SPR_GRENDAHL_CHAIN_DIE3, 15, nullptr, nullptr, s_grendahlchaindie5, 0)       \
    X(s_grendahlchaindie5, 0, SPR_GRENDAHL_CHAIN_DIE4, 15, nullptr, nullptr, s_grendahlchaindie6, 0)       \
    X(s_grendahlchaindie6, 0, SPR_GRENDAHL_CHAIN_DEAD, 200, T_Rise, A_EndLevel, s_grendahlchaindie7, 0)    \
    X(s_grendahlchaindie7, 0, SPR_GRENDAHL_CHAIN_DEAD, 0, T_Rise, nullptr, s_grendahlchaindie7, 0)         \
    X(s_grendahlbattondie0, 0, SPR_GRENDAHL_BATTON_W1, 1, nullptr, A_DeathScream, s_grendahlbattondie1, 0) \
    X(s_grendahlbattondie1, 0, SPR_GRENDAHL_BATTON_W1, 50, nullptr, nullptr, s_grendahlbattondie2, 0)      \
    X(s_grendahlbattondie2, 0, SPR_GRENDAHL_BATTON_DIE1, 15, nullptr, nullptr, s_grendahlbattondie3, 0)    \
    X(s_grendahlbattondie3, 0, SPR_GRENDAHL_BATTON_DIE2, 15, nullptr, nullptr, s_grendahlbattondie4, 0)    \
    X(s_grendahlbattondie4, 0, SPR_GRENDAHL_BATTON_DIE3, 15, nullptr, nullptr, s_grendahlbattondie5, 0)    \
    X(s_grendahlbattondie5, 0, SPR_GRENDAHL_BATTON_DEAD, 200, T_Rise, A_EndLevel, s_grendahlbattondie6, 0) \
    X(s_grendahlbattondie6, 0, SPR_GRENDAHL_BATTON_DEAD, 0, T_Rise, nullptr, s_grendahlbattondie6, 0)

// Each strike or weapon-change chain ends in a chase state, so he always returns to one of the two
// loops. Both dying chains call A_EndLevel from a 200-tic state and then rest in a state that is
// its own successor, so the body stays and the level end isn't asked for again.
STATE_TABLE(GRENDAHL_STATES)

namespace {

constexpr fixed kBlowReach = 0x13333;      // 1.2 tiles each way
constexpr fixed kCloseReach = 0x13FFF;     // the next tile, on both axes
constexpr fixed kChainReachSq = 64 << 16;  // 8 tiles, squared
constexpr int kAmmoRounds = 40;
// One item pays for one full strike, which fires four shots; the 40 starting rounds last ten
// strikes.
constexpr int kAmmoPerItem = 4;
constexpr double kRegenSecs = 0.05;  // one hit point
constexpr int32_t kChainSpeed = 1236;
constexpr int32_t kBatonSpeed = 3236;

bool SeesPlayer(objstruct* self)
{
    return CheckLine(self, LineGoal::shoot, player);
}

// The ammunition bar goes for good: its id is cleared with it, so a later
// delete names no bar.
void DeleteAmmoBar(objstruct* self)
{
    if (objstruct* ammo = Grendahl_GetAmmoObj(self)) {
        HealthMeter_DeleteBar(ammo->healthMeterBarId);
        ammo->healthMeterBarId = 0;
    }
}

// Into a weapon's states at its speed: the chain slow, the baton fast.
void TakeUp(objstruct* self, int sound, statetype* state, bool chain)
{
    // holdsChain is set as the change begins, not when it finishes, so a kill halfway through
    // plays the dying frames of the weapon being fetched. The weapon-change states have no think
    // or action, so the new speed first matters in the chase that follows them.
    PlaySoundAt(self, sound);
    NewState(self, state);
    self->speed = chain ? kChainSpeed : kBatonSpeed;
    self->u.grendahl.holdsChain = chain;
}

} // namespace

AnyActor_t Grendahl_GetAnyActor()
{
    // Value-initialised, so a hook or field not assigned below keeps its default.
    AnyActor_t r{};
    r.name = "Kalvorn";
    r.actorDeathScream = Grendahl_DeathScream;
    r.actorIsBetterShot = Grendahl_IsBetterShot;
    r.actorSpawn = Grendahl_Spawn;
    r.actorKill = Grendahl_Kill;
    r.actorDoChaseState = Grendahl_DoChaseState;
    r.actorNewHealthBar = Grendahl_NewHealthBar;
    r.actorPickupItem = Grendahl_PickupItem;
    r.actorBaseObClass = transobj;
    r.objClassInfo.resistDmgTypes = DamageType::maskTwo(dmg_gas, dmg_sticky);
    r.objClassInfo.canPickupItem = true;
    r.objClassInfo.allowSticky = true;
    r.tile = ANYACTOR_TILE_GRENDAHL;
    return r;
}

void Grendahl_Spawn(int tilex, int tiley)
{
    // The line after this call relies on newobj still being the actor just spawned. The -1 stored
    // there lies outside the range Grendahl_GetAmmoObj accepts, so a lookup before the object
    // exists gives null.
    SpawnRegistryBoss(tilex, tiley, &s_grendahlstand, GrendahlConstants::starthp[DifficultyRow()],
                      FL_AMBUSH | FL_KILLSTAT);
    // No ammunition object until his first sighting makes one.
    newobj->u.grendahl.ammoObjNum = -1;
}

void Grendahl_DoChaseState(objstruct* self)
{
    // Goes straight into the chain chase, without the weapon-change frames.
    TakeUp(self, GRENDAHLSIGHTSND, &s_grendahlchainchase1, true);
}

void Grendahl_NewHealthBar(objstruct* self)
{
    self->healthMeterBarId = HealthMeter_NewBarEnemy(self, SPR_GRENDAHL_CHAIN_W1, 20, 0, 24, 24);
    // GetNewActor moves newobj on to the fresh slot, so from here on he is reached only through
    // self.
    GetNewActor();
    objstruct* ammo = newobj;
    ammo->state = &s_dummyobj;
    ammo->obclass = inertobj;
    ammo->dir = nodir;
    ammo->flags = FL_NEVERMARK;
    ammo->active = ac_yes;
    // starthitpoints is also the ceiling for pickups, so both fields must start at the full count.
    ammo->hitpoints = ammo->starthitpoints = kAmmoRounds;
    // Stored as a slot number rather than a pointer; Grendahl_GetAmmoObj checks it again on every
    // use.
    self->u.grendahl.ammoObjNum = int32_t(ammo - objlist);
    ammo->healthMeterBarId = HealthMeter_NewBarEnemy(ammo, SPR_GRENDAHL_CHAIN_STRIKE1, 40, 18, 20, 20);
    HealthMeter_SetBarColors(ammo->healthMeterBarId, 144, 144, 144);
}

bool Grendahl_IsBetterShot(objstruct*)
{
    return true;
}

objstruct* Grendahl_GetAmmoObj(objstruct* self)
{
    // The player's slot (0) and free slots are never his: a damaged saved
    // game's number finds none.
    const int index = self->u.grendahl.ammoObjNum;
    // The range tests come first, so a bad index never reads outside objlist.
    if (index < 1 || index >= MAXACTORS || objlist[index].id == 0)
        return nullptr;
    return &objlist[index];
}

bool Grendahl_ShouldUseBatton(objstruct* self)
{
    // A missing object counts as no ammunition, so he falls back on the baton.
    const objstruct* ammo = Grendahl_GetAmmoObj(self);
    return !ammo || ammo->hitpoints <= 0;
}

bool Grendahl_InChainStrikeRange(objstruct* self)
{
    // Compares squares and so needs no root. A player 5 by 6 tiles away gives 61 and is in range;
    // 6 by 6 gives 72 and is not.
    return Object_DistSq(self, player) < kChainReachSq;
}

void A_Grendahl_ChainChase(objstruct* self)
{
    bool dodge = false;
    if (SeesPlayer(self)) {
        self->hidden = 0;
        const int dist = Object_TileDist(self, player);
        // The chance grows with the tics passed and shrinks with distance: 2 tics at 4 tiles give
        // 32 / 4 = 8, against a random number from 0 to 255. 300 beats every such number, so the
        // strike is certain, and the test for 0 also keeps the division valid.
        int chance = dist == 0 ? 300 : tics * 16 / dist;
        if (dist == 1 && std::abs(player->x - self->x) <= kCloseReach && std::abs(player->y - self->y) <= kCloseReach)
            chance = 300;
        // The ammunition isn't looked at here, so a strike can begin on an empty chain. Returning
        // at once also skips this call's healing and movement.
        if (US_RndT() < chance && Grendahl_InChainStrikeRange(self)) {
            NewState(self, &s_grendahlchainstrike1);
            return;
        }
        dodge = true;
    } else {
        self->hidden = 1;
    }
    // This needs no sight of the player, unlike the change back to the chain. The call that
    // changes weapon neither heals nor moves him.
    if (Grendahl_ShouldUseBatton(self))
        A_Grendahl_GetBatton(self);
    else
        Grendahl_ChasePost(self, dodge);
}

void T_Grendahl_Shoot(objstruct* self)
{
    // The shot is fired whatever the count says. A strike begun with 1 round left takes it through
    // 0, -1 and -2 to -3, and the next item then brings it only to 1.
    T_Shoot(self);
    objstruct* ammo = Grendahl_GetAmmoObj(self);
    if (!ammo)
        return;
    // Empty strikes drive the count below 0; it stops short of wrapping.
    if (ammo->hitpoints > INT16_MIN)
        --ammo->hitpoints;
    if (ammo->hitpoints <= 0)
        DeleteAmmoBar(self);
}

void A_Grendahl_BattonChase(objstruct* self)
{
    const bool inSight = SeesPlayer(self);
    self->hidden = !inSight;
    if (inSight) {
        // Reach is tested before ammunition, so with the player this close he strikes with the
        // baton even if the chain could be used again.
        if (Object_InSquareRadius(self, player, kBlowReach)) {
            PlaySoundAt(self, GRENDAHLBATTONATKSND);
            NewState(self, &s_grendahlbattonstrike1);
            return;
        }
        if (!Grendahl_ShouldUseBatton(self)) {
            A_Grendahl_GetChain(self);
            return;
        }
    }
    Grendahl_ChasePost(self, false);
}

void A_Grendahl_Melee(objstruct* self)
{
    // Tested again for each blow, because the player may have stepped away since the chase started
    // the strike.
    if (!Object_InSquareRadius(self, player, kBlowReach))
        return;
    PlaySoundAt(self, GRENDAHLMELEEHITSND);
    // Two blows, two damage events.
    TakeDamage(US_RndT() / 16, self, dmg_normal);
    // With the random part of 0 to 15, one blow asks for 25 to 40 in all.
    TakeDamage(25, self, dmg_normal);
}

void A_Grendahl_GetBatton(objstruct* self)
{
    TakeUp(self, GRENDAHLGETBATTONSND, &s_grendahlgetbatton1, false);
}

void A_Grendahl_GetChain(objstruct* self)
{
    TakeUp(self, GRENDAHLGETCHAINSND, &s_grendahlgetchain1, true);
}

void Grendahl_RegenHealth(objstruct* self)
{
    // Whole milliseconds, rounded down: at a rate of 7, one tic counts as 14 ms. Four such calls
    // reach 0.056 s, which heals one point and carries about 0.006 s over.
    const int ms = tics * 100 / GetBrakTicRate();
    self->u.grendahl.regenTimer += ms / 1000.0;
    if (self->u.grendahl.regenTimer <= kRegenSecs)
        return;
    // At most one point is healed per call; after a long frame the rest of the time stays in the
    // timer for later calls. The timer is paid down even at full health.
    self->u.grendahl.regenTimer -= kRegenSecs;
    if (self->hitpoints < self->starthitpoints)
        ++self->hitpoints;
}

void Grendahl_ChasePost(objstruct* self, bool dodge)
{
    // Healing comes before the direction check, so he heals even when he has nowhere to go.
    Grendahl_RegenHealth(self);
    if (self->dir == nodir) {
        ChooseChaseDir(self, dodge);
        // No direction was found, so he stays put and the next chase call tries again.
        if (self->dir == nodir)
            return;
    }
    ChaseMove(self, self->speed * tics, dodge, false);
}

bool Grendahl_PickupItem(objstruct* self, unsigned char itemnumber)
{
    objstruct* ammo = Grendahl_GetAmmoObj(self);
    if (itemnumber != bo_kalvornammo || !ammo)
        return false;
    // The sum is made in int and capped before it is narrowed: 38 + 4 gives 40, not 42. A full
    // chain still returns true.
    ammo->hitpoints = int16_t(std::min<int>(ammo->hitpoints + kAmmoPerItem, ammo->starthitpoints));
    return true;
}

void Grendahl_DeathScream(objstruct* self)
{
    PlaySoundAt(self, GRENDAHLDIESND);
    // Only the bar goes; the ammunition object keeps its slot. If the chain had already run dry,
    // the bar id is 0 by now.
    DeleteAmmoBar(self);
}

void Grendahl_Kill(objstruct* self)
{
    // Takes the tile from his actual position, so that the tile fields agree with x and y where he
    // falls.
    self->tilex = word(self->x >> TILESHIFT);
    self->tiley = word(self->y >> TILESHIFT);
    GivePoints(5000);
    NewState(self, self->u.grendahl.holdsChain ? &s_grendahlchaindie0 : &s_grendahlbattondie0);
}
