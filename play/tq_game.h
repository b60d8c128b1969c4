// The game state record, new games, the game loop and the play screen.
#pragma once

#include <cstdint>

#include "play/tq_gamestate.h"

void NewGame(int difficulty, int episode);
void GameLoop();
void RecordDemo();

// Redraws the play screen (status bar, border, counters) for a view size.
void DrawPlayScreen(int size);
// Redraws the border round a reduced view.
void DrawPlayBorder();
