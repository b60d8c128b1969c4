// PLACEHOLDER: stand-ins for routines of modules not built yet. Each does
// the least its callers rely on; delete a row when its module lands.
#include "menus/tq_inter.h"

// PLACEHOLDER: the tally records and the high-score table the configuration keeps.
LevelRatio LevelRatios[NUMLEVELRATIOS];
HighScore Scores[MaxScores] = {
    {"Archer", 10000, 1, 0}, {"Warden", 10000, 1, 0}, {"Scout", 10000, 1, 0},
    {"Ranger", 10000, 1, 0}, {"Fletcher", 10000, 1, 0}, {"Bowyer", 10000, 1, 0},
};
