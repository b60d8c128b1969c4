/*
 * Writes a byte vector to disk in one go, reporting failure on stderr and through the result.
 */
#include "tools/bytes.h"

#include <cstdio>

namespace databuild {

bool WriteFile(const std::string& dir, const std::string& name, const std::vector<uint8_t>& bytes)
{
    std::string path = dir + "/" + name;
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) {
        std::fprintf(stderr, "vantor_databuild: cannot write %s\n", path.c_str());
        return false;
    }
    bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    // fclose is evaluated first, so the file gets closed even after a short write.
    ok = std::fclose(f) == 0 && ok;
    if (!ok)
        std::fprintf(stderr, "vantor_databuild: writing %s failed\n", path.c_str());
    return ok;
}

} // namespace databuild
