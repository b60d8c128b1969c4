// PLACEHOLDER: stand-ins for routines of modules not on this branch yet.
#include "engine/tq_checksum.h"

// PLACEHOLDER: the support library's checksum.
int DoChecksum(const byte* data, int length, int checksum)
{
    for (int i = 0; i + 1 < length; ++i)
        checksum += data[i] ^ data[i + 1];
    return checksum;
}
