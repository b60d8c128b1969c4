// Enemy projectiles and the movement test of every projectile.
// Hot path: ProjectileTryMove runs every tic for every projectile in flight;
// it allocates nothing and looks only at the cells under one padded step.
#include "actors/tq_projectile.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "actors/tq_act2.h"
#include "actors/tq_anyactor.h"
#include "engine/qe_rnd.h"
#include "engine/tq_sprites.h"
#include "engine/tq_view.h"
#include "lighting/lt_lights.h"
#include "play/state_ids.h"
#include "play/tq_act1.h"
#include "play/tq_maptables.h"
#include "play/tq_possound.h"
#include "play/tq_stateindex.h"
#include "player/tq_agent.h"
#include "render/tq_draw.h"
#include "vxlib/vx_box.h"
#include "vxlib/vx_fixed.h"

using namespace vxlib;

// The name also picks the StateId, so each state needs an entry of the same name there. The fields
// after `next` are left empty.
#define PROJ_STATE(name, rotate, sprite, tics, think, action, next) \
    statetype name = {StateId::name, rotate, sprite, tics, think, action, next, 0, nullptr, 0.0, nullptr}

// Leads back to itself, so the arrow flies until EndShot or a hit takes it out of this state.
PROJ_STATE(s_sabrecarrow, 1, SPR_ENEMYARROW_1, 3, T_Projectile, nullptr, &s_sabrecarrow);
// Four frames of 3 tics; the null `next` of the fourth ends the puff. The gas smoke below runs the
// same way.
PROJ_STATE(s_hsmoke1, 0, SPR_HSMOKE_1, 3, nullptr, nullptr, &s_hsmoke2);
PROJ_STATE(s_hsmoke2, 0, SPR_HSMOKE_2, 3, nullptr, nullptr, &s_hsmoke3);
PROJ_STATE(s_hsmoke3, 0, SPR_HSMOKE_3, 3, nullptr, nullptr, &s_hsmoke4);
PROJ_STATE(s_hsmoke4, 0, SPR_HSMOKE_4, 3, nullptr, nullptr, nullptr);
PROJ_STATE(s_gassmoke1, 0, SPR_GASSMOKE_1, 3, nullptr, nullptr, &s_gassmoke2);
PROJ_STATE(s_gassmoke2, 0, SPR_GASSMOKE_2, 3, nullptr, nullptr, &s_gassmoke3);
PROJ_STATE(s_gassmoke3, 0, SPR_GASSMOKE_3, 3, nullptr, nullptr, &s_gassmoke4);
PROJ_STATE(s_gassmoke4, 0, SPR_GASSMOKE_4, 3, nullptr, nullptr, nullptr);
STATEINDEX_REGISTER(s_sabrecarrow, s_hsmoke1, s_hsmoke2, s_hsmoke3, s_hsmoke4, s_gassmoke1, s_gassmoke2,
                    s_gassmoke3, s_gassmoke4);

namespace {

constexpr fixed kDefaultProjSize = 0x2000;  // 1/8 tile
// Just under three quarters of a tile, measured on each axis separately.
constexpr fixed kCameraHitReach = 0xBFFF;
constexpr unsigned kBlockingStatic = 127;

// A time scale of 0 (a damaged saved game) counts as 1.
unsigned TimeScale(const objstruct* ob)
{
    // ProjectileStep divides by this. Zero would fault, and a negative value would turn into a
    // huge unsigned one.
    return ob->ticscale > 0 ? unsigned(ob->ticscale) : 1u;
}

int WrapDegrees(int angle)
{
    // % keeps the sign in C++: -90 stays -90 and needs ANGLES added before it can index a table.
    angle %= ANGLES;
    return angle < 0 ? angle + ANGLES : angle;
}

Point3f StepEnd(const Point3f& p, int movex, int movey)
{
    // z is unchanged, so these tests treat every flight as level.
    return vec_add(p, vec3f(movex / 65536.0, movey / 65536.0, 0));
}

PointPair3f TileCube(int tx, int ty)
{
    return box3f(vec3f(tx, ty, 0), vec3f(tx + 1, ty + 1, 1));
}

// A missile bursts; an arrow is gone.
void EndShot(objstruct* ob)
{
    if (ob->obclass == missileobj)
        Missile::explode(ob);
    else if (ob->obclass == arrowobj)
        NewState(ob, nullptr);
}

} // namespace

