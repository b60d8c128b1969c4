// The game state record, new games, the game loop and demo recording.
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
