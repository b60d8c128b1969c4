// Light gathering: which lights can reach a face, decided once per face, and
// the occluder models the sky lights render.
#include <algorithm>

#include "engine/tq_quit.h"
#include "lighting/lt_world.h"

namespace lighting {

using vxlib::Point2i;
using vxlib::Point3f;

bool World::facePotentiallyLit(SurfFace::e face, const Light& areaLight) const
{
    return vxlib::vec_dot(areaLight.areaDir, SurfFace::normal(face)) >= 0;
}

void World::handleNextTile(int tileNum, SurfFace::e face)
{
    VX_ASSERT(tileNum >= 0 && tileNum < MapConstants::tiles && face >= SurfFace::first && face <= SurfFace::last);
    TileFace& tf = tileMap[size_t(tileNum)].faces[face];

    // A surface the lightmap file holds is read from it and needs no lights.
    if (tf.numLightIds == -1 && file.getSurfOffset(LuxelPos(tileNum, face), false) != 0) {
        tf.numLightIds = 0;
        tf.surf = PSurf(new Surf);
    }

    if (tf.numLightIds == -1) {
        const Point2i tilePos = tileNumToPos(tileNum);
        const BlockSurf bs = blockSurfByFace[face].movedToTile(tilePos);
        static TilePosSet scratch;
        int count = 0;
        // The first 16 lights that pass, in index order; no ranking.
        for (size_t i = 0; i < lights.size() && count < WorldConstants::maxLightsPerTile && i + 1 <= 0xFFFF; i++) {
            const Light& light = lights[i];
            scratch.reset();
            if (!light.area && !light.directional && !light.inRange(tilePos))
                continue;
            if (!light.area && !light.noBlock && face != SurfFace::sprite) {
                const bool facing = light.directional ? vxlib::vec_dot(light.pos, bs.n) > 0 : bs.planeTest(light.pos);
                if (!facing)
                    continue;
            }
            if (!light.noBlock) {
                bool visible;
                if (light.area)
                    visible = facePotentiallyLit(face, light) && tileTracer.visArea(tilePos, light.areaDir, true, scratch);
                else if (light.directional)
                    visible = tileTracer.visBox(tilePos, light.pos, lightBoxSize(light.range), scratch);
                else
                    visible = tileTracer.visLine(tilePos, light.tilePos, scratch);
                if (!visible)
                    continue;
            }
            tf.lightIds[count++] = uint16_t(i + 1);
        }
        tf.numLightIds = int8_t(count);

        tf.surf = PSurf(new Surf);
        Surf& surf = *tf.surf.getImpl();
        surf.lightSurfs.resize(size_t(count));
        // A sky layer follows the surface only up to 4x4: one render per luxel.
        for (int k = 0; k < count; k++)
            if (lights[tf.lightIds[k] - 1u].area) {
                LightSurf& layer = surf.lightSurfs[size_t(k)];
                layer.maxLodRes = 4;
                layer.shadeFrids.assign(1, 0);
                layer.lodRes = 1;
                layer.lodResLog2 = 0;
            }
    }
    curSurf = tf.surf;
}

void World::addModelFacesAt(vxlib::Model& model, const Point2i& tilePos, const Point2i& startTilePos,
                            SurfFace::e startFace, const Light& light)
{
    const Point3f tileMove = vxlib::vec3f(tilePos.v[0], tilePos.v[1], 0);
    forEachPotentialBlocker(tilePos, startTilePos, startFace, [&](SurfFace::e face) {
        unsigned char* ceilTex = nullptr;
        if (face == SurfFace::top || face == SurfFace::bottom) {
            // Sky shows where the tile has no ceiling or a see-through one;
            // a grating's bars are drawn over it in the blocking colour.
            const bool roofed = foundFaceOnTile(tilePos, SurfFace::top, ceilTex);
            if (roofed && !ceilTex)
                return;
            const unsigned char sky = face == SurfFace::top ? light.areaShading.skyPixColor
                                                            : light.areaShading.skyPixFloorColor;
            addModelFace(tileMove, face, nullptr, sky, model);
            if (roofed)
                addModelFace(tileMove, face, ceilTex, 0, model);
        } else if (foundFaceOnTile(tilePos, face, ceilTex)) {
            addModelFace(tileMove, face, ceilTex, 0, model);
        }
    });
}

void World::addModelFace(const Point3f& tileMove, SurfFace::e face, unsigned char* ceilTex, unsigned char color,
                         vxlib::Model& model)
{
    const BlockSurf& bs = blockSurfByFace[face];
    Point3f e0 = bs.e0, e1 = bs.e1;
    // The model draws the side its corners turn clockwise on: the open side.
    if (vxlib::vec_dot(vxlib::vec_cross(e0, e1), bs.n) > 0)
        std::swap(e0, e1);
    const auto mode = ceilTex ? vxlib::RasterDrawMode::mode9_plainTextureCheck : vxlib::RasterDrawMode::mode10_plain;
    model.addTileFace(bs.q0 + tileMove, e0, e1, mode, ceilTex, TexConstants::res, color);
}

} // namespace lighting
