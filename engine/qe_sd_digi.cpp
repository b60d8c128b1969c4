// Digitised sound: samples prepared once at start-up, channels, position.
//
// Playing a sound is only a channel choice and a mixer call; all conversion
// happens in SD_PrepareSound. SD_ChannelFinished runs on the audio thread.
#include "engine/qe_sd_digi.h"

#include <SDL.h>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "engine/qe_pm.h"
#include "engine/qe_sd.h"
#include "engine/tq_params.h"
#include "engine/tq_quit.h"

SDSMode DigiMode = sds_Off;
boolean DigiPlaying = false;
// The count is fixed; set before set-up too, so that a digitised mode chosen
// without a mixer finds no sample instead of a "bad sound number".
word NumDigi = LASTDIGISOUND;
int DigiMap[LASTSOUND];
int DigiChannel[LASTDIGISOUND];
bool DigiLooped[LASTDIGISOUND];
int DigiTileDist[LASTDIGISOUND];
soundnames DigiRandomSnds[LASTDIGISOUND][5];
Mix_Chunk* SoundChunks[LASTDIGISOUND];
byte* SoundBuffers[LASTDIGISOUND];
DigiInfo* DigiList = nullptr;
channelSoundPos_t channelSoundPos[NUMMIXCHANNELS];
int LeftPosition = 0, RightPosition = 0, ChannelDist = 0;

namespace {

// Sounds 0..54 may come from the page file; the rest only from files.
constexpr int kLastPageSound = 54;
constexpr int kPageSampleRate = 7042;
constexpr int kSharedGroup = 1;

// DigiList records filled from the information page; the rest are empty.
int digiListCount = 0;

sddigiseam::Panning lastPanning[NUMMIXCHANNELS];

void ClearMaps()
{
    std::fill(std::begin(DigiMap), std::end(DigiMap), -1);
    std::fill(std::begin(DigiChannel), std::end(DigiChannel), -1);
    std::fill(std::begin(DigiLooped), std::end(DigiLooped), false);
}

// Before set-up no effect has a digitised sound.
[[maybe_unused]] const bool mapsCleared = [] {
    ClearMaps();
    return true;
}();

uint16_t Get16(const byte* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }

void Put16(byte*& p, uint32_t v)
{
    *p++ = static_cast<byte>(v);
    *p++ = static_cast<byte>(v >> 8);
}

void Put32(byte*& p, uint32_t v)
{
    Put16(p, v & 0xFFFF);
    Put16(p, v >> 16);
}

void PutTag(byte*& p, const char* tag)
{
    std::memcpy(p, tag, 4);
    p += 4;
}

uint32_t OutputSamples(uint32_t n, int rate)
{
    return static_cast<uint32_t>(static_cast<double>(n) * rate / kPageSampleRate);
}

void FreeSamples()
{
    if (SD_Started)
        Mix_HaltChannel(-1);
    for (int i = 0; i < LASTDIGISOUND; ++i) {
        if (SoundChunks[i])
            Mix_FreeChunk(SoundChunks[i]);
        std::free(SoundBuffers[i]);
        SoundChunks[i] = nullptr;
        SoundBuffers[i] = nullptr;
    }
}

uint32_t Get32(const byte* p) { return Get16(p) | static_cast<uint32_t>(Get16(p + 2)) << 16; }

// The mixer's converter runs past its filter table, or its stack, on a wave
// whose format claims no channels or an absurd rate, and its loader asks for
// as much memory as a chunk claims: such a file, or one whose chunks claim
// more than it holds, is skipped, as one that does not load is. Files other
// than waves are left to the mixer.
bool WaveFormatUsable(const std::string& path)
{
    FILE* file = std::fopen(path.c_str(), "rb");
    if (!file)
        return true;  // the mixer finds it missing
    byte head[12];
    bool usable = true;
    if (std::fread(head, 1, sizeof head, file) == sizeof head && !std::memcmp(head, "RIFF", 4) &&
        !std::memcmp(head + 8, "WAVE", 4)) {
        std::fseek(file, 0, SEEK_END);
        const long length = std::ftell(file);
        long at = sizeof head;
        int channels = -1;
        uint32_t rate = 0;
        bool fits = true, format = false;
        // Every chunk up to the samples, the samples' own included.
        byte chunk[8];
        while (at + 8 <= length && std::fseek(file, at, SEEK_SET) == 0 &&
               std::fread(chunk, 1, sizeof chunk, file) == sizeof chunk) {
            const uint32_t size = Get32(chunk + 4);
            if (size > static_cast<unsigned long>(length - at - 8)) {
                fits = false;
                break;
            }
            if (!std::memcmp(chunk, "fmt ", 4) && !format) {
                byte fmt[8];
                format = size >= 16 && std::fread(fmt, 1, sizeof fmt, file) == sizeof fmt;
                if (format) {
                    channels = Get16(fmt + 2);
                    rate = Get32(fmt + 4);
                }
            }
            if (!std::memcmp(chunk, "data", 4))
                break;
            at += 8 + static_cast<long>(size) + (size & 1);
        }
        usable = fits && format && (channels == 1 || channels == 2) && rate >= 4000 && rate <= 192000;
        if (!fits)
            std::printf("%s: damaged sound file (a chunk claims more than the file holds): not used\n",
                        path.c_str());
        else if (!format)
            std::printf("%s: damaged sound file (no format): not used\n", path.c_str());
        else if (!usable)
            std::printf("%s: damaged sound file (%i channels, %u Hz): not used\n", path.c_str(), channels, rate);
    }
    std::fclose(file);
    return usable;
}

Mix_Chunk* LoadSampleFile(const std::string& path)
{
    if (!WaveFormatUsable(path))
        return nullptr;
    SDL_RWops* rw = SDL_RWFromFile(path.c_str(), "rb");
    return rw ? Mix_LoadWAV_RW(rw, 1) : nullptr;
}

} // namespace

