// The settings that stick, as the window host meets them: read before the
// window opens, compared with the window as it settled, saved at the end.
#include "host/sdl/sdl_window.h"

#include <cstdio>
#include <string>

namespace {

// The settings that stick: path is empty when none are read or written
// (the tests' host).
struct KeptSettings {
    std::string path;
    WindowSettings start;                       // the window as it settled at the start
    int windowedWidth = 0, windowedHeight = 0;  // its size outside fullscreen, lately
};
KeptSettings settings;

void warn(const std::string& text) {
    if (!text.empty()) std::fprintf(stderr, "irrgarten: %s\n", text.c_str());
}

ScreenArea usableArea() {
    SDL_Rect usable;
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0) return {};
    return {usable.w, usable.h};
}

bool isFullscreen() { return SDL_GetWindowFlags(sdlWindow.window) & SDL_WINDOW_FULLSCREEN_DESKTOP; }

// The window now: fullscreen or not, and its size outside fullscreen.
WindowSettings windowNow() {
    sdlNoteWindowSize();
    WindowSettings now;
    now.fullscreen = isFullscreen();
    now.width = settings.windowedWidth;
    now.height = settings.windowedHeight;
    return now;
}

}  // namespace

WindowStart sdlChooseWindow(const WindowRequest* request) {
    if (!request) return chooseWindowStart({}, {}, usableArea());
    settings.path = sdlSettingsPath();
    std::string warning;
    WindowSettings saved;
    if (!settings.path.empty()) saved = loadSettings(settings.path, warning);
    warn(warning);
    WindowStart start = chooseWindowStart(*request, saved, usableArea());
    warn(start.note);
    return start;
}

void sdlNoteWindowStart(const WindowStart& start) {
    // Until it is first left, fullscreen keeps the size asked for.
    settings.windowedWidth = start.width;
    settings.windowedHeight = start.height;
    settings.start = windowNow();
}

void sdlNoteWindowSize() {
    if (sdlWindow.window && !isFullscreen())
        SDL_GetWindowSize(sdlWindow.window, &settings.windowedWidth, &settings.windowedHeight);
}

void sdlSaveSettings() {
    // Nothing to compare with before the window has settled.
    if (settings.path.empty() || !sdlWindow.window || settings.start.width == 0) return;
    // Another game may have saved since this one started: only what
    // changed here goes over what the file says now.
    std::string warning;
    saveChangedSettings(settings.path, settings.start, windowNow(), warning);
    warn(warning);
}
