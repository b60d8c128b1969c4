/*
 * Renders small models into a 16 x 12 frame and checks face building, projection, culling,
 * near-plane clipping, the per-frame vertex cache, copying and sky boxes. A Scene owns the pixels
 * and depths, and its setUp points a model's renderInfo at them, so the Scene has to outlive the
 * rendering. Helpers then append vertices and faces, and render() leaves its results in the
 * pixels, in the projected fields of vertVec, and in clipFace and rasterVertexs, where the tests
 * read them.
 */
#include <gtest/gtest.h>

#include <bit>
#include <climits>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "tests/support/test_env.h"
#include "vxlib/vx_model.h"

using namespace vxlib;

namespace {

constexpr int VW = 16, VH = 12;

// A 16 x 12 viewport; the camera at the origin looks along +x with the view
// window 2 x 1.5 at distance 1, so column = 8 - 8 y/x and row = 6 - 8 z/x.
struct Scene {
    std::vector<byte> pix = std::vector<byte>(VW * VH, 0);
    std::vector<fixedpt> z = std::vector<fixedpt>(VW * VH, 0);

    // Overwrites the view dimensions, near distance, frame id and band width, so tests that want
    // other values set them after this call. The camera's transform is left as it was.
    void setUp(Model& m, int frameId = 1)
    {
        ModelRenderInfo& ri = m.renderInfo;
        // These are raw pointers into the two vectors, which must not be resized or destroyed
        // while the model still renders.
        ri.screen = {pix.data(), VW, z.data(), VW};
        ri.viewport = {0, 0, VW, VH};
        ri.camera.viewDims = vec2f(2, 1.5);
        ri.camera.near = 1;
        ri.frameId = frameId;
        ri.planeEps = 0.01;
    }
    // Counts pixels that are not 0, so it works only for faces whose colour or texels are nonzero.
    int painted() const
    {
        int n = 0;
        for (byte b : pix)
            n += b != 0;
        return n;
    }
    bool paintedAt(int x, int y) const { return pix[y * VW + x] != 0; }
};

// A flat-coloured face over the given corners with texel coordinates.
ModelFace& AddFace(Model& m, const std::vector<Point3f>& corners, const std::vector<std::pair<double, double>>& uv,
                   RasterDrawMode::e mode = RasterDrawMode::mode10_plain)
{
    // The returned reference points into faceVec, so adding another face may invalidate it.
    m.faceVec.emplace_back();
    ModelFace& f = m.faceVec.back();
    for (size_t i = 0; i < corners.size(); ++i) {
        // Each corner gets a vertex of its own at the end of vertVec, so faces made here share
        // none and the index is the size after the append, less one.
        m.vertVec.emplace_back(vec4f_point(corners[i]));
        f.vertArr.push_back({static_cast<int>(m.vertVec.size() - 1), uv[i].first, uv[i].second});
    }
    f.parentModel = &m;
    f.drawMode = mode;
    f.color = 5;
    // Comes after the corners and the parent are set, because the plane is derived from the corner
    // positions.
    f.updatePlane();
    return f;
}

// A wall at x = 2 facing the camera: screen rectangle [4, 12) x [3, 9).
void AddWall(Model& m, RasterDrawMode::e mode = RasterDrawMode::mode10_plain, unsigned char* tex = nullptr)
{
    // With x = 2, y = 1 gives column 8 - 4 = 4 and y = -1 gives 12; z = 0.75 gives row 6 - 3 = 3
    // and z = -0.75 gives 9.
    m.addTileFace(vec3f(2, 1, -0.75), vec3f(0, 0, 1.5), vec3f(0, -2, 0), mode, tex, 8, 5);
}

TEST(ModelFaces, AddTileFaceBuildsAQuadAfterExistingVertices)
{
    Model m;
    // Eight vertices already present make the new face's indices start at 8, so an index counted
    // from 0 would show.
    for (int i = 0; i < 8; ++i)
        m.vertVec.emplace_back(vec4f(i, 0, 0, 1));
    byte tex[64] = {};
    AddWall(m, RasterDrawMode::mode2_wallsDoorsStats, tex);
    ASSERT_EQ(m.faceVec.size(), 1u);
    const ModelFace& f = m.faceVec[0];
    ASSERT_EQ(f.vertArr.size(), 4u);
    // Texel coordinates end at size - 1, here 7, not at 8.
    const double u[4] = {0, 7, 7, 0}, v[4] = {0, 0, 7, 7};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(f.vertArr[i].vertIndex, 8 + i);
        EXPECT_EQ(f.vertArr[i].u, u[i]);
        EXPECT_EQ(f.vertArr[i].v, v[i]);
    }
    EXPECT_EQ(m.vertVec.size(), 12u);
    // Vertex 10 is the third corner, the start point plus both edges: y = 1 - 2 = -1 and z = -0.75
    // + 1.5 = 0.75.
    EXPECT_EQ(m.vertVec[10].point.v[1], -1);
    EXPECT_EQ(m.vertVec[10].point.v[2], 0.75);
    EXPECT_EQ(m.vertVec[10].point.v[3], 1);
    EXPECT_EQ(f.parentModel, &m);
    EXPECT_EQ(f.texture.nu, 8);
    EXPECT_EQ(f.texture.nvLog2, 3);
    // Plane: centroid of the corners and the unnormalised normal toward -x.
    EXPECT_EQ(f.plane.p[0].v[0], 2);
    EXPECT_EQ(f.plane.p[0].v[1], 0);
    EXPECT_EQ(f.plane.p[0].v[3], 1);
    // The length 3 is the product of the edge lengths, 1.5 and 2.
    EXPECT_EQ(f.plane.p[1].v[0], -3);
    EXPECT_EQ(f.plane.p[1].v[3], 0);
}

