// Dynamic lights. No allocation: the table and the cell cache are fixed.
#include "lighting/lt_lights.h"

#include <algorithm>
#include <cstring>

#include "engine/qe_rnd.h"
#include "engine/tq_checksum.h"
#include "engine/tq_saverecord.h"
#include "engine/tq_quit.h"
#include "render/tq_draw.h"
#include "vxlib/vx_fixed.h"

namespace {

// Converts to 16.16 fixed point, where 65536 stands for one tile or a factor of one: F(2.5) is
// 163840. The cast drops any remainder toward zero.
constexpr fixed F(double v) { return fixed(v * 65536); }

// Reach is a full width and is halved where it is used, so a reach of 7 lights up to 3.5 tiles
// from the centre. Fields without a parameter stay zero, among them att1, x and y.
constexpr LT_Light_Cfg_t Cfg(double reach, double strength, double att0, double att2, fixed ambient = 0,
                             LT_Light_ThinkID_e think = LT_LIGHT_THINKID_NONE)
{
    LT_Light_Cfg_t c{};
    c.reach = F(reach);
    c.strength = F(strength);
    c.att0 = F(att0);
    c.att2 = F(att2);
    c.ambient = ambient;
    c.think = think;
    return c;
}

constexpr LT_Light_PredefCfg_t Plain(LT_Light_Cfg_t cfg)
{
    LT_Light_PredefCfg_t p{};
    p.cfg = cfg;
    return p;
}

// ThinkFade moves strength, ambient, att0 and att2 towards the second configuration. Reach stays
// that of the first one, so the covered cells do not change during the fade. The length in tics
// must be above zero, because the progress is divided by it.
constexpr LT_Light_PredefCfg_t Fade(LT_Light_Cfg_t cfg, LT_Light_Cfg_t to, int tics)
{
    LT_Light_PredefCfg_t p = Plain(cfg);
    p.cfg.think = LT_LIGHT_THINKID_FADE;
    p.fade.cfg = to;
    p.fade.tics = tics;
    p.fade.destroyLight = true;
    return p;
}

constexpr LT_Light_PredefCfg_t Blink(LT_Light_Cfg_t cfg, int on, int off)
{
    LT_Light_PredefCfg_t p = Plain(cfg);
    p.cfg.think = LT_LIGHT_THINKID_BLINK;
    p.cfg.blinkOnTics = on;
    p.cfg.blinkOffTics = off;
    return p;
}

// The amounts are swings to either side of the light's own values, not targets. The interval in
// tics must be above zero, since ThinkJitter takes remainders by it.
constexpr LT_Light_PredefCfg_t Jitter(LT_Light_Cfg_t cfg, LT_Light_Cfg_t amounts, int tics)
{
    LT_Light_PredefCfg_t p = Plain(cfg);
    p.cfg.think = LT_LIGHT_THINKID_JITTER;
    p.jitter.cfg = amounts;
    p.jitter.tics = tics;
    return p;
}

// Only att2, x and y swing. With FORCEFIELD's att2 of 10 a step gives 7, 10 or 13, and 0x3333
// shifts the centre by about a fifth of a tile on each axis.
constexpr LT_Light_Cfg_t JitterAmounts()
{
    LT_Light_Cfg_t c = Cfg(0, 0, 0, 3);
    c.x = 0x3333;
    c.y = 0x3333;
    return c;
}

// The predefined configurations, by LT_Light_Predef_e.
constexpr LT_Light_PredefCfg_t kPredefs[LT_LIGHT_PREDEF_COUNT] = {
    /* NONE */ Plain(Cfg(0, 0, 0, 0)),
    /* MEDIUM */ Plain(Cfg(7, 1, 1, 6)),
    /* HIGH */ Plain(Cfg(7, 1, 1, 5)),
    /* EXTRAHIGH */ Plain(Cfg(9, 1, 1, 1)),
    /* SPOTLIGHT */ Plain(Cfg(2.5, 1, 1, 3)),
    /* EMPPROJ */ Plain(Cfg(10, -1, 2, 2)),
    /* MUZZLEFLASH */ Fade(Cfg(4, 1, 2, 5, 0x0CCC), Cfg(5, 1, 1, 5, 0x028F), 20),
    /* EXPLODE */ Fade(Cfg(8, 1, 0, 1), Cfg(8, 1, 4, 8), 35),
    /* FADE_DOWN */ Fade(Cfg(8, 1, 0, 0.5), Cfg(8, 0, 0, 1), 35),
    /* BLINK */ Blink(Cfg(3, 1, 1, 2), 16, 100),
    /* FORCEFIELD */ Jitter(Cfg(5, 1, 0, 10), JitterAmounts(), 6),
    /* SMALL */ Plain(Cfg(4, 1, 1, 30)),
};

// The presets are copied in once, before the table is used. LT_ResetLights leaves them alone, so
// they need no second set-up.
LT_t MakeLT()
{
    LT_t t;
    std::copy(std::begin(kPredefs), std::end(kPredefs), t.predefCfgs);
    return t;
}

LT_t lt = MakeLT();

// The cells each light marked when last refreshed, so a light that moved
// also clears the cells it no longer reaches. Empty: x1 < x0.
struct Region {
    int x0 = 0, y0 = 0, x1 = -1, y1 = -1;
};
Region lastRegion[LT_MAX_LIGHTS];

// A bit per cell, set while the cell holds a worked-out intensity that gives
// no light, so the camera light can pass over a face's dark cells without
// asking each. Every write of a cell's frameid or intensity keeps it.
constexpr int kDarkWords = LT_LIGHTMAP_SIZE / 64;
uint64_t darkCells[LT_LIGHTMAP_SIZE][kDarkWords];

// A frameid of zero makes the next query work the cell out again. The dark bit has to go with it,
// or LT_LightTilesKnownDark would go on reporting the cell dark after a light had arrived. The
// bounds must already be clamped to the grid; an empty region runs neither loop.
void MarkStale(const Region& r)
{
    for (int cx = r.x0; cx <= r.x1; cx++)
        for (int cy = r.y0; cy <= r.y1; cy++) {
            LT_lightmap[cx][cy].frameid = 0;
            darkCells[cx][cy >> 6] &= ~(uint64_t(1) << (cy & 63));
        }
}

void ClearCells()
{
    std::memset(static_cast<void*>(LT_lightmap), 0, sizeof LT_lightmap);
    std::memset(darkCells, 0, sizeof darkCells);
}

int SlotOf(const LT_Light_t* light) { return int(light - lt.lights); }

// A strength below zero passes, since such a light takes intensity away, as EMPPROJ does. The
// answer ends up in stored cell sums, so a change of blackOutElectricLights shows only in cells
// marked stale afterwards.
bool GivesLight(const LT_Light_t& l)
{
    const LT_Light_Cfg_t& c = l.state.cfg;
    return !c.disabled && c.strength != 0 && !(l.state.electric && lt.blackOutElectricLights);
}

void ThinkFade(LT_Light_t* light)
{
    LT_Light_State_t& st = light->state;
    const LT_Light_PredefCfg_t& pc = st.predefCfg;
    st.fade.ticsElapsed = std::min(st.fade.ticsElapsed + tics, pc.fade.tics);
    // The elapsed tics are capped at the length, so the last step gives exactly 0x10000 and the
    // test for the end can compare for equality. For MUZZLEFLASH, 10 of its 20 tics give 32768,
    // half way.
    const fixed t = fixed((int64_t(st.fade.ticsElapsed) * 65536) / pc.fade.tics);
    st.cfg.strength = FixedLerp(pc.cfg.strength, pc.fade.cfg.strength, t);
    st.cfg.ambient = FixedLerp(pc.cfg.ambient, pc.fade.cfg.ambient, t);
    st.cfg.att0 = FixedLerp(pc.cfg.att0, pc.fade.cfg.att0, t);
    st.cfg.att2 = FixedLerp(pc.cfg.att2, pc.fade.cfg.att2, t);
    if (t == 0x10000) {
        st.cfg.disabled = true;
        if (pc.fade.destroyLight) {
            // Deleting zeroes the slot that st and pc refer to, so neither may be used afterwards.
            // A fade that keeps its light goes on to the refresh instead, which lets the cells
            // drop the light just disabled.
            LT_DeleteLight(light->id);
            return;
        }
    }
    LT_RefreshLightRegion(light);
}

void ThinkJitter(LT_Light_t* light)
{
    LT_Light_State_t& st = light->state;
    const LT_Light_PredefCfg_t& pc = st.predefCfg;
    // The first think records the current values as the centre of all later swings and draws a
    // random phase, so lights spawned together need not step together. The position is recorded
    // too: where x and y have an amount, one set later is overwritten at the next step.
    if (!st.jitter.start) {
        st.jitter.start = true;
        st.jitter.cfg = st.cfg;
        st.jitter.ticsElapsed = US_RndT() % pc.jitter.tics;
    }
    st.jitter.ticsElapsed += tics;
    if (st.jitter.ticsElapsed < pc.jitter.tics)
        return;
    // The remainder is carried over to keep the rhythm: at an interval of 6, an elapsed 8 leaves
    // 2. However many intervals went by, one swing is made.
    st.jitter.ticsElapsed %= pc.jitter.tics;
    const LT_Light_Cfg_t& base = st.jitter.cfg;
    const LT_Light_Cfg_t& amount = pc.jitter.cfg;
    st.cfg.strength = LT_JitterRandomly(st.cfg.strength, base.strength, amount.strength);
    st.cfg.att0 = LT_JitterRandomly(st.cfg.att0, base.att0, amount.att0);
    st.cfg.att2 = LT_JitterRandomly(st.cfg.att2, base.att2, amount.att2);
    st.cfg.x = LT_JitterRandomly(st.cfg.x, base.x, amount.x);
    st.cfg.y = LT_JitterRandomly(st.cfg.y, base.y, amount.y);
    LT_RefreshLightRegion(light);
}

// With lifeTics of 10 and updates of 4 tics, the light lives through 4 and 8 and is deleted at 12.
// Until then each update refreshes its cells, so a position changed from outside is picked up
// here.
void ThinkLifeTimed(LT_Light_t* light)
{
    LT_Light_State_t& st = light->state;
    st.lifeTimed.ticsElapsed += tics;
    if (st.lifeTimed.ticsElapsed < st.cfg.lifeTics) {
        LT_RefreshLightRegion(light);
        return;
    }
    st.cfg.disabled = true;
    LT_DeleteLight(light->id);
}

// The strength is switched at the end of a phase, and the counter left at zero makes the next
// update refresh the cells, so they show the switch one update later. Lit means 0x10000 after the
// first dark phase, whatever strength the configuration held. BLINK stays lit for at least 16 tics
// and dark for at least 100.
void ThinkBlink(LT_Light_t* light)
{
    LT_Light_State_t& st = light->state;
    if (st.blink.ticsElapsed == 0)
        LT_RefreshLightRegion(light);
    const int32_t limit = st.blink.off ? st.cfg.blinkOffTics : st.cfg.blinkOnTics;
    st.blink.ticsElapsed += tics;
    if (st.blink.ticsElapsed >= limit) {
        st.blink.ticsElapsed = 0;
        st.cfg.strength = st.blink.off ? 0x10000 : 0;
        st.blink.off = !st.blink.off;
    }
}

} // namespace

