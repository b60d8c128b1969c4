// Text pages: the help article and the end texts.
#pragma once

// Which end text EndText (menus/tq_inter.h) shows.
enum EndText_Type_s { ENDTEXT_TYPE_LEVEL = 0, ENDTEXT_TYPE_VICTORY = 1, ENDTEXT_TYPE_NEWGAME = 2 };

// The help article's pages.
void HelpScreens();
