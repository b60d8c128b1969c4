/*
 * Routes every time read and sleep to the current source, which is SDL's clock until SetSource
 * swaps it. The source is looked up on each call, so a swap takes effect at once.
 */
#include "engine/qe_clock.h"

#include <SDL.h>

namespace vclock {
namespace {

class SdlSource : public Source {
public:
    uint32_t ticks() override { return SDL_GetTicks(); }
    void delay(uint32_t ms) override { SDL_Delay(ms); }
};

SdlSource sdlSource;
Source* current = &sdlSource;

} // namespace

void SetSource(Source* source) { current = source ? source : &sdlSource; }
Source* GetSource() { return current; }

} // namespace vclock

uint32_t Clock_GetTicks() { return vclock::GetSource()->ticks(); }
void Clock_Delay(uint32_t ms) { vclock::GetSource()->delay(ms); }

void Delay(int tics)
{
    // Widened to 64 bits so the multiplication cannot overflow; 7 tics give 100 ms, 1 tic gives
    // 14.
    if (tics > 0)
        Clock_Delay(static_cast<uint32_t>(static_cast<int64_t>(tics) * 100 / 7));
}
