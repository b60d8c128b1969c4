// The test clock, which lets a script act whenever the game reads it or
// sleeps on it.
#pragma once

#include <cstdint>
#include <functional>

#include "engine/qe_clock.h"

namespace gametest {

class ScriptedClock : public vclock::ManualSource {
public:
    std::function<void()> onRead;   // at every read
    std::function<void()> onDelay;  // at every sleep
    std::function<void()> onWait;   // at every read (after onRead) and every sleep
    uint32_t ticks() override
    {
        if (onRead)
            onRead();
        if (onWait)
            onWait();
        now += 1;  // time passes while the game runs
        return now;
    }
    void delay(uint32_t ms) override
    {
        ManualSource::delay(ms);
        if (onDelay)
            onDelay();
        if (onWait)
            onWait();
    }
};

} // namespace gametest
