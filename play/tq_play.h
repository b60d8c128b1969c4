// The play loop: one level, one frame per pass, and the keys checked each frame.
#pragma once

#include <SDL.h>

#include <cstdint>

#include "engine/tq_types.h"
#include "play/tq_possound.h"

enum exit_t : int32_t {
    ex_stillplaying = 0,
    ex_completed = 1,
    ex_died = 2,
    ex_warped = 3,
    ex_resetgame = 4,
    ex_loadedgame = 5,
    ex_victorious = 6,
    ex_abort = 7,
    ex_demodone = 8,
    ex_secretlevel = 9,
};

extern exit_t playstate;        // set by whatever ends the level
extern int32_t lasttimecount;   // tic count at the last frame
extern int32_t frameon;         // frames drawn this level
extern int32_t anglefrac;       // the player's turn remainder
extern int16_t facecount;       // tics the status face has shown
extern int32_t funnyticount;    // tics since the face last changed by itself
extern int32_t madenoise;       // counts down a frame while positive
extern int32_t wakeHobos;       // counts down a frame while positive
extern int singlestep;          // debug: 8 ms units added to every frame
extern bool DebugOk;            // the debug keys are unlocked
extern bool noclip;             // debug: the player walks through walls

// Keys with no binding of their own: the statistics key and the chords.
namespace PlayKeys {
constexpr SDLKey statistics = SDLK_TAB;
constexpr SDLKey godMode[3] = {SDLK_g, SDLK_o, SDLK_d};
constexpr SDLKey everything[3] = {SDLK_i, SDLK_l, SDLK_m};  // --debugmode only
constexpr SDLKey unlockDebug[3] = {SDLK_b, SDLK_a, SDLK_t};  // --debugmode only
constexpr SDLKey jukebox[2] = {SDLK_j, SDLK_BACKSPACE};
constexpr SDLKey debugKeys = SDLK_BACKSPACE;
} // namespace PlayKeys

// The tic count now: milliseconds since start x GetBrakTicRate() / 100.
int32_t CurrentTicCount();

void PlayLoop();
void CheckKeys();
// A text window of w x h cells centred in the 40 x 20 cell screen.
void CenterWindow(uint16_t w, uint16_t h);

// Size of the view; 22 is the letter-boxed cinematic view.
extern int viewsize;

// The palette flashes: shift levels 1-6 of red and 1-3 of white, built from
// gamepal; the tics of each flash left, and whether a shifted palette shows.
constexpr int NUMREDSHIFTS = 6;
constexpr int NUMWHITESHIFTS = 3;
extern SDL_Color redshifts[NUMREDSHIFTS][256];
extern SDL_Color whiteshifts[NUMWHITESHIFTS][256];
extern int damagecount, bonuscount;
extern bool palshifted;

// Each level's song (audio chunk STARTMUSIC + entry), by mapon + 10 x episode,
// and the entry started last.
constexpr int NUMSONGS = 21;
extern const int songs[NUMSONGS];
extern int lastmusicchunk;
// The song entry of a level; an index past the table wraps round it.
int SongOfLevel(int index);

// Ambient sounds of each map: up to 10, ended by sound 0; ceilingtex -1 plays
// anywhere, else only under that ceiling page (plane-2 high byte).
struct MapAmbient_t {
    int soundnum;
    int ceilingtex;
};
constexpr int NUMAMBIENTMAPS = 60;
constexpr int MAXAMBIENTS = 10;
extern const MapAmbient_t mapAmbients[NUMAMBIENTMAPS][MAXAMBIENTS];

// Builds the red and white palette-shift tables from gamepal.
void InitRedShifts();
void ClearPaletteShifts();
void UpdatePaletteShifts();
void FinishPaletteShifts();
// The flashes of a pickup and of damage to the player.
void StartBonusFlash();
void StartDamageFlash(int damage);
// Level music and the background noise of the player's surroundings.
void StartMusic();
// Stops the level music; returns its position for ContinueMusic.
int StopMusic();
void ContinueMusic(int offs);
void PL_BackgroundNoise();
