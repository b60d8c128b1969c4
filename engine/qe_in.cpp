/*
 * Turns SDL events and device polls into the shared input state that the rest of the code reads.
 * Keys, the last character and wheel moves change only when the event queue is drained through
 * processEvent, so a loop that waits for a key must keep pumping events. Mouse buttons and the
 * joystick are instead polled through indev::Devices, which can be replaced. For acknowledgements,
 * IN_StartAck has to run before IN_CheckAck, because it records which buttons were already down.
 */
#include "engine/qe_in.h"

#include <cstring>

#include "engine/qe_clock.h"
#include "engine/qe_vl.h"
#include "engine/tq_params.h"
#include "engine/tq_quit.h"

// Indexed by key symbol after FoldKey, so a right-hand modifier shows up under its left-hand
// entry.
volatile boolean Keyboard[NumCodes];
// The symbol as SDL sent it, before folding. Any nonzero value counts as an acknowledgement in
// IN_CheckAck.
volatile SDLKey LastScan = SDLK_UNKNOWN;
volatile char LastASCII = 0;
volatile boolean Paused = false;
// Entry 0 is wheel up, entry 1 wheel down. Each stays set until IN_MouseButtons reads it.
volatile boolean MouseWheel[2];
boolean MousePresent = false;
bool GrabInput = false;
boolean IN_Started = false;
int JoyNumButtons = 0, JoyNumHats = 0;
// Buttons that were down when the acknowledge began and have not been released since; IN_CheckAck
// ignores them.
boolean btnstate[AckButtons];

KeyboardDef KbdDefs = {SDLK_LCTRL, SDLK_LALT, SDLK_HOME, SDLK_UP,  SDLK_PAGEUP,
                       SDLK_LEFT,  SDLK_RIGHT, SDLK_END, SDLK_DOWN, SDLK_PAGEDOWN};

// Indexed by (y + 1) * 3 + (x + 1), with x and y each -1, 0 or 1 and y growing downwards.
const Direction DirTable[9] = {dir_NorthWest, dir_North, dir_NorthEast, dir_West, dir_None,
                               dir_East,      dir_SouthWest, dir_South, dir_SouthEast};

// By key symbol, letters and the backquote moved down by 32 (see processEvent).
// NOTE: escape sits at entry 28, one past its symbol; kept as the layout has it.
const byte ASCIINames[128] = {
      0,   0,   0,   0,   0,   0,   0,   0,   8,   9,   0,   0,   0,  13,   0,   0,
      0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,  27,   0,   0,   0,
     32,   0,   0,   0,   0,   0,   0,  39,   0,   0,   0,   0,  44,  45,  46,  47,
     48,  49,  50,  51,  52,  53,  54,  55,  56,  57,   0,  59,   0,  61,   0,   0,
     96,  97,  98,  99, 100, 101, 102, 103, 104, 105, 106, 107, 108, 109, 110, 111,
    112, 113, 114, 115, 116, 117, 118, 119, 120, 121, 122,  91,  92,  93,   0,   0,
      0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,
      0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,
};
// Takes the same index as ASCIINames and replaces it while Shift or Caps Lock is on. A zero entry
// means the key yields no character.
const byte ShiftNames[128] = {
      0,   0,   0,   0,   0,   0,   0,   0,   8,   9,   0,   0,   0,  13,   0,   0,
      0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,  27,   0,   0,   0,
     32,   0,   0,   0,   0,   0,   0,  34,   0,   0,   0,   0,  60,  95,  62,  63,
     41,  33,  64,  35,  36,  37,  94,  38,  42,  40,   0,  58,   0,  43,   0,   0,
    126,  65,  66,  67,  68,  69,  70,  71,  72,  73,  74,  75,  76,  77,  78,  79,
     80,  81,  82,  83,  84,  85,  86,  87,  88,  89,  90, 123, 124, 125,   0,   0,
      0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,
      0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,
};

// ---- Device layer ----

