// Line of sight, and the waiting actors' noticing and waking.
// Hot path: CheckLine and CheckSight run for many actors every frame; they
// allocate nothing.
#include <algorithm>
#include <cstdlib>

#include "actors/tq_act2.h"
#include "actors/tq_anyactor.h"
#include "actors/tq_drone.h"
#include "actors/tq_objutil.h"
#include "engine/qe_pm.h"
#include "engine/qe_rnd.h"
#include "engine/qe_sd.h"
#include "engine/tq_quit.h"
#include "engine/tq_sprites.h"
#include "lighting/lt_world.h"
#include "play/tq_act1.h"
#include "play/tq_areas.h"
#include "play/tq_game.h"
#include "play/tq_gamestate.h"
#include "play/tq_maptables.h"
#include "play/tq_play.h"
#include "play/tq_possound.h"
#include "play/tq_state.h"
#include "player/tq_agent.h"
#include "vxlib/vx_box.h"

// Turns a waiting actor into an attacker once it notices the player. Repeated SightPlayer calls
// carry it through: the first that finds a reason to wake stores a delay in temp2, later ones
// count it down by tics, and the last calls FirstSighting, which starts the chase. CheckSight
// supplies the visual test and leaves its costly part, CheckLine, until after the area, distance
// and facing tests. CheckLine walks the tile grid once per axis and hands blocking statics to
// CheckLineStatObj. A nonzero notargetmode prevents new noticing, but a countdown already begun
// still runs out.
int notargetmode;

