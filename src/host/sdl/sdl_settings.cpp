// The settings that stick, as the window host meets them: read before the
// window opens, compared with the window as it settled, saved at the end.
#include <cstdio>
#include <cstdlib>

#include "host/sdl/sdl_host_internal.h"

namespace {

void warn(const std::string& text) {
    if (!text.empty()) std::fprintf(stderr, "irrgarten: %s\n", text.c_str());
}

ScreenArea usableArea() {
    SDL_Rect usable;
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0) return {};
    return {usable.w, usable.h};
}

bool isFullscreen() { return SDL_GetWindowFlags(sdl.window) & SDL_WINDOW_FULLSCREEN_DESKTOP; }

// The window now: fullscreen or not, and its size outside fullscreen.
WindowSettings windowNow() {
    sdlNoteWindowSize();
    WindowSettings now;
    now.fullscreen = isFullscreen();
    now.width = sdl.windowedWidth;
    now.height = sdl.windowedHeight;
    return now;
}

}  // namespace

WindowStart sdlChooseWindow(const WindowRequest* request) {
    if (!request) return chooseWindowStart({}, {}, usableArea());
    sdl.settingsPath = settingsPath(std::getenv("XDG_CONFIG_HOME"), std::getenv("HOME"));
    std::string warning;
    if (!sdl.settingsPath.empty()) sdl.savedSettings = loadSettings(sdl.settingsPath, warning);
    warn(warning);
    WindowStart start = chooseWindowStart(*request, sdl.savedSettings, usableArea());
    warn(start.note);
    return start;
}

void sdlNoteWindowStart(const WindowStart& start) {
    // Until it is first left, fullscreen keeps the size asked for.
    sdl.windowedWidth = start.width;
    sdl.windowedHeight = start.height;
    sdl.startSettings = windowNow();
}

void sdlNoteWindowSize() {
    if (sdl.window && !isFullscreen()) SDL_GetWindowSize(sdl.window, &sdl.windowedWidth, &sdl.windowedHeight);
}

void sdlSaveSettings() {
    // Nothing to compare with before the window has settled.
    if (sdl.settingsPath.empty() || !sdl.window || sdl.startSettings.width == 0) return;
    WindowSettings kept = settingsToSave(sdl.savedSettings, sdl.startSettings, windowNow());
    if (kept == sdl.savedSettings) return;
    std::string warning;
    saveSettings(sdl.settingsPath, kept, warning);
    warn(warning);
}
