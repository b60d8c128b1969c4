// What the player hears when music and effects sound together: the sample
// data set is mastered with headroom, so a song with four effects at once
// never clips.
#include <gtest/gtest.h>

#include <SDL.h>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "engine/fmopl.h"
#include "engine/qe_ca_audio.h"
#include "engine/qe_pm.h"
#include "engine/qe_sd.h"
#include "engine/qe_sd_digi.h"
#include "engine/tq_params.h"
#include "tests/audio_fixture.h"
#include "tests/support/scratch_dir.h"
#include "tests/support/test_env.h"

namespace {

constexpr int kSongs = 24;
// The budget: the loudest song and four of the loudest effects, peaks
// aligned, still fit in 16 bits.
constexpr int kMusicPeak = 6600;
constexpr int kEffectPeak = 6500;
static_assert(kMusicPeak + 4 * kEffectPeak <= 32767);

// The sample data set's files in a scratch directory, its sounds folder named.
class SampleData : public testing::Test {
protected:
    testenv::ScratchDir dir;
    audiotest::WatchedEmulator watch;

    void SetUp() override
    {
        audiotest::ResetSoundState(nullptr);
        sdseam::SetSynth(&watch);
        for (const char* name : {"audiohed.qvd", "audiot.qvd", "vswap.qvd"})
            dir.CopyIn(testenv::DataPath(name), name);
        const std::string sounds = testenv::DataPath("sounds") + "/";
        ASSERT_LT(sounds.size(), sizeof sounddir);
        std::strcpy(sounddir, sounds.c_str());
        CAL_SetupAudioFile();
        PM_Startup();
    }
    void TearDown() override
    {
        SD_Shutdown();
        PM_Shutdown();
        CAL_ShutdownAudioFile();
        sdseam::SetSynth(nullptr);
        sounddir[0] = '\0';
        DigiMode = sds_Off;
        MusicMode = smm_Off;
    }
    // Opens the mixer with every digitised sound prepared and the music on.
    void StartSound()
    {
        SD_Startup();
        ASSERT_TRUE(SD_Started);
        InitDigiMap();
        SD_SetDigiDevice(sds_SoundBlaster);
        ASSERT_TRUE(SD_SetMusicMode(smm_AdLib));
    }
};

TEST_F(SampleData, SongsAndEffectsLeaveHeadroom)
{
    // Each song whole (none is longer than 45 s), through the music player
    // at a low rate; the mixer stays closed so the test drives the hook alone.
    constexpr int kRate = 11025;
    ASSERT_EQ(YM3812Init(1, 3579545, kRate), 0);
    samplesPerMusicTick = SD_SamplesPerMusicTick(kRate);
    MusicMode = smm_AdLib;
    int loudest = 0;
    for (int song = 0; song < kSongs; ++song) {
        ASSERT_EQ(YM3812Init(1, 3579545, kRate), 0);
        sdseam::ResetHook();
        watch.peak = 0;
        SD_StartMusic(STARTMUSIC + song);
        audiotest::RunHook(45L * kRate, 1024);
        SD_MusicOff();
        EXPECT_LE(watch.peak, kMusicPeak) << "song " << song;
        EXPECT_GT(watch.peak, kMusicPeak / 4) << "song " << song << " is barely heard";
        loudest = std::max(loudest, watch.peak.load());
    }
    YM3812Shutdown();
    MusicMode = smm_Off;

    StartSound();
    for (int digi = 0; digi < LASTDIGISOUND; ++digi) {
        ASSERT_NE(SoundChunks[digi], nullptr) << digi;
        const Sint16* s = reinterpret_cast<const Sint16*>(SoundChunks[digi]->abuf);
        int peak = 0;
        for (Uint32 i = 0; i < SoundChunks[digi]->alen / 2; ++i)
            peak = std::max(peak, std::abs(static_cast<int>(s[i])));
        EXPECT_LE(peak, kEffectPeak) << "digitised sound " << digi;
        EXPECT_GT(peak, kEffectPeak / 3) << "digitised sound " << digi << " is barely heard";
    }
}

// Counts the samples the mixer put out at full scale, after every channel,
// effect and the music are mixed.
struct ClipCount {
    std::atomic<long> clipped{0}, samples{0};
    static void Capture(void* self, Uint8* stream, int len)
    {
        auto* count = static_cast<ClipCount*>(self);
        const Sint16* s = reinterpret_cast<const Sint16*>(stream);
        long clipped = 0;
        for (int i = 0; i < len / 2; ++i)
            clipped += s[i] >= 32767 || s[i] <= -32767;
        count->clipped += clipped;
        count->samples += len / 2;
    }
};

TEST_F(SampleData, MusicWithFourEffectsAtOnceDoesNotClip)
{
    StartSound();
    ClipCount count;
    Mix_SetPostMix(ClipCount::Capture, &count);
    SD_StartMusic(STARTMUSIC + 7);  // among the loudest songs
    auto wait = [](int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); };
    wait(200);
    // Four of one sound at once (their peaks meet), then four different ones.
    for (const auto& four : {std::vector<soundnames>(4, OPENDOORSND), std::vector<soundnames>(4, CLOSEDOORSND),
                             std::vector<soundnames>{PUSHWALLSND, OPENDOORSND, HALTSND, DEATHSCREAM1SND}}) {
        SDL_LockAudio();  // all four start in the same block
        for (soundnames sound : four)
            EXPECT_GT(SD_PlaySound(sound), 0) << sound;
        SDL_UnlockAudio();
        for (int i = 0; i < 300 && Mix_Playing(-1); ++i)
            wait(5);
    }
    Mix_SetPostMix(nullptr, nullptr);
    EXPECT_GT(count.samples, 44100);  // more than half a second was mixed
    EXPECT_EQ(count.clipped, 0);
}

} // namespace
