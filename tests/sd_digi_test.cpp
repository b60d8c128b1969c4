// Digitised sound: the sound table, page-file samples and their wave images,
// sound files, and channels under SDL's dummy audio driver.
#include <gtest/gtest.h>

#include <SDL.h>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <set>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include "engine/qe_pm.h"
#include "engine/qe_sd.h"
#include "engine/qe_sd_digi.h"
#include "engine/tq_params.h"
#include "tests/audio_fixture.h"
#include "tests/digi_fixture.h"
#include "tests/support/scratch_dir.h"
#include "tests/support/test_env.h"
#include "tools/bytes.h"
#include "tools/digisounds.h"
#include "tools/pagefile.h"

namespace {

using databuild::PageSet;

const DigiMapEntry_t* RowOf(soundnames snd)
{
    for (const DigiMapEntry_t* r = brakdigimap; r->snd != LASTSOUND; ++r)
        if (r->snd == snd)
            return r;
    return nullptr;
}

// ---- The sound table ----

TEST(DigiMapTable, NumbersFollowTheRowOrder)
{
    ASSERT_EQ(brakdigimap[NUMDIGIMAPROWS].snd, LASTSOUND);
    std::set<int> used;
    int fridgeRows = 0;
    for (int i = 0; i < NUMDIGIMAPROWS; ++i) {
        const DigiMapEntry_t& r = brakdigimap[i];
        ASSERT_NE(r.snd, LASTSOUND) << "row " << i;
        used.insert(r.digi);
        if (r.snd == FRIDGEEATSND) {
            ++fridgeRows;
            EXPECT_EQ(r.digi, 54);
        }
        // From the 42nd row on the numbers count up, the second FRIDGEEATSND row aside.
        if (i >= 41 && !(r.snd == FRIDGEEATSND && fridgeRows == 2)) {
            EXPECT_EQ(r.digi, i - 41 + 40 - (fridgeRows == 2 ? 1 : 0)) << r.extFileName;
        }
    }
    EXPECT_EQ(fridgeRows, 2);
    // Three runs of rows follow the effects' value order.
    for (auto [firstRow, lastRow, firstSnd] : {std::tuple{41, 121, RAVELLESIGHTSND},
                                               std::tuple{123, 125, GLASSBREAKSND}, std::tuple{148, 302, FEXOSND}})
        for (int i = firstRow; i <= lastRow; ++i)
            EXPECT_EQ(brakdigimap[i].snd, firstSnd + (i - firstRow)) << "row " << i;
    EXPECT_EQ(brakdigimap[122].snd, FRIDGEEATSND);
    EXPECT_EQ(used.size(), 301u);
    EXPECT_EQ(*used.begin(), 0);
    EXPECT_EQ(*used.rbegin(), 300);

    // Fixed points of the first 41 rows, given one by one.
    const std::pair<soundnames, int> fixed[] = {
        {HALTSND, 0},         {CLOSEDOORSND, 2},    {AHHHGSND, 15},    {LEVELDONESND, 22},
        {DEATHSCREAM4SND, 23}, {DEATHSCREAM3SND, 23}, {DEATHSCREAM9SND, 28}, {GETGATLINGSND, 38},
        {DOGBARKSND, 1},      {DOGDEATHSND, 14},    {TRANSSIGHTSND, 29}, {GETTARVOKSND, 39},
        {RAVELLESIGHTSND, 40}, {SHOOTTASERLATCHSND, 120}, {GLASSBREAKSND, 121}, {ANGELTIREDSND, 145},
        {FEXOSND, 146},       {WOODBARRELBREAKSND, 300},
    };
    for (auto [snd, digi] : fixed) {
        ASSERT_TRUE(RowOf(snd)) << snd;
        EXPECT_EQ(RowOf(snd)->digi, digi) << RowOf(snd)->extFileName;
    }
}

TEST(DigiMapTable, EighteenEffectsHaveNoRowAndStemsAreTheNames)
{
    const std::set<soundnames> none = {
        HITWALLSND,  SELECTITEMSND, MOVEGUN2SND,   MOVEGUN1SND,  NAZIHITPLAYERSND, NOITEMSND,
        WALK1SND,    WALK2SND,      GAMEOVERSND,   DONOTHINGSND, HITENEMYSND,      SHOOTDOORSND,
        ESCPRESSEDSND, ENDBONUS1SND, ENDBONUS2SND, NOBONUSSND,   PERCENT100SND,    BOSSACTIVESND,
    };
    for (int s = 0; s < LASTSOUND; ++s) {
        EXPECT_EQ(RowOf(static_cast<soundnames>(s)) == nullptr, none.count(static_cast<soundnames>(s)) == 1) << s;
    }

    std::set<std::string> stems;
    for (const DigiMapEntry_t* r = brakdigimap; r->snd != LASTSOUND; ++r) {
        std::string stem = r->extFileName;
        EXPECT_NE(stem.find("SND"), std::string::npos) << stem;
        stems.insert(stem);
    }
    EXPECT_EQ(stems.size(), 302u);  // one stem per effect with a row
    EXPECT_STREQ(RowOf(HALTSND)->extFileName, "HALTSND");
    EXPECT_STREQ(RowOf(AMBIENTSND1)->extFileName, "AMBIENTSND1");
    EXPECT_STREQ(RowOf(AMBIENTSND5C)->extFileName, "AMBIENTSND5C");
    EXPECT_STREQ(RowOf(WOODBARRELBREAKSND)->extFileName, "WOODBARRELBREAKSND");
}

TEST(DigiMapTable, ChannelsLoopsRangesAndAlternatives)
{
    int perChannel[3] = {};
    int looped = 0, range14 = 0;
    for (const DigiMapEntry_t* r = brakdigimap; r->snd != LASTSOUND; ++r) {
        const std::string stem = r->extFileName;
        ASSERT_GE(r->channel, -1);
        ASSERT_LT(r->channel, ReserveChannels::max);
        if (r->channel >= 0)
            ++perChannel[r->channel];
        if (stem.rfind("CORVANE", 0) == 0) {
            EXPECT_EQ(r->channel, ReserveChannels::corvaneVoice) << stem;
        }
        if (r->looped) {
            ++looped;
            EXPECT_EQ(r->tileDist, r->snd == CHOPPERFLIGHTSND ? 14 : 10) << stem;
        } else if (r->tileDist) {
            ++range14;
            EXPECT_EQ(r->tileDist, 14) << stem;
        }
        bool hasAlternatives = r->randomSnds[0] != 0;
        EXPECT_EQ(hasAlternatives, r->snd == CORVANESAVEHOSSND || r->snd == CORVANEFIRETOOLONGSND ||
                                       r->snd == CORVANESAVEFEMHOSSND)
            << stem;
        // Alternatives are voice lines of their own, without alternatives.
        for (soundnames alt : r->randomSnds)
            if (alt != 0) {
                ASSERT_TRUE(RowOf(alt));
                EXPECT_EQ(RowOf(alt)->channel, ReserveChannels::corvaneVoice);
                EXPECT_EQ(RowOf(alt)->randomSnds[0], 0);
            }
    }
    EXPECT_EQ(perChannel[ReserveChannels::water], 5);
    EXPECT_EQ(perChannel[ReserveChannels::boss], 27);
    EXPECT_EQ(perChannel[ReserveChannels::corvaneVoice], 5 + 31 + 3);
    EXPECT_EQ(looped, 7);
    EXPECT_EQ(range14, 8);
    EXPECT_EQ(RowOf(CORVANETHANKSSND)->channel, ReserveChannels::corvaneVoice);
    EXPECT_EQ(RowOf(SPLASHSND)->channel, ReserveChannels::water);
    EXPECT_EQ(RowOf(CARENGINESND)->tileDist, 10);
}

// ---- Resampling and the wave image ----

TEST(DigiWave, GetSampleInterpolatesWithSilentEdges)
{
    const byte s[] = {138, 118, 200, 128};
    // Integral positions give the sample itself.
    for (int k = 0; k < 4; ++k)
        EXPECT_EQ(GetSample(static_cast<float>(k), s, 4), (s[k] - 128) * 256) << k;
    // Half way between samples 1 and 2: -(0.25 - 1)(-10) + 1.5 x 72 x 0.25 - 0.125 x 10, x 256.
    EXPECT_EQ(GetSample(1.5f, s, 4), static_cast<int16_t>((-7.5f + 27.0f - 1.25f) * 256));
    // At the ends the missing neighbour counts as silence: 0.75 x 10 + 1.5 x (-10) x 0.25.
    EXPECT_EQ(GetSample(0.5f, s, 4), static_cast<int16_t>((7.5f - 3.75f - 0.125f * 0) * 256));
    const byte last[] = {128, 255};
    EXPECT_EQ(GetSample(1.5f, last, 2), static_cast<int16_t>(0.75f * 127 * 256));
    // Overshoot clamps instead of wrapping: -0.105 x -128 + 0.51 x 127 + 0.595 x 127 is above 128.
    const byte swing[] = {0, 255, 255};
    EXPECT_EQ(GetSample(1.7f, swing, 3), 32767);
}

TEST(DigiWave, LengthsFollowTheMixerRate)
{
    EXPECT_EQ(SD_WaveImageSize(7042, 44100), 44u + 2 * 44100);
    EXPECT_EQ(SD_WaveImageSize(7042, 22050), 44u + 2 * 22050);
    EXPECT_EQ(SD_WaveImageSize(1, 44100), 44u + 2 * 6);  // 6.26 truncated
    EXPECT_EQ(SD_WaveImageSize(0, 44100), 44u);
}

TEST(DigiWave, ImageBytesAreARiffOfSixteenBitMono)
{
    const byte source[] = {128, 192, 64, 128};
    const int rate = 14084;  // twice the page-file rate: 8 output samples
    std::vector<byte> image(SD_WaveImageSize(4, rate));
    ASSERT_EQ(image.size(), 44u + 16);
    SD_BuildWaveImage(source, 4, rate, image.data());
    auto u16 = [&](int at) { return image[at] | image[at + 1] << 8; };
    auto u32 = [&](int at) { return static_cast<uint32_t>(u16(at) | u16(at + 2) << 16); };
    EXPECT_EQ(std::string(image.begin(), image.begin() + 4), "RIFF");
    EXPECT_EQ(u32(4), 36u + 16);
    EXPECT_EQ(std::string(image.begin() + 8, image.begin() + 16), "WAVEfmt ");
    EXPECT_EQ(u32(16), 16u);
    EXPECT_EQ(u16(20), 1);
    EXPECT_EQ(u16(22), 1);
    EXPECT_EQ(u32(24), static_cast<uint32_t>(rate));
    EXPECT_EQ(u32(28), 2u * rate);
    EXPECT_EQ(u16(32), 2);
    EXPECT_EQ(u16(34), 16);
    EXPECT_EQ(std::string(image.begin() + 36, image.begin() + 40), "data");
    EXPECT_EQ(u32(40), 16u);
    // Output sample i sits at source position i / 2.
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(static_cast<int16_t>(u16(44 + 2 * i)), GetSample(i / 2.0f, source, 4)) << i;
    EXPECT_EQ(static_cast<int16_t>(u16(44 + 4)), 64 * 256);
}

// ---- Page-file samples and sound files ----

// A page set: one wall page, then the given sounds cut into pages of
// `pageSize`, then an information page listing them (`stored` overrides a
// stored length).
PageSet SoundPages(const std::vector<std::vector<uint8_t>>& sounds, size_t pageSize = 4096,
                   const std::vector<int>& stored = {})
{
    PageSet set;
    set.pages.push_back(std::vector<uint8_t>(4096, 1));
    set.spriteStart = set.soundStart = 1;
    databuild::Bytes info;
    for (size_t i = 0; i < sounds.size(); ++i) {
        info.u16(static_cast<unsigned>(set.pages.size() - set.soundStart));
        info.u16(i < stored.size() ? stored[i] : static_cast<unsigned>(sounds[i].size() & 0xFFFF));
        for (size_t at = 0; at < sounds[i].size(); at += pageSize)
            set.pages.emplace_back(sounds[i].begin() + at,
                                   sounds[i].begin() + std::min(sounds[i].size(), at + pageSize));
    }
    set.pages.push_back(info.data);
    return set;
}

std::vector<uint8_t> Tone(size_t n, uint8_t a = 160, uint8_t b = 96)
{
    std::vector<uint8_t> s(n);
    for (size_t i = 0; i < n; ++i)
        s[i] = (i / 8) % 2 ? a : b;
    return s;
}

// A page file and the mixer under the dummy driver, in a scratch directory.
class DigiFiles : public testing::Test {
protected:
    testenv::ScratchDir dir;
    audiotest::Recorder rec;
    int rate = 0;

