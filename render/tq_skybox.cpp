// Sky boxes. Faces are loaded once per level; a frame only re-points the
// face textures and draws the cube, so drawing allocates nothing.
#include "render/tq_skybox.h"

#include <bit>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "actors/tq_drone.h"
#include "engine/gamepal.h"
#include "engine/qe_clock.h"
#include "engine/qe_pm.h"
#include "engine/qe_vl.h"
#include "engine/tq_params.h"
#include "engine/tq_quit.h"
#include "engine/tq_view.h"
#include "lighting/lt_world.h"
#include "play/tq_game.h"
#include "play/tq_gamestate.h"
#include "play/tq_levelinfo.h"
#include "play/tq_state.h"
#include "render/tq_draw.h"
#include "render/tq_full3dmode.h"
#include "render/tq_parallax.h"
#include "vxlib/vx_misc.h"
#include "vxlib/vx_stream.h"

SkyBox_t skyBoxSegs[2];
SDL_Color curskypal[256];

namespace {

const char* const kFaceNames[6] = {"ft", "rt", "bk", "lf", "up", "dn"};
constexpr int kFrameTics = 60;  // one animation frame of a face
constexpr int kFallbackSize = 64;

// "skybox/skybox<id>_<frame>" with room for ".bmp"; false when it would not fit.
bool FrameName(char (&out)[128], int id, const std::string& frame)
{
    const int n = std::snprintf(out, sizeof out, "skybox/skybox%d_%s", id, frame.c_str());
    return n > 0 && static_cast<size_t>(n) + 4 < sizeof out;
}

// A frame name only ever names a bitmap beside the settings file: one that
// climbs out of the folder, or does not fit the name, is refused.
bool FrameNameAllowed(int id, const std::string& frame)
{
    char name[128];
    return frame.find('/') == std::string::npos && frame.find('\\') == std::string::npos &&
           frame.find("..") == std::string::npos && frame.find('\0') == std::string::npos &&
           FrameName(name, id, frame);
}

// The settings file, when there is one, over the defaults. A face whose list
// is empty or names a refused frame keeps its default: every face needs a
// frame for the cube, and the frame count divides the animation clock.
void ReadSettings(SkyBox_t& box, int id)
{
    char path[64];
    std::snprintf(path, sizeof path, "skybox/skybox%d.qvd", id);
    vxlib::Stream in(path, vxlib::StreamDirection::in, vxlib::StreamFormat::text, nullptr);
    if (!in.fp)
        return;
    in & vxlib::makenvp("cameraHeight", box.cameraHeight) & vxlib::makenvp("rotateTics", box.rotateTics);
    for (int face = 0; face < 6; face++) {
        std::vector<std::string> frames;
        in & vxlib::makenvp("faceAnim", frames);
        bool allowed = !frames.empty();
        for (const std::string& frame : frames) {
            if (!FrameNameAllowed(id, frame)) {
                std::printf("LoadSkyBox: %s: frame name \"%s\" refused; face %s keeps its own\n", path,
                            frame.c_str(), kFaceNames[face]);
                allowed = false;
                break;
            }
        }
        if (allowed)
            box.faceAnims[face] = frames;
    }
}

bool SameColours(const SDL_Color* a, const SDL_Color* b)
{
    for (int i = 0; i < 256; i++)
        if (a[i].r != b[i].r || a[i].g != b[i].g || a[i].b != b[i].b)
            return false;
    return true;
}

// The view rectangle in the window: at the top left when the view has the
// window's height, where the view sits otherwise.
SDL_Rect SkyViewRect()
{
    SDL_Rect r;
    const bool fullHeight = screen.h == viewheight;
    r.x = static_cast<Sint16>(fullHeight ? 0 : viewscreenx);
    r.y = static_cast<Sint16>(fullHeight ? 0 : viewscreeny);
    r.w = static_cast<Uint16>(viewwidth);
    r.h = static_cast<Uint16>(viewheight);
    return r;
}

bool IsPowerOfTwo(int n) { return n > 0 && (n & (n - 1)) == 0; }

SDL_Surface* LoadBmp(const char* fname)
{
    SDL_RWops* rw = SDL_RWFromFile(fname, "rb");
    return rw ? SDL_LoadBMP_RW(rw, 1) : nullptr;
}

bool IsIndexed8(const SDL_Surface* s)
{
    return s && s->format->BitsPerPixel == 8 && s->format->BytesPerPixel == 1 && s->format->palette;
}

// Both palettes step from where they stand toward their targets, 8 ms
// apart, and end on the targets themselves, as the plain fades do.
void FadeBoth(int start, int end, const SDL_Color* skyTarget, const SDL_Color* gameTarget, int steps)
{
    start = start < 0 ? 0 : start;
    end = end > 255 ? 255 : end;
    SDL_Color skyFrom[256], gameFrom[256], sky[256], game[256];
    Clock_Delay(8);
    VL_GetPalette(gameFrom);
    GetSkyBoxPalette(skyFrom);
    std::memcpy(sky, skyFrom, sizeof sky);
    std::memcpy(game, gameFrom, sizeof game);
    for (int i = 0; i < steps; i++) {
        Clock_Delay(8);
        VL_FadeStep(skyFrom, skyTarget, sky, start, end, i, steps);
        SetSkyBoxPalette(sky);
        VL_FadeStep(gameFrom, gameTarget, game, start, end, i, steps);
        VL_SetPalette(game);
    }
    std::memcpy(sky, skyTarget, sizeof sky);
    SetSkyBoxPalette(sky);
    VL_SetPalette(gameTarget);
}

bool SkyBoxFadesActive() { return skyBoxSegs[0].customPalette && !param_nofade; }

// A frame's boxes wait for the world: only the pixels left with the key show
// the sky surface, so the rest of it need not be drawn.
struct UnderKey {
    bool segment[2] = {false, false};
    double angle[2] = {0, 0};
    bool show = false;
};
UnderKey underKey;

// The first column from x on (before w) whose being the key is `key`; w if
// none. The stretches are long: sixty-four columns are tested at once up to
// the block that holds it, then sixteen.
int NextWhereKeyIs(const byte* p, int x, int w, bool key)
{
    for (; x + 64 <= w; x += 64) {
        const unsigned a = vxlib::BytesAre16(p + x, 255), b = vxlib::BytesAre16(p + x + 16, 255);
        const unsigned c = vxlib::BytesAre16(p + x + 32, 255), d = vxlib::BytesAre16(p + x + 48, 255);
        if (key ? (a | b | c | d) != 0 : (a & b & c & d) != 0xFFFFu)
            break;
    }
    for (; x + 16 <= w; x += 16) {
        const unsigned keys = vxlib::BytesAre16(p + x, 255);
        const unsigned hits = key ? keys : ~keys & 0xFFFFu;
        if (hits)
            return x + std::countr_zero(hits);
    }
    while (x < w && (p[x] == 255) != key)
        x++;
    return x;
}

// Covers, row by row, the view's pixels of the frame that are not the key.
// A row broken into very many stretches is left all uncovered: the sky is
// then drawn over all of it, which is never wrong, only slower.
void CoverAllButKey(const byte* frame, int pitch, const SDL_Rect& view, vxlib::RasterCoverage& c)
{
    constexpr size_t kMaxRuns = 64;
    static thread_local std::vector<vxlib::RasterCoverage::Run> runs;
    const int w = view.w;
    c.reset(w, view.h);
    for (int y = 0; y < view.h; y++) {
        const byte* p = frame + static_cast<size_t>(view.y + y) * pitch + view.x;
        runs.clear();
        int x = 0;
        while (x < w) {
            x = NextWhereKeyIs(p, x, w, false);
            if (x >= w)
                break;
            const int a = x;
            x = NextWhereKeyIs(p, x, w, true);
            runs.push_back({a, x});
            if (runs.size() > kMaxRuns) {
                runs.clear();
                break;
            }
        }
        for (const vxlib::RasterCoverage::Run& r : runs)
            c.cover(y, r.x0, r.x1);
    }
}

} // namespace

