// Hot path: runs every frame. The tracer, its tile set, the model's vertex
// array and its faces (with their corner lists) are kept from frame to frame,
// so a frame allocates nothing once the largest view has been drawn.
#include "render/tq_full3dmode.h"

#include "actors/tq_drone.h"
#include "engine/qe_vl.h"
#include "engine/tq_view.h"
#include "lighting/lt_tilevis.h"
#include "play/tq_game.h"
#include "play/tq_gamestate.h"
#include "play/tq_levelinfo.h"
#include "play/tq_maptables.h"
#include "play/tq_state.h"
#include "actors/tq_act2.h"
#include "render/tq_draw.h"

using namespace vxlib;

namespace {

// Faces taken off the model at the start of a frame, kept with their corner
// lists' storage and handed out again by addTileFace.
std::vector<ModelFace> spareFaces;

} // namespace

Full3DMode::Full3DMode()
{
    for (int i = 0; i < 256; i++)
        identityArray[i] = static_cast<uint8_t>(i);
}

vxlib::RasterTexture Full3DMode::fullLightTexture(byte*& shadetable)
{
    static byte fullLight[8 * 8] = {255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255,
                                    255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255,
                                    255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255,
                                    255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255};
    shadetable = nullptr;
    return RasterTexture(fullLight, 8, 8);
}

void Setup3DModelCameraPerspective(ModelCamera& camera)
{
    const double d = Drone::checkType(camobj) ? 0.05 : 0.5;
    camera.near = d * 0.68359375;
    camera.viewPos = vec2f(0, 0);
    camera.viewDims = vec2f(d, d * 0.5);
}

void Full3DMode::setupModel()
{
    for (ModelFace& face : model.faceVec)
        spareFaces.push_back(std::move(face));
    model.faceVec.clear();
    if (model.vertVec.size() != numFixedVerts)
        model.vertVec.resize(numFixedVerts);

    ModelCamera camera;
    if (Drone::checkType(camobj)) {
        camera.xform = Drone::viewingXform(camobj, -1.0);
    } else {
        const Xform t = xform_translate(vec4f(viewx / 65536.0, 64 - viewy / 65536.0, 0.5, 0));
        const double roll = LevelSpec::singleton()->getRollAngle(camobj->pitchangle, Roll::world);
        const double yaw = camobj->fineangle * 360.0 / 3600.0;
        camera.xform = (t * xform_rot(roll, 0)) * xform_rot(yaw, 2);
    }
    Setup3DModelCameraPerspective(camera);

    ModelRenderInfo& ri = model.renderInfo;
    ri.camera = camera;
    ri.screen.vbuf = vbuf.start;
    ri.screen.pitch = vbuf.pitch;
    ri.screen.zbuf = screen.zbuf;
    ri.screen.zbufPitch = screen.zbufPitch;
    if (screen.h == viewheight) {
        ri.viewport.x = 0;
        ri.viewport.y = 0;
    } else {
        ri.viewport.x = viewscreenx;
        ri.viewport.y = viewscreeny;
    }
    ri.viewport.w = viewwidth;
    ri.viewport.h = viewheight;
    ri.frameId = 1;
    ri.shadetable = &VBufLightTable[0][0];
    ri.planeEps = 0.01;
    ri.useOrtho = false;
    ri.backFacesEnable = false;
}

void Full3DMode::drawTiles()
{
    static lighting::TileTracer tracer;
    static lighting::TilePosSet tiles;
    tracer.setMapData(nullptr, &tilemap[0][0], nullptr, &allowvismap[0][0]);
    tiles.reset();
    if (Drone::checkType(camobj))
        tracer.vis(Drone::viewPos(camobj), tiles);
    else
        tracer.vis(vec2f(viewx / 65536.0, viewy / 65536.0), camobj->angle, 90, tiles);

    setupModel();
    for (int i = tiles.count() - 1; i >= 0; i--)
        getTileFaces(tiles.at(i));
    getPushwallFaces();
    getObjectFaces();
    if (SunkFloor::enabled() && gamestate.weapon != -1)
        getPlayerWeaponFaces();
    model.render();
}

void Full3DMode::addTileFace(Point4f* corners, int* vertIndices, double* us, double* vs, RasterTexture texture,
                             RasterTexture patchTexture, RasterTexture lightmapTexture, Point4f normal,
                             RasterDrawMode::e drawMode, byte* shadetable)
{
    if (spareFaces.empty()) {
        model.faceVec.emplace_back();
    } else {
        model.faceVec.push_back(std::move(spareFaces.back()));
        spareFaces.pop_back();
    }
    ModelFace& face = model.faceVec.back();
    face.vertArr.clear();
    for (int i = 0; i < 4; i++) {
        const int index = vertIndices[i];
        face.vertArr.push_back(ModelFaceVert{index, us[i], vs[i]});
        if (index >= static_cast<int>(model.vertVec.size()))
            model.vertVec.resize(index + 1);
        model.vertVec[index] = ModelVert(corners[i]);
    }
    face.texture = texture;
    face.patchTexture = patchTexture;
    face.lightmapTexture = lightmapTexture;
    face.plane = Plane4f{{corners[0], normal}};
    face.parentModel = &model;
    face.drawMode = drawMode;
    face.color = 0;
    face.shadetable = shadetable;
}
