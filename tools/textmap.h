// Text maps: one character per tile, read through a shared legend, turned
// into the three 64x64 planes of the map file.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace databuild {

struct LegendEntry {
    enum class Kind { Wall, Floor, Door } kind = Kind::Wall;
    int code = 0;          // wall code, or the door's lock
    int object = 0;        // plane-1 code
    int plane2 = 0;        // a fixed plane-2 value
    bool mapFloor = false; // plane 2 from the map's floor and ceiling pages
    int floorPage = -1;    // "floor:N": this floor page under the map's ceiling
    bool ambush = false;   // floor marked for an actor lying in ambush (plane-0 code 106)
};

using Legend = std::map<char, LegendEntry>;

struct TextMap {
    int number = -1;
    std::string name;
    std::string file;
    std::array<std::vector<uint16_t>, 3> planes;  // 64x64 words each, entry y * 64 + x
};

// Each returns false and sets `error` (naming the file and line) on bad input.
bool LoadLegend(const std::string& path, Legend& legend, std::string& error);
bool ParseTextMap(const std::string& path, const Legend& legend, TextMap& map, std::string& error);

// Every map of `dir` (all *.txt but legend.txt), ordered by number.
bool LoadAllMaps(const std::string& dir, std::vector<TextMap>& maps, std::string& error);

constexpr uint16_t kRlewTag = 0xABCD;

// The two packings of the map file, the inverse of the game's expansions.
std::vector<uint16_t> RlewCompress(const std::vector<uint16_t>& words, uint16_t tag);
std::vector<uint8_t> TesselCompress(const std::vector<uint16_t>& words);

// "maphead." and "gamemaps." images for `maps`.
void MapFileBytes(const std::vector<TextMap>& maps, std::vector<uint8_t>& head, std::vector<uint8_t>& data);

} // namespace databuild
