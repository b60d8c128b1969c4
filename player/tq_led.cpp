/*
 * Turns the running timer into text and draws it over the view as slanted seven-segment digits.
 * LedDraw picks size, place and colour from the seconds left, sets up the matrix and passes the
 * text down: string to characters, character to segment codes, code to rectangle, rectangle to
 * filled polygon. These steps work in units of one character cell until LedBar applies the matrix
 * to get pixels, so the matrix must be in place before LedString is called.
 */
#include "player/tq_led.h"

#include <cstdio>

#include "engine/qe_vl.h"
#include "engine/tq_quit.h"
#include "engine/tq_view.h"
#include "play/tq_gamestate.h"
#include "render/tq_draw.h"
#include "render/tq_polygon.h"

namespace {

// The cell is 1 by 1 at the origin, so LedDraw's scale factors give the character size as a
// fraction of the view. Strokes are 2 * 0.075 = 0.15 thick. LedDraw replaces both colours.
const Led_t kDisplay = {0, 0, 1, 1, 0.075f, 0.03f, 0.06f, 101, 101, false};

// Segment codes name two points of a 3x3 grid numbered row by row; equal
// digits are a dot. Each list ends with 0.
const byte LedCharEdges[12][8] = {
    {0x03, 0x36, 0x02, 0x25, 0x58, 0x68, 0},        // 0
    {0x25, 0x58, 0},                                // 1
    {0x02, 0x25, 0x35, 0x36, 0x68, 0},              // 2
    {0x02, 0x25, 0x35, 0x58, 0x68, 0},              // 3
    {0x03, 0x25, 0x35, 0x58, 0},                    // 4
    {0x02, 0x03, 0x35, 0x58, 0x68, 0},              // 5
    {0x02, 0x03, 0x36, 0x68, 0x35, 0x58, 0},        // 6
    {0x02, 0x25, 0x58, 0},                          // 7
    {0x02, 0x35, 0x68, 0x03, 0x36, 0x25, 0x58, 0},  // 8
    {0x02, 0x03, 0x35, 0x25, 0x58, 0x68, 0},        // 9
    {0x11, 0x77, 0},                                // :
    {0x88, 0},                                      // .
};

int CharIndex(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c == ':')
        return 10;
    if (c == '.')
        return 11;
    return -1;
}

} // namespace

void LedDraw()
{
    const int32_t timer = gamestate.brassick_timer;
    if (timer == 0)
        return;
    // Widened before multiplying so that a large timer cannot overflow. An ms of 12345 gives s =
    // 12 and hundredths = 34, shown as 0:12.34.
    const long long ms = static_cast<long long>(timer) * 100 / GetBrakTicRate();
    const long long hundredths = (ms / 10) % 100, s = ms / 1000;
    char text[32];
    std::snprintf(text, sizeof text, "%lld:%02lld.%02lld", s / 60, s % 60, hundredths);

    // Seven characters span 6 * 1.06 + 1 = 7.36 cells. At 0.1 that is 0.736 of the view width, at
    // 0.05 only 0.368, so tx grows as the text shrinks to keep it near the middle.
    float sx = 0.1f, sy = 0.3f, tx = 0.15f;
    const float ty = 0.05f;
    byte color = 101;
    if (s >= 30) {
        sx *= 0.5f;
        sy *= 0.5f;
        tx = 0.3f;
    } else if (s >= 10) {
        color = 60;
        sx *= 0.7f;
        sy *= 0.7f;
        tx = 0.225f;
    } else {
        color = 35;
    }
    Led_t led = kDisplay;
    led.activeEdgeColor = led.inactiveEdgeColor = color;

    Math_PushMatrix();
    // NOTE: the view buffer starts at the view's corner, so the place is the
    // view's fractions alone, without the view's position on the screen.
    Math_TranslateMatrix(viewwidth * tx, viewheight * ty);
    Math_ScaleMatrix(viewwidth * sx, viewheight * sy);
    Math_ShearMatrix(-0.35f, 0);  // the digits lean
    LedString(&led, text);
    Math_PopMatrix();
}

