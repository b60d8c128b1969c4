// The rocket soldier: the serum soldiers' ranged kind. It chases like a
// shooting soldier and fires missiles; it dies and transforms as the serum
// soldier does.
#include "actors/tq_hookkinds.h"
#include "engine/tq_sprites.h"
#include "play/tq_possound.h"

namespace RocketSoldier {

// Holds one row per state, so declaring, defining and registering all work from the same list. The
// five shoot frames last 10 tics each; the third carries the launch action, and the fifth leads
// back into the chase cycle.
#define ROCKETSOLDIER_STATES(X)                                                                         \
    X(s_stand, 0, SPR_VELTRANE_RSOLDIER_W1, 0, T_Stand, nullptr, s_stand, 0)                            \
    CHASE_CYCLE(X, , 0, SPR_VELTRANE_RSOLDIER_W1, SPR_VELTRANE_RSOLDIER_W2, SPR_VELTRANE_RSOLDIER_W3,   \
                SPR_VELTRANE_RSOLDIER_W4, T_Chase)                                                      \
    X(s_shoot1, 0, SPR_VELTRANE_RSOLDIER_SHOOT1, 10, nullptr, nullptr, s_shoot2, 0)                     \
    X(s_shoot2, 0, SPR_VELTRANE_RSOLDIER_SHOOT2, 10, nullptr, nullptr, s_shoot3, 0)                     \
    X(s_shoot3, 0, SPR_VELTRANE_RSOLDIER_SHOOT3, 10, nullptr, RocketSoldier::launch, s_shoot4, 0)       \
    X(s_shoot4, 0, SPR_VELTRANE_RSOLDIER_SHOOT4, 10, nullptr, nullptr, s_shoot5, 0)                     \
    X(s_shoot5, 0, SPR_VELTRANE_RSOLDIER_SHOOT5, 10, nullptr, nullptr, s_chase1, 0)

// The declarations have to come first, because rows name states that are defined further down, as
// s_shoot1 does with s_shoot2.
ROCKETSOLDIER_STATES(STATE_DECLARE)
#define ROCKETSOLDIER_DEFINE(name, rotate, sprite, tics, think, action, next, flags) \
    NINJA_KIND_DEFINE(RocketSoldier, name, rotate, sprite, tics, think, action, next, flags)
ROCKETSOLDIER_STATES(ROCKETSOLDIER_DEFINE)
STATE_TABLE_REGISTER(ROCKETSOLDIER_STATES)

void spawnStand(int x, int y, int)
{
    SerumSoldier_Spawn(x, y, &s_stand, rocketsoldierobj);
}

void doChaseState(objstruct* ob)
{
    // Twice the speed the object has at this moment is handed over, so the chase speed follows
    // from the speed set at spawning.
    SerumSoldier_Sighted(ob, &s_chase1, ob->speed * 2);
}

void doAttackState(objstruct* ob)
{
    // Starts the frames only; the missile waits for s_shoot3, behind two frames of 10 tics.
    NewState(ob, &s_shoot1);
}

void launch(objstruct* ob)
{
    PlaySoundAt(ob, VELTRANESOLDIERSHOOTSND);
    Missile::spawn(ob);
}

} // namespace RocketSoldier
