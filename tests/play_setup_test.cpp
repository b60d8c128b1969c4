/*
 * Checks that level set-up turns map planes into the right doors, walls, actors, statics and
 * flags, and that new games and failed starts behave. The LevelTest cases open sample or
 * hand-built maps, choose one with Start, run SetupGameLevel and read the global level tables;
 * that order is needed, and a test that opens maps in a loop calls CA_Shutdown at the end of each
 * pass. The spawn table tests skip the map files: Expected looks a code up in DesignTable,
 * SpawnActorTile runs it on a reset level, and Observed reads back what appeared.
 */
#include <gtest/gtest.h>

#include <sys/resource.h>

#include <csignal>
#include <cstring>
#include <filesystem>
#include <functional>
#include <sstream>
#include <string>

#include "engine/qe_rnd.h"
#include "engine/tq_params.h"
#include "play/tq_act1.h"
#include "play/tq_game.h"
#include "play/tq_levelinfo.h"
#include "play/tq_state.h"
#include "tests/game_fixture.h"

namespace {

using gametest::Code;
using gametest::LevelTest;
using gametest::Room;

// Walks the object list from the player on, so the player counts too if its class is asked for,
// and a null player gives 0.
int CountObjects(classtype cls)
{
    int n = 0;
    for (objtype* ob = player; ob; ob = ob->next)
        n += ob->obclass == cls;
    return n;
}

TEST_F(LevelTest, EachSampleMapFillsItsTablesFromThePlanes)
{
    Open(gametest::SampleMaps());
    for (const auto& map : gametest::SampleMaps()) {
        SCOPED_TRACE(map.file);
        Start(map.number);
        // Left over from an earlier level: all of it must go.
        gamestate.TimeCount = 99;
        gamestate.secretcount = 3;
        // If these 7 survived set-up, killtotal would come out 7 above the count of FL_KILLSTAT
        // objects taken further down.
        gamestate.killtotal = 7;
        allowvismap[5][5] = 1;
        SetupGameLevel();

        EXPECT_EQ(gamestate.TimeCount, 0);
        EXPECT_EQ(gamestate.secretcount, 0);
        EXPECT_EQ(allowvismap[5][5], 0);

        // Planes are stored row by row, while tilemap, actorat and statat are indexed with x
        // first.
        auto plane = [&](int p, int x, int y) { return map.planes[p][y * MAPSIZE + x]; };
        int doors = 0, secrets = 0, guards = 0, statics = 0;
        for (int y = 0; y < MAPSIZE; ++y)
            for (int x = 0; x < MAPSIZE; ++x) {
                const bool corner = (x == 0 || x == 63) && (y == 0 || y == 63);
                const int c = plane(0, x, y);
                if (!corner && c <= 89) {
                    EXPECT_EQ(tilemap[x][y], c) << x << "," << y;
                    EXPECT_EQ(actorat[x][y], ActorCell::Marker(c)) << x << "," << y;
                } else if (!corner && c >= 90 && c <= 105) {
                    ++doors;
                    // The high bit marks a door and the low seven bits are its index in
                    // doorobjlist. Without the bit the index below would mean nothing, so the test
                    // stops here.
                    ASSERT_TRUE(tilemap[x][y] & 0x80) << x << "," << y;
                    const doorobj_t& d = doorobjlist[tilemap[x][y] & 0x7F];
                    EXPECT_EQ(d.tilex, x);
                    EXPECT_EQ(d.tiley, y);
                    EXPECT_EQ(bool(d.vertical), c % 2 == 0);
                    // Even codes are vertical doors and odd ones horizontal, in pairs that share a
                    // lock: 94 gives (94 - 90) / 2 = 2 and 95 gives (95 - 91) / 2 = 2.
                    EXPECT_EQ(d.lock, c % 2 == 0 ? (c - 90) / 2 : (c - 91) / 2);
                } else if (!corner) {
                    EXPECT_EQ(tilemap[x][y], 0) << x << "," << y;
                }
                const int o = plane(1, x, y);
                if (o >= 19 && o <= 22) {
                    EXPECT_EQ(player->tilex, x);
                    EXPECT_EQ(player->tiley, y);
                }
                secrets += o == 98;
                // Only the plain guard codes and the snoozing guard 322 are counted. A sample map
                // whose medium or hard guard codes (144 to 151, 180 to 187) spawned would break
                // the total below.
                guards += (o >= 108 && o <= 115) || o == 322;
                if (o >= 23 && o <= 89 && o != 98 && statat[x][y])
                    ++statics;
                else if (o >= 23 && o <= 89 && o != 98)
                    ADD_FAILURE() << "no static at " << x << "," << y << " for code " << o;
            }
        EXPECT_EQ(doornum, doors);
        EXPECT_EQ(gamestate.secrettotal, secrets);
        EXPECT_EQ(CountObjects(guardobj), guards);
        int counted = 0;
        for (objtype* ob = player; ob; ob = ob->next)
            counted += (ob->flags & FL_KILLSTAT) != 0;
        EXPECT_EQ(gamestate.killtotal, counted);  // this level's only
        EXPECT_GT(statics, 0);
        // The corner cells hold level data, never walls of their own.
        EXPECT_EQ(tilemap[0][0], plane(0, 1, 0) <= 106 ? plane(0, 1, 0) : 0);
        // A corner takes the code of its neighbour in the same row, here (62, 63), when that is
        // 106 or less, and otherwise stays empty.
        EXPECT_EQ(tilemap[63][63], plane(0, 62, 63) <= 106 ? plane(0, 62, 63) : 0);
        EXPECT_EQ(GetFeatureFlags(), plane(0, 63, 0));
    }
}

// ---- The plane-1 code table ---------------------------------------------------

enum class Kind { nothing, staticObj, actor, player, secret, rollSky, rollWorld, skyBox, day, night };

// What one plane-1 code did, in a form that both the design table and the live level can be
// reduced to. The comparison covers all four fields, so a field that a kind does not use must keep
// its default on both sides.
struct Outcome {
    Kind kind = Kind::nothing;
    int value = 0;      // static type, sky-box id, direction of the player
    classtype cls = nothing;
    int dir = -2;       // facing of a spawned actor (0..3 east, north, west, south), -1 snoozing

