// The sample data set builder: each format has a writer that registers itself.
#pragma once

#include <string>

namespace databuild {

struct Context {
    std::string sourceDir;  // data/ of the source tree (text maps and the like)
    std::string outDir;     // where the data set is written
};

using WriterFn = bool (*)(const Context&);

// Writers run in the order of their `order` key (lower first), then by name.
struct Registrar {
    Registrar(const char* name, int order, WriterFn fn);
};

// Runs every registered writer in order; false at the first that fails.
bool RunWriters(const Context& ctx);

} // namespace databuild

// Registers a writer: DATABUILD_WRITER(pagefile, 10) { ... return true; }
#define DATABUILD_WRITER(name, order)                                          \
    static bool databuild_write_##name(const databuild::Context&);             \
    static databuild::Registrar databuild_reg_##name(#name, order, databuild_write_##name); \
    static bool databuild_write_##name(const databuild::Context& ctx)
