// Model drawing is on the frame's hot path: vertices are projected once per
// frame id and the scratch vectors keep their capacity, so a model allocates
// nothing after its first frames.
#include "vxlib/vx_model.h"

#include <climits>

#include "engine/tq_quit.h"
#include "vxlib/vx_misc.h"

namespace vxlib {

namespace {

// Truncation toward zero that stays defined for points at or behind the eye
// (their projection may be infinite or not a number).
inline int TruncPixel(double d)
{
    if (d > -2147483648.0 && d < 2147483648.0)
        return static_cast<int>(d);
    // A NaN fails both comparisons and lands here too. Raster::walkPoly gives up on a polygon with
    // a coordinate beyond 32767 either way, so one carrying this value is not drawn.
    return INT_MIN;
}

} // namespace

// ---- faces ----

Point4f ModelFace::computeNormal() const
{
    if (vertArr.size() < 3)
        return Point4f();
    // Clockwise corners give a normal toward the viewer. In view axes, (1,1,1), (1,-1,1),
    // (1,-1,-1) give (0,-2,-2) x (0,-2,0) = (-4,0,0), which points back at an eye looking along
    // +x. Reversing the corner order would make planeFacesCamera cull the front.
    const Point4f& c0 = getVert(0).point;
    const Point4f& c1 = getVert(1).point;
    const Point4f& c2 = getVert(2).point;
    // NOTE: not normalised; only its direction and sign are used.
    return Point4f(vec3_cross(vec3(vec_sub(c2, c0)), vec3(vec_sub(c1, c0))));
}

// The result is a snapshot of the vertices: after moving any, call updatePlane again, as culling
// reads the stored plane.
Plane4f ModelFace::computePlane() const
{
    Plane4f p;
    p.p[1] = computeNormal();
    if (vertArr.empty())
        return p;
    Point4f sum;
    for (size_t i = 0; i < vertArr.size(); ++i)
        sum = vec_add(sum, getVert(static_cast<int>(i)).point);
    p.p[0] = vec_divide(sum, static_cast<double>(vertArr.size()));
    return p;
}

// Walks the polygon's edges in order, copying each kept corner and inserting a point where an edge
// passes through the near plane, so the winding survives. It reads camPx, so computeVertProj must
// have run on every corner first. The shared vertices are copied, not changed.
void ModelFace::clipToNear(double planeEps, ModelClipFace& clipFace) const
{
    clipFace.verts.clear();
    const int n = static_cast<int>(vertArr.size());
    for (int i = 0; i < n; ++i) {
        int j = i + 1 == n ? 0 : i + 1;
        const ModelVert& a = getVert(i);
        const ModelVert& b = getVert(j);
        if (a.camPx >= -planeEps) {
            clipFace.verts.push_back(a);
            clipFace.verts.back().clipU = static_cast<float>(vertArr[i].u);
            clipFace.verts.back().clipV = static_cast<float>(vertArr[i].v);
        }
        // Corners inside the band stay but never make crossings.
        bool crosses = (a.camPx >= planeEps && b.camPx <= -planeEps) || (a.camPx <= -planeEps && b.camPx >= planeEps);
        if (crosses) {
            // camPx is linear along the edge, so this is where it reaches 0: from 3 to -1, t = 3 /
            // 4 = 0.75, and a u running from 0 to 8 becomes 6. The two signs differ, so the
            // divisor is the sum of both distances.
            double t = a.camPx / (a.camPx - b.camPx);
            ModelVert x(vec_lerp(a.point, b.point, t));
            x.camPx = 0;
            x.clipU = static_cast<float>(lerp(vertArr[i].u, vertArr[j].u, t));
            x.clipV = static_cast<float>(lerp(vertArr[i].v, vertArr[j].v, t));
            clipFace.verts.push_back(x);
        }
    }
}

// ---- render information ----

void ModelRenderInfo::setupXforms(const Xform& modelXform)
{
    const double sw = viewport.w, sh = viewport.h;
    const double halfsw = sw * 0.5, halfsh = sh * 0.5;
    const double vy = camera.viewPos.v[0], vz = camera.viewPos.v[1];
    const double vw = camera.viewDims.v[0], vh = camera.viewDims.v[1];
    const double near = camera.near;
    Mat4f p = mat4f_ident();
    if (useOrtho) {
        p.at(1, 3) = halfsw;
        p.at(1, 1) = -sw / vw;
        p.at(2, 3) = halfsh;
        p.at(2, 2) = -sh / vh;
    } else {
        // Screen x is row 1 over row 3, and row 3 yields the view depth. With sw 320, vw 2, vy 0
        // and near 1, a point at depth 2 and y 1 gives (160 * 2 - 160 * 1) / 2 = 80, left of the
        // centre at 160. The minus signs turn view left and up into pixel right and down.
        p.at(0, 0) = near;
        p.at(1, 0) = sw * vy / vw + halfsw;
        p.at(1, 1) = -sw * near / vw;
        p.at(2, 0) = sh * vz / vh + halfsh;
        p.at(2, 2) = -sh * near / vh;
        p.at(3, 0) = 1;
        p.at(3, 3) = 0;
    }
    // Read right to left: model to world, then world to view by the inverse of the camera's
    // placement.
    viewXform = camera.xform.invert() * modelXform;
    projXform = Xform(mat_mult(p, viewXform.mat), mat4f_ident());
}

// ---- models ----

Model::Model(const Model& other)
    : faceVec(other.faceVec), vertVec(other.vertVec), xform(other.xform), renderInfo(other.renderInfo),
      rasterVertexs(other.rasterVertexs), clipFace(other.clipFace)
{
    // The copied faces still point at the other model; getVert would read its vertices, and dangle
    // once it is gone.
    adoptFaces(&other);
}

Model& Model::operator=(const Model& other)
{
    if (this != &other) {
        faceVec = other.faceVec;
        vertVec = other.vertVec;
        xform = other.xform;
        renderInfo = other.renderInfo;
        rasterVertexs = other.rasterVertexs;
        clipFace = other.clipFace;
        adoptFaces(&other);
    }
    return *this;
}

void Model::adoptFaces(const Model* from)
{
    // A face whose parent is some third model keeps that parent.
    for (ModelFace& face : faceVec) {
        if (face.parentModel == from)
            face.parentModel = this;
    }
}

// Only the rows used are summed, as mat_xform sums them: whole products kept
// in memory only to be read back cost more, for every corner every frame.
void Model::computeVertProj(ModelVert& vert)
{
    const ModelRenderInfo& ri = renderInfo;
    vert.camPx = mat_row_xform(ri.viewXform.mat, 0, vert.point) - ri.camera.near;
    const Mat4f& proj = ri.projXform.mat;
    // Zero depth gives an infinity here, which TruncPixel absorbs for the pixel coordinates.
    const double invw = 1.0 / mat_row_xform(proj, 3, vert.point);
    // Adding a half before truncating rounds to the nearest pixel for positive values: 10.6
    // becomes 11.
    vert.sx = TruncPixel(mat_row_xform(proj, 1, vert.point) * invw + 0.5);
    vert.sy = TruncPixel(mat_row_xform(proj, 2, vert.point) * invw + 0.5);
    // In the orthographic case row 3 gives 1 and row 0 the view depth, so the reciprocal is taken
    // here; in perspective invw already is that reciprocal.
    vert.sz = static_cast<float>(ri.useOrtho ? 1.0 / (mat_row_xform(proj, 0, vert.point) * invw) : invw);
}

bool Model::planeFacesCamera(const PointPair<double, 4>& plane)
{
    // The plane in view space (both points by the view matrix) against the
    // eye at the origin: vec_planedot(origin, view plane).
    const Mat4f& m = renderInfo.viewXform.mat;
    // Parallel rays all run along +x, so the normal's x sign decides and the plane's position does
    // not matter.
    if (renderInfo.useOrtho)
        return mat_row_xform(m, 0, plane.p[1]) < 0;
    double s = 0;
    for (int i = 0; i < 4; ++i)
        s += ((i == 3 ? 1.0 : 0.0) - mat_row_xform(m, i, plane.p[0])) * mat_row_xform(m, i, plane.p[1]);
    // A plane seen exactly edge on gives 0 and counts as facing away.
    return s > 0;
}

void Model::render()
{
    ModelRenderInfo& ri = renderInfo;
    Raster raster;
    raster.screen = ri.screen;
    raster.viewport = ri.viewport;
    // Must precede the loop: culling and projection both read these matrices.
    ri.setupXforms(xform);

    for (ModelFace& face : faceVec) {
        rasterVertexs.clear();
        if (!prepareFace(face, raster, rasterVertexs))
            continue;
        // Taken after prepareFace, which may grow the vector and move its storage.
        raster.vertexs = rasterVertexs.data();
        raster.numVertexs = static_cast<int>(rasterVertexs.size());
        const bool gated = ri.uncoveredOnly && raster.drawMode == RasterDrawMode::mode0_skyBox;
        // One raster serves every face, so coverage and pass are set each time, or a gated face's
        // settings would leak into the next.
        raster.coverage = gated ? ri.uncoveredOnly : nullptr;
        raster.pass = gated ? RasterPass::uncovered : RasterPass::plain;
        raster.drawPoly();
    }
}

bool Model::prepareFace(ModelFace& face, Raster& raster, std::vector<RasterVertex>& out)
{
    ModelRenderInfo& ri = renderInfo;
    if (!ri.backFacesEnable && !planeFacesCamera(face.plane))
        return false;
    raster.texture = face.texture;
    raster.patchTexture = face.patchTexture;
    raster.lightmapTexture = face.lightmapTexture;
    raster.drawMode = face.drawMode;
    raster.color = face.color;
    raster.shadetable = face.shadetable ? face.shadetable : ri.shadetable;
    const bool affine = RasterDrawMode::isAffine(face.drawMode);

    const size_t first = out.size();
    const int corners = static_cast<int>(face.vertArr.size());
    out.resize(first + corners);
    int front = 0, behind = 0;
    for (int i = 0; i < corners; ++i) {
        ModelVert& vert = face.getVert(i);
        // Vertices shared by several faces are projected once per id. The id must therefore change
        // whenever the camera, the model's transform or a vertex does, and since new vertices
        // start with id 0, a frame numbered 0 would take them as already projected.
        if (ri.frameId == -1 || vert.frameId != ri.frameId) {
            vert.frameId = ri.frameId;
            computeVertProj(vert);
            if (affine)
                vert.sz = 1;
        }
        if (vert.camPx < 0) {
            ++behind;
            continue;
        }
        ++front;
        const ModelFaceVert& fv = face.vertArr[i];
        // u and v are scaled by sz because u / z, unlike u, is linear on screen; the textured
        // spans divide by the interpolated 1 / z to get u back.
        out[first + i] = RasterVertex(vert.sx, vert.sy, vert.sz, static_cast<float>(fv.u) * vert.sz,
                                      static_cast<float>(fv.v) * vert.sz);
    }
    if (front == 0) {
        out.resize(first);
        return false;
    }
    // The slots filled above have gaps where corners were behind, so the clipped polygon
    // overwrites them all. The two extra places are for the crossings of a convex face.
    if (behind > 0) {
        clipFace.verts.reserve(front + behind + 2);
        face.clipToNear(ri.planeEps, clipFace);
        out.resize(first + clipFace.verts.size());
        for (size_t i = 0; i < clipFace.verts.size(); ++i) {
            ModelVert& cv = clipFace.verts[i];
            // The inserted points have no projection yet; kept corners are simply projected again.
            computeVertProj(cv);
            if (affine)
                cv.sz = 1;
            out[first + i] = RasterVertex(cv.sx, cv.sy, cv.sz, cv.clipU * cv.sz, cv.clipV * cv.sz);
        }
    }
    return true;
}

void Model::addTileFace(Point3f q0, Point3f e0, Point3f e1, RasterDrawMode::e drawMode, unsigned char* tex,
                        int textureSize, unsigned char color)
{
    faceVec.emplace_back();
    ModelFace& face = faceVec.back();
    face.texture = RasterTexture(tex, textureSize, textureSize);
    face.parentModel = this;
    face.drawMode = drawMode;
    face.color = color;
    const int n = static_cast<int>(vertVec.size());
    // NOTE: the far texel is textureSize - 1, not textureSize.
    const double far = textureSize - 1;
    // Corners run q0, q0 + e0, q0 + e0 + e1, q0 + e1, so the front is the side that e1 x e0 points
    // to.
    face.vertArr = {{n, 0, 0}, {n + 1, far, 0}, {n + 2, far, far}, {n + 3, 0, far}};
    vertVec.emplace_back(vec4f_point(q0));
    vertVec.emplace_back(vec4f_point(vec_add(q0, e0)));
    vertVec.emplace_back(vec4f_point(vec_add(vec_add(q0, e0), e1)));
    vertVec.emplace_back(vec4f_point(vec_add(q0, e1)));
    // Last, because it reads the four vertices through parentModel.
    face.updatePlane();
}

// ---- sky box ----

void AddSkyBoxVert(double x, double y, double z, Model& model)
{
    model.vertVec.emplace_back(vec4f(x, y, z, 1));
}

// Leaves the plane unset: BuildSkyBoxModel may still move the vertices, and computes the planes at
// its end.
void AddSkyBoxFace(int textureSize, int vi0, int vi1, int vi2, int vi3, RasterTexture texture, Model& model)
{
    model.faceVec.emplace_back();
    ModelFace& face = model.faceVec.back();
    const double t = textureSize;
    face.vertArr = {{vi0, 0, 0}, {vi1, t, 0}, {vi2, t, t}, {vi3, 0, t}};
    face.texture = texture;
    face.parentModel = &model;
    face.drawMode = RasterDrawMode::mode0_skyBox;
}

void BuildSkyBoxModel(double boxSize, SkyBoxSegment::e segment, const std::vector<RasterTexture>& textureVec,
                      Model& model)
{
    // Fewer than six faces' textures, or a size that is not a power of two: nothing.
    if (textureVec.size() < 6)
        return;
    // The first texture's width sets the coordinates of all six faces.
    const int textureSize = textureVec[0].nu;
    if (textureSize <= 0 || vxlib_BitCount(static_cast<unsigned>(textureSize)) != 1)
        return;
    const int far = textureSize - 1;
    const double s = boxSize;

    // Indices are taken from the model's current end so that a model that is
    // not empty still gets a whole cube.
    const int base = static_cast<int>(model.vertVec.size());
    const size_t firstFace = model.faceVec.size();
    // Even entries lie on the top, odd ones on the bottom directly below, which the halving
    // further down relies on.
    const double verts[8][3] = {{-s, -s, s}, {-s, -s, -s}, {s, -s, s},  {s, -s, -s},
                                {s, s, s},   {s, s, -s},   {-s, s, s},  {-s, s, -s}};
    for (const auto& v : verts)
        AddSkyBoxVert(v[0], v[1], v[2], model);
    // Four sides, then top and bottom, wound to face the inside of the cube. On the sides the
    // corners go top, bottom, bottom, top, so u runs downward and v across.
    const int faces[6][4] = {{0, 1, 3, 2}, {2, 3, 5, 4}, {4, 5, 7, 6}, {6, 7, 1, 0}, {0, 2, 4, 6}, {3, 1, 7, 5}};
    for (int f = 0; f < 6; ++f)
        AddSkyBoxFace(far, base + faces[f][0], base + faces[f][1], base + faces[f][2], base + faces[f][3],
                      textureVec[f], model);

    if (segment == SkyBoxSegment::top || segment == SkyBoxSegment::bottom) {
        const bool top = segment == SkyBoxSegment::top;
        // The top half raises the odd vertices to just under the horizon; the bottom half lowers
        // the even ones to it.
        for (int i = top ? 1 : 0; i < 8; i += 2)
            model.vertVec[base + i].point.v[2] = top ? -0.001 : 0;
        // The side faces show only their half of the picture.
        const double edge = top ? far : 0;
        for (size_t f = firstFace; f < firstFace + 4; ++f) {
            for (ModelFaceVert& fv : model.faceVec[f].vertArr) {
                // For size 256 the top half's sides then span u 0 to 128 and the bottom half's 128
                // to 255. The exact comparison holds because these values were assigned from the
                // same whole numbers.
                if (fv.u == edge)
                    fv.u = textureSize / 2;
            }
        }
    }
    // Runs after the halving, so the planes match the moved vertices; faces the model had before
    // are left alone.
    for (size_t f = firstFace; f < model.faceVec.size(); ++f) {
        model.faceVec[f].parentModel = &model;
        model.faceVec[f].updatePlane();
    }
}

} // namespace vxlib
