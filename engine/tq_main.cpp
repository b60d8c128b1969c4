#include "engine/tq_main.h"

#include "engine/tq_quit.h"

bool startgame = false;
bool loadedgame = false;

void ShutdownId()
{
}

void InitGame()
{
}

void DemoLoop()
{
    Quit(nullptr);
}

int SDL_main(int argc, char** argv)
{
    (void)argc;
    (void)argv;
    InitGame();
    DemoLoop();
}
