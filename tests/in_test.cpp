/*
 * Drives the keyboard, mouse and joystick routines against a fake set of devices and hand-pushed
 * SDL events, all on the test clock. FakeDevices answers the polls for buttons, axes and hat,
 * while keys and wheel notches go through SDL's event queue and take effect once a routine
 * processes events. The Input fixture installs the fake before it starts the input code and shuts
 * that code down before removing the fake. A test that changes the joystick or button count calls
 * Restart, so that startup reads it again.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "engine/qe_in.h"
#include "engine/qe_vl.h"
#include "engine/tq_params.h"
#include "tests/support/test_env.h"

namespace {

// Reads the test clock, not the wall clock, so a held button is released when that clock moves
// past its window.
uint32_t Now() { return testenv::Clock().now; }

// A mouse and joystick whose buttons are held over windows of clock time.
struct Held {
    // The window is half open: {20, 60} is down at 20 and 59 and up at 60. The default {0, 0} is
    // never down, and {0, UINT32_MAX} serves as held throughout.
    uint32_t from = 0, until = 0;
    bool at(uint32_t t) const { return t >= from && t < until; }
};

// The state is public so that a test can change it between calls. Button polls compare their
// windows with the clock on each call, so a press can begin or end while the tested code is
// waiting.
class FakeDevices : public indev::Devices {
public:
    int joysticks = 1, buttons = 12, hats = 1;
    int axis[2] = {0, 0};
    Uint8 hat = SDL_HAT_CENTERED;
    Held mouseLeft, mouseRight, mouseMiddle;
    std::vector<std::pair<int, Held>> joyHeld;
    bool grabbed = false;
    int warpX = -1, warpY = -1;

    int numJoysticks() override { return joysticks; }
    // Index 0 opens with the default single joystick and fails once `joysticks` is 0, which is how
    // a test takes the joystick away.
    bool openJoystick(int index) override { return index < joysticks; }
    void closeJoystick() override {}
    int joyNumButtons() override { return buttons; }
    int joyNumHats() override { return hats; }
    int joyAxis(int a) override { return axis[a]; }
    bool joyButton(int button) override
    {
        // The button number is not checked against `buttons`: a held button 12 still reads as down
        // when the count is 12. The caller's own limit is thereby put to the test.
        for (auto& [b, h] : joyHeld)
            if (b == button && h.at(Now()))
                return true;
        return false;
    }
    Uint8 joyHat(int) override { return hat; }
    Uint8 mouseButtons() override
    {
        // SDL numbers the middle button 2 and the right one 3, giving masks 2 and 4.
        // IN_MouseButtons is expected to return 2 for right and 4 for middle, so the swap must
        // happen in the tested code.
        return (mouseLeft.at(Now()) ? SDL_BUTTON(SDL_BUTTON_LEFT) : 0) |
               (mouseRight.at(Now()) ? SDL_BUTTON(SDL_BUTTON_RIGHT) : 0) |
               (mouseMiddle.at(Now()) ? SDL_BUTTON(SDL_BUTTON_MIDDLE) : 0);
    }
    void warpMouse(int x, int y) override
    {
        warpX = x;
        warpY = y;
    }
    void grabInput(bool grab) override { grabbed = grab; }
};

void Push(const SDL_Event& event)
{
    // SDL_PushEvent takes a non-const pointer and copies the event into its queue, so a local copy
    // is enough. A failed assertion here leaves only this helper, not the calling test.
    SDL_Event copy = event;
    ASSERT_EQ(SDL_PushEvent(&copy), 0);
}

// The modifier state travels in the event itself and is not worked out from keys pushed earlier,
// so a test of a shifted letter must pass the modifier with the letter too.
void PushKey(SDLKey sym, int mod, bool down)
{
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.key.keysym.sym = sym;
    e.key.keysym.mod = static_cast<SDLMod>(mod);
    Push(e);
}

void PushWheel(Uint8 button)
{
    SDL_Event e{};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.button = button;
    e.button.state = SDL_PRESSED;
    Push(e);
}

// Counts the set entries, so a test can tell that a folded key sets its one entry and no second.
int KeysDown()
{
    int n = 0;
    for (int k = 0; k < NumCodes; k++)
        n += Keyboard[k];
    return n;
}

class Input : public testing::Test {
protected:
    FakeDevices dev;

    void SetUp() override
    {
        // SDL's event queue needs the video subsystem. It is left running for later tests, hence
        // the check.
        if (!SDL_WasInit(SDL_INIT_VIDEO)) {
            ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
        }
        indev::SetDevices(&dev);
        fullscreen = false;
        forcegrabmouse = false;
        param_joystickindex = 0;
        param_joystickhat = 0;
        Restart();
    }
    void TearDown() override
    {
        // Events a test left unread are handled here, while the fake is still installed, instead
        // of leaking into the next test.
        IN_ProcessEvents();
        IN_Shutdown();
        // The fake is a member of the fixture and dies with it, so the pointer must be withdrawn
        // first.
        indev::SetDevices(nullptr);
        param_joystickhat = -1;
    }
    // Anything that startup reads must be set before this call. Queued events are processed before
    // the keys are cleared; the other way round, a stale key press would set its entry again.
    void Restart()
    {
        IN_Shutdown();
        IN_Startup();
        IN_ProcessEvents();
        IN_ClearKeysDown();
        Paused = false;
    }
};

TEST_F(Input, KeysFoldAndTypeTheirCharacters)
{
    struct Case {
        SDLKey sym;
        int mod;
        SDLKey held;  // the Keyboard entry that is set
        char ascii;
    };
    // Shift and Caps Lock choose the character but not the entry. Keypad digits become arrows only
    // without Num Lock, right-hand modifiers fold onto the left ones, and a key without a
    // character gives 0.
    const Case cases[] = {
        {SDLK_a, KMOD_NONE, SDLK_a, 'a'},
        {SDLK_a, KMOD_RSHIFT, SDLK_a, 'A'},
        {SDLK_q, KMOD_CAPS, SDLK_q, 'Q'},
        {SDLK_1, KMOD_LSHIFT, SDLK_1, '!'},
        {SDLK_2, KMOD_LSHIFT, SDLK_2, '@'},
        {SDLK_0, KMOD_NONE, SDLK_0, '0'},
        {SDLK_BACKQUOTE, KMOD_NONE, SDLK_BACKQUOTE, '`'},
        {SDLK_BACKQUOTE, KMOD_LSHIFT, SDLK_BACKQUOTE, '~'},
        {SDLK_SLASH, KMOD_RSHIFT, SDLK_SLASH, '?'},
        {SDLK_LEFTBRACKET, KMOD_LSHIFT, SDLK_LEFTBRACKET, '{'},
        {SDLK_QUOTE, KMOD_NONE, SDLK_QUOTE, '\''},
        {SDLK_SPACE, KMOD_NONE, SDLK_SPACE, ' '},
        {SDLK_BACKSPACE, KMOD_NONE, SDLK_BACKSPACE, 8},
        {SDLK_KP_ENTER, KMOD_NONE, SDLK_RETURN, 13},
        {SDLK_KP8, KMOD_NUM, SDLK_KP8, 0},
        {SDLK_KP8, KMOD_NONE, SDLK_UP, 0},
        {SDLK_KP2, KMOD_NONE, SDLK_DOWN, 0},
        {SDLK_KP4, KMOD_NONE, SDLK_LEFT, 0},
        {SDLK_KP6, KMOD_NONE, SDLK_RIGHT, 0},
        {SDLK_RSHIFT, KMOD_RSHIFT, SDLK_LSHIFT, 0},
        {SDLK_RCTRL, KMOD_RCTRL, SDLK_LCTRL, 0},
        {SDLK_RALT, KMOD_RALT, SDLK_LALT, 0},
        {SDLK_F1, KMOD_NONE, SDLK_F1, 0},
        {SDLK_DELETE, KMOD_NONE, SDLK_DELETE, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "key " << c.sym << " mod " << c.mod);
        IN_ClearKeysDown();
        PushKey(c.sym, c.mod, true);
        IN_ProcessEvents();
        // LastScan keeps the key as pushed, before folding: keypad Enter stays SDLK_KP_ENTER here
        // while its Keyboard entry is SDLK_RETURN.
        EXPECT_EQ(LastScan, c.sym);
        EXPECT_EQ(LastASCII, c.ascii);
        EXPECT_TRUE(Keyboard[c.held]);
        EXPECT_EQ(KeysDown(), 1);
        // The release carries the same modifiers as the press, so it must fold to the same entry;
        // otherwise a key would stay stuck down.
        PushKey(c.sym, c.mod, false);
        IN_ProcessEvents();
        EXPECT_EQ(KeysDown(), 0);
    }
}

TEST_F(Input, RightShiftHeldWithAGivesCapitalAAndLeftShift)
{
    PushKey(SDLK_RSHIFT, KMOD_RSHIFT, true);
    PushKey(SDLK_a, KMOD_RSHIFT, true);
    IN_ProcessEvents();
    EXPECT_EQ(LastASCII, 'A');
    EXPECT_TRUE(Keyboard[SDLK_LSHIFT]);
    EXPECT_FALSE(Keyboard[SDLK_RSHIFT]);
    EXPECT_TRUE(Keyboard[SDLK_a]);
}

TEST_F(Input, PauseGrabToggleAndQuitRequests)
{
    PushKey(SDLK_PAUSE, KMOD_NONE, true);
    IN_ProcessEvents();
    EXPECT_TRUE(Paused);

    IN_ClearKeysDown();
    EXPECT_FALSE(dev.grabbed);
    PushKey(SDLK_F12, KMOD_NONE, true);
    IN_ProcessEvents();
    EXPECT_TRUE(IN_IsInputGrabbed());
    EXPECT_TRUE(dev.grabbed);
    EXPECT_EQ(LastScan, 0);  // the toggle does nothing else
    EXPECT_FALSE(Keyboard[SDLK_F12]);
    PushKey(SDLK_SCROLLOCK, KMOD_NONE, true);
    IN_ProcessEvents();
    EXPECT_FALSE(IN_IsInputGrabbed());
    EXPECT_FALSE(dev.grabbed);

    // F4 alone is a key; with the left Alt it asks to quit, as a close of the window does.
    PushKey(SDLK_F4, KMOD_NONE, true);
    IN_ProcessEvents();
    EXPECT_TRUE(Keyboard[SDLK_F4]);
    // No Alt key is pushed: the request has to be recognised from the modifier in the F4 event.
    PushKey(SDLK_F4, KMOD_LALT, true);
    auto altF4 = testenv::ExpectQuit([] { IN_ProcessEvents(); });
    EXPECT_EQ(altF4.message, "");
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    Push(quit);
    auto closed = testenv::ExpectQuit([] { IN_ProcessEvents(); });
    EXPECT_EQ(closed.message, "");
}

TEST_F(Input, StartupGrabsInFullScreenOrWindowedMouse)
{
    struct Case {
        bool full, force, grab;
    };
    for (Case c : {Case{true, false, true}, Case{false, true, true}, Case{false, false, false}}) {
        dev.grabbed = false;
        fullscreen = c.full;
        forcegrabmouse = c.force;
        Restart();
        EXPECT_EQ(IN_IsInputGrabbed(), c.grab);
        EXPECT_EQ(dev.grabbed, c.grab);
        // Put back by hand, so that a grab in one case cannot pass for a grab in the next.
        GrabInput = false;
    }
    screen.w = 640;
    screen.h = 400;
    IN_CenterMouse();
    EXPECT_EQ(dev.warpX, 320);
    EXPECT_EQ(dev.warpY, 200);
}

TEST_F(Input, MouseButtonsAndTheWheelOnce)
{
    dev.mouseLeft = {0, UINT32_MAX};
    dev.mouseMiddle = {0, UINT32_MAX};
    PushWheel(SDL_BUTTON_WHEELUP);
    PushWheel(SDL_BUTTON_WHEELDOWN);
    IN_ProcessEvents();
    // Held left and middle give 1 and 4, the wheel up and down 8 and 16. A wheel notch has no
    // release, so reading it uses it up and the second call returns the held buttons alone.
    EXPECT_EQ(IN_MouseButtons(), 1 | 4 | 8 | 16);
    EXPECT_EQ(IN_MouseButtons(), 1 | 4);
    dev.mouseLeft = {};
    dev.mouseMiddle = {};
    dev.mouseRight = {0, UINT32_MAX};
    EXPECT_EQ(IN_MouseButtons(), 2);
    // The right button is still held in the fake, so the 0 comes from the flag.
    MousePresent = false;
    EXPECT_EQ(IN_MouseButtons(), 0);
    MousePresent = true;
}

TEST_F(Input, ReadControlFromTheKeyboard)
{
    struct Case {
        std::vector<SDLKey> keys;
        int x, y;
        Direction dir;
    };
    // Up wins over Down and Left over Right. Single arrows override the diagonal keys: Home alone
    // gives -127, -127, but with Down and Right also held both axes end at 127.
    const Case cases[] = {
        {{}, 0, 0, dir_None},
        {{SDLK_HOME}, -127, -127, dir_NorthWest},
        {{SDLK_PAGEUP}, 127, -127, dir_NorthEast},
        {{SDLK_END}, -127, 127, dir_SouthWest},
        {{SDLK_PAGEDOWN}, 127, 127, dir_SouthEast},
        {{SDLK_UP, SDLK_DOWN}, 0, -127, dir_North},
        {{SDLK_LEFT, SDLK_RIGHT}, -127, 0, dir_West},
        {{SDLK_RIGHT}, 127, 0, dir_East},
        {{SDLK_HOME, SDLK_DOWN, SDLK_RIGHT}, 127, 127, dir_SouthEast},
    };
    for (const Case& c : cases) {
        IN_ClearKeysDown();
        // Writes the key table directly, so no event handling is involved and the result depends
        // on the bindings in KbdDefs.
        for (SDLKey k : c.keys)
            Keyboard[k] = true;
        CursorInfo info{};
        IN_ReadControl(0, &info);
        EXPECT_EQ(info.x, c.x) << testing::PrintToString(c.keys);
        EXPECT_EQ(info.y, c.y) << testing::PrintToString(c.keys);
        EXPECT_EQ(info.dir, c.dir) << testing::PrintToString(c.keys);
        EXPECT_FALSE(info.button0);
    }
    IN_ClearKeysDown();
    Keyboard[SDLK_LCTRL] = true;
    Keyboard[SDLK_LALT] = true;
    CursorInfo info{};
    IN_ReadControl(0, &info);
    EXPECT_TRUE(info.button0);
    EXPECT_TRUE(info.button1);
    EXPECT_FALSE(info.button2);
    EXPECT_FALSE(info.button3);
    IN_ClearKeysDown();

    // A binding past the key table (a damaged configuration) reads as up.
    const KeyboardDef saved = KbdDefs;
    KbdDefs.up = 5000;
    KbdDefs.button0 = -3;
    IN_ReadControl(0, &info);
    EXPECT_EQ(info.y, 0);
    EXPECT_FALSE(info.button0);
    // The bindings are global and the fixture does not reset them, so they must be restored for
    // later tests.
    KbdDefs = saved;
}

TEST_F(Input, JoystickAxesHatAndButtons)
{
    EXPECT_TRUE(IN_JoyPresent());
    int dx, dy;
    struct Case {
        int ax, ay;
        Uint8 hat;
        int dx, dy;
    };
    // An axis counts one unit per 256, and the hat adds 127 either way before the clamp. In the
    // last row x is -128 + 127 = -1, and y is 1 + 127 = 128, held to 127.
    const Case cases[] = {
        {0, 0, SDL_HAT_CENTERED, 0, 0},
        {32767, -32768, SDL_HAT_CENTERED, 127, -128},
        {32767, 0, SDL_HAT_RIGHT, 127, 0},  // clamped, not 254
        {0, 0, SDL_HAT_LEFTUP, -127, -127},
        {-32768, 256, SDL_HAT_RIGHTDOWN, -1, 127},  // 1 + 127 clamped
    };
    for (const Case& c : cases) {
        dev.axis[0] = c.ax;
        dev.axis[1] = c.ay;
        dev.hat = c.hat;
        IN_GetJoyDelta(&dx, &dy);
        EXPECT_EQ(dx, c.dx) << c.ax << "," << c.ay << " hat " << int(c.hat);
        EXPECT_EQ(dy, c.dy) << c.ax << "," << c.ay << " hat " << int(c.hat);
    }
    // Without a selected hat it is ignored.
    param_joystickhat = -1;
    dev.axis[0] = dev.axis[1] = 0;
    IN_GetJoyDelta(&dx, &dy);
    EXPECT_EQ(dx, 0);

    dev.joyHeld = {{0, {0, UINT32_MAX}}, {5, {0, UINT32_MAX}}, {11, {0, UINT32_MAX}}, {12, {0, UINT32_MAX}}};
    EXPECT_EQ(IN_JoyButtons(), (1 << 0) | (1 << 5) | (1 << 11));  // 12 buttons only

    dev.buttons = 40;
    Restart();
    // Each button takes one bit of the returned mask, so the count stops at 32.
    EXPECT_EQ(JoyNumButtons, 32);

    // The fake still reports held buttons after this, so the zero mask below shows that an absent
    // joystick is not consulted.
    dev.joysticks = 0;
    Restart();
    EXPECT_FALSE(IN_JoyPresent());
    IN_GetJoyDelta(&dx, &dy);
    EXPECT_EQ(dx, 0);
    EXPECT_EQ(dy, 0);
    EXPECT_EQ(IN_JoyButtons(), 0);
}

TEST_F(Input, JoystickHatOutOfRangeQuits)
{
    // With one hat, 0 selects it and -1 selects none. The two values tried lie just outside that
    // range on either side.
    for (int hat : {1, -2}) {
        param_joystickhat = hat;
        IN_Shutdown();
        auto ev = testenv::ExpectQuit([] { IN_Startup(); });
        EXPECT_EQ(ev.message, "The joystickhat param must be between 0 and 0!");
    }
    param_joystickhat = 0;
}

TEST_F(Input, HeldButtonAcknowledgesOnlyAfterReleaseAndPressAgain)
{
    dev.mouseLeft = {0, Now() + 20};
    IN_StartAck();
    EXPECT_FALSE(IN_CheckAck());
    testenv::Clock().advance(30);  // released
    // This check has to run while the button is up: it is where the release is noticed, and
    // without it the next press would look like the old one still held.
    EXPECT_FALSE(IN_CheckAck());
    dev.mouseLeft = {Now(), Now() + 50};  // pressed again, released 50 ms on
    const uint32_t pressed = Now();
    EXPECT_TRUE(IN_CheckAck());
    EXPECT_GE(Now(), pressed + 50);  // waited for the release

    // A key acknowledges at once.
    IN_StartAck();
    PushKey(SDLK_SPACE, KMOD_NONE, true);
    EXPECT_TRUE(IN_CheckAck());
}

TEST_F(Input, EveryAcknowledgeButtonHasItsOwnBit)
{
    // Joystick button 0 held from the start must not hide the wheel (mouse bit 4).
    dev.joyHeld = {{0, {0, UINT32_MAX}}};
    IN_StartAck();
    EXPECT_FALSE(IN_CheckAck());
    // If joystick button 0 and mouse bit 4 shared one state, the notch would be taken for the
    // button already held and ignored.
    PushWheel(SDL_BUTTON_WHEELDOWN);
    EXPECT_TRUE(IN_CheckAck());

    // The last of 32 joystick buttons acknowledges too.
    dev.buttons = 32;
    Restart();
    // Taken before the button goes down, so that button 31 counts as a new press. Its window
    // closes after 10 ms, which lets the wait for the release end.
    IN_StartAck();
    dev.joyHeld = {{31, {Now(), Now() + 10}}};
    EXPECT_TRUE(IN_CheckAck());
}

TEST_F(Input, UserInputWaitsItsTicsOrTheFirstPress)
{
    uint32_t start = Now();
    // At 70 tics a second 7 tics last 100 ms; the upper bound leaves 10 ms for the polling step.
    EXPECT_FALSE(IN_UserInput(7));  // 7 tics: 100 ms
    EXPECT_GE(Now() - start, 100u);
    EXPECT_LT(Now() - start, 110u);

    start = Now();
    dev.mouseRight = {start + 30, start + 40};
    EXPECT_TRUE(IN_UserInput(70));
    EXPECT_LT(Now() - start, 50u);

    // IN_Ack waits for the press and its release.
    start = Now();
    dev.mouseLeft = {start + 20, start + 60};
    IN_Ack();
    EXPECT_GE(Now() - start, 60u);

    PushKey(SDLK_z, KMOD_NONE, true);
    // The key is queued beforehand, so the wait has an event to return for.
    IN_WaitAndProcessEvents();
    EXPECT_TRUE(Keyboard[SDLK_z]);
}

TEST_F(Input, DebugInputReturnsNewKeysAndRepeatsHeldOnes)
{
    PushKey(SDLK_x, KMOD_NONE, true);
    uint32_t start = Now();
    EXPECT_EQ(IN_DebugUserInput(), SDLK_x);
    EXPECT_LT(Now() - start, 10u);

    start = Now();
    EXPECT_EQ(IN_DebugUserInput(), SDLK_x);  // still held: repeated
    EXPECT_GE(Now() - start, 100u);
    EXPECT_LT(Now() - start, 110u);

    // The release is still queued when the call begins and is handled inside it, so x is not
    // repeated and the call runs out its time with 0.
    PushKey(SDLK_x, KMOD_NONE, false);
    start = Now();
    EXPECT_EQ(IN_DebugUserInput(), 0);
    EXPECT_GE(Now() - start, 200u);
}

} // namespace
