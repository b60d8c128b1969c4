// Play loop globals and the positional sound of objects.
#pragma once

#include <cstdint>

// Size of the view; 22 is the letter-boxed cinematic view.
extern int viewsize;

// Plays a sound positioned at a world point; returns the channel.
int PlaySoundLocGlobal(uint16_t sound, int gx, int gy, int objId);
