// The music player: the hook called directly against a recording
// synthesiser, and a song played through the mixer's dummy driver.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <thread>

#include "engine/fmopl.h"
#include "engine/qe_ca_audio.h"
#include "engine/qe_sd.h"
#include "engine/tq_params.h"
#include "tests/audio_fixture.h"
#include "tests/support/test_env.h"

namespace {

using audiotest::Bytes;
using audiotest::Entry;
using audiotest::Recorder;
using audiotest::SongChunk;
using W = Recorder::Write;

constexpr int kSong = STARTMUSIC;

// Twelve entries on channel 1: a key-on every 3 ticks, then a rhythm write.
std::vector<Entry> TwelveEntries()
{
    std::vector<Entry> e;
    for (int i = 0; i < 12; ++i)
        e.push_back({i == 11 ? 0xBD : 0xB1, i == 11 ? 0x3F : 0x20 | i, 3});
    return e;
}

std::vector<Bytes> ChunksWithSong(const Bytes& song)
{
    std::vector<Bytes> chunks(STARTMUSIC + 1);
    chunks[kSong] = song;
    return chunks;
}

class MusicPlayer : public audiotest::MusicOn {
protected:
    // Writes of the song registers (channel 1 key and rhythm) only.
    std::vector<W> songWrites() const
    {
        std::vector<W> out;
        for (const W& w : rec.writes)
            if ((w.reg == 0xB1 || w.reg == 0xBD) && w.value != 0)
                out.push_back(w);
        return out;
    }
};

TEST_F(MusicPlayer, WritesAtTheirTicksAndLoops)
{
    // Delays 2, 5 and 1 ticks: written at ticks 0, 2, 7; the song loops one
    // tick after its last entry, at tick 8.
    audiotest::AudioDir files(ChunksWithSong(SongChunk({{0xB1, 0x21, 2}, {0xB1, 0x22, 5}, {0xB1, 0x23, 1}})));
    SD_StartMusic(kSong);
    for (int step : {100, 63, 1, 500}) {
        rec.writes.clear();
        rec.frames = 0;
        sdseam::ResetHook();
        SD_StartMusic(kSong);
        rec.writes.clear();
        audiotest::RunHook(63 * 17 + 1, step);
        std::vector<W> expected = {
            {0, 0xB1, 0x21}, {2 * 63, 0xB1, 0x22}, {7 * 63, 0xB1, 0x23},
            {8 * 63, 0xB1, 0x21}, {10 * 63, 0xB1, 0x22}, {15 * 63, 0xB1, 0x23},
            {16 * 63, 0xB1, 0x21},
        };
        EXPECT_EQ(songWrites(), expected) << "requests of " << step;
    }
}

TEST_F(MusicPlayer, ShortRequestsOnlyRender)
{
    audiotest::AudioDir files(ChunksWithSong(SongChunk({{0xB1, 0x21, 2}, {0xB1, 0x22, 2}})));
    SD_StartMusic(kSong);
    audiotest::RunHook(10, 10);  // tick 0, then 53 frames left before the next
    rec.writes.clear();
    audiotest::RunHook(50, 10);
    EXPECT_TRUE(rec.writes.empty());
    EXPECT_EQ(rec.frames, 60);
}

TEST_F(MusicPlayer, OffReturnsThePositionAndContinueResumesThere)
{
    audiotest::AudioDir files(ChunksWithSong(SongChunk(TwelveEntries())));
    SD_StartMusic(kSong);
    // Ten entries: ticks 0, 3 ... 27.
    audiotest::RunHook(63 * 28, 63);
    ASSERT_EQ(songWrites().size(), 10u);
    rec.writes.clear();
    EXPECT_EQ(SD_MusicOff(), 20);
    // Off silences the rhythm and channels 1 to 10.
    ASSERT_EQ(rec.writes.size(), 11u);
    EXPECT_EQ(rec.writes[0].reg, 0xBD);
    for (int i = 1; i <= 10; ++i)
        EXPECT_EQ(rec.writes[i], (W{rec.frames, 0xB0 + i, 0}));
    EXPECT_FALSE(SD_MusicPlaying());

    rec.writes.clear();
    SD_ContinueMusic(kSong, 20);
    // The ten entries replayed at once with their key-on bit cleared...
    std::vector<W> replay;
    for (size_t i = 11; i < rec.writes.size(); ++i)  // past the music-off writes
        if (rec.writes[i].reg == 0xB1)
            replay.push_back(rec.writes[i]);
    ASSERT_EQ(replay.size(), 10u);
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(replay[i].value, i) << i;
    // ...then the song goes on from the eleventh at the next tick.
    rec.writes.clear();
    long at = rec.frames;
    audiotest::RunHook(63 * 4, 63);
    std::vector<W> expected = {{at, 0xB1, 0x2A}, {at + 3 * 63, 0xBD, 0x3F}};
    EXPECT_EQ(songWrites(), expected);
}

TEST_F(MusicPlayer, ContinueRefusesOffsetsPastTheSong)
{
    audiotest::AudioDir files(ChunksWithSong(SongChunk(TwelveEntries())));  // 24 words
    SD_ContinueMusic(kSong, 22);
    EXPECT_TRUE(SD_MusicPlaying());
    for (int offs : {24, 100, -2}) {
        auto q = testenv::ExpectQuit([&] { SD_ContinueMusic(kSong, offs); });
        EXPECT_EQ(q.message, "SD_StartMusic: Illegal startoffs provided!") << offs;
    }
}

TEST_F(MusicPlayer, ContinueKeepsOnlyTheRhythmModeBits)
{
    audiotest::AudioDir files(ChunksWithSong(SongChunk({{0xBD, 0x3F, 1}, {0xB1, 0x20, 1}})));
    rec.writes.clear();
    SD_ContinueMusic(kSong, 2);
    ASSERT_FALSE(rec.of(0xBD).empty());
    EXPECT_EQ(rec.of(0xBD).back().value, 0x20);
}

TEST_F(MusicPlayer, SongLengthWord)
{
    Bytes twoEntries = {0xB1, 0x21, 1, 0, 0xB1, 0x22, 1, 0};
    auto withWord = [&](int word) {
        Bytes b = {static_cast<uint8_t>(word & 0xFF), static_cast<uint8_t>(word >> 8)};
        b.insert(b.end(), twoEntries.begin(), twoEntries.end());
        return b;
    };
    // A zero word is itself an entry: register 0, value 0, its delay the next word.
    Bytes zeroWord = {0, 0, 1, 0};
    zeroWord.insert(zeroWord.end(), twoEntries.begin(), twoEntries.end());
    struct Case {
        const char* what;
        Bytes chunk;
        std::vector<int> values;  // channel 1 writes over 12 ticks
    } cases[] = {
        {"zero: the whole chunk is entries", zeroWord, {0x21, 0x22, 0x21, 0x22, 0x21, 0x22, 0x21, 0x22}},
        {"larger than the chunk: clamped", withWord(0x7FFF), {0x21, 0x22, 0x21, 0x22, 0x21, 0x22, 0x21, 0x22, 0x21, 0x22, 0x21, 0x22}},
        {"shorter: only that much", withWord(4), std::vector<int>(12, 0x21)},
    };
    for (const auto& c : cases) {
        audiotest::AudioDir files(ChunksWithSong(c.chunk));
        sdseam::ResetHook();
        SD_StartMusic(kSong);
        rec.writes.clear();
        audiotest::RunHook(63 * 12, 63);
        std::vector<int> values;
        for (const W& w : rec.of(0xB1))
            values.push_back(w.value);
        EXPECT_EQ(values, c.values) << c.what;
    }
}

TEST(MusicTick, SamplesPerTickFollowTheRate)
{
    struct Case {
        int rate, samples;
    } cases[] = {{44100, 63}, {22050, 31}, {11025, 15}, {48000, 68}, {700, 1}, {500, 1}, {0, 1}};
    for (const auto& c : cases)
        EXPECT_EQ(SD_SamplesPerMusicTick(c.rate), c.samples) << c.rate;
}

TEST(MusicThroughTheMixer, TitleSongPlaysUnderTheDummyDriver)
{
    audiotest::ResetSoundState(nullptr);
    audiotest::WatchedEmulator watch;
    sdseam::SetSynth(&watch);
    auto old = std::filesystem::current_path();
    std::filesystem::current_path(VANTOR_TEST_DATA_DIR);
    CAL_SetupAudioFile();
    std::filesystem::current_path(old);

    SD_Startup();
    ASSERT_TRUE(SD_Started);
    ASSERT_TRUE(SD_SetMusicMode(smm_AdLib));
    SD_StartMusic(STARTMUSIC + 23);
    // The audio thread renders in real time; wait for a second of it at most.
    for (int i = 0; i < 100 && watch.frames < param_samplerate / 4; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_GE(watch.frames, param_samplerate / 4);
    EXPECT_GT(watch.peak, 1000);
    EXPECT_TRUE(SD_MusicPlaying());
    EXPECT_GT(SD_MusicOff(), 0);
    SD_Shutdown();
    sdseam::SetSynth(nullptr);
    CAL_ShutdownAudioFile();
}

} // namespace
