// The list of writers, kept apart from main so that tests can link the writers.
#include <algorithm>
#include <cstdio>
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

bool RunWriters(const Context& ctx)
{
    auto writers = Writers();
    std::sort(writers.begin(), writers.end(),
              [](const auto& a, const auto& b) { return std::tie(a.order, a.name) < std::tie(b.order, b.name); });
    for (const auto& w : writers) {
        if (!w.fn(ctx)) {
            std::fprintf(stderr, "vantor_databuild: writing %s failed\n", w.name.c_str());
            return false;
        }
    }
    return true;
}

} // namespace databuild
