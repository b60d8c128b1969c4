// The use key on small text maps set up by the level code: what lies in
// front of the player by its angle, statics, push walls, doors, fridges,
// wall switches and the chains they drive.
#include <gtest/gtest.h>

#include <SDL.h>

#include <fstream>
#include <string>
#include <vector>

#include "engine/gamepal.h"
#include "engine/gfx_chunks.h"
#include "engine/qe_clock.h"
#include "engine/qe_in.h"
#include "engine/qe_vl.h"
#include "engine/tq_sprites.h"
#include "engine/tq_view.h"
#include "menus/tq_text.h"
#include "play/tq_act1.h"
#include "play/tq_autoplay.h"
#include "play/tq_game.h"
#include "play/tq_gamestate.h"
#include "play/tq_maptables.h"
#include "play/tq_play.h"
#include "play/tq_state.h"
#include "player/tq_agent.h"
#include "tests/game_fixture.h"
#include "tests/text_canvas.h"
#include "tools/grfile.h"
#include "tools/textmap.h"

namespace {

// Map characters of these tests, over the shared legend's.
const char* const kLegend = R"(
1     floor   78    floor  log disc "1"
2     floor   79    floor  log disc "2"
3     floor   80    floor  log disc "3"
4     floor   81    floor  log disc "4"
h     floor   445   floor  hostage
B     floor   344   floor  banana tree
F     51      0     0      closed fridge
Q     47      0     0      vending machine
o     21      0     0      open fridge
~     floor   0     floor:194 water
!     1       96    128    wall switch, its chain going south
]     door:0  90    floor  switch door, the chain going on east
[     door:0  94    floor  switch door, the chain going on west
}     door:0  99    floor  the conveyor's switch target
)";

class Use : public gametest::LevelTest {
protected:
    texttest::RecordingCanvas logScreen;

    void SetUp() override
    {
        SetTextCanvas(&logScreen);
        // The reader leaves each log screen as soon as it shows.
        logScreen.onShow = [] { Keyboard[SDLK_ESCAPE] = true; };
    }
    void TearDown() override
    {
        SetTextCanvas(nullptr);
        // A log screen leaves the screen faded out for the play loop to fade in.
        VL_SetPalette(gamepal);
        screenfaded = false;
        buttonheld[bt_use] = false;
        LevelTest::TearDown();
    }
    // The log screen shown since the last look: the choice its article names.
    std::string LogShown()
    {
        const std::string text = logScreen.Text();
        logScreen.ops.clear();
        return text.rfind("log ", 0) == 0 ? text.substr(4) : text;
    }

    // Sets up map `number` drawn in `rows`; the player's start is in it.
    void Level(int number, const std::vector<std::string>& rows)
    {
        std::string text = "name: use\nnumber: " + std::to_string(number) + "\nlegend:\n" + kLegend + "grid:\n";
        for (const std::string& r : rows)
            text += r + "\n";
        const std::vector<uint8_t> bytes(text.begin(), text.end());
        dir.Write("use.txt", bytes);
        databuild::Legend legend;
        std::string error;
        ASSERT_TRUE(databuild::LoadLegend(std::string(VANTOR_SOURCE_DIR) + "/data/maps/legend.txt", legend, error))
            << error;
        databuild::TextMap map;
        ASSERT_TRUE(databuild::ParseTextMap("use.txt", legend, map, error)) << error;
        Open({map});
        // One loose log article for each disc of the level.
        for (const char* choice : {"1", "2", "3", "4"}) {
            const std::string name = "log" + std::to_string((number + 1) / 10) + std::to_string((number + 1) % 10) +
                                     choice + ".qvd";
            const std::string article = std::string("^P\nlog ") + choice + "\n^E\n";
            dir.Write(name, std::vector<uint8_t>(article.begin(), article.end()));
        }
        Start(number);
        SetupGameLevel();
        ASSERT_EQ(playstate, ex_stillplaying);
    }
    // One press: fresh unless `held`.
    static void Press(int angle, bool held = false)
    {
        player->angle = int16_t(angle);
        buttonheld[bt_use] = held;
        Cmd_Use();
    }
    static void Stand(int x, int y) { playtest::PlacePlayer(x, y); }
    static statobj_t* StaticAt(int x, int y)
    {
        for (statobj_t* s = statobjlist; s < laststatobj; ++s)
            if (s->shapenum != -1 && s->tilex == x && s->tiley == y)
                return s;
        return nullptr;
    }
    static const doorobj_t& DoorAt(int x, int y) { return doorobjlist[tilemap[x][y] & 0x7F]; }
    static void RunDoorsAndWalls(int frames)
    {
        tics = 1;
        for (int i = 0; i < frames; ++i) {
            MoveDoors();
            MovePWalls();
        }
    }
};

