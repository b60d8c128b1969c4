/*
 * Lays out text in a window and runs a one-line text editor, both in 320x200 coordinates. The
 * window printers share one window rectangle and one print position, so what a call draws depends
 * on the window set and the text printed before it. Text is measured and drawn through two
 * function pointers, with px and py carrying the position to the draw routine. The line editor
 * loops over drawing, reading pad and keyboard, and changing a private copy of the text, which
 * reaches the caller's buffer only when the player accepts it.
 */
#include "engine/qe_us.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "engine/qe_clock.h"
#include "engine/qe_in.h"
#include "engine/qe_rnd.h"
#include "engine/qe_vh.h"
#include "engine/qe_vl.h"
#include "engine/tq_view.h"
#include "menus/tq_menu.h"

// Until a screen sets its own window, the window is the whole 320x200 layout, so centring works
// from the start.
word WindowX = 0, WindowY = 0, WindowW = 320, WindowH = 200;
word PrintX = 0, PrintY = 0;
char str[80];
// All printing and line input here goes through this pair. Replace both together, since positions
// are worked out from the measured size and must match what is drawn.
void (*USL_MeasureString)(const char*, word*, word*) = VW_MeasurePropString;
void (*USL_DrawString)(const char*) = VWB_DrawPropString;

namespace {

// Keeps a second US_Startup from seeding the random table again.
bool US_Started = false;

// The pad alphabet, blank first.
constexpr char RotationChars[] = " ABCDEFGHIJKLMNOPQRSTUVWXYZ.,-!?0123456789";
// The terminating zero is not part of the alphabet: 43 bytes less 1 leaves 42 characters.
constexpr int NumRotationChars = sizeof RotationChars - 1;

// The longest line the editor keeps, whatever the caller allows.
constexpr size_t MaxLineChars = 127;

// Pad timing, in tics: a held direction repeats after RepeatDelay, then
// every RepeatRate; buttons wait ButtonDelay between presses.
constexpr uint32_t RepeatDelay = 17;
constexpr uint32_t RepeatRate = 8;
constexpr uint32_t ButtonDelay = 17;
constexpr uint32_t CursorBlink = 35;

// Scales the clock by 7/100, so 1000 clock ticks become 70 tics. The delays above are counted in
// these tics.
inline uint32_t NowTic()
{
    return Clock_GetTicks() * 7 / 100;
}

// Measures and draws `text` at (x, y), leaving px, py where the draw left them.
void DrawAt(const std::string& text, int x, int y)
{
    px = x;
    py = y;
    USL_DrawString(text.c_str());
}

void Measure(const std::string& text, word& w, word& h)
{
    USL_MeasureString(text.c_str(), &w, &h);
}

// A bar in 320x200 space, cut to the screen (line input may run to the edge).
void ClippedBar(int x, int y, int w, int h, int color)
{
    x = std::max(x, 0);
    y = std::max(y, 0);
    w = std::min(w, 320 - x);
    h = std::min(h, 200 - y);
    // A bar wholly off the screen ends with a width or height of zero or less and is dropped. At x
    // = 318 a width of 10 becomes 2.
    if (w > 0 && h > 0)
        VWB_Bar(x, y, w, h, color);
}

} // namespace

void US_Startup()
{
    if (US_Started)
        return;
    US_InitRndT(1);
    US_Started = true;
}

// Only clears the flag, so the next US_Startup seeds the random table again.
void US_Shutdown()
{
    US_Started = false;
}

// ---- printing ----

void US_Print(const char* text)
{
    const char* s = text;
    for (;;) {
        const char* end = std::strchr(s, '\n');
        std::string piece = end ? std::string(s, end) : std::string(s);
        word w, h;
        Measure(piece, w, h);
        DrawAt(piece, PrintX, PrintY);
        if (!end) {
            // Uses the measured width rather than px, so the print position does not depend on how
            // the draw routine moves px.
            PrintX = static_cast<word>(PrintX + w);
            return;
        }
        PrintX = WindowX;
        PrintY = static_cast<word>(PrintY + h);
        s = end + 1;
    }
}

void US_PrintSigned(long value)
{
    // Room for a 64-bit long: 20 characters with the sign, plus the terminator.
    char text[24];
    std::snprintf(text, sizeof text, "%ld", value);
    US_Print(text);
}

void US_PrintUnsigned(unsigned long value)
{
    char text[24];
    std::snprintf(text, sizeof text, "%lu", value);
    US_Print(text);
}

