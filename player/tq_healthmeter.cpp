/*
 * Keeps a fixed array of bar slots and, on each draw, works out a used bar's height and colour
 * from its owner's current hit points in objlist. Callers hold an id, the slot number plus one,
 * which HealthMeter_GetBar turns into a bar or null, so the setters ignore a bad id. The face
 * image is the only heap memory: the first draw builds it and ClearBar frees it, so a drawn bar
 * must be cleared before it is overwritten. Saving packs the slots into a block of bytes, and
 * loading fills a second set of bars that HealthMeter_CommitLoad puts in place.
 */
#include "player/tq_healthmeter.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "engine/qe_pm.h"
#include "engine/qe_vl.h"
#include "engine/tq_checksum.h"
#include "engine/tq_quit.h"
#include "engine/tq_saverecord.h"
#include "engine/tq_view.h"
#include "play/tq_state.h"
#include "render/tq_draw.h"
#include "render/tq_vbuf.h"

const HealthMeter_BarLook_t HealthMeter_BarLook_Default = {
    2, 35, 2, 100, 26, 20, 20, 1, 1, 106, 63, 42, 69, 0, 0, 0, 72,
};

HealthMeter_t HealthMeter;

namespace {

// Allocation failures name this unit, not the full source path.
#define HM_CHECKMALLOC(p) ((p) ? (void)0 : Quit("Out of memory at %s:%i", "tq_healthmeter", __LINE__))

int ScaleFactor()
{
    // The cast to int matters: bar coordinates can be negative, and multiplying them by an
    // unsigned factor would wrap them to huge values.
    return static_cast<int>(scaleFactor);
}

// ---- Drawing into the view buffer -----------------------------------------

// NOTE: the bars are laid out in the view's own coordinates and may reach
// over the border round a small view; every write is kept on the screen.
bool ClipToScreen(int& x0, int& y0, int& x1, int& y1)
{
    // Coordinates count from the view's corner, so the screen's left edge lies at -viewscreenx.
    // With viewscreenx 16 and a screen 320 wide, x may run from -16 up to, but not including, 304.
    x0 = std::max(x0, -viewscreenx);
    y0 = std::max(y0, -viewscreeny);
    x1 = std::min(x1, screen.w - viewscreenx);
    y1 = std::min(y1, screen.h - viewscreeny);
    return x0 < x1 && y0 < y1;
}

void HealthMeter_DrawRect(int x, int y, int w, int h, byte color)
{
    const int s = ScaleFactor();
    int x0 = x * s, y0 = y * s, x1 = (x + w) * s, y1 = (y + h) * s;
    // A height of 0 is normal here: a full bar has no empty part and an empty one no filled part.
    if (w <= 0 || h <= 0 || !ClipToScreen(x0, y0, x1, y1))
        return;
    for (int row = y0; row < y1; row++)
        for (int col = x0; col < x1; col++)
            VBufWriteColor(vbuf, row * vbuf.pitch + col, color);
}

// `pic` holds h * scale rows of w * scale bytes.
void HealthMeter_DrawImage(int x, int y, int w, int h, const byte* pic)
{
    const int s = ScaleFactor();
    // The row length of the picture comes from the unclipped width, and the loop below subtracts
    // the unclipped corner. Clipping therefore cuts the picture off at the edge instead of
    // shifting or skewing it.
    const int pitch = w * s;
    int x0 = x * s, y0 = y * s, x1 = (x + w) * s, y1 = (y + h) * s;
    if (!ClipToScreen(x0, y0, x1, y1))
        return;
    for (int row = y0; row < y1; row++)
        for (int col = x0; col < x1; col++)
            VBufWriteColor(vbuf, row * vbuf.pitch + col, pic[(row - y * s) * pitch + (col - x * s)]);
}

// ---- Faces -----------------------------------------------------------------

// The sprite as a 64x64 image, row by row (x + 64 y); empty pixels are 0.
void HealthMeter_ShapeToImage(int shapenum, byte image[4096])
{
    // The sprite arrives column by column (64 x + y), so the loop below swaps the axes to give
    // rows.
    byte columns[4096];
    PM_ShapeToImage(shapenum, columns, 0);
    for (int x = 0; x < 64; x++)
        for (int y = 0; y < 64; y++)
            image[y * 64 + x] = columns[x * 64 + y];
}

void HealthMeter_InitBarFacePic(HealthMeter_Bar_t& bar)
{
    // The face is scaled once and then reused until ClearBar frees it.
    if (bar.facepic)
        return;
    byte image[4096];
    HealthMeter_ShapeToImage(bar.shapenum, image);

    const int sw = bar.bl.faceWidth * ScaleFactor(), sh = bar.bl.faceHeight * ScaleFactor();
    bar.facepic = static_cast<byte*>(std::calloc(static_cast<size_t>(sw) * static_cast<size_t>(sh), 1));
    HM_CHECKMALLOC(bar.facepic);

    // Nearest-neighbour scaling of the crop rectangle.
    const int64_t du = int64_t(bar.cropw) * 65536 / sw, dv = int64_t(bar.croph) * 65536 / sh;
    // Source positions are 16.16 fixed point. For a crop 32 wide drawn 20 wide, the step is 32 *
    // 65536 / 20 = 104857, about 1.6 pixels, and column 19 samples pixel 30 of the crop. The step
    // is rounded down, so the last sample cannot pass the crop's edge.
    int64_t v = int64_t(bar.cropy) << 16;
    byte* out = bar.facepic;
    for (int row = 0; row < sh; row++, v += dv) {
        int64_t u = int64_t(bar.cropx) << 16;
        for (int col = 0; col < sw; col++, u += du)
            *out++ = image[(v >> 16) * 64 + (u >> 16)];
    }
}

void ClearBar(HealthMeter_Bar_t& bar)
{
    std::free(bar.facepic);
    bar = HealthMeter_Bar_t{};
}

// ---- One bar -----------------------------------------------------------------

byte BarColor(const HealthMeter_Bar_t& bar, int shown, int full)
{
    // The thresholds are six and three eighths of the full value, multiplied before dividing to
    // lose less: with full 100 they are 75 and 37. The player's bar ignores the three health
    // colours and takes shades of fullEmpColor from the light table.
    const HealthMeter_BarLook_t& b = bar.bl;
    const bool playerBar = bar.objindex == 0;
    if (shown >= full * 6 / 8)
        return playerBar ? b.fullEmpColor : b.fullHealthColor;
    if (shown >= full * 3 / 8)
        return playerBar ? VBufLightTable[192][b.fullEmpColor] : b.mediumHealthColor;
    return playerBar ? VBufLightTable[128][b.fullEmpColor] : b.lowHealthColor;
}

void HealthMeter_DrawBar(int slot)
{
    HealthMeter_Bar_t& bar = HealthMeter.bars[slot];
    const HealthMeter_BarLook_t& b = bar.bl;
    const int C = bordercol, lw = b.borderLineWidth, bw = b.borderWidth, W = b.width, L = b.length;
    const int fh = b.faceHeight, in = 2 * lw + bw;

    const int viewW = static_cast<int>(static_cast<unsigned>(viewwidth) / scaleFactor);
    // Even slots fill the left side and odd ones the right, from the edge inwards. With the
    // default look and a view 320 wide, slots 0 to 3 start at x 2, 292, 30 and 264.
    const int X = slot == 0 ? b.xoffset
                : slot == 1 ? viewW - b.xoffset - W
                : slot == 2 ? b.xoffset + W + b.xsep
                            : viewW - b.xoffset - 2 * W - b.xsep;
    const int Y = b.yoffset;

    // The bevelled frame, in drawing order.
    struct Rect {
        int x, y, w, h, color;
    };
    // The rectangles overlap at the corners and later ones win, so their order is part of the
    // look. The last two are single corner squares that must come after the lines they cover.
    const Rect frame[] = {
        {X + lw, Y + lw, bw, L - 2 * lw, C},
        {X + W - lw - bw, Y + lw, bw, L - 2 * lw, C},
        {X + lw, Y + lw, W - 2 * lw, bw, C},
        {X + lw, Y + L - lw - bw, W - 2 * lw, bw, C},
        {X, Y, lw, L, C - 2},
        {X + W - 2 * lw - bw, Y + lw + bw, lw, L - 2 * lw - 2 * bw, C - 2},
        {X, Y, W, lw, C - 2},
        {X + lw + bw, Y + L - 2 * lw - bw, W - 2 * lw - 2 * bw, lw, C - 2},
        {X + W - lw, Y, lw, L, 0},
        {X + lw + bw, Y + lw + bw, lw, L - 2 * lw - 2 * bw, 0},
        {X, Y + L - lw, W, lw, 0},
        {X + lw + bw, Y + lw + bw, W - 2 * lw - 2 * bw, lw, 0},
        {X + lw + bw, Y + L - 2 * lw - bw, lw, lw, C - 3},
        {X + W - lw, Y, lw, lw, C - 3},
    };
    for (const Rect& r : frame)
        HealthMeter_DrawRect(r.x, r.y, r.w, r.h, static_cast<byte>(r.color));

    // Hit points are read afresh here, so nobody has to report damage to the bar. The bar follows
    // the objlist index, not the object, so it should be deleted before that slot goes to another
    // object.
    const objstruct& ob = objlist[bar.objindex];
    const int full = ob.starthitpoints;
    // The height left for health once the face and three border thicknesses are taken off: 100 - 3
    // * 3 - 20 = 71 by default.
    const int column = L - 3 * in - fh;
    int shown = 0, empty = column;
    // NOTE: an owner without a full value (starthitpoints 0) has nothing to show.
    if (full > 0) {
        shown = std::min(ob.hitpoints > 0 ? int(ob.hitpoints) : 0, full);
        // Rounds the empty part down, so an owner with any health left keeps at least one row of
        // colour. With full 400, shown 100 and column 71, empty is 300 * 71 / 400 = 53, which
        // leaves 18 rows filled.
        empty = (full - shown) * column / full;
    }
    byte color = BarColor(bar, shown, full);
    if (bar.flashing) {
        // The cycle advances only when the bar is drawn: the normal colour shows up to a count of
        // 8, the flashing colour from 9 to 16, then the count returns to 0.
        bar.flashtics += tics;
        if (bar.flashtics > 16)
            bar.flashtics = 0;
        else if (bar.flashtics > 8)
            color = b.flashingColor;
    }
    HealthMeter_DrawRect(X + in, Y + 2 * in + fh + empty, W - 2 * in, column - empty, color);
    HealthMeter_DrawRect(X + in, Y + 2 * in + fh, W - 2 * in, empty, b.backgroundColor);

    // The separator under the face.
    HealthMeter_DrawRect(X + lw + bw, Y + fh + in + lw, W - 2 * lw - 2 * bw, bw, static_cast<byte>(C));
    HealthMeter_DrawRect(X + lw + bw, Y + fh + 2 * in - lw, W - 2 * lw - 2 * bw, lw, 0);
    HealthMeter_DrawRect(X + lw + bw, Y + fh + in, W - 2 * lw - 2 * bw, lw, static_cast<byte>(C - 2));
    HealthMeter_DrawRect(X + in - lw, Y + in + fh, lw, lw, static_cast<byte>(C - 3));

    HealthMeter_InitBarFacePic(bar);
    HealthMeter_DrawImage(X + in, Y + in, b.faceWidth, b.faceHeight, bar.facepic);
}

// ---- The saved block -----------------------------------------------------------

void Put32(byte* p, uint32_t v) { saverecord::PutLE(p, v, 4); }

int32_t Get32(const byte* p) { return static_cast<int32_t>(saverecord::GetLE(p, 4)); }

void PackBar(const HealthMeter_Bar_t& bar, byte* p)
{
    // Clears the gaps between fields too, so equal bars always give equal bytes and the same
    // checksum. Fields go to fixed offsets, which keeps the format free of the struct's padding
    // and pointer size.
    std::memset(p, 0, HEALTHMETER_BARBYTES);
    p[0] = bar.used;
    p[2] = static_cast<byte>(bar.full_hitpoints);
    p[3] = static_cast<byte>(static_cast<uint16_t>(bar.full_hitpoints) >> 8);
    Put32(p + 4, static_cast<uint32_t>(bar.objindex));
    p[8] = bar.flashing;
    const int32_t ints[] = {bar.flashtics, bar.shapenum, bar.cropx, bar.cropy, bar.cropw, bar.croph};
    for (int i = 0; i < 6; i++)
        Put32(p + 12 + 4 * i, static_cast<uint32_t>(ints[i]));
    // Offset 36 held the face pointer; it means nothing in a file and stays 0.
    const HealthMeter_BarLook_t& b = bar.bl;
    const int look[] = {b.xoffset, b.yoffset, b.xsep, b.length, b.width,
                        b.faceWidth, b.faceHeight, b.borderWidth, b.borderLineWidth};
    for (int i = 0; i < 9; i++)
        Put32(p + 40 + 4 * i, static_cast<uint32_t>(look[i]));
    const byte colors[] = {b.fullHealthColor, b.mediumHealthColor, b.lowHealthColor, b.fullEmpColor,
                           b.mediumEmpColor, b.lowEmpColor, b.backgroundColor, b.flashingColor};
    std::memcpy(p + 76, colors, 8);
}

// A bar as read; false when its bytes cannot describe a drawable bar.
bool UnpackBar(const byte* p, HealthMeter_Bar_t& bar)
{
    bar = HealthMeter_Bar_t{};
    if (p[0] > 1 || p[8] > 1)
        return false;
    bar.used = p[0] != 0;
    bar.full_hitpoints = static_cast<int16_t>(p[2] | p[3] << 8);
    bar.objindex = Get32(p + 4);
    bar.flashing = p[8] != 0;
    bar.flashtics = Get32(p + 12);
    bar.shapenum = Get32(p + 16);
    bar.cropx = Get32(p + 20);
    bar.cropy = Get32(p + 24);
    bar.cropw = Get32(p + 28);
    bar.croph = Get32(p + 32);
    HealthMeter_BarLook_t& b = bar.bl;
    int* look[] = {&b.xoffset, &b.yoffset, &b.xsep, &b.length, &b.width,
                   &b.faceWidth, &b.faceHeight, &b.borderWidth, &b.borderLineWidth};
    for (int i = 0; i < 9; i++)
        *look[i] = Get32(p + 40 + 4 * i);
    byte* colors[] = {&b.fullHealthColor, &b.mediumHealthColor, &b.lowHealthColor, &b.fullEmpColor,
                      &b.mediumEmpColor, &b.lowEmpColor, &b.backgroundColor, &b.flashingColor};
    for (int i = 0; i < 8; i++)
        *colors[i] = p[76 + i];
    // A free slot is packed as zeros, which would fail the crop test below, so it is accepted
    // here; the caller looks at used as well.
    if (!bar.used)
        return true;

    const bool owner = bar.objindex >= 0 && bar.objindex < MAXACTORS;
    const bool sprite = PMPages && bar.shapenum >= 0 && bar.shapenum < PMSoundStart - PMSpriteStart;
    // The limit is written as a subtraction because cropx + cropw could overflow on damaged data.
    // A crop at x 40 may be 24 wide, but not 25.
    const bool crop = bar.cropx >= 0 && bar.cropy >= 0 && bar.cropw > 0 && bar.croph > 0 &&
                      bar.cropx <= 64 - bar.cropw && bar.cropy <= 64 - bar.croph;
    // The look: sizes that leave every part of the bar a place, within the
    // 320x200 layout the view is measured in.
    const int in = 2 * b.borderLineWidth + b.borderWidth;
    const bool look_ok = b.borderLineWidth >= 0 && b.borderWidth >= 0 && in <= 100 && b.xoffset >= 0 &&
                         b.yoffset >= 0 && b.xsep >= 0 && b.width <= 320 && b.length <= 200 &&
                         b.faceWidth > 0 && b.faceHeight > 0 && b.faceWidth <= b.width - 2 * in &&
                         b.faceHeight < b.length - 3 * in && b.xoffset + 2 * b.width + b.xsep <= 320 &&
                         b.yoffset + b.length <= 200;
    return owner && sprite && crop && look_ok;
}

} // namespace

