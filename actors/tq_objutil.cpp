// Small operations on an object shared by the actors, the player and the
// renderer. They keep no state of their own.
#include "actors/tq_objutil.h"

#include <cmath>
#include <cstdlib>

#include "actors/tq_anyactor.h"
#include "engine/qe_sd_digi.h"
#include "engine/tq_view.h"
#include "lighting/lt_lights.h"
#include "play/tq_autoplay.h"
#include "play/tq_maptables.h"
#include "play/tq_possound.h"
#include "play/tq_state.h"
#include "vxlib/vx_fixed.h"
#include "vxlib/vx_mat.h"

using namespace vxlib;

namespace {

// Half away from zero, as positions are stored.
fixed ToFixed(double v)
{
    return fixed(std::lround(v * 65536.0));
}

// Marker 127 is a blocking static, which an object may settle beside.
constexpr uint32_t kBlockingStatic = 127;

} // namespace

// ---- Positions and state ----------------------------------------------------

Point2f Object_GetPos(const objstruct* ob) { return vec2f(ob->x / 65536.0, ob->y / 65536.0); }

Point3f Object_GetPos3(const objstruct* ob)
{
    return vec3f(ob->x / 65536.0, ob->y / 65536.0, (ob->heightoff / 65536.0 + 1) / 2);
}

Point2i Object_GetTilePos(const objstruct* ob) { return vec2i(ob->tilex, ob->tiley); }

void Object_SetPos(objstruct* ob, Point2f p)
{
    ob->x = ToFixed(p.v[0]);
    ob->y = ToFixed(p.v[1]);
    ob->tilex = word(ob->x >> 16);
    ob->tiley = word(ob->y >> 16);
}

void Object_SetPoint3(objstruct* ob, Point3f p)
{
    ob->x = ToFixed(p.v[0]);
    ob->y = ToFixed(p.v[1]);
    ob->heightoff = ToFixed(p.v[2] * 2 - 1);
}

void Object_SetPos3(objstruct* ob, Point3f p)
{
    Object_SetPoint3(ob, p);
    ob->tilex = word(ob->x >> 16);
    ob->tiley = word(ob->y >> 16);
}

void ObjectUtil::setTile(objstruct* ob) { ob->tile = MapCode(1, ob->tilex, ob->tiley); }

void Object_ChangeState(objstruct* ob, statestruct* state)
{
    if (state != ob->state)
        ob->statetics = 0;
    ob->state = state;
}

int Object_GetShapeNum(const objstruct* ob) { return ob->state->shapenum; }

void Object_RemoveShootable(objstruct* ob) { ob->flags &= ~FL_SHOOTABLE; }

void Object_RefreshLightPos(objstruct* ob)
{
    if (ob->lightId == 0)
        return;
    if (LT_Light_t* light = LT_GetLightById(ob->lightId)) {
        light->state.cfg.x = ob->x;
        light->state.cfg.y = ob->y;
        LT_RefreshLightRegion(light);
    }
}

void Object_StopSoundPosChannel(objstruct* ob)
{
    if (ob->soundPosChannel > 0) {
        SD_StopChannel(ob->soundPosChannel - 1);
        ob->soundPosChannel = 0;
    }
    ClearObjectSoundLoc(ob->id);
}

// ---- Distances and directions -----------------------------------------------

int Object_TileDist(const objstruct* a, const objstruct* b)
{
    return std::max(std::abs(int(a->tilex) - int(b->tilex)), std::abs(int(a->tiley) - int(b->tiley)));
}

fixed Object_DistSq(const objstruct* a, const objstruct* b)
{
    const fixed dx = a->x - b->x, dy = a->y - b->y;
    return fixedpt_mul(dx, dx) + fixedpt_mul(dy, dy);
}

double Object_Dist(const objstruct* a, const objstruct* b)
{
    if (a == b)
        return 0.0;
    return vec_length(vec_sub(Object_GetPos3(a), Object_GetPos3(b)));
}

bool Object_InSquareRadius(const objstruct* a, const objstruct* b, fixed r)
{
    return std::abs(a->x - b->x) < r && std::abs(a->y - b->y) < r;
}

int Object_AngleTo(const objstruct* ob, const objstruct* target)
{
    const Point2f from = Object_GetPos(ob), to = Object_GetPos(target);
    // NOTE: map y grows south; taking from - to (not -(to - from)) keeps a
    // level line's zero positive, so due west is 180 and not 179.
    float a = float(std::atan2(from.v[1] - to.v[1], to.v[0] - from.v[0]));
    if (a < 0)
        a = float(a + 6.283185314);
    // NOTE: should a turn a hair below zero round up to a whole circle, that
    // is 0, not 360, which the angle tables do not have.
    return int(a / 6.283185314 * 360) % 360;
}

