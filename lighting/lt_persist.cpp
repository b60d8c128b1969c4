/*
 * Stores light shades per tile face in one file image: an index of offsets, then blocks holding a
 * 4-byte size exponent and the square of shade bytes. DualFile keeps an optional disk stream and a
 * memory copy at the same position, sending writes to both and serving reads from memory while it
 * holds enough bytes. File works on top of that: it checks the index when constructed, then
 * getSurfResLog2 fills in a LuxelPos that getShade relies on. Failed disk operations and seeks
 * past the end of the memory copy throw Exception.
 */
#include "lighting/lt_persist.h"

#include <cstring>

#include "engine/tq_quit.h"
#include "lighting/lt_world.h"

namespace lighting::Persistence {

namespace {
// One count shared by all files. It starts at 1, so a reader whose own stamp is still 0 sees a
// mismatch on first use.
uint64_t storedBytesStamp = 1;
}

uint64_t StoredBytesStamp() { return storedBytesStamp; }

void VirtualFile::readAllData(std::vector<uint8_t>& data)
{
    ++storedBytesStamp;  // the buffer may be a memory copy
    seekEnd();
    const uint32_t n = offset();
    data.resize(n);
    seekTo(0);
    if (n > 0)
        readData(data.data(), 1, int(n));
    seekTo(0);
}

// A failed open does not throw here: fp stays null, isOpen reports it, and later seeks, reads and
// writes throw.
SystemFile::SystemFile(const std::string& path, const char* mode) : fp(std::fopen(path.c_str(), mode))
{
}

SystemFile::~SystemFile()
{
    if (fp)
        std::fclose(fp);
}

void SystemFile::seekTo(uint32_t off)
{
    if (!fp || std::fseek(fp, long(off), SEEK_SET) != 0)
        throw Exception("fseek failed");
}

void SystemFile::seekEnd()
{
    if (!fp || std::fseek(fp, 0, SEEK_END) != 0)
        throw Exception("fseek failed");
}

void SystemFile::readData(void* p, int size, int count)
{
    if (!fp || std::fread(p, size_t(size), size_t(count), fp) != size_t(count))
        throw Exception("fread failed");
}

void SystemFile::writeData(const void* p, int size, int count)
{
    if (!fp || std::fwrite(p, size_t(size), size_t(count), fp) != size_t(count))
        throw Exception("fwrite failed");
}

uint32_t SystemFile::offset()
{
    const long off = fp ? std::ftell(fp) : -1;
    if (off == -1)
        throw Exception("ftell failed");
    return uint32_t(off);
}

void RamFile::seekTo(uint32_t off_)
{
    // An offset equal to the size is allowed, since that is where appending writes start.
    if (off_ > cache.size())
        throw Exception("seekTo went beyond end of file");
    off = off_;
}

void RamFile::seekEnd()
{
    off = uint32_t(cache.size());
}

// A read past the end is cut short without an error, unlike the disk version. With 10 bytes held
// and off at 8, a request for 4 copies 2, leaves the rest of p untouched and stops at 10.
void RamFile::readData(void* p, int size, int count)
{
    size_t nbytes = size_t(size) * size_t(count);
    const size_t left = cache.size() - off;
    if (nbytes > left)
        nbytes = left;
    VX_ASSERT(off + nbytes <= cache.size());
    if (nbytes)
        std::memcpy(p, cache.data() + off, nbytes);
    off += uint32_t(nbytes);
}

void RamFile::writeData(const void* p, int size, int count)
{
    const size_t nbytes = size_t(size) * size_t(count);
    ++storedBytesStamp;
    if (off + nbytes > cache.size())
        cache.resize(off + nbytes, 0);
    VX_ASSERT(off + nbytes <= cache.size());
    if (nbytes)
        std::memcpy(cache.data() + off, p, nbytes);
    off += uint32_t(nbytes);
}

void DualFile::seekTo(uint32_t off)
{
    if (sf)
        sf->seekTo(off);
    rf.seekTo(off);
}

void DualFile::seekEnd()
{
    if (sf)
        sf->seekEnd();
    rf.seekEnd();
}

void DualFile::readData(void* p, int size, int count)
{
    const size_t nbytes = size_t(size) * size_t(count);
    // When memory cannot serve the whole request, the disk does, and the bytes are also added to
    // the copy. With 100 bytes held and off at 96, reading 8 takes all 8 from disk and grows the
    // copy to 104. This relies on both positions being equal beforehand.
    if (sf && size_t(rf.off) + nbytes > rf.cache.size()) {
        sf->readData(p, size, count);
        rf.writeData(p, size, count);
        return;
    }
    rf.readData(p, size, count);
    // The memory read did not move the disk stream, so it is moved here; otherwise the assertion
    // in offset would fail.
    if (sf)
        sf->seekTo(rf.off);
}

void DualFile::writeData(const void* p, int size, int count)
{
    // Disk goes first: if it throws, the memory copy and its position are still unchanged.
    if (sf)
        sf->writeData(p, size, count);
    rf.writeData(p, size, count);
}

void DualFile::readFrom(void* p, int size, int count, uint32_t off)
{
    seekTo(off);
    readData(p, size, count);
}

void DualFile::writeTo(const void* p, int size, int count, uint32_t off)
{
    seekTo(off);
    writeData(p, size, count);
}

uint32_t DualFile::offset()
{
    VX_ASSERT(sf == NULL || sf->offset() == rf.offset());
    return rf.offset();
}

bool fileExists(const std::string& path)
{
    SystemFile f(path, "rb");
    return f.isOpen();
}

File::File(DualFile* df_) : df(df_)
{
    validate();
}

bool File::hasIndex()
{
    df->seekEnd();
    return df->offset() >= uint32_t(indexBytes);
}

uint32_t File::entry(int which)
{
    // A rejected entry reads as 0, so lookups treat the surface as not stored and putSurf appends
    // a new one instead of overwriting at a bad offset.
    if (!rejected.empty() && rejected[size_t(which)])
        return 0;
    return df->readDf<uint32_t>(uint32_t(which) * 4);
}

void File::validate()
{
    rejected.clear();
    if (!df)
        return;
    df->seekEnd();
    const uint32_t size = df->offset();
    // An empty file is a normal start, so nothing is reported; putSurf creates the index on the
    // first store.
    if (size == 0)
        return;
    if (size < uint32_t(indexBytes)) {
        std::printf("Lightmap file too short for its index (%u bytes): no surface used\n", size);
        return;
    }
    std::vector<uint8_t> index(indexBytes);
    df->readFrom(index.data(), 1, indexBytes, 0);
    int bad = 0;
    for (int i = 0; i < indexCount; i++) {
        const uint8_t* e = &index[size_t(i) * 4];
        const uint32_t off = e[0] | (e[1] << 8) | (e[2] << 16) | (uint32_t(e[3]) << 24);
        if (off == 0)
            continue;
        // Surfaces start after the 180224 index bytes, and the size field must fit before it is
        // read below.
        bool ok = off >= uint32_t(indexBytes) && uint64_t(off) + 4 <= size;
        if (ok) {
            const int32_t resLog2 = df->readDf<int32_t>(off);
            // The whole square must fit too: an exponent of 4 means 16 x 16 shades, so 4 + 256
            // bytes are needed from off.
            ok = resLog2 >= 3 && resLog2 <= 6 && uint64_t(off) + 4 + (1u << (2 * resLog2)) <= size;
        }
        if (!ok) {
            // The table is allocated only at the first damaged entry; while it is empty, entry
            // skips the check.
            if (rejected.empty())
                rejected.assign(indexCount, false);
            rejected[size_t(i)] = true;
            if (bad++ == 0)
                std::printf("Lightmap file: surface of tile %d face %d at offset %u is damaged: not used\n",
                            i / 11, i % 11, off);
        }
    }
    if (bad > 1)
        std::printf("Lightmap file: %d damaged surfaces not used\n", bad);
}

uint32_t File::getSurfOffset(const LuxelPos& luxelPos, bool create)
{
    if (!df)
        return 0;
    if (!hasIndex()) {
        if (!create)
            return 0;
        // A file too short to hold its index is rewritten from scratch.
        const std::vector<uint32_t> zeros(indexCount, 0);
        df->writeTo(zeros.data(), 4, indexCount, 0);
        // The first surface therefore lands right behind the index, never at 0, which leaves 0
        // free to mean not stored.
        VX_ASSERT(df->offset() == indexCount * sizeof(uint32_t));
        rejected.clear();
    }
    const uint32_t off = entry(whichOffset(luxelPos.tileNum, luxelPos.face));
    if (off != 0 || !create)
        return off;
    df->seekEnd();
    return df->offset();
}

void File::putSurf(const LuxelPos& luxelPos, const std::vector<unsigned char>& shades, int lodResLog2)
{
    if (!df)
        return;
    VX_ASSERT(lodResLog2 >= 0 && lodResLog2 <= 6);
    const size_t count = size_t(1) << (2 * lodResLog2);
    VX_ASSERT(shades.size() >= count);
    const int which = whichOffset(luxelPos.tileNum, luxelPos.face);

    uint32_t surfOffset = getSurfOffset(luxelPos, true);
    VX_ASSERT(surfOffset != 0);
    // A stored surface of another size cannot be overwritten in place without
    // running into the next one: it goes to the end instead.
    const bool stored = entry(which) != 0;
    if (stored && df->readDf<int32_t>(surfOffset) != lodResLog2) {
        df->seekEnd();
        surfOffset = df->offset();
    }
    // The bytes go down before the index entry, so an interrupted run never
    // leaves an entry pointing past the end of the file.
    df->writeDf<int32_t>(lodResLog2, surfOffset);
    df->writeData(shades.data(), 1, int(count));
    // A same-size overwrite keeps its entry. A new or previously rejected surface, or one moved to
    // the end, needs its offset written; a moved surface's old block stays in the file
    // unreferenced.
    if (!stored || df->readDf<uint32_t>(uint32_t(which) * 4) != surfOffset)
        df->writeDf<uint32_t>(surfOffset, uint32_t(which) * 4);
    // The entry now points at good bytes, so lookups may use it again.
    if (!rejected.empty())
        rejected[size_t(which)] = false;
}

bool File::getSurfResLog2(LuxelPos& luxelPos)
{
    const uint32_t off = getSurfOffset(luxelPos, false);
    luxelPos.fileOffset = off;
    luxelPos.fileSurf = nullptr;
    if (off == 0)
        return false;
    // Any write to any memory copy moves the stamp, so all remembered sizes are dropped together
    // and read again on demand.
    if (knownResLog2Stamp != StoredBytesStamp()) {
        knownResLog2.assign(indexCount, -1);
        knownResLog2Stamp = StoredBytesStamp();
    }
    int8_t& known = knownResLog2[size_t(whichOffset(luxelPos.tileNum, luxelPos.face))];
    if (known >= 0) {
        luxelPos.lodResLog2 = known;
    } else {
        luxelPos.lodResLog2 = df->readDf<int32_t>(off);
        if (luxelPos.lodResLog2 >= 0 && luxelPos.lodResLog2 <= INT8_MAX)
            known = int8_t(luxelPos.lodResLog2);
    }
    luxelPos.lodRes = 1 << luxelPos.lodResLog2;
    // Skips the 4-byte size field to reach the first shade.
    luxelPos.fileSurf = df->rf.cache.data() + off + 4;
    return true;
}

// Needs fileOffset and lodResLog2 as set by getSurfResLog2; false means no shade was written.
bool File::getShade(const LuxelPos& luxelPos, unsigned char& shade)
{
    if (luxelPos.fileOffset == 0 || !df)
        return false;
    const int res = 1 << luxelPos.lodResLog2;
    if (luxelPos.u < 0 || luxelPos.v < 0 || luxelPos.u >= res || luxelPos.v >= res)
        return false;
    // Shades are laid out with v running fastest: for exponent 4, u 2 and v 3 the byte is at
    // fileOffset + 4 + 2 * 16 + 3, or fileOffset + 39.
    const uint64_t at = uint64_t(luxelPos.fileOffset) + 4 +
                        (uint64_t(uint32_t(luxelPos.u)) << luxelPos.lodResLog2) + uint32_t(luxelPos.v);
    if (at >= df->rf.cache.size())
        return false;
    shade = df->rf.cache[at];
    return true;
}

} // namespace lighting::Persistence