    bool operator==(const Outcome&) const = default;
};

// Lets a failed EXPECT_EQ print the fields instead of raw bytes.
std::ostream& operator<<(std::ostream& os, const Outcome& o)
{
    return os << "kind " << int(o.kind) << " value " << o.value << " class " << int(o.cls) << " dir " << o.dir;
}

// The table as the design gives it: runs of codes, what they do, and for
// actors the gate (0 plain, 1 medium, 2 hard).
struct Rule {
    // Single codes and lo-hi ranges, split by commas without spaces; both ends of a range belong
    // to it.
    std::string codes;
    // Gets the code and the first code of the range it fell in, not of the whole rule, so that a
    // facing can be counted from the start of each range.
    std::function<Outcome(int code, int first)> what;
    int gate = 0;
};

Outcome Static(int type) { return {Kind::staticObj, type}; }
Outcome Actor(classtype cls, int dir) { return {Kind::actor, 0, cls, dir}; }

std::vector<Rule> DesignTable()
{
    // Static type as a fixed offset from the code: with st(-23), code 26 becomes type 3.
    auto st = [](int base) { return [base](int code, int) { return Static(code + base); }; };
    auto fixed = [](int type) { return [type](int, int) { return Static(type); }; };
    // Four codes in a row give the four facings: 110 in the range 108-111 is 110 - 108 = 2, west.
    auto actor = [](classtype cls) { return [cls](int code, int first) { return Actor(cls, code - first); }; };
    auto still = [](classtype cls) { return [cls](int, int) { return Actor(cls, 0); }; };
    // Adds the plain, medium and hard ranges of one class, four codes each. For example, 108, 144
    // and 180 give 108-111 for everyone, 144-147 behind gate 1 and 180-183 behind gate 2.
    auto runs = [&](std::vector<Rule>& t, classtype cls, int p, int m, int h) {
        auto r = [](int a) { return std::to_string(a) + "-" + std::to_string(a + 3); };
        t.push_back({r(p), actor(cls), 0});
        t.push_back({r(m), actor(cls), 1});
        t.push_back({r(h), actor(cls), 2});
    };
    std::vector<Rule> t = {
        {"1-6", st(239)},
        {"7", [](int, int) { return Outcome{Kind::rollSky}; }},
        {"14", [](int, int) { return Outcome{Kind::skyBox, 0x0605}; }},
        {"16", [](int, int) { return Outcome{Kind::skyBox, 4}; }},
        {"19-22", [](int code, int) { return Outcome{Kind::player, code - 19}; }},
        {"23,26-29,31-82,85-89", st(-23)},
        {"24", fixed(246)}, {"25", fixed(247)}, {"30", fixed(248)}, {"83", fixed(249)}, {"84", fixed(250)},
        {"98", [](int, int) { return Outcome{Kind::secret}; }},
        {"100", still(veltranecontobj)},
        {"101", still(veltranesoldierobj), 2}, {"102", still(veltranesoldierobj), 1},
        {"103", still(veltranesoldierobj)},
        {"104", fixed(271)}, {"106", fixed(251)},
        {"107", still(angelobj)},
        {"124", still(inertobj)},
        {"134", fixed(220)}, {"135", fixed(221)},
        {"137", still(enemyentryobj)},
        {"142", fixed(252)}, {"143", fixed(253)}, {"160", fixed(272)}, {"161", fixed(254)}, {"172", fixed(255)},
        {"170", fixed(218)}, {"171", fixed(219)},
        {"173", [](int, int) { return Actor(pigobj, 0); }}, {"267", [](int, int) { return Actor(pigobj, 1); }},
        {"269", [](int, int) { return Actor(pigobj, 2); }}, {"270", [](int, int) { return Actor(pigobj, 3); }},
        {"178", fixed(273)}, {"179", fixed(274)},
        {"196", still(ravelleobj)},
        {"206-209", st(8)},
        {"214", still(druvekobj)},
        {"224-227", st(43)},
        {"228-232,492,493,498,499", still(trashcanobj)},
        {"233", still(metalblockobj)},
        {"242-245", actor(portalobj)},  // a wall portal faces its direction
        {"246-249,395-402,494-497", still(portalobj)},
        {"250", still(metalblockobj)},
        {"260-266,268,271-298", st(-193)},
        {"299", fixed(229)},
        {"300", still(inertobj)},
        {"301-313", [](int code, int) { return Static(300 - code); }},
        {"322", [](int, int) { return Actor(guardobj, -1); }}, {"323", [](int, int) { return Actor(ssobj, -1); }},
        {"324", fixed(256)}, {"325", fixed(257)}, {"330", fixed(258)},
        {"331", [](int, int) { return Outcome{Kind::day}; }},
        {"332", [](int, int) { return Outcome{Kind::night}; }},
        {"335-337", [](int code, int) { return Outcome{Kind::skyBox, code - 334}; }},
        {"340", [](int, int) { return Outcome{Kind::rollWorld}; }},
        {"344-349", st(-85)},
        {"383", fixed(265)}, {"384", fixed(266)},
        {"394", still(tillockobj)},
        {"403-432,437-447,451-491", [](int code, int) { return Static(389 - code); }},
        {"433-436", actor(inertobj)},
        {"448", still(rocketsoldierobj), 2}, {"449", still(rocketsoldierobj), 1}, {"450", still(rocketsoldierobj)},
        {"500-503", st(-290)},
        {"512", still(nothing)},
    };
    // Each class here gets two sets of ranges with the same expected class and facings. Outcome
    // has no field for what sets them apart, so this table cannot notice the two being exchanged.
    runs(t, guardobj, 108, 144, 180);
    runs(t, guardobj, 112, 148, 184);
    runs(t, officerobj, 116, 152, 188);
    runs(t, officerobj, 120, 156, 192);
    runs(t, ssobj, 126, 162, 198);
    runs(t, ssobj, 130, 166, 202);
    runs(t, dogobj, 138, 174, 210);
    runs(t, mutantobj, 216, 234, 252);
    runs(t, mutantobj, 220, 238, 256);
    runs(t, mlbgobj, 314, 350, 386);
    runs(t, mlbgobj, 318, 354, 390);
    // From here on the plain range has the highest codes and the hard one the lowest, so the
    // arguments run downwards.
    runs(t, ninjaobj, 366, 362, 358);
    runs(t, ninjaobj, 378, 374, 370);
    runs(t, bowninjaobj, 522, 518, 514);
    runs(t, bowninjaobj, 534, 530, 526);
    return t;
}

// What the design says code `code` does at `difficulty`.
Outcome Expected(int code, int difficulty)
{
    // Built on the first call and kept, because the sweep below asks for every code at four
    // difficulties.
    static const std::vector<Rule> table = DesignTable();
    for (const Rule& rule : table) {
        std::stringstream runs(rule.codes);
        std::string run;
        while (std::getline(runs, run, ',')) {
            const size_t dash = run.find('-');
            const int lo = std::stoi(run.substr(0, dash));
            // Without a dash the range is one code long; the substr above then took the whole
            // text, since npos means up to the end.
            const int hi = dash == std::string::npos ? lo : std::stoi(run.substr(dash + 1));
            if (code < lo || code > hi)
                continue;
            // Medium codes need difficulty 2 or 3 and hard codes need 3, so difficulties 0 and 1
            // see only the plain ones.
            const bool allowed = rule.gate == 0 || (rule.gate == 1 && difficulty > 1) ||
                                 (rule.gate == 2 && difficulty > 2);
            // The first range that holds the code decides. A closed gate gives the empty outcome
            // and does not go on to later rules.
            return allowed ? rule.what(code, lo) : Outcome{};
        }
    }
    return Outcome{};  // a light definition, the portal marker or the blinking lights (none here)
}

// The static type SpawnStatic stores for `type`, or -1 when it places none.
int StoredStaticType(int type)
{
    // This wipes the level, so the type has to be looked up before the level under test is
    // prepared.
    playtest::ResetLevel();
    statobj_t* s = SpawnStatic(10, 10, type);
    return s ? s->type : -1;
}

// Reads the level after a single spawn at (10, 10) and reports the first trace it finds. It relies
// on a reset level with the player elsewhere, no secrets and a default LevelSpec, or leftovers
// would pass for results. Actor directions have eight steps, so they are halved: west is 4 and
// becomes 2.
Outcome Observed()
{
    LevelSpec fresh;
    const LevelSpec& level = *LevelSpec::singleton();
    if (statat[10][10])
        return Static(statat[10][10]->type);
    // A patrol has claimed the tile ahead but stands on its own.
    for (objtype* ob = player->next; ob; ob = ob->next)
        if (ob->x >> 16 == 10 && ob->y >> 16 == 10)
            return Actor(ob->obclass, (ob->flags & FL_SNOOZE) ? -1 : ob->dir == nodir ? 0 : ob->dir / 2);
    // Turns the angle back into the offset from code 19: angle 90 gives 0, angle 0 gives 90 / 90 =
    // 1, and angle 180 gives 270 / 90 = 3.
    if (player->tilex == 10 && player->tiley == 10)
        return {Kind::player, (90 - player->angle + 360) % 360 / 90};
    if (gamestate.secrettotal == 1)
        return {Kind::secret};
    if (level.roll == Roll::sky)
        return {Kind::rollSky};
    if (level.roll == Roll::world)
        return {Kind::rollWorld};
    if (level.skyBoxId != 0)
        return {Kind::skyBox, level.skyBoxId};
    // Night shows only as a ceiling tile that differs from that of a freshly made LevelSpec.
    if (level.ceilingSkyTile != fresh.ceilingSkyTile)
        return {Kind::night};
    return {};
}

TEST(SpawnTable, EveryPlaneOneCodeAtEveryDifficulty)
{
    for (int difficulty = 0; difficulty <= 3; ++difficulty) {
        for (int code = 1; code <= 540; ++code) {
            Outcome want = Expected(code, difficulty);
            // The table names the type asked for, but SpawnStatic may store another one or place
            // nothing. The wanted value is therefore passed through SpawnStatic too, and a refused
            // static counts as no outcome.
            if (want.kind == Kind::staticObj)
                want.value = StoredStaticType(want.value);
            if (want.kind == Kind::staticObj && want.value < 0)
                want = Outcome{};
            if (want.kind == Kind::day)
                want = Outcome{};  // the day sky is the default: nothing to see
            if (want.kind == Kind::actor)
                want.value = 0;

            playtest::ResetLevel();
            *LevelSpec::singleton() = LevelSpec();
            gamestate.difficulty = int16_t(difficulty);
            // Map 0 is outside the maps on which RemapObjOnLevel trades officers for bow ninjas.
            gamestate.mapon = 0;
            playtest::SetCode(1, 10, 10, code);  // as the map has it: portals read their own tile
            SpawnActorTile(10, 10, code);
            EXPECT_EQ(Observed(), want) << "code " << code << " difficulty " << difficulty;
        }
    }
}

TEST(SpawnTable, OfficersBecomeBowNinjasOnTheirMaps)
{
    // First officer code and first bow ninja code of each range. The offset within the range, and
    // so the facing, is kept: on map 11, 118 becomes 522 + 2 = 524.
    const int officerRuns[6][2] = {{116, 522}, {120, 534}, {152, 518}, {156, 530}, {188, 514}, {192, 526}};
    for (int map = 0; map < 20; ++map) {
        const bool remapped = (map >= 10 && map <= 14) || map == 16;
        gamestate.mapon = int16_t(map);
        for (const auto& run : officerRuns)
            for (int d = 0; d < 4; ++d)
                EXPECT_EQ(RemapObjOnLevel(uint16_t(run[0] + d)), remapped ? run[1] + d : run[0] + d)
                    << "map " << map << " code " << run[0] + d;
        // A guard code stays as it is on every map tried, remapped or not.
        EXPECT_EQ(RemapObjOnLevel(108), 108);
    }
}

// ---- Set-up on built maps -----------------------------------------------------

TEST_F(LevelTest, OfficerOnABowNinjaMapSpawnsABowNinja)
{
    // Map 15 lies in the gap between 10-14 and 16, so it shows that the remapping is not one
    // unbroken range of maps.
    for (int map : {11, 15}) {
        auto room = Room(map);
        Code(room, 1, 20, 20) = 118;  // officer standing, facing west
        Open({room});
        Start(map, 3);
        SetupGameLevel();
        EXPECT_EQ(CountObjects(bowninjaobj), map == 11 ? 1 : 0);
        EXPECT_EQ(CountObjects(officerobj), map == 11 ? 0 : 1);
        CA_Shutdown();
    }
}

TEST_F(LevelTest, AmbushTilesTakeANeighboursAreaAndStayInTheMap)
{
    auto room = Room(0);
    // Right and left neighbours: the left one wins.
    Code(room, 0, 20, 20) = 106;
    // The two neighbours carry different areas, so the result tells which of them was used.
    Code(room, 0, 21, 20) = AREATILE + 3;
    Code(room, 0, 19, 20) = AREATILE + 4;
    // On the west edge the left neighbour is off the map; the word before
    // the tile in the plane is the east edge of the row above.
    Code(room, 0, 0, 30) = 106;
    Code(room, 0, 1, 30) = AREATILE + 5;
    // In the plane, (0, 30) is word 30 * 64 = 1920, and word 1919 is (63, 29). Area 6 turning up
    // would mean the look to the left had wrapped round the edge.
    Code(room, 0, 63, 29) = AREATILE + 6;
    // No area round it: it stays a marker.
    Code(room, 0, 40, 40) = 106;
    // Walls on all four sides leave the marker without any area to take.
    for (int d : {-1, 1}) {
        Code(room, 0, 40 + d, 40) = 1;
        Code(room, 0, 40, 40 + d) = 1;
    }
    Open({room});
    Start(0);
    SetupGameLevel();

    EXPECT_EQ(MapCode(0, 20, 20), AREATILE + 4);
    EXPECT_EQ(MapCode(0, 0, 30), AREATILE + 5);
    EXPECT_EQ(MapCode(0, 40, 40), 106);
    // Whether or not an area was found, the tile must be open floor, not a wall with code 106.
    for (auto [x, y] : {std::pair{20, 20}, {0, 30}, {40, 40}}) {
        EXPECT_EQ(tilemap[x][y], 0);
        EXPECT_TRUE(actorat[x][y].isFree());
    }
}

TEST_F(LevelTest, SwitchChainsMarkTheirTargetsAndEndOnLoops)
{
    // A switch on the wall at (10, 9), its arrow pointing south at a door
    // whose own arrow points east to a push wall; a second chain of two doors
    // whose arrows point at each other.
    auto room = Room(0);
    // A door that is also a link in the chain: the door code goes in plane 0 and the arrow leading
    // onwards in plane 1 of the same tile.
    auto door = [&](int x, int y, int arrow) {
        Code(room, 0, x, y) = 90;  // a vertical door, no lock
        Code(room, 1, x, y) = uint16_t(arrow);
    };
    Code(room, 0, 10, 9) = 1;
    Code(room, 2, 10, 9) = 128;
    Code(room, 1, 10, 9) = 90 + south;
    door(10, 12, 90 + east);
    Code(room, 1, 14, 12) = 98;
    // The push wall needs a wall in plane 0 under its 98 in plane 1.
    Code(room, 0, 14, 12) = 2;

    Code(room, 0, 30, 9) = 1;
    Code(room, 2, 30, 9) = 128;
    Code(room, 1, 30, 9) = 90 + south;
    door(30, 12, 90 + south);
    door(30, 15, 90 + north);

    Open({room});
    Start(0);
    SetupGameLevel();

    // Meant for door tiles only; elsewhere the low bits of tilemap are not a door index.
    auto doorAt = [](int x, int y) -> const doorobj_t& { return doorobjlist[tilemap[x][y] & 0x7F]; };
    EXPECT_TRUE(doorAt(10, 12).switchoperated);
    EXPECT_EQ(gamestate.tilestates[14][12].flags & TF_SWITCHOPERATED, TF_SWITCHOPERATED);
    // Both doors of the loop must be marked, and reaching this line at all shows that the walk
    // round them came to an end.
    EXPECT_TRUE(doorAt(30, 12).switchoperated);
    EXPECT_TRUE(doorAt(30, 15).switchoperated);
    EXPECT_EQ(gamestate.secrettotal, 1);
}

TEST_F(LevelTest, TheConveyorSwitchTargetIsSkippedAndEndsTheChain)
{
    // The same layout on two maps: on map 3 code 99 has no special meaning for the chain and the
    // door is marked as usual.
    for (int map : {12, 3}) {
        auto room = Room(map);
        Code(room, 0, 10, 9) = 1;
        Code(room, 2, 10, 9) = 128;
        Code(room, 1, 10, 9) = 90 + south;
        Code(room, 0, 10, 12) = 90;
        Code(room, 1, 10, 12) = 99;  // on map 12 this target answers itself
        Open({room});
        Start(map);
        SetupGameLevel();
        EXPECT_EQ(bool(doorobjlist[tilemap[10][12] & 0x7F].switchoperated), map != 12) << "map " << map;
        CA_Shutdown();
    }
}

TEST_F(LevelTest, CornerCellsBecomeFeatureFlags)
{
    auto room = Room(0);
    // The four corners get different values, so two of them being exchanged would show.
    Code(room, 0, 0, 0) = 0x11;
    Code(room, 0, 63, 0) = 0x2C2;
    Code(room, 0, 63, 63) = 0x33;
    Code(room, 0, 0, 63) = 0x44;
    Code(room, 0, 1, 0) = 5;
    Open({room});
    Start(0);
    SetupGameLevel();
    EXPECT_EQ(ffDataTopLeft, 0x11);
    EXPECT_EQ(ffDataTopRight, 0x2C2);
    EXPECT_EQ(ffDataBottomRight, 0x33);
    EXPECT_EQ(ffDataBottomLeft, 0x44);
    EXPECT_EQ(GetFeatureFlags(), 0x2C2);
    // The wall comes from the 5 put at (1, 0), not from the 0x11 in the corner itself. The
    // right-hand corner below gets 1 from the border that Room supplies.
    EXPECT_EQ(tilemap[0][0], 5);
    EXPECT_EQ(tilemap[63][0], 1);
}

TEST_F(LevelTest, WhileRecordingADemoTheSetUpRepeatsItself)
{
    Open(gametest::SampleMaps());
    // A global that outlives the test, so it is cleared again below before anything is checked.
    demorecord = true;
    std::vector<int> timers[2];
    int index[2];
    for (int run = 0; run < 2; ++run) {
        Start(0);
        // The two runs enter set-up at different places in the random table, 77 and 78. Equal
        // indexes and tic counts afterwards therefore mean that set-up chose its own starting
        // place.
        rndindex = 77 + run;
        SetupGameLevel();
        index[run] = rndindex;
        for (objtype* ob = player; ob; ob = ob->next)
            timers[run].push_back(ob->ticcount);
    }
    demorecord = false;
    EXPECT_EQ(index[0], index[1]);
    EXPECT_EQ(timers[0], timers[1]);
}

TEST_F(LevelTest, AnAbsentMapEndsWithAMessage)
{
    Open({Room(0)});
    Start(7);
    const auto quit = testenv::ExpectQuit([] { SetupGameLevel(); });
    EXPECT_NE(quit.message.find("map 7"), std::string::npos) << quit.message;
}

TEST_F(LevelTest, AMapWithoutAPlayerStartEndsAtSetUp)
{
    // Without a start the level would run with no player, until a door
    // opening onto area 0 removed the player object.
    auto room = Room(3);
    // Removes the player start that Room puts in the middle.
    Code(room, 1, 32, 32) = 0;
    Code(room, 1, 30, 30) = 108;  // a guard is no start
    Open({room});
    Start(3);
    EXPECT_EQ(testenv::ExpectQuit([] { SetupGameLevel(); }).message,
              "SetupGameLevel: map 3 (room) has no player start!");
}

TEST(LevelStartRecall, ASnapshotCutShortLeavesNoFile)
{
    testenv::ScratchDir dir;
    gamestate.mapon = 20;
    const std::string name = LevelStartRecall::fileName();
    LevelStartRecall::save();
    // The file must exist first, or its absence at the end would prove nothing about the failed
    // save.
    ASSERT_TRUE(std::filesystem::exists(name));

    // A full disk: no write gets through.
    rlimit old{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
    // Writing past the size limit raises SIGXFSZ, which by default ends the process. Ignored, it
    // lets the write fail with an error that save can handle.
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit full = old;
    // Only the soft limit drops. Lowering the hard limit as well could not be undone by an
    // unprivileged process.
    full.rlim_cur = 0;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &full), 0);
    LevelStartRecall::save();
    // Restored before the check, so that the test program can write to files again even if the
    // check fails.
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);

    EXPECT_FALSE(std::filesystem::exists(name));
}

