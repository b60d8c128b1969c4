// Sound manager: mixer, digitised sounds, AdLib effects and music.
#pragma once

#include <cstdint>

void SD_Startup();
void SD_Shutdown();
// Fills the digitised-sound tables and prepares every sample.
void InitDigiMap();

// PLACEHOLDER: only the effects the play code names so far; the sound
// manager's full enumeration (0..319) replaces this list, values unchanged.
enum soundnames : int {
    NOWAYSND = 6,
    PLAYERDEATHSND = 9,
    OPENDOORSND = 18,
    CLOSEDOORSND = 19,
    ENDBONUS2SND = 43,
    PUSHWALLSND = 46,
    NOBONUSSND = 47,
    GETTARVOKSND = 79,
    GLASSBREAKSND = 162,
    STREETLIGHTBREAKSND = 163,
    CORVANENOOOSND = 231,
    LASTSOUND = 320
};

// Channel + 1 when a digitised sound started, else 0.
int SD_PlaySound(soundnames sound);
void SD_StopSound();
void SD_StopDigitized();
void SD_WaitSoundDone();
// True while a digitised sound plays.
bool SD_DigiPlaying();
void SD_SetSlowEffect(bool slow);