namespace sddigiseam {
Panning LastPanning(int channel)
{
    VX_ASSERT(channel >= 0 && channel < NUMMIXCHANNELS);
    return lastPanning[channel];
}
} // namespace sddigiseam

// ---- Set-up ----

void SDL_SetupDigi()
{
    FreeSamples();
    std::free(DigiList);
    DigiList = static_cast<DigiInfo*>(std::calloc(LASTDIGISOUND, sizeof(DigiInfo)));
    CHECKMALLOCRESULT(DigiList);
    digiListCount = 0;

    // Without a page file there are no page-file samples, only files.
    if (ChunksInFile > 0) {
        const int infoPage = ChunksInFile - 1;
        const byte* info = PM_GetPage(infoPage);
        const int n = static_cast<int>((PM_GetPageSize(infoPage) & 0xFFFF) / 4);
        int i = 0;
        for (; i < n && i < LASTDIGISOUND; ++i) {
            uint32_t startpage = Get16(info + 4 * i);
            if (startpage >= static_cast<uint32_t>(infoPage))
                break;
            int end = infoPage;
            if (i < n - 1) {
                int s = Get16(info + 4 * (i + 1));
                if (s != 0 && PMSoundStart + s <= infoPage)
                    end = PMSoundStart + s;
            }
            uint32_t size = 0;
            for (int page = PMSoundStart + static_cast<int>(startpage); page < end; ++page)
                size += PM_GetPageSize(page);
            if (end == infoPage && PMSoundInfoPagePadded && size > 0)
                --size;  // the pad byte before the information page
            // The page stores only the low 16 bits; the pages give the rest.
            uint32_t stored = Get16(info + 4 * i + 2);
            if (size >= 0x10000 && (size & 0xFFFF) < stored)
                size -= 0x10000;
            DigiList[i] = {startpage, (size & ~0xFFFFu) | stored};
        }
        digiListCount = i;
    }
    NumDigi = LASTDIGISOUND;
    ClearMaps();
}

void SDL_ShutdownDigi()
{
    FreeSamples();
    std::free(DigiList);
    DigiList = nullptr;
    digiListCount = 0;
    for (channelSoundPos_t& pos : channelSoundPos)
        pos.valid = 0;
}

void InitDigiMap()
{
    for (const DigiMapEntry_t* row = brakdigimap; row->snd != LASTSOUND; ++row) {
        DigiMap[row->snd] = row->digi;
        DigiChannel[row->digi] = row->channel;
        DigiLooped[row->digi] = row->looped;
        DigiTileDist[row->digi] = row->tileDist;
        std::copy(std::begin(row->randomSnds), std::end(row->randomSnds), DigiRandomSnds[row->digi]);
        SD_PrepareSound(row->digi, row->extFileName);
    }
}

