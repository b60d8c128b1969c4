/*
 * Requests a video driver and strips the window's system menu on Windows; elsewhere both calls are
 * empty, while the driver choice itself is compiled on all systems.
 */
#include "engine/tq_platform.h"

#ifdef _WIN32

#include <SDL.h>
#include <SDL_syswm.h>
#include <cstdlib>
#include <windows.h>

namespace platform {

const char* const preferredVideoDriver = "directx";

void ChooseVideoDriver()
{
    if (const char* driver = VideoDriverToRequest(std::getenv("SDL_VIDEODRIVER"), preferredVideoDriver))
        _putenv_s("SDL_VIDEODRIVER", driver);
}

void RemoveSystemMenu()
{
    SDL_SysWMinfo info;
    // SDL_GetWMInfo needs the version filled in before the call.
    SDL_VERSION(&info.version);
    if (SDL_GetWMInfo(&info) <= 0)
        return;
    HWND window = info.window;
    LONG style = GetWindowLongA(window, GWL_STYLE);
    SetWindowLongA(window, GWL_STYLE, style & ~WS_SYSMENU);
    // SWP_FRAMECHANGED makes Windows apply the new style; the other flags keep position, size and
    // stacking order.
    SetWindowPos(window, nullptr, 0, 0, 0, 0, SWP_FRAMECHANGED | SWP_NOZORDER | SWP_NOMOVE | SWP_NOSIZE);
}

} // namespace platform

#else

namespace platform {

const char* const preferredVideoDriver = nullptr;

void ChooseVideoDriver() {}
void RemoveSystemMenu() {}

} // namespace platform

#endif

namespace platform {

const char* VideoDriverToRequest(const char* userChoice, const char* preferred)
{
    return userChoice ? nullptr : preferred;
}

} // namespace platform