// Centres the text as one block without splitting at newlines. The print position stays as it was.
// Text 100 wide in a 320 box starts 110 from its left edge; text wider than the box starts left of
// it, as the difference turns negative.
void USL_PrintInCenter(const char* text, int x, int y, int w, int h)
{
    word tw, th;
    USL_MeasureString(text, &tw, &th);
    px = x + (w - tw) / 2;
    py = y + (h - th) / 2;
    USL_DrawString(text);
}

void US_PrintCentered(const char* text)
{
    USL_PrintInCenter(text, WindowX, WindowY, WindowW, WindowH);
}

void US_CPrintLine(const char* text)
{
    word w, h;
    USL_MeasureString(text, &w, &h);
    // A line wider than the window starts at its left edge.
    px = WindowX + std::max(0, (WindowW - w) / 2);
    py = PrintY;
    USL_DrawString(text);
    PrintY = static_cast<word>(PrintY + h);
}

// A newline at the end still produces an empty last line, so "A\n" moves PrintY down by two line
// heights, just as "A\nB" does.
void US_CPrint(const char* text)
{
    const char* s = text;
    for (;;) {
        const char* end = std::strchr(s, '\n');
        std::string line = end ? std::string(s, end) : std::string(s);
        US_CPrintLine(line.c_str());
        if (!end)
            return;
        s = end + 1;
    }
}

// Places the whole block by its line count first, then centres each line by its own width. The
// font is switched to 1 before any measuring, because both the height and the widths must come
// from the font that is drawn, and it is put back at the end.
void US_GameCPrint(const char* text, int xoff, int yoff)
{
    const int oldfont = fontnumber;
    const word oldy = PrintY;
    fontnumber = 1;

    // The view's centre in 320x200 space; the whole screen before a view is set.
    const int f = static_cast<int>(scaleFactor ? scaleFactor : 1);
    // The view's size and position are in screen pixels, so they are divided by the scale to get
    // layout units.
    int cx = 160, cy = 100;
    if (viewwidth > 0 && viewheight > 0) {
        cx = (viewscreenx + viewwidth / 2) / f;
        cy = (viewscreeny + viewheight / 2) / f;
    }

    int lines = 1;
    for (const char* s = text; *s; s++)
        lines += *s == '\n';
    word w, h;
    // An empty string still measures one line high, which gives the height without needing any
    // text. With a centre of 100 and three lines of 10, the first line starts at 100 - 15 = 85.
    USL_MeasureString("", &w, &h);
    int y = cy - lines * h / 2 + yoff;

    const char* s = text;
    for (;;) {
        const char* end = std::strchr(s, '\n');
        std::string line = end ? std::string(s, end) : std::string(s);
        Measure(line, w, h);
        DrawAt(line, cx - w / 2 + xoff, y);
        y += h;
        if (!end)
            break;
        s = end + 1;
    }
    fontnumber = oldfont;
    PrintY = oldy;
}

// Draws the text twice as a single line: first in colour 0 one unit down and right, then in the
// caller's colour on top. The order matters, as the shadow would otherwise cover the letters. The
// font colour and print position are the same afterwards.
void US_GamePrint(const char* text)
{
    const byte oldcolor = fontcolor;
    const word oldx = PrintX, oldy = PrintY;
    word w, h;
    USL_MeasureString(text, &w, &h);
    const int x = (320 - w) / 2;

    fontcolor = 0;
    DrawAt(text, x + 1, PrintY + 1);
    fontcolor = oldcolor;
    DrawAt(text, x, PrintY);

    PrintX = oldx;
    PrintY = oldy;
}

// ---- windows ----

void US_ClearWindow()
{
    VWB_Bar(WindowX, WindowY, WindowW, WindowH, 15);
    PrintX = WindowX;
    PrintY = WindowY;
}

// Takes its arguments in 8-unit tiles. The window is cleared before the frame is drawn, and the
// print position ends at its top left corner.
void US_DrawWindow(word x, word y, word w, word h)
{
    WindowX = static_cast<word>(x * 8);
    WindowY = static_cast<word>(y * 8);
    WindowW = static_cast<word>(w * 8);
    WindowH = static_cast<word>(h * 8);
    US_ClearWindow();

    // The frame lies one tile outside the window on every side.
    const int sx = (x - 1) * 8, sy = (y - 1) * 8;
    // Distance from the first to the last frame tile, not the outer size. For x = 1 and w = 10 the
    // window covers 8 to 87, with frame tiles at 0 and 88.
    const int sw = (w + 1) * 8, sh = (h + 1) * 8;
    VWB_DrawTile8(sx, sy, 0);
    VWB_DrawTile8(sx + sw, sy, 2);
    VWB_DrawTile8(sx, sy + sh, 5);
    VWB_DrawTile8(sx + sw, sy + sh, 7);
    // Runs between the corners only, which are already drawn.
    for (int i = sx + 8; i <= sx + sw - 8; i += 8) {
        VWB_DrawTile8(i, sy, 1);
        VWB_DrawTile8(i, sy + sh, 6);
    }
    for (int i = sy + 8; i <= sy + sh - 8; i += 8) {
        VWB_DrawTile8(sx, i, 3);
        VWB_DrawTile8(sx + sw, i, 4);
    }
}

