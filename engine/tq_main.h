// Program start-up, the title loop and shut-down.
#pragma once

int SDL_main(int argc, char** argv);
void InitGame();
[[noreturn]] void DemoLoop();
void ShutdownId();
void SignonScreen();
void FinishSignon();

// Set by the control panel and NewGame; read by the title loop.
extern bool startgame;
extern bool loadedgame;

// Configuration file (written by a quit without a message).
void WriteConfig();