namespace {

constexpr unsigned kBlockingStatic = 127;

// The tile of a line pass; false when it stops the line. `intercept` is the
// door test's position across the door, in 1/256 tile with its tile part.
bool ExamineTile(int x, int y, int32_t intercept, const vxlib::Point3f& p, const vxlib::Point3f& p2,
                 LineGoal::e lineGoal)
{
    // A line cannot leave the map between two objects on it; off the map it
    // is stopped rather than read out of the grids.
    if (!TileInMap(x, y))
        return false;
    // A static here stops the line only if its picture does; otherwise the tile itself is still
    // tested below.
    if (actorat[x][y] == ActorCell::Marker(kBlockingStatic) && statat[x][y]) {
        double t;
        vxlib::PointPair3f plane;
        if (!CheckLineStatObj(p, p2, statat[x][y], t, plane, lineGoal))
            return false;
    }
    const unsigned value = tilemap[x][y];
    if (value == 0)
        return true;
    // Values 1 to 127 are solid. From 128 up the low seven bits are the door number, so 0x83 is
    // door 3.
    if (value < 128)
        return false;
    const unsigned door = value & 0x7F;
    // Seven bits can hold a number beyond the door table, so this must come before doorposition is
    // read.
    if (door >= unsigned(MAXDOORS))
        return false;
    // NOTE: the whole-tile part stays in the intercept, so a partly open door
    // lets a line pass sooner on low map rows than on high ones.
    return uint32_t(intercept) <= doorposition[door];
}

// One pass: the tiles at each boundary the line crosses on the major axis,
// on the looker's side. a1, a2 run along the pass's axis, b1, b2 across it
// (1/256 tile). `swap` makes a the y axis.
bool LinePass(int32_t a1, int32_t b1, int32_t a2, int32_t b2, bool swap, const vxlib::Point3f& p,
              const vxlib::Point3f& p2, LineGoal::e lineGoal)
{
    const int at1 = a1 >> 8, at2 = a2 >> 8;
    // No boundary is crossed on this axis, so the other pass decides alone. It also keeps
    // deltafrac from being 0 in the division below.
    if (at1 == at2)
        return true;
    int astep, partial;
    if (at2 > at1) {
        astep = 1;
        // Distance from the start to the first boundary ahead, in 1/256 tile. From a1 = 0x280 (2.5
        // tiles) going up it is 128.
        partial = 256 - (a1 & 0xFF);
    } else {
        astep = -1;
        partial = a1 & 0xFF;
    }
    const int64_t deltafrac = std::abs(int64_t(a2) - a1);
    // Sideways movement per whole tile along a. With a from 0x280 to 0x580 and b from 384 to 768,
    // that is 384 * 256 / 768 = 128. The clamp keeps steep lines, where deltafrac is tiny, from
    // overflowing the product with partial.
    const int32_t bstep = int32_t(std::clamp<int64_t>((int64_t(b2) - b1) * 256 / deltafrac, -32767, 32767));
    // Moves b to the first boundary: in the same example 384 + (128 * 128 >> 8) = 448, which lies
    // in tile 1.
    int32_t bfrac = b1 + ((bstep * partial) >> 8);
    int a = at1;
    do {
        const int b = bfrac >> 8;
        bfrac += bstep;
        const int32_t intercept = bfrac - bstep / 2;
        if (!(swap ? ExamineTile(b, a, intercept, p, p2, lineGoal) : ExamineTile(a, b, intercept, p, p2, lineGoal)))
            return false;
        a += astep;
    } while (a * astep < at2 * astep);
    return true;
}

// Whether column tu, row tv of the shape is covered by one of its posts.
bool TexelSet(const byte* shape, size_t size, int tu, int tv)
{
    int left, right;
    if (!PMShape::Columns(shape, size, left, right) || tu < left || tu > right)
        return false;
    bool set = false;
    PMShape::ForEachPostInColumn(shape, size, left, tu, [&](int start, int end) {
        // A post covers start up to but not including end, so posts that meet do not overlap.
        set = set || (start <= tv && tv < end);
    });
    return set;
}

// The field of view by facing: the half of the plane in front, or (while the
// diagonal rules are off) no limit for a diagonal walker.
bool InFieldOfView(dirtype dir, int32_t dx, int32_t dy, bool diagonals)
{
    // y grows to the south, so north means dy <= 0. The diagonal cases cut the plane along the
    // line at right angles to the facing: northeast accepts dx = 1, dy = 1 as the very edge, but
    // not dx = 1, dy = 2.
    switch (dir) {
    case east: return dx >= 0;
    case west: return dx <= 0;
    case north: return dy <= 0;
    case south: return dy >= 0;
    case northeast: return !diagonals || dy <= dx;
    case northwest: return !diagonals || dy <= -dx;
    case southwest: return !diagonals || dx <= dy;
    case southeast: return !diagonals || -dx <= dy;
    default: return true;
    }
}

// Stores in temp2 the tics an actor waits between noticing and attacking. Zero means that no
// countdown runs, which is why the random cases add 1: a roll of 200 gives a guard 200 / 4 + 1 =
// 51 tics, and a roll of 0 still gives 1.
void SetReactionTime(objtype* ob)
{
    const AnyActor_t* reg = AnyActor_Get(ob->tile);
    // A registered hook runs before the switch, which then goes by the class AnyActor_StepClass
    // returns. EnterChase and NewHealthBar follow the same pattern.
    if (reg->actorReactionTime)
        reg->actorReactionTime(ob);
    switch (AnyActor_StepClass(ob->obclass, reg, reg->actorReactionTime)) {
    case guardobj: case mutantobj:
        ob->temp2 = int16_t(US_RndT() / 4 + 1);
        break;
    case officerobj:
        ob->temp2 = 2;
        break;
    case ssobj: case mlbgobj:
        ob->temp2 = int16_t(US_RndT() / 6 + 1);
        break;
    case dogobj: case pigobj:
        ob->temp2 = int16_t(US_RndT() / 8 + 1);
        break;
    case bossobj: case quellinobj: case fakeobj: case mechagrauvikobj: case realgrauvikobj: case haldisobj:
    case tobrinobj: case fatobj: case spectreobj: case angelobj: case transobj: case uberobj: case willobj:
    case deathobj: case ravelleobj: case druvekobj: case tillockobj: case veltranesoldierobj:
    case rocketsoldierobj:
        ob->temp2 = 1;
        break;
    case ninjaobj:
        Ninja::doReactionTime(ob);
        break;
    case bowninjaobj:
        BowNinja::doReactionTime(ob);
        break;
    default:
        break;  // no reaction time: tested again next frame
    }
}

void SoundAtActor(objtype* ob, soundnames sound)
{
    PlaySoundLocGlobal(uint16_t(sound), ob->x, ob->y, ob->id);
}

// The chase of a soldier kind that may have been snoozing.
void Chase(objtype* ob, soundnames sound, statetype* chase, statetype* wake, int speedFactor)
{
    SoundAtActor(ob, sound);
    // A snoozing actor with a wake state goes through that first and becomes shootable here. Kinds
    // that pass no wake state go straight to the chase.
    if (wake && (ob->flags & FL_SNOOZE)) {
        NewState(ob, wake);
        ob->flags |= FL_SHOOTABLE;
    } else {
        NewState(ob, chase);
    }
    // The factor applies to the current speed, on the wake path too, so a second call would
    // multiply it again.
    ob->speed *= speedFactor;
}

// Soldier kinds multiply their walking speed through Chase, while bosses get an absolute speed
// through EnterBossChase. The bosses given ob->speed * 3 have it worked out before the call, from
// the speed they had until then.
void EnterChase(objtype* ob)
{
    const AnyActor_t* reg = AnyActor_Get(ob->tile);
    if (reg->actorDoChaseState)
        reg->actorDoChaseState(ob);
    switch (AnyActor_StepClass(ob->obclass, reg, reg->actorDoChaseState)) {
    case guardobj: Chase(ob, HALTSND, &s_grdchase1, &s_grdwake1, 3); break;
    case officerobj: Chase(ob, SPIONSND, &s_ofcchase1, nullptr, 5); break;
    case ssobj: Chase(ob, SCHUTZADSND, &s_sschase1, &s_sswake1, 4); break;
    case mlbgobj: Chase(ob, MLBGSIGHTSND, &s_mlbgchase1, nullptr, 4); break;
    case dogobj: Chase(ob, SPLASHSND, &s_dogchase1, nullptr, 2); break;
    case pigobj: Chase(ob, PIGSIGHTSND, &s_pigchase1, nullptr, 2); break;
    case mutantobj: Chase(ob, MUTANTSND, &s_mutchase1, nullptr, 3); break;
    case spectreobj: EnterBossChase(ob, GHOSTSIGHTSND, &s_spectrechase1, 1000); break;
    case angelobj: EnterBossChase(ob, ANGELSIGHTSND, &s_angelchase1, 1400); break;
    case transobj: EnterBossChase(ob, TRANSSIGHTSND, &s_transchase1, 1536); break;
    case uberobj: EnterBossChase(ob, UBERSIGHTSND, &s_uberchase1, 2000); break;
    case willobj: EnterBossChase(ob, OSTRELSIGHTSND, &s_willchase1, 2048); break;
    case deathobj: EnterBossChase(ob, KNIGHTSIGHTSND, &s_deathchase1, 2048); break;
    case ravelleobj: EnterBossChase(ob, RAVELLESIGHTSND, &s_ravellechase1, ob->speed * 3); break;
    case druvekobj: EnterBossChase(ob, DRUVEKSIGHTSND, &s_druvekchase1, ob->speed * 3); break;
    case tillockobj: EnterBossChase(ob, TILLOCKSIGHTSND, &s_tillockchase1, ob->speed * 3); break;
    case ninjaobj: Ninja::doChaseState(ob); break;
    case bowninjaobj: BowNinja::doChaseState(ob); break;
    case veltranesoldierobj: VeltraneSoldier::doChaseState(ob); break;
    case rocketsoldierobj: RocketSoldier::doChaseState(ob); break;
    default: break;
    }
}

void NewHealthBar(objtype* ob)
{
    const AnyActor_t* reg = AnyActor_Get(ob->tile);
    if (reg->actorNewHealthBar)
        reg->actorNewHealthBar(ob);
    struct Bar {
        int face, x, y, width, height;
    };
    Bar bar;
    switch (AnyActor_StepClass(ob->obclass, reg, reg->actorNewHealthBar)) {
    case transobj: bar = {SPR_TRANS_W1, 21, 0, 24, 24}; break;
    case willobj: bar = {SPR_WILL_W1, 21, 0, 24, 24}; break;
    case deathobj: bar = {SPR_DEATH_W1, 17, 4, 32, 30}; break;
    case druvekobj: bar = {SPR_DRUVEK_W1, 21, 0, 24, 24}; break;
    case tillockobj: bar = {SPR_TILLOCK_W1, 22, 3, 22, 22}; break;
    // Other classes get no bar here, and their healthMeterBarId is left as it is.
    default: return;
    }
    ob->healthMeterBarId = HealthMeter_NewBarEnemy(ob, bar.face, bar.x, bar.y, bar.width, bar.height);
}

} // namespace

