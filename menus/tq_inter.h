// Intermission, high scores and the picture screens of the title loop.
#pragma once

void PG13();
void DrawHighScores();