// The new object is also left in `newobj`, which A_Smoke relies on. Speed, angle, flags, height
// and `active` are not set here; the caller fills in what it needs.
objstruct* NewProjectileAt(const objstruct* from, statetype* state, int ticcount, classtype cls)
{
    GetNewActor();
    newobj->state = state;
    newobj->ticcount = int16_t(ticcount);
    newobj->tilex = from->tilex;
    newobj->tiley = from->tiley;
    newobj->x = from->x;
    newobj->y = from->y;
    newobj->obclass = cls;
    return newobj;
}

void T_Launch(objstruct* ob)
{
    // Aims at the view object, in whole degrees, from where the shooter stands now.
    const int angle = Object_AngleTo(ob, camobj);
    objstruct* proj = NewProjectileAt(ob, &s_sabrecarrow, ob->ticscale, rocketobj);
    // Ids count from 1: Object_ProjShooter looks up slot id - 1 and takes 0 as no shooter.
    proj->projShooter = ob->id;
    // Set before the launch hook, so the hook can replace the speed and class.
    proj->speed = 0x2000;

    const AnyActor_t* reg = AnyActor_Get(ob->tile);
    // With a hook the shooter's own class is kept for the test below; the registry's base class
    // counts just when there is no hook.
    classtype cls = ob->obclass;
    if (reg->actorLaunch)
        reg->actorLaunch(ob, proj);
    else if (reg->actorBaseObClass != nothing)
        cls = reg->actorBaseObClass;

    soundnames sound = MISSILEFIRESND;
    // Comes after the hook, so for this class the arrow's class and speed win.
    if (cls == bowninjaobj) {
        proj->obclass = arrowobj;
        proj->speed = 0x3000;
        sound = ATKPISTOLSND;
    }
    PlaySoundLocGlobal(uint16_t(sound), proj->x, proj->y, proj->id);

    proj->dir = nodir;
    // Written after the hook, so an angle set there is overwritten. The flags below are added to
    // whatever the hook set.
    proj->angle = int16_t(angle);
    proj->flags |= FL_NEVERMARK;
    proj->active = ac_yes;
}

void ProjectileStep(const objstruct* ob, int& movex, int& movey)
{
    // Speed 0x2000 over 2 tics is 0x4000, a quarter tile; a time scale of 2 halves that to 0x2000.
    const unsigned step = unsigned(ob->speed) * unsigned(tics) / TimeScale(ob);
    const int angle = WrapDegrees(ob->angle);
    // Limited to a tile a tic each way: west and north are not faster.
    movex = std::clamp(FixedMul(fixed(step), costable[angle]), -0x10000, 0x10000);
    // Negated because y grows south: at 90 degrees the shot goes north and y falls.
    movey = std::clamp(-FixedMul(fixed(step), sintable[angle]), -0x10000, 0x10000);
}

