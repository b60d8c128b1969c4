// A clock that plays a script of input while the code under test waits:
// every wait of the game sleeps on the clock, so each sleep is a moment to
// press keys, move a fake device or look at the screen.
#pragma once

#include <SDL.h>

#include <cctype>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/qe_clock.h"

namespace testenv {

// Thrown from a sleep once the deadline has passed, so a screen that never
// returns fails the test instead of hanging it.
struct ScriptTimedOut {
    std::string step;
};

inline void PushKey(SDLKey key, bool down, SDLMod mod = KMOD_NONE)
{
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.key.keysym.sym = key;
    e.key.keysym.mod = mod;
    SDL_PushEvent(&e);
}

class KeyScript : public vclock::ManualSource {
public:
    using Action = std::function<void()>;
    using Ready = std::function<bool()>;

    explicit KeyScript(uint32_t deadlineMs = 120000) : deadline_(deadlineMs) {}

    // `action` runs `after` ms after the step before it.
    KeyScript& at(uint32_t after, Action action, std::string what = "a step")
    {
        steps_.push_back({after, {}, std::move(action), std::move(what)});
        return *this;
    }
    // `action` runs at the first sleep at which `ready` holds.
    KeyScript& when(Ready ready, Action action = {}, std::string what = "a condition")
    {
        steps_.push_back({0, std::move(ready), std::move(action), std::move(what)});
        return *this;
    }
    KeyScript& down(SDLKey key, uint32_t after = 400)
    {
        return at(after, [key] { PushKey(key, true); }, "press " + std::string(SDL_GetKeyName(key)));
    }
    KeyScript& up(SDLKey key, uint32_t after = 40)
    {
        return at(after, [key] { PushKey(key, false); }, "release " + std::string(SDL_GetKeyName(key)));
    }
    // Pressed and released `hold` ms later.
    KeyScript& tap(SDLKey key, uint32_t after = 400, uint32_t hold = 40) { return down(key, after).up(key, hold); }
    // Each character a tap, shifted for capitals.
    KeyScript& type(const std::string& text, uint32_t gap = 60)
    {
        for (char c : text) {
            const bool upper = std::isupper(static_cast<unsigned char>(c)) != 0;
            const SDLKey key = static_cast<SDLKey>(std::tolower(static_cast<unsigned char>(c)));
            const SDLMod mod = upper ? KMOD_LSHIFT : KMOD_NONE;
            at(gap, [key, mod] { PushKey(key, true, mod); }, std::string("type ") + c);
            at(20, [key, mod] { PushKey(key, false, mod); });
        }
        return *this;
    }
    // Called at every sleep, before the script's steps.
    void watch(Action watcher) { watchers_.push_back(std::move(watcher)); }

    bool finished() const { return next_ == steps_.size(); }
    // Drops the steps not run yet.
    void clear() { steps_.resize(next_); }
    // The next step's time, and the deadline, count from now.
    void restart()
    {
        started_ = true;
        start_ = last_ = now;
    }
    const std::string& pending() const { return next_ < steps_.size() ? steps_[next_].what : done_; }

    void delay(uint32_t ms) override
    {
        if (!started_) {
            started_ = true;
            start_ = last_ = now;
        }
        ManualSource::delay(ms);
        for (Action& w : watchers_)
            w();
        while (next_ < steps_.size()) {
            Step& s = steps_[next_];
            const bool due = s.ready ? s.ready() : now - last_ >= s.after;
            if (!due)
                break;
            last_ = now;
            ++next_;
            if (s.action)
                s.action();
        }
        if (now - start_ > deadline_)
            throw ScriptTimedOut{pending()};
    }

private:
    struct Step {
        uint32_t after;
        Ready ready;
        Action action;
        std::string what;
    };
    std::vector<Step> steps_;
    std::vector<Action> watchers_;
    size_t next_ = 0;
    bool started_ = false;
    uint32_t start_ = 0, last_ = 0;
    uint32_t deadline_;
    std::string done_ = "nothing: the script had run out";
};

} // namespace testenv
