// Intermission, victory and high scores, and the picture screens of the title loop.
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

// Par times by episode * 10 + map.
struct ParTime {
    float minutes;
    char text[8];
};
constexpr int NUMPARTIMES = 20;
extern const ParTime parTimes[NUMPARTIMES];

// The tally's arithmetic, apart from its screen.
namespace Tally {

constexpr int kMaxSeconds = 5940;  // the clock stops at 99:00
constexpr int kTimeBonus = 500;    // a second under par
constexpr int kRatioBonus = 10000; // each category at 100 %

struct Level {
    int index = 0;           // episode * 10 + map
    int32_t timeCount = 0;   // tics on the level
    bool stealth = false;    // the camp alarm is armed and not tripped
    int killcount = 0, killtotal = 0;
    int secretcount = 0, secrettotal = 0;
    int treasurecount = 0, treasuretotal = 0;
};

struct Figures {
    int minutes = 0, seconds = 0;   // of the time shown
    int timeleft = 0;               // seconds under par
    int kill = 100, secret = 100, treasure = 100;
    int bonus = 0;                  // what the level awards
    const char* partext = "";       // blank without a par time
};

Figures Compute(const Level& level);
// The level just played, from the game state.
Level FromGame();
// The victory screen's time (99:99 above 99 minutes) and averages over
// every entry of `ratios`, played or not.
struct Averages {
    int minutes = 0, seconds = 0;
    int kill = 0, secret = 0, treasure = 0;
};
Averages VictoryAverages(const LevelRatio (&ratios)[NUMLEVELRATIOS]);

} // namespace Tally

// The place a new score takes in the table (-1: none): above the first entry
// with a lower score, or an equal score and a lower level.
int HighScorePlace(const HighScore (&table)[MaxScores], int32_t score, uint16_t completed);

void PG13();
void DrawHighScores();
// The intermission of a completed level.
void LevelCompleted();
void Victory();
// Offers the high-score entry for a finished game.
void CheckHighScore(int score, unsigned short level);
// The loading screen before a level, and its progress bar.
void PreloadGraphics();
void PreloadUpdate(unsigned current, unsigned total);
// Shows the end text of the given type (EndText_Type_s, menus/tq_text.h).
void EndText(int type);

// Text in the tally's picture font at (8x, 8y).
void Write(int x, int y, const char* string);
// One step of the breathing hero of the tally.
void HOLLAN_Breathe();
// The print window for the screens above the status bar: 0, 0, 320 by 160.
void ClearSplitVWB();
