// The binding editor, the sensitivity slider and the sound screen, driven by
// pushed keys and the fake mouse and joystick.
#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <array>
#include <functional>
#include <vector>

#include "play/tq_autoplay.h"
#include "tests/menu_fixture.h"

namespace {

using menutest::MenuTest;

struct Bindings {
    std::array<int, 4> dirs;
    std::array<int, NUMBUTTONS> keys;
    std::array<int, 6> mouse;
    std::array<int, 32> joy;

    static Bindings Now()
    {
        Bindings b;
        std::copy(dirscan, dirscan + 4, b.dirs.begin());
        std::copy(buttonscan, buttonscan + NUMBUTTONS, b.keys.begin());
        std::copy(buttonmouse, buttonmouse + 6, b.mouse.begin());
        std::copy(buttonjoy, buttonjoy + 32, b.joy.begin());
        return b;
    }
    void Restore() const
    {
        std::copy(dirs.begin(), dirs.end(), dirscan);
        std::copy(keys.begin(), keys.end(), buttonscan);
        std::copy(mouse.begin(), mouse.end(), buttonmouse);
        std::copy(joy.begin(), joy.end(), buttonjoy);
    }
};

class Editor : public MenuTest {
public:
    Bindings defaults = Bindings::Now();

    void SetUp() override
    {
        MenuTest::SetUp();
        mouseenabled = true;
        joystickenabled = true;
        GrabInput = true;  // the mouse is read only while grabbed
    }
    void TearDown() override
    {
        defaults.Restore();
        GrabInput = false;
        joystickenabled = false;
        MenuTest::TearDown();
    }
    void Mouse(Uint8 bits) { script.at(300, [this, bits] { dev.mouse = bits; }); }
    void Joy(uint32_t bits) { script.at(300, [this, bits] { dev.joyButtons = bits; }); }
};

constexpr Uint8 Left = SDL_BUTTON(SDL_BUTTON_LEFT), Right = SDL_BUTTON(SDL_BUTTON_RIGHT),
                Middle = SDL_BUTTON(SDL_BUTTON_MIDDLE);

TEST_F(Editor, CapturesBindAsThePlayerPresses)
{
    struct Case {
        const char* what;
        void (*define)();
        std::function<void(Editor&)> input;  // ends with the editor left
        std::function<void(Bindings&)> expect;  // the defaults changed as expected
    };
    const Case cases[] = {
        {"Return starts a key capture and the next key binds the Run column", DefineKeyBtns,
         [](Editor& t) { t.script.tap(SDLK_RETURN).tap(SDLK_k).tap(SDLK_ESCAPE); },
         [](Bindings& b) { b.keys[bt_run] = SDLK_k; }},
        {"Escape cancels a key capture instead of binding Escape", DefineKeyBtns,
         [](Editor& t) { t.script.tap(SDLK_RETURN).tap(SDLK_ESCAPE).tap(SDLK_ESCAPE); }, [](Bindings&) {}},
        {"the movement editor's second column is Right", DefineKeyMove,
         [](Editor& t) { t.script.tap(SDLK_RIGHT).tap(SDLK_RETURN).tap(SDLK_d).tap(SDLK_UP); },
         [](Bindings& b) { b.dirs[di_direast] = SDLK_d; }},
        {"Left wraps from the first column to the last", DefineKeyMove,
         [](Editor& t) { t.script.tap(SDLK_LEFT).tap(SDLK_RETURN).tap(SDLK_s).tap(SDLK_DOWN); },
         [](Bindings& b) { b.dirs[di_dirsouth] = SDLK_s; }},
        {"left Alt, the keyboard's button 1, ends a keyboard editor", DefineKeyBtns,
         [](Editor& t) { t.script.tap(SDLK_LALT); }, [](Bindings&) {}},
        {"a mouse button moves the Open binding and clears its old holder", DefineMouseBtns,
         [](Editor& t) {
             t.Mouse(Left);
             t.Mouse(0);
             t.script.tap(SDLK_ESCAPE);
         },
         [](Bindings& b) {
             b.mouse[0] = bt_use;
             b.mouse[2] = bt_nobutton;
         }},
        {"two mouse buttons at once bind nothing", DefineMouseBtns,
         [](Editor& t) {
             t.Mouse(Left | Middle);
             t.Mouse(0);
             t.script.tap(SDLK_ESCAPE).tap(SDLK_ESCAPE);
         },
         [](Bindings&) {}},
        {"the right mouse button binds, then cancels the capture", DefineMouseBtns,
         [](Editor& t) {
             t.Mouse(Right);
             t.Mouse(0);
             t.script.tap(SDLK_ESCAPE);
         },
         [](Bindings& b) {
             b.mouse[1] = bt_use;
             b.mouse[2] = bt_nobutton;
         }},
        {"joystick button 1 starts a capture and is bound by it", DefineJoyBtns,
         [](Editor& t) {
             t.Joy(2);
             t.Joy(0);
             t.script.tap(SDLK_ESCAPE);
         },
         [](Bindings& b) {
             b.joy[1] = bt_run;
             b.joy[3] = bt_nobutton;
         }},
        {"a joystick capture takes the lowest button held", DefineJoyBtns,
         [](Editor& t) {
             t.script.tap(SDLK_RIGHT).tap(SDLK_RIGHT);  // the Fire column
             t.Joy(4 | 8);
             t.Joy(0);
             t.script.tap(SDLK_ESCAPE);
         },
         [](Bindings& b) {
             b.joy[2] = bt_attack;
             b.joy[0] = bt_nobutton;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        defaults.Restore();
        c.input(*this);
        Play(c.define);
        Bindings expected = defaults;
        c.expect(expected);
        const Bindings got = Bindings::Now();
        EXPECT_EQ(got.keys, expected.keys);
        EXPECT_EQ(got.dirs, expected.dirs);
        EXPECT_EQ(got.mouse, expected.mouse);
        EXPECT_EQ(got.joy, expected.joy);
    }
}

TEST_F(Editor, EscapeDuringACaptureIsHeard)
{
    script.tap(SDLK_RETURN).tap(SDLK_ESCAPE).tap(SDLK_ESCAPE);
    Play(DefineKeyBtns);
    // The editor opens with a shot; the capture and the editor close with the escape sound.
    EXPECT_EQ(Heard(), (std::vector<int>{SHOOTSND, ESCPRESSEDSND, ESCPRESSEDSND}));
}

TEST_F(MenuTest, SensitivitySliderStopsAtBothEndsAndEscapeRestores)
{
    const struct {
        const char* what;
        int start;
        std::vector<SDLKey> keys;  // the last one accepts or cancels
        int result;
        int knob;  // where the slider was last drawn
    } cases[] = {
        {"stops at 9", 8, {SDLK_RIGHT, SDLK_RIGHT, SDLK_DOWN, SDLK_RETURN}, 9, 9},
        {"stops at 0", 1, {SDLK_LEFT, SDLK_UP, SDLK_LEFT, SDLK_SPACE}, 0, 0},
        {"Escape restores the value held on entry", 5, {SDLK_RIGHT, SDLK_RIGHT, SDLK_ESCAPE}, 5, 7},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        mouseadjustment = c.start;
        for (SDLKey k : c.keys)
            script.tap(k);
        Play([] { MouseSensitivity(0); });
        EXPECT_EQ(mouseadjustment, c.result);
        // The knob, filled in colour 71, and the track beside it.
        EXPECT_EQ(Pixel(61 + 20 * c.knob + 5, 100), 71);
        EXPECT_EQ(Pixel(61 + 20 * (c.knob == 0 ? 1 : c.knob - 1) + 5, 100), MenuColour::text);
    }
    mouseadjustment = 5;
}

TEST_F(MenuTest, SoundScreenRowsFollowTheDevicesAndChoicesActAtOnce)
{
    CP_itemtype saved[12];
    std::copy(SndMenu, SndMenu + 12, saved);

    // No FM and no digitised output: nothing but "None" for effects is on.
    AdLibPresent = SoundBlasterPresent = false;
    CacheLump(C_FXTITLEPIC, C_MUSICTITLEPIC);
    DrawSoundMenu();
    for (int row = 0; row < 12; ++row)
        EXPECT_EQ(SndMenu[row].active != 0, row == 0) << row;
    std::copy(saved, saved + 12, SndMenu);
    AdLibPresent = SoundBlasterPresent = true;

    // "N" twice jumps to the music section's "None"; later "N" wraps to
    // "None" for effects.
    SD_SetMusicMode(smm_AdLib);
    SndItems.curpos = 0;
    std::vector<int> musicChoice;
    script.tap(SDLK_n).tap(SDLK_n).tap(SDLK_RETURN);
    script.at(400, [&] {
        musicChoice = heard;
        heard.clear();
    });
    script.tap(SDLK_n).tap(SDLK_RETURN).tap(SDLK_ESCAPE);
    Play([] { CP_Sound(0); });
    EXPECT_EQ(MusicMode, smm_Off);
    EXPECT_EQ(SoundMode, sdm_Off);
    // Music "None" is confirmed by a shot; effects "None" is not: only the
    // cursor's move was heard before the effects went off.
    EXPECT_EQ(musicChoice, (std::vector<int>{MOVEGUN2SND, MOVEGUN2SND, SHOOTSND}));
    EXPECT_EQ(Heard(), std::vector<int>{MOVEGUN2SND});
    std::copy(saved, saved + 12, SndMenu);
}

} // namespace