namespace indev {
namespace {

// With no joystick open, the joystick reads answer zero, released or centred, so callers need no
// null check, and closing again does nothing.
class SdlDevices : public Devices {
public:
    int numJoysticks() override { return SDL_NumJoysticks(); }
    bool openJoystick(int index) override
    {
        joy = SDL_JoystickOpen(index);
        return joy != nullptr;
    }
    void closeJoystick() override
    {
        if (joy)
            SDL_JoystickClose(joy);
        joy = nullptr;
    }
    int joyNumButtons() override { return joy ? SDL_JoystickNumButtons(joy) : 0; }
    int joyNumHats() override { return joy ? SDL_JoystickNumHats(joy) : 0; }
    int joyAxis(int axis) override { return joy ? SDL_JoystickGetAxis(joy, axis) : 0; }
    bool joyButton(int button) override { return joy && SDL_JoystickGetButton(joy, button); }
    Uint8 joyHat(int hat) override { return joy ? SDL_JoystickGetHat(joy, hat) : SDL_HAT_CENTERED; }
    Uint8 mouseButtons() override { return SDL_GetMouseState(nullptr, nullptr); }
    void warpMouse(int x, int y) override { SDL_WarpMouse(static_cast<Uint16>(x), static_cast<Uint16>(y)); }
    void grabInput(bool grab) override { SDL_WM_GrabInput(grab ? SDL_GRAB_ON : SDL_GRAB_OFF); }

private:
    SDL_Joystick* joy = nullptr;
};

SdlDevices sdlDevices;
Devices* current = &sdlDevices;

} // namespace

// IN_Startup opens the joystick on whichever devices are current, so a replacement meant to supply
// one has to be installed before it runs.
void SetDevices(Devices* devices) { current = devices ? devices : &sdlDevices; }
Devices* GetDevices() { return current; }

} // namespace indev

namespace {

// True only after a successful open in IN_Startup. It gates the joystick reads and tells
// IN_Shutdown whether there is something to close.
bool joystickOpen = false;

void GrabInputSet(bool grab)
{
    indev::GetDevices()->grabInput(grab);
    GrabInput = grab;
}

// Right-hand modifiers read as the left ones, keypad Enter as Return, and the
// keypad arrows as arrows while Num Lock is off.
SDLKey FoldKey(SDLKey key, SDLMod mod)
{
    switch (key) {
    case SDLK_KP_ENTER: return SDLK_RETURN;
    case SDLK_RSHIFT: return SDLK_LSHIFT;
    case SDLK_RALT: return SDLK_LALT;
    case SDLK_RCTRL: return SDLK_LCTRL;
    default: break;
    }
    // With Num Lock on, the keypad digits keep their own symbols.
    if (!(mod & KMOD_NUM)) {
        switch (key) {
        case SDLK_KP2: return SDLK_DOWN;
        case SDLK_KP4: return SDLK_LEFT;
        case SDLK_KP6: return SDLK_RIGHT;
        case SDLK_KP8: return SDLK_UP;
        default: break;
        }
    }
    return key;
}

// Key bindings come from the configuration file: a code past the table reads as up.
bool KeyHeld(int key)
{
    return key >= 0 && key < NumCodes && Keyboard[key];
}

void SetKey(SDLKey key, boolean down)
{
    if (key >= 0 && key < NumCodes)
        Keyboard[key] = down;
}

// The order inside the key-down case matters: the grab toggle and LastScan use the raw symbol,
// while the character lookup and the key table use the folded one.
void processEvent(const SDL_Event& event)
{
    switch (event.type) {
    case SDL_QUIT:
        // Quit does not return, so no break is needed before the key case.
        Quit(nullptr);
    case SDL_KEYDOWN: {
        SDLKey sym = event.key.keysym.sym;
        SDLMod mod = event.key.keysym.mod;
        // Returns before LastScan and the key table are touched, so toggling the grab never
        // acknowledges a prompt.
        if (sym == SDLK_SCROLLOCK || sym == SDLK_F12) {
            GrabInputSet(!GrabInput);
            return;
        }
        LastScan = sym;
        if (sym == SDLK_F4 && (mod & KMOD_LALT))
            Quit(nullptr);
        sym = FoldKey(sym, mod);
        int index = sym;
        // The symbol for the letter a is 97, which becomes index 65; that entry holds 97 in
        // ASCIINames and 65 in ShiftNames.
        if (index >= SDLK_BACKQUOTE && index <= SDLK_z)
            index -= 32;  // letters (and the backquote) into the upper-case range
        if (index >= 0 && index < 128) {
            byte c = (mod & (KMOD_SHIFT | KMOD_CAPS)) ? ShiftNames[index] : ASCIINames[index];
            // A key without a character leaves the previous LastASCII in place.
            if (c)
                LastASCII = static_cast<char>(c);
        }
        SetKey(sym, true);
        // Releasing the key does not clear Paused; it stays set until other code resets it.
        if (sym == SDLK_PAUSE)
            Paused = true;
        return;
    }
    case SDL_KEYUP:
        // Folded like the press, so releasing the right Ctrl clears the left Ctrl entry that its
        // press set.
        SetKey(FoldKey(event.key.keysym.sym, event.key.keysym.mod), false);
        return;
    case SDL_MOUSEBUTTONDOWN:
        // A wheel step arrives as a button press and is latched here, since there is no held state
        // to poll later.
        if (event.button.button == SDL_BUTTON_WHEELUP)
            MouseWheel[0] = true;
        else if (event.button.button == SDL_BUTTON_WHEELDOWN)
            MouseWheel[1] = true;
        return;
    default:
        return;
    }
}

// Every button of the acknowledge as one bit: mouse first, then joystick.
uint64_t AckButtonState()
{
    // Reading the mouse also consumes any pending wheel move, so each step appears in one result
    // only.
    uint64_t bits = static_cast<uint64_t>(IN_MouseButtons());
    // Going through uint32_t keeps a set top bit from being sign-extended across the upper half of
    // the 64-bit value.
    bits |= static_cast<uint64_t>(static_cast<uint32_t>(IN_JoyButtons())) << AckMouseButtons;
    return bits;
}

} // namespace

