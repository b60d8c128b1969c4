// The where-is table of the sample episode (data/maps/whereis.tab) read
// against the built maps: each thing it lists is on the map it names, and
// every kind the game's own tables know (the spawn table's actors, the
// actor registry's records, the bonus items a map can hold) is listed and
// met on some map. Also each map of the data set has its song and its
// baked lightmaps.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "actors/tq_anyactor.h"
#include "engine/qe_ca.h"
#include "engine/qe_ca_audio.h"
#include "play/tq_act1.h"
#include "play/tq_play.h"
#include "play/tq_spawntable.h"
#include "tests/support/scratch_dir.h"
#include "tests/support/test_env.h"

namespace {

using Codes = std::set<int>;

struct BuiltMap {
    std::set<int> objects;  // codes of the object plane
    uint16_t flags = 0;     // the feature bits in the top-right corner
};

// Every map of the built data set, read as the game reads it.
const std::map<int, BuiltMap>& BuiltMaps()
{
    static const std::map<int, BuiltMap> maps = [] {
        std::map<int, BuiltMap> m;
        testenv::ScratchDir dir;
        for (const char* f : {"maphead.qvd", "gamemaps.qvd", "vgahead.qvd", "vgadict.qvd", "vgagraph.qvd",
                              "audiohed.qvd", "audiot.qvd"})
            dir.CopyIn(testenv::DataPath(f), f);
        CA_Startup();
        for (int n = 0; n < NUMMAPS; ++n) {
            if (!mapheaderseg[n])
                continue;
            CA_CacheMap(n);
            BuiltMap& map = m[n];
            for (int i = 0; i < MAPSIZE * MAPSIZE; ++i)
                if (mapsegs[1][i])
                    map.objects.insert(mapsegs[1][i]);
            map.flags = mapsegs[0][MAPSIZE - 1];
        }
        CA_Shutdown();
        return m;
    }();
    return maps;
}

struct Entry {
    std::string what;
    Codes codes;
    int flag = 0;  // a feature bit instead of codes
    int map = -1;
    int line = 0;
};

// "N", "N-M", joined by commas.
bool ParseCodes(const std::string& text, Codes& codes)
{
    std::stringstream in(text);
    std::string part;
    while (std::getline(in, part, ',')) {
        const size_t dash = part.find('-');
        try {
            const int lo = std::stoi(part.substr(0, dash));
            const int hi = dash == std::string::npos ? lo : std::stoi(part.substr(dash + 1));
            if (lo < 1 || hi < lo || hi > 0xFFFF)
                return false;
            for (int c = lo; c <= hi; ++c)
                codes.insert(c);
        } catch (const std::exception&) {
            return false;
        }
    }
    return !codes.empty();
}

std::vector<Entry> ReadTable()
{
    std::vector<Entry> entries;
    std::ifstream in(std::string(VANTOR_SOURCE_DIR) + "/data/maps/whereis.tab");
    EXPECT_TRUE(in) << "the where-is table";
    std::string line;
    for (int n = 1; std::getline(in, line); ++n) {
        if (line.empty() || line[0] == ';')
            continue;
        std::vector<std::string> words;
        std::stringstream split(line);
        for (std::string w; split >> w;)
            words.push_back(w);
        Entry e;
        e.line = n;
        bool ok = words.size() >= 3;
        if (ok) {
            for (size_t i = 0; i + 2 < words.size(); ++i)
                e.what += (i ? " " : "") + words[i];
            const std::string& codes = words[words.size() - 2];
            try {
                e.map = std::stoi(words.back());
                if (codes.rfind("flag:", 0) == 0)
                    e.flag = std::stoi(codes.substr(5));
                else
                    ok = ParseCodes(codes, e.codes);
            } catch (const std::exception&) {
                ok = false;
            }
        }
        if (!ok) {
            ADD_FAILURE() << "whereis.tab line " << n << " does not read: " << line;
            continue;
        }
        entries.push_back(e);
    }
    return entries;
}

bool Holds(const BuiltMap& map, const Codes& codes)
{
    for (int c : codes)
        if (map.objects.count(c))
            return true;
    return false;
}

TEST(WhereIs, EveryListedThingIsOnTheMapNamed)
{
    const auto& maps = BuiltMaps();
    const auto entries = ReadTable();
    ASSERT_FALSE(entries.empty());
    for (const Entry& e : entries) {
        SCOPED_TRACE("line " + std::to_string(e.line) + ": " + e.what);
        const auto map = maps.find(e.map);
        ASSERT_NE(map, maps.end()) << "map " << e.map << " is not in the data set";
        if (e.flag)
            EXPECT_EQ(map->second.flags & e.flag, e.flag) << "map " << e.map << "'s flags";
        else
            EXPECT_TRUE(Holds(map->second, e.codes)) << "not on map " << e.map;
    }
}

struct Kind {
    std::string what;
    Codes codes;
};

// The kinds the game's tables know, each with the object codes that place it.
std::vector<Kind> KnownKinds()
{
    AnyActor_Init();
    std::vector<Kind> kinds;
    // The registry's records, by name; its codes are asked first.
    std::map<std::string, Codes> registry;
    for (int code = 1; code < ANYACTOR_MAXTILES; ++code)
        if (AnyActor_IsReg(code)) {
            const char* name = AnyActor_Get(code)->name;
            registry[name ? name : "code " + std::to_string(code)].insert(code);
        }
    for (const auto& [name, codes] : registry)
        kinds.push_back({"registry: " + name, codes});

    using spawntable::Act;
    // The spawn table's actors, by what a row spawns; level marks are features.
    std::map<std::pair<int, int>, Codes> actors;
    std::map<int, Codes> bonus;
    for (const spawntable::Row& row : spawntable::kRows)
        for (int code = row.lo; code <= row.hi; ++code) {
            if (AnyActor_IsReg(code))
                continue;
            switch (row.act) {
            case Act::staticObj: {
                const int type = row.base + row.sign * code;
                if (type >= 0 && type < NUMSTATINFO && statinfo[type].type > block)
                    bonus[statinfo[type].type].insert(code);
                break;
            }
            case Act::rollSky: case Act::rollWorld: case Act::skyBox: case Act::player: case Act::pushWallMarker:
            case Act::dayTime: case Act::nightTime: case Act::nothing: case Act::blinkingLights:
                break;
            default: {
                const bool byEnemy = row.act == Act::stand || row.act == Act::patrol || row.act == Act::snoozeStand;
                actors[{int(row.act), byEnemy ? int(row.enemy) : -1}].insert(code);
            }
            }
        }
    for (const auto& [key, codes] : actors)
        kinds.push_back({"spawn act " + std::to_string(key.first) + " kind " + std::to_string(key.second), codes});
    for (const auto& [type, codes] : bonus)
        kinds.push_back({"bonus item " + std::to_string(type), codes});
    return kinds;
}

TEST(WhereIs, EveryKindTheGameKnowsIsListedAndMet)
{
    const auto& maps = BuiltMaps();
    const auto entries = ReadTable();
    const auto kinds = KnownKinds();
    ASSERT_GT(kinds.size(), 40u);
    for (const Kind& kind : kinds) {
        std::string codes;
        for (int c : kind.codes)
            codes += std::to_string(c) + " ";
        SCOPED_TRACE(kind.what + " (codes " + codes + ")");
        bool met = false;
        for (const Entry& e : entries) {
            Codes both;
            for (int c : e.codes)
                if (kind.codes.count(c))
                    both.insert(c);
            const auto map = maps.find(e.map);
            met = met || (!both.empty() && map != maps.end() && Holds(map->second, both));
        }
        EXPECT_TRUE(met) << "no line of the table names a map that holds it";
    }
}

TEST(WhereIs, EachMapHasItsSongAndItsLightmaps)
{
    const auto& maps = BuiltMaps();
    testenv::ScratchDir dir;
    for (const char* f : {"audiohed.qvd", "audiot.qvd"})
        dir.CopyIn(testenv::DataPath(f), f);
    CAL_SetupAudioFile();
    // A data set built without lightmaps (the sanitizer build's) has no
    // lightdata folder at all; one that has it has every map's.
    const bool baked = std::filesystem::is_directory(testenv::DataPath("lightdata"));
    for (const auto& [n, map] : maps) {
        SCOPED_TRACE("map " + std::to_string(n));
        ASSERT_LT(n, NUMSONGS) << "the song table ends before the map";
        const int chunk = STARTMUSIC + songs[n];
        ASSERT_LT(chunk, numaudiochunks);
        EXPECT_GT(CA_CacheAudioChunk(chunk), 0) << "song " << songs[n];
        const std::string lightmap = testenv::DataPath("lightdata/" + std::to_string(n) + ".qvd");
        EXPECT_TRUE(!baked || (std::filesystem::is_regular_file(lightmap) && std::filesystem::file_size(lightmap) > 0))
            << lightmap;
    }
    CAL_ShutdownAudioFile();
}

} // namespace
