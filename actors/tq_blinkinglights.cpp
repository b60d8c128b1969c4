// Failing power: dark or dim, a fade back to full light, then a rest.
#include "actors/tq_blinkinglights.h"

#include <cstring>

#include "actors/tq_statetable.h"
#include "engine/tq_sprites.h"
#include "engine/qe_rnd.h"
#include "lighting/lt_world.h"
#include "play/tq_extrastate.h"
#include "play/tq_game.h"
#include "render/tq_draw.h"
#include "render/tq_vbuf.h"

namespace BlinkingLights {

namespace StateId = ::StateId::BlinkingLights;

// kept: the first pattern and s_pattern3_5 are never entered; they hold
// their places so the later states keep their numbers.
#define BLINKING_STATES(X)                                                         \
    X(s_idle, 0, SPR_DEMO, 60, nullptr, selectPattern, s_idle, 0)                  \
    X(s_pattern1_1, 0, SPR_DEMO, 10, nullptr, dark, s_pattern1_2, 0)               \
    X(s_pattern1_2, 0, SPR_DEMO, 16, nullptr, bright, s_idle, 0)                   \
    X(s_pattern2_1, 0, SPR_DEMO, 10, nullptr, dark, s_pattern2_2, 0)               \
    X(s_pattern2_2, 0, SPR_DEMO, 40, nullptr, nullptr, s_pattern2_3, 0)            \
    X(s_pattern2_3, 0, SPR_DEMO, 0, risebrightfast, nullptr, s_pattern2_3, 0)      \
    X(s_pattern2_4, 0, SPR_DEMO, 20, nullptr, bright, s_idle, 0)                   \
    X(s_pattern3_1, 0, SPR_DEMO, 10, nullptr, dim, s_pattern3_2, 0)                \
    X(s_pattern3_2, 0, SPR_DEMO, 40, nullptr, nullptr, s_pattern3_3, 0)            \
    X(s_pattern3_3, 0, SPR_DEMO, 0, risebright, nullptr, s_pattern3_3, 0)          \
    X(s_pattern3_4, 0, SPR_DEMO, 10, nullptr, nullptr, s_idle, 0)                  \
    X(s_pattern3_5, 0, SPR_DEMO, 12, nullptr, nullptr, s_idle, 0)                  \
    X(s_delay1, 0, SPR_DEMO, 160, nullptr, nullptr, s_idle, 0)                     \
    X(s_delay2, 0, SPR_DEMO, 200, nullptr, nullptr, s_idle, 0)                     \
    X(s_delay3, 0, SPR_DEMO, 120, nullptr, nullptr, s_idle, 0)

// Row order is part of the logic: transition leaves a fade by adding 1 to the state's id, so
// s_pattern2_4 must directly follow s_pattern2_3, and s_pattern3_4 must follow s_pattern3_3.
// IsControllerState also relies on s_idle being first and s_delay3 last.
STATE_TABLE(BLINKING_STATES)

statetype* const s_patterns[8] = {&s_pattern2_1, &s_pattern3_1, &s_delay1, &s_delay2,
                                  &s_delay3,     &s_delay1,     &s_delay2, &s_delay3};

int curMaxShade = -1;
byte shadeScale[256];
byte shadeTable[256][256];

namespace {

constexpr int kPatterns = 8;

bool IsControllerState(const statetype* s)
{
    return s && s->id >= StateId::s_idle && s->id <= StateId::s_delay3;
}

// A flicker lasts 99 tics or less; a rest at least 100.
bool IsFlicker(int num)
{
    // Only the pattern's first state is measured: 10 tics for both flickers, against 120, 160 or
    // 200 for the rests.
    return s_patterns[num]->tictime <= 99;
}

} // namespace

bool enabled()
{
    return (GetFeatureFlags() & 0x100) != 0;
}

double& intensity()
{
    return esWorld.blinkingLights.intensity;
}

// One controller a level: the set-up asks for it on every level, so a 538
// on the map adds none.
void spawnObject()
{
    // The walk starts at the player and checks class and state together, since other inert objects
    // may share the class.
    for (const objstruct* ob = player; ob; ob = ob->next)
        if (ob->obclass == inertobj && IsControllerState(ob->state))
            return;
    GetNewActor();
    newobj->state = &s_idle;
    newobj->dir = nodir;
    newobj->obclass = inertobj;
    newobj->flags |= FL_NEVERMARK;
    newobj->active = ac_yes;
    // The first wait is 1 to 60 tics; a draw of 130 gives 130 % 60 + 1 = 11.
    newobj->ticcount = int16_t(US_RndT() % 60 + 1);
}

void selectPattern(objstruct* ob)
{
    // After a flicker, a draw that lands on another flicker moves forward to the first rest, so
    // two flickers never run back to back. Draws 0 and 1 then both end at index 2, s_delay1. The
    // loop ends because the table holds entries of 100 tics or more.
    int num = US_RndTRange(0, kPatterns - 1);
    const int last = esWorld.blinkingLights.lastPatternNum;
    // A damaged saved game's choice counts as none.
    if (last >= 0 && last < kPatterns && IsFlicker(last))
        while (s_patterns[num]->tictime < 100)
            num = (num + 1) % kPatterns;
    esWorld.blinkingLights.lastPatternNum = num;
    NewState(ob, s_patterns[num]);
}

void bright(objstruct*) { intensity() = brightLevel; }
void dim(objstruct*) { intensity() = dimLevel; }
void dark(objstruct*) { intensity() = darkLevel; }
void risebrightfast(objstruct* ob) { transition(ob, 1.5, 0, brightLevel); }
void risebright(objstruct* ob) { transition(ob, 0.5, 0, brightLevel); }

void transition(objstruct* ob, double vel, double lowerLim, double upperLim)
{
    double& i = intensity();
    // The inner quotient is the elapsed time in milliseconds. From dark, 0.15, the fast rise at
    // 1.5 a second needs about 0.57 seconds; from dim, 0.4, the slow one at 0.5 needs 1.2.
    i += ((tics * 100) / GetBrakTicRate()) / 1000.0 * vel;
    // The tests are strict, so an intensity exactly on the limit stays in the fade until a later
    // frame carries it past.
    if (i < lowerLim || i > upperLim) {
        i = i < lowerLim ? lowerLim : upperLim;
        // The fade states name themselves as next, so stepping by id is their way out.
        NewState(ob, GetStatePtr(ob->state->id + 1));
    }
}

void updateMaxShade()
{
    const int m = lighting::shade_rconst(intensity());
    // A rebuild copies 64 KB, so an unchanged shade returns early. The initial -1 matches no real
    // shade, which forces the first build.
    if (m == curMaxShade)
        return;
    curMaxShade = m;
    for (int s = 0; s < 256; ++s) {
        // Integer scaling: with m at 102, shade 200 becomes 80, while m at 255 leaves each shade
        // as it was.
        shadeScale[s] = byte(s * m / 255);
        std::memcpy(shadeTable[s], VBufLightTable[s * m / 255], sizeof shadeTable[s]);
    }
}

const byte* getShadeScale()
{
    // Refreshing here means callers need no update call of their own, but the buffer is shared and
    // a later rebuild overwrites it.
    updateMaxShade();
    return shadeScale;
}

byte* getShadeTable()
{
    updateMaxShade();
    // The table is handed out flat: entry c of shade s is at s * 256 + c.
    return &shadeTable[0][0];
}

} // namespace BlinkingLights
