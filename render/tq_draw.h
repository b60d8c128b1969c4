// Shade tables, frame timing and the message queues of the play view.
#pragma once

#include <cstdint>

#include "engine/tq_types.h"

// Builds the shade tables once, first thing at start-up.
void VBufInitTables();
// Empties the on-screen message queues.
void ResetMessages();

// The view of this frame, set by CalcViewVariables: the view point behind the
// camera object and the sine and cosine of its angle.
extern fixed viewx, viewy, viewsin, viewcos;

// Tics elapsed in this frame (1..10), set by CalcTics.
extern int tics;

// PLACEHOLDER: the messages file's numbering; MSG_LAST means "no entry".
enum msgnames : int { MSG_LAST = 66 };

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

// Which shade table is in use; saved with the game state.
namespace LightTableId {
enum e : int32_t { normal = 0, greenGas = 2 };
}

// Floor texture scrolling; texture 0 switches it off.
void SetFloorTexScroll(int floorTexture, int secondsPerTile, int du, int dv);
