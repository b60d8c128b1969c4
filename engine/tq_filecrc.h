// Checkpoints of the saved game's running sum, its checksum sink for the
// serialisation stream, and what a failed section does.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>

#include "vxlib/vx_stream.h"

namespace FileCrc {

// Writes the sum as a little-endian int32; false when the write failed.
bool save(FILE* file, int32_t sum);
// Reads a checkpoint; true when it was there and equals `sum`.
bool load(FILE* file, int32_t sum);
// A failed section: shows `message` and waits for a key, then takes away
// the score, the coins and the weapons, the messages and the health bars.
void bomb(const char* message);

// Folds every binary scalar the stream moves into the running sum of the file.
class Obj : public vxlib::StreamChecksum {
public:
    explicit Obj(int32_t sum) : sum(sum) {}
    void update(void* data, size_t size) override;
    int32_t cur() const { return sum; }

private:
    int32_t sum;
};

} // namespace FileCrc
