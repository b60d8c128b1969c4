// The play loop, its palette shifts and the positional sound of objects.
#pragma once

#include <cstdint>

#include "engine/tq_view.h"  // viewsize

// Builds the red and white palette-shift tables from gamepal.
void InitRedShifts();

// Plays a sound positioned at a world point; returns the channel.
int PlaySoundLocGlobal(uint16_t sound, int gx, int gy, int objId);