void T_Projectile(objstruct* ob)
{
    int movex, movey;
    ProjectileStep(ob, movex, movey);

    // Tested before the position changes, so a blocked shot ends where it was and not inside the
    // wall.
    if (!ProjectileTryMove(ob, movex, movey, true)) {
        EndShot(ob);
        return;
    }

    ob->x += movex;
    ob->y += movey;
    if (std::abs(ob->x - camobj->x) <= kCameraHitReach && std::abs(ob->y - camobj->y) <= kCameraHitReach) {
        // With US_RndT giving 0 to 255, a missile does 30 to 61 and an arrow 10 to 17. Other
        // classes pass 0.
        int damage = 0;
        if (ob->obclass == missileobj)
            damage = (US_RndT() >> 3) + 30;
        else if (ob->obclass == arrowobj)
            damage = (US_RndT() >> 5) + 10;
        // When the shooter is gone the projectile itself stands in, so TakeDamage always gets an
        // object.
        objstruct* attacker = Object_ProjShooter(ob);
        TakeDamage(damage, attacker ? attacker : ob, dmg_normal);
        EndShot(ob);
        return;
    }
    ob->tilex = word(ob->x >> TILESHIFT);
    ob->tiley = word(ob->y >> TILESHIFT);
}

void T_RocketProjectile(objstruct* ob)
{
    T_Projectile(ob);
    // T_Projectile may just have ended the shot. Its light has to go now, or it would stay lit
    // with nothing to move it.
    if (!ob->state) {
        LT_DeleteLight(ob->lightId);
        ob->lightId = 0;
        return;
    }
    if (ob->lightId == 0)
        ob->lightId = LT_SpawnLightPredef(ob->x, ob->y, LT_LIGHT_PREDEF_MEDIUM);
    Object_RefreshLightPos(ob);
}

void A_Smoke(objstruct* ob)
{
    // The first puff is given 6 tics times the time scale in place of the 3 in its state.
    NewProjectileAt(ob, ob->obclass == gasballobj ? &s_gassmoke1 : &s_hsmoke1, 6 * ob->ticscale, inertobj);
    newobj->heightoff = ob->heightoff;
    newobj->active = ac_yes;
    // Assigned, not added, so any flags the new object had are dropped.
    newobj->flags = FL_NEVERMARK | FL_ACTIVECINMODE;
}

bool ProjectileTryMove(objstruct* ob, int movex, int movey, bool damageStat)
{
    // 64-bit sums keep the padding from overflowing near the limits of fixed.
    const int64_t s = ob->projSize ? ob->projSize : kDefaultProjSize;
    const int64_t x = ob->x, y = ob->y;
    // The box covers start and end, padded on every side. From x 10.5 moving 0x6000 east with size
    // 0x2000 it runs from 0xA6000 to 0xB0000, so columns 10 and 11 are searched. Near the west
    // edge minx goes below 0 and gives column -1, which counts as blocked.
    const int64_t minx = std::min(x, x + movex) - s, miny = std::min(y, y + movey) - s;
    const int64_t maxx = std::max(x + 1, x + movex) + s, maxy = std::max(y + 1, y + movey) + s;
    const int tx0 = int(minx >> TILESHIFT), tx1 = int(maxx >> TILESHIFT);
    const int ty0 = int(miny >> TILESHIFT), ty1 = int(maxy >> TILESHIFT);

    for (int ty = ty0; ty <= ty1; ++ty) {
        for (int tx = tx0; tx <= tx1; ++tx) {
            if (!TileInMap(tx, ty))
                return false;
            const ActorCell cell = actorat[tx][ty];
            if (!cell.isMarker())
                continue;  // empty, or an actor
            const unsigned code = cell.marker();
            // 127 has the 0x80 bit clear, so without this earlier test it would be taken for a
            // wall.
            if (code == kBlockingStatic) {
                statobj_t* stat = statat[tx][ty];
                if (stat && !(stat->flags & FL_NOPROJHIT) && ProjectileHitsStatObj(ob, stat, movex, movey)) {
                    // With damageStat false the caller learns that the way is blocked and the
                    // static is left unharmed.
                    if (damageStat)
                        DamageStatic(tx, ty, stat, ob->heightoff);
                    return false;
                }
                continue;
            }
            // Bit 0x80 marks a door and the low seven bits are its number: 0x83 is door 3.
            const bool wall = !(code & 0x80);
            if (ProjectileHitsBox(ob, movex, movey, vec2i(tx, ty))
                && (wall || ProjectileHitsDoor(ob, movex, movey, int(code & 0x7F)))) {
                // Written for walls and doors alone; a static or the map edge leaves the earlier
                // values. The cell is the first in scan order, by row and then column.
                ob->projHit.hitWall = wall;
                ob->projHit.wallPos = vec2i(tx, ty);
                return false;
            }
        }
    }
    return true;
}

