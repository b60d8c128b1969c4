// A death rewinds to the level-start snapshot; a damaged snapshot shows its
// section's failure, waits for a key and lets play go on on the level the
// map file gives, with the score taken away. The game loop runs headless as
// with --tedlevel 0.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <functional>

#include "engine/qe_clock.h"
#include "engine/qe_vl.h"
#include "engine/tq_params.h"
#include "menus/tq_menu.h"
#include "play/tq_game.h"
#include "play/tq_play.h"
#include "play/tq_state.h"
#include "tests/game_fixture.h"
#include "tests/support/key_script.h"
#include "tests/support/sample_graphics.h"

namespace {

// The first byte of the tile map in a snapshot: behind the tic rate, the
// game state and the level ratios, each with its checkpoint.
constexpr long kTileMapAt = 4 + 4 + long(sizeof(gametype)) + 4 + 16 * 17 + 4;

std::vector<byte> ScreenBytes()
{
    std::vector<byte> bytes;
    for (int y = 0; y < screen.h; ++y)
        for (int x = 0; x < screen.w; ++x)
            bytes.push_back(testenv::ScreenPixel(x, y));
    return bytes;
}

// The clock of the game; a script looks on whenever the game reads it or
// waits, and is told which.
struct WatchingClock : vclock::ManualSource {
    std::function<void(bool waiting)> watch;
    uint32_t ticks() override
    {
        if (watch)
            watch(false);
        now += 1;
        return now;
    }
    void delay(uint32_t ms) override
    {
        ManualSource::delay(ms);
        if (watch)
            watch(true);
    }
};

struct Recall : gametest::LevelTest {
    WatchingClock clock;

    void SetUp() override
    {
        Open(gametest::SampleMaps());
        vclock::SetSource(&clock);
    }
    void TearDown() override
    {
        vclock::SetSource(&testenv::Clock());
        param_tedlevel = -1;
        LevelTest::TearDown();
    }
};

TEST_F(Recall, ADamagedSnapshotShowsItsFailureAndPlayGoesOnWithNoScore)
{
    // What a player sees of the failure: the message window over the screen.
    std::memset(screen.swsurf->pixels, 200, size_t(screen.swsurfPitch) * size_t(screen.h));
    Message("tilemap crc failed\n");
    const std::vector<byte> window = ScreenBytes();

    for (bool damaged : {true, false}) {
        SCOPED_TRACE(damaged ? "damaged" : "intact");
        enum { starting, dying, acknowledged, replaying, done } phase = starting;
        std::vector<byte> shown;
        int32_t scoreAfter = -1;
        // The level has started once a frame of it is drawn.
        gametest::FirstFrame firstFrame;
        int waitsAtTheEnd = 0;
        clock.watch = [&](bool waiting) {
            const bool started = firstFrame();
            if (phase == starting && ingame && playstate == ex_stillplaying && started) {
                if (damaged) {
                    std::fstream snapshot(LevelStartRecall::fileName(), std::ios::in | std::ios::out | std::ios::binary);
                    snapshot.seekp(kTileMapAt + 10 * MAPSIZE + 10);
                    snapshot.put(char(0x5A));
                }
                gamestate.score = 900;
                playstate = ex_died;
                phase = dying;
            } else if ((phase == dying || phase == acknowledged) && !ingame && waiting &&
                       testenv::ScreenPixel(160, 100) == 23) {
                // The window is up and the game waits: look, then press a key.
                if (phase == dying)
                    shown = ScreenBytes();
                SDL_Event key{};
                key.type = SDL_KEYDOWN;
                key.key.keysym.sym = SDLK_SPACE;
                SDL_PushEvent(&key);
                phase = acknowledged;
            } else if ((phase == dying || phase == acknowledged) && ingame && playstate == ex_stillplaying) {
                scoreAfter = gamestate.score;
                phase = replaying;
            } else if (phase == replaying && gamestate.TimeCount > 2) {
                playstate = ex_victorious;
                phase = done;
            } else if (phase == done && !ingame && waiting && ++waitsAtTheEnd % 40 == 0) {
                // The victory screen and the high scores wait for keys.
                testenv::PushKey(SDLK_RETURN, (waitsAtTheEnd / 40) % 2 != 0);
            }
        };
        param_tedlevel = 0;
        NewGame(1, 0);
        gamestate.oldscore = 700;
        try {
            GameLoop();
        } catch (const quitseam::QuitCalled& q) {
            ADD_FAILURE() << "quit in phase " << phase << ": " << q.event.message;
        }
        clock.watch = nullptr;

        EXPECT_EQ(phase, done);
        EXPECT_EQ(gamestate.mapon, 0);
        if (damaged) {
            ASSERT_EQ(shown.size(), window.size());
            // Every pixel of the window as the message draws it, the text's included.
            size_t windowPixels = 0;
            for (size_t i = 0; i < window.size(); ++i) {
                if (window[i] == 200)
                    continue;
                ++windowPixels;
                ASSERT_EQ(shown[i], window[i]) << "pixel " << i % 320 << "," << i / 320;
            }
            EXPECT_GT(windowPixels, 1000u);
            EXPECT_EQ(scoreAfter, 0);
        } else {
            EXPECT_TRUE(shown.empty());
            EXPECT_EQ(scoreAfter, 700);
        }
    }
}

} // namespace
