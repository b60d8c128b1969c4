// Shared by the digitised-sound tests: the mixer open under the dummy driver
// with its audio thread paused (nothing ends unless a test lets it run),
// digitised sound on, and silent test samples handed to chosen sounds.
#pragma once

#include <SDL.h>
#include <SDL_mixer.h>

#include <deque>
#include <span>
#include <vector>

#include "engine/qe_sd.h"
#include "engine/qe_sd_digi.h"
#include "tests/audio_fixture.h"

namespace digitest {

// The mixer channel playing the sample of `sound`, or -1.
inline int ChannelOf(soundnames sound)
{
    if (DigiMap[sound] < 0)
        return -1;
    for (int c = 0; c < NUMMIXCHANNELS; ++c)
        if (Mix_Playing(c) && Mix_GetChunk(c) == SoundChunks[DigiMap[sound]])
            return c;
    return -1;
}

// Where the sample of `sound` plays as a positional sound following object
// `objId` (its id), on any channel; null when it does not.
inline const channelSoundPos_t* PlayingFor(soundnames sound, int objId)
{
    if (DigiMap[sound] < 0)
        return nullptr;
    for (int c = 0; c < NUMMIXCHANNELS; ++c) {
        const channelSoundPos_t& pos = channelSoundPos[c];
        if (Mix_Playing(c) && Mix_GetChunk(c) == SoundChunks[DigiMap[sound]] && pos.valid && pos.objId == objId)
            return &pos;
    }
    return nullptr;
}

// `sound` plays from (x, y), following object `objId`.
inline bool PlaysAt(soundnames sound, fixed x, fixed y, int objId)
{
    const channelSoundPos_t* pos = PlayingFor(sound, objId);
    return pos && pos->globalsoundx == x && pos->globalsoundy == y;
}

class PausedMixer {
public:
    // False when the mixer did not open.
    bool Start()
    {
        audiotest::ResetSoundState(&rec);
        SD_Startup();
        if (!SD_Started)
            return false;
        InitDigiMap();
        SDL_PauseAudio(1);
        DigiMode = sds_SoundBlaster;
        return true;
    }
    // Start, and a silent sample for each of `sounds` that has one.
    bool StartWith(std::span<const soundnames> sounds)
    {
        if (!Start())
            return false;
        for (soundnames s : sounds)
            if (DigiMap[s] >= 0)
                Give(DigiMap[s]);
        return true;
    }
    void Stop()
    {
        SD_Shutdown();
        sdseam::SetSynth(nullptr);
        DigiMode = sds_Off;
    }
    // A tenth of a second of silence as the sample of digitised sound `digi`.
    Mix_Chunk* Give(int digi)
    {
        SoundChunks[digi] = Mix_QuickLoad_RAW(silence.data(), static_cast<Uint32>(silence.size()));
        return SoundChunks[digi];
    }

    // Half a second (at 44.1 kHz) of a constant `level` on both sides, in the
    // mixer's output format, as the sample of digitised sound `digi`.
    Mix_Chunk* GiveLevel(int digi, Sint16 level)
    {
        std::vector<Sint16>& samples = levels.emplace_back(2 * 22050, level);
        SoundChunks[digi] = Mix_QuickLoad_RAW(reinterpret_cast<Uint8*>(samples.data()),
                                              static_cast<Uint32>(samples.size() * sizeof(Sint16)));
        return SoundChunks[digi];
    }

private:
    audiotest::Recorder rec;
    std::vector<Uint8> silence = std::vector<Uint8>(4 * 4410);
    std::deque<std::vector<Sint16>> levels;  // stable addresses for the chunks
};

} // namespace digitest
