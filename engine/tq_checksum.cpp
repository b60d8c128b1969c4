#include "engine/tq_checksum.h"

#include <cstdint>

int DoChecksum(const byte* data, int length, int checksum)
{
    // unsigned so a long file wraps instead of overflowing
    uint32_t sum = static_cast<uint32_t>(checksum);
    for (int i = 0; i + 1 < length; ++i)
        sum += data[i] ^ data[i + 1];
    return static_cast<int32_t>(sum);
}
