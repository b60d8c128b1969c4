// Damaged saved games: every field of every section (the first, a middle
// and the last record of each table) set to 0, -1, its extremes or with a
// bit flipped, with the checkpoints rewritten so that the checks behind them
// are reached, and once as it lies; and the body cut at and inside every
// section. Each load must give true and a consistent level, or false and
// the text of the damaged section (with rewritten checkpoints, or of a later
// section whose checks look back at it).
#include <gtest/gtest.h>

#include <cstring>
#include <set>

#include "lighting/lt_lights.h"
#include "play/tq_play.h"
#include "render/tq_draw.h"
#include "tests/savegame_fixture.h"

namespace {

constexpr const char* kTexts[] = {
    "brakticrate crc failed\n", "gamestate crc failed\n", "LevelRatios crc failed\n", "tilemap crc failed\n",
    "actorat crc failed\n", "statat crc failed\n", "areaconnect crc failed\n", "areabyplayer crc failed\n",
    "objlist crc failed\n", "statobjlist crc failed\n", "door crc failed\n", "pwall crc failed\n",
    "lights crc failed\n", "healthmeter crc failed\n", "wallpatch crc failed\n", "esWorld crc failed\n",
    "allowvismap crc failed\n",
};

int SectionOfText(const std::string& text)
{
    for (int i = 0; i < 17; ++i)
        if (text == kTexts[i])
            return i + 1;
    return 0;
}

// Where to damage: a stretch of the body and the section it belongs to.
struct Site {
    long offset;
    size_t size;
    int section;
    std::string what;
};

// Calls leaf(offset, size, path) for the leaves of a record, taking only
// the first, middle and last element of each array.
template <typename T, typename Leaf>
void SampleLeaves(T& x, const char* base, const std::string& path, Leaf& leaf)
{
    using U = std::remove_const_t<T>;
    if constexpr (std::is_array_v<U>) {
        const size_t n = std::extent_v<U>;
        for (size_t i : std::set<size_t>{0, n / 2, n - 1})
            SampleLeaves(x[i], base, path + "[" + std::to_string(i) + "]", leaf);
    } else if constexpr (std::is_arithmetic_v<U> || std::is_enum_v<U> || std::is_pointer_v<U>) {
        leaf(size_t(reinterpret_cast<const char*>(&x) - base), sizeof(U), path);
    } else if constexpr (saverecord::IsPoint<U>::value) {
        SampleLeaves(x.v, base, path, leaf);
    } else if constexpr (saverecord::IsPointPair<U>::value) {
        SampleLeaves(x.p, base, path, leaf);
    } else {
        VisitFields(x, [&](const char* name, auto& field) { SampleLeaves(field, base, path + "." + name, leaf); });
    }
}

template <typename R>
void AddRecord(std::vector<Site>& sites, const R& rec, long start, int section, const std::string& name)
{
    auto leaf = [&](size_t offset, size_t size, const std::string& path) {
        sites.push_back({start + long(offset), size, section, name + path});
    };
    SampleLeaves(rec, reinterpret_cast<const char*>(&rec), "", leaf);
}

struct DamageMatrix : savetest::PlayedDepot {
    savetest::Body body;

    void SetUp() override
    {
        PlayedDepot::SetUp();
        body = savetest::SaveBody();
        loadedgame = false;  // the level-start snapshot's road
    }

    long at(int section) const { return body.sectionStart(section); }

    // The first, a middle and the last entry of a table of `count` entries
    // of `width` bytes, or the ones given.
    void addEntries(std::vector<Site>& sites, int section, long start, int count, size_t width,
                    std::set<int> entries = {})
    {
        if (entries.empty())
            entries = {0, count / 2, count - 1};
        for (int e : entries)
            sites.push_back({start + long(e) * long(width), width, section, "entry " + std::to_string(e)});
    }

    // An entry of the object list: its record, then its state and links.
    void addObject(std::vector<Site>& sites, int i)
    {
        const long entry = long(sizeof(objstruct)) + 12;
        const long start = at(9) + 8 + i * entry;
        const std::string name = "objlist[" + std::to_string(i) + "]";
        AddRecord(sites, objlist[i], start, 9, name);
        for (int f = 0; f < 3; ++f)
            sites.push_back({start + long(sizeof(objstruct)) + 4 * f, 4, 9, name + " link " + std::to_string(f)});
    }

