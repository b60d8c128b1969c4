// The game state record, new games, the game loop and the play screen.
#pragma once

#include <cstdint>

// PLACEHOLDER: only the fields start-up sets; the full record replaces it.
struct gametype {
    int16_t mapon = 0;    // current map index within the episode
    int16_t episode = 0;  // the map file number is mapon + 10 x episode
};
extern gametype gamestate;

void NewGame(int difficulty, int episode);
void GameLoop();
void RecordDemo();

// Redraws the play screen (status bar, border, counters) for a view size.
void DrawPlayScreen(int size);
// Redraws the border round a reduced view.
void DrawPlayBorder();
