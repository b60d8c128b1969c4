// The ninja: a fast melee fighter that chases like a dog, leaps through the
// open sky toward the player and, alerted and far off, catches his arrows.
#include <algorithm>
#include <cmath>

#include "actors/tq_act2.h"
#include "actors/tq_hookkinds.h"
#include "actors/tq_objutil.h"
#include "actors/tq_projectile.h"
#include "engine/qe_rnd.h"
#include "engine/tq_main.h"
#include "engine/tq_sprites.h"
#include "play/tq_extrastate.h"
#include "play/tq_gamestate.h"
#include "play/tq_maptables.h"
#include "play/tq_possound.h"
#include "player/tq_agent.h"
#include "render/tq_statshapes.h"

namespace Ninja {

// Drives two kinds of ninja, a melee fighter and an archer, each with its own state table and a
// set of small functions for spawning, sighting, pain, attack and death. Steps that are the same
// for both sit at the end and take the kind's states as arguments, since each namespace has its
// own s_chase1 or s_die1. Only the melee kind leaps: tryLeap picks and claims a landing tile and
// fills in the flight data, the leap frames play, airbourne moves the actor along the curve, and
// the landing frames return it to the chase. Flight data lives outside the actor, under the same
// index as in objlist.
constexpr int32_t kSpeed = 1000;  // both kinds, until they see the player

// The bite falls on the second strike frame, so an attack has 10 tics of warning. s_airbourne has
// no tics and leads to itself; only the airbourne function ends it.
#define NINJA_STATES(X)                                                                          \
    NINJA_KIND_WALKS(X, NINJA, Ninja::chase)                                                     \
    X(s_strike1, 0, SPR_NINJA_STRIKE1, 10, nullptr, nullptr, s_strike2, 0)                       \
    X(s_strike2, 0, SPR_NINJA_STRIKE2, 10, nullptr, T_Bite, s_strike3, 0)                        \
    X(s_strike3, 0, SPR_NINJA_STRIKE3, 10, nullptr, nullptr, s_chase1, 0)                        \
    NINJA_KIND_DYING(X, NINJA)                                                                   \
    X(s_leap1, 0, SPR_NINJA_LEAP1, 12, nullptr, nullptr, s_leap2, 0)                             \
    X(s_leap2, 0, SPR_NINJA_LEAP2, 12, nullptr, nullptr, s_airbourne, 0)                         \
    X(s_airbourne, 0, SPR_NINJA_AIRBORNE, 0, Ninja::airbourne, nullptr, s_airbourne, 0)          \
    X(s_land1, 0, SPR_NINJA_LAND1, 12, nullptr, nullptr, s_land2, 0)                             \
    X(s_land2, 0, SPR_NINJA_LAND2, 12, nullptr, nullptr, s_chase1, 0)

// Gives the melee ninja the dog's chase, where the archer's table uses T_Chase.
void chase(objstruct* ob)
{
    T_DogChase(ob);
}

// Rows point at states further down, such as s_path1 at s_path1s, so every name has to be declared
// before the first row is defined.
NINJA_STATES(STATE_DECLARE)
#define NINJA_DEFINE(name, rotate, sprite, tics, think, action, next, flags) \
    NINJA_KIND_DEFINE(Ninja, name, rotate, sprite, tics, think, action, next, flags)
NINJA_STATES(NINJA_DEFINE)
STATE_TABLE_REGISTER(NINJA_STATES)

namespace {

constexpr int kNoLeapFloor = 194;  // a pit: nothing lands there
constexpr int kNearestLeap = 4;    // Chebyshev tiles to the player

// The index is the actor's place in objlist, so ob must point into that array.
ExtraState::ObjNinja& Flight(objstruct* ob)
{
    return esWorld.objs[int(ob - objlist)].ninja;
}

// The map range is tested first because the later terms index by the target. Both ends need an
// open ceiling, and the distance is measured from the ninja to the player, not to the target. Only
// the low byte of the plane 2 code is compared, so 0x01C2 is refused just like 194.
bool LeapTargetOk(objstruct* ob, vxlib::Point2i a, vxlib::Point2i target)
{
    const int tx = target.v[0], ty = target.v[1];
    return TileInMap(tx, ty) && actorat[tx][ty].isFree() && Object_TileDist(ob, player) >= kNearestLeap
           && IsOpenCeil(tx, ty, 0) && IsOpenCeil(a.v[0], a.v[1], 0) && (MapCode(2, tx, ty) & 0xFF) != kNoLeapFloor
           && (tx != a.v[0] || ty != a.v[1]);
}

} // namespace

void spawnStand(int x, int y, int dir)
{
    HookedKind_Spawn(x, y, dir, &s_stand, ninjaobj, HookedKind_HitPoints(en_ninja), kSpeed);
    ProcessAmbushTile(newobj, x, y);
}

void spawnPatrol(int x, int y, int dir)
{
    HookedKind_Spawn(x, y, dir, &s_path1, ninjaobj, HookedKind_HitPoints(en_ninja), kSpeed);
    NinjaKind_Patrol(newobj, x, y);
}

void doChaseState(objstruct* ob)
{
    NinjaKind_Sighted(ob, &s_chase1);
}

void doReactionTime(objstruct* ob)
{
    // Random values from 0 to 255 give a reaction time of 1 to 64.
    ob->temp2 = int16_t(US_RndT() / 4 + 1);
}

void doPainState(objstruct* ob)
{
    // The lowest bit of the hit points picks the picture: 25 left shows s_pain, 24 shows s_pain1.
    NewState(ob, (ob->hitpoints & 1) ? &s_pain : &s_pain1);
}

void doAttackState(objstruct* ob)
{
    NewState(ob, &s_strike1);
}

void biteTakeDamage(objstruct* ob)
{
    // Damage runs from 10 to 41, since 255 >> 3 is 31.
    TakeDamage((US_RndT() >> 3) + 10, ob, dmg_normal);
}

void deathScream(objstruct* ob)
{
    PlaySoundAt(ob, NINJADIESND);
}

void kill(objstruct* ob, int dmgtype)
{
    NinjaKind_Kill(ob, dmgtype, &s_chokedie1, &s_die1);
}

// Returns true only if the arrow is caught, which takes an alerted ninja at least 6 tiles from the
// player. The catch borrows the strike animation, its bite frame included.
bool snapArrow(objstruct* ob, int dmgtype)
{
    if (dmgtype != dmg_arrow || !(ob->flags & FL_ATTACKMODE) || Object_TileDist(ob, player) <= 5)
        return false;
    NewState(ob, &s_strike1);
    return true;
}

bool tryLeap(objstruct* ob)
{
    // Tried on the first tile centre, then on every fourth; a failed try counts.
    const int c = ob->u.ninja.tilesMoved;
    ob->u.ninja.tilesMoved = (c + 1) % 4;
    if (c != 0)
        return false;

    const vxlib::Point2i a = vxlib::vec2i(ob->tilex, ob->tiley);
    const vxlib::Point2i p = vxlib::vec2i(player->tilex, player->tiley);
    // One factor serves both axes, so the point lies on the line to the player, between halfway
    // and all the way, before it is scattered. From (10,10) toward (20,10) with 0.75 it is (17,10)
    // after truncation, and a scatter of 2 and -1 makes it (19,9).
    const double r = US_RndTRange(0.5, 1.0);
    vxlib::Point2i target = vxlib::vec2i(int(a.v[0] + (p.v[0] - a.v[0]) * r), int(a.v[1] + (p.v[1] - a.v[1]) * r));
    target.v[0] += US_RndTRange(-3, 3);
    target.v[1] += US_RndTRange(-3, 3);
    // Apart from the counter nothing has been changed yet, so a refused leap leaves the ninja
    // chasing as before.
    if (!LeapTargetOk(ob, a, target))
        return false;

    // The landing tile is claimed at takeoff, so that no other actor finds it free while the ninja
    // is in the air.
    actorat[target.v[0]][target.v[1]] = ActorCell::Object(ob);
    NewState(ob, &s_leap1);
    // The tile coordinates jump to the landing spot now, while the visible position stays behind
    // and is moved by airbourne.
    ob->tilex = word(target.v[0]);
    ob->tiley = word(target.v[1]);
    ob->dir = nodir;
    // The ninja cannot be shot from the crouch until the flight ends; airbourne undoes both flag
    // changes.
    ob->flags &= ~FL_SHOOTABLE;
    ob->flags |= FL_CHOPPERINFLIGHT;

    ExtraState::ObjNinja& flight = Flight(ob);
    flight.startPos = Object_GetPos(ob);
    flight.endPos = vxlib::vec2f(target.v[0] + 0.5, target.v[1] + 0.5);
    // The clock starts at 0 but does not run during the two crouch frames, as only airbourne
    // advances it.
    flight.t = 0;

    const int dx = target.v[0] - a.v[0], dy = target.v[1] - a.v[1];
    // The length is cut to whole tiles and held between 4 and 12, which maps to 0 to 1. A leap of
    // 6 by 5 tiles measures 7.81, so 7, giving u 0.375, a height of 2.06 and 0.69 seconds. The
    // extremes are 1.5 high in half a second and 3 high in one second.
    const int d = std::clamp(int(std::sqrt(double(dx * dx + dy * dy))), 4, 12);
    const double u = (d - 4) / 8.0;
    ob->u.ninja.height = 1.5 + 1.5 * u;
    ob->u.ninja.totalTime = 0.5 + 0.5 * u;
    return true;
}

// Time is counted in seconds rather than tics, and the position is worked out afresh from the
// total, so the path does not depend on the frame rate.
void airbourne(objstruct* ob)
{
    ExtraState::ObjNinja& flight = Flight(ob);
    flight.t += FrameSecs();
    Object_SetPoint3(ob, flight.calcPos(ob->u.ninja.height, ob->u.ninja.totalTime, 0.5));
    if (flight.t >= ob->u.ninja.totalTime) {
        NewState(ob, &s_land1);
        ob->flags |= FL_SHOOTABLE;
        ob->flags &= ~FL_CHOPPERINFLIGHT;
    }
}

} // namespace Ninja

