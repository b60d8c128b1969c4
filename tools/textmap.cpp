/*
 * Turns text drawings of maps into the packed files maphead.qvd and gamemaps.qvd. The writer at
 * the end calls LoadAllMaps, which reads the shared legend first and passes it to ParseTextMap for
 * each drawing; there characters become tiles, joined floor becomes numbered rooms, and three
 * planes are filled. MapFileBytes then packs each plane with RlewCompress followed by
 * TesselCompress. Parsing stops at the first bad input with a message in `error`, and nothing is
 * written unless all maps have loaded.
 */
#include "tools/textmap.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "tools/bytes.h"
#include "tools/databuild.h"

namespace databuild {
namespace {

constexpr int kSize = 64;
// Plane-0 values share one number range: legend walls 1..89, doors 90..105, ambush 106, rooms from
// 107. 143 - 107 + 1 = 37 rooms, the number quoted in ParseTextMap's error text.
constexpr int kFirstArea = 107, kLastArea = 143;
constexpr int kAmbushCode = 106;

std::string At(const std::string& path, int line) { return path + ":" + std::to_string(line) + ": "; }

// Base 0 lets the text pick its base: "0x1F" is 31 and "010" is 8. Empty or out-of-range text
// makes std::stoi throw; "12a" fails because not all of it was used.
bool ParseInt(const std::string& text, int& value)
{
    try {
        size_t used = 0;
        value = std::stoi(text, &used, 0);
        return used == text.size();
    } catch (...) {
        return false;
    }
}

std::string Trim(const std::string& s)
{
    size_t a = s.find_first_not_of(" \t\r"), b = s.find_last_not_of(" \t\r");
    return a == std::string::npos ? "" : s.substr(a, b - a + 1);
}

} // namespace

namespace {

// One legend line: "char plane0 plane1 plane2 description". False when it
// does not parse.
bool ParseLegendLine(const std::string& line, char& c, LegendEntry& e)
{
    std::istringstream fields(line);
    std::string ch, p0, p1, p2;
    fields >> ch >> p0 >> p1 >> p2;
    c = ch == "space" ? ' ' : ch.size() == 1 ? ch[0] : 0;
    e = LegendEntry{};
    // A missing field is an empty string, which ParseInt refuses, so four fields are required; the
    // description is never read.
    bool ok = c != 0 && ParseInt(p1, e.object);
    if (p0 == "floor" || p0 == "ambush") {
        e.kind = LegendEntry::Kind::Floor;
        e.ambush = p0 == "ambush";
    } else if (p0.rfind("door:", 0) == 0) {
        e.kind = LegendEntry::Kind::Door;
        ok = ok && ParseInt(p0.substr(5), e.code) && e.code >= 0 && e.code <= 7;
    } else {
        ok = ok && ParseInt(p0, e.code) && e.code >= 1 && e.code <= 89;
    }
    if (p2 == "floor")
        e.mapFloor = true;
    else if (p2.rfind("floor:", 0) == 0)
        ok = ok && ParseInt(p2.substr(6), e.floorPage) && e.floorPage >= 0 && e.floorPage < 256;
    else
        ok = ok && ParseInt(p2, e.plane2);
    return ok;
}

const char* kLegendLineForm = "expected: char plane0 plane1 plane2 description";

} // namespace

// Adds to `legend` without clearing it, so an entry that is already there counts as a duplicate.
bool LoadLegend(const std::string& path, Legend& legend, std::string& error)
{
    std::ifstream in(path);
    if (!in) {
        error = "cannot read " + path;
        return false;
    }
    std::string line;
    for (int n = 1; std::getline(in, line); n++) {
        if (Trim(line).empty() || line[0] == ';')
            continue;
        char c;
        LegendEntry e;
        if (!ParseLegendLine(line, c, e)) {
            error = At(path, n) + kLegendLineForm;
            return false;
        }
        if (legend.count(c)) {
            error = At(path, n) + "'" + std::string(1, c) + "' is in the legend twice";
            return false;
        }
        legend[c] = e;
    }
    return true;
}

// Expects settings, then an optional legend, then the grid. Rooms have to be complete before the
// planes are filled, since a floor tile's plane-0 value is its room number. On failure `map` may
// be left partly filled.
bool ParseTextMap(const std::string& path, const Legend& sharedLegend, TextMap& map, std::string& error)
{
    // A map may give characters of its own after "legend:"; they hold for
    // this map only, over the shared legend's.
    Legend legend = sharedLegend;
    // Kept apart from `legend`, because replacing a shared character is allowed but defining one
    // twice in this map is not.
    std::map<char, bool> ownChars;
    std::ifstream in(path);
    if (!in) {
        error = "cannot read " + path;
        return false;
    }
    map = TextMap{};
    map.file = path;
    std::map<std::string, int> settings = {{"floor", 24},  {"ceiling", 26}, {"flags", 0},
                                           {"doorbase", 0}, {"skypage", 0},  {"topleft", 0}};
    std::vector<std::string> grid;
    std::vector<int> gridLine;
    bool inGrid = false, inLegend = false;
    std::string line;
    for (int n = 1; std::getline(in, line); n++) {
        // Grid rows keep all their characters, so a carriage return left here would count as one
        // more tile.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        // From here on blank lines and lines starting with ';' are rows too, so the grid must come
        // last.
        if (inGrid) {
            grid.push_back(line);
            gridLine.push_back(n);
            continue;
        }
        if (Trim(line).empty() || line[0] == ';')
            continue;
        // Only "grid:" ends the legend, so settings such as "floor: 24" have to stand before
        // "legend:".
        if (inLegend && Trim(line) != "grid:") {
            char c;
            LegendEntry e;
            if (!ParseLegendLine(line, c, e)) {
                error = At(path, n) + kLegendLineForm;
                return false;
            }
            if (ownChars[c]) {
                error = At(path, n) + "'" + std::string(1, c) + "' is in the map's legend twice";
                return false;
            }
            ownChars[c] = true;
            legend[c] = e;
            continue;
        }
        size_t colon = line.find(':');
        std::string key = Trim(line.substr(0, colon)), value = colon == std::string::npos ? "" : Trim(line.substr(colon + 1));
        if (key == "grid") {
            inGrid = true;
        } else if (key == "legend") {
            inLegend = true;
        } else if (key == "name") {
            map.name = value;
        } else if (key == "number" || settings.count(key)) {
            int v;
            if (!ParseInt(value, v) || v < 0 || v > 0xFFFF) {
                error = At(path, n) + "bad number for " + key;
                return false;
            }
            (key == "number" ? map.number : settings[key]) = v;
        } else {
            error = At(path, n) + "unknown setting '" + key + "'";
            return false;
        }
    }
    // Blank lines at the end would count as rows. gridLine shrinks along with grid because error
    // messages look up gridLine[y].
    while (!grid.empty() && Trim(grid.back()).empty()) {
        grid.pop_back();
        gridLine.pop_back();
    }
    if (map.number < 0 || map.number >= 60 || map.name.empty() || map.name.size() > 15 || grid.empty()) {
        error = path + ": needs a name (up to 15 characters), a number 0..59 and a grid";
        return false;
    }
    if (grid.size() > kSize) {
        error = path + ": the grid has more than 64 rows";
        return false;
    }

    // Everything outside the drawing is solid rock.
    const LegendEntry& rock = legend.count(' ') ? legend.at(' ') : LegendEntry{};
    // The pointers lead into the local `legend` or to `rock`, so both must stay unchanged while
    // `tiles` is in use. Cells not drawn remain rock; without a ' ' entry that is a wall of code
    // 0.
    std::vector<const LegendEntry*> tiles(kSize * kSize, &rock);
    for (size_t y = 0; y < grid.size(); y++) {
        if (grid[y].size() > kSize) {
            error = At(path, gridLine[y]) + "the row is wider than 64 tiles";
            return false;
        }
        for (size_t x = 0; x < grid[y].size(); x++) {
            auto it = legend.find(grid[y][x]);
            if (it == legend.end()) {
                error = At(path, gridLine[y]) + "'" + std::string(1, grid[y][x]) + "' is not in the legend";
                return false;
            }
            tiles[y * kSize + x] = &it->second;
        }
    }
    // Off-grid neighbours count as wall. Without this the room fill at x = 63 would step to x =
    // 64, which indexes the first tile of the next row.
    auto kindAt = [&](int x, int y) {
        return x < 0 || y < 0 || x >= kSize || y >= kSize ? LegendEntry::Kind::Wall : tiles[y * kSize + x]->kind;
    };

    // Rooms: floor tiles joined side by side, split by walls and doors.
    std::vector<int> area(kSize * kSize, -1);
    int areas = 0;
    // Rooms are numbered in the order their first tile is met, row by row. Ambush tiles are filled
    // like other floor, so they join the rooms around them although their own value is 106.
    for (int start = 0; start < kSize * kSize; start++) {
        if (tiles[start]->kind != LegendEntry::Kind::Floor || area[start] >= 0)
            continue;
        if (kFirstArea + areas > kLastArea) {
            error = path + ": more than 37 rooms";
            return false;
        }
        std::vector<int> todo{start};
        area[start] = areas;
        while (!todo.empty()) {
            int t = todo.back();
            todo.pop_back();
            const int x = t % kSize, y = t / kSize;
            const int next[4][2] = {{x + 1, y}, {x - 1, y}, {x, y + 1}, {x, y - 1}};
            for (const auto& nb : next) {
                if (kindAt(nb[0], nb[1]) != LegendEntry::Kind::Floor)
                    continue;
                int i = nb[1] * kSize + nb[0];
                if (area[i] < 0) {
                    area[i] = areas;
                    todo.push_back(i);
                }
            }
        }
        areas++;
    }

    for (auto& plane : map.planes)
        plane.assign(kSize * kSize, 0);
    // Floor page in the low byte, ceiling page in the high byte: the defaults 24 and 26 give
    // 0x1A18.
    const int floorCeiling = (settings["floor"] & 0xFF) | (settings["ceiling"] & 0xFF) << 8;
    for (int y = 0; y < kSize; y++)
        for (int x = 0; x < kSize; x++) {
            const int i = y * kSize + x;
            const LegendEntry& e = *tiles[i];
            if (e.kind == LegendEntry::Kind::Floor) {
                // The game gives an ambush tile the area of a neighbour.
                map.planes[0][i] = static_cast<uint16_t>(e.ambush ? kAmbushCode : kFirstArea + area[i]);
            } else if (e.kind == LegendEntry::Kind::Door) {
                // A vertical door sits in a wall running north-south.
                bool vertical = kindAt(x, y - 1) == LegendEntry::Kind::Wall && kindAt(x, y + 1) == LegendEntry::Kind::Wall;
                bool horizontal = kindAt(x - 1, y) == LegendEntry::Kind::Wall && kindAt(x + 1, y) == LegendEntry::Kind::Wall;
                if (vertical == horizontal) {
                    error = path + ": the door at " + std::to_string(x) + "," + std::to_string(y) +
                            " needs walls on two opposite sides";
                    return false;
                }
                // Vertical doors get even values and horizontal ones odd: lock 2 gives 94 or 95.
                map.planes[0][i] = static_cast<uint16_t>(90 + 2 * e.code + (vertical ? 0 : 1));
            } else {
                map.planes[0][i] = static_cast<uint16_t>(e.code);
            }
            map.planes[1][i] = static_cast<uint16_t>(e.object);
            if (e.mapFloor)
                map.planes[2][i] = static_cast<uint16_t>(floorCeiling);
            else if (e.floorPage >= 0)
                map.planes[2][i] = static_cast<uint16_t>(e.floorPage | (floorCeiling & 0xFF00));
            else
                map.planes[2][i] = static_cast<uint16_t>(e.plane2);
        }
    // The corner cells carry level data, not tiles.
    map.planes[0][0] = static_cast<uint16_t>(settings["topleft"]);
    // These corner writes must follow the tile loop, which fills the same cells. Indexes 63, 4095
    // and 4032 are top right, bottom right and bottom left; planes 1 and 2 keep what was drawn.
    map.planes[0][kSize - 1] = static_cast<uint16_t>(settings["flags"]);
    map.planes[0][kSize * kSize - 1] = static_cast<uint16_t>(settings["doorbase"]);
    map.planes[0][(kSize - 1) * kSize] = static_cast<uint16_t>(settings["skypage"]);
    return true;
}

bool LoadAllMaps(const std::string& dir, std::vector<TextMap>& maps, std::string& error)
{
    Legend legend;
    if (!LoadLegend(dir + "/legend.txt", legend, error))
        return false;
    std::vector<std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(dir))
        if (entry.path().extension() == ".txt" && entry.path().filename() != "legend.txt")
            files.push_back(entry.path().string());
    // Directory order is unspecified; sorting the names makes it predictable which of two clashing
    // maps is reported.
    std::sort(files.begin(), files.end());
    maps.clear();
    for (const auto& file : files) {
        TextMap map;
        if (!ParseTextMap(file, legend, map, error))
            return false;
        // Two maps with one number would share a slot in the head, and the later would hide the
        // earlier.
        for (const auto& other : maps)
            if (other.number == map.number) {
                error = file + ": map number " + std::to_string(map.number) + " is also used by " + other.file;
                return false;
            }
        maps.push_back(std::move(map));
    }
    std::sort(maps.begin(), maps.end(), [](const TextMap& a, const TextMap& b) { return a.number < b.number; });
    return true;
}