    void check(const savetest::LoadResult& r, const Site& site, bool resummed, const std::string& value)
    {
        const std::string what = site.what + " = " + value + (resummed ? " (checkpoints rewritten)" : "");
        if (!r.loaded) {
            const int failed = SectionOfText(r.failure);
            EXPECT_NE(failed, 0) << what << ": " << r.failure;
            if (resummed)
                EXPECT_GE(failed, site.section) << what << ": " << r.failure;
            else
                EXPECT_EQ(failed, site.section) << what << ": " << r.failure;
        }
        EXPECT_EQ(savetest::LevelInconsistency(), "") << what << (r.loaded ? " (loaded)" : " (refused)");
        // A tic of play and a frame on what was loaded.
        if (r.loaded) {
            try {
                tics = 1;
                MoveDoors();
                MovePWalls();
                DoActors();
                LT_UpdateLights();
                ThreeDRefresh();
            } catch (const quitseam::QuitCalled& q) {
                ADD_FAILURE() << what << ": the game quit: " << q.event.message;
            }
        }
    }

    void damage(const std::vector<Site>& sites)
    {
        for (const Site& site : sites) {
            // 0, -1, the signed extremes and a flipped bit, in the field's width.
            const size_t n = site.size;
            std::string low(n, '\0'), high(n, '\xFF');
            low[n - 1] = '\x80';
            high[n - 1] = '\x7F';
            std::string flipped = body.bytes.substr(size_t(site.offset), n);
            flipped[0] ^= 1;
            const std::pair<const char*, std::string> values[] = {
                {"0", std::string(n, '\0')}, {"-1", std::string(n, '\xFF')}, {"min", low}, {"max", high},
                {"flipped", flipped}};
            for (const auto& [name, bytes] : values) {
                for (bool resum : {false, true}) {
                    if (!resum && name != std::string("flipped"))
                        continue;
                    const std::string old = body.damage(site.offset, bytes, resum);
                    check(savetest::LoadBody(body.bytes), site, resum, name);
                    body.damage(site.offset, old, resum);
                }
            }
        }
    }
};

TEST_F(DamageMatrix, TheFirstSections)
{
    std::vector<Site> sites{{at(1), 4, 1, "brakticrate"}};
    AddRecord(sites, gamestate, at(2), 2, "gamestate");
    for (int r : {0, 8, 16})
        for (int f = 0; f < 4; ++f)
            sites.push_back({at(3) + 16 * r + 4 * f, 4, 3, "LevelRatios[" + std::to_string(r) + "]." +
                                                             std::to_string(f)});
    damage(sites);
}

TEST_F(DamageMatrix, TheTileTables)
{
    std::vector<Site> sites;
    // The door's tile, the player's and a static's among the tiles.
    const int door = doorobjlist[0].tilex * MAPSIZE + doorobjlist[0].tiley;
    const int self = player->tilex * MAPSIZE + player->tiley;
    int stat = 0;
    for (int i = 0; i < MAPSIZE * MAPSIZE; ++i)
        if (statat[i / MAPSIZE][i % MAPSIZE])
            stat = i;
    addEntries(sites, 4, at(4), MAPSIZE * MAPSIZE, 1, {0, door, 2048, 4095});
    addEntries(sites, 5, at(5), MAPSIZE * MAPSIZE, 2, {0, door, self, 2048, 4095});
    for (int tile : {0, stat, 4095})
        for (int field = 0; field < 4; ++field)
            sites.push_back({at(6) + tile * 16 + field * 4, 4, 6, "statics by tile " + std::to_string(tile)});
    addEntries(sites, 7, at(7), NUMAREAS * NUMAREAS, 1);
    addEntries(sites, 8, at(8), NUMAREAS, 1);
    damage(sites);
}

// The object list in three parts, so that they run side by side.
TEST_F(DamageMatrix, TheObjectListsCountsAndPlayer)
{
    std::vector<Site> sites{{at(9), 4, 9, "objcount"}, {at(9) + 4, 4, 9, "lastobjindex"},
                            {body.checkpointOf(9) - 4, 4, 9, "camobj"}};
    addObject(sites, 0);
    damage(sites);
}

TEST_F(DamageMatrix, TheObjectListsMiddle)
{
    std::vector<Site> sites;
    for (int i : std::set<int>{keptGuard, objcount / 2})
        addObject(sites, i);
    damage(sites);
}

TEST_F(DamageMatrix, TheObjectListsLastEntry)
{
    std::vector<Site> sites;
    addObject(sites, MAXACTORS - 1);
    damage(sites);
}

TEST_F(DamageMatrix, TheStatics)
{
    std::vector<Site> sites{{at(10), 2, 10, "laststatobj"}};
    const int middle = int(laststatobj - statobjlist) / 2;
    for (int i : {0, middle, MAXSTATS - 1})
        AddRecord(sites, statobjlist[i], at(10) + 2 + i * long(sizeof(statstruct)), 10,
                  "statobjlist[" + std::to_string(i) + "]");
    damage(sites);
}

TEST_F(DamageMatrix, DoorsPushWallLightsAndBars)
{
    std::vector<Site> sites;
    addEntries(sites, 11, at(11), MAXDOORS, 2);
    addEntries(sites, 11, at(11) + 2 * MAXDOORS, MAXDOORS, 1);
    for (int d : {0, 1, MAXDOORS - 1})
        AddRecord(sites, doorobjlist[d], at(11) + 3 * MAXDOORS + d * long(sizeof(doorstruct)), 11,
                  "door " + std::to_string(d));
    const std::pair<int, size_t> pwall[] = {{0, 2}, {2, 1}, {3, 1}, {4, 2}, {6, 2}, {8, 1}, {9, 2}};
    for (auto [offset, size] : pwall)
        sites.push_back({at(12) + offset, size, 12, "pwall +" + std::to_string(offset)});
    for (int slot : {0, 250, 499})
        for (auto [offset, size] : {std::pair<int, size_t>{0, 4}, {4, 1}, {150, 1}, {307, 1}, {308, 4}, {312, 4}})
            sites.push_back({at(13) + slot * 316 + offset, size, 13, "light slot " + std::to_string(slot)});
    for (int offset : {0, 4, 8, 9})
        sites.push_back({at(13) + 500 * 316 + offset, offset < 8 ? 4u : 1u, 13, "light counts"});
    addEntries(sites, 14, at(14), 336, 1);
    damage(sites);
}

// The lights' links, counts and the tics the fading and jittering lights
// divide by, on a table with a muzzle flash and a force field in it.
TEST_F(DamageMatrix, TheLightsLinksCountsAndTics)
{
    const int flash = LT_SpawnLightPredef(player->x, player->y, LT_LIGHT_PREDEF_MUZZLEFLASH);
    const int field = LT_SpawnLightPredef(player->x, player->y, LT_LIGHT_PREDEF_FORCEFIELD);
    ASSERT_NE(flash, 0);
    ASSERT_NE(field, 0);
    body = savetest::SaveBody();
    std::vector<Site> sites;
    for (const LT_Light_t* l = &LT()->lights[LT()->lastLightIndex]; l; l = l->prev) {
        const long slot = at(13) + (l->id - 1) * 316;
        const std::string name = "light " + std::to_string(l->id);
        for (auto [offset, what] : {std::pair<int, const char*>{0, " id"}, {308, " prev"}, {312, " next"}, {4 + 24, " think"}})
            sites.push_back({slot + offset, 4, 13, name + what});
    }
    sites.push_back({at(13) + (flash - 1) * 316 + 4 + 236, 4, 13, "fade tics"});
    sites.push_back({at(13) + (field - 1) * 316 + 4 + 296, 4, 13, "jitter tics"});
    sites.push_back({at(13) + 500 * 316, 4, 13, "numLights"});
    sites.push_back({at(13) + 500 * 316 + 4, 4, 13, "lastLightIndex"});
    damage(sites);
}

TEST_F(DamageMatrix, PatchesExtraStateAndVisibility)
{
    std::vector<Site> sites;
    addEntries(sites, 15, at(15), MAPSIZE * MAPSIZE, 1);
    // The extra state's values, each a block of its own: every count, index,
    // mode and flag, and a few of the doubles.
    int doubles = 0;
    for (const auto& b : body.blocks)
        if (b.offset >= at(16) && b.offset < body.checkpointOf(16)) {
            if (b.size == MAPSIZE * MAPSIZE)
                addEntries(sites, 16, b.offset, MAPSIZE * MAPSIZE, 1);
            else if (b.size < 8 || doubles++ % 40 == 0)
                sites.push_back({b.offset, b.size, 16, "esWorld +" + std::to_string(b.offset - at(16))});
        }
    // Section 17 starts with the music position, which is not summed.
    sites.push_back({at(17), 4, 17, "music position"});
    addEntries(sites, 17, at(17) + 4, MAPSIZE * MAPSIZE, 1);
    damage(sites);
}

TEST_F(DamageMatrix, ABodyCutAtOrInsideAnySectionFailsThere)
{
    for (int n = 1; n <= 17; ++n) {
        const long start = at(n), checkpoint = body.checkpointOf(n);
        // At the section, inside it, inside its checkpoint; in section 17
        // also inside and just behind the music position.
        std::set<long> cuts{start, start + (checkpoint - start) / 2, checkpoint + 2};
        if (n == 17)
            cuts.insert({start + 2, start + 4});
        for (long cut : cuts) {
            SCOPED_TRACE(testing::Message() << "section " << n << ", cut at " << cut);
            const auto r = savetest::LoadBody(body.bytes.substr(0, size_t(cut)));
            EXPECT_FALSE(r.loaded);
            EXPECT_EQ(r.failure, kTexts[n - 1]);
            EXPECT_EQ(savetest::LevelInconsistency(), "");
        }
    }
}

} // namespace