TEST_F(Use, TheTileAheadByTheAngle)
{
    Level(30, {"#####", "##1##", "#4^2#", "##3##", "#####"});
    const struct {
        int angle;
        const char* choice;
    } cases[] = {{0, "2"},   {44, "2"},  {45, "1"},  {134, "1"}, {135, "4"},
                 {224, "4"}, {225, "3"}, {315, "3"}, {316, "2"}, {359, "2"}};
    for (const auto& c : cases) {
        Press(c.angle);
        EXPECT_EQ(LogShown(), c.choice) << c.angle;
        EXPECT_TRUE(buttonheld[bt_use]);
        // Held, the disc does not play again.
        Press(c.angle, true);
        EXPECT_EQ(LogShown(), "") << c.angle;
    }
}

TEST_F(Use, OneStaticAPressInListOrder)
{
    Level(30, {"#####", "##h##", "##^##", "#####"});
    // A log disc spawned after the hostage on its tile.
    ASSERT_NE(SpawnStatic(2, 1, spr_to_statinfo_type[SPR_RIDDLE]), nullptr);
    statobj_t* hostage = StaticAt(2, 1);
    ASSERT_EQ(hostage->shapenum, SPR_LADY_PRISONER1);
    gamestate.score = 50;

    Press(90);
    EXPECT_EQ(hostage->shapenum, 835);
    EXPECT_FALSE(hostage->flags & FL_HOSTAGE);
    EXPECT_EQ(gamestate.hostagecount, 1);
    EXPECT_EQ(gamestate.score, 150);
    EXPECT_EQ(LogShown(), "");

    // The freed hostage no longer reacts: the next press plays the disc.
    Press(90);
    EXPECT_EQ(LogShown(), "1");
    EXPECT_EQ(gamestate.hostagecount, 1);
    EXPECT_EQ(gamestate.score, 150);
}

TEST_F(Use, TheBananaTree)
{
    Level(30, {"#####", "#.^B#", "#####"});
    statobj_t* tree = StaticAt(3, 1);
    ASSERT_EQ(tree->shapenum, SPR_BANANATREE);
    gamestate.health = 100;
    // At full health the press is taken and nothing else happens.
    Press(0);
    EXPECT_TRUE(buttonheld[bt_use]);
    EXPECT_EQ(tree->shapenum, SPR_BANANATREE);
    EXPECT_EQ(gamestate.health, 100);

    gamestate.health = 50;
    Press(0);
    EXPECT_EQ(gamestate.health, 65);
    EXPECT_EQ(tree->shapenum, 761);
    Press(0);
    EXPECT_EQ(gamestate.health, 65);  // picked bare
}

TEST_F(Use, FridgesAndTheVendingMachine)
{
    Level(30, {"######", "##FQo#", "#^..F#", "######"});
    Stand(2, 2);
    gamestate.health = 50;
    // Opening takes a press without consuming it; eating takes another.
    Press(90);
    EXPECT_EQ(tilemap[2][1], 21);
    EXPECT_FALSE(buttonheld[bt_use]);
    EXPECT_EQ(gamestate.health, 50);
    Press(90);
    EXPECT_EQ(tilemap[2][1], 22);
    EXPECT_EQ(gamestate.health, 65);
    Press(90);
    EXPECT_EQ(gamestate.health, 65);  // emptied
    EXPECT_EQ(tilemap[2][1], 22);

    // An open fridge at full health stays full.
    Stand(4, 2);
    gamestate.health = 100;
    Press(90);
    EXPECT_EQ(tilemap[4][1], 21);
    EXPECT_FALSE(buttonheld[bt_use]);

    // Sideways (facing east) the fridge does not open.
    Stand(3, 2);
    Press(0);
    EXPECT_EQ(tilemap[4][2], 51);

    // The vending machine takes the press; without coins nothing is bought.
    gamestate.health = 40;
    Press(90);
    EXPECT_TRUE(buttonheld[bt_use]);
    EXPECT_EQ(tilemap[3][1], 47);
    EXPECT_EQ(gamestate.health, 40);
}

TEST_F(Use, DrinkingWhenNearlyDead)
{
    Level(30, {"#####", "#~^.#", "#####"});
    Stand(1, 1);
    for (auto [health, after] : {std::pair{9, 10}, {1, 2}, {10, 10}}) {
        gamestate.health = int16_t(health);
        Press(0);
        EXPECT_EQ(gamestate.health, after) << health;
    }
    Stand(2, 1);  // dry floor
    gamestate.health = 5;
    Press(0);
    EXPECT_EQ(gamestate.health, 5);
}