void SkyBox_t::freeTextures()
{
    for (vxlib::RasterTexture& t : textureVec)
        std::free(t.tex);
    textureVec.clear();
}

// ---- Bitmaps ----------------------------------------------------------------

bool ReadBitmapPalette(const char* fname, SDL_Color* palette)
{
    SDL_Surface* s = LoadBmp(fname);
    const bool ok = IsIndexed8(s);
    if (ok) {
        // NOTE: a bitmap may list fewer than 256 colours; the rest stay as they were.
        const SDL_Palette* pal = s->format->palette;
        const int n = pal->ncolors < 256 ? pal->ncolors : 256;
        for (int i = 0; i < n; i++)
            palette[i] = SDL_Color{pal->colors[i].r, pal->colors[i].g, pal->colors[i].b, 0};
    }
    if (s)
        SDL_FreeSurface(s);
    return ok;
}

byte* ReadPreviewBitmap(const char* fname, int& w, int& h)
{
    SDL_Surface* s = LoadBmp(fname);
    if (!IsIndexed8(s) || !IsPowerOfTwo(s->w) || !IsPowerOfTwo(s->h)) {
        if (s)
            SDL_FreeSurface(s);
        return nullptr;
    }
    byte* texels = static_cast<byte*>(std::malloc(static_cast<size_t>(s->w) * s->h));
    if (!texels)
        Quit("Out of memory at %s:%i", "tq_skybox", __LINE__);
    if (SDL_MUSTLOCK(s))
        SDL_LockSurface(s);
    for (int y = 0; y < s->h; y++)
        std::memcpy(texels + static_cast<size_t>(y) * s->w, static_cast<const byte*>(s->pixels) + y * s->pitch,
                    s->w);
    if (SDL_MUSTLOCK(s))
        SDL_UnlockSurface(s);
    w = s->w;
    h = s->h;
    SDL_FreeSurface(s);
    return texels;
}

