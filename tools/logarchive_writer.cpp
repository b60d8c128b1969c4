// The log-disc archive: the in-world logs (tools/articles.cpp) packed as
// {name, int32 size, bytes} members ended by an empty name.
#include <cstdint>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "tools/articles.h"
#include "tools/databuild.h"

namespace {

// Shifting the value out byte by byte keeps the file little-endian on any host: 300 becomes 2C 01
// 00 00.
void PutLE32(std::string& out, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

std::string PackArchive(const std::vector<std::pair<std::string, std::string>>& members)
{
    std::string out;
    for (const auto& [name, bytes] : members) {
        out += name;
        out.push_back('\0');
        PutLE32(out, static_cast<uint32_t>(bytes.size()));
        out += bytes;
    }
    // An empty name marks the end, so a member with an empty name would cut the archive short for
    // a reader.
    out.push_back('\0');
    return out;
}

} // namespace

DATABUILD_WRITER(logarchive, 60)
{
    const std::string ext = "qvd";
    std::string image = PackArchive(databuild::LogArticles(ext));
    std::string path = ctx.outDir + "/logarchive." + ext;
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f)
        return false;
    bool ok = std::fwrite(image.data(), 1, image.size(), f) == image.size();
    // fclose comes first in the test so that the file is closed even after a short write, and a
    // failed final flush also counts as failure.
    return std::fclose(f) == 0 && ok;
}
