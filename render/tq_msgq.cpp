// The message queues over the 3D view: up to four lines each, kept in the
// game state so that a saved game brings back what was on screen.
#include <algorithm>
#include <cstring>

#include "engine/qe_us.h"
#include "engine/qe_vh.h"
#include "engine/qe_vl.h"
#include "engine/tq_msgs.h"
#include "engine/tq_view.h"
#include "play/tq_gamestate.h"
#include "render/tq_draw.h"

namespace {

constexpr int kLines = 4;
constexpr int kLineHeight = 9;  // virtual units from one line to the next

// A ring slot kept inside the ring even for counters a damaged saved game
// left out of range; for valid counters it is (first + i) % 4.
inline int Slot(const MsgQ_t* q, int i) { return (q->first + i) & (kLines - 1); }
inline int Shown(const MsgQ_t* q) { return std::clamp<int>(q->size, 0, kLines); }

void SetQueue(MsgQId::e id, uint8_t colour, int32_t duration)
{
    MsgQ_t& q = gamestate.msgQs[id];
    MsgQ_ClearMessages(&q);
    q.fontColor = colour;
    q.duration = duration;
}

} // namespace

bool MsgQ_CheckMessageDisplay(const MsgQ_t* q, const char* text, msgnames)
{
    for (int i = 0; i < Shown(q); i++)
        if (std::strncmp(q->strs[Slot(q, i)], text, sizeof q->strs[0]) == 0)
            return true;
    return false;
}

void MsgQ_ClearMessages(MsgQ_t* q)
{
    // The texts stay in the ring, no longer shown.
    if (q->size != 0)
        q->size = q->first = 0;
}

bool MsgQ_GetMessage(MsgQ_t* q, const char* text, msgnames msgname, bool clear)
{
    if (!text && msgname != MSG_LAST)
        text = msgname >= 0 && msgname < MSG_LAST ? msgs[msgname] : nullptr;
    if (clear)
        MsgQ_ClearMessages(q);
    if (!text)
        return false;
    // A repeated line keeps its queue on screen.
    q->ticsPassed = q->duration;
    if (MsgQ_CheckMessageDisplay(q, text, msgname))
        return false;
    if (q->size >= kLines) {
        q->first = Slot(q, 1);
        q->size = kLines - 1;
    }
    char* line = q->strs[Slot(q, q->size)];
    std::strncpy(line, text, sizeof q->strs[0] - 1);
    line[sizeof q->strs[0] - 1] = 0;
    q->size++;
    return true;
}

bool GetMessage(const char* text, msgnames msgname, bool clear, MsgQId::e queue)
{
    return MsgQ_GetMessage(&gamestate.msgQs[queue], text, msgname, clear);
}

void ResetMessages()
{
    SetQueue(MsgQId::endLevel, 69, 0);  // stays until cleared
    SetQueue(MsgQId::normal, 12, 200);
    SetQueue(MsgQId::atm, 69, 200);
}

void MsgQ_Draw(const MsgQ_t* q, int startY)
{
    fontnumber = 0;
    fontcolor = q->fontColor;
    backcolor = 0;
    for (int i = 0; i < Shown(q); i++) {
        PrintY = static_cast<word>(startY + kLineHeight * i);
        US_GamePrint(q->strs[Slot(q, i)]);
    }
}

void DrawMessage()
{
    // Just inside the view's top edge; the view is centred above the status bar.
    unsigned y = 4;
    if (static_cast<int>(screen.h) != viewheight)
        y = ((static_cast<unsigned>(screen.h) - STATUSLINES * scaleFactor - static_cast<unsigned>(viewheight)) / 2 +
             2) /
            scaleFactor;
    for (MsgQId::e id : {MsgQId::endLevel, MsgQId::normal, MsgQId::atm}) {
        MsgQ_t& q = gamestate.msgQs[id];
        if (q.duration != 0 && q.ticsPassed <= 0) {
            MsgQ_ClearMessages(&q);
            continue;
        }
        MsgQ_Draw(&q, static_cast<int>(y));
        y += kLineHeight * Shown(&q);
        if (q.duration > 0)
            q.ticsPassed -= tics;
    }
}