TEST_F(Use, FacingOffTheMapDoesNothing)
{
    Level(30, {"#####", "#.^.#", "#####"});
    for (auto [x, y, angle] : {std::tuple{63, 10, 0}, {0, 10, 180}, {10, 0, 90}, {10, 63, 270}}) {
        Stand(x, y);
        Press(angle);
        EXPECT_FALSE(buttonheld[bt_use]) << x << "," << y;
    }
}

// ---- Push walls, doors and wall switches -------------------------------------

// The switch at (4, 2) drives the door below it, and from there the push
// wall at the room's far end, which slides east.
const std::vector<std::string> kSwitchRooms = {
    "##############",
    "#...#....#####",
    "#..>!....#####",
    "#...]....%...#",
    "#...#....#####",
    "##############",
};

TEST_F(Use, HeldUseKeepsPushingAWallButOperatesADoorOnce)
{
    Level(30, {"#########", "#.^%....#", "#.#######", "#.D.#", "#####"});
    Press(0, true);  // a held press still pushes
    EXPECT_NE(pwallstate, 0);
    EXPECT_EQ(pwallx, 3);
    EXPECT_EQ(pwalldir, di_east);

    Stand(1, 3);
    Press(0, true);  // a held press does not open the door
    EXPECT_EQ(DoorAt(2, 3).action, dr_closed);
    Press(0);
    EXPECT_EQ(DoorAt(2, 3).action, dr_opening);
    Press(0, true);
    EXPECT_EQ(DoorAt(2, 3).action, dr_opening);
}

TEST_F(Use, ASwitchOpensItsDoorAndMovesItsWall)
{
    Level(30, kSwitchRooms);
    ASSERT_TRUE(DoorAt(4, 3).switchoperated);
    ASSERT_TRUE(gamestate.tilestates[9][3].flags & TF_SWITCHOPERATED);

    // The wall goes only by the switch.
    Stand(8, 3);
    Press(0);
    EXPECT_EQ(pwallstate, 0);

    Stand(3, 2);
    Press(0);
    EXPECT_TRUE(buttonheld[bt_use]);
    EXPECT_EQ(wallpatch[4][2], 120);
    EXPECT_EQ(DoorAt(4, 3).action, dr_opening);
    EXPECT_EQ(pwallx, 9);
    EXPECT_EQ(pwalldir, di_east);
    RunDoorsAndWalls(600);
    EXPECT_EQ(DoorAt(4, 3).action, dr_open);
    EXPECT_EQ(tilemap[12][3], 2);  // three tiles east, stopped by the rock

    // Thrown back, the open door closes and the switch is off again.
    Press(0);
    EXPECT_EQ(wallpatch[4][2], 128);
    EXPECT_EQ(DoorAt(4, 3).action, dr_closing);
}

TEST_F(Use, ABlockedOpenSwitchDoorKeepsTheWholeChain)
{
    Level(30, kSwitchRooms);
    Stand(3, 2);
    Press(0);
    RunDoorsAndWalls(600);
    ASSERT_EQ(DoorAt(4, 3).action, dr_open);

    // Something (a marker below 0x10000) in the doorway: nothing changes.
    actorat[4][3] = ActorCell::Marker(127);
    Press(0);
    EXPECT_EQ(wallpatch[4][2], 120);
    EXPECT_EQ(DoorAt(4, 3).action, dr_open);

    // An actor in the doorway passes the check, but the door stays open.
    GetNewActor();
    actorat[4][3] = ActorCell::Object(newobj);
    Press(0);
    EXPECT_EQ(wallpatch[4][2], 120);
    EXPECT_EQ(DoorAt(4, 3).action, dr_open);
}

// NOTE: the chain is collected until a tile comes round again: both the
// doors of a loop are driven once, and the toggle ends.
TEST_F(Use, AnArrowLoopEndsTheChain)
{
    Level(30, {"#########", "#.>!##..#", "#..].[..#", "#..###..#", "#########"});
    const std::vector<SwitchTarget> chain = GetSwitchChain(3, 1);
    ASSERT_EQ(chain.size(), 2u);
    EXPECT_EQ(chain[0].pos, vxlib::vec2(3, 2));
    EXPECT_EQ(chain[1].pos, vxlib::vec2(5, 2));
    Press(0);
    EXPECT_EQ(DoorAt(3, 2).action, dr_opening);
    EXPECT_EQ(DoorAt(5, 2).action, dr_opening);
}

