// Sound manager, AdLib effects and the music player.
//
// The music hook is a hot path on the audio thread: it allocates nothing.
#include "engine/qe_sd.h"

#include <SDL.h>
#include <algorithm>
#include <cstdio>

#include "engine/fmopl.h"
#include "engine/qe_ca_audio.h"
#include "engine/qe_clock.h"
#include "engine/qe_rnd.h"
#include "engine/tq_params.h"
#include "engine/tq_quit.h"
#include "render/tq_draw.h"

SDMode SoundMode = sdm_Off;
SMMode MusicMode = smm_Off;
boolean AdLibPresent = false, SoundBlasterPresent = false;
boolean SD_Started = false;
word SoundNumber = 0, SoundPriority = 0;

byte* alSound = nullptr;
uint32_t alLengthLeft = 0;
byte alBlock = 0;
byte* pcSound = nullptr;
Instrument alZeroInst = {};
bool slowMode = false;

int samplesPerMusicTick = 63;
uint32_t alTimeCount = 0;

namespace {

constexpr int kOplClock = 3579545;

// Register 0xB0 is channel 0's key-on and block: the effect channel.
constexpr int alFreqL = 0xA0, alFreqH = 0xB0, alEffects = 0xBD, alFeedCon = 0xC0;

class EmulatorSynth : public sdseam::Synth {
public:
    void write(int reg, int value) override { YM3812Write(0, reg, value); }
    void render(int16_t* stereo, int frames) override { YM3812UpdateOne(0, stereo, frames); }
};

EmulatorSynth emulator;
sdseam::Synth* synth = &emulator;

// First effect chunk of the current mode.
int soundTableStart = STARTADLIBSOUNDS;
// Set by SDL_ALPlaySound: the hook takes the effect up anew even when the
// same record is played again before it took the last one.
bool alSoundNew = false;

// Song state (see the music player below).
byte* sqHack = nullptr;
byte* sqHackPtr = nullptr;
int32_t sqHackSeqLen = 0;
int32_t sqHackLen = 0;
uint32_t sqHackTime = 0;
bool sqActive = false;

// Hook state: the audio thread's own.
int numreadysamples = 0;
int soundTimeCounter = 5;
byte* curAlSound = nullptr;
byte* curAlSoundPtr = nullptr;
uint32_t curAlLengthLeft = 0;

// Holds the mixer's audio lock on the main thread; nested holds take it once.
class AudioLock {
public:
    AudioLock()
    {
        if (depth++ == 0)
            SDL_LockAudio();
    }
    ~AudioLock()
    {
        if (depth > 0 && --depth == 0)
            SDL_UnlockAudio();
    }
    // A Quit raised under the lock shuts sound down, which waits for the
    // audio thread: let go first so that thread can finish.
    static void ReleaseAll()
    {
        if (depth > 0) {
            depth = 0;
            SDL_UnlockAudio();
        }
    }
    AudioLock(const AudioLock&) = delete;
    AudioLock& operator=(const AudioLock&) = delete;

private:
    static inline int depth = 0;
};

void alOut(int reg, int value) { synth->write(reg, value); }

void DebugShow(const char* format, const char* a, const char* b = nullptr)
{
    char text[160];
    if (b)
        std::snprintf(text, sizeof text, format, a, b);
    else
        std::snprintf(text, sizeof text, format, a);
    SD_ShowDebugText(text);
}

} // namespace

namespace sdseam {
void SetSynth(Synth* s) { synth = s ? s : &emulator; }

void ResetHook()
{
    numreadysamples = 0;
    soundTimeCounter = 5;
    curAlSound = curAlSoundPtr = nullptr;
    curAlLengthLeft = 0;
}
} // namespace sdseam

bool SD_NoSamples() { return param_nosound || !SD_Started; }

int SD_SamplesPerMusicTick(int rate) { return std::max(1, rate / 700); }

// ---- Device steps ----

void SDL_AlSetFXInst(Instrument* inst)
{
    AudioLock lock;
    // Modulator at offset 0, carrier at offset 3 of channel 0.
    alOut(0x20, inst->mChar);
    alOut(0x40, inst->mScale);
    alOut(0x60, inst->mAttack);
    alOut(0x80, inst->mSus);
    alOut(0xE0, inst->mWave);
    alOut(0x23, inst->cChar);
    alOut(0x43, inst->cScale);
    alOut(0x63, inst->cAttack);
    alOut(0x83, inst->cSus);
    alOut(0xE3, inst->cWave);
    alOut(alFeedCon, 0);
}

