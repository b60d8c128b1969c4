#include "render/tq_statshapes.h"

#include <cstdlib>

#include "engine/qe_ca.h"
#include "engine/qe_rnd.h"
#include "lighting/lt_world.h"
#include "play/tq_gamestate.h"
#include "play/tq_maptables.h"
#include "play/tq_state.h"
#include "player/tq_agent.h"
#include "render/tq_draw.h"

int RedScenery::remap(uint8_t areanumber, int shapenum)
{
    if (areanumber != 0)
        return shapenum;
    for (int i = 0; i < 5; i++)
        if (shapes[i] == shapenum)
            return SPR_REDSCENERY1 + i;
    return shapenum;
}

int AnimatedStatObjShapeNum(statobj_t* stat, int shapenum)
{
    // A time scale of 0 (a damaged saved game) counts as 1, as in ScaleTime.
    const int ticsperframe = (gamestate.ticscale > 0 ? gamestate.ticscale : 1) * 10;
    int shape = shapenum;
    statanim_t& anim = stat->anim;
    if (anim.frames != 0) {
        if (anim.period.value != 0) {
            // A run of the frames, then the base shape until the period is
            // over; the timer runs only while the static is drawn.
            anim.tics += tics;
            const int32_t run = anim.frames * ticsperframe;
            if (anim.tics < run) {
                shape = shapenum + anim.tics / ticsperframe;
            } else if (anim.tics >= anim.period.value * run) {
                const statanimperiod_t& p = anim.period;
                if (p.rangeStart < p.rangeEnd)
                    anim.period.value = p.rangeStart + US_RndT() % (p.rangeEnd - p.rangeStart);
                anim.tics = 0;
            }
        } else {
            // In step with the game clock, drawn or not.
            shape = shapenum + (gamestate.TimeCount / ticsperframe) % anim.frames;
        }
    }
    if (stat->prox.enabled) {
        const fixed cx = (stat->tilex << 16) + 0x8000, cy = (stat->tiley << 16) + 0x8000;
        const bool near = std::abs(cx - player->x) < stat->prox.dist && std::abs(cy - player->y) < stat->prox.dist;
        shape = stat->prox.shapenum[near ? 1 : 0];
    }
    return RedScenery::remap(stat->areanumber, shape);
}

void StatBonusPickup(statobj_t* stat)
{
    // The preview list's first record is the scratch space for the projection.
    if (!TransformTile(stat->tilex, stat->tiley, &vislist[0].viewx, &vislist[0].viewheight))
        return;
    // Taking the bonus may free the record: read its flags first.
    const uint32_t flags = stat->flags;
    if (flags & FL_BONUS)
        GetBonus(player, stat);
    if (flags & FL_BURNPLAYER)
        BurnPlayer();
}

bool IsOpenCeil(int xc, int yc, int r)
{
    for (int x = xc - r; x <= xc + r; x++)
        for (int y = yc - r; y <= yc + r; y++) {
            const vxlib::Point2i p = vxlib::vec2i(x, y);
            if (!lighting::tilePosInMap(p) || lighting::tileIsSolid(&tilemap[0][0], p) ||
                !lighting::isOpenCeil(mapsegs[2], p))
                return false;
        }
    return true;
}

void SetFloorTexScroll(int floorTexture, int secondsPerTile, int du, int dv)
{
    floorscroll_t& s = gamestate.scroll;
    s.tex = floorTexture;
    if (floorTexture == 0)
        return;  // off; the other settings stay
    s.secondsPerTile = secondsPerTile;
    s.du = du;
    s.dv = dv;
    s.timer = 0;
}

void UpdateFloorTexScroll()
{
    // One step of (du, dv) per secondsPerTile seconds, kept as the offset
    // into the current step.
    floorscroll_t& s = gamestate.scroll;
    const int32_t period = s.secondsPerTile * GetBrakTicRate() * 10;
    if (s.tex == 0 || period <= 0)
        return;
    s.timer = (s.timer + tics) % period;
    s.offset[0] = static_cast<fixed>(static_cast<int64_t>(s.du) * s.timer / period);
    s.offset[1] = static_cast<fixed>(static_cast<int64_t>(s.dv) * s.timer / period);
}