TEST(NewGame, StartsAGameNotYetBegun)
{
    for (int ted : {-1, 3}) {
        param_tedlevel = ted;
        // Values from an earlier game, which NewGame must overwrite.
        gamestate.score = 500;
        gamestate.mapon = 9;
        startgame = false;
        NewGame(2, 0);
        // Without a --tedlevel map the game starts at health 1, and with one at full health.
        EXPECT_EQ(gamestate.health, ted == -1 ? 1 : 100);
        EXPECT_EQ(gamestate.difficulty, 2);
        EXPECT_EQ(gamestate.nextextra, 40000);
        EXPECT_EQ(gamestate.ticscale, 1);
        EXPECT_EQ(gamestate.mapon, 0);
        EXPECT_EQ(gamestate.score, 0);
        EXPECT_TRUE(startgame);
    }
    // Back to no chosen level, so later tests do not start as if on map 3.
    param_tedlevel = -1;
}

} // namespace

namespace {

// Runs the real program as a separate process, so the exit code and printed text are checked along
// with the message.
TEST(LevelTestOption, AnAbsentMapEndsTheProgramWithItsMessage)
{
    testenv::ScratchDir dir;
    // The program is started in the current directory and needs its data files there; with one
    // absent it could end before it ever looked for map 19.
    for (const char* name : {"vswap.qvd", "maphead.qvd", "gamemaps.qvd", "vgahead.qvd", "vgadict.qvd", "vgagraph.qvd",
                             "audiohed.qvd", "audiot.qvd", "msgs.qvd", "lights.qvd", "arrow.qvd"})
        dir.CopyIn(testenv::DataPath(name), name);
    const auto run = testenv::RunVantor("--tedlevel 19 --nowait --nosound", std::filesystem::current_path().string());
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.output.find("CA_CacheMap: map 19 is not in gamemaps.qvd"), std::string::npos) << run.output;
}

} // namespace
