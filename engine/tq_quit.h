// The one way out of the program, and the seam that lets tests watch it.
#pragma once

#include <string>

// Formats an optional printf-style message and ends the program.
// A null format means an empty message. Never returns.
[[noreturn]] void Quit(const char* format, ...)
#if defined(__GNUC__)
    __attribute__((format(printf, 1, 2)))
#endif
    ;

// Ends the program before any engine part has started (command-line errors,
// a media layer that will not start, a bad joystick index): prints `text`
// as it stands, no shut-down, no configuration, no pause, exit code 1.
[[noreturn]] void QuitEarly(const std::string& text);

// Library preconditions: stay on in release builds and name what failed.
[[noreturn]] void VantorAssertFail(const char* condition, const char* file, int line);
#define VX_ASSERT(cond) ((cond) ? (void)0 : VantorAssertFail(#cond, __FILE__, __LINE__))

// "Out of memory at %s:%i" with the caller's module (its file's name without
// directory or extension: never a path of the machine that built it) and line.
[[noreturn]] void QuitOutOfMemory(const char* file, int line);
#define CHECKMALLOCRESULT(p) ((p) ? (void)0 : QuitOutOfMemory(__FILE__, __LINE__))

namespace quitseam {

// What a Quit would have done.
struct QuitEvent {
    std::string message;
    int exitCode = 0;
    bool configWritten = false;
    unsigned pauseMs = 0;  // the pause before exit (not taken while a handler is set)
};

// With a handler set, Quit shuts down and writes the configuration as usual,
// then hands the event to the handler instead of pausing and exiting. The
// handler must not return (tests throw from it).
using Handler = void (*)(const QuitEvent&);
void SetHandler(Handler handler);

// Thrown by ThrowingHandler.
struct QuitCalled {
    QuitEvent event;
};
[[noreturn]] void ThrowingHandler(const QuitEvent& event);

} // namespace quitseam
