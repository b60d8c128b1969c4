// The jukebox under a key script on the sample graphics: the page each
// visit shows, the lit rows kept between visits, the song left playing, and
// nothing at all without sound output.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "engine/gamepal.h"
#include "engine/tq_view.h"
#include "menus/tq_menu.h"
#include "play/tq_play.h"
#include "tests/menu_fixture.h"

namespace {

class Jukebox : public menutest::MenuTest {
public:
    void SetUp() override
    {
        MenuTest::SetUp();
        SD_SetMusicMode(smm_AdLib);
        NewViewSize(19);
        jukeboxVisits = 0;
        MusicItems.curpos = 0;
        for (CP_itemtype& row : MusicMenu)
            row.active = 1;
    }
    void TearDown() override
    {
        SD_MusicOff();
        MenuTest::TearDown();
    }
    // One visit: `keys` then Escape; returns the song playing at its end.
    int Visit(std::vector<SDLKey> keys)
    {
        for (SDLKey k : keys)
            script.tap(k, 300);
        script.tap(SDLK_ESCAPE, 300);
        Play([] { DoJukebox(); });
        return lastmusic;
    }
    static std::vector<int> Lit()
    {
        std::vector<int> lit;
        for (int i = 0; i < NUMJUKEBOXSONGS; ++i)
            if (MusicMenu[i].active == 2)
                lit.push_back(i);
        return lit;
    }
};

TEST_F(Jukebox, EachVisitShowsTheNextPageAndChoosingARowPlaysItsSong)
{
    // The row under the cursor is the page's first: songs 1, 10, 16, 1.
    EXPECT_EQ(Visit({SDLK_RETURN}), 0);
    EXPECT_EQ(Visit({SDLK_RETURN}), 9);
    EXPECT_EQ(Visit({SDLK_RETURN}), 15);
    EXPECT_TRUE(SD_MusicPlaying()) << "Escape leaves the chosen song playing";
    EXPECT_EQ(Lit(), (std::vector<int>{0, 9, 15}));
    // Page one again: its lit row stays lit; of the rows chosen in one visit
    // only the last stays lit.
    EXPECT_EQ(Visit({SDLK_DOWN, SDLK_RETURN, SDLK_DOWN, SDLK_RETURN}), 2);
    EXPECT_EQ(Lit(), (std::vector<int>{0, 2, 9, 15}));
    EXPECT_EQ(JukeboxPageStart(0), 0);
    EXPECT_EQ(JukeboxPageStart(1), 9);
    EXPECT_EQ(JukeboxPageStart(2), 15);
    EXPECT_EQ(JukeboxPageStart(3), 0);
}

TEST_F(Jukebox, TheTitleAndTheRowsAreOnTheScreen)
{
    script.at(600, [] {
        // The jukebox's window: menu background inside, its edge colour round it.
        EXPECT_EQ(Pixel(100, 100), MenuColour::background);
        EXPECT_EQ(Pixel(22 + 280, 120), MenuColour::edge);
        int title = 0, rows = 0;
        for (int y = 15; y < 25; ++y)
            for (int x = 80; x < 240; ++x)
                title += Pixel(x, y) == 71;
        for (int y = 66; y < 66 + 9 * 13; ++y)
            for (int x = 56; x < 200; ++x)
                rows += Pixel(x, y) == color_norml[1] || Pixel(x, y) == color_hlite[1];
        EXPECT_GT(title, 50) << "Odrin's Jukebox";
        EXPECT_GT(rows, 9 * 20) << "nine rows of titles";
    });
    Visit({});
}

TEST_F(Jukebox, WithoutSoundOutputTheKeyDoesNothing)
{
    AdLibPresent = SoundBlasterPresent = false;
    VL_ClearScreen(5);
    SDL_Color before[256];
    std::memcpy(before, curpal, sizeof before);
    const uint32_t start = script.now;
    DoJukebox();
    EXPECT_EQ(script.now, start) << "no fade, no wait";
    EXPECT_EQ(jukeboxVisits, 0);
    EXPECT_EQ(Pixel(160, 100), 5);
    EXPECT_EQ(std::memcmp(before, curpal, sizeof before), 0);
}

} // namespace