// A run is written as tag, length, word. That costs three words, so 7 7 7 7 7 becomes tag 5 7
// while 7 7 7 is copied as it is. A word equal to the tag is written as a run even when it stands
// alone, or it would read as the start of one.
std::vector<uint16_t> RlewCompress(const std::vector<uint16_t>& words, uint16_t tag)
{
    std::vector<uint16_t> out;
    for (size_t i = 0; i < words.size();) {
        size_t run = 1;
        while (i + run < words.size() && words[i + run] == words[i] && run < 0xFFFF)
            run++;
        if (run > 3 || words[i] == tag) {
            out.insert(out.end(), {tag, static_cast<uint16_t>(run), words[i]});
        } else {
            out.insert(out.end(), words.begin() + i, words.begin() + i + run);
        }
        i += run;
    }
    return out;
}

// Greedy: each step takes the longest earlier match. A near copy takes three bytes and a far one
// four, against two for a plain word, so they pay from two and three words on. 5 5 5 5 becomes the
// word 5, then 0xA703 with distance 1.
std::vector<uint8_t> TesselCompress(const std::vector<uint16_t>& words)
{
    Bytes out;
    for (size_t i = 0; i < words.size();) {
        // The longest earlier match: near copies reach 255 words back, far ones anywhere.
        size_t bestLen = 0, bestFrom = 0;
        for (size_t from = 0; from < i; from++) {
            size_t len = 0;
            // A match may run past i into the words being coded, so expansion has to copy word by
            // word from the front. The limit of 255 keeps the count within the low byte.
            while (i + len < words.size() && len < 255 && words[from + len] == words[i + len])
                len++;
            if (len > bestLen || (len == bestLen && len > 0 && from > bestFrom)) {
                bestLen = len;
                bestFrom = from;
            }
        }
        const size_t distance = i - bestFrom;
        if (bestLen >= 2 && (distance <= 255 || bestLen >= 3)) {
            if (distance <= 255) {
                out.u16(0xA700 | bestLen);
                out.u8(static_cast<unsigned>(distance));
            } else {
                out.u16(0xA800 | bestLen);
                out.u16(static_cast<unsigned>(bestFrom));
            }
            i += bestLen;
            continue;
        }
        const uint16_t w = words[i++];
        // Such a word would read as a copy. Count 0 is free to mark a literal, since copies have
        // at least 2: 0xA712 becomes 0xA700, then 0x12.
        if ((w >> 8) == 0xA7 || (w >> 8) == 0xA8) {
            out.u16(w & 0xFF00);  // escaped: count 0, then the low byte
            out.u8(w & 0xFF);
        } else {
            out.u16(w);
        }
    }
    return out.data;
}

