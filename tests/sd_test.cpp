// Sound manager and the audio file, watched through a recording synthesiser.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "engine/fmopl.h"
#include "engine/qe_ca_audio.h"
#include "engine/qe_sd.h"
#include "engine/tq_params.h"
#include "render/tq_draw.h"
#include "tests/audio_fixture.h"
#include "tests/support/test_env.h"

namespace {

using audiotest::AdLibChunk;
using audiotest::Bytes;
using audiotest::Recorder;
using W = Recorder::Write;

// 81 PC chunks, 81 AdLib chunks and one song; effect i has priority
// `prio[i]` (10 by default) and three notes.
std::vector<Bytes> EffectChunks(const std::vector<std::pair<int, int>>& prio = {})
{
    std::vector<Bytes> chunks(STARTMUSIC + 1);
    for (int i = 0; i < NUMSOUNDS; ++i) {
        int p = 10;
        for (auto [s, v] : prio)
            if (s == i)
                p = v;
        Bytes pc;
        audiotest::Put32(pc, 2);
        audiotest::Put16(pc, p);
        pc.push_back(50);
        pc.push_back(60);
        chunks[STARTPCSOUNDS + i] = pc;
        chunks[STARTADLIBSOUNDS + i] = AdLibChunk(3, p, audiotest::TestInst(), 4, {0x41, 0x00, 0x62});
    }
    chunks[STARTMUSIC] = audiotest::SongChunk({{0xB1, 0x20, 1}});
    return chunks;
}

class SoundManager : public testing::Test {
protected:
    Recorder rec;
    void SetUp() override { audiotest::ResetSoundState(&rec); }
    void TearDown() override
    {
        sdseam::SetSynth(nullptr);
        param_nosound = false;
        param_debugmode = false;
    }
    void EnterAdLib()
    {
        AdLibPresent = SoundBlasterPresent = true;
        ASSERT_TRUE(SD_SetSoundMode(sdm_AdLib));
        CA_LoadAllSounds();
        rec.writes.clear();
    }
};

TEST_F(SoundManager, InstrumentRegisterOrder)
{
    audiotest::AudioDir files(EffectChunks());
    EnterAdLib();
    SD_PlaySound(GETKEYSND);
    Instrument i = audiotest::TestInst();
    std::vector<W> expected = {
        {0, 0xB0, 0},  // the effect that played stops first
        {0, 0x20, i.mChar}, {0, 0x40, i.mScale}, {0, 0x60, i.mAttack}, {0, 0x80, i.mSus}, {0, 0xE0, i.mWave},
        {0, 0x23, i.cChar}, {0, 0x43, i.cScale}, {0, 0x63, i.cAttack}, {0, 0x83, i.cSus}, {0, 0xE3, i.cWave},
        {0, 0xC0, 0},
    };
    EXPECT_EQ(rec.writes, expected);
    EXPECT_EQ(SoundNumber, GETKEYSND);
    EXPECT_EQ(alBlock, 0x20 + 4 * 4);
    EXPECT_EQ(SD_SoundPlaying(), GETKEYSND);
}

TEST_F(SoundManager, PriorityDecidesReplacement)
{
    audiotest::AudioDir files(EffectChunks({{HALTSND, 5}, {WALK1SND, 4}, {OPENDOORSND, 5}, {GETKEYSND, 9}}));
    EnterAdLib();
    struct Step {
        soundnames sound;
        word playing;  // SoundNumber afterwards
        bool instrumentWritten;
    } steps[] = {
        {HALTSND, HALTSND, true},
        {WALK1SND, HALTSND, false},       // lower: refused
        {OPENDOORSND, OPENDOORSND, true}, // equal: replaces
        {GETKEYSND, GETKEYSND, true},     // higher: replaces
        {HALTSND, GETKEYSND, false},
    };
    for (const Step& s : steps) {
        rec.writes.clear();
        EXPECT_EQ(SD_PlaySound(s.sound), 0);
        EXPECT_EQ(SoundNumber, s.playing) << "after " << s.sound;
        EXPECT_EQ(!rec.of(0x20).empty(), s.instrumentWritten) << "after " << s.sound;
    }
    EXPECT_EQ(SoundPriority, 9);
    // Once finished, any priority plays again.
    SDL_SoundFinished();
    SD_PlaySound(WALK1SND);
    EXPECT_EQ(SoundNumber, WALK1SND);
}

TEST_F(SoundManager, NothingPlaysForHitWallOrNone)
{
    audiotest::AudioDir files(EffectChunks());
    EnterAdLib();
    EXPECT_EQ(SD_PlaySound(HITWALLSND), 0);
    EXPECT_EQ(SD_PlaySound(static_cast<soundnames>(-1)), 0);
    EXPECT_EQ(SoundNumber, 0);
    EXPECT_TRUE(rec.writes.empty());
}

TEST_F(SoundManager, EffectStepsEveryFifthMusicTick)
{
    audiotest::AudioDir files(EffectChunks());
    EnterAdLib();
    SD_PlaySound(GETKEYSND);  // notes 0x41, 0x00, 0x62
    rec.writes.clear();
    audiotest::RunHook(63 * 20, 37);
    // Ticks 4, 9, 14 (63 frames each): note, key off for the zero byte, the
    // last note with the end's key off on the same tick.
    std::vector<W> expected = {
        {4 * 63, 0xA0, 0x41}, {4 * 63, 0xB0, 0x30}, {9 * 63, 0xB0, 0}, {14 * 63, 0xA0, 0x62}, {14 * 63, 0xB0, 0x30},
        {14 * 63, 0xB0, 0},
    };
    EXPECT_EQ(rec.writes, expected);
    EXPECT_EQ(SoundNumber, 0);
    EXPECT_EQ(SoundPriority, 0);
    EXPECT_EQ(SD_SoundPlaying(), 0);
}

TEST_F(SoundManager, ReplayingTheSameEffectRestartsIt)
{
    audiotest::AudioDir files(EffectChunks());
    EnterAdLib();
    SD_PlaySound(GETKEYSND);
    audiotest::RunHook(63 * 6, 63);  // two steps taken
    SD_PlaySound(GETKEYSND);
    rec.writes.clear();
    audiotest::RunHook(63 * 5, 63);
    ASSERT_FALSE(rec.of(0xA0).empty());
    EXPECT_EQ(rec.of(0xA0)[0].value, 0x41);  // from its first note again
}

TEST_F(SoundManager, ReloadingTheEffectsStopsTheOneThatPlays)
{
    // Level set-up reloads the effects in an unchanged mode while one plays:
    // the hook must not step notes of the freed chunk.
    audiotest::AudioDir files(EffectChunks({{WALK1SND, 4}}));
    EnterAdLib();
    SD_PlaySound(GETKEYSND);
    audiotest::RunHook(63 * 5, 63);  // its first note is sounding
    ASSERT_EQ(rec.of(0xA0).size(), 1u);
    rec.writes.clear();
    CA_LoadAllSounds();
    const std::vector<W> keyWrites = rec.of(0xB0);
    EXPECT_EQ(keyWrites.size(), 1u);
    EXPECT_TRUE(keyWrites.empty() || keyWrites.back().value == 0);  // keyed off
    EXPECT_EQ(SD_SoundPlaying(), 0);
    EXPECT_EQ(SoundPriority, 0);
    rec.writes.clear();
    audiotest::RunHook(63 * 20, 63);
    EXPECT_TRUE(rec.of(0xA0).empty());
    // Nothing of the old effect holds a later one back.
    SD_PlaySound(WALK1SND);
    EXPECT_EQ(SoundNumber, WALK1SND);
}

TEST_F(SoundManager, ModeChangesAndTheirFallbacks)
{
    // Without the emulator: AdLib effects become PC effects, AdLib music is refused.
    EXPECT_TRUE(SD_SetSoundMode(sdm_AdLib));
    EXPECT_EQ(SoundMode, sdm_PC);
    EXPECT_FALSE(SD_SetMusicMode(smm_AdLib));
    EXPECT_EQ(MusicMode, smm_Off);

    AdLibPresent = true;
    EXPECT_TRUE(SD_SetMusicMode(smm_AdLib));
    EXPECT_EQ(MusicMode, smm_AdLib);
    EXPECT_TRUE(SD_SetSoundMode(sdm_AdLib));
    rec.writes.clear();
    // Leaving AdLib silences and clears channel 0.
    EXPECT_TRUE(SD_SetSoundMode(sdm_Off));
    ASSERT_GE(rec.writes.size(), 3u);
    EXPECT_EQ(rec.writes[1], (W{0, 0xBD, 0}));
    EXPECT_EQ(rec.writes[2], (W{0, 0xB0, 0}));
    EXPECT_EQ(rec.writes.back(), (W{0, 0xC0, 0}));

    auto q = testenv::ExpectQuit([] { SD_SetSoundMode(static_cast<SDMode>(7)); });
    EXPECT_EQ(q.message, "SD_SetSoundMode: Invalid sound mode 7");
}

TEST_F(SoundManager, PcModeOnlyKeepsTheCurrentSound)
{
    audiotest::AudioDir files(EffectChunks());
    ASSERT_TRUE(SD_SetSoundMode(sdm_PC));
    CA_LoadAllSounds();
    uint32_t before = testenv::Clock().now;
    EXPECT_EQ(SD_PlaySound(GETKEYSND), 0);
    EXPECT_EQ(SoundNumber, GETKEYSND);
    EXPECT_EQ(SD_SoundPlaying(), 0);
    SD_WaitSoundDone();
    EXPECT_EQ(testenv::Clock().now, before);
    EXPECT_TRUE(rec.writes.empty());
}

TEST_F(SoundManager, FatalTexts)
{
    audiotest::AudioDir files(EffectChunks());
    AdLibPresent = true;
    ASSERT_TRUE(SD_SetSoundMode(sdm_AdLib));
    // Effects not cached yet: fatal in AdLib mode...
    EXPECT_EQ(testenv::ExpectQuit([] { SD_PlaySound(GETKEYSND); }).message, "SD_PlaySound() - Uncached sound");
    // ...but with sound off a record of no notes.
    SD_SetSoundMode(sdm_Off);
    DigiMode = sds_PC;
    EXPECT_EQ(SD_PlaySound(GETKEYSND), 0);
    DigiMode = sds_Off;

    AdLibSound bad{};
    bad.common.length = 1;
    EXPECT_EQ(testenv::ExpectQuit([&] { SDL_ALPlaySound(&bad); }).message, "SDL_ALPlaySound() - Bad instrument");
}

TEST_F(SoundManager, ModeSwitchesRecacheTheEffects)
{
    audiotest::AudioDir files(EffectChunks());
    auto cached = [](int from) {
        int n = 0;
        for (int i = 0; i < NUMSOUNDS; ++i)
            n += audiosegs[from + i] != nullptr;
        return n;
    };
    // Off: the AdLib headers are cached for their priorities.
    CA_LoadAllSounds();
    EXPECT_EQ(cached(STARTADLIBSOUNDS), NUMSOUNDS);
    EXPECT_EQ(cached(STARTPCSOUNDS), 0);

    // Off to AdLib keeps the chunks: a mark in one survives, nothing is read again.
    auto* record = reinterpret_cast<AdLibSound*>(audiosegs[STARTADLIBSOUNDS + 5]);
    record->common.priority = 0x7777;
    AdLibPresent = true;
    SD_SetSoundMode(sdm_AdLib);
    CA_LoadAllSounds();
    EXPECT_EQ(reinterpret_cast<AdLibSound*>(audiosegs[STARTADLIBSOUNDS + 5])->common.priority, 0x7777);

    // AdLib to PC frees the AdLib chunks and caches the PC ones; back again frees those.
    SD_SetSoundMode(sdm_PC);
    CA_LoadAllSounds();
    EXPECT_EQ(cached(STARTADLIBSOUNDS), 0);
    EXPECT_EQ(cached(STARTPCSOUNDS), NUMSOUNDS);
    SD_SetSoundMode(sdm_AdLib);
    CA_LoadAllSounds();
    EXPECT_EQ(cached(STARTPCSOUNDS), 0);
    EXPECT_EQ(cached(STARTADLIBSOUNDS), NUMSOUNDS);
    EXPECT_EQ(reinterpret_cast<AdLibSound*>(audiosegs[STARTADLIBSOUNDS + 5])->common.priority, 10);

    // Off to PC leaves the AdLib chunks cached.
    SD_SetSoundMode(sdm_Off);
    CA_LoadAllSounds();
    SD_SetSoundMode(sdm_PC);
    CA_LoadAllSounds();
    EXPECT_EQ(cached(STARTADLIBSOUNDS), NUMSOUNDS);
    EXPECT_EQ(cached(STARTPCSOUNDS), NUMSOUNDS);
}

TEST_F(SoundManager, DamagedAudioChunksAreCaught)
{
    std::vector<Bytes> chunks = EffectChunks();
    chunks[STARTADLIBSOUNDS + 3] = Bytes(10, 1);  // shorter than its header
    // A note count past the chunk's end is clamped to the notes there.
    chunks[STARTADLIBSOUNDS + 4] = AdLibChunk(1000, 10, audiotest::TestInst(), 4, {0x41, 0x42});
    audiotest::AudioDir files(chunks);

    auto q = testenv::ExpectQuit([] { CA_CacheAdlibSoundChunk(STARTADLIBSOUNDS + 3); });
    EXPECT_EQ(q.message, "CA_CacheAdlibSoundChunk: audio chunk 84 is shorter than its header");
    CA_CacheAdlibSoundChunk(STARTADLIBSOUNDS + 4);
    EXPECT_EQ(reinterpret_cast<AdLibSound*>(audiosegs[STARTADLIBSOUNDS + 4])->common.length, 2u);

    for (int bad : {-1, numaudiochunks, numaudiochunks + 50}) {
        q = testenv::ExpectQuit([&] { CA_CacheAudioChunk(bad); });
        EXPECT_NE(q.message.find("is not in the audio file"), std::string::npos) << bad;
    }

    // An end offset far below the start: the size must not overflow.
    FILE* head = std::fopen("audiohed.qvd", "r+b");
    ASSERT_TRUE(head);
    std::fseek(head, 4 * (STARTADLIBSOUNDS + 6), SEEK_SET);
    const byte nearMin[4] = {0x01, 0x00, 0x00, 0x80};
    std::fwrite(nearMin, 1, sizeof nearMin, head);
    std::fclose(head);
    CAL_SetupAudioFile();
    q = testenv::ExpectQuit([] { CA_CacheAdlibSoundChunk(STARTADLIBSOUNDS + 5); });
    EXPECT_EQ(q.message, "CA_CacheAudioChunk: audio chunk 86 is damaged");
}

TEST_F(SoundManager, DamagedAudioFilesEndBeforeTheyAreUsed)
{
    // Small damaged files, read the way start-up and level set-up read them.
    // A header offset claiming 805 MB in a file of a few kilobytes must end
    // the game before that much is asked for, leaving nothing cached.
    constexpr uint32_t kHuge = 805u << 20;
    struct Case {
        const char* name;
        int shortPcChunk;  // a PC effect cut to 4 bytes, -1 none
        int hugeOffset;    // header entry set to kHuge, -1 none
        void (*readAsTheGameDoes)();
        int chunk;
        const char* message;
    } cases[] = {
        {"PC effect shorter than its header", 7, -1,
         [] {
             SD_SetSoundMode(sdm_PC);
             CA_LoadAllSounds();
             for (int i = 0; i < NUMSOUNDS; ++i)
                 SD_PlaySound(static_cast<soundnames>(i));
         },
         7, "CA_LoadAllSounds: audio chunk 7 is shorter than its header"},
        {"PC effect past the file's end", -1, STARTPCSOUNDS + 11,
         [] {
             SD_SetSoundMode(sdm_PC);
             CA_LoadAllSounds();
         },
         10, "CA_CacheAudioChunk: audio chunk 10 is cut short"},
        {"AdLib effect past the file's end", -1, STARTADLIBSOUNDS + NUMSOUNDS,
         [] {
             AdLibPresent = true;
             SD_SetSoundMode(sdm_AdLib);
             CA_LoadAllSounds();
         },
         STARTADLIBSOUNDS + NUMSOUNDS - 1, "CA_CacheAudioChunk: audio chunk 161 is cut short"},
        {"song past the file's end", -1, STARTMUSIC + 1,
         [] {
             AdLibPresent = true;
             SD_SetMusicMode(smm_AdLib);
             SD_StartMusic(STARTMUSIC);
         },
         STARTMUSIC, "CA_CacheAudioChunk: audio chunk 243 is cut short"},
    };
    for (const Case& c : cases) {
        audiotest::ResetSoundState(&rec);
        std::vector<Bytes> chunks = EffectChunks();
        if (c.shortPcChunk >= 0)
            chunks[STARTPCSOUNDS + c.shortPcChunk].resize(4);
        audiotest::AudioDir files(chunks);
        if (c.hugeOffset >= 0) {
            FILE* head = std::fopen("audiohed.qvd", "r+b");
            ASSERT_TRUE(head);
            std::fseek(head, 4 * c.hugeOffset, SEEK_SET);
            const byte le[4] = {byte(kHuge), byte(kHuge >> 8), byte(kHuge >> 16), byte(kHuge >> 24)};
            std::fwrite(le, 1, sizeof le, head);
            std::fclose(head);
            CAL_SetupAudioFile();
        }
        EXPECT_EQ(testenv::ExpectQuit(c.readAsTheGameDoes).message, c.message) << c.name;
        EXPECT_EQ(audiosegs[c.chunk], nullptr) << c.name;
        SD_SetMusicMode(smm_Off);
    }
}

TEST_F(SoundManager, MissingOrEmptyAudioFiles)
{
    auto old = std::filesystem::current_path();
    char tmpl[] = "/tmp/vantor_noaudio_XXXXXX";
    std::filesystem::path dir = mkdtemp(tmpl);
    std::filesystem::current_path(dir);
    auto q = testenv::ExpectQuit([] { CAL_SetupAudioFile(); });
    EXPECT_EQ(q.message.rfind("Can't open audiohed.qvd", 0), 0u) << q.message;
    std::fclose(std::fopen("audiohed.qvd", "wb"));
    q = testenv::ExpectQuit([] { CAL_SetupAudioFile(); });
    EXPECT_EQ(q.message, "CAL_SetupAudioFile: audiohed.qvd holds no chunks");
    std::filesystem::current_path(old);
    std::filesystem::remove_all(dir);
}

TEST_F(SoundManager, SampleAudioFileHasEveryEffect)
{
    // The builder's file: every AdLib effect caches and has a playable instrument.
    auto old = std::filesystem::current_path();
    std::filesystem::current_path(VANTOR_TEST_DATA_DIR);
    CAL_SetupAudioFile();
    std::filesystem::current_path(old);
    EXPECT_GE(numaudiochunks, STARTMUSIC + 24);
    AdLibPresent = true;
    SD_SetSoundMode(sdm_AdLib);
    CA_LoadAllSounds();
    for (int i = 0; i < NUMSOUNDS; ++i) {
        auto* s = reinterpret_cast<AdLibSound*>(audiosegs[STARTADLIBSOUNDS + i]);
        ASSERT_TRUE(s) << i;
        EXPECT_GT(s->common.length, 0u) << i;
        EXPECT_TRUE(s->inst.mSus || s->inst.cSus) << i;
    }

    // Each effect, played through a synthesiser of its own, is heard and ends.
    struct ChipSynth : sdseam::Synth {
        fmopl::Chip chip{3579545, 44100};
        int peak = 0;
        void write(int reg, int value) override { chip.write(reg, value); }
        void render(int16_t* stereo, int n) override
        {
            chip.render(stereo, n);
            for (int i = 0; i < 2 * n; ++i)
                peak = std::max(peak, std::abs(static_cast<int>(stereo[i])));
        }
    } synth;
    synth.chip.write(0x01, 0x20);
    sdseam::SetSynth(&synth);
    for (int i = 1; i < NUMSOUNDS; ++i) {  // HITWALLSND never plays
        SDL_SoundFinished();
        synth.peak = 0;
        SD_PlaySound(static_cast<soundnames>(i));
        ASSERT_EQ(SoundNumber, i);
        for (int n = 0; n < 200 && SD_SoundPlaying(); ++n)
            audiotest::RunHook(441, 441);
        EXPECT_EQ(SD_SoundPlaying(), 0) << "effect " << i << " never ends";
        EXPECT_GT(synth.peak, 500) << "effect " << i;
    }
    sdseam::SetSynth(&rec);
    CAL_ShutdownAudioFile();
}

TEST_F(SoundManager, StartupUnderTheDummyDriver)
{
    SD_Startup();
    ASSERT_TRUE(SD_Started);
    EXPECT_TRUE(AdLibPresent);
    EXPECT_TRUE(SoundBlasterPresent);
    EXPECT_FALSE(SD_NoSamples());
    EXPECT_EQ(samplesPerMusicTick, param_samplerate / 700);
    // Every register from 1 to 245 cleared, then waveform selection on.
    ASSERT_GE(rec.writes.size(), 245u);
    for (int r = 1; r <= 245; ++r)
        EXPECT_EQ(rec.writes[r - 1], (W{0, r, 0}));
    EXPECT_EQ(rec.writes[245], (W{0, 0x01, 0x20}));
    SD_Shutdown();
    EXPECT_FALSE(SD_Started);
}

TEST_F(SoundManager, NoMixerPlaysOnWithoutSamples)
{
    // A machine whose audio device will not open: start-up goes on, samples
    // are off as with --nosound, and preparing them does not end the game.
    const char* driver = std::getenv("SDL_AUDIODRIVER");
    std::string saved = driver ? driver : "";
    setenv("SDL_AUDIODRIVER", "no_such_driver", 1);
    testing::internal::CaptureStdout();
    SD_Startup();
    std::string out = testing::internal::GetCapturedStdout();
    setenv("SDL_AUDIODRIVER", saved.c_str(), 1);

    EXPECT_EQ(out.rfind("Unable to open audio: ", 0), 0u) << out;
    EXPECT_FALSE(SD_Started);
    EXPECT_FALSE(AdLibPresent);
    EXPECT_TRUE(SD_NoSamples());
    InitDigiMap();
    EXPECT_EQ(SD_ChannelPlaying(3), 0);

    audiotest::AudioDir files(EffectChunks());
    EXPECT_TRUE(SD_SetSoundMode(sdm_AdLib));  // falls back to PC effects
    CA_LoadAllSounds();
    EXPECT_EQ(SD_PlaySound(GETKEYSND), 0);
    EXPECT_EQ(SoundNumber, GETKEYSND);
}

TEST_F(SoundManager, NoSoundDebugNamesTheSound)
{
    param_nosound = true;
    param_debugmode = true;
    ResetMessages();
    EXPECT_EQ(SD_PlaySound(GETKEYSND), 0);
    SD_PlaySound(HITWALLSND);
    EXPECT_EQ(testenv::QueueText(MsgQId::normal), std::string("Playing: ") + SD_SoundName(GETKEYSND) + "\n");
}

} // namespace
