// The one clock of the game. Every read of the millisecond clock and every
// sleep goes through here, so tests can drive time by hand.
#pragma once

#include <cstdint>

namespace vclock {

// Where time comes from: the media layer in the game, a hand-driven clock in tests.
class Source {
public:
    virtual ~Source() = default;
    virtual uint32_t ticks() = 0;          // milliseconds since start
    virtual void delay(uint32_t ms) = 0;   // sleep (or pretend to)
};

// A clock that only moves when told to; delay() advances it at once.
class ManualSource : public Source {
public:
    uint32_t now = 0;
    uint64_t slept = 0;                    // total of every delay asked for
    uint32_t ticks() override { return now; }
    void delay(uint32_t ms) override { now += ms; slept += ms; }
    void advance(uint32_t ms) { now += ms; }
};

// Installs a source; nullptr restores the media layer's clock.
void SetSource(Source* source);
Source* GetSource();

} // namespace vclock

// Milliseconds since start, from the current source.
uint32_t Clock_GetTicks();
// Sleeps `ms` milliseconds on the current source.
void Clock_Delay(uint32_t ms);
// Sleeps `tics` 70 Hz tics (tics * 100 / 7 ms); nothing for 0 or less.
void Delay(int tics);
