// The random-number table: the one source of randomness of the whole game.
#pragma once

// Index of the table byte read last (0..255). Tests may set it.
extern int rndindex;

// Non-zero: seed the index from the clock; 0: start at the table's head.
void US_InitRndT(int randomize);
// The next table byte, 0..255.
int US_RndT();
// min + RndT * (max - min + 1) / 256, truncating: min..max inclusive.
int US_RndTRange(int min, int max);
// min + RndT * (max - min) / 256.0: min up to but not including max.
double US_RndTRange(double min, double max);