namespace BowNinja {

// The arrow leaves on the second shooting frame. This table has no leap or landing rows.
#define BOWNINJA_STATES(X)                                                                    \
    NINJA_KIND_WALKS(X, NINJABOW, T_Chase)                                                    \
    X(s_shoot1, 0, SPR_NINJABOW_SHOOT1, 10, nullptr, nullptr, s_shoot2, 0)                    \
    X(s_shoot2, 0, SPR_NINJABOW_SHOOT2, 10, nullptr, T_Launch, s_shoot3, 0)                   \
    X(s_shoot3, 0, SPR_NINJABOW_SHOOT3, 10, nullptr, nullptr, s_chase1, 0)                    \
    NINJA_KIND_DYING(X, NINJABOW)

BOWNINJA_STATES(STATE_DECLARE)
#define BOWNINJA_DEFINE(name, rotate, sprite, tics, think, action, next, flags) \
    NINJA_KIND_DEFINE(BowNinja, name, rotate, sprite, tics, think, action, next, flags)
BOWNINJA_STATES(BOWNINJA_DEFINE)
STATE_TABLE_REGISTER(BOWNINJA_STATES)

void spawnStand(int x, int y, int dir)
{
    HookedKind_Spawn(x, y, dir, &s_stand, bowninjaobj, HookedKind_HitPoints(en_bowninja), Ninja::kSpeed);
    ProcessAmbushTile(newobj, x, y);
}

void spawnPatrol(int x, int y, int dir)
{
    HookedKind_Spawn(x, y, dir, &s_path1, bowninjaobj, HookedKind_HitPoints(en_bowninja), Ninja::kSpeed);
    NinjaKind_Patrol(newobj, x, y);
}

void doChaseState(objstruct* ob)
{
    NinjaKind_Sighted(ob, &s_chase1);
}

void doReactionTime(objstruct* ob)
{
    Ninja::doReactionTime(ob);
}

void doPainState(objstruct* ob)
{
    NewState(ob, (ob->hitpoints & 1) ? &s_pain : &s_pain1);
}

void doAttackState(objstruct* ob)
{
    NewState(ob, &s_shoot1);
}

void deathScream(objstruct* ob)
{
    Ninja::deathScream(ob);
}

void kill(objstruct* ob, int dmgtype)
{
    NinjaKind_Kill(ob, dmgtype, &s_chokedie1, &s_die1);
    // An odd random number, one in two, drops a clip on the tile where the archer died.
    if (US_RndT() & 1)
        PlaceItemType(bo_clip2, ob->tilex, ob->tiley);
}

} // namespace BowNinja

