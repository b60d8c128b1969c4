// The debug keys and screens: their rules as tables, the prompts answered
// under a key script, screenshots and sprite exports in a scratch
// directory, the renderer's preview, and the name tables.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

#include "engine/audiosnd.h"
#include "engine/qe_pm.h"
#include "engine/qe_sd.h"
#include "engine/tq_sprites.h"
#include "engine/tq_view.h"
#include "menus/tq_debug.h"
#include "play/tq_act1.h"
#include "play/tq_actornames.h"
#include "play/tq_game.h"
#include "play/tq_gamestate.h"
#include "play/tq_play.h"
#include "play/tq_state.h"
#include "render/tq_draw.h"
#include "tests/game_fixture.h"
#include "tests/menu_fixture.h"
#include "tests/support/scratch_dir.h"

namespace {

// The rows sit on the edges of the ranges: 1 to 29 rise in steps of 4 from 131 to 243, 30 to 56
// from 19 to 123, while 0 and 57 to 99 all give 127. For 29 that is 131 + 28 * 4 = 243. Entries
// outside 0 to 99 give -1, which is no colour.
TEST(DebugRules, BorderColoursByEntry)
{
    const struct {
        int entry, colour;
    } cases[] = {{0, 127}, {1, 131}, {29, 243}, {30, 19}, {56, 123}, {57, 127}, {99, 127}, {100, -1}, {-1, -1}};
    for (const auto& c : cases)
        EXPECT_EQ(DebugRules::BorderColour(c.entry), c.colour) << c.entry;
}

TEST(DebugRules, GodModeCyclesThroughItsThreeStates)
{
    int mode = 0;
    std::string seen;
    // Four steps, one more than there are states, so the wrap back to the first is seen too.
    for (int i = 0; i < 4; ++i) {
        // The text is asked for before the mode moves on, because it names the state being
        // switched to: mode 0 gives "God mode ON", and only then becomes 1.
        seen += std::string(DebugRules::GodModeText(mode)) + "; ";
        mode = DebugRules::NextGodMode(mode);
    }
    EXPECT_EQ(seen, "God mode ON; God (no flash); God mode OFF; God mode ON; ");
    EXPECT_EQ(mode, 1);
}

TEST(DebugRules, TheBrowsersPageSteps)
{
    // Made-up page numbers: the rule takes its limits as arguments, so no page file is needed
    // here.
    constexpr int spriteStart = 300, soundStart = 700, last = 1019;
    const struct {
        int page, key, next;
    } cases[] = {
        {5, SDLK_b, 0},          {15, SDLK_b, 5},          {0, SDLK_LEFT, 0},     {9, SDLK_LEFT, 8},
        {last, SDLK_RIGHT, last}, {9, SDLK_RIGHT, 10},     {last - 3, SDLK_n, last}, {9, SDLK_n, 19},
        {600, SDLK_w, 0},         {5, SDLK_s, spriteStart}, {5, SDLK_d, soundStart}, {42, SDLK_x, 42},
    };
    // B and N move ten pages and stop at the ends: 5 - 10 stops at 0, and 1016 + 10 stops at 1019.
    // The arrows stop there too, and a key without a meaning, such as X, keeps the page.
    for (const auto& c : cases)
        EXPECT_EQ(DebugRules::BrowserPage(c.page, c.key, last, spriteStart, soundStart), c.next)
            << c.page << " " << SDL_GetKeyName(SDLKey(c.key));
}

TEST(DebugRules, ScreenshotsTakeTheFirstFreeNumber)
{
    testenv::ScratchDir dir;
    EXPECT_EQ(DebugRules::ScreenshotName(), "WSHOT000.BMP");
    for (int i = 0; i < 1000; ++i) {
        char name[16];
        std::snprintf(name, sizeof name, "WSHOT%03d.BMP", i);
        // The stream is a temporary, closed at the end of the statement, so each file is on disk
        // before the next name is made.
        std::ofstream(name) << "taken";
    }
    // With no number free the last name comes back, so the caller gets a usable name but one that
    // already exists.
    EXPECT_EQ(DebugRules::ScreenshotName(), "WSHOT999.BMP") << "all taken";
    std::filesystem::remove("WSHOT500.BMP");
    std::filesystem::remove("WSHOT700.BMP");
    // Of two gaps the lower wins, so the search runs upward from 0 and doesn't continue after the
    // highest number taken.
    EXPECT_EQ(DebugRules::ScreenshotName(), "WSHOT500.BMP");
}

TEST(DebugNames, EveryShapeAndSoundHasOne)
{
    // The tables are indexed by the enum, so a name left out or added in the middle shifts all
    // that follow. Checking the start, some middle entries and the end catches such a shift.
    EXPECT_STREQ(spritestrs[SPR_DEMO], "SPR_DEMO");
    EXPECT_STREQ(spritestrs[SPR_STAT_0], "SPR_STAT_0");
    EXPECT_STREQ(spritestrs[SPR_REDSCENERY5], "SPR_REDSCENERY5");
    EXPECT_STREQ(spritestrs[NUMSPRITES - 1], "SPR_PROP_COLLAPSE");
    // An array with fewer initialisers than its size is filled up with null pointers, which this
    // loop would find.
    for (const char* name : spritestrs)
        ASSERT_NE(name, nullptr);
    EXPECT_STREQ(soundnames_str[HITWALLSND], "HITWALLSND");
    EXPECT_STREQ(soundnames_str[GETKEYSND], "GETKEYSND");
    EXPECT_STREQ(soundnames_str[LASTSOUND - 1], "WOODBARRELBREAKSND");
    EXPECT_STREQ(SD_SoundName(SPLASHSND), "SPLASHSND");
}

// ---- The keys on the screen ---------------------------------------------------------

class DebugScreens : public menutest::MenuTest {
public:
    std::filesystem::path scratch;  // screenshots and exports land here

