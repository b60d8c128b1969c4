#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "engine/qe_clock.h"
#include "engine/qe_in.h"
#include "engine/qe_ca.h"
#include "engine/qe_vl.h"
#include "engine/tq_params.h"
#include "engine/tq_view.h"
#include "play/tq_act1.h"
#include "play/tq_autoplay.h"
#include "play/tq_play.h"
#include "menus/tq_menu.h"
#include "render/tq_draw.h"
#include "tests/digi_fixture.h"
#include "tests/game_fixture.h"
#include "tests/render_scene.h"
#include "tests/support/fake_devices.h"
#include "tests/support/key_script.h"

namespace {

// What the actor pass sees of each frame.
struct Frame {
    int tics;
    int32_t timeCount;
    int32_t madenoise;
    uint16_t door0;
    int32_t funny;
};

// A probe actor: it runs in every frame's actor pass, records the frame and
// lets the test script the clock and end the level.
std::vector<Frame> frames;
std::function<void(int frame)> script;

void T_Probe(objstruct*)
{
    frames.push_back({tics, gamestate.TimeCount, madenoise, doorposition[0], funnyticount});
    if (script)
        script(int(frames.size()));
}
statetype s_probe = {0, 0, 0, 0, T_Probe, nullptr, &s_probe, 0, nullptr, 0.0, nullptr};

struct PlayLoopTest : gametest::LevelTest {
    void SetUp() override
    {
        Open(gametest::SampleMaps());
        Start(0);
        SetupGameLevel();
        GetNewActor();
        newobj->state = &s_probe;
        newobj->active = ac_allways;
        newobj->flags = FL_NEVERMARK;
        frames.clear();
        script = nullptr;
        screenfaded = false;
        viewsize = 15;
    }
    void TearDown() override
    {
        param_autoplay = false;
        script = nullptr;
        for (auto& k : Keyboard)
            k = false;
        for (bool& b : buttonstate)
            b = false;
        vclock::SetSource(&testenv::Clock());
        LevelTest::TearDown();
    }
    // Runs the level for `n` frames, the clock jumping `ms` after each.
    void Run(int n, uint32_t ms, std::function<void(int)> extra = nullptr)
    {
        script = [=](int frame) {
            if (extra)
                extra(frame);
            testenv::Clock().advance(ms);
            if (frame >= n)
                playstate = ex_completed;
        };
        PlayLoop();
    }
};

TEST_F(PlayLoopTest, EachFrameRunsItsPartsInOrderAndTheClockSumsTheTics)
{
    madenoise = 3;
    OpenDoor(0);
    // Frames of one tic, of several, and of a long stall that counts as 10.
    const uint32_t jumps[] = {0, 15, 45, 1000, 100, 0, 3000};
    script = [&](int frame) {
        testenv::Clock().advance(jumps[(frame - 1) % 7]);
        if (frame == 14)
            playstate = ex_completed;
    };
    PlayLoop();

    ASSERT_EQ(frames.size(), 14u);
    int32_t sum = 0;
    for (size_t i = 0; i < frames.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_GE(frames[i].tics, 1);
        EXPECT_LE(frames[i].tics, 10);
        // The game clock moves after the actors: they see the earlier frames' sum.
        EXPECT_EQ(frames[i].timeCount, sum);
        sum += frames[i].tics;
        // The noise timer counts down before the actors run.
        EXPECT_EQ(frames[i].madenoise, std::max<int32_t>(0, 2 - int32_t(i)));
    }
    EXPECT_EQ(gamestate.TimeCount, sum);
    EXPECT_EQ(gamestate.PrevLoopTimeCount, sum - frames.back().tics);
    EXPECT_EQ(frames[4].tics, 10);  // the 1000 ms stall
    // Doors move before the actor pass.
    EXPECT_GT(frames[0].door0, 0);
}

TEST_F(PlayLoopTest, DoorsOpenWaitAndCloseAgain)
{
    OpenDoor(0);
    bool opened = false, closedAgain = false;
    script = [&](int frame) {
        testenv::Clock().advance(100);
        if (doorposition[0] == 0xFFFF)
            opened = true;
        if (opened && doorobjlist[0].action == dr_closed)
            closedAgain = true;
        if (closedAgain || frame > 2000)
            playstate = ex_completed;
    };
    PlayLoop();
    EXPECT_TRUE(opened);
    EXPECT_TRUE(closedAgain);
    EXPECT_EQ(doorposition[0], 0);
}

TEST_F(PlayLoopTest, SoundsArePlacedAtTheirSourceAndFollowTheirObjectEachFrame)
{
    digitest::PausedMixer mixer;  // the page file's samples, nothing ends by itself
    ASSERT_TRUE(mixer.Start());
    struct StopAtEnd {
        digitest::PausedMixer& m;
        ~StopAtEnd() { m.Stop(); }
    } stop{mixer};
    objstruct* probe = newobj;
    OpenDoor(0);
    int probeChannel = -1;
    Run(6, 30, [&](int frame) {
        if (frame == 1)
            probeChannel = PlaySoundLocGlobal(HALTSND, probe->x, probe->y, probe->id) - 1;
        probe->x += 0x4000;  // the frame's update runs after the actors
    });
    ASSERT_GE(probeChannel, 3);
    EXPECT_EQ(channelSoundPos[probeChannel].globalsoundx, probe->x);
    EXPECT_EQ(channelSoundPos[probeChannel].globalsoundy, probe->y);

    // The door that began to open sounds from its own tile.
    const doorobj_t& door = doorobjlist[0];
    bool doorSound = false;
    for (const channelSoundPos_t& pos : channelSoundPos)
        doorSound |= pos.valid && pos.objId == 0 && pos.globalsoundx == (door.tilex << 16) + 0x8000 &&
                     pos.globalsoundy == (door.tiley << 16) + 0x8000;
    EXPECT_TRUE(doorSound);
}

TEST_F(PlayLoopTest, TheIdleFaceComesBackAfterThirtySeconds)
{
    Run(260, 1000);
    int32_t funny = 0;
    for (size_t i = 0; i < frames.size(); ++i) {
        ASSERT_EQ(frames[i].funny, funny) << i;
        funny += frames[i].tics;
        if (funny > 2100)
            funny = 0;
    }
    EXPECT_LT(frames.back().funny, 2100);
}

TEST_F(PlayLoopTest, AutomaticPlayWalksThePlayerAtTheDoubleRate)
{
    param_autoplay = true;
    EXPECT_EQ(GetBrakTicRate(), 14);
    const fixed x0 = player->x, y0 = player->y;
    const int16_t a0 = player->angle;
    bool firedEveryOtherFrame = true;
    bool lastAttack = false;
    Run(60, 30, [&](int frame) {
        if (frame > 1 && buttonstate[bt_attack] == lastAttack)
            firedEveryOtherFrame = false;
        lastAttack = buttonstate[bt_attack];
    });
    EXPECT_TRUE(player->x != x0 || player->y != y0 || player->angle != a0);
    EXPECT_TRUE(firedEveryOtherFrame);
}

TEST_F(PlayLoopTest, MenuKeysDoNothingInTheCinematicView)
{
    // A key last pressed, or the Escape key held and polled as the escape
    // button (bound to it here: by default no key is).
    struct Case {
        const char* what;
        SDLKey last;
        bool escapeHeld;
    } cases[] = {
        {"Escape pressed", SDLK_ESCAPE, false},
        {"F1 pressed", SDLK_F1, false},
        {"F8 pressed", SDLK_F8, false},
        {"Escape held", SDLK_UNKNOWN, true},
    };
    CA_CacheGrChunk(STARTFONT);  // the panel's small font, cached at start-up
    ingame = true;
    for (const Case& c : cases) {
        for (int size : {22, 15}) {
            SCOPED_TRACE(testing::Message() << c.what << ", view size " << size);
            viewsize = size;
            screenfaded = false;  // the menu road fades out before it opens the panel
            Keyboard[SDLK_ESCAPE] = c.escapeHeld;
            buttonscan[bt_esc] = c.escapeHeld ? SDLK_ESCAPE : 0;
            PollControls();
            LastScan = c.last;
            lastmusic = -1;
            // The panel, when it opens, is left: the save screen by Escape,
            // the main menu by "Back to Game".
            testenv::KeyScript keys;
            if (c.last == SDLK_F8)
                keys.tap(SDLK_ESCAPE);
            else
                keys.tap(SDLK_b).tap(SDLK_RETURN);
            vclock::SetSource(&keys);
            CheckKeys();
            vclock::SetSource(&testenv::Clock());
            // Opening the panel starts the menu song.
            EXPECT_EQ(lastmusic, size == 22 ? -1 : MenuSong::menu);
            if (size == 22) {
                EXPECT_FALSE(screenfaded);  // not even the fade on the way to the menu
            }
            Keyboard[SDLK_ESCAPE] = false;
            IN_ProcessEvents();
        }
    }
    Keyboard[SDLK_ESCAPE] = false;
    buttonscan[bt_esc] = 0;
    LastScan = SDLK_UNKNOWN;
    ingame = false;
}

// A clock on which every wait ends with a key pressed: the chords' message
// windows wait for one.
struct KeyOnWait : vclock::ManualSource {
    ~KeyOnWait() override { vclock::SetSource(&testenv::Clock()); }
    void delay(uint32_t ms) override
    {
        ManualSource::delay(ms);
        LastScan = SDLK_SPACE;
    }
};

TEST_F(PlayLoopTest, ChordsToggleGodModeAndNeedTheDebugStartForTheRest)
{
    KeyOnWait clock;
    vclock::SetSource(&clock);
    auto hold = [](std::initializer_list<SDLKey> keys) {
        for (auto& k : Keyboard)
            k = false;
        for (SDLKey k : keys)
            Keyboard[k] = true;
        LastScan = SDLK_UNKNOWN;
        CheckKeys();
    };

    godmode = 0;
    hold({SDLK_g, SDLK_o, SDLK_d});
    EXPECT_EQ(godmode, 1);
    hold({SDLK_g, SDLK_o, SDLK_d});
    EXPECT_EQ(godmode, 0);
    hold({SDLK_g, SDLK_o});  // two of the three do nothing
    EXPECT_EQ(godmode, 0);

    for (bool debug : {false, true}) {
        SCOPED_TRACE(debug);
        param_debugmode = debug;
        DebugOk = false;
        gamestate.health = 20;
        gamestate.score = 5000;
        gamestate.keys = 0;
        gamestate.TimeCount = 10;
        hold({SDLK_i, SDLK_l, SDLK_m});
        EXPECT_EQ(gamestate.health, debug ? 100 : 20);
        EXPECT_EQ(gamestate.score, debug ? 0 : 5000);
        EXPECT_EQ(gamestate.keys, debug ? 0x3F : 0);
        EXPECT_EQ(gamestate.TimeCount, debug ? 42010 : 10);
        hold({SDLK_b, SDLK_a, SDLK_t});
        EXPECT_EQ(DebugOk, debug);
    }
    param_debugmode = false;
    DebugOk = false;
}

// ---- Controls --------------------------------------------------------------------

struct Controls : testing::Test {
    void TearDown() override
    {
        for (auto& k : Keyboard)
            k = false;
        param_autoplay = false;
        viewsize = 15;
    }
    // One poll covering `n` tics.
    void Poll(int n)
    {
        lasttimecount = CurrentTicCount() - n;
        PollControls();
        ASSERT_EQ(tics, std::min(n, 10));
    }
};

TEST_F(Controls, KeysMoveAndTurnByTheFramesTics)
{
    Keyboard[SDLK_UP] = true;
    Poll(4);
    EXPECT_EQ(controly, -4 * 35);
    Keyboard[SDLK_LSHIFT] = true;  // run
    Keyboard[SDLK_RIGHT] = true;
    Poll(4);
    EXPECT_EQ(controly, -4 * 70);
    EXPECT_EQ(controlx, 4 * 70);
    EXPECT_TRUE(buttonstate[bt_run]);
    Keyboard[SDLK_DOWN] = true;  // against the up key
    Keyboard[SDLK_LEFT] = true;
    Poll(4);
    EXPECT_EQ(controly, 0);
    EXPECT_EQ(controlx, 0);
    EXPECT_TRUE(buttonheld[bt_run]);
}

TEST_F(Controls, TenTicsMoveAThousandUnitsAtMost)
{
    param_autoplay = true;  // runs forward itself, on top of the up key
    Keyboard[SDLK_UP] = true;
    Keyboard[SDLK_LSHIFT] = true;
    Poll(25);
    EXPECT_EQ(controly, -1000);
    EXPECT_GE(controlx, -1000);
    EXPECT_LE(controlx, 1000);
}

using testenv::FakeDevices;

TEST_F(Controls, MouseAndJoystickAddTheirButtonsAndMoves)
{
    rendertest::OpenScreen(320, 200);
    FakeDevices dev;
    indev::SetDevices(&dev);
    IN_Shutdown();
    const int joystickIndex = param_joystickindex;
    param_joystickindex = 0;
    IN_Startup();  // opens the fake joystick
    const int cx = screen.w / 2, cy = screen.h / 2;
    mouseadjustment = 5;  // divides by 13 - 5

    struct Case {
        const char* what;
        bool grabbed, mouseOn, mouseMoves, joyOn;
        int mouseDx, mouseDy, joyX, joyY;
        int wantX, wantY;
        bool wantAttack, wantUse;
    } cases[] = {
        {"mouse turns", true, true, false, false, 40, 16, 0, 0, 40 * 10 / 8, 0, true, false},
        {"mouse also walks", true, true, true, false, -40, 16, 0, 0, -40 * 10 / 8, 16 * 20 / 8, true, false},
        {"mouse not grabbed", false, true, true, false, 40, 16, 0, 0, 0, 0, false, false},
        {"mouse switched off", true, false, true, false, 40, 16, 0, 0, 0, 0, false, false},
        {"stick right and back", false, true, false, true, 0, 0, 65 << 8, 65 << 8, 2 * 35, 2 * 35, false, true},
        {"stick left and forward", false, true, false, true, 0, 0, -65 << 8, -65 << 8, -2 * 35, -2 * 35, false, true},
        {"stick inside its dead zone", false, true, false, true, 0, 0, 64 << 8, -64 << 8, 0, 0, false, true},
        {"joystick switched off", false, true, false, false, 0, 0, 65 << 8, 65 << 8, 0, 0, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GrabInput = c.grabbed;
        mouseenabled = c.mouseOn;
        mousemoveopt = c.mouseMoves;
        joystickenabled = c.joyOn;
        dev.mouse = SDL_BUTTON(SDL_BUTTON_LEFT);  // bound to attack
        dev.joyButtons = 1u << 2;                  // bound to use
        dev.axis[0] = c.joyX;
        dev.axis[1] = c.joyY;
        dev.warpX = -1;
        SDL_WarpMouse(Uint16(cx + c.mouseDx), Uint16(cy + c.mouseDy));
        Poll(2);
        EXPECT_EQ(controlx, c.wantX);
        EXPECT_EQ(controly, c.wantY);
        EXPECT_EQ(buttonstate[bt_attack], c.wantAttack);
        EXPECT_EQ(buttonstate[bt_use], c.wantUse);
        // A grabbed pointer goes back to the middle of the window.
        EXPECT_EQ(dev.warpX, c.grabbed && c.mouseOn ? cx : -1);
    }

    GrabInput = false;
    mouseenabled = true;
    mousemoveopt = false;
    joystickenabled = false;
    IN_Shutdown();
    param_joystickindex = joystickIndex;
    indev::SetDevices(nullptr);
}

TEST_F(Controls, NoFiringInTheCinematicView)
{
    Keyboard[SDLK_LCTRL] = true;
    for (int size : {15, 22}) {
        viewsize = size;
        Poll(1);
        EXPECT_EQ(buttonstate[bt_attack], size == 15) << size;
    }
}

} // namespace
