/*
 * Pins lookup tables and record layouts to fixed expectations, so that an edit which shifts a
 * number, a step or a field shows up at once. The table cases call a lookup with values at and
 * just past its limits and compare the answer with a literal. The record cases share one helper,
 * which visits a record's listed fields and judges their order, overlap and gaps from their
 * addresses alone. The wall case drives its lookup through the global clock in gamestate, and sets
 * that back to 0 when it is done.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <string>
#include <type_traits>
#include <vector>

#include "actors/tq_act2.h"
#include "play/tq_act1.h"
#include "play/tq_actornames.h"
#include "play/tq_gamestate.h"
#include "play/tq_levelinfo.h"
#include "play/tq_stateindex.h"
#include "tests/support/test_env.h"

namespace {

TEST(StateIndex, EveryNumberLeadsBackToItsOwnRecord)
{
    for (int id = 0; id <= STATEID_MAX; ++id) {
        statetype* s = GetStatePtr(id);
        if (id == 0 || StateId_IsReserved(id)) {
            EXPECT_EQ(s, nullptr) << id;
        }
        // A number that is neither 0 nor reserved may still have no record, so null passes here
        // and only a record that exists is checked.
        if (s) {
            EXPECT_EQ(s->id, id);
        }
    }
    for (int id : {-1, STATEID_MAX + 1, INT_MAX, INT_MIN})
        EXPECT_EQ(GetStatePtr(id), nullptr) << id;
    EXPECT_EQ(GetStatePtr(78), nullptr);
    EXPECT_EQ(GetStatePtr(937), nullptr);
    // Comparing addresses shows that the index hands out the global record itself, not a copy with
    // the same number.
    EXPECT_EQ(GetStatePtr(s_removeobj.id), &s_removeobj);
    EXPECT_EQ(GetStatePtr(s_dummyobj.id), &s_dummyobj);
}

TEST(StateIndex, BowBlock)
{
    EXPECT_EQ(StateId::BowTableBase(wp_pistol), 1394);
    EXPECT_EQ(StateId::BowTableBase(wp_stickyarrow), 1469);
    EXPECT_EQ(StateId::BowTableBase(wp_dronearrow), 1484);
    // The base counts as the first state of a table, so the last one is base plus size less one;
    // the drone arrow's table has to end the block.
    EXPECT_EQ(StateId::BowTableBase(wp_dronearrow) + StateId::bow_table_size - 1, StateId::bow_last);
    EXPECT_EQ(StateId::BowTableBase(wp_knife), -1);
    EXPECT_EQ(StateId::BowTableBase(wp_remote), -1);
}

TEST(StateIndex, NumberingKeepsEveryGivenNumber)
{
    // The numbers are literals on purpose: a state added inside a run moves everything after it.
    // Ninja runs from 1232 to 1262, 31 numbers, and BowNinja starts right behind at 1263.
    const std::pair<int, int> fixed[] = {
        {StateId::s_removeobj, 1},
        {StateId::s_player, 808}, {StateId::s_attack, 809},
        {StateId::s_pigdead1, 1146}, {StateId::s_pigdead6, 1151},
        {StateId::Ninja::s_stand, 1232}, {StateId::Ninja::s_die7, 1262},
        {StateId::BowNinja::s_stand, 1263}, {StateId::BowNinja::s_die7, 1293},
        {StateId::Ninja::s_leap1, 1294}, {StateId::Ninja::s_land2, 1298},
        {StateId::s_woodbarrelproj, 1304}, {StateId::s_woodbarrelprojani, 1305},
        {StateId::s_mutshoot5, 1306}, {StateId::s_mutshoot6, 1307},
        {StateId::VeltraneContainer::s_stand, 1312}, {StateId::VeltraneContainer::s_die6, 1318},
        {StateId::BlinkingLights::s_idle, 1319}, {StateId::BlinkingLights::s_delay3, 1333},
        {StateId::VeltraneSoldier::s_stand, 1334}, {StateId::VeltraneSoldier::s_transform5, 1352},
        {StateId::Spotlight::s_path, 1353},
        {StateId::RocketSoldier::s_stand, 1354}, {StateId::RocketSoldier::s_shoot5, 1365},
        {StateId::Missile::s_proj, 1366}, {StateId::Missile::s_boom3, 1369},
        {StateId::Drone::s_idle, 1372}, {StateId::Drone::s_smoke2, 1374},
        {StateId::s_playerdrain, 1382}, {StateId::s_playerpullarrow3, 1385},
    };
    for (auto [id, want] : fixed)
        EXPECT_EQ(id, want);

    // Tables neither overlap nor touch a number that names no state.
    std::vector<bool> taken(STATEID_MAX + 1, false);
    for (const StateId::Table& t : StateId::tables) {
        for (int id = t.first; id < t.first + t.count; ++id) {
            // The range checks are fatal because the number is used as an index into `taken` just
            // below.
            ASSERT_GE(id, 1);
            ASSERT_LE(id, STATEID_MAX);
            EXPECT_FALSE(StateId_IsReserved(id)) << id;
            EXPECT_FALSE(taken[id]) << id;
            taken[id] = true;
        }
    }
}

TEST(StateIndex, RegistrationRefusesBadNumbers)
{
    struct Case {
        int id;
        const char* message;
    };
    // 80 lies inside the range but is refused like 0 and the number past the end, while a good
    // number already in use gets its own message. The text 1511 also holds STATEID_MAX to 1510.
    const Case cases[] = {
        {0, "StateIndex_Register: bad state id 0"},
        {80, "StateIndex_Register: bad state id 80"},
        {STATEID_MAX + 1, "StateIndex_Register: bad state id 1511"},
        {s_removeobj.id, "StateIndex_Register: state id 1 used twice"},
    };
    for (const Case& c : cases) {
        statetype s = {};
        s.id = c.id;
        auto q = testenv::ExpectQuit([&] { StateIndex_Register(s); });
        EXPECT_EQ(q.message, c.message);
    }
    // The refused duplicate must not have replaced the entry, which would now point at a local
    // record that is gone.
    EXPECT_EQ(GetStatePtr(s_removeobj.id), &s_removeobj);
}

// Each direction's cardinal is the one at or counter-clockwise before it, and
// a cardinal direction's step is its cardinal's.
TEST(DirTypeInfos, CardinalOfEachDirection)
{
    const int want[9] = {di_east, di_east, di_north, di_north, di_west, di_west, di_south, di_south, di_north};
    for (int d = east; d <= nodir; ++d) {
        EXPECT_EQ(dirtypeinfos[d].cdir, want[d]) << d;
        // Even values are the cardinal directions. nodir is even too but is left out: its cardinal
        // is north while its step is zero.
        if (d % 2 == 0 && d != nodir) {
            EXPECT_EQ(dirtypeinfos[d].move[0], dirs[want[d]][0]) << d;
            EXPECT_EQ(dirtypeinfos[d].move[1], dirs[want[d]][1]) << d;
        }
    }
    EXPECT_EQ(dirtypeinfos[nodir].move, vxlib::vec2(0, 0));
}

TEST(ActorNames, Lookup)
{
    EXPECT_STREQ(GetActorName(0), "none");
    EXPECT_STREQ(GetActorName(1), "banana");
    EXPECT_STREQ(GetActorName(7), "roll sky");
    EXPECT_STREQ(GetActorName(10), "extra walls");
    // 511 is the last number with a name and 512 the first without, which fixes the table's end.
    EXPECT_NE(GetActorName(511), nullptr);
    EXPECT_EQ(GetActorName(512), nullptr);
    EXPECT_EQ(GetActorName(-1), nullptr);
}

TEST(LevelSpec, DayByDefaultAndRollByMode)
{
    LevelSpec level;
    EXPECT_EQ(level.floorSkyTile, 330);
    EXPECT_EQ(level.ceilingSkyTile, 314);
    EXPECT_EQ(level.scrollSkyCeilingSecs, 360);
    EXPECT_EQ(level.extraWallTile, 394);
    level.setNightTime();
    EXPECT_EQ(level.floorSkyTile, 378);
    EXPECT_EQ(level.animSkyCeilingTics, 72);
    EXPECT_EQ(level.getRollAngle(12.5, Roll::none), 12.5);
    level.roll = Roll::sky;
    EXPECT_EQ(level.getRollAngle(12.5, Roll::sky), 12.5);
    EXPECT_EQ(level.getRollAngle(12.5, Roll::world), 0.0);
    EXPECT_EQ(LevelSpec::singleton(), LevelSpec::singleton());
}

TEST(AnimWall, WaterCyclesEighteenTicsAFrame)
{
    // The picture is 194 + (time / 18) % 3. At 53 that is 194 + 2, at 54 it wraps to 194, and at
    // 54019 the quotient 3001 leaves 1, giving 195.
    const std::pair<int, int> cases[] = {{0, 194}, {17, 194}, {18, 195}, {35, 195},
        {36, 196}, {53, 196}, {54, 194}, {18 * 3000 + 19, 195}};
    for (auto [time, pic] : cases) {
        gamestate.TimeCount = time;
        // Only the first tile of the cycle is animated; 195 and 196 asked for directly stay as
        // they are.
        EXPECT_EQ(AnimWall::apply(194), pic) << time;
        EXPECT_EQ(AnimWall::apply(195), 195);
        EXPECT_EQ(AnimWall::apply(196), 196);
        EXPECT_EQ(AnimWall::apply(12), 12);
    }
    EXPECT_TRUE(AnimWall::Anim(5, 4, 3).frames.empty());
    gamestate.TimeCount = 0;
}

// The saved-game writer walks these lists; a field left out would be lost
// from every saved game. Fields must come in declaration order, not overlap,
// and leave no gap wider than alignment padding.
template <typename R>
void ExpectCompleteFieldList(R& rec, size_t slack = 0)
{
    struct Span {
        size_t offset, size, align;
        std::string name;
    };
    std::vector<Span> spans;
    auto base = reinterpret_cast<const char*>(&rec);
    // The fields arrive in list order with their own types, so an array counts with its whole
    // size.
    VisitFields(rec, [&](const char* name, auto& field) {
        using T = std::remove_reference_t<decltype(field)>;
        spans.push_back({size_t(reinterpret_cast<const char*>(&field) - base), sizeof(T), alignof(T), name});
    });
    ASSERT_FALSE(spans.empty());
    EXPECT_EQ(spans.front().offset, 0u);
    for (size_t i = 1; i < spans.size(); ++i) {
        size_t end = spans[i - 1].offset + spans[i - 1].size;
        // This must be fatal: the offsets are unsigned, and a field lying before `end` would make
        // the subtraction below wrap to a huge gap.
        ASSERT_GE(spans[i].offset, end) << "field " << i;
        // Padding is always smaller than the alignment of the field it precedes. Before a field
        // aligned to 4, a gap of 3 is padding but a gap of 4 means something is missing.
        size_t allowed = std::max(spans[i].align, slack);
        EXPECT_LT(spans[i].offset - end, allowed) << "gap before " << spans[i].name;
    }
    size_t end = spans.back().offset + spans.back().size;
    EXPECT_LE(end, sizeof(R));
    EXPECT_LT(sizeof(R) - end, alignof(R));
}

// The per-class data is listed leaf by leaf, so the tail padding of its
// records and its empty records (a byte each) leave gaps up to the record
// alignment; a forgotten record or wide field still shows.
TEST(SavedRecords, ClassDataListCoversEveryLeaf)
{
    objclassdata u{};
    // The gap must be strictly below the slack, so the extra 1 lets a gap of exactly the record
    // alignment pass.
    ExpectCompleteFieldList(u, alignof(objclassdata) + 1);
}

TEST(SavedRecords, FieldListsCoverEveryField)
{
    ExpectCompleteFieldList(gamestate);
    objstruct ob{};
    ExpectCompleteFieldList(ob);
    statstruct st{};
    ExpectCompleteFieldList(st);
    doorstruct door{};
    ExpectCompleteFieldList(door);
    MsgQ_t q{};
    ExpectCompleteFieldList(q);
    // A nested record visited as one field would hide a gap in its own list, so these are checked
    // separately.
    ExpectCompleteFieldList(ob.phys);
    ExpectCompleteFieldList(ob.projHit);
    ExpectCompleteFieldList(gamestate.scroll);
    ExpectCompleteFieldList(gamestate.skelbinpath);
    ExpectCompleteFieldList(st.anim);
    ExpectCompleteFieldList(st.prox);
}

} // namespace
