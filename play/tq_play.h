// The play loop, its palette shifts and globals, and the positional sound of objects.
#pragma once

#include <cstdint>

#include "play/tq_possound.h"

// Builds the red and white palette-shift tables from gamepal.
void InitRedShifts();

// Size of the view; 22 is the letter-boxed cinematic view.
extern int viewsize;
