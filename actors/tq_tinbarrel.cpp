// Tin and wooden barrels: free ones roll along their heading when pushed or
// when the world tilts; barrels in holders fly off when pushed and land as
// free ones. One template record serves the four map codes.
#include <cmath>

#include "actors/tq_act2.h"
#include "actors/tq_anyactor.h"
#include "actors/tq_objutil.h"
#include "actors/tq_projectile.h"
#include "actors/tq_registrykinds.h"
#include "actors/tq_statetable.h"
#include "actors/tq_props.h"
#include "engine/audiosnd.h"
#include "engine/qe_rnd.h"
#include "engine/tq_quit.h"
#include "engine/tq_sprites.h"
#include "engine/tq_view.h"
#include "play/tq_act1.h"
#include "play/tq_levelinfo.h"
#include "play/tq_maptables.h"
#include "play/tq_possound.h"
#include "render/tq_draw.h"
#include "vxlib/vx_fixed.h"
#include "vxlib/vx_mat.h"

using namespace vxlib;

// The table order matters because code reaches some states by id arithmetic. s_woodbarrelani must
// directly follow s_woodbarrel, since rolling adds a frame number of 0 or 1 to the first one's id,
// and each "free" holder state must directly follow its full holder, since launching adds 1. The
// two wooden flight states name each other as next, so that barrel swaps frames every 6 tics by
// itself, while a rolling one swaps by distance covered. The last break state of each run points
// to itself and stays as the wreck.
#define TINBARREL_STATES(X)                                                                               \
    X(s_tinbarrel, 1, SPR_TINBARREL_1, 0, TinBarrel_Think, nullptr, s_tinbarrel, 0)                       \
    X(s_woodbarrel, 1, SPR_WOODBARREL_1, 0, TinBarrel_Think, nullptr, s_woodbarrel, 0)                    \
    X(s_woodbarrelani, 1, SPR_WOODBARRELANI_1, 0, TinBarrel_Think, nullptr, s_woodbarrelani, 0)           \
    X(s_tinbarrelinholder, 0, SPR_TINBARREL_INHOLDER, 0, InholderBarrel_Think, nullptr, s_tinbarrelinholder, 0) \
    X(s_tinbarrelinholderfree, 0, SPR_TINBARREL_INHOLDER_FREE, 0, nullptr, nullptr, s_tinbarrelinholderfree, 0) \
    X(s_tinbarrelproj, 1, SPR_TINBARREL_1, 0, BarrelProj_Think, nullptr, s_tinbarrelproj, 0)              \
    X(s_woodbarrelinholder, 0, SPR_WOODBARREL_INHOLDER, 0, InholderBarrel_Think, nullptr, s_woodbarrelinholder, 0) \
    X(s_woodbarrelinholderfree, 0, SPR_WOODBARREL_INHOLDER_FREE, 0, nullptr, nullptr, s_woodbarrelinholderfree, 0) \
    X(s_woodbarrelproj, 1, SPR_WOODBARREL_1, 6, BarrelProj_Think, nullptr, s_woodbarrelprojani, 0)        \
    X(s_woodbarrelprojani, 1, SPR_WOODBARRELANI_1, 6, BarrelProj_Think, nullptr, s_woodbarrelproj, 0)     \
    X(s_tinbarrelbreak1, 0, SPR_TINBARREL_BREAK1, 15, nullptr, nullptr, s_tinbarrelbreak2, 0)             \
    X(s_tinbarrelbreak2, 0, SPR_TINBARREL_BREAK2, 15, nullptr, nullptr, s_tinbarrelbreak3, 0)             \
    X(s_tinbarrelbreak3, 0, SPR_TINBARREL_BREAK3, 15, nullptr, nullptr, s_tinbarrelbreak4, 0)             \
    X(s_tinbarrelbreak4, 0, SPR_TINBARREL_BREAK4, 15, nullptr, nullptr, s_tinbarrelbreak5, 0)             \
    X(s_tinbarrelbreak5, 0, SPR_TINBARREL_BREAK5, 0, nullptr, nullptr, s_tinbarrelbreak5, 0)              \
    X(s_woodbarrelbreak1, 0, SPR_WOODBARREL_BREAK1, 15, nullptr, nullptr, s_woodbarrelbreak2, 0)          \
    X(s_woodbarrelbreak2, 0, SPR_WOODBARREL_BREAK2, 15, nullptr, nullptr, s_woodbarrelbreak3, 0)          \
    X(s_woodbarrelbreak3, 0, SPR_WOODBARREL_BREAK3, 15, nullptr, nullptr, s_woodbarrelbreak4, 0)          \
    X(s_woodbarrelbreak4, 0, SPR_WOODBARREL_BREAK4, 0, nullptr, nullptr, s_woodbarrelbreak4, 0)