uint32_t SD_WaveImageSize(uint32_t n, int rate) { return 44 + 2 * OutputSamples(n, rate); }

void SD_BuildWaveImage(const byte* source, uint32_t n, int rate, byte* image)
{
    const uint32_t m = OutputSamples(n, rate);
    byte* p = image;
    PutTag(p, "RIFF");
    Put32(p, 36 + 2 * m);
    PutTag(p, "WAVE");
    PutTag(p, "fmt ");
    Put32(p, 16);
    Put16(p, 1);  // PCM
    Put16(p, 1);  // mono
    Put32(p, static_cast<uint32_t>(rate));
    Put32(p, 2 * static_cast<uint32_t>(rate));
    Put16(p, 2);
    Put16(p, 16);
    PutTag(p, "data");
    Put32(p, 2 * m);
    for (uint32_t i = 0; i < m; ++i) {
        float x = static_cast<float>(n) * static_cast<float>(i) / static_cast<float>(m);
        Put16(p, static_cast<uint16_t>(GetSample(x, source, static_cast<int>(n))));
    }
}

int16_t GetSample(float csample, const byte* samples, int size)
{
    // NOTE: a position rounded up to `size` reads the last sample, never past it.
    int k = std::clamp(static_cast<int>(csample), 0, size - 1);
    float f = csample - static_cast<float>(k);
    int s0 = k - 1 >= 0 ? samples[k - 1] - 128 : 0;
    int s1 = samples[k] - 128;
    int s2 = k + 1 < size ? samples[k + 1] - 128 : 0;
    float v = s0 * f * (f - 1) / 2 - (f * f - 1) * s1 + (f + 1) * s2 * f / 2;
    int out = static_cast<int>(v * 256);
    return static_cast<int16_t>(std::clamp(out, -32768, 32767));
}

void SD_PrepareSound(int which, const char* extFileName)
{
    // No mixer is treated like --nosound: a machine without sound still plays.
    if (SD_NoSamples())
        return;
    if (!DigiList)
        Quit("SD_PrepareSound(%i): DigiList not initialized!\n", which);
    VX_ASSERT(which >= 0 && which < LASTDIGISOUND);

    if (extFileName) {
        // Formed without a length limit, so a long sound directory still finds its files.
        const std::string dir = sounddir[0] ? sounddir : "sounds";
        for (const char* ext : {"wav", "ogg"})
            if (!SoundChunks[which])
                SoundChunks[which] = LoadSampleFile(dir + "/" + extFileName + "." + ext);
    }
    if (which > kLastPageSound || SoundChunks[which])
        return;
    // Records the information page did not list hold no sample.
    if (which >= digiListCount || DigiList[which].length == 0)
        return;

    const uint32_t n = DigiList[which].length;
    const byte* source = PM_GetSound(static_cast<int>(DigiList[which].startpage));
    if (n >= static_cast<uint32_t>(PM_GetEnd() - source))
        Quit("SD_PrepareSound(%i): Sound reaches out of page file!\n", which);

    // A length no page file can hold would overflow the image's size fields.
    if (static_cast<double>(n) * param_samplerate / kPageSampleRate > (INT32_MAX - 44) / 2)
        Quit("Unable to allocate wave buffer for sound %i!\n", which);
    const uint32_t size = SD_WaveImageSize(n, param_samplerate);
    byte* image = static_cast<byte*>(std::malloc(size));
    if (!image)
        Quit("Unable to allocate wave buffer for sound %i!\n", which);
    SD_BuildWaveImage(source, n, param_samplerate, image);
    SoundBuffers[which] = image;
    SoundChunks[which] = Mix_LoadWAV_RW(SDL_RWFromMem(image, static_cast<int>(size)), 1);
}

// ---- Channels and position ----

int SD_GetChannelForDigi(int which)
{
    if (DigiChannel[which] != -1)
        return DigiChannel[which];
    // NOTE: the mixer's group queries read freed memory once it is closed.
    if (SD_NoSamples())
        return -1;
    int channel = Mix_GroupAvailable(kSharedGroup);
    if (channel == -1)
        channel = Mix_GroupOldest(kSharedGroup);
    if (channel == -1)
        channel = Mix_GroupAvailable(kSharedGroup);
    return channel;
}

