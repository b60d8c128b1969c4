// The tally, victory and high scores: the arithmetic as a table of levels,
// and the screens under a key script on the sample graphics.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "actors/tq_act2.h"
#include "engine/gfx_chunks.h"
#include "engine/qe_sd.h"
#include "engine/tq_main.h"
#include "menus/tq_inter.h"
#include "play/tq_game.h"
#include "play/tq_gamestate.h"
#include "tests/menu_fixture.h"

namespace {

// Takes the time in seconds and stores it in tics, 70 to the second. The secret and treasure
// totals default to 0, which the tally counts as 100 percent.
Tally::Level Level(int index, int seconds, int kills, int killtotal, int secrets = 0, int secrettotal = 0,
                   int treasures = 0, int treasuretotal = 0, bool stealth = false)
{
    Tally::Level l;
    l.index = index;
    l.timeCount = seconds * 70;
    l.killcount = kills;
    l.killtotal = killtotal;
    l.secretcount = secrets;
    l.secrettotal = secrettotal;
    l.treasurecount = treasures;
    l.treasuretotal = treasuretotal;
    l.stealth = stealth;
    return l;
}

TEST(TallyArithmetic, TimeBonusRatiosAndAward)
{
    struct Case {
        const char* what;
        Tally::Level level;
        int minutes, seconds, timeleft, kill, secret, treasure, bonus;
        const char* par;
    };
    // The bonus is 500 for each second under par plus 10000 for each ratio at 100. In the first
    // row 330 - 100 leaves 230 seconds and only the treasure is complete, so 115000 + 10000. A
    // ratio stops at 100, a total of 0 gives 100, and stealth makes the kill ratio 100 with none
    // of 12 killed. Times beyond 99 minutes show as 99:00, and a level without a par earns no time
    // bonus.
    const Case cases[] = {
        // Map 0's par is 5:30 (330 s).
        {"under par", Level(0, 100, 1, 2, 1, 4, 3, 3), 1, 40, 230, 50, 25, 100, 230 * 500 + 10000, "05:30"},
        {"just under par", Level(0, 329, 0, 1), 5, 29, 1, 0, 100, 100, 500 + 20000, "05:30"},
        {"on par", Level(0, 330, 0, 1), 5, 30, 0, 0, 100, 100, 20000, "05:30"},
        {"over par", Level(2, 200, 2, 2), 3, 20, 0, 100, 100, 100, 30000, "01:30"},
        {"nothing to count", Level(3, 3600, 0, 0), 60, 0, 0, 100, 100, 100, 30000, "04:00"},
        {"counts above their totals", Level(3, 3600, 9, 3, 5, 1, 7, 2), 60, 0, 0, 100, 100, 100, 30000, "04:00"},
        {"stealth", Level(5, 3600, 0, 12, 1, 2, 0, 0, true), 60, 0, 0, 100, 50, 100, 20000, "04:30"},
        {"99 minutes", Level(1, 99 * 60, 0, 1), 99, 0, 0, 0, 100, 100, 20000, "04:30"},
        {"past 99 minutes", Level(1, 5 * 3600, 0, 1), 99, 0, 0, 0, 100, 100, 20000, "04:30"},
        {"the last par entry", Level(19, 10, 0, 0), 0, 10, 170, 100, 100, 100, 170 * 500 + 30000, "03:00"},
        {"past the par table", Level(20, 10, 0, 0), 0, 10, 0, 100, 100, 100, 30000, ""},
    };
    for (const Case& c : cases) {
        const Tally::Figures f = Tally::Compute(c.level);
        EXPECT_EQ(f.minutes, c.minutes) << c.what;
        EXPECT_EQ(f.seconds, c.seconds) << c.what;
        EXPECT_EQ(f.timeleft, c.timeleft) << c.what;
        EXPECT_EQ(f.kill, c.kill) << c.what;
        EXPECT_EQ(f.secret, c.secret) << c.what;
        EXPECT_EQ(f.treasure, c.treasure) << c.what;
        EXPECT_EQ(f.bonus, c.bonus) << c.what;
        EXPECT_STREQ(f.partext, c.par) << c.what;
    }
}

TEST(TallyArithmetic, TheVictoryAveragesOverEveryLevelPlayedOrNot)
{
    // The sums are divided by 17 however few levels have figures: kills 100 + 70 + 100 give 270 /
    // 17 = 15. Times are added, not averaged: 125 + 300 + 60 = 485 seconds, or 8:05.
    LevelRatio ratios[NUMLEVELRATIOS] = {};
    ratios[0] = {100, 50, 100, 125};
    ratios[1] = {70, 0, 100, 300};
    ratios[16] = {100, 100, 100, 60};
    const Tally::Averages a = Tally::VictoryAverages(ratios);
    EXPECT_EQ(a.kill, 270 / 17);
    EXPECT_EQ(a.secret, 150 / 17);
    EXPECT_EQ(a.treasure, 300 / 17);
    EXPECT_EQ(a.minutes, 8);
    EXPECT_EQ(a.seconds, 5);

    ratios[2].time = 99 * 60 - 485;  // 99:00 in all
    EXPECT_EQ(Tally::VictoryAverages(ratios).minutes, 99);
    EXPECT_EQ(Tally::VictoryAverages(ratios).seconds, 0);
    // Past 99 minutes both figures go to 99, unlike the single level's tally, which shows 99:00.
    ratios[2].time += 60;  // 100 minutes
    EXPECT_EQ(Tally::VictoryAverages(ratios).minutes, 99);
    EXPECT_EQ(Tally::VictoryAverages(ratios).seconds, 99);
}

TEST(HighScoreTable, ANewScoreGoesAboveLowerScoresAndEqualScoresOfLowerLevels)
{
    // Sorted from the highest score down, with equal scores in order of level, as the search for a
    // place expects.
    HighScore table[MaxScores] = {
        {"a", 50000, 5, 0}, {"b", 40000, 8, 0}, {"c", 40000, 4, 0},
        {"d", 20000, 1, 0}, {"e", 10000, 1, 0}, {"f", 10000, 1, 0},
    };
    // 40000 at level 5 passes below b, which reached level 8, and above c with level 4, so it
    // takes place 2. A full tie goes below the entry already there, and -1 means that no place is
    // left: 10000 at level 1 ties with both e and f.
    const struct {
        int32_t score;
        uint16_t level;
        int place;
    } cases[] = {
        {60000, 1, 0},  {50000, 6, 0},  {50000, 5, 1},  {40000, 9, 1},  {40000, 8, 2},
        {40000, 5, 2},  {40000, 4, 3},  {10000, 2, 4},  {10000, 1, -1}, {5000, 21, -1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(HighScorePlace(table, c.score, c.level), c.place) << c.score << " at level " << c.level;
}

// ---- The screens ----------------------------------------------------------------

class InterScreens : public menutest::MenuTest {
public:
    void SetUp() override
    {
        MenuTest::SetUp();
        NewGame(1, 0);
        startgame = false;
        CampAlert::enabled() = CampAlert::tripped() = false;
        // The scripts take a nonzero time in this table as the sign that a tally has finished, so
        // figures from an earlier test would set them off too soon.
        std::memset(LevelRatios, 0, sizeof LevelRatios);
        VL_SetPalette(gamepal);
    }
    // The screen, without the breathing archer (whose frame depends on
    // how long the counts took) when `withoutArcher`.
    static std::vector<byte> Shot(bool withoutArcher = false)
    {
        std::vector<byte> shot = testenv::ScreenShot();
        // Blanks x 0 to 191 and y 32 to 223 of the screen, which is the archer's 96 by 96 area
        // from row 16, doubled.
        if (withoutArcher)
            for (int y = 2 * 16; y < 2 * 112; ++y)
                std::fill_n(shot.begin() + y * screen.w, 2 * 96, byte(0));
        return shot;
    }
    static bool Shows(int chunk, int x, int y) { return testenv::ShowsPicture(chunk, x, y); }
};

TEST_F(InterScreens, ATallySkippedByAKeyAwardsWhatTheFullCountAwards)
{
    struct Result {
        int32_t award;
        LevelRatio ratio;
        std::vector<byte> screen;
        bool skippedCount;
    };
    // Plays one tally from a fixed state and gathers its outcome. Everything the two runs share is
    // set again here, so that they differ in the key press alone.
    auto tally = [&](bool skip) {
        gamestate.mapon = 0;
        gamestate.TimeCount = 100 * 70;
        gamestate.killcount = 1;
        gamestate.killtotal = 2;
        gamestate.secrettotal = 0;
        gamestate.treasurecount = 3;
        gamestate.treasuretotal = 4;
        gamestate.score = 1000;
        // Sounds are gathered across runs; those of the full count would otherwise make the
        // skipped one look counted.
        heard.clear();
        VL_ClearScreen(0);
        Result r{};
        if (skip)
            script.tap(SDLK_SPACE, 20);  // during the fade-in: the counts are not shown
        // The figures are final once the level's ratio has been stored, so the shot is taken at
        // that point and the next key leaves the screen. The references stay valid because Play
        // runs the script before `r` goes out of scope.
        script.when([] { return LevelRatios[0].time != 0; }, [&] { r.screen = Shot(true); }, "the final figures")
            .tap(SDLK_SPACE);
        Play([] { LevelCompleted(); });
        r.award = gamestate.score - 1000;
        r.ratio = LevelRatios[0];
        // The end of each count has a sound of its own.
        r.skippedCount = !HeardAny(ENDBONUS2SND) && !HeardAny(PERCENT100SND);
        // Cleared so that the condition above starts out false in the next run.
        LevelRatios[0] = {};
        return r;
    };
    const Result counted = tally(false);
    const Result skipped = tally(true);
    EXPECT_FALSE(counted.skippedCount);
    EXPECT_TRUE(skipped.skippedCount);
    // Map 0's par of 330 seconds less 100 leaves 230. With no secrets to find that ratio is 100
    // and earns 10000; kills at 50 and treasure at 75 earn nothing.
    EXPECT_EQ(counted.award, 230 * 500 + 10000);  // time under par and the secrets
    EXPECT_EQ(skipped.award, counted.award);
    EXPECT_EQ(counted.ratio.kill, 50);
    EXPECT_EQ(counted.ratio.secret, 100);
    EXPECT_EQ(counted.ratio.treasure, 75);
    EXPECT_EQ(counted.ratio.time, 100);
    EXPECT_EQ(std::memcmp(&skipped.ratio, &counted.ratio, sizeof counted.ratio), 0);
    int differ = 0, firstX = -1, firstY = -1;
    // `differ` is raised for each differing pixel, but the position is kept only when it was still
    // 0, so the message names the first one.
    for (size_t i = 0; i < counted.screen.size(); ++i)
        if (counted.screen[i] != skipped.screen[i] && differ++ == 0) {
            firstX = int(i % screen.w);
            firstY = int(i / screen.w);
        }
    EXPECT_EQ(differ, 0) << "the same final figures on the screen; the first difference at " << firstX << ","
                         << firstY;
}

TEST_F(InterScreens, TheTallyShowsItsBannerTimeAndStealthRowAndKeepsNoRatioPastItsTable)
{
    // Adds the stealth row. The alert stays untripped from SetUp, so the level counts as stealthy.
    CampAlert::enabled() = true;
    gamestate.mapon = 8;
    gamestate.TimeCount = (9 * 60 + 7) * 70;
    gamestate.killtotal = 5;
    script.when([] { return LevelRatios[8].time != 0; }, [&] {
        // The archer breathes between two pictures, and either may be up when the script gets
        // here.
        EXPECT_TRUE(Shows(L_GUYPIC, 0, 16) || Shows(L_GUY2PIC, 0, 16));
        // "count Vessimor" from column 14 of row 2; the time 09:07 at y 80.
        EXPECT_TRUE(Shows(L_CPIC, 112, 16));
        // A digit is 16 wide and the colon 8, so the five pictures of 09:07 start at 208, 224,
        // 240, 248 and 264.
        EXPECT_TRUE(Shows(L_NUM0PIC, 208, 80));
        EXPECT_TRUE(Shows(L_NUM9PIC, 224, 80));
        EXPECT_TRUE(Shows(L_COLONPIC, 240, 80));
        EXPECT_TRUE(Shows(L_NUM0PIC, 248, 80));
        EXPECT_TRUE(Shows(L_NUM7PIC, 264, 80));
        // "stealth ratio" from column 3 of row 14 with its 100 % ending at 37.
        EXPECT_TRUE(Shows(L_SPIC, 24, 112));
        // 100 takes three digits of two columns each from column 31, which puts the percent sign
        // at column 37, x 296.
        EXPECT_TRUE(Shows(L_NUM1PIC, 248, 112));
        EXPECT_TRUE(Shows(L_PERCENTPIC, 296, 112));
    }).tap(SDLK_SPACE);
    Play([] { LevelCompleted(); });
    // Stealth gives the full ratio although the level had 5 to kill.
    EXPECT_EQ(LevelRatios[8].kill, 100);
    std::memset(LevelRatios, 0, sizeof LevelRatios);

    // The last ratio slot is index 16, so 17 is the first map without one. Writing its figures
    // anyway would run past the array.
    for (int map : {17, 18, 19, 20}) {
        gamestate.mapon = int16_t(map);
        const LevelRatio before[NUMLEVELRATIOS] = {};
        // The first key cuts the counts short and the second, much later, leaves the finished
        // screen. No stored ratio can signal the end for these maps, so fixed times are used.
        script.tap(SDLK_SPACE, 20).tap(SDLK_SPACE, 600);
        Play([] { LevelCompleted(); });
        // Compares the whole table with zeros, so a figure stored under a wrong index is noticed
        // as well.
        EXPECT_EQ(std::memcmp(before, LevelRatios, sizeof before), 0) << "map " << map;
        std::memset(LevelRatios, 0, sizeof LevelRatios);
    }
}

TEST_F(InterScreens, ADamagedNameIsCutWhereItsFieldEnds)
{
    // Equal, simple rows keep the name in the first row as the only thing that changes between the
    // two drawings.
    for (HighScore& s : Scores)
        s = {"", 100, 1, 0};
    // Byte 57 is the last of the name field, so 57 letters and a terminator fill it exactly. This
    // drawing is the reference.
    std::memset(Scores[0].name, 'W', 57);
    Scores[0].name[57] = '\0';
    DrawHighScores();
    const std::vector<byte> whole = Shot();
    Scores[0].name[57] = 'W';  // no terminator in the field at all
    DrawHighScores();
    // Without the terminator the drawing must still stop after 57 letters. One letter more, or
    // bytes of the fields behind the name, would change the picture.
    EXPECT_TRUE(Shot() == whole);
}

} // namespace
