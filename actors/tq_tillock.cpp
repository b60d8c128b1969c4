// Tillock throws a fan of gas balls, Ravelle and the angel throw darts; with
// Druvek they share one chase: keep moving, dodge while in sight, back away
// from a player within three tiles, and now and then stop to attack.
#include <cmath>

#include "actors/tq_act2.h"
#include "actors/tq_bosses.h"
#include "actors/tq_projectile.h"
#include "actors/tq_statetable.h"
#include "engine/qe_rnd.h"
#include "engine/tq_sprites.h"
#include "play/tq_physics.h"
#include "play/tq_possound.h"
#include "render/tq_draw.h"
#include "vxlib/vx_fixed.h"
#include "vxlib/vx_vec.h"

// s_tillockdie2 is retimed by the spawn for the digitised speech.
#define TILLOCK_STATES(X)                                                                          \
    BOSS_STAND_AND_CHASE(X, tillock, TILLOCK, T_Tillock)                                           \
    X(s_tillockdie1, 0, SPR_TILLOCK_W1, 10, nullptr, A_DeathScream, s_tillockdie2, 0)              \
    X(s_tillockdie2, 0, SPR_TILLOCK_W1, 5, nullptr, nullptr, s_tillockdie3, 0)                     \
    X(s_tillockdie3, 0, SPR_TILLOCK_DIE1, 10, nullptr, nullptr, s_tillockdie4, 0)                  \
    X(s_tillockdie4, 0, SPR_TILLOCK_DIE2, 10, nullptr, nullptr, s_tillockdie5, 0)                  \
    X(s_tillockdie5, 0, SPR_TILLOCK_DIE3, 10, nullptr, nullptr, s_tillockdie6, 0)                  \
    X(s_tillockdie6, 0, SPR_TILLOCK_DEAD, 20, T_Rise, nullptr, s_tillockdie6, 0)                   \
    X(s_tillockshoot1, 0, SPR_TILLOCK_SHOOT1, 30, nullptr, nullptr, s_tillockshoot2, 0)            \
    X(s_tillockshoot2, 0, SPR_TILLOCK_SHOOT2, 10, nullptr, T_TillockThrow, s_tillockchase1, 0)

// The dart leaves as s_ravelleshoot2 ends, 30 + 10 = 40 tics after the boss stops. The dead body
// lies for 200 tics before T_Rise starts, in a state that then repeats for good.
#define RAVELLE_STATES(X)                                                                          \
    BOSS_STAND_AND_CHASE(X, ravelle, RAVELLE, T_Ravelle)                                           \
    X(s_ravelledie1, 0, SPR_RAVELLE_W1, 10, nullptr, A_DeathScream, s_ravelledie2, 0)              \
    X(s_ravelledie2, 0, SPR_RAVELLE_W1, 10, nullptr, nullptr, s_ravelledie3, 0)                    \
    X(s_ravelledie3, 0, SPR_RAVELLE_DIE1, 10, nullptr, nullptr, s_ravelledie4, 0)                  \
    X(s_ravelledie4, 0, SPR_RAVELLE_DIE2, 10, nullptr, nullptr, s_ravelledie5, 0)                  \
    X(s_ravelledie5, 0, SPR_RAVELLE_DIE3, 10, nullptr, nullptr, s_ravelledie6, 0)                  \
    X(s_ravelledie6, 0, SPR_RAVELLE_DEAD, 200, nullptr, nullptr, s_ravelledie7, 0)                 \
    X(s_ravelledie7, 0, SPR_RAVELLE_DEAD, 0, T_Rise, nullptr, s_ravelledie7, 0)                    \
    X(s_ravelleshoot1, 0, SPR_RAVELLE_SHOOT1, 30, nullptr, nullptr, s_ravelleshoot2, 0)            \
    X(s_ravelleshoot2, 0, SPR_RAVELLE_SHOOT2, 10, nullptr, T_EnemyDartThrow, s_ravellechase1, 0)

// Between two darts the angel stops, tired.
#define ANGEL_STATES(X)                                                                            \
    BOSS_STAND_AND_CHASE(X, angel, ANGEL, T_AngelChase)                                            \
    X(s_angeldie1, 0, SPR_ANGEL_DIE1, 1, nullptr, A_DeathScream, s_angeldie11, 0)                  \
    X(s_angeldie11, 0, SPR_ANGEL_DIE1, 1, nullptr, nullptr, s_angeldie2, 0)                        \
    X(s_angeldie2, 0, SPR_ANGEL_DIE2, 10, nullptr, nullptr, s_angeldie3, 0)                        \
    X(s_angeldie3, 0, SPR_ANGEL_DIE3, 10, nullptr, nullptr, s_angeldie4, 0)                        \
    X(s_angeldie4, 0, SPR_ANGEL_DIE4, 10, nullptr, nullptr, s_angeldie5, 0)                        \
    X(s_angeldie5, 0, SPR_ANGEL_DIE5, 10, nullptr, nullptr, s_angeldie6, 0)                        \
    X(s_angeldie6, 0, SPR_ANGEL_DIE6, 10, nullptr, nullptr, s_angeldie7, 0)                        \
    X(s_angeldie7, 0, SPR_ANGEL_DIE7, 200, nullptr, nullptr, s_angeldie8, 0)                       \
    X(s_angeldie8, 0, SPR_ANGEL_DIE7, 0, T_Rise, nullptr, s_angeldie8, 0)                          \
    X(s_angelshoot1, 0, SPR_ANGEL_SHOOT1, 10, nullptr, nullptr, s_angelshoot2, 0)                  \
    X(s_angelshoot2, 0, SPR_ANGEL_SHOOT2, 10, nullptr, T_EnemyDartThrow, s_angelshoot3, 0)         \
    X(s_angelshoot3, 0, SPR_ANGEL_TIRED1, 10, nullptr, nullptr, s_angelshoot4, 0)                  \
    X(s_angelshoot4, 0, SPR_ANGEL_SHOOT2, 10, nullptr, nullptr, s_angelchase1, 0)

