/*
 * Turns a view size into a rectangle on the screen, derives the projection and the column angles
 * from it, and fills the trigonometric and wall page tables. NewViewSize goes through SetViewSize,
 * which stores viewrect before calling CalcProjection; that order matters because the projection
 * reads viewwidth, an alias of a viewrect field. ShowViewSize only borrows viewrect for a preview.
 */
#include "engine/tq_view.h"

#include <cmath>

#include "engine/qe_vl.h"
#include "engine/tq_quit.h"
#include "actors/tq_act2.h"
#include "play/tq_game.h"
#include "play/tq_gamestate.h"
#include "play/tq_state.h"

int viewsize = 0;
ViewRect viewrect = {};

fixed focallength = 0;
fixed scale = 0;
int32_t heightnumerator = 0;
short* pixelangle = nullptr;
int* wallheight = nullptr;

int32_t finetangent[FINEANGLES / 4];
fixed sintable[ANGLES + ANGLES / 4];
// cos(a) is sin(a + 90), so the cosines are the sine table read a quarter turn on. The extra
// quarter of entries keeps costable[359], which is sintable[449], inside the array.
fixed* const costable = sintable + ANGLES / 4;
fixed finesintable[FINEANGLES + FINEANGLES / 4];
fixed* const finecostable = finesintable + FINEANGLES / 4;

word horizwall[MAXWALLCODES];
word vertwall[MAXWALLCODES];

namespace {

constexpr int VIEWGLOBAL = 0x10000;
constexpr float RADTOINT = 572.9578f;  // FINEANGLES / 2 / pi

// Fills a sine table of a quarter of `quadrant` steps, mirrored into the other
// quadrants. NOTE: the angle accumulates in single precision on purpose; the
// tables' last bits depend on it.
void BuildSines(fixed* table, int quadrant, float step)
{
    float angle = 0;
    for (int i = 0; i < quadrant; i++) {
        fixed v = static_cast<fixed>(65536.0 * std::sin(static_cast<double>(angle)));
        table[i] = v;
        table[2 * quadrant - i] = v;
        table[4 * quadrant + i] = v;
        table[2 * quadrant + i] = -v;
        table[4 * quadrant - i] = -v;
        angle += step;
    }
    // The loop leaves out the two peaks, entries 90 and 270 when quadrant is 90.
    table[quadrant] = 65536;
    table[3 * quadrant] = -65536;
}

// The view rectangle of a size chosen by the player.
void ViewSizeRect(int size, unsigned& width, unsigned& height)
{
    if (size == 21) {
        width = screen.w;
        height = screen.h;
    } else if (size == 20) {
        width = screen.w;
        height = screen.h - STATUSLINES * scaleFactor;
    } else {
        width = static_cast<unsigned>(size * 16 * screen.w / 320);
        height = static_cast<unsigned>(size * 16 * screen.h / 400);  // size * 16 * 0.5 * h / 200
    }
}

// A rectangle of a rounded size at a place, and what follows from its width.
ViewRect MakeViewRect(unsigned width, unsigned height, int screenx, int screeny)
{
    ViewRect r;
    // Rounds down: a width of 1366 becomes 1360, with centerx 679 and shootdelta 136.
    r.width = static_cast<int>(width & ~15u);
    r.height = static_cast<int>(height & ~1u);
    r.centerx = r.width / 2 - 1;
    r.shootdelta = r.width / 10;
    r.screenx = screenx;
    r.screeny = screeny;
    return r;
}

// Sets the rectangle and what follows from its size, without the projection.
void SetViewRect(unsigned width, unsigned height)
{
    // A width beyond the screen would run past the per-column tables.
    if (width > static_cast<unsigned>(screen.w))
        width = screen.w;
    if (height > static_cast<unsigned>(screen.h))
        height = screen.h;
    viewrect = MakeViewRect(width, height, 0, 0);
    // A view as high as the screen keeps its corner at 0, 0. A lower one is centred in the area
    // above the status bar: 160x80 on a 320x200 screen at scaleFactor 1 lands at 80, 40.
    if (viewheight != screen.h) {
        viewscreenx = (screen.w - viewwidth) / 2;
        viewscreeny = (screen.h - STATUSLINES * static_cast<int>(scaleFactor) - viewheight) / 2;
    }
}

} // namespace