HealthMeter_Bar_t* HealthMeter_GetBar(int barId)
{
    if (barId < 1 || barId > HEALTHMETER_NUMBARS)
        return nullptr;
    return &HealthMeter.bars[barId - 1];
}

int HealthMeter_NewBarEnemy(objstruct* ob, int shapenum, int cropx, int cropy, int cropw, int croph)
{
    // Takes the lowest free slot, so ids are reused: after bar 1 is deleted, the next new bar is 1
    // again, and an old copy of that id would act on it.
    int slot = 0;
    while (slot < HEALTHMETER_NUMBARS && HealthMeter.bars[slot].used)
        slot++;
    if (slot == HEALTHMETER_NUMBARS)
        return 0;
    HealthMeter_Bar_t& bar = HealthMeter.bars[slot];
    ClearBar(bar);
    bar.used = true;
    bar.bl = HealthMeter_BarLook_Default;
    bar.full_hitpoints = ob->starthitpoints;
    // The index comes from pointer subtraction, so ob has to be an element of objlist.
    bar.objindex = static_cast<int>(ob - objlist);
    bar.shapenum = shapenum;
    bar.cropx = cropx;
    bar.cropy = cropy;
    bar.cropw = cropw;
    bar.croph = croph;
    return slot + 1;
}

void HealthMeter_DeleteBar(int barId)
{
    if (HealthMeter_Bar_t* bar = HealthMeter_GetBar(barId))
        ClearBar(*bar);
}

