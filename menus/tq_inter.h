// Intermission, high scores and the picture screens of the title loop.
#pragma once

#include <cstdint>

// One level's tally, kept for the victory screen's averages. Saved with the game.
struct LevelRatio {
    int32_t kill, secret, treasure;  // percentages
    int32_t time;                    // seconds
};
constexpr int NUMLEVELRATIOS = 17;
// Written by LevelCompleted at the map's number, read by Victory.
extern LevelRatio LevelRatios[NUMLEVELRATIOS];

// One row of the high-score table, kept in the configuration file.
struct HighScore {
    char name[58];       // up to 57 characters and the terminator
    int32_t score;
    uint16_t completed;  // the level reached; 21 is the whole game
    uint16_t episode;
};
constexpr int MaxScores = 6;
// Starts with the built-in table; read and written with the configuration.
extern HighScore Scores[MaxScores];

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