STATE_TABLE(TINBARREL_STATES)

namespace {

// The four codes in registration order: free tin, free wood, tin in a
// holder, wood in a holder.
int actorTiles[4];

// 0xD800 is 55296 / 65536, about 0.84 of a tile.
constexpr fixed kBarrelSize = 0xD800;
// 0x9000 is about 0.56 of a tile, so a flying barrel must come closer to an actor to hit it than a
// rolling one does to be stopped by it.
constexpr fixed kFlightHitSize = 0x9000;

// A slot of 0 means that no code was registered there, so an actor whose tile is 0 must not match
// it.
bool IsCode(const objstruct* ob, int i)
{
    return actorTiles[i] != 0 && ob->tile == actorTiles[i];
}

fixed RoundToFixed(double tiles)
{
    // Rounds to the nearest unit instead of cutting towards zero; 1.5 tiles gives 98304, or
    // 0x18000.
    return fixed(std::lround(tiles * 65536.0));
}

// The projectile state of a holder's barrel. The wooden one's projectile
// states were numbered apart from its holder's, so the holder + 2 rule of
// the tin barrel is kept by naming each pair.
statetype* ProjectileOf(const objstruct* holder)
{
    // The test reads the holder's present state, so it must run while the holder is still full.
    // Once a wooden holder has moved on to its "free" state it no longer matches, and the tin
    // projectile would be chosen.
    return holder->state == &s_woodbarrelinholder ? &s_woodbarrelproj : &s_tinbarrelproj;
}

// The tiles of a rectangle in fixed point, inside the map or not.
template <typename Fn>
bool AnyTile(int64_t minx, int64_t miny, int64_t maxx, int64_t maxy, Fn&& fn)
{
    // Both end tiles are included, and the shift rounds down, so a point just left of the map
    // gives tile -1 and not 0. A span from 0x18000 to 0x2C000 visits tiles 1 and 2. Nothing is
    // clipped here, so the callback has to check the map bounds itself.
    for (int ty = int(miny >> TILESHIFT); ty <= int(maxy >> TILESHIFT); ++ty)
        for (int tx = int(minx >> TILESHIFT); tx <= int(maxx >> TILESHIFT); ++tx)
            if (fn(tx, ty))
                return true;
    return false;
}

// The shootable actor on the tile within square radius `r` of `ob`, or null.
objstruct* ShootableNear(objstruct* ob, int tx, int ty, fixed r)
{
    // The searched rectangle can reach past the map edge, so this test has to come before the
    // array is indexed.
    if (!TileInMap(tx, ty))
        return nullptr;
    objstruct* other = actorat[tx][ty].object();
    // A free barrel is itself shootable and always within its own radius, so without the test
    // against ob it would block itself. The radius is measured from where ob stands now, not from
    // where the move would take it.
    if (!other || other == ob || !(other->flags & FL_SHOOTABLE) || !Object_InSquareRadius(ob, other, r))
        return nullptr;
    return other;
}

} // namespace

statetype* TinBarrel_States(int tile)
{
    // The order must match the slots of actorTiles, since one index serves both arrays.
    static statetype* const states[4] = {&s_tinbarrel, &s_woodbarrel, &s_tinbarrelinholder, &s_woodbarrelinholder};
    for (int i = 0; i < 4; ++i)
        if (actorTiles[i] != 0 && tile == actorTiles[i])
            return states[i];
    return nullptr;
}

void TinBarrel_Spawn(int tile, int tilex, int tiley)
{
    // The new actor is picked up through the global newobj, so nothing that spawns another actor
    // may come between this call and the lines below.
    SpawnStand(en_anyactor, tilex, tiley, 0);
    newobj->projSize = kBarrelSize;
    // A barrel in a holder can't be shot; it only stands in the way until a push launches it. It
    // needs none of the rolling data set further down, because that is filled in when its
    // projectile lands.
    if (tile == actorTiles[2] || tile == actorTiles[3]) {
        newobj->flags &= ~FL_SHOOTABLE;
        newobj->flags |= FL_BLOCKING;
        return;
    }
    newobj->flags |= FL_BLOCKING;
    newobj->u.tinbarrel.angularPos = 90.0;
    // Only the wooden barrel has a second rolling frame; the tin one keeps a single state, and its
    // animStartStateId is then not read.
    newobj->u.tinbarrel.isAnim = tile == actorTiles[1];
    newobj->u.tinbarrel.animStartStateId = s_woodbarrel.id;
}