LT_Luxel_t LT_lightmap[LT_LIGHTMAP_SIZE][LT_LIGHTMAP_SIZE];
uint32_t LT_frameid = 0xFFFFFFFF;

// Zero marks a stale cell, so the counter skips it when it wraps and starts again at 1 with all
// cells emptied. The initial 0xFFFFFFFF makes the first call take this path.
void LT_IncFrameId()
{
    if (++LT_frameid == 0) {
        LT_frameid = 1;
        ClearCells();
    }
}

LT_t* LT() { return &lt; }

LT_Light_t* LT_GetLightById(int id)
{
    if (id <= 0 || id > LT_MAX_LIGHTS)
        return nullptr;
    // NOTE: a free slot holds no light; answering it would let a second
    // delete of the same id unlink whatever lies in the chain around it.
    LT_Light_t* light = &lt.lights[id - 1];
    return light->id != 0 ? light : nullptr;
}

// Gives back an id, which is the slot plus one, or 0 when the table is full. The full check also
// guarantees that the search for a free slot ends. The new light is all zeros and gives no light
// until it has been configured.
int LT_NewLight()
{
    if (lt.numLights > LT_MAX_LIGHTS - 1)
        return 0;
    lt.numLights++;
    // The search starts at the newest light and wraps around. With slots 0 to 2 taken and 2 the
    // newest, it finds slot 3 and the id is 4.
    int slot = lt.lastLightIndex;
    while (lt.lights[slot].id != 0)
        slot = (slot + 1) % LT_MAX_LIGHTS;
    LT_Light_t* light = &lt.lights[slot];
    std::memset(static_cast<void*>(light), 0, sizeof *light);
    lastRegion[slot] = Region();
    light->id = slot + 1;
    if (lt.numLights > 1) {
        lt.lights[lt.lastLightIndex].next = light;
        light->prev = &lt.lights[lt.lastLightIndex];
    }
    lt.lastLightIndex = slot;
    return light->id;
}

