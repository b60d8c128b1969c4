// PLACEHOLDER: stand-ins for routines of modules not on this branch yet.
#include "engine/qe_in.h"
#include "engine/qe_sd.h"
#include "menus/tq_menu.h"

// PLACEHOLDER: the menus read the mouse and joystick as well.
void ReadAnyControl(CursorInfo* ci)
{
    IN_ReadControl(0, ci);
}