void IN_Startup()
{
    if (IN_Started)
        return;
    IN_ClearKeysDown();
    indev::Devices* dev = indev::GetDevices();
    // A negative index, or one past the attached joysticks, leaves the game without a joystick and
    // is not an error.
    if (param_joystickindex >= 0 && param_joystickindex < dev->numJoysticks() &&
        dev->openJoystick(param_joystickindex)) {
        joystickOpen = true;
        JoyNumButtons = dev->joyNumButtons();
        // Capped because IN_JoyButtons gives each button one bit of its result.
        if (JoyNumButtons > AckJoyButtons)
            JoyNumButtons = AckJoyButtons;
        JoyNumHats = dev->joyNumHats();
        // -1 means no hat is used. On a joystick without hats it is the only value accepted.
        if (param_joystickhat < -1 || param_joystickhat >= JoyNumHats)
            Quit("The joystickhat param must be between 0 and %i!", JoyNumHats - 1);
    }
    // processEvent has no use for motion, and ignoring it also keeps mouse movement from ending
    // IN_WaitAndProcessEvents.
    SDL_EventState(SDL_MOUSEMOTION, SDL_IGNORE);
    if (fullscreen || forcegrabmouse)
        GrabInputSet(true);
    MousePresent = true;
    IN_Started = true;
}

void IN_Shutdown()
{
    if (!IN_Started)
        return;
    if (joystickOpen)
        indev::GetDevices()->closeJoystick();
    joystickOpen = false;
    JoyNumButtons = JoyNumHats = 0;
    IN_Started = false;
}

void IN_ProcessEvents()
{
    SDL_Event event;
    while (SDL_PollEvent(&event))
        processEvent(event);
}

void IN_WaitAndProcessEvents()
{
    // Polls rather than SDL_WaitEvent, so the wait runs on the game's clock.
    SDL_Event event;
    while (!SDL_PollEvent(&event))
        Clock_Delay(5);
    // The wait above has already taken one event off the queue, so it is handled before polling
    // for more.
    do {
        processEvent(event);
    } while (SDL_PollEvent(&event));
}

