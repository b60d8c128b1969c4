// The road from the end of a level to the next one, in the whole game as
// --tedlevel 0 --debugmodega starts it on the sample data set: a pilot walks
// the first map to its lift; the tally shows and a key skips to its final
// figures; the level's end article pages through; the loading screen comes
// before the next map; there the unlock chord and a warp to level 1 lead
// back to the first map.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/gamepal.h"
#include "engine/gfx_chunks.h"
#include "engine/qe_vl.h"
#include "lighting/lt_world.h"
#include "menus/tq_inter.h"
#include "play/tq_game.h"
#include "play/tq_gamestate.h"
#include "play/tq_play.h"
#include "tests/pilot.h"
#include "tests/support/key_script.h"
#include "tests/support/sample_graphics.h"
#include "tests/support/scratch_dir.h"
#include "tests/support/test_env.h"

namespace {

bool Shows(int chunk, int x, int y)
{
    return testenv::ShowsPicture(chunk, x, y, 2);
}

// A number of the tally's font, its last digit ending at column `end` of `row`.
bool ShowsNumber(int value, int end, int row)
{
    const std::string digits = std::to_string(value);
    const int first = 8 * (end - 2 * int(digits.size()));
    for (size_t i = 0; i < digits.size(); ++i)
        if (!Shows(L_NUM0PIC + (digits[i] - '0'), first + 16 * int(i), 8 * row))
            return false;
    return true;
}

bool PaletteOn()
{
    return std::memcmp(curpal, gamepal, sizeof curpal) == 0;
}

TEST(LevelEnd, TallyEndArticleLoadingScreenAndTheWarpBack)
{
    testenv::ScratchDir dir;
    // Without sound: the tally waits on its sounds, which play in real time,
    // while the script's clock runs on at every wait.
    pilottest::StartGame({"--tedlevel", "0", "--debugmodega", "--windowed", "--nosound"});

    // South through the door, down the key room, south through the lift door.
    pilottest::Pilot pilot({{3.5, 5.5}, {3.5, 9.5}, {2.5, 10.5}, {2.5, 12.5}});
    bool walking = true;
    int32_t scoreBefore = 0;
    Tally::Figures figures;
    bool counting = false, finalFigures = false, loadingShown = false, unlocked = false;
    std::vector<byte> page1, page2;
    uint32_t frame = 0;

    testenv::KeyScript script(600000);
    script.watch([&] {
        if (walking && ingame && gamestate.mapon == 0)
            pilot.delay(0);  // a look and the arrow keys
    });
    script
        .when([] { return !ingame && (Shows(L_GUYPIC, 0, 16) || Shows(L_GUY2PIC, 0, 16)) && LevelRatios[0].time == 0; },
              [&] {
                  walking = false;
                  counting = true;
                  scoreBefore = gamestate.score;
                  figures = Tally::Compute(Tally::FromGame());
              },
              "the tally")
        .tap(SDLK_SPACE, 0)  // skips the counts
        .when([] { return LevelRatios[0].time != 0; },
              [&] {
                  finalFigures = ShowsNumber(figures.bonus, 36, 7) && ShowsNumber(figures.kill, 37, 14) &&
                                 ShowsNumber(figures.secret, 37, 16) && ShowsNumber(figures.treasure, 37, 18) &&
                                 gamestate.score == scoreBefore + figures.bonus;
              },
              "the final figures")
        .tap(SDLK_SPACE, 300)
        .when([] { return !ingame && PaletteOn() && testenv::ScreenPixel(0, 0) == 17; }, [&] { page1 = testenv::ScreenShot(); },
              "the end article")
        .tap(SDLK_DOWN, 300)
        .at(400, [&] { page2 = testenv::ScreenShot(); })
        .tap(SDLK_DOWN, 100)  // forward from the last page ends it
        .when([&] { return ingame && gamestate.mapon == 1 && Shows(GETPSYCHEDPIC, 48, 56); },
              [&] { loadingShown = true; }, "the loading screen")
        .when([] { return ingame && gamestate.mapon == 1 && playstate == ex_stillplaying && PaletteOn(); },
              [&] { frame = LT_frameid; }, "the next map")
        .when([&] { return LT_frameid > frame + 5; }, {}, "frames of the next map")
        .down(SDLK_b, 0)
        .down(SDLK_a, 40)
        .down(SDLK_t, 40)
        .tap(SDLK_SPACE, 600)  // the chord's message
        .up(SDLK_b, 100)
        .up(SDLK_a)
        .up(SDLK_t)
        .at(300, [&] { unlocked = DebugOk; })
        .down(SDLK_BACKSPACE, 100)
        .down(SDLK_w, 40)
        .type("1", 600)
        .tap(SDLK_RETURN, 200)
        .up(SDLK_w, 100)
        .up(SDLK_BACKSPACE)
        .when([&] { return ingame && gamestate.mapon == 0 && playstate == ex_stillplaying && PaletteOn(); },
              [] { Quit("back on the first map"); }, "the first map again");

    vclock::SetSource(&script);
    const quitseam::QuitEvent end = testenv::ExpectQuit([] {
        try {
            DemoLoop();
        } catch (const testenv::ScriptTimedOut& t) {
            Quit("stuck; the script waited for: %s", t.step.c_str());
        }
    });
    vclock::SetSource(&testenv::Clock());

    EXPECT_EQ(end.message, "back on the first map");
    EXPECT_TRUE(counting) << "the tally of map 0";
    EXPECT_TRUE(finalFigures) << "a key skipped to the final figures and their award";
    EXPECT_FALSE(page1.empty());
    EXPECT_FALSE(page2.empty());
    EXPECT_FALSE(page1 == page2) << "the article's second page";
    EXPECT_TRUE(loadingShown);
    EXPECT_TRUE(unlocked);
    EXPECT_EQ(LevelRatios[0].time, figures.minutes * 60 + figures.seconds);
}

} // namespace
