// The block checksum of saved games and the data-file check.
#pragma once

#include "engine/tq_types.h"

// Returns checksum plus the exclusive-or of every adjacent pair of bytes in
// the block; a block of fewer than two bytes adds nothing.
int DoChecksum(const byte* data, int length, int checksum);