// Unlike Chase, this plays the sound without a position and sets the speed outright instead of
// scaling it.
void EnterBossChase(objtype* ob, soundnames sound, statetype* chase, int32_t speed)
{
    SD_PlaySound(sound);
    NewState(ob, chase);
    ob->speed = speed;
}

// Tests for a clear line from ob to target, or to the camera object when target is null. The
// target's own tile is never examined, and two objects in one tile always have a clear line.
bool CheckLine(objtype* ob, LineGoal::e lineGoal, objtype* target)
{
    if (!target)
        target = camobj;
    // Drops 16.16 positions to the 1/256 tile units of LinePass: 0x28000 becomes 0x280, or 2.5
    // tiles.
    const int32_t x1 = ob->x >> 8, y1 = ob->y >> 8;
    const int32_t x2 = target->x >> 8, y2 = target->y >> 8;
    const vxlib::Point3f p = Object_GetPos3(ob), p2 = Object_GetPos3(target);
    // Each pass sees only the boundaries crossed on its own axis, so both must come out clear.
    return LinePass(x1, y1, x2, y2, false, p, p2, lineGoal) && LinePass(y1, x1, y2, x2, true, p, p2, lineGoal);
}

// Returns true when the line gets past the static. hitT and hitPlane are written only when it
// returns false, so callers must not read them otherwise.
bool CheckLineStatObj(vxlib::Point3f p, vxlib::Point3f p2, statstruct* statptr, double& hitT,
                      vxlib::PointPair3f& hitPlane, LineGoal::e lineGoal)
{
    using namespace vxlib;
    // allowsight exempts a static from sight lines only; other goals still test its picture.
    if (statptr->shapenum == -1 || (lineGoal == LineGoal::sight && statptr->allowsight)
        || statptr->hitmaskpicnum == -1)
        return true;

    // A picture the page file lacks has no texels: nothing to stop the line.
    const int pic = statptr->hitmaskpicnum != 0 ? statptr->hitmaskpicnum : statptr->shapenum;
    if (!PMPages || pic < 0 || PMSpriteStart + pic >= PMSoundStart)
        return true;
    const byte* shape = PM_GetSprite(pic);
    const size_t size = PM_GetSpriteSize(pic);
    int left, right;
    if (!PMShape::Columns(shape, size, left, right))
        return true;

    const Point3f c = statptr->useactorxy ? vec3f(statptr->actorx / 65536.0, statptr->actory / 65536.0, 0.5)
                                          : vec3f(statptr->tilex + 0.5, statptr->tiley + 0.5, 0.5);
    // A cheap box test that spares lines passing clear of the static's cell the plane and texel
    // work.
    if (!box_touch(box_cell(vec_sub(c, vec3f(0.5, 0.5, 0.5))), box_expand(box3f(p, p), p2)))
        return true;

    Point3f n;
    if (statptr->flags == FL_DIR_VERT_MID) {
        n = vec3f(1, 0, 0);
    } else if (statptr->flags == FL_DIR_HORIZ_MID) {
        n = vec3f(0, -1, 0);
    } else {
        // A picture turned to the camera, whoever looks.
        Point3f cam = Object_GetPos3(camobj);
        cam.v[2] = 0.5;
        n = vec_normalize(vec_sub(cam, c));
    }
    const Point3f u = vec_rot90(n);
    const Point3f v = vec3f(0, 0, -1);
    // The picture's top left corner: half a width back along u and half a height up, since v
    // points down. Offsets from k along u and v then run from 0 to 1, as texture columns and rows
    // do.
    const Point3f k = vec_sub(vec_sub(c, vec_scale(u, 0.5)), vec_scale(v, 0.5));
    const PointPair3f plane = vec_pair(k, n);

    Point3f hit;
    double t = 0;
    // t runs from 0 at p to 1 at p2, so a larger t means that the picture stands behind the
    // target.
    if (!vec_hit_plane(p, p2, plane, 0, &hit, &t) || t > 1)
        return true;
    const double hu = vec_dot(vec_sub(hit, k), u), hv = vec_dot(vec_sub(hit, k), v);
    if (hu < 0 || hu > 1 || hv < 0 || hv > 1)
        return true;

    // With blockproj set the whole square stops a projectile, holes included, so this must come
    // before the texel test.
    if (lineGoal == LineGoal::proj && statptr->blockproj) {
        hitT = t;
        hitPlane = plane;
        return false;
    }
    // Scales to a picture of 64 by 64 texels: a hit at height 0.75 has hv = 0.25 and so row 16. A
    // hit exactly on the far edge gives 64, which the next test lets pass.
    const int tu = int(hu * 64), tv = int(hv * 64);
    if (tu < 64 && tv < 64 && TexelSet(shape, size, tu, tv)) {
        hitT = t;
        hitPlane = plane;
        return false;
    }
    return true;
}

