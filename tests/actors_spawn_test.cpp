// The spawns: the barracks set up at every difficulty, and the rules of the
// spawn routines on small fixtures (ambush markers, patrols at the edge,
// bosses, markers, soldier waves, registry kinds).
#include <gtest/gtest.h>

#include <map>

#include "actors/tq_act2.h"
#include "actors/tq_anyactor.h"
#include "engine/qe_sd_digi.h"
#include "play/tq_game.h"
#include "play/tq_stateindex.h"
#include "tests/game_fixture.h"
#include "tests/play_fixture.h"

namespace {

// Finds an actor by its exact position, not by tilex and tiley, because a patrol already owns the
// tile ahead while it still stands on its own. The walk starts after the player, leaves out the
// companion, and gives null when nobody is there.
objtype* ActorStandingOn(int x, int y)
{
    for (objtype* ob = player->next; ob; ob = ob->next)
        if (ob->x >> 16 == x && ob->y >> 16 == y && ob->obclass != corvaneobj)
            return ob;
    return nullptr;
}

const databuild::TextMap& Barracks()
{
    for (const auto& m : gametest::SampleMaps())
        if (m.number == 5)
            return m;
    ADD_FAILURE() << "no map 5";
    // The function returns a reference and must name some map even after the failure is reported.
    return gametest::SampleMaps().front();
}

// What each of the barracks' codes spawns.
struct Want {
    classtype cls;
    int hp;
    // Compared with the difficulty in the test below: code 146 has gate 1 and appears at 2 and 3,
    // while code 190 has gate 2 and appears at 3 alone.
    int gate;            // 0 plain, 1 medium and hard, 2 hard
    bool kill;           // counts toward the kill total
    int dir;             // the direction it faces, -1 none
    uint32_t flags;      // among its flags
    uint32_t notFlags;   // not among them
    statetype* state;    // null: not checked
    // For these actors the test expects tilex and tiley to name the next tile in the facing
    // direction, with the tile under their feet left free.
    bool patrol;         // owns the tile ahead
};
// Keyed by the code in the map's actor plane. Codes that are not listed are passed over by the
// test, so a new kind in the barracks goes unchecked until it gets an entry.
const std::map<int, Want>& Wants()
{
    constexpr uint32_t S = FL_SHOOTABLE;
    static const std::map<int, Want> wants = {
        {110, {guardobj, 25, 0, true, west, S, 0, &s_grdstand, false}},
        {146, {guardobj, 25, 1, true, west, S, 0, &s_grdstand, false}},
        {112, {guardobj, 25, 0, true, east, S, 0, &s_grdpath1, true}},
        {322, {guardobj, 25, 0, true, east, FL_SNOOZE, S, &s_grdsnooze1, false}},
        {118, {officerobj, 80, 0, true, west, S, 0, &s_ofcstand, false}},
        {190, {officerobj, 80, 2, true, west, S, 0, &s_ofcstand, false}},
        {128, {ssobj, 100, 0, true, west, S, 0, &s_ssstand, false}},
        {164, {ssobj, 100, 1, true, west, S, 0, &s_ssstand, false}},
        {323, {ssobj, 100, 0, true, east, FL_SNOOZE | S, 0, &s_sssnooze1, false}},
        {316, {mlbgobj, 100, 0, true, west, S, 0, &s_mlbgstand, false}},
        {218, {mutantobj, 100, 0, true, west, S, 0, &s_mutstand, false}},
        {254, {mutantobj, 100, 2, true, west, S, 0, &s_mutstand, false}},
        {138, {dogobj, 25, 0, true, east, S, 0, &s_dogpath1, true}},
        {140, {dogobj, 25, 0, true, west, S, 0, &s_dogpath1, true}},
        {173, {pigobj, 25, 0, false, east, S | FL_DODGEFLEE, 0, &s_pigpath1, true}},
        {269, {pigobj, 25, 0, false, west, S | FL_DODGEFLEE, 0, &s_pigpath1, true}},
        {124, {inertobj, 0, 0, false, -1, FL_NEVERMARK, S, &s_grddie4, false}},
        {137, {enemyentryobj, 0, 0, false, -1, FL_NEVERMARK, S, &s_enemyentry, false}},
        {300, {inertobj, 0, 0, false, -1, 0, S, &VeltraneBatch::s_idle, false}},
    };
    return wants;
}

// Loads the sample maps once for each test. A test then picks the map and difficulty with Start
// and spawns the actors with SetupGameLevel, in that order.
class BarracksSpawns : public gametest::LevelTest {
protected:
    void SetUp() override { Open(gametest::SampleMaps()); }
};

TEST_F(BarracksSpawns, EachCodeByDifficulty)
{
    const databuild::TextMap& map = Barracks();
    for (int difficulty = 0; difficulty <= 3; ++difficulty) {
        SCOPED_TRACE(difficulty);
        Start(5, difficulty);
        SetupGameLevel();
        int kills = 0, codes = 0;
        for (int y = 0; y < MAPSIZE; ++y)
            for (int x = 0; x < MAPSIZE; ++x) {
                // Planes are stored row by row, so the index is y * MAPSIZE + x, while the game's
                // own tilemap and actorat are indexed with x first.
                const int code = map.planes[1][y * MAPSIZE + x];
                auto it = Wants().find(code);
                if (it == Wants().end())
                    continue;
                ++codes;
                const Want& w = it->second;
                SCOPED_TRACE("code " + std::to_string(code) + " at " + std::to_string(x) + "," + std::to_string(y));
                objtype* ob = ActorStandingOn(x, y);
                const bool present = w.gate == 0 || (w.gate == 1 && difficulty > 1) || (w.gate == 2 && difficulty > 2);
                // An actor held back by difficulty must leave its tile empty. Its code was already
                // counted above, so codes is the same at each difficulty.
                if (!present) {
                    EXPECT_EQ(ob, nullptr);
                    continue;
                }
                ASSERT_NE(ob, nullptr);
                EXPECT_EQ(ob->obclass, w.cls);
                EXPECT_EQ(ob->hitpoints, w.hp);
                EXPECT_EQ(ob->starthitpoints, w.hp);
                // A subset check: all wanted bits must be set and others may be. The next line
                // covers the bits that must not be.
                EXPECT_EQ(ob->flags & w.flags, w.flags);
                EXPECT_EQ(ob->flags & w.notFlags, 0u);
                EXPECT_EQ(bool(ob->flags & FL_KILLSTAT), w.kill);
                if (w.dir >= 0) {
                    EXPECT_EQ(ob->dir, w.dir);
                }
                if (w.state) {
                    EXPECT_EQ(ob->state, w.state);
                }
                if (w.cls != inertobj && w.cls != enemyentryobj) {
                    EXPECT_EQ(ob->tile, code) << "the code it came from";
                }
                // Adds one for each present actor that counts as a kill. The sum is compared with
                // the level's own kill total after the whole map has been walked.
                kills += w.kill;
                if (w.patrol) {
                    // Its own tile is free; it stands in the centre of it and owns the next.
                    const vxlib::Point2i step = dirtypeinfos[w.dir].move;
                    // The actor was found by position at x,y, yet its tile fields already name the
                    // neighbour it is walking to.
                    EXPECT_EQ(vxlib::vec2i(ob->tilex, ob->tiley), vxlib::vec2i(x + step.v[0], y + step.v[1]));
                    EXPECT_EQ(actorat[ob->tilex][ob->tiley], ActorCell::Object(ob));
                    EXPECT_TRUE(actorat[x][y].isFree());
                    // A whole tile still to walk, which fits standing in the centre of one tile
                    // and heading for the centre of the next.
                    EXPECT_EQ(ob->distance, TILEGLOBAL);
                    EXPECT_EQ(ob->active, ac_yes);
                    EXPECT_EQ(ob->speed, w.cls == guardobj ? 512 : 1500);
                }
                if (code == 124) {
                    EXPECT_EQ(allowvismap[x][y], 1);
                }
                if (code == 137) {
                    EXPECT_EQ(ob->flags, FL_NEVERMARK);
                    EXPECT_TRUE(actorat[x][y].isFree()) << "a marker never blocks";
                }
            }
        // Keeps the test from passing on nothing: if the map or the table stopped matching, the
        // loop would skip every tile without a complaint.
        EXPECT_GT(codes, 20);
        EXPECT_EQ(gamestate.killtotal, kills);
    }
}

TEST_F(BarracksSpawns, NoKillTotalWhileAGameLoads)
{
    Start(5, 3);
    // Must be set before the level is set up, since the total is counted while actors spawn.
    loadedgame = true;
    SetupGameLevel();
    EXPECT_EQ(gamestate.killtotal, 0);
    int counted = 0;
    for (objtype* ob = player->next; ob; ob = ob->next)
        counted += (ob->flags & FL_KILLSTAT) != 0;
    EXPECT_GT(counted, 15) << "they still count once killed";
    // A global that would otherwise change how later tests set up their levels. No fatal check
    // stands above it in this test, so it is put back even when an expectation fails.
    loadedgame = false;
}

TEST_F(BarracksSpawns, TheAmbusherTakesItsRoomsArea)
{
    Start(5, 1);
    SetupGameLevel();
    const databuild::TextMap& map = Barracks();
    int found = 0;
    for (int y = 0; y < MAPSIZE; ++y)
        for (int x = 0; x < MAPSIZE; ++x)
            if (map.planes[0][y * MAPSIZE + x] == 106) {
                ++found;
                objtype* ob = ActorStandingOn(x, y);
                ASSERT_NE(ob, nullptr);
                EXPECT_TRUE(ob->flags & FL_AMBUSH);
                // The marker's tile has no area of its own, so the value is compared with the
                // room's tile to its east and then with the fixed number.
                EXPECT_EQ(ob->areanumber, TileArea(x + 1, y));
                EXPECT_EQ(ob->areanumber, 5);  // the ss room
                EXPECT_EQ(tilemap[x][y], 0);
                EXPECT_EQ(TileArea(x, y), 5);
            }
    // The sample map has one such marker. Without this line the test would pass if it vanished.
    EXPECT_EQ(found, 1);
}

TEST_F(BarracksSpawns, TheWaveComesWhenThePlayerEntersItsRoom)
{
    Start(5, 1);
    SetupGameLevel();
    objtype* controller = nullptr;
    std::vector<objtype*> markers;
    for (objtype* ob = player->next; ob; ob = ob->next) {
        if (ob->state == &VeltraneBatch::s_idle)
            controller = ob;
        if (ob->obclass == enemyentryobj)
            markers.push_back(ob);
    }
    ASSERT_NE(controller, nullptr);
    // One soldier is expected from each marker, so this number is also the size of the wave below.
    ASSERT_EQ(markers.size(), 2u);
    // Counts afresh from the actor list on each call, so the same lambda serves before, during and
    // after the wave.
    auto ninjas = [] {
        int n = 0;
        for (objtype* ob = player->next; ob; ob = ob->next)
            n += ob->obclass == ninjaobj;
        return n;
    };
    tics = 1;
    DoActors();
    EXPECT_EQ(ninjas(), 0) << "the player is elsewhere";
    // The player walks into the controller's room; the markers lie behind a closed door.
    playtest::PlacePlayer(30, 18);
    // The wave depends on the two sharing an area. If the map changes and the spot is no longer in
    // that room, this stops the test with the true reason.
    ASSERT_EQ(player->areanumber, controller->areanumber);
    DoActors();
    EXPECT_EQ(ninjas(), 2);
    for (objtype* ob = player->next; ob; ob = ob->next)
        if (ob->obclass == ninjaobj) {
            EXPECT_TRUE(ob->flags & FL_ATTACKMODE) << "they see the player at once";
            EXPECT_EQ(ob->active, ac_yes);
        }
    // The controller's pointer is not read again, as the object is expected to be gone. The list
    // is searched for its state instead.
    for (objtype* ob = player->next; ob; ob = ob->next) {
        EXPECT_NE(ob->state, &VeltraneBatch::s_idle) << "the controller is gone";
    }
    DoActors();
    EXPECT_EQ(ninjas(), 2) << "once only";
}

// ---- Rules on small fixtures ---------------------------------------------------------

class Spawns : public testing::Test {
protected:
    void SetUp() override
    {
        playtest::ResetLevel(40, 40);
        gamestate.difficulty = 1;
    }
};

TEST_F(Spawns, AnAmbushMarkerTakesTheLastNeighbouringArea)
{
    const struct {
        // Neighbours are listed in the order they are looked at, and the last one above 106 wins.
        // An area is its code less 107, so 112 gives 5 and 110 gives 3, while 106 and 1 are
        // ignored. With 108 to the north and 109 to the south, the southern 2 is kept.
        int east, north, south, west;
        int area;
    } cases[] = {
        {110, 106, 1, 112, 5},  // the last above 106 wins: west
        {110, 1, 1, 1, 3},
        {1, 108, 1, 1, 1},
        {1, 108, 109, 1, 2},
        {1, 1, 1, 1, NUMAREAS},  // no neighbouring area: the actor has none
    };
    for (const auto& c : cases) {
        playtest::ResetLevel(40, 40);
        playtest::SetCode(0, 10, 10, 106);
        // The marker goes into the map plane and the tile map alike, as the spawn reads the one
        // and must clear the other.
        tilemap[10][10] = 106;
        playtest::SetCode(0, 11, 10, c.east);
        playtest::SetCode(0, 10, 9, c.north);
        playtest::SetCode(0, 10, 11, c.south);
        playtest::SetCode(0, 9, 10, c.west);
        playtest::SetCode(1, 10, 10, 108);
        SpawnStand(en_guard, 10, 10, 0);
        EXPECT_TRUE(newobj->flags & FL_AMBUSH);
        EXPECT_EQ(newobj->areanumber, c.area);
        EXPECT_EQ(tilemap[10][10], 0) << "the marker is no wall";
        if (c.area == NUMAREAS) {
            // NUMAREAS is one past the last area, so a lookup with it has to answer false and not
            // index the table.
            EXPECT_FALSE(AreaConnectedToPlayer(newobj->areanumber));
        }
    }
    // On any other code nothing changes.
    playtest::ResetLevel(40, 40);
    SpawnStand(en_guard, 10, 10, 1);
    EXPECT_FALSE(newobj->flags & FL_AMBUSH);
    EXPECT_EQ(newobj->areanumber, 0);
}

TEST_F(Spawns, AsleepOrAwake)
{
    // A direction of -1 asks for a sleeper, which is expected to face east.
    SpawnStand(en_guard, 10, 10, -1);
    EXPECT_EQ(newobj->dir, east);
    EXPECT_TRUE(newobj->flags & FL_SNOOZE);
    EXPECT_FALSE(newobj->flags & FL_SHOOTABLE) << "not until it wakes";
    SpawnStand(en_ss, 12, 10, -1);
    EXPECT_TRUE(newobj->flags & FL_SHOOTABLE) << "an ss can be shot asleep";
    SpawnStand(en_mutant, 14, 10, 3);
    EXPECT_EQ(newobj->dir, south);
    EXPECT_EQ(newobj->speed, 512);
    EXPECT_EQ(newobj->obclass, mutantobj);
    // The two sleepers and the mutant make three, so an actor that can't be shot yet already
    // counts toward the total.
    EXPECT_EQ(gamestate.killtotal, 3);
    // Put on exactly the tile the loop below reaches for the portal, at y 10 + en_portal.
    playtest::SetCode(1, 20, 10 + en_portal, 242);  // a portal's state comes from its map code
    for (enemy_t prop : {en_trashcan, en_portal, en_metalblock}) {
        SpawnStand(prop, 20, 10 + prop, 0);
        // Half a tile, where one whole tile is 0x10000.
        EXPECT_EQ(newobj->minactordist, 0x8000);
        EXPECT_EQ(newobj->obclass, ClassOfEnemy(prop));
    }
    EXPECT_EQ(gamestate.killtotal, 3) << "props are no kills";
}

TEST_F(Spawns, APatrolClaimsTheTileAheadUnlessItIsOffTheMap)
{
    // Direction 1 is north, and y falls to the north: from 10,10 the dog claims 10,9 while its
    // exact position stays in the middle of 10,10.
    SpawnPatrol(en_dog, 10, 10, 1);
    EXPECT_EQ(vxlib::vec2i(newobj->tilex, newobj->tiley), vxlib::vec2i(10, 9));
    EXPECT_EQ(newobj->x, (10 << 16) + 0x8000);
    EXPECT_EQ(newobj->y, (10 << 16) + 0x8000);
    EXPECT_EQ(actorat[10][9], ActorCell::Object(newobj));
    EXPECT_TRUE(actorat[10][10].isFree());
    // One case for each edge of the 64 by 64 map, facing outwards, such as x 63 looking east.
    // There is no tile ahead to claim, so the guard keeps its own and must block that one.
    for (auto [x, y, dir] : {std::tuple{63, 20, 0}, std::tuple{20, 0, 1}, std::tuple{0, 20, 2}, std::tuple{20, 63, 3}}) {
        SpawnPatrol(en_guard, x, y, dir);
        EXPECT_EQ(vxlib::vec2i(newobj->tilex, newobj->tiley), vxlib::vec2i(x, y)) << "facing off the map";
        EXPECT_EQ(actorat[x][y], ActorCell::Object(newobj));
    }
}

TEST_F(Spawns, BossesAndTheirDyingScenes)
{
    const struct {
        void (*spawn)(int, int);
        classtype cls;
        // An index into the hitpoint table, not an amount. The expected value is looked up for the
        // difficulty of the run.
        enemy_t hp;
        statetype* state;
        uint32_t flags;
    } cases[] = {
        {SpawnTillock, tillockobj, en_tillock, &s_tillockstand, FL_SHOOTABLE | FL_AMBUSH | FL_KILLSTAT},
        {SpawnDruvek, druvekobj, en_druvek, &s_druvekstand,
         FL_SHOOTABLE | FL_AMBUSH | FL_ACTIVECINMODE | FL_KILLSTAT},
        {SpawnRavelle, ravelleobj, en_ravelle, &s_ravellestand, FL_SHOOTABLE | FL_AMBUSH | FL_KILLSTAT},
        {SpawnAngel, angelobj, en_angel, &s_angelstand, FL_SHOOTABLE | FL_KILLSTAT},
        {SpawnWill, willobj, en_will, &s_willstand, FL_SHOOTABLE | FL_AMBUSH | FL_KILLSTAT},
    };
    for (int difficulty : {0, 3}) {
        gamestate.difficulty = int16_t(difficulty);
        for (const auto& c : cases) {
            playtest::SetCode(1, 10, 10, 214);
            c.spawn(10, 10);
            EXPECT_EQ(newobj->obclass, c.cls);
            EXPECT_EQ(newobj->state, c.state);
            EXPECT_EQ(newobj->hitpoints, starthitpoints[difficulty][c.hp]);
            // Compared whole, so an extra flag fails too. The angel is the one without FL_AMBUSH,
            // and druvekobj alone adds FL_ACTIVECINMODE.
            EXPECT_EQ(newobj->flags, c.flags) << c.cls;
            EXPECT_EQ(newobj->dir, nodir);
            // Frees 10,10 for the next boss, as all of them are spawned on the same tile.
            RemoveObj(newobj);
        }
    }
    // The loop above ended on difficulty 3, and the 2400 holds for that setting.
    SpawnDruvek(10, 10);
    EXPECT_EQ(newobj->hitpoints, 2400);
    EXPECT_EQ(newobj->tile, 214);
    EXPECT_EQ(newobj->speed, 512);
    // The dying scenes wait for their speech when there is digitised sound.
    const SDSMode was = DigiMode;
    DigiMode = sds_SoundBlaster;
    SpawnTillock(12, 10);
    SpawnDruvek(14, 10);
    // The spawn writes the length of the wait into the dying state itself, which all actors of the
    // kind share. That is why DigiMode is set first, and why the later spawns with sound off must
    // bring the 140 back down to 5.
    EXPECT_EQ(s_tillockdie2.tictime, 140);
    EXPECT_EQ(s_druvekdie2.tictime, 140);
    DigiMode = sds_Off;
    SpawnTillock(16, 10);
    SpawnDruvek(18, 10);
    EXPECT_EQ(s_tillockdie2.tictime, 5);
    EXPECT_EQ(s_druvekdie2.tictime, 5);
    // The sound mode is global, so the value saved above goes back for the tests that follow.
    DigiMode = was;
}

TEST_F(Spawns, TheCompanionsBodyWhereTheHeroStood)
{
    // Deliberately off the tile's centre, which would be 0x8000. A body snapped to the middle of
    // its tile would not match this x.
    player->x = (40 << 16) + 0x3000;
    player->angle = 123;
    Corvane_Spawn(player);
    EXPECT_EQ(newobj->x, player->x);
    EXPECT_EQ(newobj->y, player->y);
    EXPECT_EQ(newobj->angle, 123);
    EXPECT_EQ(newobj->obclass, corvaneobj);
    EXPECT_EQ(newobj->flags, FL_NEVERMARK);
    EXPECT_EQ(newobj->state, &s_corvane);
    EXPECT_EQ(newobj->dir, nodir);
}

TEST_F(Spawns, AWaveSkipsMarkersInSightOrTaken)
{
    SpawnEnemyEntry(30, 40);   // in the player's line of fire
    SpawnEnemyEntry(30, 20);   // behind a wall
    SpawnEnemyEntry(34, 20);   // behind the wall, but taken
    // A full row of wall at y 30, between the player at y 40 and the two markers at y 20. Both
    // maps are filled, so the row counts as solid for tiles and for actors.
    for (int x = 0; x < 64; ++x)
        tilemap[x][30] = 1, actorat[x][30] = ActorCell::Marker(1);
    // Any object on the tile makes the marker taken; it need not be an enemy.
    SpawnNewObj(34, 20, &s_dummyobj);
    VeltraneBatch::wave();
    int ninjas = 0;
    for (objtype* ob = player->next; ob; ob = ob->next)
        if (ob->obclass == ninjaobj) {
            ++ninjas;
            // Of the three markers just this one is both hidden and free, so the single soldier
            // has to stand here.
            EXPECT_EQ(vxlib::vec2i(ob->tilex, ob->tiley), vxlib::vec2i(30, 20));
        }
    EXPECT_EQ(ninjas, 1);
}

TEST_F(Spawns, ARegistryKindStandsInTheStateItsRecordNames)
{
    // Static, so that the lambda below can use it without a capture and still convert to the
    // record's plain function pointer.
    static statetype* chosen;
    AnyActor_t kind{};
    kind.actorStates = [] { return &s_grdpath1; };
    anyactorseam::Set(326, &kind);
    playtest::SetCode(1, 10, 10, 326);
    SpawnStand(en_anyactor, 10, 10, 0);
    EXPECT_EQ(newobj->state, &s_grdpath1);
    EXPECT_EQ(newobj->obclass, anyactorobj);
    // Nothing in this record sets hitpoints, so a registry kind without a spawn hook starts with
    // none.
    EXPECT_EQ(newobj->hitpoints, 0);
    EXPECT_EQ(newobj->tile, 326);
    chosen = &s_ofcstand;
    // Changes the record in place; the registry holds its address, so no second Set is needed.
    // actorStates stays set as well, which makes the next spawn a real choice between the two.
    kind.actorStatesEx = [](int code) { return code == 326 ? chosen : nullptr; };
    SpawnStand(en_anyactor, 10, 10, 0);
    EXPECT_EQ(newobj->state, &s_ofcstand) << "the one by code comes first";
    // The record is a local variable, so the registry has to let go of it before the test returns.
    anyactorseam::Set(326, nullptr);
}

} // namespace
