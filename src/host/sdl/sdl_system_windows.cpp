// What the window host asks of Windows itself: the time of day, and where
// the player's settings live.
#include <SDL.h>
#include <windows.h>

#include <string>

#include "host/sdl/sdl_window.h"
#include "machine/host.h"
#include "options/settings_file.h"

int hostTimeOfDayCentiseconds() {
    SYSTEMTIME now;
    GetLocalTime(&now);
    int seconds = now.wHour * 3600 + now.wMinute * 60 + now.wSecond;
    return seconds * 100 + now.wMilliseconds / 10;
}

std::string sdlSettingsPath() {
    // The variable as UTF-16, so that a user name in any script works.
    const wchar_t* appData = _wgetenv(L"APPDATA");
    if (!appData) return {};
    int size = WideCharToMultiByte(CP_UTF8, 0, appData, -1, nullptr, 0, nullptr, nullptr);
    std::string text(static_cast<size_t>(size > 0 ? size : 1), '\0');
    WideCharToMultiByte(CP_UTF8, 0, appData, -1, text.data(), size, nullptr, nullptr);
    return windowsSettingsPath(text.c_str());
}

// SDL would take Direct3D first, whose name says nothing of the device
// behind it; through OpenGL the host sees a rasterizer that runs on the
// processor (Windows' own without a graphics driver, Mesa's under Wine)
// and draws the picture itself instead, which is far quicker there.
void sdlPrepareRenderer() { SDL_SetHint(SDL_HINT_RENDER_DRIVER, "opengl"); }
