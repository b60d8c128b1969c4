// The oxygen of flooded levels and the boss clock's time warp.
#include <algorithm>

#include "actors/tq_act2.h"
#include "engine/qe_rnd.h"
#include "engine/qe_sd.h"
#include "engine/qe_sd_digi.h"
#include "engine/tq_sprites.h"
#include "play/tq_gamestate.h"
#include "play/tq_play.h"
#include "play/tq_state.h"
#include "player/tq_agent.h"
#include "render/tq_statshapes.h"

namespace Oxygen {

namespace {

constexpr int kFloor = -60;        // lowest the supply goes; below it the lack hurts
constexpr int kTicsPerUnit = 8;
constexpr int kLowSoundChannel = 2;

void Set(int amount)
{
    gamestate.oxygen = int16_t(amount);
}

} // namespace

// Tics not yet charged; what falls short of a whole unit carries over to the next charge.
int useTics;

// Hands out the field itself, so a write through it skips the limits and the redraw.
int16_t& current()
{
    return gamestate.oxygen;
}

int maxAmount()
{
    return 300;
}

int tankAmount()
{
    return 150;
}

void reset()
{
    Set(0);
    useTics = 0;
}

// A debt is forgiven first: at -40, giving 150 leaves 150, not 110.
void give(int amount)
{
    const int have = std::max<int>(gamestate.oxygen, 0);
    Set(std::min(have + amount, maxAmount()));
    draw();
}

// At -58, using 5 would leave -63, so the supply stops at -60 and the player takes 3 damage.
void use(int amount)
{
    const int left = gamestate.oxygen - amount;
    Set(std::max(left, kFloor));
    if (left < kFloor)
        TakeDamage(kFloor - left, nullptr, dmg_normal);  // what the supply could not give
    draw();
}

// Charges the tics of earlier calls; this call's are added at the end.
void useOverTime(int tics)
{
    const int amount = useTics / kTicsPerUnit;
    if (outside()) {
        if (gamestate.oxygen < maxAmount()) {
            give(maxAmount());
            SD_PlaySound(GETOUTSIDEOXYGENSND);
        }
        return;  // the tics wait under the open sky
    }
    // At the floor the units gather until 6 are due, so damage comes in lumps after 48 tics rather
    // than 1 point every 8.
    if (amount > 5 || (amount > 0 && gamestate.oxygen > kFloor)) {
        useTics %= kTicsPerUnit;
        use(amount);
    }
    if (gamestate.oxygen > kFloor && gamestate.oxygen < 0 && !SD_ChannelPlaying(kLowSoundChannel))
        SD_PlaySound(OXYGENLOWSND);
    useTics += tics;
}

bool outside()
{
    return player && IsOpenCeil(player->tilex, player->tiley, 0);
}

void draw()
{
    if (!player)
        return;
    // The player's object carries the supply in its hit points here; health itself is kept in
    // gamestate.health.
    if (gamestate.oxygen > 0 && SunkFloor::enabled() && !outside()) {
        player->starthitpoints = int16_t(maxAmount());
        player->hitpoints = gamestate.oxygen;
        if (!player->healthMeterBarId)
            player->healthMeterBarId = HealthMeter_NewBarEnemy(player, SPR_OXYGENTANK, 20, 32, 32, 32);
    } else {
        HealthMeter_DeleteBar(player->healthMeterBarId);
        player->healthMeterBarId = 0;
    }
}

void tryDamageEnemy(objstruct* ob)
{
    // Only classes with a choking sound suffer. A second roll sets the damage: 100 gives (100 >>
    // 3) + 1 = 13.
    if (!SunkFloor::enabled() || !Object_ClassInfo(ob)->chokeDeathSnd)
        return;
    if (US_RndT() < 128)
        DamageActor(ob, (US_RndT() >> 3) + 1, dmg_gas);
}

} // namespace Oxygen

void TimeWarp_SetEnabled(bool enabled)
{
    // Cleared on either change, so a warp switched on again runs its full length.
    gamestate.timewarp.tics = 0;
    gamestate.timewarp.enabled = enabled;
}

void TimeWarp_Update()
{
    if (!gamestate.timewarp.enabled)
        return;
    gamestate.timewarp.tics += int32_t(tics);
    // Ends past 600 tics, not at 600; clearing enabled keeps the sound from repeating.
    if (gamestate.timewarp.tics > 600) {
        SD_PlaySound(TIMEWARPSLOWSND);
        gamestate.timewarp.enabled = false;
    }
}
