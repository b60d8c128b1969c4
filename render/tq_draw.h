// The frame of the 3D view: frame timing in 70 Hz tics, the view variables of
// the camera and the projections other parts use, and ThreeDRefresh, which
// composes and shows one frame. Also the message queues of the play view.
#pragma once

#include <cstddef>

#include "engine/tq_msgnames.h"
#include "engine/tq_types.h"
#include "render/tq_vbuf.h"

struct objstruct;
namespace vxlib {
struct Model;
}

// ---- Frame timing ----------------------------------------------------------

// Tics elapsed in this frame (1..10), set by CalcTics.
extern int tics;
// Tic-rate setting in tics per 100 ms, 0 for the default; saved first in every
// saved game and set by nothing else, so it stays 0.
extern int32_t brakticrate;

// 14 with automatic play, else brakticrate when set, else 7.
int GetBrakTicRate();
// Restarts the tic clock so that a pause does not count as game time.
void ResetTicClock();
// Sets `tics` for this frame and advances lasttimecount; idle time goes to
// lightmap refinement, and what is left of it is slept.
void CalcTics();
// Rescales the running durations of objects, doors and statics to a new time scale.
void ScaleTime(int ticscale);

namespace ticseam {
// The lightmap refinement CalcTics hands its time budgets to (LT_CacheSurfs
// in the game); tests put a recorder here. nullptr restores LT_CacheSurfs.
using Refine = int (*)(int ms);
void SetRefine(Refine refine);
} // namespace ticseam

// ---- View set-up -----------------------------------------------------------

extern int16_t viewangle, midangle;  // fine angle of the camera object
extern fixed viewsin, viewcos;
extern fixed viewx, viewy;           // the view point, focallength behind the camera object
extern int16_t focaltx, focalty;     // tile of the view point
extern int16_t viewtx, viewty;       // tile of the camera object

// Frame counter, toggled by a debug key.
extern bool fpscounter;
extern int fps;

// The view variables from camobj and focallength.
void CalcViewVariables();
// Projects an object: transx, transy, viewx and viewheight (0 when too near).
void TransformActor(objstruct* ob);
// Projects the centre of a tile; true when it lies less than one tile ahead
// and within half a tile to either side.
bool TransformTile(int tx, int ty, short* dispx, short* dispheight);
// Which of a sprite's eight directional frames faces the camera (0..7).
int CalcRotate(objstruct* ob);

// The view buffer of the frame being drawn; empty outside ThreeDRefresh.
extern VBuf_t vbuf;

// Renders one frame of the 3D view and shows it.
void ThreeDRefresh();
// One object the debug preview found; the record keeps the layout of the
// renderer's sprite list, of which the preview fills shapenum and tile.
struct visobj_t {
    fixed x, y;
    int16_t viewx;
    int16_t viewheight;
    int16_t shapenum;
    int16_t flags;
    fixed heightoff;
    byte blend;
    fixed scalefactor;
    byte transsprite;
    byte drawpri;
    const vxlib::Model* modelPtr;
    int angle;
    int tile;  // the map code the object came from
};
constexpr int MAXVISABLE = 2500;
extern visobj_t vislist[MAXVISABLE];
extern visobj_t* visptr;  // one past the last record filled

// Debug preview: names, on the message queue, the last object on the tile
// in front of the player.
void PreviewScaleds();
// The preview toggle of the debug keys.
extern int previewmode;

// ---- Weapon overlay --------------------------------------------------------

// The player's weapon over the view (or the flown drone's camera frame), and
// the demo sign while a demo records or plays.
void DrawPlayerWeapon();
// The status bar over the full-screen view while Tab is held.
void HUD_CheckSwitch();
// Draws sprite `shapenum` `height` pixels high and wide, centred on view
// column `xcenter` and the view's middle row, moved down by
// `upperedge_offset`, clipped to the view, at the light of the player's
// place. A height of 0 or less draws nothing.
void SimpleScaleShape(int xcenter, int shapenum, int height, int upperedge_offset);
// The shape to show for a weapon shape: the fire bow flickers, the drone bow
// blinks. Unless `queryOnly`, advances or restarts the flicker's timer.
int AnimateShockerWeapon(int shapenum, bool queryOnly);
// A height scaled by the camera's height offset.
int WallMidY(int ywcount, int bot);

namespace overlayseam {
// Where the overlay reads the player's light level: LT_GetShadePlayer in the
// game, a fixed level in tests. nullptr restores LT_GetShadePlayer.
using ShadeFn = int (*)(int objIndex);
void SetPlayerShade(ShadeFn fn);
} // namespace overlayseam

// ---- Message queues --------------------------------------------------------

// Empties the three queues and sets their colours and durations.
void ResetMessages();


namespace MsgQId {
enum e : int32_t { endLevel, normal, atm, max };
}

// One message queue; kept in the game state, 536 bytes little-endian.
struct MsgQ_t {
    char strs[4][128];
    int32_t first;
    int32_t size;
    uint8_t fontColor;
    int32_t duration;
    int32_t ticsPassed;
    bool centreY;
};
static_assert(sizeof(MsgQ_t) == 536, "saved games store the queue's layout");
static_assert(offsetof(MsgQ_t, first) == 512 && offsetof(MsgQ_t, fontColor) == 520 &&
                  offsetof(MsgQ_t, duration) == 524 && offsetof(MsgQ_t, centreY) == 532,
              "saved games store the queue's layout");

// Posts a line on one queue (the text of message `msgname` when `text` is
// null); restarts the queue's countdown. False when nothing was added: the
// line is already shown, or there is no such message.
bool GetMessage(const char* text, msgnames msgname, bool clear, MsgQId::e queue);
// Draws the queues over the view, stacked, and counts their time down.
void DrawMessage();

bool MsgQ_GetMessage(MsgQ_t* q, const char* text, msgnames msgname, bool clear);
void MsgQ_ClearMessages(MsgQ_t* q);
// The queue shows exactly this line.
bool MsgQ_CheckMessageDisplay(const MsgQ_t* q, const char* text, msgnames msgname);
// Prints the queue's lines from `startY` down, 9 units apart.
void MsgQ_Draw(const MsgQ_t* q, int startY);

// Floor texture scrolling; texture 0 switches it off.
void SetFloorTexScroll(int floorTexture, int secondsPerTile, int du, int dv);
// Floor texture scrolling, once per frame.
void UpdateFloorTexScroll();
