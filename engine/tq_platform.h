// Start-up details of the Windows platform; on every other system these do
// nothing.
#pragma once

namespace platform {

// Windows: asks the media layer for its "directx" video driver, unless the
// user has set SDL_VIDEODRIVER already.
void ChooseVideoDriver();
// The driver start-up asks for: none (nullptr) when the user has chosen one
// (`userChoice` set, even empty), else the platform's `preferred` one.
const char* VideoDriverToRequest(const char* userChoice, const char* preferred);
// "directx" on Windows, nullptr elsewhere.
extern const char* const preferredVideoDriver;
// Windows: removes the system menu from the window's style; a failed
// query of the window is ignored.
void RemoveSystemMenu();

} // namespace platform
