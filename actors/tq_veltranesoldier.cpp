// Serum soldiers: melee fighters that chase like dogs. A soldier of either
// serum kind that takes up serum grows into the Gravmud spawn.
#include "actors/tq_hookkinds.h"
#include "actors/tq_registrykinds.h"
#include "engine/qe_rnd.h"
#include "engine/tq_sprites.h"
#include "play/tq_possound.h"
#include "player/tq_agent.h"

// The last transform state goes on to this one. It is declared outside the namespace, because a
// declaration inside would name a different object.
extern statetype s_gravmudspawnchase1;

namespace VeltraneSoldier {

// The bite falls on the second strike frame, after a windup of 10 tics, and the strike then goes
// back to the chase. The transform run takes 5 * 20 = 100 tics and leaves this table at its end,
// so the actor never returns to the soldier's states. The last death frame has no time limit and
// keeps T_Rise running as its think function.
#define VELTRANESOLDIER_STATES(X)                                                                          \
    X(s_stand, 0, SPR_VELTRANE_SOLDIER_W1, 0, T_Stand, nullptr, s_stand, 0)                                \
    CHASE_CYCLE(X, , 0, SPR_VELTRANE_SOLDIER_W1, SPR_VELTRANE_SOLDIER_W2, SPR_VELTRANE_SOLDIER_W3,         \
                SPR_VELTRANE_SOLDIER_W4, T_DogChase)                                                       \
    X(s_strike1, 0, SPR_VELTRANE_SOLDIER_MELEE1, 10, nullptr, nullptr, s_strike2, 0)                       \
    X(s_strike2, 0, SPR_VELTRANE_SOLDIER_MELEE2, 10, nullptr, T_Bite, s_strike3, 0)                        \
    X(s_strike3, 0, SPR_VELTRANE_SOLDIER_MELEE3, 10, nullptr, nullptr, s_chase1, 0)                        \
    X(s_die1, 0, SPR_VELTRANE_SOLDIER_DIE1, 15, nullptr, A_DeathScream, s_die2, 0)                         \
    X(s_die2, 0, SPR_VELTRANE_SOLDIER_DIE2, 15, nullptr, nullptr, s_die3, 0)                               \
    X(s_die3, 0, SPR_VELTRANE_SOLDIER_DIE3, 15, nullptr, nullptr, s_die4, 0)                               \
    X(s_die4, 0, SPR_VELTRANE_SOLDIER_DIE4, 0, T_Rise, nullptr, s_die4, 0)                                 \
    X(s_transform1, 0, SPR_VELTRANE_SOLDIER_TRANSFORM1, 20, nullptr, nullptr, s_transform2, 0)             \
    X(s_transform2, 0, SPR_VELTRANE_SOLDIER_TRANSFORM2, 20, nullptr, nullptr, s_transform3, 0)             \
    X(s_transform3, 0, SPR_VELTRANE_SOLDIER_TRANSFORM3, 20, nullptr, nullptr, s_transform4, 0)             \
    X(s_transform4, 0, SPR_VELTRANE_SOLDIER_TRANSFORM4, 20, nullptr, nullptr, s_transform5, 0)             \
    X(s_transform5, 0, SPR_VELTRANE_SOLDIER_TRANSFORM5, 20, nullptr, nullptr, s_gravmudspawnchase1, 0)

VELTRANESOLDIER_STATES(STATE_DECLARE)
#define VELTRANESOLDIER_DEFINE(name, rotate, sprite, tics, think, action, next, flags) \
    NINJA_KIND_DEFINE(VeltraneSoldier, name, rotate, sprite, tics, think, action, next, flags)
VELTRANESOLDIER_STATES(VELTRANESOLDIER_DEFINE)
STATE_TABLE_REGISTER(VELTRANESOLDIER_STATES)

void spawnStand(int x, int y, int)
{
    // Spawning and sighting go through helpers outside the namespace that take the states and
    // class as arguments, so another serum kind can use them with its own.
    SerumSoldier_Spawn(x, y, &s_stand, veltranesoldierobj);
}

void doChaseState(objstruct* ob)
{
    // The chase speed of 2560 is set here by the caller, since the helper leaves it open.
    SerumSoldier_Sighted(ob, &s_chase1, 2560);
}

void doAttackState(objstruct* ob)
{
    NewState(ob, &s_strike1);
}

void biteTakeDamage(objstruct* ob)
{
    // The shift turns a random byte into 0..31, so a bite takes 10 to 41 points; a draw of 200
    // gives 25 + 10 = 35.
    TakeDamage((US_RndT() >> 3) + 10, ob, dmg_normal);
}

void kill(objstruct* ob, int)
{
    GivePoints(1000);
    NewState(ob, &s_die1);
}

void deathScream(objstruct* ob)
{
    PlaySoundAt(ob, VELTRANESOLDIERDIESND);
}

void transform(objstruct* ob)
{
    // The soldier's own transform run is started first, and then the Gravmud spawn code takes over
    // the same actor.
    NewState(ob, &s_transform1);
    GravmudSpawn_TransformFromSoldier(ob);
}

} // namespace VeltraneSoldier

void SerumSoldier_Spawn(int x, int y, statetype* stand, classtype cls)
{
    // Hit points are always looked up for en_veltranesoldier, whatever class is passed in, so all
    // kinds spawned here are equally tough.
    HookedKind_Spawn(x, y, -1, stand, cls, HookedKind_HitPoints(en_veltranesoldier), 512);
    // Works on newobj, so it has to follow the spawn directly, before anything else creates an
    // actor.
    ProcessAmbushTile(newobj, x, y);
}

void SerumSoldier_Sighted(objstruct* ob, statetype* chase, int32_t speed)
{
    // The sighting sound is fixed here and shared by all callers; only the chase state and speed
    // differ.
    PlaySoundAt(ob, VELTRANESOLDIERSIGHTSND);
    NewState(ob, chase);
    ob->speed = speed;
}