void LedString(const Led_t* led, const char* str)
{
    // Moves a copy, so the caller's position stays put. An unknown character draws nothing but
    // still takes up its cell.
    Led_t cursor = *led;
    for (; *str; str++) {
        LedChar(&cursor, *str);
        cursor.scx += cursor.scwidth + cursor.charGap;
    }
}

void LedChar(const Led_t* led, char c)
{
    const int index = CharIndex(c);
    if (index < 0)
        return;
    for (const byte* code = LedCharEdges[index]; *code; code++)
        LedEdge(led, *code, true);
}

void LedEdge(const Led_t* led, byte edge, bool active)
{
    const float x0 = led->scx, y0 = led->scy, W = led->scwidth, H = led->scheight;
    const float t = led->thickness, g = led->edgeGap;
    float x, y, w, h;
    // Segments stop edgeGap short of the centre lines of those they meet. With H = 1, code 0x03
    // runs from 0.105 to 0.47, between centre lines at 0.075 and 0.5.
    switch (edge) {
    case 0x02: x = x0 + t + g; y = y0; w = W - 2 * (t + g); h = 2 * t; break;
    case 0x03: x = x0; y = y0 + t + g; w = 2 * t; h = H / 2 - t - 2 * g; break;
    case 0x25: x = x0 + W - 2 * t; y = y0 + t + g; w = 2 * t; h = H / 2 - t - 2 * g; break;
    case 0x35: x = x0 + t + g; y = y0 + H / 2 - t; w = W - 2 * (t + g); h = 2 * t; break;
    case 0x36: x = x0; y = y0 + H / 2 + g; w = 2 * t; h = H / 2 - t - 2 * g; break;
    case 0x58: x = x0 + W - 2 * t; y = y0 + H / 2 + g; w = 2 * t; h = H / 2 - t - 2 * g; break;
    case 0x68: x = x0 + t + g; y = y0 + H - 2 * t; w = W - 2 * (t + g); h = 2 * t; break;
    case 0x11: x = x0 + W / 2 - t; y = (y0 + H / 2 + t) / 2 - t; w = 2 * t; h = 2 * t; break;
    case 0x77: x = x0 + W / 2 - t; y = (y0 + H / 2 + H - t) / 2 - t; w = 2 * t; h = 2 * t; break;
    case 0x88: x = x0 + W / 2 - t; y = y0 + H - 2 * t; w = 2 * t; h = 2 * t; break;
    default: return;  // no character uses another code
    }
    LedBar(x, y, w, h, t, active ? led->activeEdgeColor : led->inactiveEdgeColor);
}

void LedBar(float x, float y, float w, float h, float thickness, byte color)
{
    if (x < 0 || y < 0 || x + w > screen.w || y + h > screen.h)
        Quit("VL_BarScaledCoord: Destination rectangle out of bounds!");
    const float t = thickness;
    // Corners cut by t: a segment 2t thick comes out pointed at both ends.
    const float corners[8][2] = {{x, y + t},         {x + t, y},         {x + w - t, y}, {x + w, y + t},
                                 {x + w, y + h - t}, {x + w - t, y + h}, {x + t, y + h}, {x, y + h - t}};
    // For a dot, w and h are both 2t, so the corners coincide in pairs and the shape is a diamond.
    PolyPoint points[8];
    for (int i = 0; i < 8; i++) {
        // The third coordinate of 1 lets the translation act; adding 0.5 before the cast rounds to
        // the nearest pixel.
        const vec3f_t p = Math_MatrixMultPoint(vec3f(corners[i][0], corners[i][1], 1));
        points[i] = PolyPoint{static_cast<int>(p.v[0] + 0.5f), static_cast<int>(p.v[1] + 0.5f)};
    }
    FillConvexPolygonEx(8, points, color);
}