vxlib::RasterTexture LoadModelTexture(const char* texType, short shapenum)
{
    char fname[160];
    std::snprintf(fname, sizeof fname, "%s.bmp", texType);
    int w = 0, h = 0;
    byte* texels = ReadPreviewBitmap(fname, w, h);
    if (!texels) {
        w = h = kFallbackSize;
        texels = static_cast<byte*>(std::malloc(kFallbackSize * kFallbackSize));
        if (!texels)
            Quit("Out of memory at %s:%i", "tq_skybox", __LINE__);
        PM_ShapeToImage(shapenum, texels, 0);
    }
    // Rows of the bitmap are the texture's u, its columns v.
    return vxlib::RasterTexture(texels, h, w);
}

// ---- Loading ----------------------------------------------------------------

void LoadSkyBox(int segment)
{
    if (segment < 0 || segment > 1)
        return;
    SkyBox_t& box = skyBoxSegs[segment];
    const int skyBoxId = LevelSpec::singleton()->skyBoxId;
    const int id = (skyBoxId >> (8 * segment)) & 0xFF;

    box.freeTextures();
    box.model = vxlib::Model();
    box.customPalette = false;
    std::memcpy(box.palette, gamepal, sizeof box.palette);
    box.cameraHeight = 0.5;
    box.rotateTics = 0;
    for (int face = 0; face < 6; face++)
        box.faceAnims[face].assign(1, kFaceNames[face]);
    if (id == 0)
        return;

    ReadSettings(box, id);

    char name[128];
    char bmp[140];
    FrameName(name, id, box.faceAnims[0][0]);
    std::snprintf(bmp, sizeof bmp, "%s.bmp", name);
    if (ReadBitmapPalette(bmp, box.palette)) {
        box.customPalette = !SameColours(box.palette, gamepal);
        if (box.customPalette)
            std::memcpy(curskypal, box.palette, sizeof curskypal);
    }

    for (int face = 0; face < 6; face++)
        for (const std::string& frame : box.faceAnims[face]) {
            FrameName(name, id, frame);
            box.textureVec.push_back(LoadModelTexture(name, 0));
        }

    vxlib::SkyBoxSegment::e part = vxlib::SkyBoxSegment::none;
    if (skyBoxId > 256)
        part = segment == 0 ? vxlib::SkyBoxSegment::bottom : vxlib::SkyBoxSegment::top;
    vxlib::BuildSkyBoxModel(1.0, part, box.textureVec, box.model);
}

