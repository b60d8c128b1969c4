// The rocket soldier's missile: flies straight at where the view stood, with
// a light and a flight sound that follow it, and bursts on impact.
#include <cmath>

#include "actors/tq_hookkinds.h"
#include "actors/tq_projectile.h"
#include "engine/tq_sprites.h"
#include "lighting/lt_lights.h"
#include "play/tq_possound.h"

namespace Missile {

#define MISSILE_STATES(X)                                                                           \
    X(s_proj, 1, SPR_VELTRANE_ROCKET_1, 3, T_RocketProjectile, A_Smoke, s_proj, 0)                  \
    X(s_boom1, 0, SPR_VELTRANE_ROCKET_EXPL1, 6, nullptr, A_Explode, s_boom2, 0)                     \
    X(s_boom2, 0, SPR_VELTRANE_ROCKET_EXPL2, 6, nullptr, nullptr, s_boom3, 0)

MISSILE_STATES(STATE_DECLARE)
extern statetype s_boom3;
#define MISSILE_DEFINE(name, rotate, sprite, tics, think, action, next, flags) \
    NINJA_KIND_DEFINE(Missile, name, rotate, sprite, tics, think, action, next, flags)
MISSILE_STATES(MISSILE_DEFINE)
statetype s_boom3 = {StateId::Missile::s_boom3, 0, SPR_VELTRANE_ROCKET_EXPL3, 6, nullptr, nullptr, nullptr, 0,
                     nullptr, 0.0, nullptr};
STATEINDEX_REGISTER(s_proj, s_boom1, s_boom2, s_boom3);

namespace {
constexpr float kFullTurn = 6.283185314f;
constexpr int32_t kSpeed = 0x2000;
} // namespace

void spawn(objstruct* shooter)
{
    // Map y grows south: north is up the screen, a positive dy.
    const fixed dx = camobj->x - shooter->x;
    const fixed dy = shooter->y - camobj->y;
    float a = std::atan2(float(dy), float(dx));
    if (a < 0)
        a += kFullTurn;

    objstruct* missile = NewProjectileAt(shooter, &s_proj, shooter->ticscale, missileobj);
    missile->angle = int16_t(a / kFullTurn * 360);
    missile->projShooter = shooter->id;
    missile->dir = nodir;
    missile->speed = kSpeed;
    missile->flags |= FL_NEVERMARK;
    missile->active = ac_yes;
    missile->soundPosChannel = PlaySoundAt(missile, MISSILEFLIGHTSND);
    missile->lightId = LT_SpawnLightPredef(missile->x, missile->y, LT_LIGHT_PREDEF_MEDIUM);
}

void explode(objstruct* ob)
{
    // The burst takes the flight's leftover count.
    ob->state = &s_boom1;
}

} // namespace Missile
