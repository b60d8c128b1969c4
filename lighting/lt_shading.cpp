// Luxel shading: whether each gathered light reaches a luxel and the shade it
// gives, kept per light layer so a luxel is computed once per resolution.
#include <algorithm>

#include "lighting/lt_world.h"
#include "vxlib/vx_mat.h"

namespace lighting {

using vxlib::Point2i;
using vxlib::Point3f;
using vxlib::Point4f;

// Computes a luxel's shade as the sum of its lights. cacheShade is the entry: for each light layer
// not yet computed it sets the luxel's point and sprite normal, asks computeLuxelLit whether the
// light arrives, and if so stores the result of computeShadeLit. Both share a TileLight slot per
// light index, which holds the occluders for the last tile and face, so going through one
// surface's luxels seldom rebuilds them. Sky light is instead measured by AreaShading, which
// renders the occluders as seen from the luxel.
void LuxelPos::updateSpriteNormal()
{
    if (face != SurfFace::sprite)
        return;
    // The normal depends on u alone and makes one full turn across the surface: with lodRes 16, u
    // = 4 gives 90 degrees.
    const double angle = u * 360.0 / lodRes;
    n = -vxlib::vec_rot(vxlib::vec3f(1, 0, 0), -angle, 2);
}

void AreaShading::drawModel(const Point4f& viewPoint, const Light& light, vxlib::Model& model)
{
    vxlib::ModelRenderInfo& ri = model.renderInfo;
    const double eps = 1.0 / 128;
    ri.camera.near = eps;
    // View position and size shrink by the same factor, which keeps the field of view while the
    // image plane moves close to the luxel.
    ri.camera.viewPos = light.areaViewPos * eps;
    ri.camera.viewDims = vxlib::vec2f(eps, eps);
    ri.camera.xform = vxlib::xform_translate(viewPoint) * vxlib::xform_rot(light.areaViewAngles.v[1], 1) *
                      vxlib::xform_rot(light.areaViewAngles.v[0], 2);
    ri.screen = vxlib::RasterScreen{pix.data(), res, nullptr, 0};
    ri.viewport = vxlib::RasterViewport{0, 0, res, res};
    ri.frameId = -1;
    ri.shadetable = nullptr;
    ri.planeEps = 0.01;
    model.render();
}

double AreaShading::computeShade(const Point4f& viewPoint, const Light& light, vxlib::Model& model)
{
    // Pixels that no face covers stay 0 and still count in the mean: half the pixels at 200 and
    // the rest at 0 give 100.
    pix.assign(size_t(res * res), 0);
    drawModel(viewPoint, light, model);
    unsigned sum = 0;
    for (unsigned char b : pix)
        sum += b;
    return sum / double(res * res);
}

void World::rebuildTileLight(TileLight& tl, const LuxelPos& luxelPos)
{
    tl.lastTileNum = luxelPos.tileNum;
    tl.lastFace = luxelPos.face;
    tl.blockSurfSet.clear();
    // Light ids count from 1, so id 3 reads lights[2]. The caller must set tl.lightId before
    // calling.
    const Light& light = lights[size_t(tl.lightId - 1)];
    tl.area = light.area;
    static TilePosSet tiles;
    tiles.reset();
    const Point2i tilePos = tileNumToPos(luxelPos.tileNum);

    if (!light.area) {
        // A noBlock light leaves the tile set empty, so no tile adds blocking surfaces.
        if (!light.noBlock) {
            if (light.directional)
                tileTracer.visBox(tilePos, light.pos, lightBoxSize(light.range), tiles);
            else
                tileTracer.visLine(tilePos, light.tilePos, tiles);
        }
        for (int i = 0; i < tiles.count(); i++) {
            const Point2i t = tiles.at(i);
            if (!light.directional && t == light.tilePos)
                continue;  // a lamp is not shadowed by its own tile
            addBlockSurfsAt(tl.blockSurfSet, t, tilePos, luxelPos.face, light);
        }
        tl.blockSurfSet.blockSphere = BlockSphere(light.pos, double(light.range), !light.directional);
        // Only a sprite lit from another tile is tested against sprite blocking.
        const bool spriteTest = luxelPos.face == SurfFace::sprite && light.tilePos != tilePos && !light.noBlock;
        tl.blockSurfSet.blockSprite = BlockSprite(light.pos, spriteTest, light.directional);
        return;
    }

    // Sky light: one occluder model per opening, farthest tiles first, since
    // the raster has no depth buffer and nearer faces must cover farther ones.
    tl.models.assign(areaLights.size(), vxlib::Model());
    for (size_t k = 0; k < areaLights.size(); k++) {
        tiles.reset();
        // Passing false collects the whole reachable area sorted nearest first, which is why the
        // loop below runs backwards.
        tileTracer.visArea(tilePos, areaLights[k].areaDir, false, tiles);
        for (int i = tiles.count() - 1; i >= 0; i--)
            addModelFacesAt(tl.models[k], tiles.at(i), tilePos, luxelPos.face, areaLights[k]);
    }
}

bool World::computeLuxelLit(const LuxelPos& luxelPos, int lightIndex)
{
    TileLight& tl = tileLights[lightIndex];
    tl.lightId = tileMap[size_t(luxelPos.tileNum)].faces[luxelPos.face].lightIds[lightIndex];
    if (tl.lastTileNum != luxelPos.tileNum || tl.lastFace != luxelPos.face)
        rebuildTileLight(tl, luxelPos);
    // Area lights always pass here, because their occlusion is part of the rendered shade.
    if (tl.area)
        return true;
    return !tl.blockSurfSet.checkHit(luxelPos);
}

unsigned char World::computeShadeLit(const LuxelPos& luxelPos, int lightIndex)
{
    TileLight& tl = tileLights[lightIndex];
    const int lightId = tileMap[size_t(luxelPos.tileNum)].faces[luxelPos.face].lightIds[lightIndex];
    // Repeats the cache test with the light id included, so the slot matches this light before its
    // models are used.
    if (tl.lightId != lightId || tl.lastTileNum != luxelPos.tileNum || tl.lastFace != luxelPos.face) {
        tl.lightId = lightId;
        rebuildTileLight(tl, luxelPos);
    }
    const Light& light = lights[size_t(lightId - 1)];
    const Point2i tilePos = tileNumToPos(luxelPos.tileNum);
    // A sprite has no fixed face normal, so updateSpriteNormal must have run for this u first.
    const Point3f n = luxelPos.face == SurfFace::sprite ? luxelPos.n : blockSurfByFace[luxelPos.face].n;

    double I = 0;
    if (light.area) {
        // The eye is lifted 1/128 along the normal, off the plane of the surface being shaded.
        const Point4f viewPoint = vxlib::vec4f_point(luxelPos.p + n * (1.0 / 128));
        static TilePosSet scratch;
        for (size_t k = 0; k < areaLights.size(); k++) {
            if (!facePotentiallyLit(luxelPos.face, areaLights[k]))
                continue;
            scratch.reset();  // a set left full would stop the flood short
            // With true the flood stops at the first tile without a solid ceiling. If it finds
            // none, no sky is reachable and the render is skipped.
            if (tileTracer.visArea(tilePos, areaLights[k].areaDir, true, scratch))
                I += areaShading.computeShade(viewPoint, areaLights[k], tl.models[k]) / 12;
        }
        I = std::min(I, light.areaShading.maxTotalIntensity);
    } else if (light.directional) {
        // For a directional light, pos serves as a direction, so distance plays no part.
        I = vxlib::vec_dot(light.pos, n) * light.intensity;
    } else {
        if (luxelPos.face == SurfFace::sprite && light.tilePos == tilePos)
            return shade_max();  // the lamp's own sprite
        const Point3f L = light.pos - luxelPos.p;
        const double d = vxlib::vec_length(L);
        const double lam = light.lambert ? vxlib::vec_dot(L * (1 / d), n) : 1.0;
        // With intensity 100, lam 0.5, att0 1, att1 0, att2 1 and d = 2, this gives 100 * 0.5 / 5
        // = 10.
        I = light.intensity * lam / (light.att0 + light.att1 * d + light.att2 * d * d);
    }
    return shade_rconst(I);
}

unsigned char World::cacheShade(LuxelPos& luxelPos)
{
    Surf* surf = updateCurSurf(luxelPos);
    // The sprite normal turns with u over the surface's own resolution.
    luxelPos.lodRes = surf->lodRes;
    luxelPos.lodResLog2 = surf->lodResLog2;
    Luxel luxel;
    surf->luxelAt(luxelPos.u, luxelPos.v, luxel);
    // Tile numbers pack x in the low six bits and y above them: 200 is x 8, y 3.
    const Point3f tileCorner = vxlib::vec3f(luxelPos.tileNum & 63, luxelPos.tileNum >> 6, 0);
    int sum = 0;
    bool computed = false;
    for (int li = 0; li < luxel.numLights; li++) {
        LightLuxel& handle = luxel.lightLuxel[li];
        if (!handle.computed()) {
            computed = true;
            // The centre of the layer's own luxel, which may be coarser.
            luxelPos.p = computePointFromUV(handle.u, handle.v, luxelPos.face, 1.0 / handle.lodRes) + tileCorner;
            luxelPos.updateSpriteNormal();
            if (computeLuxelLit(luxelPos, li))
                handle.setShadeLit(computeShadeLit(luxelPos, li));
            // Marked even when the light is blocked, so a shadowed luxel is not traced again, and
            // computeCount rises once per layer luxel.
            handle.setComputed();
            surf->lightSurfs[size_t(li)].computeCount++;
        }
        sum += shade_tofp(handle.shadeLit());
    }
    // Adds one per luxel however many layers were worked out, and nothing when all came from the
    // cache.
    luxelsComputed += computed;
    // Lights are summed before converting back, and the cap keeps bright overlaps in 16 bits:
    // 0xC000 + 0x8000 becomes 0xFFFF.
    return shade_fromfp(std::min(sum, 0xFFFF));
}

} // namespace lighting