void SDL_ALStopSound()
{
    AudioLock lock;
    alSound = nullptr;
    alOut(alFreqH, 0);
}

void SDL_ALPlaySound(AdLibSound* sound)
{
    if (!sound->inst.mSus && !sound->inst.cSus)
        Quit("SDL_ALPlaySound() - Bad instrument");
    AudioLock lock;
    SDL_ALStopSound();
    alLengthLeft = sound->common.length;
    alBlock = static_cast<byte>(0x20 + ((sound->block & 7) << 2));
    SDL_AlSetFXInst(&sound->inst);
    // Last, so the hook takes up the new length together with the pointer.
    alSound = sound->data();
    alSoundNew = true;
}

void SDL_ALReleaseSound(AdLibSound* sound)
{
    AudioLock lock;
    // The hook takes its pointer afresh from alSound before each step, so
    // clearing alSound here is enough.
    if (!alSound || alSound != sound->data())
        return;
    SDL_ALStopSound();
    SDL_SoundFinished();
}

void SDL_StartAL()
{
    AudioLock lock;
    alOut(alEffects, 0);
    SDL_AlSetFXInst(&alZeroInst);
}

void SDL_ShutAL()
{
    AudioLock lock;
    alSound = nullptr;
    alOut(alEffects, 0);
    alOut(alFreqH, 0);
    SDL_AlSetFXInst(&alZeroInst);
}

void SDL_ShutDevice()
{
    if (SoundMode == sdm_AdLib)
        SDL_ShutAL();
    SoundMode = sdm_Off;
}

void SDL_StartDevice()
{
    if (SoundMode == sdm_AdLib)
        SDL_StartAL();
    AudioLock lock;
    SoundNumber = 0;
    SoundPriority = 0;
}

void SDL_SoundFinished()
{
    AudioLock lock;
    SoundNumber = 0;
    SoundPriority = 0;
}

// ---- Start-up and modes ----

void SD_Startup()
{
    if (SD_Started || param_nosound)
        return;
    if (Mix_OpenAudio(param_samplerate, AUDIO_S16LSB, 2, param_audiobuffer)) {
        std::printf("Unable to open audio: %s\n", Mix_GetError());
        return;
    }
    Mix_ReserveChannels(3);
    Mix_GroupChannels(3, 7, 1);

    // The device may have opened at another rate than asked; pitch and tempo follow it.
    int rate = param_samplerate;
    Uint16 format;
    int channels;
    if (!Mix_QuerySpec(&rate, &format, &channels) || rate <= 0)
        rate = param_samplerate;
    {
        AudioLock lock;
        sdseam::ResetHook();
        samplesPerMusicTick = SD_SamplesPerMusicTick(rate);
        if (YM3812Init(1, kOplClock, rate))
            std::printf("Unable to create virtual OPL!!\n");
        for (int i = 1; i < 0xF6; ++i)
            alOut(i, 0);
        alOut(1, 0x20);  // waveform selection on
    }
    Mix_HookMusic(SDL_IMFMusicPlayer, nullptr);
    Mix_ChannelFinished(SD_ChannelFinished);
    AdLibPresent = SoundBlasterPresent = true;
    alTimeCount = 0;

    SD_SetSoundMode(sdm_Off);
    SD_SetMusicMode(smm_Off);
    SDL_SetupDigi();
    SD_Started = true;
}

void SD_Shutdown()
{
    AudioLock::ReleaseAll();
    if (!SD_Started)
        return;
    SD_MusicOff();
    SD_StopSound();
    SDL_ShutdownDigi();
    // The hook must not render into a synthesiser that is gone.
    Mix_HookMusic(nullptr, nullptr);
    Mix_CloseAudio();
    YM3812Shutdown();
    AdLibPresent = SoundBlasterPresent = false;
    SD_Started = false;
}

boolean SD_SetSoundMode(SDMode mode)
{
    SD_StopSound();
    if (mode == sdm_AdLib && !AdLibPresent)
        mode = sdm_PC;
    boolean result;
    switch (mode) {
    case sdm_Off:
        soundTableStart = STARTADLIBSOUNDS;
        result = true;
        break;
    case sdm_PC:
        soundTableStart = STARTPCSOUNDS;
        result = true;
        break;
    case sdm_AdLib:
        soundTableStart = STARTADLIBSOUNDS;
        result = AdLibPresent;
        break;
    default:
        Quit("SD_SetSoundMode: Invalid sound mode %i", static_cast<int>(mode));
    }
    if (result && mode != SoundMode) {
        SDL_ShutDevice();
        SoundMode = mode;
        SDL_StartDevice();
    }
    return result;
}

