// PLACEHOLDER: the digitised-sound module, the message queues and the
// sound-name table are not built yet; these are the least stand-ins the
// sound manager needs.
#include <cstdio>

#include "engine/qe_cafile.h"
#include "engine/qe_sd.h"
#include "engine/tq_quit.h"

SDSMode DigiMode = sds_Off;
boolean DigiPlaying = false;
int DigiMap[LASTSOUND];
Mix_Chunk* SoundChunks[LASTDIGISOUND] = {};
int LeftPosition = 0, RightPosition = 0, ChannelDist = 0;

namespace {
// No effect has a digitised sound until the module exists.
[[maybe_unused]] const bool digiMapCleared = [] {
    for (int& d : DigiMap)
        d = -1;
    return true;
}();
} // namespace

// PLACEHOLDER
void SDL_SetupDigi() {}
// PLACEHOLDER
void SDL_ShutdownDigi() {}
// PLACEHOLDER
void InitDigiMap()
{
    for (int i = 0; i < LASTDIGISOUND; ++i)
        SD_PrepareSound(i, nullptr);
}
// PLACEHOLDER: with no samples possible (--nosound or no mixer) nothing is prepared.
void SD_PrepareSound(int, const char*)
{
    if (SD_NoSamples())
        return;
}
// PLACEHOLDER
int SD_PlayDigitized(word, int, int, int) { return DigiMode == sds_Off ? 0 : -1; }
// PLACEHOLDER
void SD_StopDigitized()
{
    DigiPlaying = false;
    if (DigiMode == sds_PC && SoundMode == sdm_PC)
        SDL_SoundFinished();
}
// PLACEHOLDER
void SD_SetDigiDevice(SDSMode mode)
{
    if (mode == DigiMode)
        return;
    SD_StopDigitized();
    if (mode == sds_SoundBlaster && !SoundBlasterPresent)
        return;
    DigiMode = mode;
}
// PLACEHOLDER
int SD_GetRandomSoundsForDigi(int, soundnames*, int) { return 0; }
// PLACEHOLDER
void SD_PositionSound(int leftvol, int rightvol, int distance)
{
    LeftPosition = leftvol;
    RightPosition = rightvol;
    ChannelDist = distance;
}
// PLACEHOLDER
int SD_ChannelPlaying(int channel) { return SD_NoSamples() ? 0 : Mix_Playing(channel); }
// PLACEHOLDER
void SD_ChannelFinished(int) {}
// PLACEHOLDER: GetMessage(text, MSG_LAST, false, MsgQId::normal) once the message queues exist.
void SD_ShowDebugText(const char* text) { std::fputs(text, stdout); }
// PLACEHOLDER: entry `sound` of soundnames_str once the menus' table exists.
const char* SD_SoundName(int sound)
{
    static char name[16];
    std::snprintf(name, sizeof name, "sound %d", sound);
    return name;
}

