// The flickering power of a level: one controller object runs the flicker,
// the intensity lives in the extra level state, and the faces' lightmaps
// darken through a shade scale and table made from it.
#pragma once

#include "actors/tq_act2.h"

namespace BlinkingLights {

constexpr double brightLevel = 1.0, dimLevel = 0.4, darkLevel = 0.15;

extern statetype s_idle, s_pattern1_1, s_pattern1_2, s_pattern2_1, s_pattern2_2, s_pattern2_3, s_pattern2_4,
    s_pattern3_1, s_pattern3_2, s_pattern3_3, s_pattern3_4, s_pattern3_5, s_delay1, s_delay2, s_delay3;
// The choices of selectPattern: two flickers and the rests, twice each.
extern statetype* const s_patterns[8];

// The shade full light is scaled to; -1 before the first use.
extern int curMaxShade;
extern byte shadeScale[256];
extern byte shadeTable[256][256];

double& intensity();
void selectPattern(objstruct* ob);
void bright(objstruct* ob);
void dim(objstruct* ob);
void dark(objstruct* ob);
void risebrightfast(objstruct* ob);
void risebright(objstruct* ob);
// Fades the intensity by `vel` a second; past a limit it is clamped and the
// controller steps to the next state.
void transition(objstruct* ob, double vel, double lowerLim, double upperLim);
// Rebuilds the scale and table when the intensity's shade changed.
void updateMaxShade();

} // namespace BlinkingLights
