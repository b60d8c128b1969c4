// The one block checksum of saved games, the lighting section and the data-file check.
#pragma once

#include "engine/tq_types.h"

// checksum plus, for each adjacent pair of bytes in the block, their exclusive-or.
// Pairs never span two calls: separately summed values stay separate. Wraps as a
// signed 32-bit sum.
int DoChecksum(const byte* data, int length, int checksum);