void HealthMeter_SetBarColors(int barId, byte full, byte medium, byte low)
{
    if (HealthMeter_Bar_t* bar = HealthMeter_GetBar(barId)) {
        // These have no visible effect on the player's own bar, which is coloured from
        // fullEmpColor.
        bar->bl.fullHealthColor = full;
        bar->bl.mediumHealthColor = medium;
        bar->bl.lowHealthColor = low;
    }
}

void HealthMeter_SetBarFlashing(int barId, bool flashing)
{
    if (HealthMeter_Bar_t* bar = HealthMeter_GetBar(barId)) {
        bar->flashing = flashing;
        // Each call restarts the cycle, so call this when the state changes, not on every frame.
        bar->flashtics = 0;
    }
}

bool HealthMeter_AnyBars()
{
    for (const HealthMeter_Bar_t& bar : HealthMeter.bars)
        if (bar.used && bar.objindex != 0)
            return true;
    return false;
}

void HealthMeter_Reset()
{
    for (HealthMeter_Bar_t& bar : HealthMeter.bars)
        ClearBar(bar);
}

int HealthMeter_SaveTheGame(FILE* file, int checksum)
{
    byte block[HEALTHMETER_BLOCKBYTES];
    // Free slots are written as well, which keeps the block at its fixed size and each bar at its
    // own place.
    for (int i = 0; i < HEALTHMETER_NUMBARS; i++)
        PackBar(HealthMeter.bars[i], block + i * HEALTHMETER_BARBYTES);
    // A failed write shows in the file's error state, which the saved-game writer checks.
    std::fwrite(block, 1, sizeof block, file);
    return DoChecksum(block, sizeof block, checksum);
}

