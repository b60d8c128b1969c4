// The saved game's checksum sink for the serialisation stream.
#pragma once

#include <cstddef>
#include <cstdint>

#include "vxlib/vx_stream.h"

namespace FileCrc {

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