bool CheckSight(objtype* ob)
{
    // Comes before the distance test, so even a very near player goes unnoticed from an
    // unconnected area.
    if (!AreaConnectedToPlayer(ob->areanumber))
        return false;
    const int32_t dx = camobj->x - ob->x, dy = camobj->y - ob->y;
    // Three tiles for a snoozing actor, one and a sixteenth for others, measured on each axis
    // separately. For a snoozer this is the only way to notice, as the next test ends the rest.
    const int32_t minSight = (ob->flags & FL_SNOOZE) ? 0x30000 : 0x11000;
    // This close an actor always notices, through walls and in the dark.
    if (-minSight < dx && dx < minSight && -minSight < dy && dy < minSight)
        return true;
    if (ob->flags & FL_SNOOZE)
        return false;
    // While the camera is a drone, only the closeness test above can succeed.
    if (Drone::checkType(camobj))
        return false;
    if (!InFieldOfView(ob->dir, dx, dy, !demorecord))
        return false;
    if (!CheckLine(ob, LineGoal::sight))
        return false;
    return LT_GetShadePlayer(int(ob - objlist)) >= gamestate.visplayershade;
}

// Facing alone, with no regard to walls, distance or light, and with the diagonal rules always on.
bool CheckSightDir(objtype* ob, objtype* check)
{
    return InFieldOfView(ob->dir, check->x - ob->x, check->y - ob->y, true);
}

