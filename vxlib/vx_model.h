// Polygon models: textured faces over shared homogeneous vertices, drawn
// through a camera by the software rasteriser; and the sky-box cube.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/tq_quit.h"
#include "vxlib/vx_box.h"
#include "vxlib/vx_mat.h"
#include "vxlib/vx_raster.h"
#include "vxlib/vx_vec.h"

namespace vxlib {

typedef PointPair<double, 4> Plane4f;  // {point on the plane, normal with w = 0}
typedef int ModelVertIndex_t;

struct Model;

// A model vertex with its projection, cached per frame id.
struct ModelVert {
    Point4f point;       // model coordinates, w = 1
    double camPx = 0;    // view depth minus the camera's near distance; < 0 is behind
    int frameId = 0;     // frame of the cached projection
    int sx = 0;          // projected pixel, relative to the viewport
    int sy = 0;
    float sz = 0;        // 1 / view depth, or 1 in the affine modes
    float clipU = 0;     // texture coordinates of a vertex made by near clipping
    float clipV = 0;

    ModelVert() = default;
    explicit ModelVert(const Point4f& p) : point(p) {}
};

struct ModelFaceVert {
    ModelVertIndex_t vertIndex = 0;
    double u = 0;  // texels
    double v = 0;
};

// Scratch polygon of a face clipped at the near plane.
struct ModelClipFace {
    std::vector<ModelVert> verts;
};

struct ModelFace {
    std::vector<ModelFaceVert> vertArr;  // clockwise on screen seen from the front
    RasterTexture texture;
    RasterTexture patchTexture;
    RasterTexture lightmapTexture;
    Plane4f plane;
    Model* parentModel = nullptr;  // holds this face and its vertices
    RasterDrawMode::e drawMode = RasterDrawMode::mode0_skyBox;
    uint8_t color = 0;             // modes 9 and 10
    byte* shadetable = nullptr;    // null: the model's

    ModelVert& getVert(int i);
    const ModelVert& getVert(int i) const;
    Point4f computeNormal() const;
    Plane4f computePlane() const;
    void updatePlane() { plane = computePlane(); }
    void clipToNear(double planeEps, ModelClipFace& clipFace) const;
};

// Looks along +x; view +y is the screen's left, +z its top. The view window
// is viewDims wide and high at distance near, centred at viewPos = (vy, vz).
struct ModelCamera {
    Xform xform;  // camera to world
    Point2f viewPos;
    Point2f viewDims;
    double near = 0;
};

struct ModelRenderInfo {
    ModelCamera camera;
    RasterScreen screen;
    RasterViewport viewport;
    int frameId = 0;                  // -1 projects every vertex anew
    const byte* shadetable = nullptr; // default 256 x 256 shade table
    double planeEps = 0;              // thickness of the near-plane band
    Xform viewXform;                  // model to view
    Xform projXform;                  // model to homogeneous screen; its inverse is not kept
    bool useOrtho = false;
    bool backFacesEnable = false;     // draw faces that face away too
    // Set: faces of mode 0 draw only the pixels this record leaves uncovered.
    RasterCoverage* uncoveredOnly = nullptr;

    void setupXforms(const Xform& modelXform);
};

struct Model {
    std::vector<ModelFace> faceVec;
    std::vector<ModelVert> vertVec;
    Xform xform;  // model to world
    ModelRenderInfo renderInfo;
    std::vector<RasterVertex> rasterVertexs;  // scratch, kept between frames
    ModelClipFace clipFace;                   // scratch, kept between frames

    Model() = default;
    // A copy's faces belong to the copy, not to the model it was copied from.
    Model(const Model& other);
    Model& operator=(const Model& other);
    ~Model() = default;

    void render();
    // Culls, projects and clips one face for drawing: sets the raster's face
    // fields and appends its polygon to `out`. False (nothing appended) when
    // the face is not drawn. render() draws each face so prepared.
    bool prepareFace(ModelFace& face, Raster& raster, std::vector<RasterVertex>& out);
    void computeVertProj(ModelVert& vert);
    bool planeFacesCamera(const PointPair<double, 4>& plane);
    void addTileFace(Point3f q0, Point3f e0, Point3f e1, RasterDrawMode::e drawMode, unsigned char* tex,
                     int textureSize, unsigned char color);

private:
    void adoptFaces(const Model* from);
};

// Inline: every corner of every face drawn asks for its vertex each frame.
inline ModelVert& ModelFace::getVert(int i)
{
    int index = vertArr[i].vertIndex;
    VX_ASSERT(parentModel && index >= 0 && index < static_cast<int>(parentModel->vertVec.size()));
    return parentModel->vertVec[index];
}

inline const ModelVert& ModelFace::getVert(int i) const
{
    int index = vertArr[i].vertIndex;
    VX_ASSERT(parentModel && index >= 0 && index < static_cast<int>(parentModel->vertVec.size()));
    return parentModel->vertVec[index];
}

namespace SkyBoxSegment {
enum e { none = 0, top = 1, bottom = 2 };
}

// Builds the sky-box cube (or its top or bottom half). Builds nothing unless
// there are six textures whose first is a power of two wide.
void BuildSkyBoxModel(double boxSize, SkyBoxSegment::e segment, const std::vector<RasterTexture>& textureVec,
                      Model& model);
void AddSkyBoxVert(double x, double y, double z, Model& model);
void AddSkyBoxFace(int textureSize, int vi0, int vi1, int vi2, int vi3, RasterTexture texture, Model& model);

} // namespace vxlib