    void SetUp() override
    {
        MenuTest::SetUp();
        PM_Startup();
        // The data files are open: the files the keys write go elsewhere.
        scratch = std::filesystem::temp_directory_path() / ("vantor_debug_" + std::to_string(getpid()));
        // A directory left by an earlier process with the same id could hold a WSHOT000.BMP, and
        // the screenshot numbers would then not start at 0.
        std::filesystem::remove_all(scratch);
        std::filesystem::create_directory(scratch);
        // Must be read before the switch to the scratch directory, or TearDown would have nowhere
        // to return to.
        dataDir = std::filesystem::current_path();
        std::filesystem::current_path(scratch);
        NewGame(1, 0);
        NewViewSize(19);
        bordercol = 0;
        playstate = ex_stillplaying;
    }
    void TearDown() override
    {
        // Leave the directory before deleting it, and give later tests back the working directory
        // they expect.
        std::filesystem::current_path(dataDir);
        std::filesystem::remove_all(scratch);
        PM_Shutdown();
        playstate = ex_stillplaying;
        MenuTest::TearDown();
    }
    std::filesystem::path dataDir;
    // Holds the letter while DebugKeys runs; returns what DebugKeys returned.
    bool Key(SDLKey letter)
    {
        // Carries DebugKeys' result out of the lambda, which captures it by reference.
        bool result = false;
        Play([&] {
            Keyboard[letter] = true;
            result = DebugKeys();
        });
        return result;
    }
};

TEST_F(DebugScreens, TheBorderPromptSetsTheColourOrChangesNothing)
{
    const struct {
        const char* typed;  // null: Escape
        int colour;
        bool redraw;
    } cases[] = {{"0", 127, false},   {"29", 243, false}, {"30", 19, false},
                 {"56", 123, false},  {nullptr, 123, true}, {"57", 127, false}};
    // Differs from the first row's 127, so that row proves a change. The rows share this state:
    // Escape comes after "56" and must leave its 123 standing.
    bordercol = 123;
    for (const auto& c : cases) {
        if (c.typed)
            script.type(c.typed).tap(SDLK_RETURN);
        else
            script.tap(SDLK_ESCAPE);
        EXPECT_EQ(Key(SDLK_b), c.redraw) << (c.typed ? c.typed : "Escape");
        EXPECT_EQ(bordercol, c.colour) << (c.typed ? c.typed : "Escape");
    }
}

TEST_F(DebugScreens, TheWarpTakesLevelsOneToTwentyOne)
{
    script.type("21").tap(SDLK_RETURN);
    EXPECT_TRUE(Key(SDLK_w));
    // The prompt counts levels from 1 and mapon from 0, so 21 is map 20, the highest accepted.
    EXPECT_EQ(gamestate.mapon, 20);
    EXPECT_EQ(playstate, ex_warped);

    // Cleared by hand, or the ex_warped of the first warp would hide whether a refused number sets
    // it again.
    playstate = ex_stillplaying;
    for (const char* typed : {"22", "0"}) {
        script.type(typed).tap(SDLK_RETURN);
        EXPECT_TRUE(Key(SDLK_w));
        EXPECT_EQ(gamestate.mapon, 20) << typed;
        EXPECT_EQ(playstate, ex_stillplaying) << typed;
    }
    // A valid number is typed before Escape, so it is the cancelling that stops the warp and not
    // the range check.
    script.type("1").tap(SDLK_ESCAPE);
    EXPECT_TRUE(Key(SDLK_w));
    EXPECT_EQ(playstate, ex_stillplaying) << "cancelled";
}

TEST_F(DebugScreens, GodModeAndTheTogglesNameTheStateTheySwitchTo)
{
    godmode = 0;
    for (int want : {1, 2, 0}) {
        script.tap(SDLK_SPACE, 600);
        EXPECT_TRUE(Key(SDLK_g));
        EXPECT_EQ(godmode, want);
    }
    // noclip is a global that outlives the test, so its value is kept and put back below.
    const bool noclipBefore = noclip;
    script.tap(SDLK_SPACE, 600);
    EXPECT_TRUE(Key(SDLK_n));
    EXPECT_NE(noclip, noclipBefore);
    noclip = noclipBefore;
    // Without a letter nothing is done.
    EXPECT_FALSE(DebugKeys());
}

TEST_F(DebugScreens, AScreenshotNeverOverwritesAnEarlierOne)
{
    // Each shot gets its own fill colour, which tells the files apart. Both are read only after
    // the second was taken, so a 42 in WSHOT000.BMP shows that it was left alone.
    VL_ClearScreen(42);
    script.tap(SDLK_SPACE, 600);
    EXPECT_TRUE(Key(SDLK_p));
    VL_ClearScreen(43);
    script.tap(SDLK_SPACE, 600);
    EXPECT_TRUE(Key(SDLK_p));
    for (const auto& [name, colour] : {std::pair{"WSHOT000.BMP", 42}, std::pair{"WSHOT001.BMP", 43}}) {
        SDL_Surface* shot = SDL_LoadBMP(name);
        ASSERT_NE(shot, nullptr) << name;
        EXPECT_EQ(shot->w, screen.w);
        EXPECT_EQ(shot->h, screen.h);
        EXPECT_EQ(testenv::SurfacePixel(shot, 5, 5), colour) << name;
        SDL_FreeSurface(shot);
    }
}

TEST_F(DebugScreens, TheBrowserExportsASpriteThatReadsBackPixelForPixel)
{
    const int shape = SPR_STAT_0;
    // The browser draws walls and sprites as the camera sees them in play.
    player = camobj = &objlist[0];
    // S: the first sprite page, then the pages on to the shape, P to export it.
    script.tap(SDLK_s, 300);
    // S lands on sprite 0, so as many steps to the right as the shape's number reach its page.
    for (int i = 0; i < shape; ++i)
        script.tap(SDLK_RIGHT, 300);
    script.tap(SDLK_p, 300).tap(SDLK_ESCAPE, 300);
    EXPECT_TRUE(Key(SDLK_t));

    char name[16];
    std::snprintf(name, sizeof name, "spr%04d.bmp", shape);
    SDL_Surface* bmp = SDL_LoadBMP(name);
    ASSERT_NE(bmp, nullptr) << name;
    ASSERT_EQ(bmp->format->BitsPerPixel, 8);
    ASSERT_EQ(bmp->w, 64);
    ASSERT_EQ(bmp->h, 64);
    int painted = 0;
    for (int x = 0; x < 64; ++x)
        for (int y = 0; y < 64; ++y) {
            // Sprites are stored column by column: pixel (2, 3) is byte 2 * 64 + 3 = 131. Swapping
            // x and y here would compare a transposed picture.
            const byte want = PMSprites[shape][x * 64 + y];
            ASSERT_EQ(testenv::SurfacePixel(bmp, x, y), want) << x << "," << y;
            // 255 marks a pixel the sprite leaves unpainted. The count makes sure that the
            // comparison wasn't between two blank pictures.
            painted += want != 255;
        }
    EXPECT_GT(painted, 100) << "a sprite with pixels of its own";
    // Equal indices show the same picture only under the same palette, so the file's 256 colours
    // must match the game's as well.
    for (int i = 0; i < 256; ++i) {
        const SDL_Color c = bmp->format->palette->colors[i];
        ASSERT_TRUE(c.r == gamepal[i].r && c.g == gamepal[i].g && c.b == gamepal[i].b) << i;
    }
    SDL_FreeSurface(bmp);
}

// ---- The preview in the renderer ------------------------------------------------

class Preview : public gametest::LevelTest {};

TEST_F(Preview, NamesTheLastObjectOnTheTileAhead)
{
    databuild::TextMap room = gametest::Room(3);
    gametest::Code(room, 1, 32, 31) = 24;  // a static just north of the player, who faces north
    Open({room});
    Start(3);
    SetupGameLevel();
    ResetMessages();
    PreviewScaleds();
    // visptr points just past the last visible object, so the difference is their number. The test
    // stops here unless it is 1, since the next line reads the first entry.
    ASSERT_EQ(visptr - vislist, 1);
    const visobj_t& seen = vislist[0];
    char want[200];
    // The sprite number is taken from the visible object, so the expected text holds even if
    // shapes are renumbered. The tile number 24 is the code placed in the map.
    std::snprintf(want, sizeof want, "Tile: 24\nSprite: %d (%s)\nName: %s\n", seen.shapenum,
                  spritestrs[seen.shapenum], GetActorName(24));
    EXPECT_EQ(testenv::QueueText(MsgQId::normal), want);

    // Turned east, there is nothing ahead: the queue is left as it was.
    ResetMessages();
    // Angle 0 is east, where the room has no object, so the visible list must come out empty.
    player->angle = 0;
    PreviewScaleds();
    EXPECT_EQ(visptr, vislist);
    EXPECT_EQ(testenv::QueueText(MsgQId::normal), "");
}

} // namespace
