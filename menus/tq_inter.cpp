#include "menus/tq_inter.h"

LevelRatio LevelRatios[NUMLEVELRATIOS];

HighScore Scores[MaxScores] = {
    {"Ilse Marrow", 10000, 1, 0},
    {"Tobin Vael", 10000, 1, 0},
    {"Rhea Castell", 10000, 1, 0},
    {"Odo Brennick", 10000, 1, 0},
    {"Wren Halloway", 10000, 1, 0},
    {"Cass Dunmore", 10000, 1, 0},
};
