// The lightmap cache file: an index of 4096 x 11 surface offsets followed by
// the stored surfaces, reached through a disk file, a memory copy, or both.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace lighting {

struct LuxelPos;

namespace Persistence {

struct Exception {
    std::string s;
    explicit Exception(std::string msg) : s(std::move(msg)) {}
};

class VirtualFile {
public:
    virtual ~VirtualFile() = default;
    virtual void seekTo(uint32_t off) = 0;
    virtual void seekEnd() = 0;
    virtual void readData(void* p, int size, int count) = 0;
    virtual void writeData(const void* p, int size, int count) = 0;
    virtual uint32_t offset() = 0;
    virtual bool slowAccess() = 0;
    virtual bool isOpen() { return true; }
    void readAllData(std::vector<uint8_t>& data);
};

class SystemFile : public VirtualFile {
public:
    SystemFile(const std::string& path, const char* mode);
    ~SystemFile() override;
    SystemFile(const SystemFile&) = delete;
    SystemFile& operator=(const SystemFile&) = delete;

    void seekTo(uint32_t off) override;
    void seekEnd() override;
    void readData(void* p, int size, int count) override;
    void writeData(const void* p, int size, int count) override;
    uint32_t offset() override;
    bool slowAccess() override { return true; }
    bool isOpen() override { return fp != nullptr; }

    FILE* fp = nullptr;
};

// A count that moves whenever bytes of a memory copy (or of a buffer read
// whole) may have changed, so that readers of stored shades can tell theirs
// are as they were without looking at them. Never 0.
uint64_t StoredBytesStamp();

class RamFile : public VirtualFile {
public:
    void seekTo(uint32_t off) override;
    void seekEnd() override;
    void readData(void* p, int size, int count) override;
    void writeData(const void* p, int size, int count) override;
    uint32_t offset() override { return off; }
    bool slowAccess() override { return false; }

    uint32_t off = 0;
    std::vector<uint8_t> cache;
};

// The memory copy, written through to a disk file when one is attached. The
// owner deletes the disk file before the dual file.
class DualFile {
public:
    DualFile() = default;
    explicit DualFile(SystemFile* sf_) : sf(sf_) {}

    void seekTo(uint32_t off);
    void seekEnd();
    void readData(void* p, int size, int count);
    void writeData(const void* p, int size, int count);
    void readFrom(void* p, int size, int count, uint32_t off);
    void writeTo(const void* p, int size, int count, uint32_t off);
    uint32_t offset();
    bool isOpen() { return sf == nullptr || sf->isOpen(); }
    bool slowAccess() { return sf != nullptr; }

    template <typename T> T readDf(uint32_t off)
    {
        static_assert(sizeof(T) <= 4);
        uint8_t local[sizeof(T)] = {};
        const uint8_t* b = local;
        // Read per face each frame: bytes wholly inside the memory copy come
        // straight from it, with the seeks readFrom would make.
        if (off <= rf.cache.size() && rf.cache.size() - off >= sizeof(T)) {
            if (sf)
                sf->seekTo(off);
            b = rf.cache.data() + off;
            rf.off = off + uint32_t(sizeof(T));
            if (sf)
                sf->seekTo(rf.off);
        } else {
            readFrom(local, 1, sizeof(T), off);
        }
        uint32_t v = 0;
        for (size_t i = 0; i < sizeof(T); i++)
            v |= uint32_t(b[i]) << (8 * i);
        return static_cast<T>(v);
    }
    template <typename T> void writeDf(T value, uint32_t off)
    {
        static_assert(sizeof(T) <= 4);
        uint8_t b[sizeof(T)];
        const uint32_t v = static_cast<uint32_t>(value);
        for (size_t i = 0; i < sizeof(T); i++)
            b[i] = uint8_t(v >> (8 * i));
        writeTo(b, 1, sizeof(T), off);
    }

    SystemFile* sf = nullptr;
    RamFile rf;
};

bool fileExists(const std::string& path);

// The index view the lighting world uses. A file read from disk is checked
// once at construction: entries that point outside it or at a surface of a
// bad size count as not stored.
class File {
public:
    enum { indexCount = 4096 * 11, indexBytes = indexCount * 4 };

    explicit File(DualFile* df_ = nullptr);

    static int whichOffset(int tileNum, int face) { return tileNum * 11 + face; }

    // Offset of the surface, 0 when not stored. With create the index is made
    // when missing and, for a surface not stored yet, the end of the file is
    // returned (putSurf writes the entry once the bytes are down).
    uint32_t getSurfOffset(const LuxelPos& luxelPos, bool create);
    void putSurf(const LuxelPos& luxelPos, const std::vector<unsigned char>& shades, int lodResLog2);
    // NOTE: fileSurf points into the memory copy, which a store may move; it
    // holds until the next putSurf only.
    bool getSurfResLog2(LuxelPos& luxelPos);
    bool getShade(const LuxelPos& luxelPos, unsigned char& shade);
    bool slowAccess() { return df != nullptr && df->slowAccess(); }

    DualFile* df = nullptr;

private:
    bool hasIndex();
    uint32_t entry(int which);
    void validate();

    std::vector<bool> rejected;  // entries found damaged at load
    // Each entry's stored size (-1: not read yet) while the stored bytes stay
    // as they are. Asked for every face each frame, the sizes in the file
    // lie a surface apart and are seldom in the cache.
    std::vector<int8_t> knownResLog2;
    uint64_t knownResLog2Stamp = 0;
};

} // namespace Persistence
} // namespace lighting
