// The frame of the 3D view: frame timing in 70 Hz tics, the view variables of
// the camera and the projections other parts use, and ThreeDRefresh, which
// composes and shows one frame. Also the message queues of the play view.
#pragma once

#include "engine/tq_msgnames.h"
#include "engine/tq_types.h"
#include "render/tq_vbuf.h"

struct objstruct;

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
// Debug preview of the objects in front of the player.
void PreviewScaleds();
// The preview toggle of the debug keys.
extern int previewmode;

// The player's weapon over the view, and the status bar while Tab is held.
void DrawPlayerWeapon();
void HUD_CheckSwitch();

// ---- Message queues --------------------------------------------------------

// Empties the on-screen message queues.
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

// Posts a message; false when that message is already on display.
bool GetMessage(const char* text, msgnames msgname, bool clear, MsgQId::e queue);
// Draws the message queues over the view.
void DrawMessage();

// Floor texture scrolling; texture 0 switches it off.
void SetFloorTexScroll(int floorTexture, int secondsPerTile, int du, int dv);
// Floor texture scrolling, once per frame; the sky boxes of a level.
void UpdateFloorTexScroll();
void LoadSkyBox(int segment);
