// PLACEHOLDER: stand-ins the positional sound needs from modules not on this
// branch yet.
#include "actors/tq_act2.h"
#include "engine/qe_sd.h"
#include "play/tq_possound.h"
#include "play/tq_state.h"

// PLACEHOLDER: the actors' routine, doing what the play code relies on: the
// object's looping sound stops and its sounds stop following it.
void Object_StopSoundPosChannel(objstruct* ob)
{
    if (ob->soundPosChannel > 0) {
        SD_StopChannel(ob->soundPosChannel - 1);
        ob->soundPosChannel = 0;
    }
    ClearObjectSoundLoc(static_cast<int>(ob - objlist) + 1);
}
