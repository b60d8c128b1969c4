// The menu engine: the cursor over a small row table driven by pushed keys
// and a fake mouse, message boxes, prompts, key names and the menu music.
#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "engine/qe_ca_audio.h"
#include "engine/gamepal.h"
#include "engine/qe_us.h"
#include "play/tq_autoplay.h"
#include "tests/menu_fixture.h"

namespace {

using menutest::MenuTest;

int routineCalls = 0;
bool fadedWhenCalled = false;
int Routine(int)
{
    ++routineCalls;
    fadedWhenCalled = screenfaded;
    return 0;
}

// Off rows, a run of them, a lit row whose text starts in lower case, two
// rows starting with A and one real routine.
CP_itemtype rows[7] = {
    {1, "Alpha", nullptr}, {0, "Bravo", nullptr}, {1, "Charlie", Routine}, {0, "", nullptr},
    {0, "Echo", nullptr},  {2, "apple", nullptr}, {1, "Able", nullptr},
};

struct Key {
    SDLKey key;
    SDLMod mod = KMOD_NONE;
};

struct MenuCase {
    const char* what;
    int start;
    std::vector<Key> keys;  // tapped in order; the last one chooses or leaves
    int returned;
    std::vector<int> heard;
    bool routineRan;
};

class HandleMenuTest : public MenuTest {
protected:
    CP_iteminfo info = {40, 20, 7, 0, 24};