// Returns true when the way is free. The path is tested as one rectangle from the old to the new
// position, which takes in tiles passed on the way. On an axis without movement it isn't widened
// at all, so a barrel rolling close beside a wall isn't stopped by it.
bool BarrelProj_ProjectileTryMove(objstruct* ob, int movex, int movey)
{
    const int64_t s = ob->projSize;
    int64_t minx = std::min<int64_t>(ob->x, int64_t(ob->x) + movex), maxx = std::max<int64_t>(ob->x, int64_t(ob->x) + movex);
    int64_t miny = std::min<int64_t>(ob->y, int64_t(ob->y) + movey), maxy = std::max<int64_t>(ob->y, int64_t(ob->y) + movey);
    // Widened on the side it moves toward only.
    if (movex < 0)
        minx -= s;
    else if (movex > 0)
        maxx += s;
    if (movey < 0)
        miny -= s;
    else if (movey > 0)
        maxy += s;
    return !AnyTile(minx, miny, maxx, maxy, [&](int tx, int ty) {
        // Leaving the map counts as being blocked.
        if (!TileInMap(tx, ty))
            return true;
        const ActorCell cell = actorat[tx][ty];
        // Only marker cells can stop the barrel here. Actors are left to the two CheckHit
        // functions, which callers run after this one.
        if (!cell.isMarker())
            return false;
        // For this marker the static on the tile decides. It blocks only if it exists, lacks
        // FL_NOPROJHIT, and the barrel's centre before the move is within projSize of the tile's
        // centre on both axes.
        if (cell.marker() == 127) {
            const statobj_t* stat = statat[tx][ty];
            const fixed cx = (tx << TILESHIFT) + 0x8000, cy = (ty << TILESHIFT) + 0x8000;
            return stat && !(stat->flags & FL_NOPROJHIT) && std::abs(ob->x - cx) < ob->projSize
                && std::abs(ob->y - cy) < ob->projSize;
        }
        return ProjectileHitsBox(ob, movex, movey, vec2i(tx, ty));
    });
}

// Returns true when something stands in the way, and hurts nothing. Unlike the wall test, the
// rectangle grows on all four sides whatever the direction.
bool TinBarrel_CheckHit(objstruct* ob, int movex, int movey)
{
    const int64_t minx = std::min<int64_t>(ob->x, int64_t(ob->x) + movex) - kBarrelSize;
    const int64_t maxx = std::max<int64_t>(ob->x, int64_t(ob->x) + movex) + kBarrelSize;
    const int64_t miny = std::min<int64_t>(ob->y, int64_t(ob->y) + movey) - kBarrelSize;
    const int64_t maxy = std::max<int64_t>(ob->y, int64_t(ob->y) + movey) + kBarrelSize;
    if (AnyTile(minx, miny, maxx, maxy, [&](int tx, int ty) { return ShootableNear(ob, tx, ty, kBarrelSize) != nullptr; }))
        return true;
    // The player is tested by position, apart from the tile search. A resting barrel at x = 5.0 is
    // held while his x is between about 4.16 and 5.84 and his y is equally close.
    return player->x > minx && player->x < maxx && player->y > miny && player->y < maxy;
}

