// The play loop's flashes as the window shows them, the level's song as the
// synthesiser hears it, and the background noises.
#include <gtest/gtest.h>

#include <SDL_mixer.h>

#include <vector>

#include "actors/tq_act2.h"
#include "engine/gamepal.h"
#include "engine/qe_ca_audio.h"
#include "engine/qe_rnd.h"
#include "engine/qe_vl.h"
#include "tests/audio_fixture.h"
#include "tests/digi_fixture.h"
#include "tests/play_fixture.h"
#include "tests/support/sample_graphics.h"

namespace {

struct Rgb {
    int r, g, b;
    bool operator==(const Rgb&) const = default;
};
std::ostream& operator<<(std::ostream& os, const Rgb& c) { return os << c.r << "," << c.g << "," << c.b; }

constexpr byte kBlack = 0;
constexpr byte kPaleGreen = GamePal::Green + 15;  // (190, 255, 170): green above 248

class Flashes : public testing::Test {
protected:
    void SetUp() override
    {
        testenv::OpenScreen(320, 200, 32);
        InitRedShifts();
        VL_SetPalette(gamepal);
        ClearPaletteShifts();
        viewsize = 15;
        tics = 1;
        VL_Plot(0, 0, kBlack);
        VL_Plot(1, 0, kPaleGreen);
        VL_SetPalette(gamepal);
    }
    void TearDown() override
    {
        FinishPaletteShifts();
        viewsize = 15;
    }
    // What the window shows of the pixel at (x, 0) after this frame's shift.
    static Rgb Frame(int x = 0)
    {
        UpdatePaletteShifts();
        return Shown(x);
    }
    static Rgb Shown(int x = 0)
    {
        SDL_PixelFormat* fmt = screen.buf->format;
        Uint32 pixel = 0;
        std::memcpy(&pixel, static_cast<byte*>(screen.buf->pixels) + x * fmt->BytesPerPixel, fmt->BytesPerPixel);
        Uint8 r, g, b;
        SDL_GetRGB(pixel, fmt, &r, &g, &b);
        return {r, g, b};
    }
};

TEST_F(Flashes, TheRedFlashDeepensWithTheHitAndFades)
{
    const Rgb black{0, 0, 0};
    StartDamageFlash(100);  // 60 tics from the deepest red
    EXPECT_EQ(Frame(), (Rgb{192, 0, 0}));
    for (int frame = 2; frame <= 11; ++frame)
        Frame();
    EXPECT_EQ(Frame(), (Rgb{160, 0, 0})) << "level 5 from a count of 48";
    for (int frame = 13; frame < 60; ++frame)
        Frame();
    EXPECT_EQ(Frame(), (Rgb{32, 0, 0})) << "the sixtieth tic at level 1";
    EXPECT_EQ(Frame(), black) << "then the palette comes back";
    EXPECT_FALSE(palshifted);

    // A one-point hit: ten tics, starting at level 2.
    StartDamageFlash(1);
    EXPECT_EQ(Frame(), (Rgb{64, 0, 0}));
    EXPECT_EQ(Frame(), (Rgb{32, 0, 0}));
    // A small hit during a long flash replaces it, shortening it.
    StartDamageFlash(100);
    Frame();
    StartDamageFlash(1);
    EXPECT_EQ(Frame(), (Rgb{64, 0, 0}));
    for (int frame = 0; frame < 9; ++frame)
        Frame();
    EXPECT_EQ(Frame(), black);
    // A hit below nothing flashes nothing, rather than a level below the table.
    FinishPaletteShifts();
    ClearPaletteShifts();
    StartDamageFlash(-500);
    EXPECT_EQ(Frame(), black);
    // Every colour leans the same way: here a pale green at the deepest red.
    StartDamageFlash(100);
    Frame();
    const Rgb paleRed = Shown(1);
    EXPECT_EQ(paleRed, (Rgb{190 + 66 * 6 / 8, 255 - 255 * 6 / 8, 170 - 170 * 6 / 8}));
}

TEST_F(Flashes, RedOverWhiteAndTheCinematicView)
{
    StartDamageFlash(1);  // 10 tics
    StartBonusFlash();    // 24 tics
    for (int frame = 1; frame <= 10; ++frame)
        EXPECT_EQ(Frame().g, 0) << "red first, frame " << frame;
    // Then the pickup's white, from the 14 tics it has left: level 3.
    EXPECT_EQ(Frame(), (Rgb{256 * 3 / 20, 248 * 3 / 20, 0}));
    EXPECT_EQ(Shown(1).g, 254) << "a green above 248 is lowered";
    for (int frame = 12; frame <= 24; ++frame)
        Frame();
    EXPECT_EQ(Frame(), (Rgb{0, 0, 0}));

    // Neither flash starts in the cinematic view; one running goes on.
    StartBonusFlash();
    viewsize = 22;
    StartDamageFlash(50);
    EXPECT_EQ(Frame(), (Rgb{256 * 3 / 20, 248 * 3 / 20, 0}));
    FinishPaletteShifts();
    EXPECT_EQ(Shown(), (Rgb{0, 0, 0})) << "the end of play restores the palette";
    ClearPaletteShifts();
    StartBonusFlash();
    EXPECT_EQ(Frame(), (Rgb{0, 0, 0}));
}

// ---- Songs -----------------------------------------------------------------------

class Songs : public audiotest::MusicOn {
protected:
    void TearDown() override
    {
        MusicOn::TearDown();
        gamestate = gametype{};
    }
    // Song k keys channel 1 with value k, then rests; so the first key heard names it.
    static std::vector<audiotest::Bytes> TwentyFourSongs()
    {
        std::vector<audiotest::Bytes> chunks(STARTMUSIC + 24);
        for (int k = 0; k < 24; ++k)
            chunks[STARTMUSIC + k] = audiotest::SongChunk({{0xB1, k, 5}, {0xB1, k, 5}, {0xB1, k, 5}});
        return chunks;
    }
    int Heard()
    {
        rec.writes.clear();
        audiotest::RunHook(400);
        for (const auto& w : rec.writes)
            if (w.reg == 0xB1)
                return w.value;
        return -1;
    }
};

TEST_F(Songs, EveryMapPlaysItsSongAndNeverReadsPastTheTable)
{
    audiotest::AudioDir files(TwentyFourSongs());
    for (int map = 0; map < 60; ++map) {
        gamestate.mapon = int16_t(map);
        StartMusic();
        const int want = songs[map % NUMSONGS];
        EXPECT_EQ(lastmusicchunk, want) << "map " << map;
        EXPECT_EQ(Heard(), want) << "map " << map;
    }
    EXPECT_EQ(songs[3], 22) << "the watch rooms";
    // The episode counts ten maps.
    gamestate.mapon = 5;
    gamestate.episode = 1;
    StartMusic();
    EXPECT_EQ(Heard(), songs[15]);

    // Stopping frees the song and gives its place; the menu's return resumes it.
    const int chunk = STARTMUSIC + songs[15];
    ASSERT_NE(audiosegs[chunk], nullptr);
    const int position = StopMusic();
    EXPECT_GT(position, 0);
    EXPECT_EQ(audiosegs[chunk], nullptr);
    EXPECT_FALSE(SD_MusicPlaying());
    ContinueMusic(position);
    EXPECT_TRUE(SD_MusicPlaying());
    EXPECT_EQ(Heard(), songs[15]);
}

// ---- Background noise ----------------------------------------------------------

class Noise : public testing::Test {
protected:
    digitest::PausedMixer mixer;
    objtype* companion = nullptr;
    void SetUp() override
    {
        playtest::ResetLevel(20, 20);
        ASSERT_TRUE(mixer.Start());
        for (int s : {AMBIENTSND1, AMBIENTSND1B, AMBIENTSND1C, AMBIENTSND2, AMBIENTSND2B, AMBIENTSND3, AMBIENTSND3B})
            if (DigiMap[s] >= 0)
                mixer.Give(DigiMap[s]);
        CorvaneVoice_Spawn();
        companion = newobj;
        player->u.player.corvaneVoiceObjNum = int(companion - objlist);
    }
    void TearDown() override { mixer.Stop(); }
    bool HeartbeatAsked()
    {
        const bool asked = companion->u.corvanevoice.typeReceivedMask & (1 << CorvaneVoiceType::heartBeat);
        companion->u.corvanevoice.typeReceivedMask = 0;
        return asked;
    }
    // The ambient sounds playing now.
    static std::vector<int> Playing()
    {
        std::vector<int> out;
        for (int c = 0; c < NUMMIXCHANNELS; ++c)
            for (int s : {AMBIENTSND1B, AMBIENTSND1C, AMBIENTSND2B, AMBIENTSND3B})
                if (Mix_Playing(c) && DigiMap[s] >= 0 && Mix_GetChunk(c) == SoundChunks[DigiMap[s]])
                    out.push_back(s);
        return out;
    }
    // A table position whose next bytes are `first` or less, then one that
    // picks candidate `pick` of `count`.
    static int RndFor(int first, int pick, int count)
    {
        for (int i = 0; i < 256; ++i) {
            rndindex = i;
            const int a = US_RndT(), b = US_RndT();
            if (a <= first && b * count / 256 == pick) {
                rndindex = i;
                return i;
            }
        }
        ADD_FAILURE() << "no such bytes";
        return 0;
    }
};

TEST_F(Noise, TheHeartbeatLineAtLowHealth)
{
    gamestate.health = 10;
    tics = 60;
    PL_BackgroundNoise();
    EXPECT_FALSE(HeartbeatAsked());
    PL_BackgroundNoise();
    EXPECT_FALSE(HeartbeatAsked()) << "120 tics are not more than 120";
    PL_BackgroundNoise();
    EXPECT_TRUE(HeartbeatAsked());
    EXPECT_EQ(gamestate.heartbeat_tics, 0);

    // Never above 10 or at 0, but the count runs all the while.
    for (int health : {11, 100, 0}) {
        gamestate.health = int16_t(health);
        for (int i = 0; i < 5; ++i)
            PL_BackgroundNoise();
        EXPECT_FALSE(HeartbeatAsked()) << health;
    }
    gamestate.health = 3;
    tics = 1;
    PL_BackgroundNoise();
    EXPECT_TRUE(HeartbeatAsked()) << "the first frame once health falls";
}

TEST_F(Noise, AmbientSoundsByMapAndCeiling)
{
    auto frame = [&] {
        SD_StopDigitized();
        gamestate.ambient_tics = 1800;
        tics = 1;
        PL_BackgroundNoise();
        return Playing();
    };
    // Map 2's sounds sound only under ceiling page 0.
    gamestate.mapon = 2;
    playtest::SetCode(2, 20, 20, 0x0518);
    RndFor(131, 1, 3);
    EXPECT_TRUE(frame().empty());
    EXPECT_EQ(gamestate.ambient_tics, 0);
    playtest::SetCode(2, 20, 20, 0x0018);
    RndFor(131, 1, 3);
    EXPECT_EQ(frame(), std::vector<int>{AMBIENTSND1B});
    RndFor(131, 2, 3);
    EXPECT_EQ(frame(), std::vector<int>{AMBIENTSND1C});
    // A draw above 131 plays nothing; nor do 1800 tics or fewer.
    for (int i = 0; i < 256; ++i) {
        rndindex = i;
        if (US_RndT() > 131) {
            rndindex = i;
            break;
        }
    }
    EXPECT_TRUE(frame().empty());
    RndFor(131, 1, 3);
    gamestate.ambient_tics = 1799;
    PL_BackgroundNoise();
    EXPECT_TRUE(Playing().empty());

    // The watch rooms' sounds play under any ceiling; map 17 has none.
    gamestate.mapon = 3;
    playtest::SetCode(2, 20, 20, 0x0518);
    RndFor(131, 1, 2);
    EXPECT_EQ(frame(), std::vector<int>{AMBIENTSND3B});
    gamestate.mapon = 17;
    RndFor(131, 1, 2);
    EXPECT_TRUE(frame().empty());
}

} // namespace
