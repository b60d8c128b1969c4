// Intermission, high scores and the picture screens of the title loop.
#pragma once

void PG13();
void DrawHighScores();
// The intermission of a completed level.
void LevelCompleted();
void Victory();
// Offers the high-score entry for a finished game.
void CheckHighScore(int score, unsigned short level);
// The loading screen before a level.
void PreloadGraphics();
// Shows the end text of the given type (0 after each completed level).
void EndText(int type);
// The log article a log disc plays (choice "1".."4") for the current level.
void LogDiscScreens(const char* choice);
// PLACEHOLDER: until the log articles are shown, the last choice is kept here.
#include <string>
extern std::string logDiscChoice;
