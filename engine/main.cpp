// The executable's entry: hands the command line to the game.
#include "engine/tq_main.h"

int main(int argc, char** argv)
{
    return SDL_main(argc, argv);
}
