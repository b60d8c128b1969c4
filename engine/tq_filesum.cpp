#include <cstdio>

#include "engine/tq_checksum.h"
#include "engine/tq_filecheck.h"

int32_t FileCheck::fileSum(const char* path)
{
    int32_t sum = 0;
    FILE* file = std::fopen(path, "rb");
    if (!file)
        return sum;
    byte block[512];
    size_t got;
    // kept: the pair of bytes across two blocks is not counted.
    do {
        got = std::fread(block, 1, sizeof block, file);
        sum = DoChecksum(block, int(got), sum);
    } while (got == sizeof block);
    std::fclose(file);
    return sum;
}
