// Damage to the player: the difficulty and damage-kind rules, the drone
// exception and death, fire, the timed boss's suicide, and the drain of an
// arrow that pins the player.
#include <algorithm>
#include <cstdint>

#include "actors/tq_act2.h"
#include "actors/tq_drone.h"
#include "engine/gfx_chunks.h"
#include "engine/qe_sd.h"
#include "engine/tq_params.h"
#include "engine/tq_sprites.h"
#include "engine/tq_view.h"
#include "lighting/lt_lights.h"
#include "play/state_ids.h"
#include "play/tq_gamestate.h"
#include "play/tq_play.h"
#include "play/tq_state.h"
#include "play/tq_stateindex.h"
#include "player/tq_agent.h"
#include "render/tq_draw.h"

objstruct* LastAttacker;
objstruct* killerobj;

statetype s_playerdrain = {StateId::s_playerdrain, 0, SPR_PLAYERDRAIN, 0, T_PlayerDrain, nullptr, nullptr, 0,
                           nullptr, 0.0, nullptr};
statetype s_playerpullarrow3 = {StateId::s_playerpullarrow3, 0, SPR_PLAYERPULLARROW3, 16, T_PlayerPullArrow, nullptr,
                                &s_player, 0, nullptr, 0.0, nullptr};
statetype s_playerpullarrow2 = {StateId::s_playerpullarrow2, 0, SPR_PLAYERPULLARROW2, 16, T_PlayerPullArrow, nullptr,
                                &s_playerpullarrow3, 0, nullptr, 0.0, nullptr};
statetype s_playerpullarrow1 = {StateId::s_playerpullarrow1, 0, SPR_PLAYERPULLARROW1, 30, T_PlayerPullArrow, nullptr,
                                &s_playerpullarrow2, 0, nullptr, 0.0, nullptr};
STATEINDEX_REGISTER(s_playerdrain);
STATEINDEX_REGISTER(s_playerpullarrow1);
STATEINDEX_REGISTER(s_playerpullarrow2);
STATEINDEX_REGISTER(s_playerpullarrow3);

namespace {

constexpr int kDrainTicsPerPoint = 20;

bool InCinematic()
{
    return viewsize > 21;
}

// The easy game's quarter: at least 1 of any hit.
int Quartered(int points)
{
    return points < 4 ? 1 : points >> 2;
}

// The difficulty as an index into the tables; a saved game may hold any number.
int DifficultyIndex()
{
    return std::clamp<int>(gamestate.difficulty, gd_baby, gd_hard);
}

// The drain's shooter, while it is still there; none for a number out of
// the list or a slot that is free again.
objstruct* DrainShooter()
{
    const int num = gamestate.drainhpoid;
    if (num <= 0 || num > MAXACTORS || objlist[num - 1].id == 0)
        return nullptr;
    return &objlist[num - 1];
}

void Die(objstruct* killer)
{
    gamestate.health = 0;
    playstate = ex_died;
    killerobj = killer;
}

} // namespace

void TakeDamage(int points, objstruct* attacker, damagetype dmgtype)
{
    if (InCinematic())
        return;
    LastAttacker = attacker;
    if (gamestate.victoryflag)
        return;

    if (gamestate.difficulty == gd_baby && points != 0)
        points = Quartered(points);
    if (dmgtype == dmg_sticky && points > 0)
        points = Quartered(points);

    ArrowAttack::playerTookDamage(player);

    if (Drone::checkType(camobj)) {
        Drone::decommission(camobj);  // the drone takes the hit
    } else if (!godmode) {
        const int before = gamestate.health;
        // NOTE: in 32 bits, so that a huge hit kills rather than wrapping the 16-bit health.
        const int after = std::clamp(before - points, INT16_MIN, INT16_MAX);
        gamestate.health = int16_t(after);
        objstruct* companion = PlayerCompanion();
        if (after > 0 && after != before && companion)
            CorvaneVoice_Damage(companion, dmgtype, before - after);
    }
    if (gamestate.health <= 0)
        Die(attacker);

    if (godmode != 2)
        StartDamageFlash(points);
    DrawHealth();
    DrawFace();

    if (points > 30 && gamestate.health > 0 && !godmode && viewsize <= 20) {
        StatusDrawFace(HOLLANOUCHPIC);
        facecount = 0;
    }
}

void BurnPlayer()
{
    static constexpr fixed burnRate[4] = {3276, 6553, 9830, 13107};
    gamestate.burndamage += burnRate[DifficultyIndex()] * fixed(tics);
    int points = gamestate.burndamage >> 16;
    gamestate.burndamage -= fixed(points) << 16;
    // The easy game quarters every hit again: fire burns there as elsewhere.
    if (gamestate.difficulty == gd_baby && points > 0)
        points *= 4;
    TakeDamage(points, nullptr, dmg_flame);
}

void Suicide()
{
    LastAttacker = nullptr;
    if (gamestate.victoryflag)
        return;
    if (!godmode) {
        gamestate.health = 0;
        DrawScore();
    }
    if (gamestate.health <= 0)
        Die(nullptr);
    DrawHealth();
    DrawFace();
}

void T_PlayerPullArrow(objstruct* ob)
{
    UpdateFace();
    if (ob != camobj || viewsize > 21)
        return;
    PlayerControlStep(ob);
    LT_DeleteLight(ob->lightId);
    ob->lightId = 0;
}

void T_PlayerDrain(objstruct* ob)
{
    T_PlayerPullArrow(ob);
    if (gamestate.drainhptimes <= 0)
        return;
    gamestate.drainhptics += int(tics);
    if (gamestate.drainhptics < kDrainTicsPerPoint)
        return;
    gamestate.drainhptics = 0;
    TakeDamage(1, DrainShooter(), dmg_normal);
    if (--gamestate.drainhptimes == 0) {
        NewState(player, &s_playerpullarrow1);
        SD_PlaySound(TEODRICPULLARROWSND);
    }
}
