// Shared by the digitised-sound tests: the mixer open under the dummy driver
// with its audio thread paused (nothing ends unless a test lets it run),
// digitised sound on, and silent test samples handed to chosen sounds.
#pragma once

#include <SDL.h>
#include <vector>

#include "engine/qe_sd.h"
#include "tests/audio_fixture.h"

namespace digitest {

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

private:
    audiotest::Recorder rec;
    std::vector<Uint8> silence = std::vector<Uint8>(4 * 4410);
};

} // namespace digitest
