// PLACEHOLDER: stand-ins for routines of modules not built yet. Each does
// the least its callers rely on; delete a row when its module lands.
#include "engine/qe_clock.h"
#include "engine/qe_in.h"
#include "menus/tq_menu.h"

// PLACEHOLDER: the menu engine's wait while a direction is held.
void TicDelay(int count)
{
    const uint32_t start = Clock_GetTicks();
    CursorInfo ci;
    do {
        Clock_Delay(5);
        ReadAnyControl(&ci);
    } while ((Clock_GetTicks() - start) * 7 / 100 < unsigned(count) && ci.dir != dir_None);
}
// PLACEHOLDER: the menu engine keeps no song cached yet.
void FreeMusic() {}
