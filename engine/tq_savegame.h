// Saved games and the level-start snapshots: checksummed sections of the
// whole game state.
#pragma once

#include <cstdint>
#include <cstdio>

// Writes the game into `file` after an optional 32-byte description.
bool SaveTheGame(FILE* file, const char* description, int x, int y);
// Reads a game written by SaveTheGame without its description.
bool LoadTheGame(FILE* file, int x, int y);
