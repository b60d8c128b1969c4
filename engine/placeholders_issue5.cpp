// PLACEHOLDER: stand-ins for routines of modules not on this branch yet.
#include "play/tq_game.h"
#include "render/tq_parallax.h"

// PLACEHOLDER: the play screen is drawn by the play simulation.
void DrawPlayScreen(int)
{
}

// PLACEHOLDER: the play screen is drawn by the play simulation.
void DrawPlayBorder()
{
}

// PLACEHOLDER: no skybox yet; the palette fades do the whole fade.
bool SkyBoxFadeOut(int, int, int, int, int, int)
{
    return false;
}

// PLACEHOLDER: no skybox yet; the palette fades do the whole fade.
bool SkyBoxFadeIn(int, int, SDL_Color*, int)
{
    return false;
}