// Returns true only on the call that ends the countdown and starts the attack. An actor already in
// attack mode must not be passed in, as that stops the program.
bool SightPlayer(objtype* ob)
{
    if (ob->flags & FL_ATTACKMODE)
        Quit("An actor in ATTACKMODE called SightPlayer!");

    // A running countdown skips all the tests below, so losing sight of the player does not cancel
    // it. With temp2 at 51 and 20 tics a call it goes 31, 11, -9, and the third call attacks.
    if (ob->temp2) {
        ob->temp2 = int16_t(ob->temp2 - tics);
        if (ob->temp2 > 0)
            return false;
        ob->temp2 = 0;
        FirstSighting(ob);
        return true;
    }

    // A tripped camp alert wakes an actor without the area, noise or sight tests. Ambushers are
    // left out and must still see the player.
    const bool alarm = CampAlert::tripped() && !notargetmode && !(ob->flags & FL_AMBUSH);
    if (!alarm) {
        if (!AreaConnectedToPlayer(ob->areanumber) || notargetmode)
            return false;
        bool wake = madenoise != 0 || (ob->flags & FL_ALERTEDBYKILL);
        // For these actors Hobo_CheckWake alone decides: noise is not enough without it, and sight
        // is not needed with it unless they are also in ambush.
        if (Object_IsHobo(ob)) {
            if (!Hobo_CheckWake(ob))
                return false;
            wake = true;
        }
        // Noise does not rouse an ambusher. The flag goes once it has seen the player, so later
        // calls treat it like any other actor.
        if (ob->flags & FL_AMBUSH) {
            if (!CheckSight(ob))
                return false;
            ob->flags &= ~FL_AMBUSH;
        } else if (!wake && !CheckSight(ob)) {
            return false;
        }
    }

    // Only starts the delay. The attack begins in a later call, hence false even though the player
    // was noticed.
    SetReactionTime(ob);
    return false;
}

// Makes the switch to attacking at once, with no reaction delay. FL_ATTACKMODE set here is what
// bars further SightPlayer calls.
void FirstSighting(objtype* ob)
{
    EnterChase(ob);
    NewHealthBar(ob);
    // Only a negative distance is reset; a positive remainder is kept for the chase.
    if (ob->distance < 0)
        ob->distance = 0;
    ob->flags |= FL_ATTACKMODE | FL_FIRSTATTACK;
}