namespace {
// What the last load read; it replaces the bars only when the whole saved
// game passed, so a failed load leaves the rebuilt level's bars.
HealthMeter_t loadedBars{};
} // namespace

int HealthMeter_LoadTheGame(FILE* file, int checksum)
{
    byte block[HEALTHMETER_BLOCKBYTES] = {};
    const size_t got = std::fread(block, 1, sizeof block, file);
    // Sums just the bytes that were read, before any of them is interpreted.
    const int sum = DoChecksum(block, static_cast<int>(got), checksum);
    // A plain overwrite leaks nothing, since bars read aside are never drawn and so have no face
    // image.
    loadedBars = HealthMeter_t{};
    if (got != sizeof block)
        return sum;  // cut short: no bars, and the section's checksum will not match
    // Each bar goes back to the slot it was saved from, even if an earlier one is dropped, so ids
    // kept by their owners still match.
    for (int i = 0; i < HEALTHMETER_NUMBARS; i++) {
        HealthMeter_Bar_t bar;
        // A bar that cannot be drawn is dropped; the rest of the game is kept.
        if (UnpackBar(block + i * HEALTHMETER_BARBYTES, bar) && bar.used)
            loadedBars.bars[i] = bar;
    }
    return sum;
}

void HealthMeter_CommitLoad()
{
    // The reset must come first, because the assignment would otherwise overwrite the old face
    // pointers without freeing them. A commit with no load before it leaves no bars.
    HealthMeter_Reset();
    HealthMeter = loadedBars;
    loadedBars = HealthMeter_t{};
}

void HealthMeter_Draw()
{
    for (int slot = 0; slot < HEALTHMETER_NUMBARS; slot++)
        if (HealthMeter.bars[slot].used)
            HealthMeter_DrawBar(slot);
}
