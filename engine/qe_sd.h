// Sound manager: the sound modes, AdLib effects on channel 0 of the FM
// synthesiser, the music player (the mixer's music hook) and start-up.
//
// Threads: the music hook runs on the audio thread. Everything the main
// thread does to the synthesiser or to the effect and song state happens
// under the mixer's audio lock, so the hook never sees half a change.
#pragma once

#include <SDL_mixer.h>
#include <cstdint>

#include "engine/audiosnd.h"
#include "engine/qe_sd_digi.h"
#include "engine/tq_types.h"

enum SDMode { sdm_Off, sdm_PC, sdm_AdLib };
enum SMMode { smm_Off, smm_AdLib };

#pragma pack(push, 1)
// Kept: the audio file stores effects in this packed layout, and the cache
// holds them in it.
struct SoundCommon {
    uint32_t length;    // note steps (AdLib) or bytes (PC speaker)
    uint16_t priority;
};

struct Instrument {
    byte mChar, cChar, mScale, cScale, mAttack, cAttack, mSus, cSus, mWave, cWave;
    byte nConn, voice, mode;  // not used
    byte unused[3];
};

struct AdLibSound {
    SoundCommon common;
    Instrument inst;
    byte block;
    // `common.length` note bytes follow the record.
    byte* data() { return reinterpret_cast<byte*>(this) + sizeof(AdLibSound); }
};
#pragma pack(pop)
static_assert(sizeof(Instrument) == 16 && sizeof(AdLibSound) == 23, "packed as the audio file stores it");

// The modes, saved in the configuration file; all start off.
extern SDMode SoundMode;
extern SMMode MusicMode;
// The FM synthesiser and the digitised output are there (the mixer opened).
extern boolean AdLibPresent, SoundBlasterPresent;
// The mixer was opened and the sound manager set up.
extern boolean SD_Started;
// The effect playing as an AdLib or PC effect (0 none) and its priority.
extern word SoundNumber, SoundPriority;

// Effect state shared with the music hook (written under the audio lock).
extern byte* alSound;          // note bytes of the effect that plays, null none
extern uint32_t alLengthLeft;  // its length
extern byte alBlock;           // 0x20 (key on) + (block & 7) x 4, for register 0xB0
extern byte* pcSound;          // never set: there is no PC-speaker output
extern Instrument alZeroInst;
extern bool slowMode;

void SD_Startup();
void SD_Shutdown();
boolean SD_SetSoundMode(SDMode mode);
boolean SD_SetMusicMode(SMMode mode);
// Channel + 1 when a digitised sound started, else 0.
int SD_PlaySound(soundnames sound);
void SD_StopSound();
void SDL_SoundFinished();
word SD_SoundPlaying();
void SD_WaitSoundDone();
void SD_SetSlowEffect(bool on);
// True when samples cannot play: --nosound, or the mixer did not open.
// The digitised-sound routines treat both alike, so a machine without sound still plays.
bool SD_NoSamples();

// Device steps.
void SDL_StartDevice();
void SDL_ShutDevice();
void SDL_StartAL();
void SDL_ShutAL();
void SDL_ALStopSound();
void SDL_ALPlaySound(AdLibSound* sound);
// Stops the AdLib effect if it plays from `sound`, whose chunk is about to be
// freed: the hook steps its notes on the audio thread.
void SDL_ALReleaseSound(AdLibSound* sound);
void SDL_AlSetFXInst(Instrument* inst);

// Music player.
extern int samplesPerMusicTick;  // output samples per 1/700 s tick
extern uint32_t alTimeCount;     // the music clock, in ticks
// Samples per music tick at `rate`: rate / 700, at least 1.
int SD_SamplesPerMusicTick(int rate);
void SD_StartMusic(int chunk);
void SD_ContinueMusic(int chunk, int startoffs);
// Stops the song; the position reached in 16-bit words from its start.
int SD_MusicOff();
void SD_MusicOn();
boolean SD_MusicPlaying();
void SD_FadeOutMusic();
// The mixer's music hook: fills `len` bytes of 16-bit stereo.
void SDL_IMFMusicPlayer(void* udata, unsigned char* stream, int len);

namespace sdseam {

// Where register writes go and where samples come from: the emulator in the
// game, a recorder in tests.
class Synth {
public:
    virtual ~Synth() = default;
    virtual void write(int reg, int value) = 0;
    virtual void render(int16_t* stereo, int frames) = 0;
};

// nullptr restores the emulator.
void SetSynth(Synth* synth);
// The hook's own clock and effect stepper back to their start.
void ResetHook();

} // namespace sdseam

// Debug-mode texts: the normal message queue and the sound-name table.
void SD_ShowDebugText(const char* text);
const char* SD_SoundName(int sound);
