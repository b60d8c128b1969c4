// PLACEHOLDER: stand-ins for routines of modules not on this branch yet.
#include "engine/qe_vl.h"
#include "engine/tq_view.h"
#include "play/tq_game.h"
#include "render/tq_parallax.h"

// PLACEHOLDER: until the status bar and the bevelled border are drawn, the
// screen round the view is filled with the border colour, so that nothing
// left from the screens before play shows round it.
void DrawPlayBorder()
{
    if (viewsize < 21)
        VL_BarScaledCoord(0, 0, screen.w, screen.h, bordercol);
}

void DrawPlayScreen(int size)
{
    if (size == 22) {
        VL_BarScaledCoord(0, 0, screen.w, screen.h, 0);
        return;
    }
    if (size != 21)
        DrawPlayBorder();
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
