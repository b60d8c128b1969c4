#include "engine/tq_safefile.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace safefile {
std::function<bool(const std::string&)> failBeforeRename;
long diskCapacity = -1;
}

namespace {

// The fake full disk: a stream over the temporary that takes diskCapacity bytes.
struct FullDisk {
    FILE* file;
    long left;
};

ssize_t FullDiskWrite(void* cookie, const char* data, size_t size)
{
    FullDisk* disk = static_cast<FullDisk*>(cookie);
    const size_t room = std::min(size, size_t(disk->left));
    const size_t written = std::fwrite(data, 1, room, disk->file);
    disk->left -= long(written);
    // Fewer bytes than asked is the stream's error; a negative count is not allowed.
    if (written < size)
        errno = ENOSPC;
    return ssize_t(written);
}

int FullDiskClose(void* cookie)
{
    FullDisk* disk = static_cast<FullDisk*>(cookie);
    const int result = std::fclose(disk->file);
    delete disk;
    return result;
}

FILE* OnFullDisk(FILE* file)
{
    cookie_io_functions_t io{};
    io.write = FullDiskWrite;
    io.close = FullDiskClose;
    FullDisk* disk = new FullDisk{file, safefile::diskCapacity};
    FILE* fake = fopencookie(disk, "wb", io);
    if (!fake)
        delete disk;
    return fake ? fake : file;
}

} // namespace

bool SafeWriteFile(const std::string& path, const std::function<bool(FILE*)>& write)
{
    // Beside the target, so that the rename stays on one file system.
    std::vector<char> temp(path.begin(), path.end());
    const char suffix[] = ".tmpXXXXXX";
    temp.insert(temp.end(), suffix, suffix + sizeof suffix);
    const int fd = mkstemp(temp.data());
    if (fd < 0)
        return false;
    // mkstemp makes the file private; a saved game or configuration gets the
    // mode a plain create would give it.
    const mode_t mask = umask(0);
    umask(mask);
    fchmod(fd, 0644 & ~mask);
    FILE* file = fdopen(fd, "wb");
    if (!file) {
        close(fd);
        std::remove(temp.data());
        return false;
    }
    if (safefile::diskCapacity >= 0)
        file = OnFullDisk(file);
    bool ok = write(file);
    ok = std::fflush(file) == 0 && ok;
    ok = !std::ferror(file) && ok;
    ok = std::fclose(file) == 0 && ok;
    if (ok && safefile::failBeforeRename && !safefile::failBeforeRename(path))
        ok = false;
    ok = ok && std::rename(temp.data(), path.c_str()) == 0;
    if (!ok)
        std::remove(temp.data());
    return ok;
}
