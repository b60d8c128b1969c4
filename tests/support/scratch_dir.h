// A fresh directory that a test works in: entered on construction, left and
// removed on destruction. Data files are opened by bare name from the working
// directory, so loaders are tested by writing files here.
#pragma once

#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace testenv {

class ScratchDir {
public:
    ScratchDir()
    {
        old_ = std::filesystem::current_path();
        // A name of its own, never one a crashed run left behind with its files.
        std::string name = (std::filesystem::temp_directory_path() / "vantor_test_XXXXXX").string();
        if (!mkdtemp(name.data()))
            throw std::filesystem::filesystem_error("mkdtemp", name, std::error_code(errno, std::generic_category()));
        dir_ = name;
        std::filesystem::current_path(dir_);
    }
    ~ScratchDir()
    {
        std::filesystem::current_path(old_);
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;

    void Write(const std::string& name, const std::vector<uint8_t>& bytes) const
    {
        std::ofstream(dir_ / name, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    // Copies a file of the sample data set in.
    void CopyIn(const std::string& from, const std::string& name) const
    {
        std::filesystem::copy_file(from, dir_ / name, std::filesystem::copy_options::overwrite_existing);
    }

private:
    std::filesystem::path old_, dir_;
};

} // namespace testenv
