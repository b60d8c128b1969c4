// The parallax sky: 16 wall pages wrapped once round the viewer, drawn
// column by column before the world. Hot path: allocates nothing.
#include "render/tq_parallax.h"

#include <cstdio>
#include <cstring>
#include <vector>

#include "engine/qe_pm.h"
#include "engine/tq_view.h"
#include "play/tq_game.h"
#include "play/tq_gamestate.h"
#include "play/tq_levelinfo.h"
#include "play/tq_state.h"
#include "render/tq_draw.h"
#include "vxlib/vx_raster.h"

namespace {

constexpr int kFullCircle = 3600;  // fine angles
constexpr int kPagesRound = 16;

int FoldAngle(int angle)
{
    angle %= kFullCircle;
    return angle < 0 ? angle + kFullCircle : angle;
}

bool AnimatedCeiling(bool floorParallax)
{
    const LevelSpec* level = LevelSpec::singleton();
    return !floorParallax && level->ceilingSkyTile != 0 && level->animSkyCeilingTics != 0;
}

// Every page the sky may show must be a wall page: the animated ceiling
// alternates between two sets, so both count. A map naming anything else
// gets no sky there, and one line saying why (once, not every frame).
bool SkyPagesAreWalls(int startpage, bool floorParallax)
{
    const bool animated = AnimatedCeiling(floorParallax);
    const int first = animated ? LevelSpec::singleton()->ceilingSkyTile : startpage;
    const int last = first + (animated ? 2 : 1) * kPagesRound - 1;
    if (first >= 0 && last < PMSpriteStart)
        return true;
    static int reported = -1;
    if (reported != first) {
        reported = first;
        std::printf("DrawParallax: sky pages %i..%i are not all wall pages (walls end at %i); no sky drawn\n", first,
                    last, PMSpriteStart - 1);
    }
    return false;
}

// Advances the ceiling's scroll by this frame's tics; the state lives in the
// game state, so it carries on across frames and saved games.
void ScrollCeiling()
{
    const int secs = LevelSpec::singleton()->scrollSkyCeilingSecs;
    if (secs == 0)
        return;
    // Summed in 64 bits: a damaged saved game may hold any count.
    const int64_t count = int64_t(gamestate.scrollskytics) + tics;
    const int64_t threshold = int64_t(secs) * 1000 * GetBrakTicRate() / 360000;
    gamestate.scrollskytics = int32_t(count);
    if (count > threshold || count < 0) {
        gamestate.scrollskytics = 0;
        // A value from a damaged saved game is folded into the circle first.
        gamestate.scrollskyangle = FoldAngle(FoldAngle(gamestate.scrollskyangle) + 1);
    }
}

// What the sky would have drawn while it waits for the world.
struct SkyLayer {
    bool keyFill = false;              // the sky box's colour 255 over the view rectangle
    SDL_Rect view{};                   // its rectangle on the screen
    std::vector<const byte*> columns;  // parallax: each view column's texels
    // The same lit and laid out by texel row (t * width + x), when the sky
    // left open is wide enough to pay for it; a column has 64 texels.
    std::vector<byte> rows;
    bool byRows = false;
    int firstRow = 0, skyheight = 0;
    int32_t step = 0;
    bool mirrorY = false;
};

struct Deferred {
    bool active = false;
    int layers = 0;
    SkyLayer layer[3];  // at most the floor and ceiling skies and one fill
} deferred;

SkyLayer* NextLayer()
{
    if (deferred.layers == 3)
        return nullptr;
    return &deferred.layer[deferred.layers++];
}

// The texel row a parallax layer shows on view row y, or -1 when it leaves
// the row alone: the later of its direct and mirrored writes wins.
int LayerRow(const SkyLayer& l, int y)
{
    const int direct = y - l.firstRow;
    const int mirrored = l.mirrorY ? viewheight - 1 - y - l.firstRow : -1;
    const bool d = direct >= 0 && direct < l.skyheight, m = mirrored >= 0 && mirrored < l.skyheight;
    if (!d && !m)
        return -1;
    const int r = d && m ? (direct > mirrored ? direct : mirrored) : d ? direct : mirrored;
    return (r * l.step) >> 16;
}

// Columns x0..x1 - 1 of view row y from layer l.
void FillLayer(const SkyLayer& l, int y, int x0, int x1)
{
    if (l.keyFill) {
        std::memset(vbuf.start + (l.view.y + y) * vbuf.pitch + l.view.x + x0, 255, x1 - x0);
        return;
    }
    const int texel = LayerRow(l, y);
    if (texel < 0)
        return;
    byte* dst = vbuf.pix + y * vbuf.pitch;
    if (l.byRows) {
        std::memcpy(dst + x0, l.rows.data() + size_t(texel) * l.columns.size() + x0, size_t(x1 - x0));
        return;
    }
    // Locals: a byte stored through dst could otherwise be the vector's
    // own pointer, loaded again for every pixel.
    const byte* const lit = VBufLightTable[255];
    const byte* const* const columns = l.columns.data();
    for (int x = x0; x < x1; x++)
        dst[x] = lit[columns[x][texel]];
}

// Lays a parallax layer out by rows when more of it is left open than the
// 64 rows hold: each of its pixels is then one copied byte, not three loads.
void ChooseLayout(SkyLayer& l, const vxlib::RasterCoverage* coverage, int w, int h)
{
    l.byRows = false;
    if (l.keyFill)
        return;
    int64_t open = int64_t(w) * h;
    if (coverage) {
        open = 0;
        for (int y = 0; y < h; y++)
            if (y < coverage->height())
                coverage->forEachUncovered(y, 0, w, [&open](int a, int b) { open += b - a; });
            else
                open += w;
    }
    if (open <= int64_t(64) * w)
        return;
    // Neighbouring view columns mostly show one texel column: a stretch of
    // them is one value a row, stored eight bytes at a time. A word past a
    // stretch's end is overwritten by the next stretch or the next row; the
    // last row's has the eight spare bytes.
    static std::vector<int> stretch;
    const byte* const* const columns = l.columns.data();
    stretch.clear();
    for (int x = 0; x < w; x++)
        if (x == 0 || columns[x] != columns[x - 1])
            stretch.push_back(x);
    stretch.push_back(w);
    l.rows.resize(size_t(64) * size_t(w) + 8);
    const byte* const lit = VBufLightTable[255];
    byte* const rows = l.rows.data();
    const int* const st = stretch.data();
    const size_t stretches = stretch.size() - 1;
    const bool byWords = stretches * 2 <= size_t(w);  // else too short to pay for their words
    for (int t = 0; t < 64; t++) {
        byte* const row = rows + size_t(t) * size_t(w);
        if (!byWords) {
            for (int x = 0; x < w; x++)
                row[x] = lit[columns[x][t]];
            continue;
        }
        for (size_t i = 0; i < stretches; i++) {
            const int a = st[i], b = st[i + 1];
            const uint64_t v = 0x0101010101010101ull * lit[columns[a][t]];
            for (int x = a; x < b; x += 8)
                std::memcpy(row + x, &v, 8);
        }
    }
    l.byRows = true;
}

} // namespace

