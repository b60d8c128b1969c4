// Input: keyboard, mouse and joystick from the media layer's events.
#pragma once

#include <SDL.h>
#include <cstdint>

#include "engine/tq_types.h"

// Mouse and joystick reads go through a small device layer, so tests can
// stand in a fake device; the game uses the media layer's.
namespace indev {

class Devices {
public:
    virtual ~Devices() = default;
    virtual int numJoysticks() = 0;
    // Opens joystick `index`; false when it cannot.
    virtual bool openJoystick(int index) = 0;
    virtual void closeJoystick() = 0;
    virtual int joyNumButtons() = 0;
    virtual int joyNumHats() = 0;
    virtual int joyAxis(int axis) = 0;       // -32768..32767
    virtual bool joyButton(int button) = 0;
    virtual Uint8 joyHat(int hat) = 0;       // SDL_HAT_ bits
    virtual Uint8 mouseButtons() = 0;        // SDL_BUTTON() bits of the held buttons
    virtual void warpMouse(int x, int y) = 0;
    virtual void grabInput(bool grab) = 0;
};

// Installs a device layer; nullptr restores the media layer's.
void SetDevices(Devices* devices);
Devices* GetDevices();

} // namespace indev

constexpr int NumCodes = 323;  // key symbols of the media layer

enum Direction { dir_North, dir_NorthEast, dir_East, dir_SouthEast, dir_South, dir_SouthWest, dir_West,
                 dir_NorthWest, dir_None };

// Key symbols as plain ints: the configuration file stores them as numbers.
struct KeyboardDef {
    int button0, button1, upleft, up, upright, left, right, downleft, down, downright;
};

struct CursorInfo {
    boolean button0, button1, button2, button3;
    short x, y;
    short xaxis, yaxis;  // motion: -1, 0, 1
    Direction dir;
};
typedef CursorInfo ControlInfo;

// Acknowledge buttons: mouse bits 0..4 (left, right, middle, wheel up, wheel
// down), then one bit for each of the 32 joystick buttons from bit 5.
constexpr int AckMouseButtons = 5;
constexpr int AckJoyButtons = 32;
constexpr int AckButtons = AckMouseButtons + AckJoyButtons;

// Written by the event handling; read and consumed by menus and play.
extern volatile boolean Keyboard[NumCodes];  // held state by key symbol
extern volatile SDLKey LastScan;              // last key pressed; 0 when consumed
extern volatile char LastASCII;               // last character typed; 0 when consumed
extern volatile boolean Paused;               // the pause key was pressed
extern volatile boolean MouseWheel[2];        // wheel up [0] / down [1] since the last read
extern boolean MousePresent;
extern bool GrabInput;                        // the window holds the mouse and keyboard
extern boolean IN_Started;
extern int JoyNumButtons, JoyNumHats;
extern boolean btnstate[AckButtons];          // buttons already held when an acknowledge began
extern KeyboardDef KbdDefs;
extern const Direction DirTable[9];
extern const byte ASCIINames[128];
extern const byte ShiftNames[128];

void IN_Startup();
void IN_Shutdown();
void IN_ProcessEvents();
void IN_WaitAndProcessEvents();
void IN_ClearKeysDown();
void IN_ReadControl(int player, CursorInfo* info);
int IN_MouseButtons();
int IN_JoyButtons();
void IN_GetJoyDelta(int* dx, int* dy);
bool IN_JoyPresent();
bool IN_IsInputGrabbed();
void IN_CenterMouse();

void IN_StartAck();
bool IN_CheckAck();
void IN_Ack();
bool IN_UserInput(unsigned delay);
int IN_DebugUserInput();
