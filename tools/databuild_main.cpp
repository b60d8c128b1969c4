// Writes the sample data set: vantor_databuild <source data dir> <output dir>.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <tuple>
#include <vector>

#include "tools/databuild.h"

namespace databuild {
namespace {

struct Entry {
    std::string name;
    int order;
    WriterFn fn;
};

std::vector<Entry>& Writers()
{
    static std::vector<Entry> writers;
    return writers;
}

} // namespace

Registrar::Registrar(const char* name, int order, WriterFn fn) { Writers().push_back({name, order, fn}); }

} // namespace databuild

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
    auto writers = databuild::Writers();
    std::sort(writers.begin(), writers.end(),
              [](const auto& a, const auto& b) { return std::tie(a.order, a.name) < std::tie(b.order, b.name); });
    for (const auto& w : writers) {
        if (!w.fn(ctx)) {
            std::fprintf(stderr, "vantor_databuild: writing %s failed\n", w.name.c_str());
            return 1;
        }
    }
    return 0;
}
