// The whole road under the dummy drivers, as a player takes it: start-up
// without --tedlevel or --nowait, the picture screen and the title, New Game,
// a difficulty and its story, the first sample map walked on, F2 to save under a typed name, then Escape,
// Escape and Y to quit.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>

#include "engine/tq_main.h"
#include "engine/tq_quit.h"
#include "menus/tq_dataset.h"
#include "play/tq_game.h"
#include "play/tq_gamestate.h"
#include "play/tq_state.h"
#include "tests/support/key_script.h"
#include "tests/support/test_env.h"

namespace {

TEST(PlayFromTheMenus, TitleNewGameWalkSaveAndQuit)
{
    std::string cfg = (std::filesystem::temp_directory_path() / "vantor_cfg_XXXXXX").string();
    ASSERT_TRUE(mkdtemp(cfg.data()));
    const auto oldDir = std::filesystem::current_path();
    std::filesystem::current_path(std::filesystem::path(testenv::DataPath("vswap.qvd")).parent_path());

    testenv::KeyScript script;
    fixed startX = 0, startY = 0, walkedX = 0, walkedY = 0;
    int mapPlayed = -1;
    script.at(3000, [] {}, "the picture screen")
        .tap(SDLK_SPACE)                  // past the picture screen
        .tap(SDLK_SPACE, 1500)            // past the title
        .tap(SDLK_RETURN, 1500)           // New Game
        .tap(SDLK_RETURN, 1500)           // the cursor's difficulty
        .tap(SDLK_ESCAPE, 1500)           // past the new game's story
        .when([] { return ingame && player != nullptr; }, {}, "the first map")
        .at(1000, [&] {
            mapPlayed = gamestate.mapon;
            startX = player->x;
            startY = player->y;
        })
        .down(SDLK_UP, 0)
        .up(SDLK_UP, 1000)
        .at(500, [&] {
            walkedX = player->x;
            walkedY = player->y;
        })
        .tap(SDLK_F2, 200)                // the save screen, slot 0
        .tap(SDLK_RETURN, 1500)
        .type("Alpha run")
        .tap(SDLK_RETURN)
        .tap(SDLK_ESCAPE, 2000)           // the main menu from play
        .tap(SDLK_ESCAPE, 1500)           // the quit question
        .tap(SDLK_y, 800);
    vclock::SetSource(&script);

    char arg0[] = "vantor", arg1[] = "--windowed", arg2[] = "--configdir";
    char* argv[] = {arg0, arg1, arg2, cfg.data(), nullptr};
    const quitseam::QuitEvent ending = testenv::ExpectQuit([&] {
        try {
            CheckParameters(4, argv);
            CheckForEpisodes();
            InitGame();
            DemoLoop();
        } catch (const testenv::ScriptTimedOut& t) {
            ADD_FAILURE() << "stuck; the script waited for: " << t.step;
            Quit("stuck");
        }
    });
    vclock::SetSource(&testenv::Clock());
    std::filesystem::current_path(oldDir);

    EXPECT_TRUE(script.finished()) << "left over: " << script.pending();
    EXPECT_EQ(ending.exitCode, 0);
    EXPECT_EQ(ending.message, "");
    EXPECT_EQ(mapPlayed, 0);
    EXPECT_TRUE(walkedX != startX || walkedY != startY) << "the held key moved the player";

    std::ifstream slot(cfg + "/savegam0.qvd", std::ios::binary);
    const std::string file(std::istreambuf_iterator<char>(slot), {});
    ASSERT_GE(file.size(), 32u);
    EXPECT_EQ(file.substr(0, 10), std::string("Alpha run\0", 10));
    std::filesystem::remove_all(cfg);
}

} // namespace