// ---- What both kinds share ------------------------------------------------------

int HookedKind_HitPoints(enemy_t which)
{
    return starthitpoints[DifficultyRow()][which];
}

void HookedKind_Spawn(int x, int y, int dir, statetype* state, classtype cls, int hitpoints, int32_t speed)
{
    const word code = MapCode(1, x, y);
    SpawnNewObj(unsigned(x), unsigned(y), state);
    newobj->speed = speed;
    newobj->flags |= FL_KILLSTAT;
    // Skipped while a saved game loads, so a restored ninja does not raise the total again.
    if (!loadedgame)
        ++gamestate.killtotal;
    newobj->tile = code;
    newobj->obclass = cls;
    newobj->hitpoints = newobj->starthitpoints = int16_t(hitpoints);
    // The four map directions lie two steps apart in dirtype, with the diagonals between them: 3
    // becomes 6, while -1 or 4 gives nodir.
    newobj->dir = dir >= 0 && dir < 4 ? dirtype(dir * 2) : nodir;
    newobj->flags |= FL_SHOOTABLE;
}

void NinjaKind_Patrol(objstruct* ob, int x, int y)
{
    ob->distance = TILEGLOBAL;
    ob->active = ac_yes;
    // A patroller with no direction has no tile ahead to claim. The direction must already be set,
    // so this comes after HookedKind_Spawn.
    if (ob->dir != nodir)
        ClaimPatrolTile(ob, x, y);
}

void NinjaKind_Sighted(objstruct* ob, statetype* chase)
{
    PlaySoundAt(ob, NINJASIGHTSND);
    NewState(ob, chase);
    // Multiplies whatever speed is there: 1000 becomes 3000, but a second call would make it 9000,
    // so it must run once per ninja.
    ob->speed *= 3;
}

// The cause of death picks one ending only. Gas and plain deaths use the states passed in, so each
// kind dies in its own pictures, while flame goes to FlameActor for both.
void NinjaKind_Kill(objstruct* ob, int dmgtype, statetype* choke, statetype* die)
{
    GivePoints(400);
    if (dmgtype == dmg_gas)
        NewState(ob, choke);
    else if (dmgtype == dmg_flame)
        FlameActor(ob);
    else
        NewState(ob, die);
}