void MapFileBytes(const std::vector<TextMap>& maps, std::vector<uint8_t>& head, std::vector<uint8_t>& data)
{
    std::vector<int32_t> offsets(60, -1);
    Bytes file;
    for (const auto& map : maps) {
        int32_t starts[3];
        uint16_t lengths[3];
        for (int p = 0; p < 3; p++) {
            // The plane's expanded size in bytes, 4096 * 2 = 8192, leads the words and is packed
            // with them by TesselCompress.
            std::vector<uint16_t> rlew{static_cast<uint16_t>(map.planes[p].size() * 2)};
            auto packed = RlewCompress(map.planes[p], kRlewTag);
            rlew.insert(rlew.end(), packed.begin(), packed.end());
            auto tessel = TesselCompress(rlew);
            starts[p] = static_cast<int32_t>(file.size());
            file.u16(static_cast<unsigned>(rlew.size() * 2));
            file.append(tessel);
            lengths[p] = static_cast<uint16_t>(file.size() - starts[p]);
        }
        // Points at the map's header, which follows its planes. ParseTextMap keeps the number
        // within 0..59; slots without a map stay -1.
        offsets[map.number] = static_cast<int32_t>(file.size());
        for (int32_t s : starts)
            file.u32(static_cast<uint32_t>(s));
        for (uint16_t l : lengths)
            file.u16(l);
        file.u16(64);
        file.u16(64);
        char name[16] = {};
        std::strncpy(name, map.name.c_str(), 15);
        for (char c : name)
            file.u8(static_cast<uint8_t>(c));
    }
    Bytes h;
    h.u16(kRlewTag);
    for (int32_t o : offsets)
        h.u32(static_cast<uint32_t>(o));
    head = h.data;
    data = file.data;
}

} // namespace databuild

DATABUILD_WRITER(mapfiles, 20)
{
    std::vector<databuild::TextMap> maps;
    std::string error;
    if (!databuild::LoadAllMaps(ctx.sourceDir + "/maps", maps, error)) {
        std::fprintf(stderr, "vantor_databuild: %s\n", error.c_str());
        return false;
    }
    std::vector<uint8_t> head, data;
    databuild::MapFileBytes(maps, head, data);
    return databuild::WriteFile(ctx.outDir, "maphead.qvd", head) && databuild::WriteFile(ctx.outDir, "gamemaps.qvd", data);
}
