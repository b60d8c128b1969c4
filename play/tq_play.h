// The play loop and its palette shifts.
#pragma once

// Builds the red and white palette-shift tables from gamepal.
void InitRedShifts();
