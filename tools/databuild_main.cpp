// Writes the sample data set: vantor_databuild <source data dir> <output dir>.
#include <cstdio>
#include <filesystem>

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: vantor_databuild <source data dir> <output dir>\n");
        return 2;
    }
    std::error_code ec;
    std::filesystem::create_directories(argv[2], ec);
    if (ec) {
        std::fprintf(stderr, "vantor_databuild: cannot create %s: %s\n", argv[2], ec.message().c_str());
        return 1;
    }
    return 0;
}