// Forgets presses without asking the hardware: a key still held down reads as up until SDL reports
// another press.
void IN_ClearKeysDown()
{
    LastScan = SDLK_UNKNOWN;
    LastASCII = 0;
    for (volatile boolean& k : Keyboard)
        k = false;
}

void IN_ReadControl(int, CursorInfo* info)
{
    IN_ProcessEvents();
    int mx = 0, my = 0;
    if (KeyHeld(KbdDefs.upleft)) {
        mx = -1;
        my = -1;
    } else if (KeyHeld(KbdDefs.upright)) {
        mx = 1;
        my = -1;
    } else if (KeyHeld(KbdDefs.downleft)) {
        mx = -1;
        my = 1;
    } else if (KeyHeld(KbdDefs.downright)) {
        mx = 1;
        my = 1;
    }
    // The straight keys come after the diagonals and each pair overrides one axis. Up-left held
    // together with right gives x = 1, y = -1, which is north-east.
    if (KeyHeld(KbdDefs.up))
        my = -1;
    else if (KeyHeld(KbdDefs.down))
        my = 1;
    if (KeyHeld(KbdDefs.left))
        mx = -1;
    else if (KeyHeld(KbdDefs.right))
        mx = 1;

    info->x = static_cast<short>(mx * 127);
    info->y = static_cast<short>(my * 127);
    info->xaxis = static_cast<short>(mx);
    info->yaxis = static_cast<short>(my);
    info->button0 = KeyHeld(KbdDefs.button0);
    info->button1 = KeyHeld(KbdDefs.button1);
    info->button2 = false;
    info->button3 = false;
    // x = 1, y = -1 selects entry 0 * 3 + 2 = 2, dir_NorthEast; no movement selects entry 4,
    // dir_None.
    info->dir = DirTable[(my + 1) * 3 + (mx + 1)];
}

// Bits are 1 left, 2 right, 4 middle, 8 wheel up and 16 wheel down. Right and middle are swapped
// compared with SDL's own mask, so the two must not be mixed.
int IN_MouseButtons()
{
    if (!MousePresent)
        return 0;
    Uint8 held = indev::GetDevices()->mouseButtons();
    int bits = 0;
    if (held & SDL_BUTTON(SDL_BUTTON_LEFT))
        bits |= 1;
    if (held & SDL_BUTTON(SDL_BUTTON_RIGHT))
        bits |= 2;
    if (held & SDL_BUTTON(SDL_BUTTON_MIDDLE))
        bits |= 4;
    // A wheel move is reported once.
    if (MouseWheel[0])
        bits |= 8;
    if (MouseWheel[1])
        bits |= 16;
    // Cleared on every read, so a second caller polling straight afterwards no longer sees the
    // wheel move.
    MouseWheel[0] = false;
    MouseWheel[1] = false;
    return bits;
}

int IN_JoyButtons()
{
    if (!joystickOpen)
        return 0;
    indev::Devices* dev = indev::GetDevices();
    uint32_t bits = 0;
    for (int i = 0; i < JoyNumButtons; i++)
        if (dev->joyButton(i))
            bits |= 1u << i;
    return static_cast<int>(bits);
}

void IN_GetJoyDelta(int* dx, int* dy)
{
    if (!joystickOpen) {
        *dx = *dy = 0;
        return;
    }
    indev::Devices* dev = indev::GetDevices();
    // SDL axes run from -32768 to 32767; the shift brings them to -128 to 127.
    int x = dev->joyAxis(0) >> 8;
    int y = dev->joyAxis(1) >> 8;
    if (param_joystickhat >= 0) {
        Uint8 hat = dev->joyHat(param_joystickhat);
        if (hat & SDL_HAT_RIGHT)
            x += 127;
        else if (hat & SDL_HAT_LEFT)
            x -= 127;
        if (hat & SDL_HAT_DOWN)
            y += 127;
        else if (hat & SDL_HAT_UP)
            y -= 127;
        // The hat is added to the stick, so the sum can leave the range: a stick at 100 with the
        // hat pushed right makes 227, held to 127.
        x = x < -128 ? -128 : x > 127 ? 127 : x;
        y = y < -128 ? -128 : y > 127 ? 127 : y;
    }
    *dx = x;
    *dy = y;
}

