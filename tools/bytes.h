// Little-endian byte building for the data set writers.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace databuild {

struct Bytes {
    std::vector<uint8_t> data;

    void u8(unsigned v) { data.push_back(static_cast<uint8_t>(v)); }
    void u16(unsigned v)
    {
        u8(v & 0xFF);
        u8((v >> 8) & 0xFF);
    }
    void u24(uint32_t v)
    {
        u16(v & 0xFFFF);
        u8(v >> 16);
    }
    void u32(uint32_t v)
    {
        u16(v & 0xFFFF);
        u16(v >> 16);
    }
    void append(const std::vector<uint8_t>& more) { data.insert(data.end(), more.begin(), more.end()); }
    void put16(size_t at, unsigned v)
    {
        data[at] = v & 0xFF;
        data[at + 1] = (v >> 8) & 0xFF;
    }
    void put32(size_t at, uint32_t v)
    {
        put16(at, v & 0xFFFF);
        put16(at + 2, v >> 16);
    }
    size_t size() const { return data.size(); }
};

// Writes `bytes` to dir/name; false (with a message) when it cannot.
bool WriteFile(const std::string& dir, const std::string& name, const std::vector<uint8_t>& bytes);

} // namespace databuild