int LT_SpawnLightPredef(fixed x, fixed y, LT_Light_Predef_t predef)
{
    if (predef < 0 || predef >= LT_LIGHT_PREDEF_COUNT)
        return 0;
    const int id = LT_NewLight();
    if (id == 0)
        return 0;
    LT_Light_t* light = &lt.lights[id - 1];
    light->state.predefCfg = lt.predefCfgs[predef];
    light->state.cfg = light->state.predefCfg.cfg;
    // Added rather than assigned, so a preset may hold an offset from the spawn point. The refresh
    // must come after this, as it works from the final position and reach.
    light->state.cfg.x += x;
    light->state.cfg.y += y;
    light->state.predef = predef;
    LT_RefreshLightRegion(light);
    return id;
}

void LT_DeleteLight(int id)
{
    LT_Light_t* light = LT_GetLightById(id);
    if (!light)
        return;
    // This must happen while the slot still holds its position and reach. The cells are only
    // marked here; they are summed again on the next query, when the light is already out of the
    // chain.
    LT_RefreshLightRegion(light);
    // A light with an older neighbour closes the gap and, if it was the newest, hands
    // lastLightIndex to that neighbour. The oldest of several only has its successor detached. A
    // sole light leaves an empty chain, with the index back at 0.
    if (light->prev) {
        if (id == lt.lastLightIndex + 1) {
            lt.lastLightIndex = light->prev->id - 1;
            VX_ASSERT(lt.lastLightIndex >= 0);
        }
        light->prev->next = light->next;
        if (light->next)
            light->next->prev = light->prev;
    } else if (light->next) {
        light->next->prev = nullptr;
    } else {
        lt.lastLightIndex = 0;
    }
    std::memset(static_cast<void*>(light), 0, sizeof *light);
    lastRegion[id - 1] = Region();
    VX_ASSERT(lt.numLights > 0);
    lt.numLights--;
}