bool IN_JoyPresent() { return joystickOpen; }

bool IN_IsInputGrabbed() { return GrabInput; }

void IN_CenterMouse()
{
    indev::GetDevices()->warpMouse(screen.w / 2, screen.h / 2);
}

// ---- Acknowledge ----

void IN_StartAck()
{
    // Events are drained before the clear, so key presses already waiting in the queue cannot
    // acknowledge the new prompt.
    IN_ProcessEvents();
    IN_ClearKeysDown();
    std::memset(btnstate, 0, sizeof btnstate);
    uint64_t held = AckButtonState();
    for (int i = 0; i < AckButtons; i++)
        if (held & (uint64_t{1} << i))
            btnstate[i] = true;
}

bool IN_CheckAck()
{
    IN_ProcessEvents();
    // LastScan is not reset here, so further calls keep returning true until IN_StartAck or
    // IN_ClearKeysDown runs.
    if (LastScan)
        return true;
    uint64_t held = AckButtonState();
    for (int i = 0; i < AckButtons; i++) {
        uint64_t bit = uint64_t{1} << i;
        // Once a button held from before is let go, its next press counts.
        if (!(held & bit)) {
            btnstate[i] = false;
        } else if (!btnstate[i]) {
            // Acknowledged on the release, so the press does not carry on.
            while (AckButtonState() & bit) {
                // SDL updates its button state as events are pumped, so without this the release
                // would never be seen. A wheel bit was consumed by the earlier read and ends the
                // loop at once.
                IN_ProcessEvents();
                Clock_Delay(5);
            }
            return true;
        }
    }
    return false;
}

void IN_Ack()
{
    IN_StartAck();
    while (!IN_CheckAck())
        Clock_Delay(5);
}

// Waits up to `delay` 70 Hz tics and returns true on an acknowledgement, false on timeout. The
// body runs before the time test, so even a delay of 0 checks once. With a delay of 70, the wait
// ends after 1000 ms, as 1000 * 7 / 100 = 70.
bool IN_UserInput(unsigned delay)
{
    const uint32_t start = Clock_GetTicks();
    IN_StartAck();
    do {
        if (IN_CheckAck())
            return true;
        Clock_Delay(5);
    } while ((Clock_GetTicks() - start) * 7 / 100 < delay);
    return false;
}

// Returns the code of a newly pressed or repeating key, or 0 after about 200 ms without one.
int IN_DebugUserInput()
{
    // Kept between calls, so a key still held from the previous call is not taken for a new press.
    static boolean wasDown[NumCodes];
    static int repeatKey = 0;
    static uint32_t repeatTime = 0;

    const uint32_t start = Clock_GetTicks();
    while (Clock_GetTicks() - start < 200) {
        SDL_Event event;
        bool any = false;
        while (SDL_PollEvent(&event)) {
            processEvent(event);
            any = true;
        }
        const uint32_t now = Clock_GetTicks();
        int found = 0;
        // Starts at 1 because 0 is the answer for no key. The lowest code wins when several
        // qualify.
        for (int k = 1; k < NumCodes && !found; k++) {
            if (Keyboard[k] && !wasDown[k])
                found = k;
            else if (Keyboard[k] && k == repeatKey && now - repeatTime >= 100)
                found = k;  // held since the last call: key repeat
        }
        for (int k = 0; k < NumCodes; k++)
            wasDown[k] = Keyboard[k];
        if (found) {
            // The returned key becomes the repeating one, and its 100 ms interval starts again
            // from now.
            repeatKey = found;
            repeatTime = now;
            return found;
        }
        // Sleeps only when the queue was empty, so a burst of events is handled without delay.
        if (!any)
            Clock_Delay(5);
    }
    return 0;
}
