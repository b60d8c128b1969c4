#include "engine/tq_platform.h"

#ifdef _WIN32

#include <SDL.h>
#include <SDL_syswm.h>
#include <cstdlib>
#include <windows.h>

namespace platform {

void ChooseVideoDriver()
{
    if (!std::getenv("SDL_VIDEODRIVER"))
        _putenv("SDL_VIDEODRIVER=directx");
}

void RemoveSystemMenu()
{
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (SDL_GetWMInfo(&info) <= 0)
        return;
    HWND window = info.window;
    LONG style = GetWindowLongA(window, GWL_STYLE);
    SetWindowLongA(window, GWL_STYLE, style & ~WS_SYSMENU);
    SetWindowPos(window, nullptr, 0, 0, 0, 0, SWP_FRAMECHANGED | SWP_NOZORDER | SWP_NOMOVE | SWP_NOSIZE);
}

} // namespace platform

#else

namespace platform {

void ChooseVideoDriver() {}
void RemoveSystemMenu() {}

} // namespace platform

#endif
