#include "engine/tq_filecrc.h"

#include "engine/tq_checksum.h"

namespace FileCrc {

void Obj::update(void* data, size_t size)
{
    sum = DoChecksum(static_cast<const byte*>(data), static_cast<int>(size), sum);
}

} // namespace FileCrc