// ---- Drawing ----------------------------------------------------------------

void Draw3DModel(int obj_x, int obj_y, int obj_z, double cameraHeight, double angle, vxlib::Model& model,
                 vxlib::RasterCoverage* uncoveredOnly)
{
    using namespace vxlib;
    ModelCamera camera;
    if (Drone::checkType(camobj)) {
        camera.xform = Drone::viewingXform(camobj, cameraHeight);
    } else {
        const double pitch = LevelSpec::singleton()->getRollAngle(camobj->pitchangle, Roll::sky);
        // The map's y grows southward; the world's Y points north.
        const Xform eye = xform_translate(vec4f(viewx / 65536.0, 64 - viewy / 65536.0, cameraHeight, 0));
        camera.xform = (eye * xform_rot(pitch, 0)) * xform_rot(camobj->angle, 2);
    }
    Setup3DModelCameraPerspective(camera);

    byte* pixels = VL_LockSurface(screen.skysurf);
    if (!pixels)
        return;
    const SDL_Rect view = SkyViewRect();
    ModelRenderInfo& ri = model.renderInfo;
    ri.camera = camera;
    ri.screen.vbuf = pixels;
    ri.screen.pitch = screen.skysurf->pitch;
    ri.screen.zbuf = screen.zbuf;
    ri.screen.zbufPitch = screen.w;
    ri.viewport = RasterViewport{view.x, view.y, view.w, view.h};
    ri.frameId = LT_frameid;
    ri.shadetable = &VBufLightTable[0][0];
    ri.planeEps = 0.01;
    ri.useOrtho = false;
    ri.backFacesEnable = false;
    ri.uncoveredOnly = uncoveredOnly;
    model.xform = xform_translate(vec4f(obj_x / 65536.0, 64 - obj_y / 65536.0, (obj_z / 65536.0 + 1) / 2, 0)) *
                  xform_rot(angle, 2);
    model.render();
    // The sky surface is blitted next, and a locked surface cannot be.
    VL_UnlockSurface(screen.skysurf);
}

void DrawSkyBox(int segment)
{
    if (segment < 0 || segment > 1)
        return;
    const bool split = LevelSpec::singleton()->skyBoxId > 256;
    if (segment == 1 && !split)
        return;
    SkyBox_t& box = skyBoxSegs[segment];

    // A box of its own palette shows in it (or where its fades have brought
    // it); one in the game's palette shows in the palette the world has.
    SDL_SetPalette(screen.skysurf, SDL_LOGPAL, box.customPalette ? curskypal : screen.swsurf->format->palette->colors,
                   0, 256);

    if (box.model.faceVec.size() >= 6) {
        // NOTE: unsigned, so a clock from a damaged saved game still picks a frame.
        const uint32_t frame = static_cast<uint32_t>(gamestate.TimeCount) / kFrameTics;
        size_t first = 0;
        for (int face = 0; face < 6; face++) {
            const size_t count = box.faceAnims[face].size();
            if (count != 0 && first + count <= box.textureVec.size())
                box.model.faceVec[face].texture = box.textureVec[first + frame % count];
            first += count;
        }
    }

    double angle = 0;
    if (box.rotateTics != 0)
        angle = std::fmod(static_cast<double>(gamestate.TimeCount), box.rotateTics * 360.0) / box.rotateTics;
    // Inside a frame the present follows, and takes the sky with the frame.
    const bool ownLock = vbuf.start == nullptr;
    // NOTE: a frame that dissolves in shows the whole sky surface first, so
    // it draws the whole box at once.
    const bool waits = !ownLock && !fizzlein;
    if (segment == 0)
        underKey = UnderKey();
    if (waits) {
        underKey.segment[segment] = true;
        underKey.angle[segment] = angle;
    } else {
        Draw3DModel(camobj->x, camobj->y, 0, box.cameraHeight, angle, box.model);
    }

    // A split box is shown once, after its upper half; a level whose boxes
    // are all missing (id 0) has no sky to show.
    if (split && segment == 0)
        return;
    if (skyBoxSegs[0].model.faceVec.empty() && (!split || skyBoxSegs[1].model.faceVec.empty()))
        return;
    const SDL_Rect view = SkyViewRect();
    if (waits)
        underKey.show = true;
    else if (ownLock)
        VL_BlitToWindow(screen.skysurf, &view);
    else
        VL_BlitSkyAtPresent(screen.skysurf, &view);

    // The world drawn next covers the view; wherever colour 255 is left, the
    // sky shows through when the software surface goes over the window.
    const VBuf_t sw = ownLock ? VBufLockSurface() : vbuf;
    if (sw.start)
        FillSkyKey(sw, view);
    if (ownLock)
        VBufUnlockSurface();
    // NOTE: the key without run-length coding: the surface is drawn afresh
    // every frame, and a coded surface is decoded at the frame's lock and
    // coded again at its blit, which cost a third of a sky-box frame.
    SDL_SetColorKey(screen.swsurf, SDL_SRCCOLORKEY, 255);
}