void LT_RefreshLightRegion(LT_Light_t* light)
{
    VX_ASSERT(light);
    const LT_Light_Cfg_t& c = light->state.cfg;
    const int64_t w = c.reach >> 1;
    Region r;
    // A cell is 8192 units wide, an eighth of a tile. A light at x of 10.5 tiles with a reach of 7
    // spans tiles 7 to 14, which gives x0 of 56 and x1 of 113, one cell to spare. For a light far
    // off the map the clamps yield an empty range instead of indices outside the grid.
    r.x0 = int(std::max<int64_t>(0, (c.x - w) >> 13));
    r.y0 = int(std::max<int64_t>(0, (c.y - w) >> 13));
    r.x1 = int(std::clamp<int64_t>(((c.x + w) >> 13) + 1, -1, LT_LIGHTMAP_SIZE - 1));
    r.y1 = int(std::clamp<int64_t>(((c.y + w) >> 13) + 1, -1, LT_LIGHTMAP_SIZE - 1));
    r.x0 = std::min(r.x0, LT_LIGHTMAP_SIZE);
    r.y0 = std::min(r.y0, LT_LIGHTMAP_SIZE);
    MarkStale(r);
    Region& last = lastRegion[SlotOf(light)];
    MarkStale(last);
    last = r;
}

// Serves changes that affect many lights at once, such as a blackout of the electric ones, because
// the cells keep their old sums until marked.
void LT_RefreshAllLightRegions()
{
    if (lt.numLights < 1)
        return;
    for (LT_Light_t* l = &lt.lights[lt.lastLightIndex]; l; l = l->prev)
        LT_RefreshLightRegion(l);
}

