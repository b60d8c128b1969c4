// The text data files kept as they are in data/ go into the data set unchanged:
// the data-file check expects their bytes exactly.
#include <cstdio>
#include <filesystem>

#include "tools/databuild.h"

DATABUILD_WRITER(textdata, 40)
{
    for (const char* name : {"msgs.qvd", "lights.qvd", "arrow.qvd"}) {
        std::error_code ec;
        std::filesystem::copy_file(ctx.sourceDir + "/" + name, ctx.outDir + "/" + name,
                                   std::filesystem::copy_options::overwrite_existing, ec);
        if (ec) {
            std::fprintf(stderr, "vantor_databuild: %s: %s\n", name, ec.message().c_str());
            return false;
        }
    }
    return true;
}
