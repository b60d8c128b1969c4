// Demo recording: the prompts, the 4-tic frames and their 3-byte records, the
// file, and a recording that a harness plays back into the same game.
#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstdint>
#include <cstring>
#include <deque>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "engine/qe_clock.h"
#include "engine/gfx_chunks.h"
#include "engine/qe_ca.h"
#include "engine/qe_in.h"
#include "engine/qe_vh.h"
#include "engine/qe_vl.h"
#include "engine/tq_main.h"
#include "engine/tq_params.h"
#include "play/tq_act1.h"
#include "play/tq_autoplay.h"
#include "play/tq_game.h"
#include "play/tq_play.h"
#include "play/tq_state.h"
#include "render/tq_draw.h"
#include "tests/game_fixture.h"
#include "tests/support/scripted_clock.h"

namespace {

std::vector<uint8_t> ReadBytes(const std::string& name)
{
    std::ifstream in(name, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void PushKey(SDLKey key, bool down)
{
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.type = e.type;
    e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.key.keysym.sym = key;
    e.key.keysym.mod = KMOD_NONE;
    SDL_PushEvent(&e);
}

bool EventsPending()
{
    SDL_Event e;
    return SDL_PeepEvents(&e, 1, SDL_PEEKEVENT, SDL_ALLEVENTS) > 0;
}

void DrainEvents()
{
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
    }
}

// Types keys into a prompt one at a time, each once the last is used up.
struct Typist {
    std::deque<SDLKey> keys;
    void type(const std::string& text)
    {
        for (char c : text)
            keys.push_back(SDLKey(c));
    }
    void press(SDLKey key) { keys.push_back(key); }
    void pump()
    {
        if (keys.empty() || EventsPending() || LastScan != SDLK_UNKNOWN || LastASCII != 0)
            return;
        PushKey(keys.front(), true);
        PushKey(keys.front(), false);
        keys.pop_front();
    }
};

// What one recording did.
struct Outcome {
    bool played = false;  // a level was set up and played
    int map = -1;         // the map it played
    exit_t ending = ex_stillplaying;
};

// The prompts' window is framed with the latched tiles, in font 0.
void LoadPromptGraphics()
{
    CA_CacheGrChunk(STARTFONT);
    LoadLatchMem();
}

// Levels of plain rooms, numbered 0..20, each with the player in the middle.
struct DemoRecording : gametest::LevelTest {
    gametest::ScriptedClock clock;
    Typist typist;
    char oldDemoName[13];

    void SetUp() override
    {
        std::vector<databuild::TextMap> maps;
        for (int n = 0; n <= 20; ++n)
            maps.push_back(gametest::Room(n));
        Open(maps);
        LoadPromptGraphics();
        std::memcpy(oldDemoName, demoname, sizeof oldDemoName);
        std::strcpy(demoname, "DEMO?.qvd");
        vclock::SetSource(&clock);
        DrainEvents();
        IN_ClearKeysDown();
    }
    void TearDown() override
    {
        vclock::SetSource(&testenv::Clock());
        std::memcpy(demoname, oldDemoName, sizeof demoname);
        demorecord = false;
        DrainEvents();
        IN_ClearKeysDown();
        LevelTest::TearDown();
    }

    // Runs RecordDemo: `level` answers the level prompt, `number` the number
    // prompt; `inPlay` runs on every clock read while the level plays.
    Outcome Record(const std::vector<SDLKey>& level, const std::vector<SDLKey>& number,
                   std::function<void()> inPlay = nullptr)
    {
        Outcome out;
        bool numberTyped = false;
        for (SDLKey k : level)
            typist.press(k);
        clock.onRead = [&] {
            if (demorecord && demobuffer) {
                out.played = true;
                out.map = gamestate.mapon;
                if (inPlay)
                    inPlay();
            } else if (!demorecord && demobuffer && !numberTyped) {
                // The level is over: the number prompt comes next.
                out.ending = playstate;
                numberTyped = true;
                for (SDLKey k : number)
                    typist.press(k);
            }
            typist.pump();
        };
        RecordDemo();
        clock.onRead = nullptr;
        EXPECT_TRUE(typist.keys.empty()) << "keys left untyped";
        typist.keys.clear();
        return out;
    }
};

std::vector<SDLKey> Keys(const std::string& text, bool enter = true)
{
    std::vector<SDLKey> keys;
    for (char c : text)
        keys.push_back(SDLKey(c));
    if (enter)
        keys.push_back(SDLK_RETURN);
    return keys;
}

// The level ends at the first frame.
void EndAtOnce()
{
    if (playstate == ex_stillplaying)
        playstate = ex_completed;
}

TEST_F(DemoRecording, TheLevelPromptReadsALeadingNumber)
{
    struct Case {
        std::vector<SDLKey> answer;
        int map;  // -1: nothing is recorded
    };
    const Case cases[] = {
        {Keys(" 5"), 4}, {Keys("5x"), 4}, {Keys("1"), 0}, {Keys("21"), 20},
        {Keys("0"), -1}, {Keys("22"), -1}, {Keys("99"), -1}, {Keys("x"), -1}, {{SDLK_ESCAPE}, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "map " << c.map);
        std::remove("DEMO1.qvd");
        const Outcome out = Record(c.answer, Keys("1"), EndAtOnce);
        EXPECT_EQ(out.played, c.map >= 0);
        EXPECT_EQ(demobuffer, nullptr);
        EXPECT_FALSE(demorecord);
        if (c.map < 0) {
            EXPECT_TRUE(ReadBytes("DEMO1.qvd").empty());
            continue;
        }
        EXPECT_EQ(out.map, c.map);
        const std::vector<uint8_t> file = ReadBytes("DEMO1.qvd");
        ASSERT_EQ(file.size(), 7u);  // the header and the one frame
        EXPECT_EQ(file[0], c.map);
        EXPECT_EQ(file[1] | file[2] << 8, 7);
        EXPECT_EQ(file[3], 0);
    }
}

TEST_F(DemoRecording, TheNumberPromptNamesTheFileOrDiscardsIt)
{
    struct Case {
        std::vector<SDLKey> answer;
        const char* file;  // null: nothing written
    };
    const Case cases[] = {
        {Keys("7"), "DEMO7.qvd"},
        {Keys(""), "DEMO0.qvd"},   // an empty answer is demo 0
        {Keys("x"), "DEMO0.qvd"},  // so is one without a digit
        {{SDLK_ESCAPE}, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file ? c.file : "escape");
        for (const char* f : {"DEMO0.qvd", "DEMO7.qvd"})
            std::remove(f);
        const Outcome out = Record(Keys("3"), c.answer, EndAtOnce);
        EXPECT_TRUE(out.played);
        EXPECT_EQ(out.ending, ex_completed);
        EXPECT_EQ(demobuffer, nullptr);
        if (c.file) {
            EXPECT_EQ(ReadBytes(c.file).size(), 7u);
        } else {
            EXPECT_TRUE(ReadBytes("DEMO0.qvd").empty());
            EXPECT_TRUE(ReadBytes("DEMO7.qvd").empty());
        }
    }
}

// However the level ends, the recording is offered: here the player dies
// after a few frames.
TEST_F(DemoRecording, ADeathEndsTheRecordingToo)
{
    const Outcome out = Record(Keys("2"), Keys("4"), [] {
        if (playstate == ex_stillplaying && demoptr - demobuffer >= 4 + 3 * 3)
            playstate = ex_died;
    });
    EXPECT_EQ(out.ending, ex_died);
    const std::vector<uint8_t> file = ReadBytes("DEMO4.qvd");
    ASSERT_GE(file.size(), 4u + 3 * 3);
    EXPECT_EQ((file.size() - 4) % 3, 0u);
    EXPECT_EQ(size_t(file[1] | file[2] << 8), file.size());
    EXPECT_EQ(file[0], 1);
}

// A player who stands still fills the buffer: the level ends completed after
// 2727 frames, and the file is 8185 bytes long, which it says itself.
TEST_F(DemoRecording, AFullBufferEndsTheLevelAsCompleted)
{
    int frames = 0;
    int32_t lastTime = -1;
    const Outcome out = Record(Keys("1"), Keys("5"), [&] {
        if (gamestate.TimeCount != lastTime) {
            lastTime = gamestate.TimeCount;
            ++frames;
        }
    });
    EXPECT_EQ(out.ending, ex_completed);
    EXPECT_EQ(frames, 2727);
    EXPECT_EQ(gamestate.TimeCount, 2727 * 4);
    const std::vector<uint8_t> file = ReadBytes("DEMO5.qvd");
    ASSERT_EQ(file.size(), 8185u);
    EXPECT_EQ(file[1] | file[2] << 8, 8185);
    EXPECT_EQ(file[3], 0);
    for (size_t i = 4; i < file.size(); ++i)
        ASSERT_EQ(file[i], 0) << i;  // nothing held, nothing moved
}

// ---- One frame's record -----------------------------------------------------

struct DemoFrame : testing::Test {
    void SetUp() override
    {
        rendertest::OpenScreen(320, 200);
        StartDemoRecord(6);
        for (auto& k : Keyboard)
            k = false;
        GrabInput = true;
        mouseenabled = true;
        mousemoveopt = true;
        mouseadjustment = 5;  // the mouse divides by 8
        viewsize = 15;
    }
    void TearDown() override
    {
        demorecord = false;
        std::free(demobuffer);
        demobuffer = demoptr = lastdemoptr = nullptr;
        for (auto& k : Keyboard)
            k = false;
        GrabInput = false;
        mousemoveopt = false;
        playstate = ex_stillplaying;
    }
    // A frame with the pointer moved by (dx, dy) from the window's middle.
    void Frame(int dx, int dy)
    {
        SDL_WarpMouse(Uint16(screen.w / 2 + dx), Uint16(screen.h / 2 + dy));
        lasttimecount = CurrentTicCount();
        PollControls();
    }
};

TEST_F(DemoFrame, RecordsHoldTheButtonsAndTheControlsPerTic)
{
    struct Case {
        const char* what;
        std::vector<SDLKey> held;
        int dx, dy;
        uint8_t buttons;
        int8_t x, y;        // recorded
        int playX, playY;   // what play goes on with
    };
    const Case cases[] = {
        {"walk", {SDLK_UP}, 0, 0, 0, 0, -35, 0, -140},
        {"run and turn", {SDLK_UP, SDLK_LSHIFT, SDLK_RIGHT}, 0, 0, 1 << bt_run, 70, -70, 280, -280},
        // 5 px of mouse is 50 / 8 = 6 units: one a tic, and 4 in play.
        {"a small turn, rounded", {}, 5, 0, 0, 1, 0, 4, 0},
        {"a small turn the other way, toward zero", {}, -5, 0, 0, -1, 0, -4, 0},
        // The controls are clamped to 100 a tic before the division.
        {"run, turn and the mouse besides", {SDLK_UP, SDLK_LSHIFT, SDLK_RIGHT}, 159, -99, 1 << bt_run, 100, -100,
         400, -400},
        // Buttons 0-7 are bits; ready 5 (button 8) and on are not kept.
        {"buttons", {SDLK_LCTRL, SDLK_SPACE, SDLK_5, SDLK_COMMA}, 0, 0, 1 << bt_attack | 1 << bt_use, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (SDLKey k : c.held)
            Keyboard[k] = true;
        int8_t* at = demoptr;
        Frame(c.dx, c.dy);
        for (SDLKey k : c.held)
            Keyboard[k] = false;
        ASSERT_EQ(demoptr, at + 3);
        EXPECT_EQ(uint8_t(at[0]), c.buttons);
        EXPECT_EQ(at[1], c.x);
        EXPECT_EQ(at[2], c.y);
        EXPECT_EQ(controlx, c.playX);
        EXPECT_EQ(controly, c.playY);
        EXPECT_EQ(tics, 4);
    }
}

// Every frame is 4 tics, its moment (lasttimecount x 100 / 7 ms) waited for
// on the clock; a frame more than 8 ms late starts the pace again from now.
TEST_F(DemoFrame, FramesArePacedOnTheClockEvenDaysIntoAGame)
{
    vclock::ManualSource& clock = testenv::Clock();
    const uint32_t oldNow = clock.now;
    struct Case {
        uint32_t now;
        int32_t last;     // lasttimecount before the frame
        uint64_t slept;   // ms waited
        int32_t after;    // lasttimecount after the frame
    };
    const Case cases[] = {
        {1000, 70, 57, 74},   // early: 74 * 100 / 7 = 1057 is waited for
        {1000, 66, 0, 70},    // 7000 / 7 = 1000, now: no wait
        {990, 65, 0, 69},     // 985: 5 ms late goes on as it is
        {1000, 60, 0, 70},    // 914: 86 ms late starts the pace again at 1000 * 7 / 100
        // Five days in: the moment leaves 32 bits when multiplied by 100.
        {430000000, 30100000, 57, 30100004},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "now " << c.now << " last " << c.last);
        clock.now = c.now;
        const uint64_t before = clock.slept;
        lasttimecount = c.last;
        PollControls();
        EXPECT_EQ(clock.slept - before, c.slept);
        EXPECT_EQ(lasttimecount, c.after);
        EXPECT_EQ(tics, 4);
    }
    clock.now = oldNow;
}

// ---- Recorded at the title, played back by the harness -----------------------

// The player's place and the doors, once a frame.
struct Pose {
    fixed x, y;
    int16_t angle;
    std::vector<uint16_t> doors;  // positions
    bool operator==(const Pose&) const = default;
};

Pose Now()
{
    Pose p{player->x, player->y, player->fineangle, {}};
    for (int i = 0; i < doornum; ++i)
        p.doors.push_back(doorposition[i]);
    return p;
}

// A mouse and a joystick for the harness. In play, each frame's first look
// at the mouse buttons moves on to the next record: its buttons 0-7 are
// joystick buttons 0-7, its controls times 4 a pointer offset (the mouse
// divides by 5: x10 across, x20 down).
struct Harness : indev::Devices {
    std::vector<uint8_t> records;  // 3 bytes a frame; empty while recording
    std::function<void()> onFrame;
    std::vector<Pose> poses;
    int32_t seenTime = -1;
    uint8_t buttons = 0;

    int numJoysticks() override { return 1; }
    bool openJoystick(int) override { return true; }
    void closeJoystick() override {}
    int joyNumButtons() override { return 8; }
    int joyNumHats() override { return 0; }
    int joyAxis(int) override { return 0; }
    bool joyButton(int b) override { return (buttons >> b) & 1; }
    Uint8 joyHat(int) override { return SDL_HAT_CENTERED; }
    void warpMouse(int x, int y) override { SDL_WarpMouse(Uint16(x), Uint16(y)); }
    void grabInput(bool) override {}
    Uint8 mouseButtons() override
    {
        if (!demorecord || playstate != ex_stillplaying || gamestate.TimeCount == seenTime)
            return 0;
        seenTime = gamestate.TimeCount;
        const size_t frame = poses.size();
        poses.push_back(Now());
        if (onFrame)
            onFrame();
        if (records.empty())
            return 0;
        if (3 * frame + 2 >= records.size()) {
            playstate = ex_abort;  // past the recording: the two games have parted
            return 0;
        }
        buttons = records[3 * frame];
        const int dx = int8_t(records[3 * frame + 1]) * 2, dy = int8_t(records[3 * frame + 2]);
        SDL_WarpMouse(Uint16(screen.w / 2 + dx), Uint16(screen.h / 2 + dy));
        return 0;
    }
};

// Walks map 0 by keys: turns toward each way point, walks, and at a door
// turns to it and presses use until it stands open.
struct Pilot {
    struct Step {
        double x, y;        // a position to reach, in tiles; or, when `door`,
        bool door = false;  // the door on tile (x, y) to open, facing `face` degrees
        int face = 0;
    };
    std::vector<Step> steps;
    size_t at = 0;
    bool usePressed = false;

    // Keys go down and up by events, for the next frame; the keyboard's state
    // is what counts, since a dissolve's acknowledge clears it.
    static void hold(const std::vector<SDLKey>& want)
    {
        for (SDLKey k : {SDLK_UP, SDLK_LEFT, SDLK_RIGHT, SDLK_SPACE}) {
            const bool wanted = std::find(want.begin(), want.end(), k) != want.end();
            if (wanted != bool(Keyboard[k]))
                PushKey(k, wanted);
        }
    }
    static double AngleTo(double deg) { return std::remainder(deg - player->angle, 360.0); }

    void frame()
    {
        if (at >= steps.size()) {
            hold({});
            return;
        }
        const Step& s = steps[at];
        std::vector<SDLKey> want;
        double turn;
        if (s.door) {
            int door = 0;
            while (door < doornum && (doorobjlist[door].tilex != s.x || doorobjlist[door].tiley != s.y))
                ++door;
            if (door == doornum || doorobjlist[door].action == dr_open) {
                ++at;
                usePressed = false;
                hold({});
                return;
            }
            turn = AngleTo(s.face);
            if (std::fabs(turn) < 4 && !usePressed) {
                want.push_back(SDLK_SPACE);
                usePressed = true;
            } else if (doorobjlist[door].action == dr_closed) {
                usePressed = false;
            }
        } else {
            const double px = player->x / 65536.0, py = player->y / 65536.0;
            const double dx = s.x - px, dy = s.y - py;
            if (std::hypot(dx, dy) < 0.3) {
                ++at;
                hold({});
                return;
            }
            turn = AngleTo(std::atan2(-dy, dx) * 180 / M_PI);
            if (std::fabs(turn) < 25)
                want.push_back(SDLK_UP);
        }
        if (turn > 4)
            want.push_back(SDLK_LEFT);
        else if (turn < -4)
            want.push_back(SDLK_RIGHT);
        hold(want);
    }
};

struct DemoRoundTrip : gametest::LevelTest {
    gametest::ScriptedClock clock;
    Typist typist;
    Harness harness;
    char oldDemoName[13];

    struct DemoDone {};

    void SetUp() override
    {
        std::vector<databuild::TextMap> maps = {gametest::SampleMaps().front()};
        ASSERT_EQ(maps[0].number, 0);
        Open(maps);
        rendertest::OpenScreen(640, 400);  // room for the harness's pointer offsets
        LoadPromptGraphics();
        std::memcpy(oldDemoName, demoname, sizeof oldDemoName);
        vclock::SetSource(&clock);
        indev::SetDevices(&harness);
        DrainEvents();
        std::memcpy(savedJoy, buttonjoy, sizeof savedJoy);
    }
    void TearDown() override
    {
        indev::SetDevices(nullptr);
        vclock::SetSource(&testenv::Clock());
        std::memcpy(demoname, oldDemoName, sizeof demoname);
        demorecord = false;
        GrabInput = false;
        joystickenabled = false;
        mousemoveopt = false;
        for (int i = 0; i < 8; ++i)
            buttonjoy[i] = savedJoy[i];
        DrainEvents();
        IN_ClearKeysDown();
        LevelTest::TearDown();
    }
    int savedJoy[8];

    // The title loop with the demo key held, in debug mode; the prompts are
    // answered with `level` and `number`; it ends once the file is written.
    void RunTitleLoop(const std::string& level, const std::string& number, const char* file)
    {
        const char* argv[] = {"vantor", "--debugmodega", "--nowait"};
        CheckParameters(3, const_cast<char**>(argv));
        std::strcpy(demoname, "DEMO?.qvd");
        param_joystickindex = 0;
        IN_Shutdown();
        IN_Startup();  // the harness's joystick
        GrabInput = true;
        mouseenabled = true;
        mousemoveopt = true;
        mouseadjustment = 8;

        PushKey(SDLK_TAB, true);
        IN_ProcessEvents();
        typist.type(level);
        typist.press(SDLK_RETURN);
        bool numberTyped = false;
        clock.onRead = [&] {
            if (!demorecord && demobuffer && !numberTyped) {
                numberTyped = true;
                typist.type(number);
                typist.press(SDLK_RETURN);
            }
            typist.pump();
        };
        // Once the title loop goes on after the recording, the test is done.
        clock.onDelay = [&] {
            if (numberTyped && !demobuffer && !ReadBytes(file).empty())
                throw DemoDone{};
        };
        try {
            DemoLoop();
        } catch (const DemoDone&) {
        }
        clock.onRead = nullptr;
        clock.onDelay = nullptr;
        EXPECT_TRUE(typist.keys.empty());
    }
};

TEST_F(DemoRoundTrip, ARecordingOfMapZeroPlaysBackTheSameGame)
{
    // Recording: from the start, south through the door, past the key, to the
    // lift; its door opened, onto the exit.
    Pilot pilot;
    pilot.steps = {{3.5, 5.4}, {3, 6, true, 270}, {3.5, 9.5}, {2.5, 10.4}, {2, 11, true, 270}, {2.5, 12.6}};
    harness.onFrame = [&] { pilot.frame(); };
    joystickenabled = false;
    RunTitleLoop("1", "3", "DEMO3.qvd");
    DrainEvents();
    const std::vector<Pose> recorded = harness.poses;
    const std::vector<uint8_t> demo = ReadBytes("DEMO3.qvd");
    ASSERT_GE(demo.size(), 4u);
    EXPECT_EQ(demo[0], 0);
    ASSERT_EQ(size_t(demo[1] | demo[2] << 8), demo.size());
    const size_t frames = (demo.size() - 4) / 3;
    EXPECT_EQ(recorded.size(), frames);
    EXPECT_LT(frames, 2727u) << "the level ran out of buffer instead of ending at the exit";
    EXPECT_EQ(player->tilex, 2);
    EXPECT_EQ(player->tiley, 12);
    // Both doors were opened, and the player turned on the way.
    int opened = 0;
    for (uint16_t d : recorded.back().doors)
        opened += d != 0;
    EXPECT_EQ(opened, 2);

    // Playback: the same title road; the input is the file's.
    harness.onFrame = nullptr;
    harness.poses.clear();
    harness.seenTime = -1;
    harness.records.assign(demo.begin() + 4, demo.end());
    joystickenabled = true;
    for (int i = 0; i < 8; ++i)
        buttonjoy[i] = i;
    RunTitleLoop("1", "7", "DEMO7.qvd");
    ASSERT_EQ(harness.poses.size(), recorded.size());
    for (size_t f = 0; f < recorded.size(); ++f)
        ASSERT_TRUE(harness.poses[f] == recorded[f]) << "frame " << f << ": at " << harness.poses[f].x << ","
                                                     << harness.poses[f].y << " angle " << harness.poses[f].angle
                                                     << ", recorded " << recorded[f].x << "," << recorded[f].y
                                                     << " angle " << recorded[f].angle;
    EXPECT_EQ(player->tilex, 2);
    EXPECT_EQ(player->tiley, 12);
    // The game played back records itself as it was recorded.
    EXPECT_EQ(ReadBytes("DEMO7.qvd"), demo);
}

} // namespace