void BuildTables()
{
    for (int i = 0; i < FINEANGLES / 8; i++) {
        // The half step keeps t above 0 for the division below, which fills the upper half of the
        // table from tan(90 - a) = 1 / tan(a).
        double t = std::tan((i + 0.5) / 572.9578);
        finetangent[i] = static_cast<int32_t>(t * 65536);
        finetangent[FINEANGLES / 4 - 1 - i] = static_cast<int32_t>(65536 / t);
    }
    BuildSines(sintable, ANGLES / 4, 0.017453292f);
    BuildSines(finesintable, FINEANGLES / 4, 0.0017453292f);
}

void SetupWalls()
{
    horizwall[0] = vertwall[0] = 0;
    for (int code = 1; code < MAXWALLCODES; code++) {
        // Code 1 gets pages 0 and 1, code 128 gets 254 and 255.
        horizwall[code] = static_cast<word>(2 * (code - 1));
        vertwall[code] = static_cast<word>(2 * (code - 1) + 1);
    }
}

void CalcProjection(int32_t focal)
{
    VX_ASSERT(pixelangle);
    focallength = focal;
    const double facedist = focal + MINDIST;
    const int halfview = viewwidth / 2;

    // For focal 0x5700 and a width of 320 this is 160 * 44800 / 32768, cut to 218; heightnumerator
    // is then 218 * 1024 = 223232.
    scale = static_cast<fixed>(halfview * facedist / (VIEWGLOBAL / 2));
    // Shift left then right in 32 bits, as the stored numbers expect.
    heightnumerator = static_cast<int32_t>(static_cast<uint32_t>(scale) << 16) >> 6;

    // Works outward from the two middle columns, which both get 0. At width 320 and focal 0x5700
    // the outermost pair gets 360 and -360.
    for (int i = 0; i < halfview; i++) {
        double t = (i * VIEWGLOBAL / viewwidth) / facedist;
        float angle = static_cast<float>(std::atan(t));
        short a = static_cast<short>(angle * RADTOINT);
        pixelangle[halfview - 1 - i] = a;
        pixelangle[halfview + i] = static_cast<short>(-a);
    }
}

bool SetViewSize(unsigned width, unsigned height)
{
    SetViewRect(width, height);
    CalcProjection(0x5700);
    return true;
}

void NewViewSize(int size)
{
    viewsize = size;
    unsigned width, height;
    ViewSizeRect(size, width, height);
    SetViewSize(width, height);
}

void ShowViewSize(int size)
{
    if (size == 21) {
        VL_BarScaledCoord(0, 0, screen.w, screen.h, 0);
        return;
    }
    // The projection is not recalculated, so the column angles still fit the rectangle put back at
    // the end.
    const ViewRect current = viewrect;
    unsigned width, height;
    ViewSizeRect(size, width, height);
    SetViewRect(width, height);
    DrawPlayBorder();
    viewrect = current;
}

void SetCinematicView()
{
    // Call this once on entering the view: a second call would store 22 as the old size.
    gamestate.oldviewsize = viewsize;
    viewsize = 22;
    const unsigned width = screen.w, height = screen.h - STATUSLINES * scaleFactor;
    // Half the status bar's height is left free above the view and half below.
    viewrect = MakeViewRect(width, height, (screen.w - static_cast<int>(width & ~15u)) / 2,
                            STATUSLINES / 2 * static_cast<int>(scaleFactor));
    CalcProjection(0x5700);
    DrawPlayScreen(viewsize);
    if (!player)
        return;
    // ob->next is read after NewState, so NewState must leave the object linked.
    for (objtype* ob = player->next; ob; ob = ob->next)
        if (Object_ClassInfo(ob)->cinematicViewRemoves)
            NewState(ob, &s_removeobj);
}
