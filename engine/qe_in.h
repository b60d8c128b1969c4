// Input devices: keyboard, mouse and joystick.
#pragma once

#include "engine/tq_types.h"

// Pressed state by media-layer key symbol.
extern volatile boolean Keyboard[323];

void IN_Startup();
void IN_Shutdown();
// Waits up to `delay` tics for a key or button; true when one came.
bool IN_UserInput(unsigned delay);