void LT_UpdateLights()
{
    if (lt.numLights < 1)
        return;
    VX_ASSERT(lt.lastLightIndex >= 0 && lt.lastLightIndex < LT_MAX_LIGHTS);
    // The older neighbour is taken first: a think may delete its own light.
    for (LT_Light_t *l = &lt.lights[lt.lastLightIndex], *prev; l; l = prev) {
        prev = l->prev;
        if (l->state.cfg.disabled)
            continue;
        switch (l->state.cfg.think) {
        case LT_LIGHT_THINKID_FADE: ThinkFade(l); break;
        case LT_LIGHT_THINKID_JITTER: ThinkJitter(l); break;
        case LT_LIGHT_THINKID_LIFETIMED: ThinkLifeTimed(l); break;
        case LT_LIGHT_THINKID_BLINK: ThinkBlink(l); break;
        default: break;
        }
    }
}

// The presets, the blackout flags and the attenuation setting survive. Setting the counter to its
// last value before the increment forces the wrap, which empties all the cells, so no light's
// region has to be marked first.
void LT_ResetLights()
{
    std::memset(static_cast<void*>(lt.lights), 0, sizeof lt.lights);
    std::fill(std::begin(lastRegion), std::end(lastRegion), Region());
    lt.numLights = 0;
    lt.lastLightIndex = 0;
    lt.ambient = 0;
    LT_frameid = 0xFFFFFFFF;
    LT_IncFrameId();
}

// A cell is summed on the first query and its result is kept until a refresh marks it stale. Thus
// any change to a light's strength, position or reach needs LT_RefreshLightRegion before it is
// seen. Outside the grid the answer is 0 and nothing is stored.
LT_Spectra_t LT_ComputeLightTileIntensity(int cx, int cy)
{
    if (cx < 0 || cx >= LT_LIGHTMAP_SIZE || cy < 0 || cy >= LT_LIGHTMAP_SIZE)
        return 0;
    LT_Luxel_t& cell = LT_lightmap[cx][cy];
    if (cell.frameid != 0)
        return cell.intensity;
    cell.frameid = 1;
    // NOTE: 64 bits, so a damaged saved game's huge strengths or positions
    // cannot overflow; in range the results are those of 32-bit arithmetic.
    int64_t sum = 0;
    if (lt.numLights > 0) {
        // Distances are taken from the middle of the cell, hence the extra 4096, half a cell.
        const int64_t X = int64_t(cx) * 8192 + 4096, Y = int64_t(cy) * 8192 + 4096;
        for (const LT_Light_t* l = &lt.lights[lt.lastLightIndex]; l; l = l->prev) {
            if (!GivesLight(*l))
                continue;
            const LT_Light_Cfg_t& c = l->state.cfg;
            const int64_t w = c.reach >> 1;
            const int64_t dx = X - c.x, dy = Y - c.y;
            // The box test is cheap and discards most distant lights before the squares are
            // formed; the circle test after it cuts the corners.
            if (dx > w || dx < -w || dy > w || dy < -w)
                continue;
            const int64_t d2 = ((dx * dx) >> 16) + ((dy * dy) >> 16);
            if (d2 > ((w * w) >> 16))
                continue;
            // The light falls off with the squared distance, and att1 takes no part. MEDIUM at one
            // tile has d2 of 65536 and a divisor of 1 + 6, so it adds 9362, a seventh of full
            // strength. A zero divisor adds nothing.
            const int64_t den = int64_t(c.att0) + ((int64_t(c.att2) * d2) >> 16);
            if (den != 0)
                sum += (int64_t(c.strength) * 65536) / den;
        }
    }
    cell.intensity = LT_Spectra_t(std::clamp<int64_t>(sum, INT32_MIN, INT32_MAX));
    if (cell.intensity <= 0)
        darkCells[cx][cy >> 6] |= uint64_t(1) << (cy & 63);
    return cell.intensity;
}

