// The light definitions: kept as text in data/, where the file check sums
// them, and copied into the data set as they stand.
#include <filesystem>
#include <system_error>

#include "tools/databuild.h"

DATABUILD_WRITER(lights, 50)
{
    std::error_code ec;
    std::filesystem::copy_file(ctx.sourceDir + "/lights.qvd", ctx.outDir + "/lights.qvd",
                               std::filesystem::copy_options::overwrite_existing, ec);
    return !ec;
}
