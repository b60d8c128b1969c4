// The log-disc archive: short in-world logs found on the first levels, laid
// out in the text pages' layout language, packed as {name, int32 size, bytes}
// members ended by an empty name.
#include <cstdint>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "tools/databuild.h"

namespace {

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
    out.push_back('\0');
    return out;
}

// Log articles are named "log" + the two digits of the 1-based level + the choice.
std::vector<std::pair<std::string, std::string>> Articles(const std::string& ext)
{
    return {
        {"log011." + ext,
         "^P\n"
         "^C0FSECURITY LOG, OUTER GATE\n\n"
         "^C00Third night of the watch. The lamps along the\n"
         "north wall flicker again and the engineers say\n"
         "nothing is wrong with the lines.\n\n"
         "Something moves in the lower halls after dark.\n"
         "We keep the doors locked and the bows strung.\n"
         "^E\n"},
        {"log012." + ext,
         "^P\n"
         "^C0FSUPPLY NOTE\n\n"
         "^C00Arrow crates moved to the east store room.\n"
         "The key stays with the duty sergeant.\n\n"
         "Do not open the flooded cellar. Not for anyone.\n"
         "^E\n"},
        {"log013." + ext,
         "^P\n"
         "^C0FRECORDED MESSAGE\n\n"
         "^C00If you are hearing this, the hostages are held\n"
         "beyond the machine hall. Free them before the\n"
         "guards move them deeper.\n"
         "^P\n"
         "^C00The switches beside the great doors open the\n"
         "way. Watch the ceiling vents.\n"
         "^E\n"},
        {"log014." + ext,
         "^P\n"
         "^C0FTAPE, UNLABELLED\n\n"
         "^C00...the last of us reached the bridge. The rest\n"
         "are gone. Whoever finds this: keep moving.\n"
         "^E\n"},
    };
}

} // namespace

DATABUILD_WRITER(logarchive, 60)
{
    const std::string ext = "qvd";
    std::string image = PackArchive(Articles(ext));
    std::string path = ctx.outDir + "/logarchive." + ext;
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f)
        return false;
    bool ok = std::fwrite(image.data(), 1, image.size(), f) == image.size();
    return std::fclose(f) == 0 && ok;
}
