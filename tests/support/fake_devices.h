// A mouse and a joystick whose buttons and stick a test sets, in place of
// the media layer's devices.
#pragma once

#include <SDL.h>

#include <cstdint>

#include "engine/qe_in.h"

namespace testenv {

struct FakeDevices : indev::Devices {
    Uint8 mouse = 0;           // SDL_BUTTON() bits
    uint32_t joyButtons = 0;   // bit n: joystick button n
    int axis[2] = {0, 0};
    int warpX = -1, warpY = -1;  // where the pointer was last sent

    int numJoysticks() override { return 1; }
    bool openJoystick(int) override { return true; }
    void closeJoystick() override {}
    int joyNumButtons() override { return 12; }
    int joyNumHats() override { return 0; }
    int joyAxis(int a) override { return axis[a]; }
    bool joyButton(int b) override { return (joyButtons >> b) & 1; }
    Uint8 joyHat(int) override { return SDL_HAT_CENTERED; }
    Uint8 mouseButtons() override { return mouse; }
    void warpMouse(int x, int y) override
    {
        warpX = x;
        warpY = y;
    }
    void grabInput(bool) override {}
};

} // namespace testenv
