#include "engine/tq_safefile.h"

#include <cstdlib>
#include <cstring>
#include <unistd.h>
#include <vector>

namespace safefile {
std::function<bool(const std::string&)> failBeforeRename;
}

bool SafeWriteFile(const std::string& path, const std::function<bool(FILE*)>& write)
{
    // Beside the target, so that the rename stays on one file system.
    std::vector<char> temp(path.begin(), path.end());
    const char suffix[] = ".tmpXXXXXX";
    temp.insert(temp.end(), suffix, suffix + sizeof suffix);
    const int fd = mkstemp(temp.data());
    if (fd < 0)
        return false;
    FILE* file = fdopen(fd, "wb");
    if (!file) {
        close(fd);
        std::remove(temp.data());
        return false;
    }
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