TEST(ModelRender, FrontFaceProjectsToItsScreenRectangle)
{
    Scene s;
    Model m;
    s.setUp(m);
    AddWall(m);
    m.render();
    for (int y = 0; y < VH; ++y)
        for (int x = 0; x < VW; ++x)
            EXPECT_EQ(s.paintedAt(x, y), x >= 4 && x < 12 && y >= 3 && y < 9) << x << "," << y;
    EXPECT_EQ(m.vertVec[0].sx, 4);
    EXPECT_EQ(m.vertVec[0].sy, 9);
    EXPECT_FLOAT_EQ(m.vertVec[0].sz, 1.0f);  // affine mode
    // camPx is measured from the near plane, not from the eye: depth 2 less near 1.
    EXPECT_DOUBLE_EQ(m.vertVec[0].camPx, 1);
}

TEST(ModelRender, FacesThatFaceAwayAreCulledBeforeProjection)
{
    struct Case {
        const char* what;
        Xform camera;
        bool ortho;
        bool backFaces;
        bool drawn;
    } cases[] = {
        {"in front", Xform(), false, false, true},
        // From x = 4 looking back toward -x the wall shows its back.
        {"from behind", xform_translate(vec4f(4, 0, 0, 0)) * xform_rot(180, 2), false, false, false},
        {"orthographic front", Xform(), true, false, true},
        {"orthographic back", xform_translate(vec4f(4, 0, 0, 0)) * xform_rot(180, 2), true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Scene s;
        Model m;
        // The id 7 differs from the 0 a new vertex holds, so a vertex still at 0 was never
        // projected.
        s.setUp(m, 7);
        m.renderInfo.camera.xform = c.camera;
        m.renderInfo.useOrtho = c.ortho;
        m.renderInfo.camera.viewDims = vec2f(4, 3);
        m.renderInfo.backFacesEnable = c.backFaces;
        AddWall(m);
        m.render();
        EXPECT_EQ(s.painted() > 0, c.drawn);
        EXPECT_EQ(m.vertVec[0].frameId, c.drawn ? 7 : 0);  // culled faces project nothing
    }
}

TEST(ModelRender, ProjectionAndCullingAreTheWholeTransformsValueForValue)
{
    // The projection and the cull sum only the matrix rows they use: each
    // value must be the one the whole transforms give, to the last bit, for
    // odd cameras, both projections and points anywhere (behind the eye too).
    auto bits = [](double d) { return std::bit_cast<uint64_t>(d); };
    // Converting a double outside the range of int is undefined in C++, so such values, and NaN,
    // which fails both comparisons, are expected to give INT_MIN.
    auto truncPixel = [](double d) { return d > -2147483648.0 && d < 2147483648.0 ? static_cast<int>(d) : INT_MIN; };
    const Xform cameras[] = {
        Xform(),
        xform_translate(vec4f(0.37, -1.3, 0.21, 0)) * xform_rot(33.3, 2),
        xform_translate(vec4f(-5.5, 2.25, 0.5, 0)) * xform_rot(-117.7, 2) * xform_rot(7.9, 1),
    };
    // A fixed seed gives the same sequence of points in every run.
    uint32_t seed = 99;
    auto coord = [&seed] {
        seed = seed * 1664525u + 1013904223u;
        // The top 24 bits over 2^24 lie in [0, 1), so coordinates lie in [-10, 10); a shifted seed
        // of 8388608 gives 0.
        return (static_cast<double>(seed >> 8) / 16777216.0 - 0.5) * 20.0;
    };
    int facing = 0, checked = 0;
    for (const Xform& camera : cameras)
        for (bool ortho : {false, true}) {
            Scene s;
            Model m;
            s.setUp(m);
            m.xform = xform_rot(3.1, 1);
            m.renderInfo.camera.xform = camera;
            m.renderInfo.camera.near = 0.37;
            m.renderInfo.useOrtho = ortho;
            ModelRenderInfo& ri = m.renderInfo;
            // render() is not called here, so the combined transforms have to be prepared by hand
            // before any vertex or plane is tested against them.
            ri.setupXforms(m.xform);
            for (int k = 0; k < 300; ++k) {
                ModelVert v(vec4f(coord(), coord(), coord(), 1));
                m.computeVertProj(v);
                Point4f p = ri.projXform.apply(v.point);
                // Multiplying by a reciprocal can round differently from dividing, and the
                // comparison is exact, so the expected value takes these same two steps.
                const double invw = 1.0 / p.v[3];
                p = vec_scale(p, invw);
                ASSERT_EQ(bits(v.camPx), bits(vec_dot(mat_row(ri.viewXform.mat, 0), v.point) - ri.camera.near)) << k;
                // Adding 0.5 and truncating rounds 4.2 to 4 and 4.5 to 5, while -0.7 becomes 0
                // because truncation goes toward zero.
                ASSERT_EQ(v.sx, truncPixel(p.v[1] + 0.5)) << k;
                ASSERT_EQ(v.sy, truncPixel(p.v[2] + 0.5)) << k;
                const float sz = static_cast<float>(ortho ? 1.0 / p.v[0] : invw);
                ASSERT_EQ(std::bit_cast<uint32_t>(v.sz), std::bit_cast<uint32_t>(sz)) << k;

                // The point has w = 1 and the normal w = 0, so a translation moves the first and
                // leaves the second alone.
                const PointPair<double, 4> plane = {vec4f(coord(), coord(), coord(), 1),
                                                    vec4f(coord(), coord(), coord(), 0)};
                const PointPair<double, 4> view = ri.viewXform.apply(plane);
                // In orthographic view the sight lines are parallel, so the sign of the normal's x
                // decides; in perspective it matters on which side of the plane the eye lies.
                const bool want = ortho ? view.p[1].v[0] < 0 : vec_planedot(vec4f_origin(), view) > 0;
                ASSERT_EQ(m.planeFacesCamera(plane), want) << k;
                facing += want;
                ++checked;
            }
        }
    // Of 1800 planes, more than 450 and fewer than 1350 must face the camera, so that both
    // outcomes of the cull are well exercised.
    EXPECT_GT(facing, checked / 4);
    EXPECT_LT(facing, checked * 3 / 4);
}

TEST(ModelRender, BackFacesEnabledSkipsTheCullTest)
{
    Scene s;
    Model m;
    s.setUp(m, 3);
    m.renderInfo.camera.xform = xform_translate(vec4f(4, 0, 0, 0)) * xform_rot(180, 2);
    m.renderInfo.backFacesEnable = true;
    AddWall(m);
    m.render();
    // This is the camera from which the cull test above sees the wall's back and leaves the id at
    // 0; an id of 3 shows the face got past the cull.
    EXPECT_EQ(m.vertVec[0].frameId, 3);
}

// A floor at z = -0.75 from x = 3 (far) to x = 0.5 (behind the near plane at 1).
Model& FloorCrossingNear(Model& m)
{
    AddFace(m, {vec3f(3, 1, -0.75), vec3f(3, -1, -0.75), vec3f(0.5, -1, -0.75), vec3f(0.5, 1, -0.75)},
            {{0, 0}, {8, 0}, {8, 8}, {0, 8}});
    return m;
}

TEST(ModelClip, QuadCrossingTheNearPlaneGetsTwoCrossings)
{
    Scene s;
    Model m;
    s.setUp(m);
    FloorCrossingNear(m);
    m.render();
    const std::vector<ModelVert>& c = m.clipFace.verts;
    ASSERT_EQ(c.size(), 4u);
    // Distances to the near plane are 2 at the far corners and -0.5 at the others, so each
    // crossing edge is cut at 2 / 2.5 = 0.8 of its length: x = 3 - 0.8 * 2.5 = 1 and v = 0.8 * 8 =
    // 6.4.
    EXPECT_DOUBLE_EQ(c[0].camPx, 2);
    EXPECT_DOUBLE_EQ(c[1].camPx, 2);
    for (int i : {2, 3}) {
        EXPECT_NEAR(c[i].camPx, 0, 1e-12);  // set to 0 by the clip, then projected again
        EXPECT_DOUBLE_EQ(c[i].point.v[0], 1);  // on the near plane
        EXPECT_DOUBLE_EQ(c[i].point.v[3], 1);
    }
    EXPECT_FLOAT_EQ(c[2].clipU, 8);
    EXPECT_FLOAT_EQ(c[2].clipV, 6.4f);
    EXPECT_FLOAT_EQ(c[3].clipU, 0);
    EXPECT_FLOAT_EQ(c[3].clipV, 6.4f);
    EXPECT_EQ(m.rasterVertexs.size(), 4u);
    // Rows from the far edge (row 8) down to the viewport's bottom.
    EXPECT_TRUE(s.paintedAt(8, 11));
    EXPECT_TRUE(s.paintedAt(8, 8));
    EXPECT_FALSE(s.paintedAt(8, 7));
}

TEST(ModelClip, AllBehindDrawsNothingAllInFrontIsNotClipped)
{
    {
        Scene s;
        Model m;
        s.setUp(m);
        AddFace(m, {vec3f(0.5, 1, -0.75), vec3f(0.9, 1, 0.75), vec3f(0.9, -1, 0.75), vec3f(0.5, -1, -0.75)},
                {{0, 0}, {1, 0}, {1, 1}, {0, 1}});
        // Without this the cull could drop the face first, and the empty frame would say nothing
        // about the clip.
        m.faceVec[0].plane.p[1] = vec4f(-1, 0, 0, 0);  // make it face the camera
        m.render();
        EXPECT_EQ(s.painted(), 0);
    }
    {
        // One corner inside the band (camPx 0.005) still counts as in front.
        Scene s;
        Model m;
        s.setUp(m);
        AddFace(m, {vec3f(3, 1, -0.75), vec3f(3, -1, -0.75), vec3f(1.005, -1, -0.75), vec3f(3, 2, -0.75)},
                {{0, 0}, {8, 0}, {8, 8}, {0, 8}});
        m.render();
        // Had the clip run, it would have left the kept corners here.
        EXPECT_TRUE(m.clipFace.verts.empty());
        EXPECT_GT(s.painted(), 0);
    }
}

TEST(ModelClip, CornersInsideTheBandMakeNoCrossings)
{
    Model m;
    AddFace(m, {vec3f(0, 0, 0), vec3f(0, 1, 0), vec3f(0, 1, 1), vec3f(0, 0, 1)}, {{0, 0}, {1, 0}, {1, 1}, {0, 1}});
    // Written by hand instead of projected, so these distances have nothing to do with the corner
    // positions above.
    const double camPx[4] = {1, 0.005, -1, -0.005};
    for (int i = 0; i < 4; ++i)
        m.vertVec[i].camPx = camPx[i];
    ModelClipFace clip;
    m.faceVec[0].clipToNear(0.01, clip);
    // Kept: 0, 1 (band), 3 (band); the only edge that crosses both bands is none.
    ASSERT_EQ(clip.verts.size(), 3u);
    EXPECT_EQ(clip.verts[0].camPx, 1);
    EXPECT_EQ(clip.verts[1].camPx, 0.005);
    // Corners kept from inside the band hold their own distance, even a negative one; they are not
    // moved onto the plane.
    EXPECT_EQ(clip.verts[2].camPx, -0.005);
}

TEST(ModelRender, SharedVerticesAreProjectedOncePerFrameId)
{
    // Two faces over the same four vertices: the first is affine (sz 1), the
    // second perspective. With a fresh id the second reuses the first's
    // projection; with -1 it projects again and gets 1 / depth.
    for (int frameId : {5, -1}) {
        Scene s;
        Model m;
        s.setUp(m, frameId);
        AddWall(m, RasterDrawMode::mode10_plain);
        byte tex[64] = {};
        // The copied face carries the same vertex indices, so both faces use the same four entries
        // of vertVec.
        m.faceVec.push_back(m.faceVec[0]);
        m.faceVec[1].drawMode = RasterDrawMode::mode0_skyBox;
        m.faceVec[1].texture = RasterTexture(tex, 8, 8);
        m.render();
        ASSERT_EQ(m.rasterVertexs.size(), 4u);
        // rasterVertexs holds the face drawn last, the perspective one: at depth 2 its own
        // projection gives 1 / 2, while a reused one still holds the affine 1.
        EXPECT_FLOAT_EQ(m.rasterVertexs[0].iz, frameId == -1 ? 0.5f : 1.0f) << frameId;
    }
    {
        // The cache holds for the frame: moving the model shows only with a new id.
        Scene s;
        Model m;
        s.setUp(m, 9);
        AddWall(m);
        m.render();
        int sx = m.vertVec[0].sx;
        m.xform = xform_translate(vec4f(0, 1, 0, 0));
        m.render();
        EXPECT_EQ(m.vertVec[0].sx, sx);
        m.renderInfo.frameId = 10;
        m.render();
        // One unit along y at depth 2 moves the wall 8 / 2 = 4 columns to the left.
        EXPECT_EQ(m.vertVec[0].sx, sx - 4);
    }
}

TEST(ModelCopy, CopiedFacesPointAtTheCopy)
{
    Scene s;
    auto original = std::make_unique<Model>();
    s.setUp(*original);
    AddWall(*original);
    Model copy(*original);
    Model assigned;
    assigned = *original;
    original.reset();  // the copies must not lean on it
    EXPECT_EQ(copy.faceVec[0].parentModel, &copy);
    EXPECT_EQ(assigned.faceVec[0].parentModel, &assigned);
    // getVert finds the vertex through parentModel, so a pointer left at the original would reach
    // into a destroyed model.
    EXPECT_EQ(&copy.faceVec[0].getVert(2), &copy.vertVec[2]);
    copy.render();
    // The copy took renderInfo along, so it paints the wall's 48 pixels into the same Scene.
    EXPECT_EQ(s.painted(), 8 * 6);
}

// Every texture in the list is over the one pixel array, which must hold size * size bytes and
// outlive the model.
std::vector<RasterTexture> SkyTextures(int size, int count, byte* pixels)
{
    std::vector<RasterTexture> t;
    for (int i = 0; i < count; ++i)
        t.push_back(RasterTexture(pixels, size, size));
    return t;
}

TEST(SkyBox, WholeCubeCoordinatesAndFacesLookInward)
{
    static byte pixels[64 * 64];
    Model m;
    BuildSkyBoxModel(2.0, SkyBoxSegment::none, SkyTextures(64, 6, pixels), m);
    ASSERT_EQ(m.vertVec.size(), 8u);
    ASSERT_EQ(m.faceVec.size(), 6u);
    const double expected[8][3] = {{-2, -2, 2}, {-2, -2, -2}, {2, -2, 2}, {2, -2, -2},
                                   {2, 2, 2},   {2, 2, -2},   {-2, 2, 2}, {-2, 2, -2}};
    for (int i = 0; i < 8; ++i)
        for (int k = 0; k < 3; ++k)
            EXPECT_EQ(m.vertVec[i].point.v[k], expected[i][k]);
    // Even vertices form the top rim and odd ones the bottom. The first four faces are the sides,
    // each running top, bottom, bottom, top, so u grows downward on them; then come the top and
    // bottom caps.
    const int faces[6][4] = {{0, 1, 3, 2}, {2, 3, 5, 4}, {4, 5, 7, 6}, {6, 7, 1, 0}, {0, 2, 4, 6}, {3, 1, 7, 5}};
    const double uv[4][2] = {{0, 0}, {63, 0}, {63, 63}, {0, 63}};
    Model viewer;  // a camera at the centre sees every face
    for (int f = 0; f < 6; ++f) {
        const ModelFace& face = m.faceVec[f];
        EXPECT_EQ(face.parentModel, &m);
        EXPECT_EQ(face.drawMode, RasterDrawMode::mode0_skyBox);
        for (int c = 0; c < 4; ++c) {
            EXPECT_EQ(face.vertArr[c].vertIndex, faces[f][c]);
            EXPECT_EQ(face.vertArr[c].u, uv[c][0]);
            EXPECT_EQ(face.vertArr[c].v, uv[c][1]);
        }
        // A face turned outward would be culled when seen from inside and leave a hole in the sky.
        EXPECT_TRUE(viewer.planeFacesCamera(face.plane)) << "face " << f;
    }
}

TEST(SkyBox, HalvesMoveTheirRimAndHalveTheSides)
{
    static byte pixels[64 * 64];
    Model top, bottom;
    BuildSkyBoxModel(1.0, SkyBoxSegment::top, SkyTextures(64, 6, pixels), top);
    BuildSkyBoxModel(1.0, SkyBoxSegment::bottom, SkyTextures(64, 6, pixels), bottom);
    for (int i = 0; i < 8; ++i) {
        // The top half's lower rim goes slightly below 0, where the bottom half's upper rim lies,
        // so the two halves overlap by 0.001.
        EXPECT_EQ(top.vertVec[i].point.v[2], i % 2 ? -0.001 : 1.0);
        EXPECT_EQ(bottom.vertVec[i].point.v[2], i % 2 ? -1.0 : 0.0);
    }
    for (int f = 0; f < 4; ++f) {
        EXPECT_EQ(top.faceVec[f].vertArr[0].u, 0);
        // Since u runs down the sides, the top half takes texels 0 to 32 and the bottom half 32 to
        // 63.
        EXPECT_EQ(top.faceVec[f].vertArr[1].u, 32);
        EXPECT_EQ(bottom.faceVec[f].vertArr[0].u, 32);
        EXPECT_EQ(bottom.faceVec[f].vertArr[1].u, 63);
    }
    EXPECT_EQ(top.faceVec[4].vertArr[1].u, 63);  // caps keep theirs
    EXPECT_EQ(bottom.faceVec[5].vertArr[3].u, 0);
}

TEST(SkyBox, RefusesBadSizesAndShortTextureLists)
{
    static byte pixels[100 * 100];
    struct Case {
        int size;
        int count;
    } cases[] = {{100, 6}, {0, 6}, {64, 5}, {64, 0}};
    for (const Case& c : cases) {
        Model m;
        BuildSkyBoxModel(1.0, SkyBoxSegment::none, SkyTextures(c.size, c.count, pixels), m);
        EXPECT_TRUE(m.vertVec.empty()) << c.size << " x" << c.count;
        EXPECT_TRUE(m.faceVec.empty());
    }
}

TEST(SkyBox, DrawnFromInsideFillsTheView)
{
    static byte pixels[8 * 8];
    // Texels run from 1 to 64 and never 0, so each painted pixel is counted.
    for (int i = 0; i < 64; ++i)
        pixels[i] = static_cast<byte>(1 + i);
    Scene s;
    Model m;
    BuildSkyBoxModel(1.0, SkyBoxSegment::none, SkyTextures(8, 6, pixels), m);
    s.setUp(m);
    // The cube's sides are 1 away, exactly at setUp's near distance, so near is moved in to 0.1;
    // the view window shrinks by the same factor, which keeps the field of view.
    m.renderInfo.camera.near = 0.1;
    m.renderInfo.camera.viewDims = vec2f(0.2, 0.15);
    // The view reaches 45 degrees to either side, so turned by 30 it takes in the cube's upright
    // edge at 45 degrees, and a gap between two sides would show.
    m.renderInfo.camera.xform = xform_rot(30, 2);
    m.render();
    EXPECT_EQ(s.painted(), VW * VH);
}

} // namespace
