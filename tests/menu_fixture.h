// The control-panel tests: the sample graphics on a 640x400 screen, AdLib
// effects through a recording synthesiser (what started is what a player
// hears), a fake mouse and joystick, and a clock that plays a key script.
#pragma once

#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/gfx_chunks.h"
#include "engine/qe_ca.h"
#include "engine/qe_ca_audio.h"
#include "engine/qe_clock.h"
#include "engine/qe_in.h"
#include "engine/qe_sd.h"
#include "engine/qe_us.h"
#include "engine/qe_vh.h"
#include "engine/qe_vl.h"
#include "engine/tq_params.h"
#include "menus/tq_menu.h"
#include "tests/audio_fixture.h"
#include "tests/support/fake_devices.h"
#include "tests/support/key_script.h"
#include "tests/support/sample_graphics.h"
#include "tests/support/test_env.h"

namespace menutest {


// The box Message draws: its outline's corners and fill, in 320x200 pixels.
struct Box {
    int x, y, w, h;
};

inline Box MeasuredBox(const char* text, int windowH)
{
    fontnumber = 1;
    word unused, fontH;
    USL_MeasureString("", &unused, &fontH);
    std::vector<std::string> lines;
    std::string line;
    for (const char* s = text;; ++s) {
        if (*s == '\n' || !*s) {
            lines.push_back(line);
            line.clear();
            if (!*s)
                break;
        } else {
            line += *s;
        }
    }
    int widest = 0;
    for (size_t i = 0; i + 1 < lines.size(); ++i) {
        word w, h;
        USL_MeasureString(lines[i].c_str(), &w, &h);
        widest = std::max<int>(widest, w);
    }
    word last, h;
    USL_MeasureString(lines.back().c_str(), &last, &h);
    const int width = std::max(widest, last + 10);
    const int height = fontH * int(lines.size());
    const int top = windowH / 2 - height / 2;
    return {160 - width / 2 - 5, top - 5, width + 10, height + 10};
}

class MenuTest : public testenv::SampleGraphics {
public:
    audiotest::Recorder synth;
    testenv::FakeDevices dev;
    testenv::KeyScript script;
    std::vector<int> heard;  // effects in the order they started

    void SetUp() override
    {
        SampleGraphics::SetUp();
        audiotest::ResetSoundState(&synth);
        AdLibPresent = SoundBlasterPresent = true;
        SD_SetSoundMode(sdm_AdLib);
        CA_LoadAllSounds();

        indev::SetDevices(&dev);
        param_joystickindex = 0;
        IN_Shutdown();
        IN_Startup();
        IN_ProcessEvents();
        IN_ClearKeysDown();
        Paused = false;
        GrabInput = false;
        SDL_WarpMouse(Uint16(screen.w / 2), Uint16(screen.h / 2));

        CA_CacheGrChunk(STARTFONT + 1);
        CacheLump(C_BACKDROPPIC, C_SELECTEDPIC);
        fontnumber = 1;
        lastitem = -1;
        redrawitem = 1;

        script.watch([this] { Listen(); });
        vclock::SetSource(&script);
    }
    void TearDown() override
    {
        vclock::SetSource(&testenv::Clock());
        IN_ProcessEvents();
        IN_ClearKeysDown();
        IN_Shutdown();
        indev::SetDevices(nullptr);
        sdseam::SetSynth(nullptr);
        SoundMode = sdm_Off;
        MusicMode = smm_Off;
        AdLibPresent = SoundBlasterPresent = false;
        SampleGraphics::TearDown();
    }

    // The effect that started since the last look, as if it had played out.
    void Listen()
    {
        if (SoundNumber) {
            heard.push_back(SoundNumber);
            SDL_SoundFinished();
        }
    }
    // Everything heard so far, with what started after the last sleep.
    std::vector<int> Heard()
    {
        Listen();
        return heard;
    }
    bool HeardAny(int sound)
    {
        for (int s : Heard())
            if (s == sound)
                return true;
        return false;
    }
    // Runs `body` under the script, then lets the script's last steps (the
    // releases of the keys that ended the screen) happen, and forgets the keys.
    template <typename F>
    void Play(F&& body)
    {
        script.restart();
        try {
            body();
        } catch (const testenv::ScriptTimedOut& t) {
            ADD_FAILURE() << "the screen did not return; the script waited for: " << t.step;
        } catch (const quitseam::QuitCalled& q) {
            ADD_FAILURE() << "Quit: " << q.event.message;
        }
        for (int i = 0; i < 200 && !script.finished(); ++i)
            Clock_Delay(5);
        EXPECT_TRUE(script.finished()) << "left over: " << script.pending();
        IN_ProcessEvents();
        IN_ClearKeysDown();
    }
    // A virtual pixel of the 320x200 layout.
    static byte Pixel(int x, int y) { return testenv::ScreenPixel(2 * x, 2 * y); }
    // Message(text) is on the screen: its outline's corner and its fill.
    static bool ShowsMessage(const char* text, int windowH = 200)
    {
        const int font = fontnumber;
        const Box box = MeasuredBox(text, windowH);
        fontnumber = font;
        return Pixel(box.x, box.y) == MenuColour::highlight && Pixel(box.x + 1, box.y + 1) == MenuColour::text &&
               Pixel(box.x + box.w, box.y + box.h) == MenuColour::black;
    }
};

} // namespace menutest