boolean SD_SetMusicMode(SMMode mode)
{
    SD_FadeOutMusic();
    while (SD_MusicPlaying())
        Clock_Delay(5);
    boolean result = false;
    switch (mode) {
    case smm_Off:
        result = true;
        break;
    case smm_AdLib:
        result = AdLibPresent;
        break;
    }
    if (result)
        MusicMode = mode;
    return result;
}

// ---- Effects ----

int SD_PlaySound(soundnames sound)
{
    VX_ASSERT(sound >= -1 && sound < LASTSOUND);
    if (param_nosound) {
        if (param_debugmode && sound != -1 && sound != HITWALLSND)
            DebugShow("Playing: %s\n", SD_SoundName(sound));
        return 0;
    }
    int left = LeftPosition, right = RightPosition, dist = ChannelDist;
    LeftPosition = RightPosition = ChannelDist = 0;

    if (sound == -1 || sound == HITWALLSND || (DigiMode == sds_Off && SoundMode == sdm_Off))
        return 0;

    // Effects above 80 have no chunk: a record of no notes. So have effects
    // played before their chunks were first cached with sound off.
    static SoundCommon noNotes;
    noNotes = {0, 0};
    SoundCommon* record = &noNotes;
    if (sound < NUMSOUNDS) {
        byte* chunk = audiosegs ? audiosegs[soundTableStart + sound] : nullptr;
        if (chunk)
            record = reinterpret_cast<SoundCommon*>(chunk);
        else if (SoundMode != sdm_Off)
            Quit("SD_PlaySound() - Uncached sound");
    }

    int digi = DigiMap[sound];
    if (digi != -1) {
        soundnames alternatives[5];
        int k = SD_GetRandomSoundsForDigi(digi, alternatives, 5);
        if (k > 0)
            return SD_PlaySound(alternatives[US_RndT() * k / 256]);
    }
    if (DigiMode != sds_Off && digi != -1 && (record->length == 0 || SoundChunks[digi])) {
        if (DigiMode == sds_PC && SoundMode == sdm_PC)
            return 0;
        int r = SD_PlayDigitized(static_cast<word>(digi), left, right, dist) + 1;
        if (param_debugmode)
            DebugShow("%s sound: %s\n", r ? "Playing" : "Missing", SD_SoundName(sound));
        return r;
    }
    if (param_debugmode)
        DebugShow("Playing sound: %s\n", SD_SoundName(sound));

    // Under the lock: the hook clears the priority when an effect ends.
    AudioLock lock;
    if (SoundMode == sdm_Off || record->length == 0 || record->priority < SoundPriority)
        return 0;
    if (SoundMode == sdm_AdLib)
        SDL_ALPlaySound(reinterpret_cast<AdLibSound*>(record));
    SoundNumber = static_cast<word>(sound);
    SoundPriority = record->priority;
    return 0;
}

void SD_StopSound()
{
    if (DigiPlaying)
        SD_StopDigitized();
    if (SoundMode == sdm_AdLib)
        SDL_ALStopSound();
    SDL_SoundFinished();
}

word SD_SoundPlaying()
{
    AudioLock lock;
    bool playing = SoundMode == sdm_AdLib ? alSound != nullptr : SoundMode == sdm_PC ? pcSound != nullptr : false;
    return playing ? SoundNumber : 0;
}

void SD_WaitSoundDone()
{
    while (SD_SoundPlaying())
        Clock_Delay(5);
}

void SD_SetSlowEffect(bool on) { slowMode = on; }

void SD_ShowDebugText(const char* text) { GetMessage(text, MSG_LAST, false, MsgQId::normal); }

// ---- Music ----

namespace {

// Caches a song chunk and finds its entries: a non-zero first word is the
// song's length in bytes (clamped to the chunk), else the whole chunk is entries.
void SongExtent(int chunk, byte*& start, int32_t& length)
{
    int32_t size = CA_CacheAudioChunk(chunk);
    byte* p = audiosegs[chunk];
    int32_t len = size >= 2 ? (p[0] | p[1] << 8) : 0;
    if (len) {
        start = p + 2;
        length = std::min(len, size - 2);
    } else {
        start = p;
        length = size;
    }
    length &= ~3;  // whole entries only
}

// Under the audio lock: the song from `offset` bytes on, times at 0.
void SetSong(byte* start, int32_t length, int32_t offset)
{
    sqHack = start;
    sqHackSeqLen = length;
    sqHackPtr = start + offset;
    sqHackLen = length - offset;
    sqHackTime = 0;
    alTimeCount = 0;
}

} // namespace