// A false answer means only that darkness is not established: a cell that is stale or not yet
// computed gives it, as does a rectangle that is reversed or leaves the grid. Both corners belong
// to the rectangle.
bool LT_LightTilesKnownDark(int cx0, int cy0, int cx1, int cy1)
{
    if (cx0 < 0 || cy0 < 0 || cx1 >= LT_LIGHTMAP_SIZE || cy1 >= LT_LIGHTMAP_SIZE || cx0 > cx1 || cy0 > cy1)
        return false;
    // Word by word, its mask made once for all the rows.
    for (int w = cy0 >> 6; w <= cy1 >> 6; w++) {
        // The bits from cy0 to cy1 that fall in word w.
        const int lo = w == cy0 >> 6 ? cy0 & 63 : 0, hi = w == cy1 >> 6 ? cy1 & 63 : 63;
        // Rows 60 to 70 take bits 60 to 63 of word 0 and bits 0 to 6 of word 1. Both shift counts
        // stay within 0 to 63, which keeps the shifts defined for a full word.
        const uint64_t mask = (~uint64_t(0) >> (63 - hi)) & (~uint64_t(0) << lo);
        for (int cx = cx0; cx <= cx1; cx++)
            if ((darkCells[cx][w] & mask) != mask)
                return false;
    }
    return true;
}

void LT_SetDistAttenuation(int v) { lt.distAttenuation = v; }

// The result is built from the base rather than the current value, so repeated steps cannot drift
// away. A zero amount returns before drawing a random number and so does not advance the
// generator. Draws below 96 go down, those from 192 go up, and the rest return to the base.
fixed LT_JitterRandomly(fixed current, fixed base, fixed amount)
{
    if (amount == 0)
        return current;
    const int r = US_RndT();
    if (r < 96)
        return base - amount;
    if (r >= 192)
        return base + amount;
    return base;
}

// ---- The saved-game section ----------------------------------------------

