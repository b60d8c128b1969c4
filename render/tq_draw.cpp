#include "render/tq_draw.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "actors/tq_act2.h"
#include "engine/qe_clock.h"
#include "engine/qe_fizzle.h"
#include "engine/qe_us.h"
#include "engine/qe_vh.h"
#include "engine/qe_vl.h"
#include "engine/tq_params.h"
#include "engine/tq_sprites.h"
#include "engine/tq_view.h"
#include "lighting/lt_world.h"
#include "menus/tq_debug.h"
#include "play/tq_actornames.h"
#include "play/tq_act1.h"
#include "play/tq_game.h"
#include "play/tq_gamestate.h"
#include "play/tq_maptables.h"
#include "play/tq_play.h"
#include "player/tq_agent.h"
#include "play/tq_state.h"
#include "render/tq_full3dmode.h"
#include "render/tq_math.h"
#include "render/tq_parallax.h"
#include "vxlib/vx_fixed.h"

// ---- Frame timing ----------------------------------------------------------

int tics = 1;
int32_t brakticrate = 0;

namespace {

constexpr int kMaxTics = 10;

ticseam::Refine refineSurfs = LT_CacheSurfs;

// Divides a remaining duration by the old scale and multiplies by the new; a
// scale of 0 (never set, or from a damaged saved game) counts as 1.
int32_t Rescale(int32_t value, int oldScale, int newScale)
{
    return value / (oldScale == 0 ? 1 : oldScale) * newScale;
}

} // namespace

void ticseam::SetRefine(Refine refine) { refineSurfs = refine ? refine : LT_CacheSurfs; }

int GetBrakTicRate()
{
    if (param_autoplay)
        return 14;
    return brakticrate != 0 ? brakticrate : 7;
}

void ResetTicClock() { lasttimecount = CurrentTicCount(); }

void CalcTics()
{
    const int rate = GetBrakTicRate();
    if (CurrentTicCount() < lasttimecount)
        ResetTicClock();

    // NOTE: one clock for the whole game, the play loop's, whose product of
    // milliseconds and rate is formed in 64 bits and so never wraps in play.
    const uint32_t curtime = Clock_GetTicks();
    int32_t elapsed = static_cast<int32_t>(static_cast<int64_t>(curtime) * rate / 100) - lasttimecount;

    if (elapsed == 0) {
        // NOTE: 64 bits, because (lasttimecount + 1) * 100 leaves 32 bits after
        // about three and a half days; and never more than one tic of waiting,
        // so a clock that jumped cannot make the game sleep for ever. The
        // start of the next tic is rounded up: a truncated one wakes a
        // fraction of a millisecond early, still inside the old tic, so the
        // frame after would count that tic a second time.
        const int64_t next = ((static_cast<int64_t>(lasttimecount) + 1) * 100 + rate - 1) / rate;
        const int64_t maxWait = (100 + rate - 1) / rate;
        const int wait = static_cast<int>(std::clamp<int64_t>(next - curtime, 0, maxWait));
        const int left = std::clamp(refineSurfs(wait), 0, wait);
        Clock_Delay(static_cast<uint32_t>(left));
        elapsed = 1;
    } else {
        refineSurfs(100 / rate);
    }

    lasttimecount += elapsed;
    tics = std::min<int32_t>(elapsed, kMaxTics);
}

void ScaleTime(int ticscale)
{
    for (objtype* ob = player; ob; ob = ob->next) {
        if (ob->ticscale == ticscale)
            continue;
        if (ob->ticcount > 0) {
            const int16_t t = static_cast<int16_t>(Rescale(ob->ticcount, ob->ticscale, ticscale));
            ob->ticcount = t > 0 ? t : 1;
        }
        ob->statetics = Rescale(ob->statetics, ob->ticscale, ticscale);
        ob->ticscale = static_cast<int16_t>(ticscale);
    }

    if (gamestate.ticscale != ticscale) {
        const int old = gamestate.ticscale;
        for (int i = 0; i < doornum && i < MAXDOORS; i++)
            doorobjlist[i].ticcount = static_cast<int16_t>(Rescale(doorobjlist[i].ticcount, old, ticscale));
        for (statobj_t* s = statobjlist; s < laststatobj; s++) {
            if (s->shapenum != -1)
                s->anim.tics = Rescale(s->anim.tics, old, ticscale);
        }
        gamestate.ticscale = static_cast<int16_t>(ticscale);
    }
}

// ---- View set-up -----------------------------------------------------------

int16_t viewangle, midangle;
fixed viewsin, viewcos;
fixed viewx, viewy;
int16_t focaltx, focalty;
int16_t viewtx, viewty;