    void SetUp() override { audiotest::ResetSoundState(&rec); }
    void TearDown() override
    {
        SD_Shutdown();
        PM_Shutdown();
        sdseam::SetSynth(nullptr);
        sounddir[0] = '\0';
        DigiMode = sds_Off;
    }
    void Start(const PageSet& set)
    {
        SD_Shutdown();
        dir.Write("vswap.qvd", databuild::PageFileBytes(set));
        PM_Startup();
        SD_Startup();
        ASSERT_TRUE(SD_Started);
        Uint16 format;
        int channels;
        Mix_QuerySpec(&rate, &format, &channels);
    }
    // A sound file of `frames` frames at the mixer's rate, so the loaded
    // sample holds exactly that many.
    void SoundFile(const std::string& name, int frames)
    {
        std::filesystem::create_directories("sounds");
        dir.Write("sounds/" + name, databuild::WaveFile(std::vector<int16_t>(frames, 1000), rate));
    }
    static int Frames(int digi) { return SoundChunks[digi] ? static_cast<int>(SoundChunks[digi]->alen / 4) : -1; }
};

TEST_F(DigiFiles, LengthsAreRebuiltFromTheInformationPage)
{
    // 70000 bytes keep 4464 in the page; 65000 in pages of 65636 bytes of
    // which the rest is trailing data; a short last sound before the info page.
    std::vector<uint8_t> big = Tone(70000), trailing = Tone(65636), small = Tone(301);
    Start(SoundPages({big, trailing, small}, 4096, {70000 & 0xFFFF, 65000, 301}));
    ASSERT_TRUE(DigiList);
    EXPECT_EQ(NumDigi, 301);
    EXPECT_EQ(DigiList[0].startpage, 0u);
    EXPECT_EQ(DigiList[0].length, 70000u);
    EXPECT_EQ(DigiList[1].startpage, 18u);
    EXPECT_EQ(DigiList[1].length, 65000u);
    EXPECT_EQ(DigiList[2].length, 301u);
    // The odd last sound put one pad byte before the information page; it is not counted.
    EXPECT_TRUE(PMSoundInfoPagePadded);
}

TEST_F(DigiFiles, InformationPageEndsAtAStartBeyondThePages)
{
    PageSet set = SoundPages({Tone(100), Tone(200)});
    set.pages.back()[4] = 500 & 0xFF;  // the second pair starts past the page file
    set.pages.back()[5] = 500 >> 8;
    Start(set);
    // The first sound runs to the information page, the second is not listed.
    EXPECT_EQ(DigiList[0].length, 100u);
    SD_PrepareSound(1, nullptr);
    EXPECT_EQ(SoundChunks[1], nullptr);
}

TEST_F(DigiFiles, PageSampleIsResampledToTheMixerRate)
{
    Start(SoundPages({Tone(7042)}));
    SD_PrepareSound(0, nullptr);
    ASSERT_TRUE(SoundBuffers[0]);
    EXPECT_EQ(Frames(0), param_samplerate);  // one second
    // A listed sound past 54 is never converted from the page file.
    Start(SoundPages(std::vector<std::vector<uint8_t>>(56, Tone(64))));
    SD_PrepareSound(55, nullptr);
    SD_PrepareSound(54, nullptr);
    EXPECT_EQ(SoundChunks[55], nullptr);
    EXPECT_NE(SoundChunks[54], nullptr);
}

TEST_F(DigiFiles, WavComesBeforeOggBeforeThePageFile)
{
    Start(SoundPages({Tone(7042)}));
    // The loader tells the kind by the bytes, so a wave image named .ogg stands for an OGG file.
    SoundFile("HALTSND.wav", 1000);
    SoundFile("HALTSND.ogg", 2000);
    SD_PrepareSound(HALTDIGISND, "HALTSND");
    EXPECT_EQ(Frames(HALTDIGISND), 1000);
    EXPECT_EQ(SoundBuffers[HALTDIGISND], nullptr);

    std::filesystem::remove("sounds/HALTSND.wav");
    SDL_SetupDigi();
    SD_PrepareSound(HALTDIGISND, "HALTSND");
    EXPECT_EQ(Frames(HALTDIGISND), 2000);

    std::filesystem::remove("sounds/HALTSND.ogg");
    SDL_SetupDigi();
    SD_PrepareSound(HALTDIGISND, "HALTSND");
    EXPECT_NE(SoundBuffers[HALTDIGISND], nullptr);
    EXPECT_EQ(Frames(HALTDIGISND), param_samplerate);
}

TEST_F(DigiFiles, DamagedWaveFormatsAreSkippedForThePageSound)
{
    Start(SoundPages({Tone(7042)}));
    struct Case {
        const char* what;
        size_t at;  // offset of the little-endian field in the wave image
        uint32_t value;
        int bytes;
        int frames = 1000;
    } cases[] = {
        {"no channels", 22, 0, 2},
        {"too many channels", 22, 0x8000, 2},
        {"rate too low", 24, 34, 4},
        {"rate too high", 24, 0x7FFFFFFF, 4},
        // The loader would ask for what a chunk claims: 4 GiB from a 52-byte file.
        {"samples claiming 4 GiB", 40, 0xFFFFFFFF, 4, 4},
        {"samples one byte past the end", 40, 9, 4, 4},
        {"format claiming more than the file", 16, 0x10000, 4, 4},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> wave = databuild::WaveFile(std::vector<int16_t>(c.frames, 1000), rate);
        for (int i = 0; i < c.bytes; ++i)
            wave[c.at + i] = static_cast<uint8_t>(c.value >> (8 * i));
        std::filesystem::create_directories("sounds");
        dir.Write("sounds/HALTSND.wav", wave);
        SDL_SetupDigi();
        testing::internal::CaptureStdout();
        SD_PrepareSound(HALTDIGISND, "HALTSND");
        const std::string out = testing::internal::GetCapturedStdout();
        EXPECT_NE(out.find("sounds/HALTSND.wav: damaged sound file"), std::string::npos) << c.what << ": " << out;
        EXPECT_NE(SoundBuffers[HALTDIGISND], nullptr) << c.what;
        EXPECT_EQ(Frames(HALTDIGISND), param_samplerate) << c.what;
    }
}

TEST_F(DigiFiles, SoundDirectoryAndSharedNumbers)
{
    std::vector<std::vector<uint8_t>> sounds(30, Tone(70));
    Start(SoundPages(sounds));
    std::filesystem::create_directories("elsewhere");
    dir.Write("elsewhere/GETTARVOKSND.wav", databuild::WaveFile(std::vector<int16_t>(300, 5), rate));
    dir.Write("elsewhere/DEATHSCREAM3SND.wav", databuild::WaveFile(std::vector<int16_t>(400, 5), rate));
    dir.Write("elsewhere/CORVANETHANKSSND.wav", databuild::WaveFile(std::vector<int16_t>(500, 5), rate));
    // As the option leaves it: ending in a separator, so paths read "elsewhere//NAME.wav".
    std::strcpy(sounddir, "elsewhere/");
    InitDigiMap();
    EXPECT_EQ(Frames(GETTARVOKDIGISND), 300);
    // DEATHSCREAM4SND's row came first and gave 23 its page-file sample.
    EXPECT_EQ(DigiMap[DEATHSCREAM3SND], 23);
    EXPECT_EQ(DigiMap[DEATHSCREAM4SND], 23);
    EXPECT_NE(SoundBuffers[23], nullptr);
    EXPECT_EQ(Frames(CORVANETHANKSDIGISND), 500);
    // Past the listed sounds, and past 54, there is no sample without a file.
    EXPECT_EQ(DigiMap[GETGATLINGSND], 38);
    EXPECT_EQ(SoundChunks[38], nullptr);
    EXPECT_EQ(SoundChunks[DigiMap[GETKEYSND]], nullptr);
    EXPECT_EQ(DigiMap[HITWALLSND], -1);
    EXPECT_EQ(DigiChannel[CORVANETHANKSDIGISND], ReserveChannels::corvaneVoice);
    EXPECT_TRUE(DigiLooped[DigiMap[SKELBINFLIGHTSND]]);
    EXPECT_EQ(SD_SoundTileDist(CHOPPERFLIGHTSND), 14);
    EXPECT_EQ(SD_SoundTileDist(HITWALLSND), 0);
}

TEST_F(DigiFiles, LongSoundDirectoryStillFindsItsFiles)
{
    Start(SoundPages({Tone(70)}));
    // Well past the 126 characters a formatted path buffer would keep.
    const std::string deep = std::string(90, 'a') + "/" + std::string(90, 'b');
    std::filesystem::create_directories(deep);
    dir.Write(deep + "/HALTSND.wav", databuild::WaveFile(std::vector<int16_t>(700, 5), rate));
    std::strcpy(sounddir, (deep + "/").c_str());
    SD_PrepareSound(HALTDIGISND, "HALTSND");
    EXPECT_EQ(Frames(HALTDIGISND), 700);
}

TEST_F(DigiFiles, DamagedSoundsQuit)
{
    Start(SoundPages({Tone(100)}, 4096, {5000}));
    // The stored length claims more than the page file holds.
    EXPECT_EQ(testenv::ExpectQuit([] { SD_PrepareSound(0, nullptr); }).message,
              "SD_PrepareSound(0): Sound reaches out of page file!\n");
    // Quit shut sound down; start again without the table.
    Start(SoundPages({Tone(100)}));
    SDL_ShutdownDigi();
    EXPECT_EQ(testenv::ExpectQuit([] { SD_PrepareSound(3, nullptr); }).message,
              "SD_PrepareSound(3): DigiList not initialized!\n");
    DigiMode = sds_PC;
    EXPECT_EQ(testenv::ExpectQuit([] { SD_PlayDigitized(301, 0, 0, 0); }).message,
              "SD_PlayDigitized: bad sound number 301");
}


TEST_F(DigiFiles, SampleDataSetHasEverySound)
{
    dir.CopyIn(testenv::DataPath("vswap.qvd"), "vswap.qvd");
    PM_Startup();
    SD_Startup();
    ASSERT_TRUE(SD_Started);
    const std::string sounds = testenv::DataPath("sounds") + "/";
    ASSERT_LT(sounds.size(), sizeof sounddir);
    std::strcpy(sounddir, sounds.c_str());
    InitDigiMap();
    for (int digi = 0; digi < LASTDIGISOUND; ++digi) {
        ASSERT_NE(SoundChunks[digi], nullptr) << "digitised sound " << digi;
        EXPECT_GT(SoundChunks[digi]->alen, 4000u) << "digitised sound " << digi;
        // The first 55 come from the page file, the rest from their files.
        EXPECT_EQ(SoundBuffers[digi] != nullptr, digi <= 54) << "digitised sound " << digi;
    }
}

TEST(DigiWithoutMixer, DigitisedModeWithoutAMixerPlaysNothing)
{
    // The sound menu may pick the PC digitised mode on a machine whose audio
    // device did not open: effects then find no sample and the game goes on.
    audiotest::Recorder rec;
    audiotest::ResetSoundState(&rec);
    const char* driver = std::getenv("SDL_AUDIODRIVER");
    std::string saved = driver ? driver : "";
    setenv("SDL_AUDIODRIVER", "no_such_driver", 1);
    testing::internal::CaptureStdout();
    SD_Startup();
    testing::internal::GetCapturedStdout();
    setenv("SDL_AUDIODRIVER", saved.c_str(), 1);
    ASSERT_FALSE(SD_Started);
    InitDigiMap();
    SD_SetDigiDevice(sds_PC);
    EXPECT_EQ(DigiMode, sds_PC);
    EXPECT_EQ(SD_PlaySound(CORVANETHANKSSND), 0);
    EXPECT_EQ(SD_PlaySound(HALTSND), 0);
    SD_StopChannel(2);
    SD_StopDigitized();
    SD_SetDigiDevice(sds_SoundBlaster);  // refused without the mixer
    EXPECT_EQ(DigiMode, sds_PC);
    DigiMode = sds_Off;
    sdseam::SetSynth(nullptr);
    // The failed open leaves audio set up on the missing driver; later tests open it afresh.
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

// ---- Channels under the dummy driver ----

class DigiChannels : public testing::Test {
protected:
    digitest::PausedMixer mixer;
    void SetUp() override { ASSERT_TRUE(mixer.Start()); }
    void TearDown() override { mixer.Stop(); }
    Mix_Chunk* Give(int digi) { return mixer.Give(digi); }
    static void Tick() { std::this_thread::sleep_for(std::chrono::milliseconds(3)); }
};

TEST_F(DigiChannels, FixedChannelReplacesWhatPlaysThere)
{
    Mix_Chunk* thanks = Give(CORVANETHANKSDIGISND);
    Mix_Chunk* nice = Give(CORVANENICEDIGISND);
    EXPECT_EQ(SD_PlaySound(CORVANETHANKSSND), ReserveChannels::corvaneVoice + 1);
    EXPECT_EQ(Mix_GetChunk(ReserveChannels::corvaneVoice), thanks);
    channelSoundPos[ReserveChannels::corvaneVoice].valid = 1;
    EXPECT_EQ(SD_PlayDigitized(CORVANENICEDIGISND, 0, 0, 0), ReserveChannels::corvaneVoice);
    EXPECT_EQ(Mix_GetChunk(ReserveChannels::corvaneVoice), nice);
    EXPECT_TRUE(SD_ChannelPlaying(ReserveChannels::corvaneVoice));
    // The sound cut off there was reported finished.
    EXPECT_EQ(channelSoundPos[ReserveChannels::corvaneVoice].valid, 0);
    EXPECT_TRUE(DigiPlaying);
}

TEST_F(DigiChannels, SharedGroupTakesTheOldest)
{
    const int digis[] = {HALTDIGISND, CLOSEDOORDIGISND, OPENDOORDIGISND, SCHUTZADDIGISND, SSFIREDIGISND,
                         DEATHSCREAM1DIGISND, DEATHSCREAM2DIGISND};
    for (int d : digis)
        Give(d);
    std::vector<int> got;
    for (int d : digis) {
        got.push_back(SD_PlayDigitized(static_cast<word>(d), 0, 0, 0));
        Tick();  // the mixer orders by start time in milliseconds
    }
    std::set<int> first(got.begin(), got.begin() + 5);
    EXPECT_EQ(first, (std::set<int>{3, 4, 5, 6, 7}));
    // Five busy: the sixth and seventh take the longest-playing ones.
    EXPECT_EQ(got[5], got[0]);
    EXPECT_EQ(got[6], got[1]);
    EXPECT_EQ(Mix_GetChunk(got[0]), SoundChunks[DEATHSCREAM1DIGISND]);
}

TEST_F(DigiChannels, NoChannelMeansNoSound)
{
    Give(HALTDIGISND);
    Mix_GroupChannels(3, 7, -1);  // nothing left in the shared group
    EXPECT_EQ(SD_GetChannelForDigi(HALTDIGISND), -1);
    EXPECT_EQ(SD_PlayDigitized(HALTDIGISND, 4, 4, 10), -1);
    EXPECT_EQ(SD_PlaySound(HALTSND), 0);
    EXPECT_EQ(Mix_Playing(-1), 0);
    Mix_GroupChannels(3, 7, 1);
}

TEST_F(DigiChannels, PanningFollowsThePosition)
{
    struct Case {
        int left, right, distance;
        sddigiseam::Panning pan;
    };
    const Case cases[] = {
        {0, 0, 0, {255, 255, 0}},
        {15, 0, 100, {15, 255, 100}},
        {0, 15, 255, {255, 15, 255}},
        {8, 4, 7, {127, 191, 7}},
    };
    for (const Case& c : cases) {
        SD_SetPosition(4, c.left, c.right, c.distance);
        sddigiseam::Panning p = sddigiseam::LastPanning(4);
        EXPECT_EQ(p.left, c.pan.left) << c.left << "," << c.right;
        EXPECT_EQ(p.right, c.pan.right) << c.left << "," << c.right;
        EXPECT_EQ(p.distance, c.pan.distance);
    }

    // A position computed at run time is clamped before it reaches the mixer.
    Give(HALTDIGISND);
    SD_PositionSound(20, -3, 999);
    EXPECT_EQ(LeftPosition, 15);
    EXPECT_EQ(RightPosition, 0);
    EXPECT_EQ(ChannelDist, 255);
    int channel = SD_PlaySound(HALTSND) - 1;
    ASSERT_GE(channel, 3);
    EXPECT_EQ(sddigiseam::LastPanning(channel).left, 15);
    EXPECT_EQ(sddigiseam::LastPanning(channel).distance, 255);
    EXPECT_EQ(LeftPosition, 0);  // taken by that call
    SD_PositionSound(15, 15, 0);
    EXPECT_EQ(LeftPosition + RightPosition, 28);

    // A sound without a sample sets only its channel's position.
    SD_SetPosition(3, 0, 0, 0);
    int free3 = Mix_GroupAvailable(1);
    EXPECT_EQ(SD_PlayDigitized(DigiMap[GETKEYSND], 2, 9, 30), -1);
    EXPECT_EQ(sddigiseam::LastPanning(free3).right, 255 - 16 * 9);
    EXPECT_FALSE(Mix_Playing(free3));

    // Without the sound card mode nothing is panned, yet sounds play.
    DigiMode = sds_PC;
    SD_SetPosition(5, 15, 0, 0);
    EXPECT_EQ(sddigiseam::LastPanning(5).left, 255);

    // Illegal positions passed in directly still end the program (which shuts sound down).
    for (auto [l, r] : {std::pair{15, 15}, std::pair{16, 0}, std::pair{0, -1}}) {
        EXPECT_EQ(testenv::ExpectQuit([l, r] { SD_SetPosition(4, l, r, 0); }).message,
                  "SD_SetPosition: Illegal position");
    }
}

// The loudest left and right samples of what the mixer put out, after every
// channel, effect and the music are mixed.
struct MixedPeaks {
    std::atomic<int> left{0}, right{0}, blocks{0};
    static void Capture(void* self, Uint8* stream, int len)
    {
        auto* peaks = static_cast<MixedPeaks*>(self);
        const Sint16* s = reinterpret_cast<const Sint16*>(stream);
        int left = 0, right = 0;
        for (int i = 0; i + 1 < len / 2; i += 2) {
            left = std::max(left, std::abs(static_cast<int>(s[i])));
            right = std::max(right, std::abs(static_cast<int>(s[i + 1])));
        }
        peaks->left = std::max(peaks->left.load(), left);
        peaks->right = std::max(peaks->right.load(), right);
        ++peaks->blocks;
    }
};

TEST_F(DigiChannels, APositionHoldsWhenTheChannelWasBusy)
{
    // A second sound on the busy voice channel cuts the first one off; what
    // is heard of it must follow its own position from the first block on.
    constexpr int kLevel = 12000;
    struct Position {
        int left, right, distance;
    };
    struct Case {
        const char* name;
        Position first, second;
    } cases[] = {
        {"far after near", {0, 0, 0}, {12, 2, 200}},
        {"near after far", {12, 2, 200}, {0, 0, 0}},
        {"far on the right after near", {0, 0, 0}, {3, 14, 90}},
    };
    mixer.GiveLevel(CORVANETHANKSDIGISND, kLevel);
    mixer.GiveLevel(CORVANENICEDIGISND, kLevel);
    for (const Case& c : cases) {
        ASSERT_EQ(SD_PlayDigitized(CORVANETHANKSDIGISND, c.first.left, c.first.right, c.first.distance),
                  ReserveChannels::corvaneVoice);
        ASSERT_EQ(SD_PlayDigitized(CORVANENICEDIGISND, c.second.left, c.second.right, c.second.distance),
                  ReserveChannels::corvaneVoice);
        MixedPeaks peaks;
        Mix_SetPostMix(MixedPeaks::Capture, &peaks);
        SDL_PauseAudio(0);
        for (int i = 0; i < 400 && peaks.blocks < 3; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        SDL_PauseAudio(1);
        Mix_SetPostMix(nullptr, nullptr);
        ASSERT_GE(peaks.blocks, 3) << c.name;

        // Volume 255 - 16 x position on each side, times (255 - distance) / 255.
        auto heard = [&](int pos) { return kLevel * (255 - 16 * pos) / 255.0 * (255 - c.second.distance) / 255; };
        EXPECT_NEAR(peaks.left, heard(c.second.left), kLevel * 0.01) << c.name;
        EXPECT_NEAR(peaks.right, heard(c.second.right), kLevel * 0.01) << c.name;
        SD_StopChannel(ReserveChannels::corvaneVoice);
    }
}

TEST_F(DigiChannels, LoopedSoundsStopOnlyWhenStopped)
{
    Give(SKELBINFLIGHTDIGISND);
    Give(HALTDIGISND);
    Give(CLOSEDOORDIGISND);
    int looped = SD_PlaySound(SKELBINFLIGHTSND) - 1;
    int once = SD_PlaySound(HALTSND) - 1;
    ASSERT_GE(looped, 3);
    ASSERT_GE(once, 3);
    channelSoundPos[looped].valid = channelSoundPos[once].valid = 1;

    // Let the audio thread run well past the tenth of a second both last.
    SDL_PauseAudio(0);
    for (int i = 0; i < 200 && SD_ChannelPlaying(once); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    SDL_PauseAudio(1);
    EXPECT_FALSE(SD_ChannelPlaying(once));
    EXPECT_EQ(channelSoundPos[once].valid, 0);  // the finished notice from the audio thread
    EXPECT_TRUE(SD_ChannelPlaying(looped));
    EXPECT_EQ(channelSoundPos[looped].valid, 1);

    SD_StopChannel(looped);
    EXPECT_FALSE(SD_ChannelPlaying(looped));
    EXPECT_EQ(channelSoundPos[looped].valid, 0);

    // In the PC mode SD_StopDigitized leaves the mixer alone; in the sound card mode it halts all.
    int again = SD_PlaySound(SKELBINFLIGHTSND) - 1;
    DigiMode = sds_PC;
    SD_StopDigitized();
    EXPECT_TRUE(SD_ChannelPlaying(again));
    EXPECT_FALSE(DigiPlaying);
    DigiMode = sds_SoundBlaster;
    SD_PlaySound(CLOSEDOORSND);
    SD_StopDigitized();
    EXPECT_EQ(Mix_Playing(-1), 0);
}

} // namespace
