// Shared by the sound tests: a small audio file written for the test, a
// recorder in place of the synthesiser, and the sound state reset.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <cstdio>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

#include "engine/fmopl.h"
#include "engine/qe_ca_audio.h"
#include "engine/qe_sd.h"

namespace audiotest {

using Bytes = std::vector<uint8_t>;

inline void Put16(Bytes& b, unsigned v)
{
    b.push_back(v & 0xFF);
    b.push_back((v >> 8) & 0xFF);
}
inline void Put32(Bytes& b, uint32_t v)
{
    Put16(b, v & 0xFFFF);
    Put16(b, v >> 16);
}

// An AdLib effect chunk; `length` may differ from the notes given.
inline Bytes AdLibChunk(uint32_t length, uint16_t priority, const Instrument& inst, byte block, const Bytes& notes)
{
    Bytes b;
    Put32(b, length);
    Put16(b, priority);
    const byte* p = &inst.mChar;
    b.insert(b.end(), p, p + sizeof(Instrument));
    b.push_back(block);
    b.insert(b.end(), notes.begin(), notes.end());
    return b;
}

inline Instrument TestInst()
{
    Instrument i{};
    i.mChar = 0x21, i.cChar = 0x22, i.mScale = 0x13, i.cScale = 0x04, i.mAttack = 0xF5, i.cAttack = 0xF6;
    i.mSus = 0x37, i.cSus = 0x48, i.mWave = 0x01, i.cWave = 0x02;
    return i;
}

// A song chunk: the length word (`lengthWord`, or the entries' size when
// negative), then the entries.
struct Entry {
    int reg, value, delay;
};
inline Bytes SongChunk(const std::vector<Entry>& entries, int lengthWord = -1)
{
    Bytes body;
    for (const Entry& e : entries) {
        body.push_back(static_cast<uint8_t>(e.reg));
        body.push_back(static_cast<uint8_t>(e.value));
        Put16(body, e.delay);
    }
    Bytes b;
    Put16(b, lengthWord < 0 ? static_cast<unsigned>(body.size()) : static_cast<unsigned>(lengthWord));
    b.insert(b.end(), body.begin(), body.end());
    return b;
}

// Records every register write with the number of frames rendered before it.
class Recorder : public sdseam::Synth {
public:
    struct Write {
        long frame;
        int reg, value;
        bool operator==(const Write&) const = default;
    };
    std::vector<Write> writes;
    long frames = 0;

    void write(int reg, int value) override { writes.push_back({frames, reg, value}); }
    void render(int16_t* stereo, int n) override
    {
        std::fill(stereo, stereo + 2 * n, int16_t{0});
        frames += n;
    }
    std::vector<Write> of(int reg) const
    {
        std::vector<Write> out;
        for (const Write& w : writes)
            if (w.reg == reg)
                out.push_back(w);
        return out;
    }
};

// Passes register writes to the emulator and watches what it renders.
class WatchedEmulator : public sdseam::Synth {
public:
    std::atomic<int> peak{0};
    std::atomic<long> frames{0};
    void write(int reg, int value) override { YM3812Write(0, reg, value); }
    void render(int16_t* stereo, int n) override
    {
        YM3812UpdateOne(0, stereo, n);
        int p = peak;
        for (int i = 0; i < 2 * n; ++i)
            p = std::max(p, std::abs(static_cast<int>(stereo[i])));
        peak = p;
        frames += n;
    }
};

// The sound state as start-up leaves it, with the test's recorder in place.
inline void ResetSoundState(Recorder* recorder)
{
    sdseam::SetSynth(recorder);
    sdseam::ResetHook();
    SoundMode = sdm_Off;
    MusicMode = smm_Off;
    DigiMode = sds_Off;
    AdLibPresent = SoundBlasterPresent = false;
    SoundNumber = SoundPriority = 0;
    alSound = nullptr;
    samplesPerMusicTick = 63;
    oldsoundmode = sdm_Off;
}

// The music player switched on, its writes going to a recorder.
class MusicOn : public testing::Test {
protected:
    Recorder rec;
    void SetUp() override
    {
        ResetSoundState(&rec);
        AdLibPresent = true;
        ASSERT_TRUE(SD_SetMusicMode(smm_AdLib));
    }
    void TearDown() override
    {
        SD_MusicOff();
        sdseam::SetSynth(nullptr);
    }
};

// Writes audiohed/audiot with `chunks` into a fresh directory, makes it the
// working directory and sets the audio file up; undone on destruction.
class AudioDir {
public:
    explicit AudioDir(const std::vector<Bytes>& chunks)
    {
        old = std::filesystem::current_path();
        char tmpl[] = "/tmp/vantor_audio_XXXXXX";
        dir = mkdtemp(tmpl);
        Bytes head, body;
        for (const Bytes& c : chunks) {
            Put32(head, static_cast<uint32_t>(body.size()));
            body.insert(body.end(), c.begin(), c.end());
        }
        Put32(head, static_cast<uint32_t>(body.size()));
        Save(dir / "audiohed.qvd", head);
        Save(dir / "audiot.qvd", body);
        std::filesystem::current_path(dir);
        CAL_SetupAudioFile();
    }
    ~AudioDir()
    {
        CAL_ShutdownAudioFile();
        std::filesystem::current_path(old);
        std::filesystem::remove_all(dir);
    }

private:
    static void Save(const std::filesystem::path& p, const Bytes& b)
    {
        FILE* f = std::fopen(p.c_str(), "wb");
        ASSERT_TRUE(f);
        std::fwrite(b.data(), 1, b.size(), f);
        std::fclose(f);
    }
    std::filesystem::path dir, old;
};

// Calls the music hook for `frames` frames in requests of `step` frames.
inline void RunHook(long frames, int step = 100)
{
    std::vector<int16_t> buf(2 * step);
    for (long done = 0; done < frames; done += step) {
        int n = static_cast<int>(std::min<long>(step, frames - done));
        SDL_IMFMusicPlayer(nullptr, reinterpret_cast<unsigned char*>(buf.data()), n * 4);
    }
}

} // namespace audiotest
