/*
 * Loads whole files into malloc'd buffers, pulls single members out of an archive, and writes a
 * whole file in one call. An archive lookup tries the loose file first through CA_LoadFile, then
 * loads the entire archive with the same function, walks its members in order and copies the match
 * out, so the caller never holds a pointer into the archive image. Failures to open, read or find
 * come back as false, and nothing is remembered between calls.
 */
#include "engine/qe_cafile.h"

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#if !defined(_WIN32)
#include <cerrno>
#include <fcntl.h>
#include <unistd.h>
#endif

#include "engine/tq_quit.h"

namespace {

// A new buffer of `length` bytes and a NUL after them.
char* AllocBuffer(int32_t length)
{
    // The length is widened before the extra byte is added, so the sum cannot overflow int32_t. An
    // empty member still gets a one-byte buffer holding just the NUL.
    char* buffer = static_cast<char*>(std::malloc(static_cast<size_t>(length) + 1));
    CHECKMALLOCRESULT(buffer);
    buffer[length] = '\0';
    return buffer;
}

int32_t ReadLE32(const unsigned char* p)
{
    // Each byte becomes unsigned before its shift, so a top byte of 0x80 or more never shifts into
    // a sign bit. Bytes 10 01 00 00 (hex) give 16 + 256 = 272.
    return static_cast<int32_t>(static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
                                static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24);
}

// Finds `name` in the archive image; false when the walk meets the end of the
// bytes first (a missing end marker, an unterminated name or a size that runs
// past the end).
bool FindMember(const unsigned char* data, int32_t size, const char* name, int32_t& offset, int32_t& length)
{
    int32_t pos = 0;
    // One pass per member. With name "AB" and size 3 at position 0, the NUL is at 2, the size at 3
    // to 6, the bytes at 7 to 9, and the next member starts at 10.
    while (pos < size) {
        // The search is bounded by the bytes left, and finding the NUL here is what keeps the
        // strcmp below inside the image.
        const void* nul = std::memchr(data + pos, '\0', static_cast<size_t>(size - pos));
        if (!nul)
            return false;
        int32_t nameEnd = static_cast<int32_t>(static_cast<const unsigned char*>(nul) - data);
        if (nameEnd == pos)
            return false;  // the empty name ends the archive
        bool match = std::strcmp(reinterpret_cast<const char*>(data + pos), name) == 0;
        pos = nameEnd + 1;
        if (size - pos < 4)
            return false;
        int32_t memberSize = ReadLE32(data + pos);
        pos += 4;
        // Compared with the bytes left because pos + memberSize could overflow. The test precedes
        // the match, so a member with a bad size is refused even when its name fits.
        if (memberSize < 0 || memberSize > size - pos)
            return false;
        if (match) {
            offset = pos;
            length = memberSize;
            return true;
        }
        pos += memberSize;
    }
    return false;
}

} // namespace

void CA_CannotOpen(const char* name)
{
    std::string text = std::string("Can't open ") + name + "!\n";
    Quit("%s", text.c_str());
}

bool CA_LoadFile(const char* filename, void** ptr, int32_t* length)
{
    *ptr = nullptr;
    std::FILE* file = std::fopen(filename, "rb");
    if (!file)
        return false;
    // Starting at -1 lets a failed seek fall into the same rejection as a failed ftell.
    long size = -1;
    if (std::fseek(file, 0, SEEK_END) == 0)
        size = std::ftell(file);
    // INT32_MAX itself is refused, so the size plus its NUL still fits int32_t. The seek back to
    // the start comes last in the chain and must succeed before the read.
    if (size <= 0 || size >= INT32_MAX || std::fseek(file, 0, SEEK_SET) != 0) {
        std::fclose(file);
        return false;
    }
    char* buffer = AllocBuffer(static_cast<int32_t>(size));
    size_t got = std::fread(buffer, 1, static_cast<size_t>(size), file);
    std::fclose(file);
    // a file cut short since its size was taken is a failure, not a partial success
    if (got != static_cast<size_t>(size)) {
        std::free(buffer);
        return false;
    }
    *ptr = buffer;
    if (length)
        *length = static_cast<int32_t>(size);
    return true;
}

bool CA_LoadArchiveFile(const char* archivename, const char* filename, void** ptr, int32_t* length)
{
    // A failed attempt has already set *ptr to null, which the failing paths below rely on. An
    // empty loose file counts as a failure too, so the archive is then searched.
    if (CA_LoadFile(filename, ptr, length))
        return true;

    void* archive = nullptr;
    int32_t archiveSize = 0;
    if (!CA_LoadFile(archivename, &archive, &archiveSize))
        return false;
    int32_t offset = 0, memberSize = 0;
    bool found = FindMember(static_cast<const unsigned char*>(archive), archiveSize, filename, offset, memberSize);
    if (found) {
        char* buffer = AllocBuffer(memberSize);
        std::memcpy(buffer, static_cast<const char*>(archive) + offset, static_cast<size_t>(memberSize));
        *ptr = buffer;
        if (length)
            *length = memberSize;
    }
    std::free(archive);
    return found;
}

bool CA_WriteFile(const char* filename, const void* data, int32_t length)
{
    // Tested before the open, so a call with nothing to write leaves an existing file untouched.
    if (!data || length <= 0)
        return false;
#if defined(_WIN32)
    std::FILE* file = std::fopen(filename, "wb");
    if (!file)
        return false;
    size_t written = std::fwrite(data, 1, static_cast<size_t>(length), file);
    // Closing flushes buffered bytes, so a write error may first show up here.
    bool closed = std::fclose(file) == 0;
    return closed && written == static_cast<size_t>(length);
#else
    // NOTE: truncate, so a shorter file never keeps the tail of a longer one.
    int fd = open(filename, O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0)
        return false;
    const char* bytes = static_cast<const char*>(data);
    int32_t done = 0;
    while (done < length) {
        // write may take fewer bytes than asked, so the loop carries on from `done`; an
        // interrupted call is simply repeated.
        ssize_t n = write(fd, bytes + done, static_cast<size_t>(length - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        done += static_cast<int32_t>(n);
    }
    bool closed = close(fd) == 0;
    return closed && done == length;
#endif
}
