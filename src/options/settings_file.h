// The settings that stick between runs: fullscreen and the window's size,
// in a small "key = value" text file. Reading is a plain function over the
// file's bytes, so that tests and fuzzers feed it anything; no SDL here.
#pragma once
#include <string>
#include <string_view>

// The window as the player left it. A size of 0 is unknown: the window
// then takes its default.
struct WindowSettings {
    bool fullscreen = false;
    int width = 0, height = 0;
    bool operator==(const WindowSettings&) const = default;
};

// Sizes beyond these are damage, not a window anybody had: the window's
// own minimum, and more than any display's width.
constexpr int smallestWidth = 320, smallestHeight = 240, largestSide = 16384;

struct SettingsRead {
    WindowSettings settings;   // what the good lines say, defaults for the rest
    int badLines = 0;          // lines ignored as damage
    std::string firstProblem;  // "line 3: unknown key 'colour'"; empty when none
};

// Called by the loader, tests and the fuzzer: any bytes at all.
SettingsRead readSettings(std::string_view text);

// Called by the saver: the whole clean file for these settings.
std::string settingsText(const WindowSettings& settings);

// Where the file lives: $XDG_CONFIG_HOME/irrgarten/irrgarten.conf, else
// $HOME/.config/irrgarten/irrgarten.conf; empty when neither is set.
// The variables are passed in, so that tests choose them.
std::string settingsPath(const char* xdgConfigHome, const char* home);
// The same on Windows: %APPDATA%\Irrgarten\irrgarten.conf, empty when
// APPDATA (passed in as UTF-8) is not set.
std::string windowsSettingsPath(const char* appData);

// Called at the start: reads the file at path. A missing file is no
// problem; an unreadable or damaged one fills warning with one line and
// the defaults serve for what could not be read.
WindowSettings loadSettings(const std::string& path, std::string& warning);

// Called at the end when a value changed: writes the file anew through a
// temporary file in the same folder, made durable and renamed over the old
// one, so that the old file or the new one is there after a crash, never
// half of each. Returns false and fills warning with one line when it
// cannot.
bool saveSettings(const std::string& path, const WindowSettings& settings, std::string& warning);
