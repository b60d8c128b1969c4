// User interface: text windows, printing and line input.
#pragma once

#include "engine/tq_types.h"

void US_Startup();
void US_Shutdown();

// Font and colours of printed text.
extern int fontnumber;
extern int fontcolor, backcolor;
inline void SETFONTCOLOR(int foreground, int background)
{
    fontcolor = foreground;
    backcolor = background;
}
// The current text window.
extern int WindowX, WindowY, WindowW, WindowH;
// Draws a framed text window of w x h character cells at cell (x, y).
void US_DrawWindow(int x, int y, int w, int h);
// The print position of the text printer.
extern word PrintX, PrintY;
void US_Print(const char* s);
void US_PrintSigned(int n);
