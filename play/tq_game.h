// Game loop and the play screen.
#pragma once

// Redraws the play screen (status bar, border, counters) for a view size.
void DrawPlayScreen(int size);
// Redraws the border round a reduced view.
void DrawPlayBorder();
