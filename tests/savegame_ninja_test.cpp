// A game saved while a ninja is in the air, on the serum works: loading it
// resumes the flight where it was, and the ninja lands where it would have.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "actors/tq_act2.h"
#include "actors/tq_hookkinds.h"
#include "engine/qe_rnd.h"
#include "play/tq_areas.h"
#include "tests/savegame_fixture.h"

namespace {

constexpr int kSerumWorks = 6;

struct Frame {
    fixed x, y, heightoff;
    const statetype* state;
    double t;
    bool operator==(const Frame&) const = default;
};

struct NinjaSave : gametest::LevelTest {
    void SetUp() override
    {
        Open(gametest::SampleMaps());
        Start(kSerumWorks, 2);
        SetupGameLevel();
        tics = 1;
    }
    static std::vector<Frame> Fly(objtype* ninja, int n)
    {
        std::vector<Frame> frames;
        for (int i = 0; i < n; ++i) {
            DoActor(ninja);
            frames.push_back({ninja->x, ninja->y, ninja->heightoff, ninja->state,
                              esWorld.objs[int(ninja - objlist)].ninja.t});
        }
        return frames;
    }
};

TEST_F(NinjaSave, AGameSavedInMidAirResumesTheFlight)
{
    objtype* ninja = playtest::ActorAt(ninjaobj, 45, 8);
    ASSERT_NE(ninja, nullptr);
    const int index = int(ninja - objlist);
    playtest::PlacePlayer(33, 8);
    InitAreas();  // the player in the dojo: its actors take their turns
    // A draw that lands it in the courtyard, at least four tiles on.
    bool leapt = false;
    for (int r = 0; r < 256 && !leapt; ++r) {
        rndindex = r;
        ninja->u.ninja.tilesMoved = 0;
        leapt = Ninja::tryLeap(ninja);
    }
    ASSERT_TRUE(leapt);
    Fly(ninja, 24 + 20);
    ASSERT_EQ(ninja->state, &Ninja::s_airbourne);
    ASSERT_GT(ninja->heightoff, 0) << "in the air";
    const savetest::Body body = savetest::SaveBody();
    const std::vector<Frame> expected = Fly(ninja, 80);
    EXPECT_TRUE(std::any_of(expected.begin(), expected.end(), [](const Frame& f) { return f.state == &Ninja::s_land1; }))
        << "it lands within the frames compared";

    // Later moves are forgotten by loading.
    ASSERT_TRUE(savetest::LoadBody(body.bytes).loaded);
    objtype* again = &objlist[index];
    ASSERT_EQ(again->obclass, ninjaobj);
    EXPECT_EQ(again->state, &Ninja::s_airbourne);
    EXPECT_FALSE(again->flags & FL_SHOOTABLE);
    EXPECT_TRUE(again->flags & FL_CHOPPERINFLIGHT);
    EXPECT_EQ(Fly(again, 80), expected);
}

} // namespace
