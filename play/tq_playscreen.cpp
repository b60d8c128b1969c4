// What surrounds the 3D view: the status-bar picture and its counters, the
// border round a reduced view with its bevel, the frame round the status bar
// and the black bars of the cinematic view.
#include <algorithm>

#include "engine/gfx_chunks.h"
#include "engine/qe_ca.h"
#include "engine/qe_vh.h"
#include "engine/qe_vl.h"
#include "engine/tq_quit.h"
#include "engine/tq_view.h"
#include "play/tq_game.h"
#include "player/tq_statusbar.h"

byte bordercol = 127;

namespace {

constexpr int kStatusUnits = 40;  // height of the status bar in 320x200 units
constexpr byte kDefaultBorder = 127;

// The play screen's frame of reference: screen size, scale and the view.
struct ScreenRects {
    int W, H, s;
    int sbw;     // margin left and right of the 320-unit status bar
    int top;     // first row of the status-bar area
    int vx, vy;  // the view's corner
    int vw, vh;

    ScreenRects()
        : W(screen.w), H(screen.h), s(static_cast<int>(scaleFactor)), sbw((W - 320 * s) / 2),
          top(H - kStatusUnits * s), vx(W / 2 - viewwidth / 2), vy((top - viewheight) / 2), vw(viewwidth),
          vh(viewheight)
    {
    }
};

// NOTE: at forced screen sizes the view's corner can lie closer to the edge
// than the bevel is wide (--resf 1000 600 at size 20: vx 4, vy 0, s 3), which
// puts rectangles partly off the screen or gives them a negative size. Each
// is clipped to the screen; what is left empty is skipped.
void Bar(int x, int y, int w, int h, int color)
{
    int x0 = std::max(x, 0), y0 = std::max(y, 0);
    int x1 = std::min(x + w, screen.w), y1 = std::min(y + h, screen.h);
    if (w <= 0 || h <= 0 || x1 <= x0 || y1 <= y0)
        return;
    VL_BarScaledCoord(x0, y0, x1 - x0, y1 - y0, color);
}

// The 1-unit bevel round the view, shared by the border and its sides.
void DrawBevel(const ScreenRects& r)
{
    const int s = r.s;
    if (r.vx == 0) {
        Bar(0, r.vy + r.vh, r.vw, s, bordercol - 2);
        return;
    }
    Bar(r.vx - s, r.vy - s, r.vw + s, s, 0);                  // top
    Bar(r.vx, r.vy + r.vh, r.vw + s, s, bordercol - 2);        // bottom
    Bar(r.vx - s, r.vy - s, s, r.vh + s, 0);                  // left
    Bar(r.vx + r.vw, r.vy - s, s, r.vh + 2 * s, bordercol - 2);  // right
    Bar(r.vx - s, r.vy + r.vh, s, s, bordercol - 3);           // bottom-left corner
}

int StatusBarPic()
{
    return hudConfigData[hudconfig].statusBarPic;
}

// The counters in the order the play screen draws them.
void DrawCounters()
{
    DrawFace();
    DrawHealth();
    DrawCoins();
    DrawLevel();
    DrawAmmo();
    DrawKeys();
    DrawWeapon();
    DrawScore();
}

} // namespace

void DrawStatusBorder(byte color)
{
    const ScreenRects r;
    const int W = r.W, H = r.H, s = r.s, sbw = r.sbw;
    Bar(0, 0, W, H - 37 * s, color);
    Bar(0, H - 37 * s, sbw + 8 * s, 36 * s, color);
    Bar(0, H - 2 * s, W, 2 * s, color);
    Bar(W - sbw - 8 * s, H - 37 * s, sbw + 8 * s, 36 * s, color);
    Bar(sbw + 9 * s, H - 3 * s, 97 * s, s, color - 1);
    Bar(sbw + 106 * s, H - 3 * s, 161 * s, s, color - 2);
    Bar(sbw + 267 * s, H - 3 * s, 44 * s, s, color - 3);
    Bar(W - sbw - 9 * s, H - 36 * s, s, 20 * s, color - 2);
    Bar(W - sbw - 9 * s, H - 16 * s, s, 14 * s, color - 3);
}

void DrawPlayBorderEx(bool hudSwitch)
{
    const ScreenRects r;
    const int s = r.s;
    if (bordercol == kDefaultBorder) {
        Bar(0, r.top, r.sbw + 8 * s, kStatusUnits * s, bordercol);
        Bar(r.W - r.sbw - 8 * s, r.top, r.sbw + 8 * s, kStatusUnits * s, bordercol);
    } else {
        DrawStatusBorder(bordercol);
    }
    if (viewheight == r.H)
        return;
    if (!hudSwitch) {
        Bar(0, 0, r.W, r.top, bordercol);
        Bar(r.vx, r.vy, r.vw, r.vh, 0);
    } else {
        Bar(0, r.top, r.W, s, bordercol);
    }
    DrawBevel(r);
}

void DrawPlayBorder()
{
    DrawPlayBorderEx(false);
}

void DrawPlayBorderSides()
{
    if (viewsize > 20)
        return;
    const ScreenRects r;
    const int s = r.s;
    if (r.vx != 0) {
        Bar(0, 0, r.vx - s, r.top, bordercol);
        // The right strip is one unit narrower than the left.
        Bar(r.vx + r.vw + s, 0, r.vx - 2 * s, r.top, bordercol);
    }
    if (r.vy != 0) {
        Bar(0, 0, r.W, r.vy - s, bordercol);
        Bar(0, r.vy + r.vh + s, r.W, r.vy - s, bordercol);
    }
    DrawBevel(r);
}

void DrawPlayScreen(int size)
{
    const ScreenRects r;
    if (size == 22) {
        Bar(0, 0, r.W, 20 * r.s, 0);
        Bar(0, r.H - 20 * r.s, r.W, 20 * r.s, 0);
        return;
    }
    if (size == 21)
        return;
    VWB_DrawPicScaledCoord(r.sbw, r.top, StatusBarPic());
    DrawPlayBorder();
    DrawCounters();
}

void ShowActStatus()
{
    const ScreenRects r;
    const int pic = StatusBarPic();
    const byte* source = grsegs[pic];
    if (!pictable || !source)
        Quit("ShowActStatus: the status bar picture %i is not loaded!", pic);
    const int w = pictable[pic - STARTPICS].width, h = pictable[pic - STARTPICS].height;
    // The outer frame (9 units at either side, 4 at the top, 3 at the bottom) stays.
    VL_MemToScreenScaledCoord(source, w, h, 9, 4, r.sbw + 9 * r.s, r.H - (h - 4) * r.s, w - 18, h - 7);
    ingame = false;
    DrawCounters();
    ingame = true;
}
