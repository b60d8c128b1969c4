// Start-up on the sample data set under the dummy drivers, without --nowait:
// the sign-on screen with its hardware report, then the faded-in title.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/gamepal.h"
#include "engine/gfx_chunks.h"
#include "engine/qe_in.h"
#include "engine/qe_sd.h"
#include "engine/qe_vh.h"
#include "engine/qe_vl.h"
#include "engine/tq_main.h"
#include "menus/tq_dataset.h"
#include "tests/support/sample_graphics.h"
#include "tests/support/scratch_dir.h"
#include "tests/support/test_env.h"
#include "tools/grfile.h"

namespace {

using testenv::ScreenPixel;

// The screen buffer against picture `chunk` at scale 2, leaving out the
// virtual pixels `skip` says the game draws over it.
template <typename Skip>
int Misses(const std::vector<byte>& shot, int chunk, Skip skip)
{
    const databuild::Image pic = databuild::PictureArt(chunk);
    int misses = 0;
    for (int y = 0; y < 200; y++)
        for (int x = 0; x < 320; x++)
            if (!skip(x, y))
                misses += shot[(2 * y) * 640 + 2 * x] != pic.at(x, y);
    return misses;
}

std::vector<byte> Shot()
{
    std::vector<byte> shot(640 * 400);
    for (int y = 0; y < 400; y++)
        for (int x = 0; x < 640; x++)
            shot[y * 640 + x] = ScreenPixel(x, y);
    return shot;
}

bool InIntroReport(int x, int y)
{
    const bool meters = (x >= 49 && x < 55) || (x >= 89 && x < 95) || (x >= 129 && x < 135);
    const bool marks = x >= 164 && x < 176;
    return (meters && y >= 91 && y < 168) || (marks && y >= 82 && y < 153);
}

void PushKey(SDLKey key)
{
    SDL_Event ev{};
    ev.type = SDL_KEYDOWN;
    ev.key.keysym.sym = key;
    SDL_PushEvent(&ev);
}

// Once the title has been on show for a while, keeps what the screen shows
// and presses a key; later looks at the control panel and quits from it.
struct TitleWatcher : vclock::ManualSource {
    uint32_t pressAt = 0;
    bool pressed = false;
    std::vector<byte> shot;
    bool palettedIn = false;
    bool menuShown = false;
    int keysLeft = 2;  // Escape, then Y
    void delay(uint32_t ms) override
    {
        ManualSource::delay(ms);
        if (now < pressAt)
            return;
        if (!pressed) {
            pressed = true;
            shot = Shot();
            palettedIn = std::memcmp(curpal, gamepal, sizeof curpal) == 0;
            PushKey(SDLK_SPACE);
            return;
        }
        if (keysLeft == 0 || now < pressAt + 2500 * (3 - keysLeft))
            return;
        if (keysLeft == 2)
            // Inside the main menu's window, below its last row.
            menuShown = ScreenPixel(2 * 240, 2 * 185) == 109 && !screenfaded;
        PushKey(keysLeft == 2 ? SDLK_ESCAPE : SDLK_y);
        --keysLeft;
    }
};

TEST(Signon, SignonReportThenTheFadedInTitle)
{
    const auto oldDir = std::filesystem::current_path();
    // The quit writes the configuration: into a scratch directory, never the data set.
    const testenv::ScratchDir configDir;
    std::string config = std::filesystem::current_path().string();
    std::filesystem::current_path(std::filesystem::path(testenv::DataPath("vswap.qvd")).parent_path());
    char arg0[] = "vantor", arg1[] = "--windowed", arg2[] = "--configdir";
    char* argv[] = {arg0, arg1, arg2, config.data(), nullptr};
    CheckParameters(4, argv);
    CheckForEpisodes();
    const uint32_t before = testenv::Clock().now;
    InitGame();

    // The sign-on picture, the ten-segment meters and one mark per device.
    EXPECT_GE(testenv::Clock().now - before, 1680u) << "the sign-on pause";
    const std::vector<byte> signon = Shot();
    EXPECT_EQ(Misses(signon, SIGNONPIC, InIntroReport), 0);
    for (int column : {49, 89, 129})
        for (int i = 0; i < 10; i++) {
            EXPECT_EQ(signon[2 * (163 - 8 * i) * 640 + 2 * column], 79 - i) << column << " " << i;
            EXPECT_EQ(signon[(2 * (167 - 8 * i) + 1) * 640 + 2 * column + 11], 79 - i) << column << " " << i;
        }
    const databuild::Image art = databuild::PictureArt(SIGNONPIC);
    const struct {
        int y;
        bool present;
    } marks[] = {{82, MousePresent},
                 {105, IN_JoyPresent()},
                 {128, AdLibPresent && !SoundBlasterPresent},
                 {151, SoundBlasterPresent}};
    for (const auto& m : marks)
        EXPECT_EQ(signon[2 * m.y * 640 + 2 * 170], m.present ? 14 : art.at(170, m.y)) << m.y;
    // ... and it is on the window, not only in the buffer.
    Uint8 r, g, b;
    const Uint8* row = static_cast<Uint8*>(screen.buf->pixels) + 2 * 100 * screen.buf->pitch;
    Uint32 value = 0;
    std::memcpy(&value, row + 2 * 100 * screen.buf->format->BytesPerPixel, screen.buf->format->BytesPerPixel);
    SDL_GetRGB(value, screen.buf->format, &r, &g, &b);
    const byte c = signon[2 * 100 * 640 + 2 * 100];
    EXPECT_EQ(r, gamepal[c].r);
    EXPECT_EQ(g, gamepal[c].g);
    EXPECT_EQ(b, gamepal[c].b);

    // The title loop: after the 7-second picture screen, a title picture,
    // faded in, until the key.
    TitleWatcher watcher;
    watcher.now = testenv::Clock().now;
    watcher.pressAt = watcher.now + 12000;
    vclock::SetSource(&watcher);
    const quitseam::QuitEvent ending = testenv::ExpectQuit([] { DemoLoop(); });
    vclock::SetSource(&testenv::Clock());
    std::filesystem::current_path(oldDir);

    ASSERT_TRUE(watcher.pressed);
    EXPECT_TRUE(watcher.palettedIn);
    auto none = [](int, int) { return false; };
    const int title1 = Misses(watcher.shot, VANTORTITLEPIC1, none);
    const int title2 = Misses(watcher.shot, VANTORTITLEPIC2, none);
    EXPECT_TRUE(title1 == 0 || title2 == 0) << title1 << " and " << title2 << " pixels differ";
    // After the key the title fades out and the control panel takes over;
    // its quit question answered yes ends the program normally.
    EXPECT_TRUE(watcher.menuShown);
    EXPECT_TRUE(screenfaded);
    EXPECT_EQ(ending.message, "");
    EXPECT_EQ(ending.exitCode, 0);
    EXPECT_TRUE(std::filesystem::exists(config + "/config.qvd"));
}

} // namespace
