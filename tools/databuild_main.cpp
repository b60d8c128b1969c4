// Writes the sample data set: vantor_databuild <source data dir> <output dir>.
#include <cstdio>
#include <filesystem>

#include "tools/databuild.h"

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: vantor_databuild <source data dir> <output dir>\n");
        return 2;
    }
    databuild::Context ctx{argv[1], argv[2]};
    std::error_code ec;
    std::filesystem::create_directories(ctx.outDir, ec);
    if (ec) {
        std::fprintf(stderr, "vantor_databuild: cannot create %s: %s\n", ctx.outDir.c_str(), ec.message().c_str());
        return 1;
    }
    return databuild::RunWriters(ctx) ? 0 : 1;
}