bool ProjectileHitsBox(objstruct* ob, int movex, int movey, Point2i tile)
{
    const PointPair3f ray = ray3f(Object_GetPos3(ob), vec3f(movex, movey, 0));
    return ray3f_hit_box(ray, TileCube(tile.v[0], tile.v[1]));
}

bool ProjectileHitsStatObj(objstruct* ob, statstruct* stat, int movex, int movey)
{
    const Point3f p = Object_GetPos3(ob);
    double t = 0;
    PointPair3f plane;
    // CheckLineStatObj is true for a clear line, hence the negation. Its t and plane are not used.
    return !CheckLineStatObj(p, StepEnd(p, movex, movey), stat, t, plane, LineGoal::proj);
}

bool ProjectileHitsDoor(objstruct* ob, int movex, int movey, int doornum)
{
    // A door number no door has (a damaged saved game's marker) blocks like a wall.
    if (doornum < 0 || doornum >= MAXDOORS)
        return true;
    const doorobj_t& door = doorobjlist[doornum];
    const int tx = door.tilex, ty = door.tiley;
    const Point3f p = Object_GetPos3(ob), e = StepEnd(p, movex, movey);
    if (!box_touch(box_expand(box3f(p, p), e), TileCube(tx, ty)))
        return false;

    // The door is a plane through the middle of its tile. `along` comes out as +y for a vertical
    // door and +x for the other, so u runs 0 to 1 across the doorway, and v runs down from the
    // ceiling.
    const Point3f normal = door.vertical ? vec3f(1, 0, 0) : vec3f(0, -1, 0);
    const Point3f origin = door.vertical ? vec3f(tx + 0.5, ty, 1) : vec3f(tx, ty + 0.5, 1);
    const Point3f along = vec3f(-normal.v[1], normal.v[0], 0);
    Point3f hit;
    double t = 0;
    if (!vec_hit_plane(p, e, vec_pair(origin, normal), 0, &hit, &t) || t > 1)
        return false;
    const double u = vec_dot(vec_sub(hit, origin), along);
    const double v = 1 - hit.v[2];
    // The door fills the part from its position up to 1. Half open, at 0x8000, a shot at u 0.3
    // passes and one at 0.7 hits.
    return u >= 0 && u <= 1 && v >= 0 && v <= 1 && u >= doorposition[doornum] / 65536.0;
}

void ProjectileSnapToObj(objstruct* ob, objstruct* target)
{
    Point2f& leg = ob->u.sticky.leg;
    // A zero leg means none is chosen yet. The first call fixes an offset of 0.3 tiles from the
    // target toward the projectile; later calls reuse it, so the projectile keeps its side as the
    // target moves.
    if (leg.v[0] == 0 && leg.v[1] == 0)
        leg = vec_scale(vec_normalize(vec_sub(Object_GetPos(ob), Object_GetPos(target))), 0.3);
    Object_SetPos3(ob, vec_add(Object_GetPos3(target), vec3f(leg.v[0], leg.v[1], 0)));
}

void ProjectileSnapToBox(objstruct* ob, int tilex, int tiley, int movex, int movey)
{
    const Point3f p = Object_GetPos3(ob);
    const Point3f h = vec_hit_box(p, StepEnd(p, movex, movey), TileCube(tilex, tiley));
    // Backs off 0.1 tiles along the path. Flying due east into a wall face at x 11 it ends at
    // 10.9, so its tile is still 10, in front of the wall.
    Object_SetPos3(ob, vec_sub(h, vec_scale(vec_normalize(vec_sub(h, p)), 0.1)));
}
