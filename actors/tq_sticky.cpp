// A sticky arrow once stuck: it rides along on its target, goes off after
// its time, when someone comes close or on the detonator, and its blast.
#include "actors/tq_act2.h"
#include "actors/tq_projectile.h"
#include "actors/tq_skelbin.h"
#include "actors/tq_splash.h"
#include "engine/audiosnd.h"
#include "lighting/lt_lights.h"
#include "play/tq_extrastate.h"
#include "play/tq_maptables.h"
#include "play/tq_play.h"
#include "play/tq_possound.h"
#include "render/tq_draw.h"

namespace {

constexpr double kTimedSeconds = 10.0;
constexpr double kProximityTiles = 1.0;

int Index(const objstruct* ob)
{
    return int(ob - objlist);
}

// Someone who would set the arrow off stands in the 3x3 tiles round it.
bool SomeoneClose(objstruct* arrow, int targetOid)
{
    for (int ty = arrow->tiley - 1; ty <= arrow->tiley + 1; ++ty)
        for (int tx = arrow->tilex - 1; tx <= arrow->tilex + 1; ++tx) {
            if (!TileInMap(tx, ty))
                continue;
            objstruct* actor = actorat[tx][ty].object();
            if (!actor || actor == arrow || Index(actor) == targetOid || !(actor->flags & FL_SHOOTABLE))
                continue;
            if (Object_ClassInfo(actor)->triggersSticky && CheckLine(arrow, LineGoal::shoot, actor)
                && Object_Dist(arrow, actor) < kProximityTiles)
                return true;
        }
    return false;
}

} // namespace

void T_StickyArrow(objstruct* ob)
{
    ExtraState::ObjSticky& sticky = esWorld.objs[Index(ob)].sticky;
    if (sticky.targetOid > 0 && sticky.targetOid < MAXACTORS) {
        ProjectileSnapToObj(ob, &objlist[sticky.targetOid]);
        Object_RefreshLightPos(ob);
    }
    if (sticky.detonate) {
        SkelbinProjectile_Break(ob);
        return;
    }

    // NOTE: whole milliseconds of the frame, and the arrow's time scale left
    // out: a slowed game does not slow the fuse.
    sticky.timeElapsed += FrameSecs();
    switch (sticky.mode) {
    case ExtraState::StickyMode::timed:
        if (sticky.timeElapsed > kTimedSeconds)
            sticky.detonate = true;  // goes off on the next tic
        break;
    case ExtraState::StickyMode::proximity:
        if (SomeoneClose(ob, sticky.targetOid))
            sticky.detonate = true;
        break;
    case ExtraState::StickyMode::remote:
        break;  // the detonator's business
    }
}

void A_StickyExplode(objstruct* ob)
{
    LT_SpawnLightPredef(ob->x, ob->y, LT_LIGHT_PREDEF_EXPLODE);
    SplashDamage(ob, 100, dmg_sticky, 2);
    PlaySoundLocGlobal(EXPLODESND, ob->x, ob->y, ob->id);
    madenoise = 2;
}