Point2f Object_DirTo(const objstruct* a, const objstruct* b)
{
    return vec_normalize(vec_sub(Object_GetPos(b), Object_GetPos(a)));
}

Point2f Object_GetDirVec(const objstruct* ob) { return mat_xform(mat2f_rot(-ob->angle), vec2f(1, 0)); }

Point2i Object_CardinalDirVec(const objstruct* ob)
{
    const int a = ob->angle;
    if (a < 45 || a > 315)
        return vec2i(1, 0);
    if (a < 135)
        return vec2i(0, -1);
    if (a < 225)
        return vec2i(-1, 0);
    return vec2i(0, 1);
}

bool Object_CheckFacingPos(const objstruct* ob, Point2i p)
{
    return vec_add(Object_GetTilePos(ob), Object_CardinalDirVec(ob)) == p;
}

// ---- Free tiles ---------------------------------------------------------------

bool CheckFreeTile(int tx, int ty)
{
    // Off the map nothing is free: the block search at the edges looks there.
    if (!TileInMap(tx, ty))
        return false;
    const ActorCell cell = actorat[tx][ty];
    return !cell.isMarker() || cell.marker() == kBlockingStatic;
}

void ClosestFreeTile(fixed x, fixed y, int& tilex, int& tiley)
{
    const int bx = (x & 0xFFFF) >= 0x8000 ? tilex : tilex - 1;
    const int by = (y & 0xFFFF) >= 0x8000 ? tiley : tiley - 1;
    static constexpr int kOrder[4][2] = {{0, 0}, {1, 0}, {0, 1}, {1, 1}};
    for (const auto& o : kOrder) {
        if (CheckFreeTile(bx + o[0], by + o[1])) {
            tilex = bx + o[0];
            tiley = by + o[1];
            return;
        }
    }
}

namespace {

fixed Approach(fixed v, fixed target, fixed step)
{
    if (v < target)
        return v + std::min(step, target - v);
    return v - std::min(step, v - target);
}

} // namespace

void Object_SeekFreeTile(objstruct* ob, fixed moveDelta)
{
    int tx = ob->tilex, ty = ob->tiley;
    if (!CheckFreeTile(tx, ty))
        ClosestFreeTile(ob->x, ob->y, tx, ty);
    ob->x = Approach(ob->x, (tx << TILESHIFT) + 0x8000, moveDelta);
    ob->y = Approach(ob->y, (ty << TILESHIFT) + 0x8000, moveDelta);
    ob->heightoff = Approach(ob->heightoff, 0, 2 * moveDelta);
    ob->tilex = word(ob->x >> 16);
    ob->tiley = word(ob->y >> 16);
}

// ---- Walls bumped into --------------------------------------------------------

void Object_ResetHitWalls(objstruct* ob) { ob->u.player.numHitWalls = 0; }

void Object_NewHitWall(objstruct* ob, int x, int y)
{
    const Point2i p = vec2i(x, y);
    if (Object_CheckHitWalls(ob, p))
        return;
    playerobjdata& d = ob->u.player;
    if (d.numHitWalls < 2)
        d.hitWalls[d.numHitWalls++] = p;
}

bool Object_CheckHitWalls(const objstruct* ob, Point2i p)
{
    const playerobjdata& d = ob->u.player;
    for (int i = 0; i < d.numHitWalls && i < 2; ++i)
        if (d.hitWalls[i] == p)
            return true;
    return false;
}

// ---- Predicates -----------------------------------------------------------------

bool Object_InShootDelta(const objstruct* ob) { return std::abs(ob->viewx - centerx) < shootdelta; }

bool Object_CheckUsed(const objstruct* ob)
{
    if (Object_TileDist(camobj, ob) > 1 || !Object_InShootDelta(ob))
        return false;
    if (!buttonstate[bt_use] || buttonheld[bt_use])
        return false;
    buttonheld[bt_use] = true;
    return true;
}

bool Object_IsHobo(const objstruct* ob)
{
    return ob->obclass == anyactorobj && AnyActor_Get(ob->tile)->actorIsHobo;
}

objstruct* Object_ProjShooter(const objstruct* ob)
{
    // A free slot is a shooter that is gone; a number from a damaged saved
    // game that names no slot has none either.
    const int num = ob->projShooter;
    if (num <= 0 || num > MAXACTORS || objlist[num - 1].id == 0)
        return nullptr;
    return &objlist[num - 1];
}