void SD_ClampPosition(int& leftpos, int& rightpos, int& distance)
{
    leftpos = std::clamp(leftpos, 0, 15);
    rightpos = std::clamp(rightpos, 0, 15);
    if (leftpos == 15 && rightpos == 15)
        leftpos = rightpos = 14;  // the faintest legal position
    distance = std::clamp(distance, 0, 255);
}

void SD_SetPosition(int channel, int leftpos, int rightpos, int distance)
{
    if (leftpos < 0 || leftpos > 15 || rightpos < 0 || rightpos > 15 || (leftpos == 15 && rightpos == 15))
        Quit("SD_SetPosition: Illegal position");
    if (DigiMode != sds_SoundBlaster)
        return;
    VX_ASSERT(channel >= 0 && channel < NUMMIXCHANNELS);
    sddigiseam::Panning pan{255 - 16 * leftpos, 255 - 16 * rightpos, distance & 0xFF};
    lastPanning[channel] = pan;
    if (SD_NoSamples())
        return;
    Mix_SetPanning(channel, static_cast<Uint8>(pan.left), static_cast<Uint8>(pan.right));
    Mix_SetDistance(channel, static_cast<Uint8>(pan.distance));
}

void SD_PositionSound(int leftvol, int rightvol, int distance)
{
    SD_ClampPosition(leftvol, rightvol, distance);
    LeftPosition = leftvol;
    RightPosition = rightvol;
    ChannelDist = distance;
}

int SD_PlayDigitized(word which, int leftpos, int rightpos, int distance)
{
    if (DigiMode == sds_Off)
        return 0;
    if (which >= NumDigi)
        Quit("SD_PlayDigitized: bad sound number %i", which);
    int channel = SD_GetChannelForDigi(which);
    // No channel to be had: the sound is not played (and no position is set
    // on the mixer's whole output, which channel -1 would mean).
    if (channel < 0)
        return -1;
    SD_ClampPosition(leftpos, rightpos, distance);
    if (!SoundChunks[which] || SD_NoSamples()) {
        SD_SetPosition(channel, leftpos, rightpos, distance);
        return -1;
    }
    DigiPlaying = true;
    // Starting on a busy channel halts it first, and the halt drops its
    // panning: the position goes on after the start, under the audio lock so
    // that no block is mixed between the two.
    SDL_LockAudio();
    const int started = Mix_PlayChannel(channel, SoundChunks[which], DigiLooped[which] ? -1 : 0);
    if (started != -1)
        SD_SetPosition(channel, leftpos, rightpos, distance);
    SDL_UnlockAudio();
    if (started == -1) {
        std::printf("Unable to play sound: %s\n", Mix_GetError());
        return -1;
    }
    return channel;
}

int SD_SoundTileDist(soundnames sound)
{
    if (sound < 0 || sound >= LASTSOUND || DigiMap[sound] == -1)
        return 0;
    return DigiTileDist[DigiMap[sound]];
}

int SD_GetRandomSoundsForDigi(int which, soundnames* snds, int maxSnds)
{
    if (which < 0 || which >= NumDigi)
        return 0;
    int count = 0;
    while (count < maxSnds && count < 5 && DigiRandomSnds[which][count] != 0) {
        snds[count] = DigiRandomSnds[which][count];
        ++count;
    }
    return count;
}

void SD_StopDigitized()
{
    DigiPlaying = false;
    if (DigiMode == sds_PC && SoundMode == sdm_PC)
        SDL_SoundFinished();
    if (DigiMode == sds_SoundBlaster && SD_Started)
        Mix_HaltChannel(-1);
}

int SD_ChannelPlaying(int channel) { return SD_NoSamples() ? 0 : Mix_Playing(channel); }

void SD_StopChannel(int channel)
{
    // A channel number from a damaged saved game names no channel: nothing to stop.
    if (channel < 0 || channel >= NUMMIXCHANNELS)
        return;
    if (!SD_NoSamples())
        Mix_HaltChannel(channel);
    channelSoundPos[channel].valid = 0;
}

void SD_ChannelFinished(int channel)
{
    if (channel >= 0 && channel < NUMMIXCHANNELS)
        channelSoundPos[channel].valid = 0;
}

void SD_SetDigiDevice(SDSMode mode)
{
    if (mode == DigiMode)
        return;
    SD_StopDigitized();
    if (mode == sds_SoundBlaster && !SoundBlasterPresent)
        return;
    DigiMode = mode;
}