namespace {

// These sizes and the offsets below are the stored format, independent of how the structs are laid
// out in memory. A state ends with one byte at offset 300 and three of padding, which makes 304.
constexpr int kCfgBytes = 52;
constexpr int kStateBytes = 304;

void Put32(uint8_t* p, int32_t v) { saverecord::PutLE(p, uint32_t(v), 4); }

int32_t Get32(const uint8_t* p) { return int32_t(saverecord::GetLE(p, 4)); }

// Pads are written as zeros.
void PutCfg(uint8_t* p, const LT_Light_Cfg_t& c)
{
    std::memset(p, 0, kCfgBytes);
    Put32(p + 0, c.reach);
    Put32(p + 4, c.strength);
    Put32(p + 8, c.att0);
    Put32(p + 12, c.att1);
    Put32(p + 16, c.att2);
    Put32(p + 20, c.ambient);
    Put32(p + 24, c.think);
    Put32(p + 28, c.x);
    Put32(p + 32, c.y);
    p[36] = c.disabled;
    Put32(p + 40, c.lifeTics);
    Put32(p + 44, c.blinkOnTics);
    Put32(p + 48, c.blinkOffTics);
}

void GetCfg(const uint8_t* p, LT_Light_Cfg_t& c)
{
    c.reach = Get32(p + 0);
    c.strength = Get32(p + 4);
    c.att0 = Get32(p + 8);
    c.att1 = Get32(p + 12);
    c.att2 = Get32(p + 16);
    c.ambient = Get32(p + 20);
    c.think = LT_Light_ThinkID_e(Get32(p + 24));
    c.x = Get32(p + 28);
    c.y = Get32(p + 32);
    c.disabled = p[36] != 0;
    c.lifeTics = Get32(p + 40);
    c.blinkOnTics = Get32(p + 44);
    c.blinkOffTics = Get32(p + 48);
}

// The light's own copy of its preset is stored at offsets 132 to 299, so a fade or jitter resumed
// after loading uses the parameters it began with. GetState must read the same offsets.
void PutState(uint8_t* p, const LT_Light_State_t& s)
{
    std::memset(p, 0, kStateBytes);
    PutCfg(p + 0, s.cfg);
    Put32(p + 52, s.fade.ticsElapsed);
    p[56] = s.jitter.start;
    PutCfg(p + 60, s.jitter.cfg);
    Put32(p + 112, s.jitter.ticsElapsed);
    Put32(p + 116, s.lifeTimed.ticsElapsed);
    Put32(p + 120, s.blink.ticsElapsed);
    p[124] = s.blink.off;
    Put32(p + 128, s.predef);
    PutCfg(p + 132, s.predefCfg.cfg);
    PutCfg(p + 184, s.predefCfg.fade.cfg);
    Put32(p + 236, s.predefCfg.fade.tics);
    p[240] = s.predefCfg.fade.destroyLight;
    PutCfg(p + 244, s.predefCfg.jitter.cfg);
    Put32(p + 296, s.predefCfg.jitter.tics);
    p[300] = s.electric;
}

void GetState(const uint8_t* p, LT_Light_State_t& s)
{
    GetCfg(p + 0, s.cfg);
    s.fade.ticsElapsed = Get32(p + 52);
    s.jitter.start = p[56] != 0;
    GetCfg(p + 60, s.jitter.cfg);
    s.jitter.ticsElapsed = Get32(p + 112);
    s.lifeTimed.ticsElapsed = Get32(p + 116);
    s.blink.ticsElapsed = Get32(p + 120);
    s.blink.off = p[124] != 0;
    s.predef = LT_Light_Predef_t(Get32(p + 128));
    GetCfg(p + 132, s.predefCfg.cfg);
    GetCfg(p + 184, s.predefCfg.fade.cfg);
    s.predefCfg.fade.tics = Get32(p + 236);
    s.predefCfg.fade.destroyLight = p[240] != 0;
    GetCfg(p + 244, s.predefCfg.jitter.cfg);
    s.predefCfg.jitter.tics = Get32(p + 296);
    s.electric = p[300] != 0;
}

// The sum covers exactly the bytes handed over, padding included, so Read arrives at the same
// value only if it takes the same pieces in the same order.
int Write(FILE* file, const uint8_t* bytes, int n, int checksum)
{
    std::fwrite(bytes, 1, size_t(n), file);
    return DoChecksum(bytes, n, checksum);
}

// Short reads leave zeros; the checkpoint after the section catches them.
int Read(FILE* file, uint8_t* bytes, int n, int checksum)
{
    std::memset(bytes, 0, size_t(n));
    if (std::fread(bytes, 1, size_t(n), file) != size_t(n)) {
        // leave the zeros
    }
    return DoChecksum(bytes, n, checksum);
}

// A slot as stored, with the neighbours as numbers, since pointers would mean nothing in a later
// run. LT_CommitLoad turns them back.
struct SectionSlot {
    int32_t id;
    LT_Light_State_t state;
    int32_t prev, next;  // slot + 1 of the neighbours, 0 none
};

// Whether the slots read hold one chain of numLights lights ending in
// lastLightIndex, with every think that divides by its tics able to.
bool Consistent(const SectionSlot* slots, int32_t numLights, int32_t lastLightIndex)
{
    if (numLights < 0 || numLights > LT_MAX_LIGHTS || lastLightIndex < 0 || lastLightIndex >= LT_MAX_LIGHTS)
        return false;
    int live = 0;
    for (int i = 0; i < LT_MAX_LIGHTS; i++) {
        const SectionSlot& s = slots[i];
        // Checked before free slots are skipped, because LT_CommitLoad turns the links of those
        // into pointers as well.
        if (s.prev < 0 || s.prev > LT_MAX_LIGHTS || s.next < 0 || s.next > LT_MAX_LIGHTS)
            return false;
        if (s.id == 0)
            continue;
        if (s.id != i + 1)
            return false;
        live++;
        const LT_Light_PredefCfg_t& pc = s.state.predefCfg;
        if (s.state.cfg.think == LT_LIGHT_THINKID_FADE && pc.fade.tics <= 0)
            return false;
        if (s.state.cfg.think == LT_LIGHT_THINKID_JITTER && pc.jitter.tics <= 0)
            return false;
    }
    if (live != numLights)
        return false;
    if (numLights == 0)
        return true;
    // From the newest through the older neighbours, each link answered by its partner.
    int count = 0;
    int cur = lastLightIndex;
    if (slots[cur].id == 0 || slots[cur].next != 0)
        return false;
    for (;;) {
        if (++count > numLights)
            return false;  // a loop
        const int prev = slots[cur].prev;
        if (prev == 0)
            break;
        if (slots[prev - 1].id == 0 || slots[prev - 1].next != cur + 1)
            return false;
        cur = prev - 1;
    }
    // The live slots were already counted as numLights. Walking the same number of links therefore
    // proves that each of them is on the chain, with no light left occupying a slot that the
    // updates would not visit.
    return count == numLights;
}

} // namespace