// Joining the tables lets one STATE_TABLE declare, define and register the three bosses together.
#define DISTANT_BOSS_STATES(X) TILLOCK_STATES(X) RAVELLE_STATES(X) ANGEL_STATES(X)

STATE_TABLE(DISTANT_BOSS_STATES)

namespace {

constexpr int kRunReach = 3;               // tiles: closer than this, back away
constexpr double kFullTurn = 6.283185314;  // the angle conversions' full turn
constexpr fixed kBallSpeed = 0x2000;
constexpr fixed kBallHeight = 0xCCCC;      // 0.8 of the way up

} // namespace

// Called from a chase state's think. With a clear line it first rolls for an attack; otherwise it
// spends the frame's movement tile by tile and picks a new direction at each centre. target serves
// only for the distance, measured once before moving. turn can end the walk at a centre by
// returning true, and step runs after each tile reached; both may be null.
void KeepDistanceChase(objstruct* ob, const objstruct* target, statetype* attack, KeepDistanceTurn turn,
                       KeepDistanceStep step)
{
    const int dist = Object_TileDist(ob, target);
    bool dodge = false;
    if (CheckLine(ob, LineGoal::shoot)) {
        ob->hidden = 0;
        // US_RndT gives 0 to 255, so the chance grows with the length of the frame: 2 tics give 16
        // in 256, and from 32 tics on it is certain. A hit ends the think without any movement.
        if (unsigned(US_RndT()) < unsigned(tics * 8)) {
            if (attack)
                NewState(ob, attack);
            return;
        }
        dodge = true;
    } else {
        ob->hidden = 1;
    }

    // If one try finds no direction, the actor stands still and tries again on its next think.
    if (ob->dir == nodir) {
        ChooseChaseDir(ob, dodge);
        if (ob->dir == nodir)
            return;
    }
    int32_t move = ob->speed * tics;
    while (move) {
        // Asked first because distance may hold a door's number, which must not be compared with
        // move as a length.
        if (!ChaseDoorWait(ob))
            return;
        if (ob->distance > move) {
            MoveObj(ob, move);
            return;
        }
        // Set outright rather than moved, so the actor stands exactly on the centre when it turns:
        // tile 5 gives 0x58000.
        ob->x = (fixed(ob->tilex) << TILESHIFT) + 0x8000;
        ob->y = (fixed(ob->tiley) << TILESHIFT) + 0x8000;
        // The way to this centre is what the move used up; the new
        // direction's distance (a whole tile, or a door's number) is not.
        const int32_t reached = ob->distance;
        // Exactly three tiles still counts as near. dodge keeps the answer of the line check made
        // at the start.
        if (dist <= kRunReach)
            SelectRunDir(ob);
        else
            ChooseChaseDir(ob, dodge);
        if (ob->dir == nodir)
            return;
        if (turn && turn(ob))
            return;
        // With 6000 to move and 1000 left to the centre, 5000 goes into the new direction.
        move -= reached;
        if (step)
            step(ob);
    }
}

void T_Tillock(objstruct* ob)
{
    KeepDistanceChase(ob, camobj, &s_tillockshoot1, nullptr, nullptr);
}

void T_Ravelle(objstruct* ob)
{
    KeepDistanceChase(ob, camobj, &s_ravelleshoot1, nullptr, nullptr);
}

// Measures from player, where the Tillock and Ravelle chases use camobj. T_AngelChase forwards
// here, so a change reaches the angel too.
void T_Will(objstruct* ob)
{
    KeepDistanceChase(ob, player, &s_angelshoot1, nullptr, nullptr);
}

void T_AngelChase(objstruct* ob)
{
    T_Will(ob);
}

// The action of s_tillockshoot2, so it runs as that state ends and aims at where camobj is by
// then, not where it was when the boss stopped.
void T_TillockThrow(objstruct* ob)
{
    // In radians: pi / 18 is 10 degrees, so one ball flies straight and the others 10 degrees to
    // either side.
    static const double kOffsets[3] = {0.0, -M_PI / 18, M_PI / 18};
    // y grows southward, so dy is flipped to make angles run anticlockwise from east: a target due
    // north gives 90 degrees. atan2 is negative for the southern half, hence the full turn added
    // below.
    const fixed dx = camobj->x - ob->x, dy = ob->y - camobj->y;
    float aim = float(std::atan2(double(dy), double(dx)));
    if (aim < 0)
        aim = float(aim + kFullTurn);
    // Worked out once, so the outer balls get the same target distance as the straight one.
    const fixed targetDist = fixedpt_sqrt(fixedpt_mul(dx, dx) + fixedpt_mul(dy, dy));
    for (double offset : kOffsets) {
        // An offset can leave the circle: 5 degrees less 10 comes back as 355.
        const float a = float(vxlib::normalize_angle(aim + offset, 2 * M_PI));
        objstruct* ball = NewProjectileAt(ob, &s_gasball, ob->ticscale, gasballobj);
        ball->dir = nodir;
        ball->speed = kBallSpeed;
        // Assigned, not added, so any flags the ball already had are replaced.
        ball->flags = FL_NEVERMARK;
        ball->active = ac_yes;
        // Stored in whole degrees, with the fraction cut off.
        ball->angle = int16_t(a / kFullTurn * 360);
        ball->u.gasProjectile.targetDist = targetDist;
        ball->u.gasProjectile.targetHeight = kBallHeight;
    }
    PlaySoundAt(ob, RAVELLETHROWSND);
}