    int Run(const MenuCase& c)
    {
        info.curpos = int16_t(c.start);
        routineCalls = 0;
        fadedWhenCalled = false;
        VL_FadeIn(0, 255, gamepal, 1);
        for (const Key& k : c.keys)
            script.at(400, [k] { testenv::PushKey(k.key, true, k.mod); }).up(k.key);
        int result = -2;
        Play([&] { result = HandleMenu(&info, rows, nullptr); });
        return result;
    }
};

TEST_F(HandleMenuTest, CursorStepsLettersAndChoices)
{
    const MenuCase cases[] = {
        {"an off neighbour: one whole step, no half step", 0, {{SDLK_DOWN}, {SDLK_RETURN}}, 2,
         {MOVEGUN2SND, SHOOTSND}, true},
        {"a run of off rows in one move", 2, {{SDLK_DOWN}, {SDLK_RETURN}}, 5, {MOVEGUN2SND}, false},
        {"an on neighbour below: a half step first", 5, {{SDLK_DOWN}, {SDLK_RETURN}}, 6, {MOVEGUN1SND, MOVEGUN2SND},
         false},
        {"down from the last row wraps to the top", 6, {{SDLK_DOWN}, {SDLK_SPACE}}, 0, {MOVEGUN2SND}, false},
        {"up from the top wraps to the last row", 0, {{SDLK_UP}, {SDLK_RETURN}}, 6, {MOVEGUN2SND}, false},
        {"an on neighbour above: a half step first", 6, {{SDLK_UP}, {SDLK_RETURN}}, 5, {MOVEGUN1SND, MOVEGUN2SND},
         false},
        // Row 5 starts with a lower-case a: letters never reach it.
        {"a letter finds the next row below", 2, {{SDLK_a}, {SDLK_RETURN}}, 6, {MOVEGUN2SND}, false},
        {"a capital letter alike", 2, {{SDLK_a, KMOD_LSHIFT}, {SDLK_RETURN}}, 6, {MOVEGUN2SND}, false},
        {"none below: from the top", 6, {{SDLK_a}, {SDLK_RETURN}}, 0, {MOVEGUN2SND}, false},
        {"the row under the cursor is never a hit", 0, {{SDLK_a}, {SDLK_RETURN}}, 6, {MOVEGUN2SND}, false},
        {"an off row is no hit", 0, {{SDLK_e}, {SDLK_RETURN}}, 0, {}, false},
        {"Escape leaves", 2, {{SDLK_ESCAPE}}, -1, {ESCPRESSEDSND}, false},
        {"left Ctrl is the keyboard's button 0", 0, {{SDLK_LCTRL}}, 0, {}, false},
    };
    for (const MenuCase& c : cases) {
        SCOPED_TRACE(c.what);
        heard.clear();
        const int result = Run(c);
        EXPECT_EQ(result, c.returned);
        EXPECT_EQ(Heard(), c.heard);
        EXPECT_EQ(routineCalls, c.routineRan ? 1 : 0);
        // Only a routine is preceded by the fade to black.
        EXPECT_EQ(fadedWhenCalled, c.routineRan);
        EXPECT_EQ(screenfaded, c.routineRan);
        if (c.returned >= 0) {
            EXPECT_EQ(info.curpos, c.returned);
            EXPECT_EQ(lastitem, c.returned);
        }
    }
}

TEST_F(HandleMenuTest, TheMenuReopensOnTheRowLastChosen)
{
    const MenuCase first = {"", 0, {{SDLK_DOWN}, {SDLK_DOWN}, {SDLK_RETURN}}, 5, {}, false};
    EXPECT_EQ(Run(first), 5);
    const MenuCase again = {"", 5, {{SDLK_RETURN}}, 5, {}, false};
    EXPECT_EQ(Run(again), 5);
    EXPECT_EQ(redrawitem, 0);  // the same row twice: nothing to reprint
}

TEST_F(HandleMenuTest, HeldDirectionRepeatsEveryTwentyTics)
{
    info.curpos = 0;
    CP_itemtype all[4] = {{1, "One", nullptr}, {1, "Two", nullptr}, {1, "Three", nullptr}, {1, "Four", nullptr}};
    info.amount = 4;
    // Held through one step (its half step and 20 tics) and a little more:
    // a second step, and no third.
    script.down(SDLK_DOWN).up(SDLK_DOWN, 8 * 100 / 7 + 20 * 100 / 7 + 60).tap(SDLK_RETURN);
    int result = -2;
    Play([&] { result = HandleMenu(&info, all, nullptr); });
    EXPECT_EQ(result, 2);
}

TEST_F(HandleMenuTest, ButtonOneLeavesUnlessLeftAltIsHeld)
{
    mouseenabled = true;
    GrabInput = true;
    info.curpos = 0;
    // Alt held with the right mouse button: no leaving; then the left button chooses.
    script.down(SDLK_LALT)
        .at(100, [this] { dev.mouse = SDL_BUTTON(SDL_BUTTON_RIGHT); })
        .at(400, [this] { dev.mouse = 0; })
        .up(SDLK_LALT, 100)
        .at(200, [this] { dev.mouse = SDL_BUTTON(SDL_BUTTON_LEFT); });
    int result = -2;
    Play([&] { result = HandleMenu(&info, rows, nullptr); });
    EXPECT_EQ(result, 0);

    dev.mouse = 0;
    script.at(400, [this] { dev.mouse = SDL_BUTTON(SDL_BUTTON_RIGHT); });
    Play([&] { result = HandleMenu(&info, rows, nullptr); });
    EXPECT_EQ(result, -1);
    dev.mouse = 0;

    // Escape and Return in the same pass: leaving wins.
    script.at(400, [] {
        testenv::PushKey(SDLK_RETURN, true);
        testenv::PushKey(SDLK_ESCAPE, true);
    }).up(SDLK_RETURN).up(SDLK_ESCAPE, 0);
    Play([&] { result = HandleMenu(&info, rows, nullptr); });
    EXPECT_EQ(result, -1);
    GrabInput = false;
}

TEST_F(MenuTest, MessageBoxIsCentredAndAsHighAsItsLines)
{
    const struct {
        const char* text;
        int windowH;
    } cases[] = {
        {"Thinking...", 200},
        {"Are you sure you want\nto end the game you\nare playing? (Y or N):", 160},
        {"ab\nabc\nthe last line is widest", 200},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        VL_ClearScreen(GamePalHoleForTests);
        WindowX = 0;
        WindowH = word(c.windowH);
        const menutest::Box box = menutest::MeasuredBox(c.text, c.windowH);
        Message(c.text);
        EXPECT_EQ(Pixel(box.x, box.y), MenuColour::highlight);  // top and left edges
        EXPECT_EQ(Pixel(box.x, box.y + box.h - 1), MenuColour::highlight);
        EXPECT_EQ(Pixel(box.x + box.w, box.y + box.h), MenuColour::black);  // bottom and right
        EXPECT_EQ(Pixel(box.x + box.w, box.y + 1), MenuColour::black);
        EXPECT_EQ(Pixel(box.x + 1, box.y + 1), MenuColour::text);  // the fill
        EXPECT_EQ(Pixel(box.x - 1, box.y), GamePalHoleForTests);  // nothing outside
        EXPECT_EQ(Pixel(box.x, box.y - 1), GamePalHoleForTests);
        EXPECT_EQ(Pixel(box.x + box.w + 1, box.y + box.h + 1), GamePalHoleForTests);
        int ink = 0;
        for (int y = box.y + 1; y < box.y + box.h; ++y)
            for (int x = box.x + 1; x < box.x + box.w; ++x)
                ink += Pixel(x, y) == MenuColour::black;
        EXPECT_GT(ink, 20) << "the text in black";
    }
    WindowH = 200;
}

TEST_F(MenuTest, ConfirmAnswers)
{
    mouseenabled = true;
    const struct {
        const char* what;
        std::function<void()> answer;
        int yes;
        std::vector<int> heard;
    } cases[] = {
        // The key is let go of at once: the second shot restarts the first.
        {"Y", [] { testenv::PushKey(SDLK_y, true); }, 1, {SHOOTSND}},
        {"N", [] { testenv::PushKey(SDLK_n, true); }, 0, {ESCPRESSEDSND}},
        {"Escape", [] { testenv::PushKey(SDLK_ESCAPE, true); }, 0, {ESCPRESSEDSND}},
        // Held until released: one shot as it is pressed, one after.
        {"left mouse button", [this] { dev.mouse = SDL_BUTTON(SDL_BUTTON_LEFT); }, 1, {SHOOTSND, SHOOTSND}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        heard.clear();
        GrabInput = true;
        script.at(300, c.answer).at(100, [this] {
            dev.mouse = 0;
            testenv::PushKey(SDLK_y, false);
            testenv::PushKey(SDLK_n, false);
            testenv::PushKey(SDLK_ESCAPE, false);
        });
        int answer = -1;
        Play([&] { answer = Confirm("Quit?"); });
        EXPECT_EQ(answer, c.yes);
        EXPECT_EQ(Heard(), c.heard);
    }
    GrabInput = false;
}

TEST(ScanNames, EveryCodeHasAName)
{
    const struct {
        int code;
        const char* name;
    } cases[] = {
        {0, "?"},    {8, "BkSp"},   {27, "Esc"},   {32, "Space"}, {33, "!"},      {37, "?"},     {48, "0"},
        {97, "a"},   {126, "~"},    {127, "?"},    {271, "Enter"}, {273, "Up"},   {282, "F1"},   {293, "F12"},
        {294, "?"},  {304, "Shift"}, {306, "Ctrl"}, {308, "Alt"},  {316, "PrtSc"}, {322, "?"},   {323, "?"},
        {-1, "?"},
    };
    for (const auto& c : cases)
        EXPECT_STREQ(IN_GetScanName(c.code), c.name) << c.code;
    for (int code = 0; code < 323; ++code)
        ASSERT_NE(ScanNames[code], nullptr) << code;
}

TEST_F(MenuTest, MenuMusicPausesAndNeverRestartsADroppedSong)
{
    SD_SetMusicMode(smm_AdLib);
    StartCPMusic(MenuSong::menu);
    EXPECT_TRUE(SD_MusicPlaying());
    EXPECT_EQ(lastmusic, MenuSong::menu);

    SoundStatus = 1;
    Paused = true;
    CheckPause();
    EXPECT_FALSE(SD_MusicPlaying());
    Paused = true;
    CheckPause();
    EXPECT_TRUE(SD_MusicPlaying());

    // Dropping the song stops it: the player must not read freed memory.
    FreeMusic();
    EXPECT_FALSE(SD_MusicPlaying());
    EXPECT_EQ(audiosegs[STARTMUSIC + MenuSong::menu], nullptr);
    for (int i = 0; i < 2; ++i) {
        Paused = true;
        CheckPause();
        EXPECT_FALSE(SD_MusicPlaying());
    }
    EXPECT_FALSE(Paused);

    // With music off a song is dropped too, and the pause turns nothing on:
    // switched back to FM music, nothing plays until a song is started.
    SD_SetMusicMode(smm_Off);
    StartCPMusic(MenuSong::title);
    SoundStatus = 0;
    Paused = true;
    CheckPause();
    SD_SetMusicMode(smm_AdLib);
    EXPECT_FALSE(SD_MusicPlaying());
    SD_SetMusicMode(smm_Off);
}

} // namespace
