// How the window starts and what of it is remembered: the command line,
// the saved settings and the screen's size weighed against each other.
// Plain functions without SDL, called by the window host.
#pragma once
#include <optional>
#include <string>

#include "options/settings_file.h"

// What the command line asks of the window; it wins over the saved
// settings for this run.
struct WindowRequest {
    std::optional<bool> fullscreen;  // --fullscreen or --window, the last one given
    int scale = 0;                   // --scale N: a window of N x 640 x 480; 0 when not given
    std::string scaleWritten;        // N as the player wrote it, for the note; empty for the number itself
};

// The desktop's usable area in screen coordinates; 0 x 0 when unknown.
struct ScreenArea {
    int width = 0, height = 0;
};

struct WindowStart {
    bool fullscreen = false;
    int width = 0, height = 0;  // the window's size when not fullscreen
    std::string note;           // for standard error: the window was made smaller
};

// Called by the host's start: the command line wins over the saved
// settings, and the window fits the screen.
WindowStart chooseWindowStart(const WindowRequest& request, const WindowSettings& saved, ScreenArea usable);

// Called at the end: the settings to remember. Only what changed while the
// game ran (the player toggled fullscreen, resized the window) replaces
// what was saved, so that an option given for one run is not remembered
// as the player's choice, nor is a size the window manager adjusted on
// its own at the start.
WindowSettings settingsToSave(const WindowSettings& saved, const WindowSettings& atStart, const WindowSettings& atEnd);

// Called at the end: reads the file at path again and saves into it what
// changed while the game ran, so that what another game saved meanwhile
// stays for the rest. Writes nothing when the file already says so.
// Returns false and fills warning with one line when it cannot save.
bool saveChangedSettings(const std::string& path, const WindowSettings& atStart, const WindowSettings& atEnd,
                         std::string& warning);