void SkyDeferral::begin()
{
    deferred.active = true;
    deferred.layers = 0;
}

void SkyDeferral::fill(const vxlib::RasterCoverage* coverage)
{
    if (!deferred.active)
        return;
    deferred.active = false;
    for (int i = 0; i < deferred.layers; i++) {
        SkyLayer& l = deferred.layer[i];
        const int w = l.keyFill ? l.view.w : viewwidth, h = l.keyFill ? l.view.h : viewheight;
        ChooseLayout(l, coverage, w, h);
        for (int y = 0; y < h; y++) {
            if (!coverage || y >= coverage->height()) {
                FillLayer(l, y, 0, w);
                continue;
            }
            coverage->forEachUncovered(y, 0, w, [&](int a, int b) { FillLayer(l, y, a, b); });
        }
    }
}

void FillSkyKey(VBuf_t screenBuf, const SDL_Rect& view)
{
    if (deferred.active) {
        if (SkyLayer* l = NextLayer()) {
            *l = SkyLayer();
            l->keyFill = true;
            l->view = view;
            return;
        }
    }
    for (int row = 0; row < view.h; row++)
        std::memset(screenBuf.start + (view.y + row) * screenBuf.pitch + view.x, 255, view.w);
}

int GetParallaxStartTexture(bool floorParallax)
{
    const LevelSpec* level = LevelSpec::singleton();
    if (floorParallax && level->floorSkyTile != 0)
        return level->floorSkyTile;
    if (!floorParallax && level->ceilingSkyTile != 0) {
        if (level->animSkyCeilingTics != 0 && (gamestate.TimeCount / level->animSkyCeilingTics) % 2 != 0)
            return level->ceilingSkyTile + kPagesRound;
        return level->ceilingSkyTile;
    }
    if (floorParallax) {
        const int map = gamestate.mapon;
        return map == 6 || map == 7 || map == 12 ? ParallaxSkyConstants::floorSkyTex : 0;
    }
    return ffDataBottomLeft;
}

bool DrawParallax(VBuf_t vbuf, bool mirrorY, bool floorParallax)
{
    const int startpage = GetParallaxStartTexture(floorParallax);
    if (startpage == 0)
        return false;
    if (!SkyPagesAreWalls(startpage, floorParallax))
        return false;

    int base = camobj->fineangle;
    if (!floorParallax) {
        ScrollCeiling();
        base += gamestate.scrollskyangle;
    }
    base = FoldAngle(base);

    const LevelSpec* level = LevelSpec::singleton();
    const bool flipped =
        floorParallax && level->flipSkyFloorTics != 0 && (gamestate.TimeCount / level->flipSkyFloorTics) % 2 != 0;
    const int skyheight = viewheight / 2;
    if (skyheight == 0)
        return true;
    const int32_t step = 64 * 65536 / skyheight;
    const int firstRow = floorParallax ? skyheight : 0;

    SkyLayer* later = deferred.active ? NextLayer() : nullptr;
    if (later) {
        later->keyFill = false;
        later->columns.resize(viewwidth);
        later->firstRow = firstRow;
        later->skyheight = skyheight;
        later->step = step;
        later->mirrorY = mirrorY;
    }
    int curpage = -1;
    const byte* tex = nullptr;
    for (int x = 0; x < viewwidth; x++) {
        const int angle = FoldAngle(base + pixelangle[x]);
        int xtex = angle * 1024 / kFullCircle;
        if (flipped)
            xtex ^= 63;
        const int page = startpage + kPagesRound - 1 - (xtex >> 6);
        if (page != curpage) {
            curpage = page;
            tex = PM_GetTexture(page);
        }
        const byte* column = tex + (63 - (xtex & 63)) * 64;
        if (later) {
            later->columns[x] = column;
            continue;
        }
        int32_t u = 0;
        for (int row = 0; row < skyheight; row++, u += step) {
            const byte texel = column[u >> 16];
            const int y = firstRow + row;
            VBufWritePix(vbuf, y * vbuf.pitch + x, 255, texel);
            if (mirrorY)
                VBufWritePix(vbuf, (viewheight - 1 - y) * vbuf.pitch + x, 255, texel);
        }
    }
    return true;
}