bool fpscounter = false;
int fps = 0;
VBuf_t vbuf;

namespace {

int fps_frames = 0;
uint32_t lastfpsticks = 0;
bool lastfpsinit = false;

constexpr fixed kTooNear = 0x57FF;  // at most this far ahead an object is not projected

// centerx + side * scale / depth. NOTE: the product is formed in 64 bits
// (scale is 1312 at a 1920-column view, so side * scale leaves 32 bits some
// 25 tiles to the side) and the column is clamped into 16 bits, not wrapped,
// so an object far off one edge never comes back in from the other.
int16_t ProjectColumn(fixed side, fixed depth)
{
    const int64_t x = centerx + static_cast<int64_t>(side) * scale / depth;
    return static_cast<int16_t>(std::clamp<int64_t>(x, INT16_MIN, INT16_MAX));
}

} // namespace

void CalcViewVariables()
{
    // A damaged fine angle would index past the table: fold it into the circle.
    viewangle = midangle = static_cast<int16_t>(((camobj->fineangle % FINEANGLES) + FINEANGLES) % FINEANGLES);
    viewsin = finesintable[viewangle];
    viewcos = finecostable[viewangle];
    viewx = camobj->x - FixedMul(focallength, viewcos);
    viewy = camobj->y + FixedMul(focallength, viewsin);
    focaltx = static_cast<int16_t>(viewx >> 16);
    focalty = static_cast<int16_t>(viewy >> 16);
    viewtx = static_cast<int16_t>(camobj->x >> 16);
    viewty = static_cast<int16_t>(camobj->y >> 16);
}

void TransformActor(objstruct* ob)
{
    // A position from a damaged saved game wraps as 32-bit fixed point does
    // instead of overflowing.
    const fixed gx = static_cast<fixed>(int64_t(ob->x) - viewx);
    const fixed gy = static_cast<fixed>(int64_t(ob->y) - viewy);
    const fixed size = ob->actorsize != 0 ? ob->actorsize : 0x4000;
    ob->transx = static_cast<fixed>(int64_t(FixedMul(gx, viewcos)) - FixedMul(gy, viewsin) - size);
    ob->transy = static_cast<fixed>(int64_t(FixedMul(gx, viewsin)) + FixedMul(gy, viewcos));
    if (ob->transx <= kTooNear) {
        ob->viewheight = 0;
        return;
    }
    ob->viewx = ProjectColumn(ob->transy, ob->transx);
    ob->viewheight = static_cast<word>(heightnumerator / (ob->transx >> 8));
}

bool TransformTile(int tx, int ty, short* dispx, short* dispheight)
{
    const fixed gx = (tx << 16) + 0x8000 - viewx;
    const fixed gy = (ty << 16) + 0x8000 - viewy;
    const fixed nx = FixedMul(gx, viewcos) - FixedMul(gy, viewsin) - 0x2000;
    const fixed ny = FixedMul(gx, viewsin) + FixedMul(gy, viewcos);
    if (nx <= kTooNear) {
        *dispheight = 0;
    } else {
        *dispx = ProjectColumn(ny, nx);
        *dispheight = static_cast<short>(heightnumerator / (nx >> 8));
    }
    return nx > 0 && nx < 0x10000 && ny > -0x8000 && ny <= 0x7FFF;
}

int CalcRotate(objstruct* ob)
{
    const int viewangleObj = camobj->angle + (centerx - ob->viewx) / 8;
    const bool anyAngle = Object_ClassInfo(ob)->anyAngle || (ob->state && (ob->state->flags & FL_ANYANGLE));
    // A direction from a damaged saved game counts as none.
    const int dir = (ob->dir >= east && ob->dir <= nodir) ? ob->dir : nodir;
    const int facing = anyAngle ? ob->angle : dirangle[dir];
    int a = (viewangleObj - 180 - facing + 22) % 360;
    if (a < 0)
        a += 360;
    if (ob->state && ob->state->rotate == 2)
        return 0;
    return a / 45;
}

// ---- Debug preview ---------------------------------------------------------

visobj_t vislist[MAXVISABLE];
visobj_t* visptr = vislist;
int previewmode = 0;