void DrawSkyBoxUnderKey(VBuf_t frame)
{
    const UnderKey waiting = underKey;
    underKey = UnderKey();
    if (!waiting.segment[0] && !waiting.segment[1])
        return;
    const SDL_Rect view = SkyViewRect();
    static vxlib::RasterCoverage covered;
    vxlib::RasterCoverage* only = nullptr;
    if (frame.start) {
        CoverAllButKey(frame.start, frame.pitch, view, covered);
        only = &covered;
    }
    for (int segment = 0; segment < 2; segment++) {
        if (!waiting.segment[segment])
            continue;
        SkyBox_t& box = skyBoxSegs[segment];
        Draw3DModel(camobj->x, camobj->y, 0, box.cameraHeight, waiting.angle[segment], box.model, only);
    }
    if (waiting.show)
        VL_BlitSkyAtPresent(screen.skysurf, &view);
}

void DropSkyColorKey()
{
    // NOTE: never while the software surface is locked: changing the key of a
    // run-length coded surface re-creates its pixels under the lock.
    if (screen.swsurf && (screen.swsurf->flags & SDL_SRCCOLORKEY))
        SDL_SetColorKey(screen.swsurf, 0, 0);
}

// ---- Palettes and fades -----------------------------------------------------

void GetSkyBoxPalette(SDL_Color* palette) { std::memcpy(palette, curskypal, sizeof curskypal); }

void SetSkyBoxPalette(SDL_Color* palette)
{
    if (palette != curskypal)
        std::memcpy(curskypal, palette, sizeof curskypal);
    if (!screen.skysurf || !screen.buf)
        return;
    VL_FlushSky();
    SDL_SetPalette(screen.skysurf, SDL_LOGPAL, curskypal, 0, 256);
    SDL_BlitSurface(screen.skysurf, nullptr, screen.buf, nullptr);
}

bool SkyBoxFadeOut(int start, int end, int red, int green, int blue, int steps)
{
    if (!SkyBoxFadesActive())
        return false;
    const SDL_Color c{static_cast<Uint8>(red * 255 / 63), static_cast<Uint8>(green * 255 / 63),
                      static_cast<Uint8>(blue * 255 / 63), 0};
    SDL_Color target[256];
    for (SDL_Color& t : target)
        t = c;
    FadeBoth(start, end, target, target, steps);
    screenfaded = true;
    return true;
}

bool SkyBoxFadeIn(int start, int end, SDL_Color* palette, int steps)
{
    if (!SkyBoxFadesActive())
        return false;
    FadeBoth(start, end, skyBoxSegs[0].palette, palette, steps);
    screenfaded = false;
    return true;
}
