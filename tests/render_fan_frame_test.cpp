// A frame of the armoury's hall as the triple bow's three arrows leave it:
// shot from the drawn bow, shown when the shot ends, they are drawn as three
// separate streaks fanning out around the middle of the view.
//
// With VANTOR_TEST_SHOW_MS set the frame is shown that long in a window on
// $DISPLAY, for a look at it.
#include <gtest/gtest.h>

#include <vector>

#include "actors/tq_skelbin.h"
#include "engine/tq_view.h"
#include "play/tq_autoplay.h"
#include "play/tq_game.h"
#include "player/tq_agent.h"
#include "render/tq_draw.h"
#include "tests/game_fixture.h"

namespace {

struct FanFrame : gametest::LevelTest {
    ArrowAttack::Settings builtIn = ArrowAttack::currentSettings();

    void TearDown() override
    {
        ingame = false;
        buttonstate[bt_attack] = false;
        // The bow's pictures as they were before the shipped settings were read.
        for (int w = 0; w < wp_max; ++w)
            if (ArrowAttack::weaponStateTables[w])
                for (int i = 0; i < ArrowAttack::States::count; ++i) {
                    statetype& st = ArrowAttack::weaponStateTables[w]->at(i);
                    st.shapenum = builtIn.tables[w].states[i].shapenum;
                    st.tictime = builtIn.tables[w].states[i].tictime;
                    st.lightVal = builtIn.tables[w].states[i].lightVal;
                }
        LevelTest::TearDown();
    }
};

TEST_F(FanFrame, TheTripleArrowsFanOutOfTheBow)
{
    Open(gametest::SampleMaps());
    dir.CopyIn(testenv::DataPath("arrow.qvd"), "arrow.qvd");
    ArrowAttack::readXml();
    rendertest::OpenScreen(640, 400);
    Start(4);
    SetupGameLevel();
    // In the hall, a little past the triple bow, looking east down to the fire.
    playtest::Place(player, 9.5, 5.5);
    player->fineangle = 0;
    player->angle = 0;
    gamestate.health = 100;
    GiveWeapon(wp_miniskelbin);
    gamestate.weapon = gamestate.chosenweapon = wp_miniskelbin;
    NewState(player, &ArrowAttack::miniskelbinStateTable.s_held1);
    NewViewSize(19);
    DrawPlayScreen(19);
    ingame = true;

    // The release, then the shot's frames until the arrows are shown.
    tics = 1;
    buttonstate[bt_attack] = true;
    DoActors();
    buttonstate[bt_attack] = false;
    ASSERT_EQ(gamestate.skelbinatk_numoids, 3);
    std::vector<objtype*> arrows;
    for (int k = 0; k < 3; ++k)
        arrows.push_back(&objlist[gamestate.skelbinatk_oids[k]]);
    for (int t = 0; t < 40 && arrows[0]->invisible; ++t)
        DoActors();
    ASSERT_FALSE(arrows[1]->invisible);
    EXPECT_EQ(gamestate.ammo[wp_miniskelbin], weapinfo[wp_miniskelbin].weapitem_ammo - 1);

    const std::vector<byte> with = rendertest::DrawnFrame();
    for (objtype* a : arrows)
        a->invisible = true;
    const std::vector<byte> without = rendertest::DrawnFrame();
    for (objtype* a : arrows)
        a->invisible = false;
    rendertest::DrawnFrame();
    ingame = false;

    // The arrows are all there is between the frames: three streaks, one
    // each side of the middle of the view and one on it.
    const int pitch = screen.swsurf->pitch;
    std::vector<int> columns(size_t(screen.w), 0);
    for (int y = 0; y < screen.h; ++y)
        for (int x = 0; x < screen.w; ++x)
            if (with[size_t(y) * pitch + x] != without[size_t(y) * pitch + x])
                ++columns[size_t(x)];
    std::vector<std::pair<int, int>> streaks;  // first and last column of each run of changed columns
    for (int x = 0; x < screen.w; ++x) {
        if (!columns[size_t(x)])
            continue;
        if (streaks.empty() || x > streaks.back().second + 1)
            streaks.push_back({x, x});
        else
            streaks.back().second = x;
    }
    ASSERT_EQ(streaks.size(), 3u);
    const int midX = viewscreenx + viewwidth / 2;
    EXPECT_LT(streaks[0].second, midX);
    EXPECT_LE(streaks[1].first, midX + viewwidth / 10);
    EXPECT_GE(streaks[1].second, midX - viewwidth / 10);
    EXPECT_GT(streaks[2].first, midX);
    // Fanned alike to both sides of the middle one.
    const int left = (streaks[1].first + streaks[1].second) / 2 - (streaks[0].first + streaks[0].second) / 2;
    const int right = (streaks[2].first + streaks[2].second) / 2 - (streaks[1].first + streaks[1].second) / 2;
    EXPECT_NEAR(left, right, viewwidth / 20);
    rendertest::ShowIfAsked();
}

} // namespace
