// Between levels of a whole game: a clock the test acts through whenever
// the game reads or sleeps on it, and a reader who answers the screens.
#pragma once

#include <SDL.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/gamepal.h"
#include "engine/qe_vl.h"
#include "menus/tq_inter.h"
#include "play/tq_game.h"
#include "tests/support/key_script.h"
#include "tests/support/sample_graphics.h"
#include "tests/support/scripted_clock.h"

namespace gametest {

// Between levels a reader answers the screens on show: a key every 300 ms,
// one event at a time, and `name` typed where the high-score entry shows its bar.
// Before each key it keeps what the screen shows.
struct Reader {
    std::string name = "robin";
    bool typed = false;
    std::vector<std::vector<byte>> shots;
    uint32_t next = 0;
    std::vector<SDLKey> keys;  // still to press
    bool down = false;

    // The entry's bar: 145 by 15 pixels of colour 156 on a row of the table.
    static bool EntryShown()
    {
        for (int row = 0; row < MaxScores; ++row) {
            bool bar = true;
            for (int y = 74 + 16 * row; y < 89 + 16 * row; ++y)
                bar = bar && testenv::ScreenPixel(14, y) == 156 && testenv::ScreenPixel(158, y) == 156;
            if (bar)
                return true;
        }
        return false;
    }
    void Read(uint32_t now)
    {
        // Nothing is pressed while a screen fades or is faded out.
        if (ingame || screenfaded || now < next || !screen.swsurf ||
            std::memcmp(curpal, gamepal, sizeof curpal) != 0)
            return;
        next = now + 300;
        if (down) {
            testenv::PushKey(keys.front(), false);
            keys.erase(keys.begin());
            down = false;
            return;
        }
        if (keys.empty()) {
            if (EntryShown() && !typed) {
                for (char c : name)
                    keys.push_back(SDLKey(c));  // lower-case letters are their own symbols
                typed = true;
            }
            keys.push_back(SDLK_RETURN);
            std::vector<byte> shot(320 * 200);
            for (int y = 0; y < 200; ++y)
                for (int x = 0; x < 320; ++x)
                    shot[y * 320 + x] = testenv::ScreenPixel(x, y);
            shots.push_back(shot);
        }
        testenv::PushKey(keys.front(), true);
        down = true;
    }
};

} // namespace gametest
