// What the window host asks of a Unix system itself: the time of day, and
// where the player's settings live.
#include <cstdlib>
#include <ctime>
#include <string>

#include "host/sdl/sdl_window.h"
#include "machine/host.h"
#include "options/settings_file.h"

int hostTimeOfDayCentiseconds() {
    timespec now;
    clock_gettime(CLOCK_REALTIME, &now);
    tm local;
    localtime_r(&now.tv_sec, &local);
    int seconds = local.tm_hour * 3600 + local.tm_min * 60 + local.tm_sec;
    // A leap second counts as the last second of its minute.
    if (seconds > 86399) seconds = 86399;
    return seconds * 100 + static_cast<int>(now.tv_nsec / 10000000);
}

std::string sdlSettingsPath() { return settingsPath(std::getenv("XDG_CONFIG_HOME"), std::getenv("HOME")); }

// OpenGL is SDL's first choice on Unix already.
void sdlPrepareRenderer() {}
