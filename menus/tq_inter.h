// Intermission, high scores and the picture screens of the title loop.
#pragma once

void PG13();
void DrawHighScores();
// Fills the whole screen buffer with one palette colour.
void VL_ClearScreen(int color);
