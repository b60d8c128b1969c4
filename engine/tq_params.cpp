#include "engine/tq_params.h"

bool param_debugmode = false;
bool param_writelightmaps = false;
int param_difficulty = 1;
bool param_nowait = false;
int param_tedlevel = -1;
bool fullscreen = true;
bool forcegrabmouse = false;
bool usedoublebuffering = true;
int extravbls = 0;
int param_joystickindex = 0;
int param_joystickhat = -1;
int param_samplerate = 44100;
int param_audiobuffer = 2048;
int param_mission = 0;
char configdir[256] = "";
char sounddir[256] = "";
bool param_ignorenumchunks = false;
bool param_nosound = false;
bool param_nofade = false;
bool param_fakedblbuf = false;
bool param_atm = false;
bool param_autoplay = false;
bool ammocheat = false;
int godmode = 0;
bool param_wasdweapons = false;
bool param_nofilecheck = false;

char extension[5] = "qvd";
char graphext[5] = "qvd";
char audioext[5] = "qvd";
char configname[13] = "config.";
char SaveName[13] = "savegam?.";
char demoname[13] = "DEMO?.";
char helpfilename[13] = "helpart.";
char endfilename[13] = "endart1.";