// On the conveyor's map the target answers itself: the conveyor stops once.
TEST_F(Use, TheConveyorSwitchOfMap12)
{
    Level(AssemblyLineConstants::level, {"#######", "#.>!..#", "#..}..#", "#######"});
    EXPECT_FALSE(DoorAt(3, 2).switchoperated);  // set-up leaves the conveyor's target alone
    ASSERT_EQ(GetSwitchChain(3, 1).size(), 1u);
    GetNewActor();
    objstruct* hostage = newobj;
    hostage->flags |= FL_HOSTAGE;
    hostage->u.assembly.moving = true;

    Press(0);
    EXPECT_FALSE(hostage->u.assembly.moving);
    EXPECT_EQ(wallpatch[3][1], 120);
    EXPECT_EQ(DoorAt(3, 2).action, dr_closed);
    // Once on, the switch has nothing more to do there.
    hostage->u.assembly.moving = true;
    Press(0);
    EXPECT_TRUE(hostage->u.assembly.moving);
    EXPECT_EQ(wallpatch[3][1], 120);
}

// ---- On the street, in play ----------------------------------------------------

// A clock whose sleeps are the play loop's frames: it taps the use key once
// and ends the level some frames later.
class UseKeyTap : public vclock::Source {
public:
    uint32_t ticks() override { return now_; }
    void delay(uint32_t ms) override
    {
        now_ += ms;
        ++frames_;
        if (frames_ == 3)
            Key(SDL_KEYDOWN);
        if (frames_ == 6)
            Key(SDL_KEYUP);
        if (frames_ >= 40)
            playstate = ex_abort;
    }

private:
    static void Key(Uint8 type)
    {
        SDL_Event e{};
        e.type = type;
        e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
        e.key.keysym.sym = SDLK_SPACE;
        SDL_PushEvent(&e);
    }
    uint32_t now_ = 0;
    int frames_ = 0;
};

class Street : public gametest::LevelTest {
protected:
    void SetUp() override
    {
        Open(gametest::SampleMaps());
        Start(9);
        SetupGameLevel();
        NewViewSize(19);
        DrawPlayScreen(19);
        ingame = true;
    }
    void TearDown() override
    {
        ingame = false;
        playstate = ex_stillplaying;
        LevelTest::TearDown();
    }
    static void PlayWithOneTap(int x, int y, int angle)
    {
        playtest::PlacePlayer(x, y);
        player->angle = int16_t(angle);
        player->fineangle = int16_t(angle * 10);
        UseKeyTap tap;
        vclock::SetSource(&tap);
        PlayLoop();
        vclock::SetSource(&testenv::Clock());
        IN_ClearKeysDown();
    }
    // The status bar's digit in column `column` (320x200: 8 pixels a column).
    static bool ShowsDigit(int column, int digit)
    {
        const databuild::Image pic = databuild::PictureArt(N_0PIC + digit);
        for (int j = 0; j < pic.h; j++)
            for (int i = 0; i < pic.w; i++)
                if (testenv::ScreenPixel(column * 8 + i, 200 - 24 + j) != pic.at(i, j))
                    return false;
        return true;
    }
};

TEST_F(Street, TheUseKeyFreesAHostageAndTheScoreShows)
{
    gamestate.score = 0;
    DrawScore();
    ASSERT_TRUE(ShowsDigit(11, 0));
    ASSERT_FALSE(ShowsDigit(9, 1));
    PlayWithOneTap(24, 8, 90);  // below the hostage in the street, facing north
    EXPECT_EQ(gamestate.score, 100);
    EXPECT_EQ(gamestate.hostagecount, 1);
    EXPECT_TRUE(ShowsDigit(9, 1));
    EXPECT_TRUE(ShowsDigit(10, 0));
    EXPECT_TRUE(ShowsDigit(11, 0));
}

TEST_F(Street, TheSwitchOpensItsDoorAndSlidesTheWall)
{
    ASSERT_EQ(int(doorobjlist[tilemap[21][3] & 0x7F].action), int(dr_closed));
    PlayWithOneTap(20, 2, 0);  // in the hall, facing the switch
    EXPECT_EQ(wallpatch[21][2], 120);
    EXPECT_NE(int(doorobjlist[tilemap[21][3] & 0x7F].action), int(dr_closed));
    EXPECT_NE(pwallstate, 0);  // the wall at the far end is on its way east
    EXPECT_EQ(pwalldir, di_east);
}

} // namespace
