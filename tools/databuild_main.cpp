// Writes the sample data set:
// vantor_databuild [--no-lightmaps] <source data dir> <output dir>.
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "tools/databuild.h"
#include "tools/lightmaps.h"

int main(int argc, char** argv)
{
    // Shifting argv by one leaves the two directories at argv[1] and argv[2] in both forms of the
    // call.
    if (argc == 4 && std::strcmp(argv[1], "--no-lightmaps") == 0) {
        databuild::bakeLightmaps = false;
        argv++;
        argc--;
    }
    if (argc != 3) {
        std::fprintf(stderr, "usage: vantor_databuild [--no-lightmaps] <source data dir> <output dir>\n");
        return 2;
    }
    databuild::Context ctx{argv[1], argv[2]};
    std::error_code ec;
    // A directory that already exists sets no error, so a rerun carries on.
    std::filesystem::create_directories(ctx.outDir, ec);
    if (ec) {
        std::fprintf(stderr, "vantor_databuild: cannot create %s: %s\n", ctx.outDir.c_str(), ec.message().c_str());
        return 1;
    }
    // Exit code 1 means the build failed, 2 a wrong command line.
    return databuild::RunWriters(ctx) ? 0 : 1;
}
