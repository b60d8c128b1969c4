// Program start-up, the command line, the title loop and shut-down.
#pragma once

#include <string>

// The program's entry, from main with the command line. Never returns.
int SDL_main(int argc, char** argv);
// Reads the command line into the settings of tq_params.h; on a bad option
// (or --help) prints the reasons and the usage text and exits with code 1.
void CheckParameters(int argc, char** argv);
// Brings up the media layer and every engine part, in start-up order.
void InitGame();
// The title loop.
[[noreturn]] void DemoLoop();
// Closes the engine parts.
void ShutdownId();
// Sets the video mode and draws the sign-on picture.
void SignonScreen();
// Ends the sign-on screen (with its pause unless --nowait).
void FinishSignon();

// The usage text that --help and every command-line error print.
const std::string& UsageText();
// Why joystick `index` cannot be used with `count` joysticks attached, or
// empty when it can (0 always passes, so does -1..count-1).
std::string JoystickIndexError(int index, int count);

// Set by the control panel and NewGame; read by the title loop.
extern bool startgame;
extern bool loadedgame;
