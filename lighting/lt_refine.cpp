// Progressive refinement: the surfaces the renderer asked for, nearest to the
// player first, one resolution step at a time in the frame's spare time,
// until doubling the resolution changes no visible shade.
#include "engine/tq_quit.h"
#include "lighting/lt_world.h"
#include "lighting/tq_shade.h"

namespace lighting {

// Refines requested surfaces one resolution step at a time. cacheSurfs drains surfLocMap under a
// time budget, fills in missing luxels through cacheShade, and passes a complete surface to
// finishLod, which compares it with the previous step and either lets it go on or writes it to the
// file. Stored surfaces are skipped from then on. cacheSurf takes the same path for a single
// surface, with no budget.
bool World::surfStored(const LuxelPos& luxelPos)
{
    return file.getSurfOffset(luxelPos, false) != 0;
}

void World::clearRequests()
{
    for (auto& loc : surfLocMap)
        loc = {0, SurfFace::bottom};
    // The step has to drop back along with the requests: cacheSurfs asserts that no surface it
    // handles is coarser than curLodRes.
    curLodRes = SurfConstants::shadeRes;
}

void World::finishLod(Surf& surf, LuxelPos& luxelPos)
{
    const bool isSprite = luxelPos.face == SurfFace::sprite;
    const unsigned short tex = getShadeNearestTex(luxelPos.face, luxelPos.tileNum);
    bool lodNeeded = false;
    const int res = surf.lodRes;
    for (int u = 0; u < res; u++)
        for (int v = 0; v < res; v++) {
            luxelPos.u = u;
            luxelPos.v = v;
            const unsigned char shade = ShadeNearest::apply(cacheShade(luxelPos), tex);
            // The old shade must be read before setLuxelAt overwrites it. One differing luxel is
            // enough to set lodNeeded.
            if (shade != surf.finalSurf.luxelAt(u, v))
                lodNeeded = true;
            surf.finalSurf.setLuxelAt(u, v, shade);
        }
    if (surf.updateLod(isSprite, lodNeeded)) {
        file.putSurf(LuxelPos(luxelPos.tileNum, luxelPos.face), surf.finalSurf.shades, surf.finalSurf.lodResLog2);
        surf.finalSurf.clear();
    }
}

unsigned int World::cacheSurfs(unsigned int sdlTics)
{
    if (!floorceilmap)
        return sdlTics;
    const bool slow = file.slowAccess();
    // With slow file access the pass runs without a limit and hands back sdlTics unchanged, so its
    // time is not charged to the caller.
    FrameCost cost(slow ? FrameCost::unlimited : sdlTics);
    bool foundCurLodSurf = false, lodUpdateDone = false;

    for (auto& loc : surfLocMap) {
        if (loc.first == 0)
            continue;
        LuxelPos luxelPos(loc.first, loc.second);
        // The slot is emptied before the budget test, so a request skipped in this pass is dropped
        // and has to be made again.
        loc = {0, SurfFace::bottom};
        if (cost.exceeded() || lodUpdateDone)
            continue;
        // A request made before its surface was stored (by the lighting mode,
        // say) has nothing left to refine.
        if (surfStored(luxelPos))
            continue;
        Surf* surf = updateCurSurf(luxelPos);
        VX_ASSERT(surf->lodRes >= curLodRes);
        // Surfaces already ahead wait: with curLodRes at 8, one at 16 is left alone.
        if (surf->lodRes != curLodRes)
            continue;
        foundCurLodSurf = true;
        luxelPos.lodRes = surf->lodRes;
        luxelPos.lodResLog2 = surf->lodResLog2;

        if (!surf->lightSurfsComplete()) {
            // The budget is tested before every luxel.
            bool over = false;
            // Stopping midway loses nothing, as cacheShade keeps finished luxels and a later pass
            // only reads them back.
            for (luxelPos.u = 0; luxelPos.u < surf->lodRes && !over; luxelPos.u++)
                for (luxelPos.v = 0; luxelPos.v < surf->lodRes; luxelPos.v++) {
                    over = cost.exceeded();
                    if (over)
                        break;
                    cacheShade(luxelPos);
                }
        }
        if (!cost.exceeded() && surf->lightSurfsComplete()) {
            finishLod(*surf, luxelPos);
            lodUpdateDone = true;  // one surface changes resolution per pass
        }
    }
    if (!foundCurLodSurf && !lodUpdateDone && curLodRes < SurfConstants::res)
        curLodRes *= 2;
    return slow ? sdlTics : cost.sdlTicsLeft();
}

void World::cacheSurf(LuxelPos& luxelPos)
{
    if (surfStored(luxelPos))
        return;
    Surf* surf = updateCurSurf(luxelPos);
    luxelPos.lodRes = surf->lodRes;
    luxelPos.lodResLog2 = surf->lodResLog2;
    // Unlike cacheSurfs, this ignores curLodRes and runs to the end of the surface's current step,
    // leaving u and v in luxelPos changed.
    if (!surf->lightSurfsComplete())
        for (luxelPos.u = 0; luxelPos.u < surf->lodRes; luxelPos.u++)
            for (luxelPos.v = 0; luxelPos.v < surf->lodRes; luxelPos.v++)
                cacheShade(luxelPos);
    if (surf->lightSurfsComplete())
        finishLod(*surf, luxelPos);
}

} // namespace lighting
