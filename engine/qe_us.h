// User interface: text windows, printing and line input.
#pragma once

#include "engine/tq_types.h"

void US_Startup();
void US_Shutdown();

// The print position, window and colours of the text printer.
extern word PrintX, PrintY;
extern byte fontcolor, backcolor;
extern int fontnumber;  // 0 the small font, 1 the menu font
void US_Print(const char* s);
void US_PrintSigned(int n);