void TinBarrel_Think(objstruct* ob)
{
    auto& barrel = ob->u.tinbarrel;
    const double dt = FrameSecs();
    // The target uses the speed from before this frame's acceleration, so a push given now first
    // moves the barrel on the next frame.
    const Point3f target = Object_GetPos3(ob) + ob->phys.v * dt;

    // The world's tilt pulls it downhill; only the part in the floor plane counts.
    const double roll = LevelSpec::singleton()->getRollAngle(camobj->pitchangle, Roll::world);
    // Tilting the up vector gives it a part in the floor plane. With no roll that part is zero,
    // and so is the slope.
    Point4f up = xform_rot(roll, 0) * vec4f(0, 0, 1, 0);
    Point3f slope = vec3f(up.v[0] * 8.0, up.v[1] * 8.0, 0.0);

    Point3f push = vec3f_zero();
    if (ob->pushMove.v[0] != 0 || ob->pushMove.v[1] != 0) {
        // The push is brought to length 2 whatever its size: (3, 4) becomes (1.2, 1.6). The zero
        // test above keeps a null vector from being normalised, and clearing pushMove makes each
        // push count once.
        push = vec_normalize(vec3f(ob->pushMove.v[0] / 65536.0, ob->pushMove.v[1] / 65536.0, 0.0)) * 2.0;
        ob->pushMove = vec2i(0, 0);
    }

    const Point4f d4 = xform_rot(-barrel.angularPos, 2) * vec4f(1, 0, 0, 0);
    const Point3f d = vec3f(d4.v[0], d4.v[1], d4.v[2]);
    // Only the part of the force along the heading is kept, since a barrel can't roll sideways. A
    // push at 60 degrees to the heading gives 2 * 0.5 = 1, and one at a right angle gives nothing.
    ob->phys.a = d * vec_dot(d, slope + push);
    ob->phys.v += ob->phys.a * dt;

    const int movex = int(RoundToFixed(target.v[0]) - ob->x);
    const int movey = int(RoundToFixed(target.v[1]) - ob->y);
    if (BarrelProj_ProjectileTryMove(ob, movex, movey) && !TinBarrel_CheckHit(ob, movex, movey)) {
        if (barrel.isAnim) {
            const int was = barrel.animFrame;
            barrel.distMoved += std::hypot(movex / 65536.0, movey / 65536.0);
            // The frame flips once per 0.2 tile and the rest is carried over. Starting from zero,
            // a move of 0.5 tile flips twice and leaves about 0.1, and since the frame is then the
            // same as before, no state change is made.
            while (barrel.distMoved >= 0.2) {
                barrel.animFrame ^= 1;
                barrel.distMoved -= 0.2;
            }
            if (barrel.animFrame != was)
                Object_ChangeState(ob, GetStatePtr(barrel.animStartStateId + barrel.animFrame));
        }
        ob->x += movex;
        ob->y += movey;
        ob->tilex = word(ob->x >> TILESHIFT);
        ob->tiley = word(ob->y >> TILESHIFT);
    } else {
        if (barrel.isAnim) {
            barrel.distMoved = 0;
            barrel.animFrame = 0;
        }
        // A blocked barrel loses all its speed, so it has to be pushed or tilted into motion
        // again.
        ob->phys.v = vec3f_zero();
    }
    // The sprite angle is a quarter turn behind the heading. Adding 270 instead of subtracting 90
    // keeps the remainder from going negative: the spawn heading of 90 gives 0, and a heading of 0
    // gives 270.
    ob->angle = int16_t((int(barrel.angularPos) + 270) % 360);
}

void InholderBarrel_Think(objstruct* ob)
{
    if (ob->pushMove.v[0] == 0 && ob->pushMove.v[1] == 0)
        return;
    // The barrel flies straight away from the player, rounded to a quarter turn; the push only
    // triggers it. An angle of 130 gives 175 / 90 = 1, so 90, while 320 gives 365 / 90 = 4, so
    // 360, which wraps to 0.
    ob->angle = int16_t((Object_AngleTo(player, ob) + 45) / 90 * 90 % 360);
    ob->fineangle = int16_t(ob->angle * 3600 / 360);
    // Angles 0, 90, 180 and 270 give the direction values 2, 4, 6 and 0.
    ob->dir = dirtype((ob->angle / 90 + 1) * 2 % 8);
    // The launch must come before the state change, because the projectile is chosen from the
    // holder's state, and after the angles are set, because it copies them.
    BarrelProj_Launch(ob);
    // The next state is the empty holder, which has no think function, so a holder launches only
    // once.
    Object_ChangeState(ob, GetStatePtr(ob->state->id + 1));
    ob->flags &= ~FL_BLOCKING;
    ob->flags |= FL_NEVERMARK;
}

void BarrelProj_Launch(objstruct* holder)
{
    GetNewActor();
    objstruct* ob = newobj;
    ob->state = ProjectileOf(holder);
    ob->ticcount = int16_t(ob->state->tictime * holder->ticscale);
    // The projectile carries the holder's code, from which BarrelProj_Break later tells tin from
    // wood.
    ob->tile = holder->tile;
    ob->tilex = holder->tilex;
    ob->tiley = holder->tiley;
    ob->areanumber = holder->areanumber;
    ob->x = holder->x;
    ob->y = holder->y;
    ob->dir = holder->dir;
    ob->fineangle = holder->fineangle;
    ob->angle = int16_t(ob->fineangle * 360 / 3600);
    ob->obclass = inertobj;
    ob->speed = 6144;
    ob->heightoff = 0;
    // In flight the barrel is neither shootable nor blocking; both flags come back when it lands.
    ob->flags = FL_NEVERMARK;
    ob->projSize = kBarrelSize;
    ob->active = ac_yes;
}