void SD_MusicOn()
{
    AudioLock lock;
    sqActive = true;
}

int SD_MusicOff()
{
    AudioLock lock;
    sqActive = false;
    if (MusicMode == smm_AdLib) {
        alOut(alEffects, 0);
        for (int i = 1; i <= 10; ++i)
            alOut(alFreqH + i, 0);
    }
    return static_cast<int>(sqHackPtr - sqHack) / 2;
}

namespace {

// Stops the music; in smm_AdLib starts the song of `chunk`, resumed at
// `startoffs` words when `resume` is set.
void PlaySong(int chunk, int startoffs, bool resume)
{
    SD_MusicOff();
    if (MusicMode != smm_AdLib)
        return;
    byte* start;
    int32_t length;
    SongExtent(chunk, start, length);
    if (resume && (startoffs < 0 || startoffs * 2 >= length))
        Quit("SD_StartMusic: Illegal startoffs provided!");
    int32_t offset = resume ? (startoffs * 2) & ~3 : 0;  // an entry's start
    AudioLock lock;
    // Replay the register state up to the position without sounding a note.
    for (int32_t i = 0; i < offset; i += 4) {
        int reg = start[i], value = start[i + 1];
        if (reg >= 0xB1 && reg <= 0xB8)
            value &= ~0x20;
        else if (reg == alEffects)
            value &= 0xE0;
        alOut(reg, value);
    }
    SetSong(start, length, offset);
    sqActive = true;
}

} // namespace

void SD_StartMusic(int chunk) { PlaySong(chunk, 0, false); }

void SD_ContinueMusic(int chunk, int startoffs) { PlaySong(chunk, startoffs, true); }

boolean SD_MusicPlaying()
{
    AudioLock lock;
    return MusicMode == smm_AdLib ? sqActive : false;
}

void SD_FadeOutMusic()
{
    if (MusicMode == smm_AdLib)
        SD_MusicOff();
}

namespace {

// One 1/700 s tick: the effect every fifth tick, then the song's due writes.
void MusicTick()
{
    if (--soundTimeCounter == 0) {
        soundTimeCounter = 5;
        if (alSoundNew || alSound != curAlSound) {
            curAlSound = curAlSoundPtr = alSound;
            curAlLengthLeft = alLengthLeft;
            alSoundNew = false;
        }
        if (curAlSound) {
            if (curAlLengthLeft && *curAlSoundPtr) {
                alOut(alFreqL, *curAlSoundPtr);
                alOut(alFreqH, alBlock);
            } else {
                alOut(alFreqH, 0);
            }
            ++curAlSoundPtr;
            if (curAlLengthLeft <= 1) {
                curAlSound = curAlSoundPtr = alSound = nullptr;
                curAlLengthLeft = 0;
                SoundNumber = 0;
                SoundPriority = 0;
                alOut(alFreqH, 0);
            } else {
                --curAlLengthLeft;
            }
        }
    }
    if (sqActive) {
        while (sqHackLen > 0 && sqHackTime <= alTimeCount) {
            int reg = sqHackPtr[0], value = sqHackPtr[1];
            uint32_t delay = sqHackPtr[2] | sqHackPtr[3] << 8;
            alOut(reg, value);
            sqHackTime = alTimeCount + delay;
            sqHackPtr += 4;
            sqHackLen -= 4;
        }
        ++alTimeCount;
        if (sqHackLen <= 0) {
            sqHackPtr = sqHack;
            sqHackLen = sqHackSeqLen;
            sqHackTime = 0;
            alTimeCount = 0;
        }
    }
}

} // namespace

void SDL_IMFMusicPlayer(void*, unsigned char* stream, int len)
{
    auto* out = reinterpret_cast<int16_t*>(stream);
    int frames = len / 4;
    for (;;) {
        if (numreadysamples) {
            if (numreadysamples >= frames)
                break;
            synth->render(out, numreadysamples);
            out += numreadysamples * 2;
            frames -= numreadysamples;
        }
        MusicTick();
        numreadysamples = samplesPerMusicTick;
    }
    synth->render(out, frames);
    numreadysamples -= frames;
}
