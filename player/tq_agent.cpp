// The player's think and its control step: weapon change, use, fire,
// strafing, turning, the sway of rolling levels and the idle face.
#include "player/tq_agent.h"

#include <cmath>

#include "actors/tq_act2.h"
#include "engine/qe_rnd.h"
#include "engine/qe_sd.h"
#include "engine/tq_params.h"
#include "engine/tq_view.h"
#include "play/ph_particle.h"
#include "play/state_ids.h"
#include "play/tq_autoplay.h"
#include "play/tq_game.h"
#include "play/tq_gamestate.h"
#include "play/tq_levelinfo.h"
#include "play/tq_play.h"
#include "play/tq_state.h"
#include "play/tq_stateindex.h"
#include "render/tq_draw.h"

statetype s_player = {StateId::s_player, 0, 0, 0, T_Player, nullptr, nullptr, 0, nullptr, 0.0, nullptr};
STATEINDEX_REGISTER(s_player);

int32_t thrustspeed;
uint16_t plux, pluy;
int facetimes;

namespace {

playerseam::ThrustFn thrustFn = Thrust;

// The cinematic view freezes the player.
bool InCinematic()
{
    return viewsize > 21;
}

int WrapAngle(int angle)
{
    angle %= ANGLES;
    return angle < 0 ? angle + ANGLES : angle;
}

// A damaged saved game may hold a time scale of 0; every speed divides by it.
int TimeScale(const objstruct* ob)
{
    return ob->ticscale > 0 ? ob->ticscale : 1;
}

} // namespace

void playerseam::SetThrust(ThrustFn fn)
{
    thrustFn = fn ? fn : Thrust;
}

physics::Particle& playerseam::SwayParticle()
{
    // Made on first use and kept for the whole run: the sway carries over
    // from one rolling level to the next.
    static physics::Particle sway;
    return sway;
}

void UpdateFace()
{
    if (demorecord || demoplayback) {
        if (facetimes > 0) {
            --facetimes;
            return;
        }
    } else if (SD_SoundPlaying() == GETGATLINGSND) {
        return;  // the fire-arrow pick-up face stays while its sound plays
    }

    facecount = int16_t(facecount + tics);
    if (US_RndT() < facecount) {
        int frame = US_RndT() >> 6;
        gamestate.faceframe = int16_t(frame == 3 ? 1 : frame);
        facecount = 0;
        DrawFace();
    }
}

void RotatePlayer(objstruct* ob)
{
    anglefrac += controlx * 10;
    const int units = anglefrac / 20;
    anglefrac -= units * 20;

    int fine = (ob->fineangle - units) % FINEANGLES;
    if (fine < 0)
        fine += FINEANGLES;
    ob->fineangle = int16_t(fine);
    ob->angle = int16_t(fine / 10);
}

void RollPlayer(objstruct* ob)
{
    if (LevelSpec::singleton()->roll == Roll::none)
        return;

    playerobjdata& wave = ob->u.player;
    physics::Particle& sway = playerseam::SwayParticle();

    wave.nextWaveTics -= tics;
    if (wave.nextWaveTics <= 0 && std::fabs(sway.pos.v[0]) < 0.5 && std::fabs(sway.vel.v[0]) < 0.5) {
        wave.nextWaveTics = US_RndTRange(300, 400);
        wave.waveTics = US_RndTRange(10, 30);
        wave.waveStrength = sway.vel.v[0] > 0 ? US_RndTRange(5, 10) : US_RndTRange(-10, -5);
    }

    wave.waveTics -= tics;
    sway.force = wave.waveTics > 0 ? vxlib::vec3f(wave.waveStrength, 0, 0) : vxlib::vec3f_zero();
    // A damped spring pulls the sway back to rest.
    sway.force = sway.force + sway.pos * -2.0 + sway.vel * -0.2;

    const double dt = (tics * 100 / GetBrakTicRate()) / 1000.0;
    sway.updatePos(dt);
    ob->pitchangle = sway.pos.v[0];
}

void ControlMovement(objstruct* ob)
{
    gamestate.bobberx = ob->x;
    gamestate.bobbery = ob->y;
    Object_ResetHitWalls(ob);
    thrustspeed = 0;

    const int scale = TimeScale(ob);
    const unsigned keyStep = buttonstate[bt_run] ? 10500u : 5250u;
    const int32_t keySpeed = int32_t(keyStep * unsigned(tics) / unsigned(scale));
    if (buttonstate[bt_strafeleft])
        thrustFn(WrapAngle(ob->angle + 90), keySpeed);
    if (buttonstate[bt_straferight])
        thrustFn(WrapAngle(ob->angle - 90), keySpeed);

    if (buttonstate[bt_strafe]) {
        if (controlx > 0)
            thrustFn(WrapAngle(ob->angle - 90), controlx * 150 / scale);
        else if (controlx < 0)
            thrustFn(WrapAngle(ob->angle + 90), -controlx * 150 / scale);
    } else {
        RotatePlayer(ob);
    }

    RollPlayer(ob);

    // Backward is slower than forward.
    if (controly < 0)
        thrustFn(ob->angle, -controly * 150 / scale);
    else if (controly > 0)
        thrustFn(WrapAngle(ob->angle + 180), controly * 100 / scale);

    WeaponBobble_Update();

    objstruct* voice = PlayerCompanion();
    if (!gamestate.victoryflag && voice)
        CorvaneVoice_Thrust(voice, thrustspeed);
}

void T_Player(objstruct* ob)
{
    UpdateFace();
    if (InCinematic())
        return;

    CheckWeaponChange();
    if (ArrowAttack::begin(ob))
        return;  // the bow's own thinks take over from the next tic

    // While a drone is flown it is the camera and the player stands still.
    const bool steering = ob == camobj;
    if (steering && (param_autoplay || buttonstate[bt_use]))
        Cmd_Use();
    if (buttonstate[bt_attack] && !buttonheld[bt_attack])
        Cmd_Fire();
    if (steering)
        PlayerControlStep(ob);
}

void PlayerControlStep(objstruct* ob)
{
    ControlMovement(ob);
    plux = uint16_t(ob->x >> 8);
    pluy = uint16_t(ob->y >> 8);
    ob->tilex = word(ob->x >> TILESHIFT);
    ob->tiley = word(ob->y >> TILESHIFT);
}

objstruct* PlayerCompanion()
{
    const int voice = player ? player->u.player.corvaneVoiceObjNum : -1;
    return voice >= 0 && voice < MAXACTORS ? &objlist[voice] : nullptr;
}

bool Player::isIdle(objstruct* ob)
{
    return ob->state == &s_player || ArrowAttack::isIdleOrHeld(ob);
}
