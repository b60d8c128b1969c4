/*
 * Ends the program by routes that meet in Finish. Quit formats its message and shuts the engine
 * down unless a Quit is already under way, saving the configuration only when pictable is set and
 * the message is empty; QuitEarly goes straight to Finish. There a set handler receives the event
 * in place of the pause and exit.
 */
#include "engine/tq_quit.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "engine/qe_ca.h"
#include "engine/qe_clock.h"
#include "engine/tq_config.h"
#include "engine/tq_main.h"

namespace quitseam {
namespace {
Handler handler = nullptr;
} // namespace

void SetHandler(Handler h) { handler = h; }

void ThrowingHandler(const QuitEvent& event) { throw QuitCalled{event}; }

} // namespace quitseam

namespace {

// A Quit raised while shutting down must not shut down again.
bool quitting = false;

[[noreturn]] void Finish(quitseam::QuitEvent event)
{
    // Cleared before the handler runs, because a throwing handler leaves the program alive and the
    // next Quit must shut down again.
    quitting = false;
    if (quitseam::handler) {
        quitseam::handler(event);
    }
    std::fflush(stdout);
    if (event.pauseMs)
        Clock_Delay(event.pauseMs);
    std::exit(event.exitCode);
}

} // namespace

void Quit(const char* format, ...)
{
    char message[256] = "";
    if (format) {
        va_list args;
        va_start(args, format);
        std::vsnprintf(message, sizeof message, format, args);  // cut to fit
        va_end(args);
    }

    quitseam::QuitEvent event;
    event.message = message;
    // Read before the flag is set: a Quit raised inside ShutdownId or WriteConfig finds it true
    // and skips both.
    bool nested = quitting;
    quitting = true;

    if (!pictable) {
        if (!nested)
            ShutdownId();
        event.exitCode = 1;
        if (message[0]) {
            std::puts(message);
            event.pauseMs = 800;
        }
    } else if (!message[0]) {
        if (!nested) {
            WriteConfig();
            event.configWritten = true;
            ShutdownId();
        }
        event.exitCode = 0;
    } else {
        if (!nested)
            ShutdownId();
        std::puts(message);
        event.exitCode = 1;
        event.pauseMs = 1600;
    }
    Finish(event);
}

void QuitEarly(const std::string& text)
{
    std::fputs(text.c_str(), stdout);
    quitseam::QuitEvent event;
    event.message = text;
    event.exitCode = 1;
    Finish(event);
}

void QuitOutOfMemory(const char* file, int line)
{
    std::string_view module = file;
    if (size_t slash = module.find_last_of("/\\"); slash != std::string_view::npos)
        module.remove_prefix(slash + 1);
    // A path such as "engine/tq_msgs.cpp" ends up as "tq_msgs"; a name without a dot stays whole.
    module = module.substr(0, module.find('.'));
    Quit("Out of memory at %.*s:%i", static_cast<int>(module.size()), module.data(), line);
}

void VantorAssertFail(const char* condition, const char* file, int line)
{
    Quit("Assertion failed: %s (%s:%d)", condition, file, line);
}