// ---- line input ----

char USL_RotateChar(char c, int step)
{
    // A zero character is tested first because strchr would find the terminator and give an index
    // past the last character.
    const char* at = c ? std::strchr(RotationChars, c) : nullptr;
    int index = at ? static_cast<int>(at - RotationChars) : 0;
    // The remainder of a negative number is negative in C++, so the length is added and the
    // remainder taken again. One step back from the blank gives -1, then 41, which is '9'.
    index = ((index + step) % NumRotationChars + NumRotationChars) % NumRotationChars;
    return RotationChars[index];
}

namespace {

// The line being edited and its limits.
class LineEditor {
public:
    LineEditor(int x, int y, size_t limit, int maxwidth) : x_(x), y_(y), limit_(limit), maxwidth_(maxwidth) {}

    std::string text;
    size_t cursor = 0;

    // Room for one more character: within the count and the pixel width.
    bool roomForMore() const
    {
        if (text.size() >= limit_)
            return false;
        // A maxwidth_ of zero or less means no pixel limit.
        if (maxwidth_ > 0) {
            word w, h;
            Measure(text, w, h);
            if (w >= maxwidth_)
                return false;
        }
        return true;
    }

    // Repaints the line from scratch and shows the screen. The cleared width only grows, so
    // letters left over from a longer earlier text are wiped too.
    void draw(bool showCursor)
    {
        word w, h;
        Measure(text, w, h);
        // Clears what the longest line so far covered, and the cursor after it.
        drawnWidth_ = std::max<int>(drawnWidth_, w + 2);
        ClippedBar(x_, y_, drawnWidth_, h, backcolor);
        DrawAt(text, x_, y_);
        if (showCursor) {
            word cw, ch;
            // The cursor sits where the text before it ends, so its place follows the proportional
            // widths.
            Measure(text.substr(0, cursor), cw, ch);
            ClippedBar(x_ + cw, y_, 1, h, fontcolor);
        }
        VH_UpdateScreen();
    }

private:
    int x_, y_;
    size_t limit_;
    int maxwidth_;
    int drawnWidth_ = 0;
};

} // namespace

