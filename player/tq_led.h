// The boss timer: a countdown over the 3D view in slanted seven-segment
// digits, growing and changing colour as time runs out.
#pragma once

#include "engine/tq_types.h"

// One display's geometry in its own units, before the matrix is applied.
struct Led_t {
    float scx, scy;          // top-left of the current character
    float scwidth, scheight; // character size
    float thickness;         // half the stroke width
    float edgeGap;           // gap between segments
    float charGap;           // space between characters
    byte activeEdgeColor, inactiveEdgeColor;
    bool showInactiveEdges;
};

// Draws the timer while gamestate.brassick_timer runs.
void LedDraw();
void LedString(const Led_t* led, const char* str);
// One character at led->scx, led->scy: '0'..'9', ':' or '.'; others draw nothing.
void LedChar(const Led_t* led, char c);
// One segment (a code of two points of the 3x3 grid) in the active or inactive colour.
void LedEdge(const Led_t* led, byte edge, bool active);
// One segment as a polygon with cut corners, through the current matrix.
void LedBar(float x, float y, float w, float h, float thickness, byte color);
