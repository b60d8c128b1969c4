// Start-up switches and settings: set once by the command line, read everywhere.
#pragma once

extern bool param_debugmode;       // --debugmodega
extern bool param_writelightmaps;  // --writelightmaps
extern int param_difficulty;       // --baby/--easy/--normal/--hard (level test only)
extern bool param_nowait;          // --nowait
extern int param_tedlevel;         // --tedlevel; -1: no level test
extern bool fullscreen;            // cleared by --windowed, --windowed-mouse
extern bool forcegrabmouse;        // --windowed-mouse
extern bool usedoublebuffering;    // cleared by --nodblbuf
extern int extravbls;              // --extravbls
extern int param_joystickindex;    // --joystick
extern int param_joystickhat;      // --joystickhat; -1: none
extern int param_samplerate;       // --samplerate
extern int param_audiobuffer;      // --audiobuffer, or derived from the rate
extern int param_mission;          // --mission
extern char configdir[256];        // --configdir; empty or ends in a separator
extern char sounddir[256];         // --sounddir; empty or ends in a separator
extern bool param_ignorenumchunks; // --ignorenumchunks
extern bool param_nosound;         // --nosound
extern bool param_nofade;          // --nofade
extern bool param_fakedblbuf;      // --fakedblbuf (no effect)
extern bool param_atm;             // --atm (no effect)
extern bool param_autoplay;        // --autoplay
extern bool ammocheat;             // --autoplay
extern int godmode;                // --autoplay sets 2
extern bool param_wasdweapons;     // --wasdweapons
extern bool param_nofilecheck;     // --nofilecheck

// Data-set names chosen by CheckForEpisodes from --mission.
extern char extension[5];          // "qvd", "qv1" ... "qv3"
extern char graphext[5];           // always "qvd"
extern char audioext[5];           // always "qvd"
extern char configname[13];        // "config." + extension
extern char SaveName[13];          // "savegam?." + extension
extern char demoname[13];          // "DEMO?." + extension
extern char helpfilename[13];      // "helpart." + extension
extern char endfilename[13];       // "endart1." + extension

// Puts every command-line setting (and screen.w, .h, .bits) back to its
// default; CheckParameters starts from here.
void Params_Reset();
