// Saved games: what a body keeps, its layout, and what loading does with a
// damaged or cut one.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine/tq_safefile.h"
#include "menus/tq_inter.h"
#include "play/tq_areas.h"
#include "play/tq_maptables.h"
#include "render/tq_draw.h"
#include "tests/savegame_fixture.h"

namespace {

using gametest::LevelTest;
using savetest::PlayedDepot;

// Encodes a record into exactly sizeof(R) bytes, so that two records can be compared as one value.
// The buffer starts zeroed, which keeps the comparison steady should Encode leave a byte
// unwritten. Given an array such as doorobjlist, R is the whole array type and the image spans all
// its elements.
template <typename R>
std::vector<byte> ImageOf(const R& rec)
{
    std::vector<byte> image(sizeof(R));
    saverecord::Encode(rec, image.data());
    return image;
}

// Compares element by element with ==, without tolerance: a matrix must come back from a body
// exactly, and one holding a NaN would never match.
bool SameMat(const vxlib::Mat4f& a, const vxlib::Mat4f& b)
{
    return std::equal(std::begin(a.v), std::end(a.v), std::begin(b.v));
}

bool SameXform(const vxlib::Xform& a, const vxlib::Xform& b)
{
    return SameMat(a.mat, b.mat) && SameMat(a.invMat, b.invMat);
}

// Member by member, the drone's transforms included.
void ExpectSameWorld(const ExtraState::World& a, const ExtraState::World& b)
{
    // The loop below steps both maps together but tests only the first for its end, so unequal
    // sizes must stop here. ASSERT leaves just this function; the calling test carries on.
    ASSERT_EQ(a.objs.size(), b.objs.size());
    for (auto ia = a.objs.begin(), ib = b.objs.begin(); ia != a.objs.end(); ++ia, ++ib) {
        SCOPED_TRACE(ia->first);
        EXPECT_EQ(ia->first, ib->first);
        const ExtraState::Obj &x = ia->second, &y = ib->second;
        EXPECT_EQ(x.sticky.targetOid, y.sticky.targetOid);
        EXPECT_EQ(x.sticky.oids, y.sticky.oids);
        EXPECT_EQ(x.sticky.detonate, y.sticky.detonate);
        EXPECT_EQ(x.sticky.mode, y.sticky.mode);
        EXPECT_EQ(x.sticky.timeElapsed, y.sticky.timeElapsed);
        EXPECT_EQ(x.ninja.startPos.v[0], y.ninja.startPos.v[0]);
        EXPECT_EQ(x.ninja.endPos.v[1], y.ninja.endPos.v[1]);
        EXPECT_EQ(x.ninja.t, y.ninja.t);
        EXPECT_TRUE(SameXform(x.drone.xform, y.drone.xform));
        EXPECT_TRUE(SameXform(x.drone.startViewXform, y.drone.startViewXform));
        EXPECT_EQ(x.drone.twistAngle, y.drone.twistAngle);
        EXPECT_EQ(x.drone.walkPlaneNum, y.drone.walkPlaneNum);
    }
    EXPECT_EQ(a.veltraneContainer.destroyed, b.veltraneContainer.destroyed);
    EXPECT_EQ(a.veltraneContainer.total, b.veltraneContainer.total);
    EXPECT_EQ(a.blinkingLights.intensity, b.blinkingLights.intensity);
    EXPECT_EQ(a.blinkingLights.lastPatternNum, b.blinkingLights.lastPatternNum);
    EXPECT_EQ(a.campAlert.tripped, b.campAlert.tripped);
    EXPECT_EQ(a.campAlert.enabled, b.campAlert.enabled);
    // memcmp returns 0 for equal, so this holds when the two whole arrays agree byte for byte.
    EXPECT_EQ(std::memcmp(a.deadEnemyInSpot, b.deadEnemyInSpot, sizeof a.deadEnemyInSpot), 0);
}

// Copies the level's globals once the body is written, loads the body over them and compares.
// Loading works in place, so without the copies there would be nothing left to compare with.
TEST_F(PlayedDepot, ALoadedGameIsTheSavedOne)
{
    const savetest::Body body = savetest::SaveBody();
    // The copied records keep their pointers into objlist itself, not into the copy. That is why
    // next and prev can be compared directly with the loaded ones further down.
    std::vector<objstruct> objects(objlist, objlist + MAXACTORS);
    std::vector<statstruct> statics(statobjlist, statobjlist + MAXSTATS);
    const statobj_t* last = laststatobj;
    const objtype* camera = camobj;
    const ExtraState::World world = esWorld;
    std::vector<ActorCell> cells(&actorat[0][0], &actorat[0][0] + MAPSIZE * MAPSIZE);
    std::vector<statobj_t*> statTiles(&statat[0][0], &statat[0][0] + MAPSIZE * MAPSIZE);
    const auto doorsBefore = ImageOf(doorobjlist);
    std::vector<uint16_t> positions(doorposition, doorposition + MAXDOORS);
    const uint16_t pwall[] = {pwallstate, pwallx, pwally, pwallpos, pwalltile, pwalldir};
    const auto game = ImageOf(gamestate);
    ASSERT_EQ(savetest::LevelInconsistency(), "");

    loadedgame = true;  // as the load menu does
    const auto result = savetest::LoadBody(body.bytes);
    ASSERT_TRUE(result.loaded) << result.failure;
    EXPECT_EQ(savetest::LevelInconsistency(), "");

    EXPECT_EQ(camobj, camera);
    EXPECT_EQ(laststatobj, last);
    // Every slot is compared, free ones too. The links and the state are checked as pointers
    // besides the encoded image, so that each must lead to the very same record again.
    for (int i = 0; i < MAXACTORS; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(ImageOf(objlist[i]), ImageOf(objects[i]));
        EXPECT_EQ(objlist[i].state, objects[i].state);
        EXPECT_EQ(objlist[i].next, objects[i].next);
        EXPECT_EQ(objlist[i].prev, objects[i].prev);
    }
    for (int i = 0; i < MAXSTATS; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(ImageOf(statobjlist[i]), ImageOf(statics[i]));
        EXPECT_EQ(statobjlist[i].visspot, statics[i].visspot);
    }
    EXPECT_TRUE(std::equal(cells.begin(), cells.end(), &actorat[0][0]));
    EXPECT_TRUE(std::equal(statTiles.begin(), statTiles.end(), &statat[0][0]));
    EXPECT_EQ(ImageOf(doorobjlist), doorsBefore);
    EXPECT_TRUE(std::equal(positions.begin(), positions.end(), doorposition));
    EXPECT_EQ(doorobjlist[0].action, dr_open);
    const uint16_t pwallAfter[] = {pwallstate, pwallx, pwally, pwallpos, pwalltile, pwalldir};
    EXPECT_TRUE(std::equal(std::begin(pwall), std::end(pwall), std::begin(pwallAfter)));
    // The wall must still be on its way; with the push finished or never begun, the comparison
    // above would say little.
    EXPECT_NE(pwallstate, 0);
    EXPECT_EQ(ImageOf(gamestate), game);
    ExpectSameWorld(esWorld, world);
    EXPECT_EQ(esWorld.objs[0].sticky.oids, std::vector<int>{keptGuard});  // the dead guard let go
    EXPECT_EQ(lastgamemusicoffset, 4321);

    // Nothing the writer puts down is lost on the way back.
    EXPECT_EQ(savetest::SaveBody().bytes, body.bytes);
}

// The push-wall section, byte for byte: seven fields, each summed by itself.
TEST_F(PlayedDepot, ThePushWallSectionLiesAsLaidOut)
{
    // The two-byte values have unlike halves, so swapped bytes would show: 0x0123 has to lie as
    // 0x23, 0x01.
    pwallstate = 0x0123;
    pwalltile = 0x45;
    pwallpatch = 0x67;
    pwallx = 28;
    pwally = 21;
    pwalldir = 2;
    pwallpos = 0x0A0B;
    const savetest::Body body = savetest::SaveBody();
    const long start = body.sectionStart(12);
    // Two bytes each for state, x, y and position and one each for tile, patch and direction make
    // 4 * 2 + 3 = 11 bytes ahead of the checkpoint.
    ASSERT_EQ(body.checkpointOf(12), start + 11);
    int32_t before = 0;
    // Checkpoints carry a running sum through the body, so this section's value builds on the one
    // before it. Here the fields add 34 + 28 + 21 + 1 = 84.
    std::memcpy(&before, body.bytes.data() + body.checkpointOf(11), 4);
    // u16 sums its two bytes' exclusive-or, a single byte nothing.
    const int32_t sum = before + (0x23 ^ 0x01) + (28 ^ 0) + (21 ^ 0) + (0x0B ^ 0x0A);
    // The eleven field bytes, then the four of the checkpoint with the lowest first, 15 in all.
    const std::string expected = {0x23, 0x01, 0x45, 0x67, 28, 0, 21, 0, 2, 0x0B, 0x0A, char(sum & 0xFF),
                                  char(sum >> 8 & 0xFF), char(sum >> 16 & 0xFF), char(sum >> 24 & 0xFF)};
    EXPECT_EQ(body.bytes.substr(size_t(start), 15), expected);
}

TEST_F(PlayedDepot, AChangedTileMapByteKeepsTheFirstSectionsAndTheRebuiltLevel)
{
    savetest::Body body = savetest::SaveBody();
    // Flips one bit of the tile at x 5, y 9. The map lies column by column, one byte a cell, hence
    // x * MAPSIZE + y. The checkpoint is left as it was, so the sums disagree.
    body.bytes[size_t(body.sectionStart(4) + 5 * MAPSIZE + 9)] ^= 0x40;
    const int16_t savedKills = gamestate.killcount;

    loadedgame = true;
    const auto result = savetest::LoadBody(body.bytes);
    EXPECT_FALSE(result.loaded);
    EXPECT_EQ(result.failure, "tilemap crc failed\n");
    EXPECT_EQ(savetest::LevelInconsistency(), "");
    // Sections 1 to 3 are in: the game state's counters are the saved ones.
    EXPECT_EQ(gamestate.killcount, savedKills);
    EXPECT_EQ(gamestate.mapon, savetest::kDepot);
    // The level is the map file's: the guard lives, the door is shut, the wall is home.
    EXPECT_TRUE(objlist[killedGuard].id != 0);
    EXPECT_EQ(doorobjlist[0].action, dr_closed);
    EXPECT_EQ(pwallstate, 0);
    EXPECT_NE(tilemap[savetest::kPushWallX][savetest::kPushWallY], 0);
    EXPECT_TRUE(esWorld.objs.empty());
    EXPECT_EQ(camobj, player);
    // Play set a score of 1234 and 7 coins, so these zeros show that the failed load took them
    // away, while the kill count above stayed.
    EXPECT_EQ(gamestate.score, 0);
    EXPECT_EQ(gamestate.oldscore, 0);
    EXPECT_EQ(gamestate.coins, 0);
}

// What of the light table a level runs on: every slot's id, place and links,
// and the counts.
std::vector<int32_t> LightTable()
{
    // Flattens the table into plain numbers, the light count first. Links are written as the
    // neighbour's id, or 0 for none, so that tables taken at different times compare by value.
    const LT_t& lt = *LT();
    std::vector<int32_t> t{lt.numLights, lt.lastLightIndex};
    for (const LT_Light_t& l : lt.lights)
        t.insert(t.end(), {l.id, l.state.cfg.x, l.state.cfg.y, l.state.cfg.strength, l.prev ? l.prev->id : 0,
                           l.next ? l.next->id : 0});
    return t;
}

// The lights section is read aside: a body failing in any section after it
// leaves the rebuilt level's lights, as one failing before it does.
TEST_F(PlayedDepot, ABodyFailingAfterTheLightsKeepsTheRebuiltLevelsLights)
{
    // This light is not in the map file, so it tells the two outcomes apart: a rebuilt level lacks
    // it, the saved one has it.
    const int extra = LT_SpawnLightPredef(player->x, player->y, LT_LIGHT_PREDEF_HIGH);
    ASSERT_NE(extra, 0);
    const std::vector<int32_t> saved = LightTable();
    const savetest::Body body = savetest::SaveBody();
    // Loads a copy of the body with one bit of the given section's checkpoint flipped and returns
    // the light table left behind. The section's data stays intact, so the failure falls at that
    // section's own check, after the earlier ones have passed.
    auto failAt = [&](int section, const char* text) {
        std::string bytes = body.bytes;
        bytes[size_t(body.checkpointOf(section))] ^= 1;
        loadedgame = true;
        const auto result = savetest::LoadBody(bytes);
        EXPECT_FALSE(result.loaded) << section;
        EXPECT_EQ(result.failure, text) << section;
        EXPECT_EQ(savetest::LevelInconsistency(), "") << section;
        return LightTable();
    };
    // Section 4 comes before the lights, section 13, so this table owes nothing to the saved one
    // and serves as the yardstick for the later failures.
    const std::vector<int32_t> rebuilt = failAt(4, "tilemap crc failed\n");
    EXPECT_EQ(LT_GetLightById(extra), nullptr);
    EXPECT_EQ(rebuilt[0], saved[0] - 1);
    const std::pair<int, const char*> later[] = {{13, "lights crc failed\n"},
                                                 {14, "healthmeter crc failed\n"},
                                                 {15, "wallpatch crc failed\n"},
                                                 {16, "esWorld crc failed\n"},
                                                 {17, "allowvismap crc failed\n"}};
    for (const auto& [section, text] : later)
        EXPECT_EQ(failAt(section, text), rebuilt) << section;
    // The whole body puts the saved table in place.
    ASSERT_TRUE(savetest::LoadBody(body.bytes).loaded);
    EXPECT_EQ(LightTable(), saved);
}

TEST_F(PlayedDepot, TheMusicPositionIsNotSummedAndNeverNegative)
{
    savetest::Body body = savetest::SaveBody();
    const size_t at = size_t(body.sectionStart(17));
    // The four bytes are overwritten and no checkpoint is adjusted, so a successful load proves
    // they are not summed. 77 comes back as 77, while -5 becomes 0.
    for (int32_t offset : {77, -5}) {
        SCOPED_TRACE(offset);
        std::memcpy(body.bytes.data() + at, &offset, 4);
        const auto result = savetest::LoadBody(body.bytes);
        EXPECT_TRUE(result.loaded) << result.failure;
        EXPECT_EQ(lastgamemusicoffset, offset < 0 ? 0 : offset);
    }
}

TEST_F(PlayedDepot, AMovedPushWallLeavesAreaCodesAtItsOldCell)
{
    ASSERT_GT(gamestate.secretcount, 0);
    const savetest::Body body = savetest::SaveBody();
    loadedgame = true;
    ASSERT_TRUE(savetest::LoadBody(body.bytes).loaded);
    const int x = savetest::kPushWallX, y = savetest::kPushWallY;
    // The south neighbour, the treasure room, is the last of the four to match.
    EXPECT_EQ(MapCode(0, x, y), MapCode(0, x, y + 1));
    // Equal codes alone could also mean two cells of wall; the code must lie above 106 to be an
    // area.
    EXPECT_GT(MapCode(0, x, y), 106);
    EXPECT_EQ(MapCode(1, x, y), 0);
}

// A push-wall cell on the west border: the cell before it in plane order (the
// east end of the row above) is no neighbour, though it holds an area.
TEST_F(LevelTest, MendingAPushWallCellOnTheBorderLooksOnlyAtTheMap)
{
    // In plane order cell (0, 16) is number 16 * 64 = 1024, and number 1023 is (63, 15). A search
    // that simply stepped back one cell would pick up the 120 put there.
    const int y = 16;
    databuild::TextMap map = gametest::Room(savetest::kDepot);
    gametest::Code(map, 1, 0, y) = 98;
    gametest::Code(map, 0, 0, y) = 9;
    gametest::Code(map, 0, 1, y) = 9;
    gametest::Code(map, 0, 63, y - 1) = 120;
    Open({map});
    Start(savetest::kDepot);
    SetupGameLevel();
    tilemap[0][y] = 0;  // the wall has moved on
    // No wall was really pushed here, so the secret is counted by hand, to match the state a push
    // leaves.
    gamestate.secretcount = 1;
    const savetest::Body body = savetest::SaveBody();

    loadedgame = true;
    ASSERT_TRUE(savetest::LoadBody(body.bytes).loaded);
    // PlayedDepot resets this flag in its TearDown; this test runs on the plain fixture and does
    // it itself.
    loadedgame = false;
    EXPECT_EQ(MapCode(0, 0, y), 9);
    EXPECT_EQ(MapCode(1, 0, y), 0);
}

TEST_F(PlayedDepot, AFullDiskKeepsTheOldSave)
{
    testenv::ScratchDir dir;
    auto save = [] { return SafeWriteFile("savegam0.qvd", [](FILE* f) { return SaveTheGame(f, "old", 0, 0); }); };
    ASSERT_TRUE(save());
    std::ifstream in("savegam0.qvd", std::ios::binary);
    // The extra parentheses keep this from being read as a function declaration.
    const std::string old((std::istreambuf_iterator<char>(in)), {});
    in.close();
    EXPECT_EQ(old.substr(0, 4), std::string("old\0", 4));

    // Makes the new save differ from the old one, so that any part of it reaching the file would
    // show in the comparison.
    gamestate.score = 999999;
    // From no room at all to one byte less than the old save took, so the write fails at the
    // start, on the way and near the end.
    for (long capacity : {0L, 32L, 5000L, long(old.size()) - 1}) {
        SCOPED_TRACE(capacity);
        safefile::diskCapacity = capacity;
        EXPECT_FALSE(save());
        safefile::diskCapacity = -1;
        std::ifstream again("savegam0.qvd", std::ios::binary);
        EXPECT_EQ(std::string((std::istreambuf_iterator<char>(again)), {}), old);
    }
    // Only the save itself may remain in the directory; a leftover partial file would raise the
    // count.
    int files = 0;
    for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator("."))
        ++files;
    EXPECT_EQ(files, 1);
}

TEST_F(PlayedDepot, SavingReportsAFailedWrite)
{
    // This Linux device opens normally but refuses written data as a full disk does. As stdio
    // buffers, the error may surface only when the buffer is flushed, not at the write that caused
    // it.
    FILE* full = std::fopen("/dev/full", "wb");
    ASSERT_NE(full, nullptr);
    EXPECT_FALSE(SaveTheGame(full, nullptr, 0, 0));
    std::fclose(full);
}

} // namespace
