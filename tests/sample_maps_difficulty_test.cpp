// The sample maps set up at each difficulty: every map with enemies has more
// of them at medium than at easy, and more again at hard.
#include <gtest/gtest.h>

#include "tests/game_fixture.h"

namespace {

class SampleMapDifficulty : public gametest::LevelTest {
protected:
    void SetUp() override { Open(gametest::SampleMaps()); }

    int Enemies(int map, int difficulty)
    {
        Start(map, difficulty);
        SetupGameLevel();
        return gamestate.killtotal;
    }
};

TEST_F(SampleMapDifficulty, HarderSettingsPlaceMoreEnemies)
{
    int withEnemies = 0;
    for (const databuild::TextMap& m : gametest::SampleMaps()) {
        SCOPED_TRACE(testing::Message() << "map " << m.number << " (" << m.name << ")");
        const int hard = Enemies(m.number, 3);
        if (hard == 0)
            continue;
        ++withEnemies;
        const int easy = Enemies(m.number, 1);
        const int medium = Enemies(m.number, 2);
        EXPECT_GT(medium, easy);
        EXPECT_GT(hard, medium);
    }
    // The enemies' maps of the episode, whatever else the folder holds.
    EXPECT_GE(withEnemies, 15);
}

} // namespace
