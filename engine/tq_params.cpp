/*
 * Defines the start-up settings and data-set names, with one macro list behind both the
 * definitions and the reset. The list is expanded once to create the variables and again in
 * Params_Reset to assign the same defaults, so a setting added to it is covered in both places.
 * The name buffers stand outside the list.
 */
#include "engine/tq_params.h"

#include "engine/qe_vl.h"

// Every command-line setting with its default, written once.
#define VANTOR_SETTINGS(X)             \
    X(bool, param_debugmode, false)       \
    X(bool, param_writelightmaps, false)  \
    X(int, param_difficulty, 1)           \
    X(bool, param_nowait, false)          \
    X(int, param_tedlevel, -1)            \
    X(bool, fullscreen, true)             \
    X(bool, forcegrabmouse, false)        \
    X(bool, usedoublebuffering, true)     \
    X(int, extravbls, 0)                  \
    X(int, param_joystickindex, 0)        \
    X(int, param_joystickhat, -1)         \
    X(int, param_samplerate, 44100)       \
    X(int, param_audiobuffer, 2048)       \
    X(int, param_mission, 0)              \
    X(bool, param_ignorenumchunks, false) \
    X(bool, param_nosound, false)         \
    X(bool, param_nofade, false)          \
    X(bool, param_fakedblbuf, false)      \
    X(bool, param_atm, false)             \
    X(bool, param_autoplay, false)        \
    X(bool, ammocheat, false)             \
    X(int, godmode, 0)                    \
    X(bool, param_wasdweapons, false)     \
    X(bool, param_nofilecheck, false)

#define VANTOR_DEFINE(type, name, value) type name = value;
VANTOR_SETTINGS(VANTOR_DEFINE)
#undef VANTOR_DEFINE

char configdir[256] = "";
char sounddir[256] = "";

char extension[5] = "qvd";
char graphext[5] = "qvd";
char audioext[5] = "qvd";
char configname[13] = "config.";
// Thirteen bytes are an exact fit: "savegam?." is nine characters, a three-letter extension makes
// twelve, and the terminator takes the last.
char SaveName[13] = "savegam?.";
char demoname[13] = "DEMO?.";
char helpfilename[13] = "helpart.";
char endfilename[13] = "endart1.";

void Params_Reset()
{
#define VANTOR_RESET(type, name, value) name = value;
    VANTOR_SETTINGS(VANTOR_RESET)
#undef VANTOR_RESET
    configdir[0] = '\0';
    sounddir[0] = '\0';
    // The screen fields are not in the list, so they are put back by hand.
    screen.w = 640;
    screen.h = 400;
    screen.bits = 0;
}
