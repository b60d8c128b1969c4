// The main menu and its quick keys, the new-game and change-view screens
// and the picture show, driven by pushed keys.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstring>

#include "engine/gamepal.h"
#include "engine/tq_main.h"
#include "engine/tq_view.h"
#include "play/tq_game.h"
#include "play/tq_gamestate.h"
#include "play/tq_play.h"
#include "player/tq_agent.h"
#include "tests/menu_fixture.h"
#include "tools/grfile.h"

namespace {

using menutest::MenuTest;

constexpr char EndGameQuestion[] = "Are you sure you want\nto end the game you\nare playing? (Y or N):";

class MainMenuTest : public MenuTest {
public:
    void SetUp() override
    {
        MenuTest::SetUp();
        ingame = false;
        startgame = loadedgame = false;
        MainItems.curpos = 0;
        NewItems.curpos = 2;
        RestoreViewScoresItem();
        MainMenu[savegame].active = 0;
        MainMenu[readthis].active = 2;
    }
    void TearDown() override
    {
        ingame = false;
        startgame = loadedgame = false;
        playstate = ex_stillplaying;
        RestoreViewScoresItem();
        MenuTest::TearDown();
    }
};

TEST(QuitPrompt, IndexNeverPassesEightAndEightNeedsBOdd)
{
    for (int a = 0; a < 256; ++a)
        for (int b = 0; b < 256; ++b) {
            const int i = QuitPromptIndex(a, b);
            ASSERT_LE(i, 8);
            ASSERT_EQ(i == 8, (b & 1) && (a & 8)) << a << " " << b;
            if (!(b & 1)) {
                ASSERT_EQ(i, a & 7);
            }
        }
}

TEST_F(MainMenuTest, NewGameStartsOnHeroAndEscapeStartsNothing)
{
    // New Game, Escape on the difficulties (back on the main menu), New
    // Game again and the cursor's own row.
    bool gameAfterEscape = true;
    script.tap(SDLK_RETURN).tap(SDLK_ESCAPE);
    script.at(400, [&] { gameAfterEscape = startgame; });
    script.tap(SDLK_RETURN).tap(SDLK_RETURN).tap(SDLK_ESCAPE);  // Escape: past the new game's story
    Play([] { US_ControlPanel(0); });
    EXPECT_FALSE(gameAfterEscape);
    EXPECT_TRUE(startgame);
    EXPECT_EQ(StartGame, 1);
    EXPECT_EQ(gamestate.difficulty, 2);  // "Hero"
    EXPECT_EQ(gamestate.episode, 0);
    EXPECT_EQ(gamestate.mapon, 0);
    EXPECT_EQ(pickquick, 0);
    EXPECT_EQ(MainMenu[readthis].active, 1);
    // Once a game has begun the scores row ends it.
    EXPECT_STREQ(MainMenu[viewscores].string, "End Game");
    EXPECT_EQ(MainMenu[viewscores].routine, nullptr);
}

TEST_F(MainMenuTest, BackToDemoOrGameReadsAsTheGameStands)
{
    const struct {
        bool ingame;
        const char* text;
        int active;
    } cases[] = {{false, "Back to Demo", 1}, {true, "Back to Game", 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        ingame = c.ingame;
        script.tap(SDLK_b).tap(SDLK_RETURN);
        Play([] { US_ControlPanel(0); });
        EXPECT_STREQ(MainMenu[backtodemo].string, c.text);
        EXPECT_EQ(MainMenu[backtodemo].active, c.active);
        EXPECT_EQ(StartGame, 1);
        EXPECT_FALSE(startgame);
        // A panel opened during a game can save it.
        EXPECT_EQ(MainMenu[savegame].active, c.ingame ? 1 : 0);
        MainItems.curpos = 0;
    }
}

TEST_F(MainMenuTest, EndGameFromTheMenuAndFromF7)
{
    ingame = true;
    EnableEndGameMenuItem();
    killerobj = reinterpret_cast<objstruct*>(this);

    // F7 answered no: the game goes on, but the panel cannot save until it is opened again.
    MainMenu[savegame].active = 1;
    script.at(400, [] { EXPECT_TRUE(ShowsMessage(EndGameQuestion, 160)) << "centred above the status bar"; });
    script.tap(SDLK_n);
    int handled = 0;
    Play([&] { handled = CP_CheckQuick(SDLK_F7); });
    EXPECT_EQ(handled, 1);
    EXPECT_EQ(playstate, ex_stillplaying);
    EXPECT_EQ(MainMenu[savegame].active, 0);
    EXPECT_EQ(WindowH, 200);

    // The End Game row answered yes: the game ends and the scores row is back.
    pickquick = 1;
    script.tap(SDLK_e).tap(SDLK_RETURN).tap(SDLK_y);
    Play([] { US_ControlPanel(0); });
    EXPECT_EQ(playstate, ex_died);
    EXPECT_EQ(killerobj, nullptr);
    EXPECT_EQ(pickquick, 0);
    EXPECT_EQ(MainMenu[savegame].active, 0);
    EXPECT_STREQ(MainMenu[viewscores].string, "View Scores");
    EXPECT_EQ(MainMenu[viewscores].routine, CP_ViewScores);

    // A quick key outside F7-F10 is no quick key.
    EXPECT_EQ(CP_CheckQuick(SDLK_F6), 0);
}

TEST_F(MainMenuTest, NewGameDuringAGameAsksFirst)
{
    ingame = true;
    gamestate.difficulty = 0;
    // No: back on the main menu with the game untouched; then resume it.
    script.tap(SDLK_RETURN).tap(SDLK_n).tap(SDLK_b).tap(SDLK_RETURN);
    Play([] { US_ControlPanel(0); });
    EXPECT_FALSE(startgame);
    EXPECT_EQ(gamestate.difficulty, 0);

    MainItems.curpos = 0;
    script.tap(SDLK_RETURN).tap(SDLK_y).tap(SDLK_UP).tap(SDLK_RETURN).tap(SDLK_ESCAPE);
    Play([] { US_ControlPanel(0); });
    EXPECT_TRUE(startgame);
    EXPECT_EQ(gamestate.difficulty, 1);
}

TEST_F(MainMenuTest, ChangeViewPreviewsAndAppliesOnlyAnAcceptedNewSize)
{
    const struct {
        const char* what;
        int start;
        std::vector<SDLKey> keys;  // the last accepts or cancels
        int result;
        bool thinking;
    } cases[] = {
        {"stops at 21", 19, {SDLK_UP, SDLK_RIGHT, SDLK_UP, SDLK_RETURN}, 21, true},
        {"stops at 4", 6, {SDLK_DOWN, SDLK_LEFT, SDLK_DOWN, SDLK_DOWN, SDLK_RETURN}, 4, true},
        {"Escape keeps the size", 15, {SDLK_UP, SDLK_UP, SDLK_ESCAPE}, 15, false},
        {"the same size again is no change", 15, {SDLK_UP, SDLK_DOWN, SDLK_RETURN}, 15, false},
    };
    bool thinking = false;
    script.watch([&] { thinking = thinking || ShowsMessage("Thinking..."); });
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        NewViewSize(c.start);
        const int width = viewwidth;
        thinking = false;
        for (SDLKey k : c.keys)
            script.tap(k);
        Play([] { CP_ChangeView(0); });
        EXPECT_EQ(viewsize, c.result);
        EXPECT_EQ(thinking, c.thinking);
        if (c.result == c.start)
            EXPECT_EQ(viewwidth, width);
        else
            EXPECT_NE(viewwidth, width);
    }
}

TEST_F(MainMenuTest, TheChordShowsThePicturesAfterARowsRoutine)
{
    const databuild::Image top = databuild::PictureArt(ORVELGUYS1PIC);
    const databuild::Image bottom = databuild::PictureArt(ORVELGUYS2PIC);
    int misses = -1;
    bool paletteShown = false;
    // Change View, and the chord held as its screen is left.
    script.tap(SDLK_c).tap(SDLK_c).tap(SDLK_RETURN);
    script.down(SDLK_t).down(SDLK_m, 40).tap(SDLK_ESCAPE);
    script.at(600, [&] {
        misses = 0;
        for (int y = 0; y < 200; y += 3)
            for (int x = 0; x < 320; x += 3)
                misses += Pixel(x, y) != (y < 80 ? top.at(x, y) : bottom.at(x, y - 80));
        paletteShown = !screenfaded && lastmusic == MenuSong::pictureShow;
    });
    script.up(SDLK_t).up(SDLK_m).tap(SDLK_SPACE);
    int musicAfter = -1;
    script.at(600, [&] { musicAfter = lastmusic; });
    // Back on the main menu: leave it.
    script.tap(SDLK_b).tap(SDLK_RETURN);
    Play([] { US_ControlPanel(0); });
    EXPECT_EQ(misses, 0);
    EXPECT_TRUE(paletteShown);
    EXPECT_EQ(musicAfter, MenuSong::menu);
    EXPECT_EQ(MainItems.curpos, backtodemo);
}

} // namespace
