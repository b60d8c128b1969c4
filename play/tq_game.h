// The game state record, new games, the game loop and the play screen.
#pragma once

#include <cstdint>

#include "play/tq_gamestate.h"

// The level's feature flags: 0x02 parallax sky, 0x40 skybox, 0x80 flooded, 0x100 blinking lights.
word GetFeatureFlags();
// First page of the door pictures; 0 for the default page 272.
extern int ffDataBottomRight;

void NewGame(int difficulty, int episode);
void GameLoop();
void RecordDemo();

// Redraws the play screen (status bar, border, counters) for a view size.
void DrawPlayScreen(int size);
// Redraws the border round a reduced view.
void DrawPlayBorder();
