// PLACEHOLDER: the message queues and the sound-name table are not built
// yet; these are the least stand-ins the sound manager needs.
#include <cstdio>

#include "engine/qe_sd.h"

// PLACEHOLDER: GetMessage(text, MSG_LAST, false, MsgQId::normal) once the message queues exist.
void SD_ShowDebugText(const char* text) { std::fputs(text, stdout); }
// PLACEHOLDER: entry `sound` of soundnames_str once the menus' table exists.
const char* SD_SoundName(int sound)
{
    static char name[16];
    std::snprintf(name, sizeof name, "sound %d", sound);
    return name;
}