// Works on its own copy of the default text, so `buf` is written only on acceptance and `def` may
// point into it. Each pass draws if needed, reads the pad and buttons, and looks at the keyboard
// only when neither of them acted.
bool US_LineInput(int x, int y, char* buf, size_t bufsize, const char* def, bool escok, int maxchars,
                  int maxwidth)
{
    if (!buf || bufsize == 0)
        return false;
    // Bounded by the caller's buffer as well as the editor's own length.
    size_t limit = std::min(MaxLineChars, bufsize - 1);
    if (maxchars > 0)
        limit = std::min(limit, static_cast<size_t>(maxchars));

    LineEditor line(x, y, limit, maxwidth);
    line.text = def ? std::string(def).substr(0, limit) : std::string();
    line.cursor = line.text.size();

    const uint32_t entry = NowTic();
    // Starts one delay ahead, so buttons are ignored for the first 34 tics and the press that
    // opened the prompt is less likely to answer it.
    uint32_t lastButtonTime = entry + ButtonDelay;
    Direction lastdir = dir_None;
    uint32_t dirStart = 0, dirLast = 0;
    bool cursorOn = true;
    uint32_t blinkTime = entry;
    bool redraw = true;
    int result = -1;  // -1 editing, 0 cancelled, 1 accepted

    IN_ClearKeysDown();
    while (result < 0) {
        if (redraw) {
            line.draw(cursorOn);
            redraw = false;
        }

        CursorInfo ci;
        ReadAnyControl(&ci);
        const uint32_t now = NowTic();
        bool acted = false;

        // Pad: a new direction acts at once, a held one repeats.
        Direction dir = ci.dir;
        bool dirActs = false;
        // The first repeat comes 18 tics after the press and later ones 9 tics apart, as both
        // comparisons are strict. Letting go resets lastdir, so pressing the same direction again
        // acts at once.
        if (dir != lastdir) {
            lastdir = dir;
            dirStart = dirLast = now;
            dirActs = dir != dir_None;
        } else if (dir != dir_None && now - dirStart > RepeatDelay && now - dirLast > RepeatRate) {
            dirLast = now;
            dirActs = true;
        }
        if (dirActs) {
            switch (dir) {
            case dir_North:
            case dir_South:
                // At the end of the line there is no character to rotate, so a blank is added
                // first. On "AB", up gives "ABA" and down gives "AB9"; the cursor stays on the new
                // character.
                if (line.cursor == line.text.size()) {
                    if (!line.roomForMore())
                        break;
                    line.text.push_back(' ');
                }
                line.text[line.cursor] = USL_RotateChar(line.text[line.cursor], dir == dir_North ? 1 : -1);
                acted = true;
                break;
            case dir_West:
                if (line.cursor > 0) {
                    // Stepping back off a blank in last place removes it, so blanks added by
                    // moving right do not pile up. "AB " with the cursor on the blank becomes "AB"
                    // with the cursor on B.
                    if (line.cursor + 1 == line.text.size() && line.text[line.cursor] == ' ')
                        line.text.pop_back();
                    line.cursor--;
                    acted = true;
                }
                break;
            case dir_East:
                if (line.cursor < line.text.size()) {
                    line.cursor++;
                    acted = true;
                } else if (line.roomForMore()) {
                    line.text.push_back(' ');
                    line.cursor++;
                    acted = true;
                }
                break;
            default:
                break;
            }
        }

        // Buttons, after a pause that also keeps a held button from acting twice.
        if (now > lastButtonTime + ButtonDelay) {
            // Accept wins over cancel, and cancel over erase, when several buttons are down. Only
            // erase restarts the pause, since the other two end the loop.
            if (ci.button0) {
                result = 1;
                acted = true;
            } else if (ci.button1 && escok) {
                result = 0;
                acted = true;
            } else if (ci.button2 && line.cursor > 0) {
                line.text.erase(line.cursor - 1, 1);
                line.cursor--;
                lastButtonTime = now;
                acted = true;
            }
        }

        if (acted) {
            // The key behind a direction or button is used up with it.
            LastScan = SDLK_UNKNOWN;
            LastASCII = 0;
        } else {
            // Copied and cleared at once, so one key press is handled in one pass only.
            const SDLKey scan = LastScan;
            const char c = LastASCII;
            LastScan = SDLK_UNKNOWN;
            LastASCII = 0;
            switch (scan) {
            case SDLK_RETURN:
            case SDLK_KP_ENTER:
                result = 1;
                break;
            case SDLK_ESCAPE:
                if (escok)
                    result = 0;
                break;
            case SDLK_HOME:
                line.cursor = 0;
                break;
            case SDLK_END:
                line.cursor = line.text.size();
                break;
            case SDLK_LEFT:
                if (line.cursor > 0)
                    line.cursor--;
                break;
            case SDLK_RIGHT:
                if (line.cursor < line.text.size())
                    line.cursor++;
                break;
            case SDLK_BACKSPACE:
                if (line.cursor > 0) {
                    line.text.erase(line.cursor - 1, 1);
                    line.cursor--;
                }
                break;
            case SDLK_DELETE:
                if (line.cursor < line.text.size())
                    line.text.erase(line.cursor, 1);
                break;
            default:
                // Accepts codes 32 to 126 and inserts at the cursor, moving the rest right.
                if (c >= ' ' && c < 127 && line.roomForMore()) {
                    line.text.insert(line.cursor, 1, c);
                    line.cursor++;
                }
                break;
            }
            // A key that changed nothing still counts, which makes the cursor visible again.
            acted = scan != SDLK_UNKNOWN || c != 0;
        }

        if (acted) {
            cursorOn = true;
            blinkTime = now;
            redraw = true;
        } else if (now - blinkTime >= CursorBlink) {
            cursorOn = !cursorOn;
            blinkTime = now;
            redraw = true;
        } else {
            Clock_Delay(5);
        }
    }

    if (result == 1) {
        // Copies the terminator too. It fits because the text never exceeds limit, which is at
        // most bufsize - 1.
        std::memcpy(buf, line.text.c_str(), line.text.size() + 1);
        line.draw(false);
        return true;
    }
    // Cancelled: the default goes back on the screen, the buffer is untouched.
    line.text = def ? std::string(def).substr(0, limit) : std::string();
    line.draw(false);
    return false;
}