bool BarrelProj_CheckHit(objstruct* ob, int movex, int movey)
{
    const int64_t minx = std::min<int64_t>(ob->x, int64_t(ob->x) + movex) - kFlightHitSize;
    const int64_t maxx = std::max<int64_t>(ob->x, int64_t(ob->x) + movex) + kFlightHitSize;
    const int64_t miny = std::min<int64_t>(ob->y, int64_t(ob->y) + movey) - kFlightHitSize;
    const int64_t maxy = std::max<int64_t>(ob->y, int64_t(ob->y) + movey) + kFlightHitSize;
    objstruct* victim = nullptr;
    // The callback never reports a match, so the whole rectangle is searched and a later victim
    // replaces an earlier one.
    AnyTile(minx, miny, maxx, maxy, [&](int tx, int ty) {
        if (objstruct* other = ShootableNear(ob, tx, ty, kFlightHitSize))
            victim = other;  // the last one found
        return false;
    });
    if (!victim)
        return false;
    // The barrel is already a free one when the damage is dealt. The true result tells the think
    // function to leave it where it is.
    BarrelProj_Break(ob);
    DamageActor(victim, US_RndTRange(40, 80), dmg_normal);
    return true;
}

void BarrelProj_Think(objstruct* ob)
{
    // The product is taken in 64 bits, and the divisor is kept at 1 or more. With speed 6144, 4
    // tics and a scale of 1, the step is 24576, or 0.375 of a tile.
    const fixed step = fixed(int64_t(ob->speed) * tics / std::max<int>(1, ob->ticscale));
    // At most a tile a tic either way, so no wall is stepped over.
    const int movex = std::clamp(FixedMul(step, finecostable[ob->fineangle]), -0x10000, 0x10000);
    // The sine is negated because y grows downwards on the map, so angle 90 moves towards smaller
    // y.
    const int movey = std::clamp(-FixedMul(step, finesintable[ob->fineangle]), -0x10000, 0x10000);
    if (!BarrelProj_ProjectileTryMove(ob, movex, movey)) {
        BarrelProj_Break(ob);
        return;
    }
    if (BarrelProj_CheckHit(ob, movex, movey))
        return;
    ob->x += movex;
    ob->y += movey;
    ob->tilex = word(ob->x >> TILESHIFT);
    ob->tiley = word(ob->y >> TILESHIFT);
}

// Despite the name, this turns the projectile into a free barrel that can roll, be pushed and be
// shot; the break run itself starts in TinBarrel_Kill.
void BarrelProj_Break(objstruct* ob)
{
    auto& barrel = ob->u.tinbarrel;
    barrel.angularPos = ob->angle;
    barrel.animStartStateId = s_woodbarrel.id;
    // The holder's code is swapped for that of the free barrel, because TinBarrel_Kill picks the
    // sound and break run by the free codes only.
    if (ob->tile == actorTiles[2]) {
        NewState(ob, &s_tinbarrel);
        barrel.isAnim = false;
        ob->tile = word(actorTiles[0]);
    } else {
        NewState(ob, &s_woodbarrel);
        barrel.isAnim = true;
        ob->tile = word(actorTiles[1]);
    }
    ob->flags |= FL_SHOOTABLE | FL_BLOCKING;
    ob->flags &= ~FL_NEVERMARK;
}

void TinBarrel_Kill(objstruct* ob)
{
    if (IsCode(ob, 0)) {
        PlaySoundLocGlobal(BARRELBREAKSND, ob->x, ob->y, ob->id);
        NewState(ob, &s_tinbarrelbreak1);
    } else if (IsCode(ob, 1)) {
        PlaySoundLocGlobal(WOODBARRELBREAKSND, ob->x, ob->y, ob->id);
        NewState(ob, &s_woodbarrelbreak1);
    }
    // The wreck no longer blocks the way.
    ob->flags &= ~FL_BLOCKING;
}

AnyActor_t TinBarrel_GetAnyActor(int tile)
{
    // The order in which codes are registered decides their kind, because the slot in actorTiles
    // selects state, spawn data and break run everywhere else.
    EnterActorTile(actorTiles, tile, "No more barrel actor tiles\n");
    AnyActor_t r{};
    r.name = "tin barrel";
    r.actorStatesEx = TinBarrel_States;
    r.actorSpawnEx = TinBarrel_Spawn;
    r.actorKill = TinBarrel_Kill;
    r.actorNoKillStat = true;
    r.objClassInfo.anyAngle = true;
    r.tile = tile;
    return r;
}
