// User interface: the text window, printing and line input.
#pragma once

#include <cstddef>

#include "engine/tq_types.h"

struct WindowRec {
    word x, y, w, h;
    word px, py;
};

// The current text window and print position, 320x200 layout; written by
// the printing routines and by the screens that lay out text.
extern word WindowX, WindowY, WindowW, WindowH;
extern word PrintX, PrintY;
// The shared input line that prompts type their answers into.
extern char str[80];

// The measure and draw routines the printer uses (the proportional font).
extern void (*USL_MeasureString)(const char* string, word* width, word* height);
extern void (*USL_DrawString)(const char* string);

void US_Startup();
void US_Shutdown();

// Prints from (PrintX, PrintY); "\n" returns to WindowX one line down.
void US_Print(const char* text);
void US_PrintSigned(long value);
void US_PrintUnsigned(unsigned long value);
// One line centred in the window at PrintY, which moves down by its height.
void US_CPrintLine(const char* text);
// Each line of `text` through US_CPrintLine.
void US_CPrint(const char* text);
// Centred in the window, both ways.
void US_PrintCentered(const char* text);
void USL_PrintInCenter(const char* text, int x, int y, int w, int h);
// Centred over the play view in the second font, moved by (xoff, yoff).
void US_GameCPrint(const char* text, int xoff, int yoff);
// Centred across the 320-wide screen at PrintY with a shadow one unit down-right.
void US_GamePrint(const char* text);

// Fills the window with colour 15; the print position goes to its top left.
void US_ClearWindow();
// Sets the window to (8x, 8y, 8w, 8h), clears it and frames it with the 8x8 tiles.
void US_DrawWindow(word x, word y, word w, word h);

// The character `step` places from `c` in the pad alphabet, wrapping; a
// character outside it counts as the blank.
char USL_RotateChar(char c, int step);

// Edits a line at (x, y) from `def` (empty when null). Returns true with the
// text in `buf` on Return, false on Escape (only when `escok`). The text
// holds at most bufsize - 1 characters, `maxchars` when it is not 0, and at
// most `maxwidth` pixels when that is not 0.
bool US_LineInput(int x, int y, char* buf, size_t bufsize, const char* def, bool escok, int maxchars,
                  int maxwidth);
template <size_t N>
bool US_LineInput(int x, int y, char (&buf)[N], const char* def, bool escok, int maxchars, int maxwidth)
{
    return US_LineInput(x, y, buf, N, def, escok, maxchars, maxwidth);
}