void PreviewScaleds()
{
    const vxlib::Point2i tile = Object_GetTilePos(player) + Object_CardinalDirVec(player);
    auto at = [&](int x, int y) { return x == tile[0] && y == tile[1]; };
    auto add = [](int shapenum, int code) {
        if (visptr - vislist < MAXVISABLE - 1) {
            *visptr = visobj_t{};
            visptr->shapenum = static_cast<int16_t>(shapenum);
            visptr->tile = code;
            ++visptr;
        }
    };

    visptr = vislist;
    for (const statobj_t* s = statobjlist; s < laststatobj; ++s)
        if (s->shapenum != -1 && at(s->tilex, s->tiley))
            add(s->shapenum, s->tile);
    for (objtype* ob = player; ob; ob = ob->next) {
        if (!ob->state || ob->invisible || !at(ob->tilex, ob->tiley))
            continue;
        const int shape = Object_GetShapeNum(ob);
        if (shape == 0)
            continue;
        add(shape + ob->sproffset + (ob->state->rotate ? CalcRotate(ob) : 0), ob->tile);
    }
    if (visptr == vislist)
        return;

    const visobj_t& last = visptr[-1];
    char text[128];
    std::snprintf(text, sizeof text, "Tile: %d\n", last.tile);
    GetMessage(text, MSG_LAST, true, MsgQId::normal);
    const char* name = last.shapenum >= 0 && last.shapenum < NUMSPRITES ? spritestrs[last.shapenum] : "?";
    std::snprintf(text, sizeof text, "Sprite: %d (%s)\n", last.shapenum, name);
    GetMessage(text, MSG_LAST, false, MsgQId::normal);
    std::snprintf(text, sizeof text, "Name: %s\n", GetActorName(last.tile));
    GetMessage(text, MSG_LAST, false, MsgQId::normal);
}

// ---- The frame -------------------------------------------------------------

namespace {

void DrawSky(VBuf_t vbuf)
{
    const word flags = GetFeatureFlags();
    if (flags & 0x40) {
        DrawSkyBox(0);
        DrawSkyBox(1);
    } else if (flags & 0x02) {
        if (DrawParallax(vbuf, false, true))
            DrawParallax(vbuf, false, false);
        else
            DrawParallax(vbuf, true, false);
    }
}

void PrintFrameCounter()
{
    fontnumber = 0;
    fontcolor = 7;
    backcolor = 127;
    PrintX = 4;
    PrintY = 1;
    VWB_Bar(0, 0, 50, 10, bordercol);
    US_PrintSigned(fps);
    US_Print(" fps");
}

void CountFrame()
{
    fps_frames++;
    const uint32_t t = Clock_GetTicks();
    if (!lastfpsinit) {
        lastfpsticks = t;
        lastfpsinit = true;
    }
    if (t - lastfpsticks >= 1000) {
        fps = static_cast<int>(std::floor(fps_frames * 1000.0 / (t - lastfpsticks) + 0.5));
        fps_frames = 0;
        lastfpsticks = t;
    }
}

} // namespace

void ThreeDRefresh()
{
    LT_InitFrame();
    // NOTE: the depth buffer is cleared by the polygon world, only where a
    // face tests against it.
    if (++LT_frameid == 0)
        LT_frameid = 1;

    std::memset(spotvis, 0, sizeof spotvis);
    if (camobj->tilex < MAPSIZE && camobj->tiley < MAPSIZE)
        spotvis[camobj->tilex][camobj->tiley] = 1;

    // Before the lock: a coded surface must not change its key while locked.
    if (!(GetFeatureFlags() & 0x40))
        DropSkyColorKey();
    vbuf = VBufLockSurface();
    if (!vbuf.start)
        return;
    vbuf = VBufOffset(vbuf, viewscreeny * vbuf.pitch + viewscreenx);

    CalcViewVariables();
    // The sky waits for the world's faces when the view is the polygon
    // world's viewport (it always is but for a full-height view off the left edge).
    if (screen.h != viewheight || (viewscreenx == 0 && viewscreeny == 0))
        SkyDeferral::begin();
    DrawSky(vbuf);

    static Full3DMode full3DMode;
    full3DMode.drawTiles();
    SkyDeferral::fill(nullptr);

    if (param_debugmode && previewmode)
        PreviewScaleds();
    if (!SunkFloor::enabled() && viewsize <= 21)
        DrawPlayerWeapon();
    HUD_CheckSwitch();
    LedDraw();
    if (viewsize <= 21)
        HealthMeter_Draw();
    DrawMessage();
    DrawSkyBoxUnderKey(vbuf);

    vbuf = VBufUnlockSurface();

    if (fizzlein) {
        FizzleFade(screen.swsurf, screen.buf, 0, 0, screen.w, screen.h, 20, false);
        fizzlein = false;
        ResetTicClock();  // the dissolve is not game time
    } else {
        if (fpscounter)
            PrintFrameCounter();
        VH_UpdateScreen();
    }
    if (fpscounter)
        CountFrame();
}