// All slots are written, free ones too, so the section has a fixed length: 316 bytes a slot, then
// the light count, the newest index and two flag bytes. LT_LoadTheGame depends on this order.
int LT_SaveTheGame(FILE* file, int checksum)
{
    uint8_t b4[4];
    uint8_t state[kStateBytes];
    for (const LT_Light_t& l : lt.lights) {
        Put32(b4, l.id);
        checksum = Write(file, b4, 4, checksum);
        PutState(state, l.state);
        checksum = Write(file, state, kStateBytes, checksum);
        Put32(b4, l.prev ? l.prev->id : 0);
        checksum = Write(file, b4, 4, checksum);
        Put32(b4, l.next ? l.next->id : 0);
        checksum = Write(file, b4, 4, checksum);
    }
    Put32(b4, lt.numLights);
    checksum = Write(file, b4, 4, checksum);
    Put32(b4, lt.lastLightIndex);
    checksum = Write(file, b4, 4, checksum);
    uint8_t flag = lt.blackOutElectricLights;
    checksum = Write(file, &flag, 1, checksum);
    flag = lt.blackOutGlobalAmbient;
    return Write(file, &flag, 1, checksum);
}

namespace {
// What the last load read; it replaces the table only when the whole saved
// game passed, so a failed load leaves the rebuilt level's lights.
struct LoadedTable {
    SectionSlot slots[LT_MAX_LIGHTS];
    int32_t numLights, lastLightIndex;
    bool electric, ambient;
    bool sound = false;
};
LoadedTable loaded;
} // namespace

int LT_LoadTheGame(FILE* file, int checksum)
{
    uint8_t b4[4];
    uint8_t state[kStateBytes];
    // Cleared before anything is read, so a load that fails cannot leave an earlier table ready
    // for LT_CommitLoad.
    loaded.sound = false;
    for (SectionSlot& s : loaded.slots) {
        checksum = Read(file, b4, 4, checksum);
        s.id = Get32(b4);
        checksum = Read(file, state, kStateBytes, checksum);
        GetState(state, s.state);
        checksum = Read(file, b4, 4, checksum);
        s.prev = Get32(b4);
        checksum = Read(file, b4, 4, checksum);
        s.next = Get32(b4);
    }
    checksum = Read(file, b4, 4, checksum);
    loaded.numLights = Get32(b4);
    checksum = Read(file, b4, 4, checksum);
    loaded.lastLightIndex = Get32(b4);
    uint8_t electric = 0, ambient = 0;
    checksum = Read(file, &electric, 1, checksum);
    checksum = Read(file, &ambient, 1, checksum);
    loaded.electric = electric != 0;
    loaded.ambient = ambient != 0;

    if (!Consistent(loaded.slots, loaded.numLights, loaded.lastLightIndex)) {
        // NOTE: the sum of what was read, changed, so the checkpoint reports
        // the section as damaged even where its stored sum matches.
        return checksum ^ 1;
    }
    loaded.sound = true;
    return checksum;
}

void LT_CommitLoad()
{
    if (!loaded.sound)
        return;  // nothing sound was read: the table that stands is kept
    // One load can be committed once; a second call finds nothing to do.
    loaded.sound = false;
    for (int i = 0; i < LT_MAX_LIGHTS; i++) {
        const SectionSlot& s = loaded.slots[i];
        LT_Light_t& l = lt.lights[i];
        l.id = s.id;
        l.state = s.state;
        // The table does not move, so a link may point at a slot that this loop has not filled
        // yet.
        l.prev = s.prev ? &lt.lights[s.prev - 1] : nullptr;
        l.next = s.next ? &lt.lights[s.next - 1] : nullptr;
    }
    lt.numLights = loaded.numLights;
    lt.lastLightIndex = loaded.lastLightIndex;
    lt.blackOutElectricLights = loaded.electric;
    lt.blackOutGlobalAmbient = loaded.ambient;
    // Every cell is computed afresh for the table put in place.
    ClearCells();
    std::fill(std::begin(lastRegion), std::end(lastRegion), Region());
}
