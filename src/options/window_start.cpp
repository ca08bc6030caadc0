// The window's start: the largest whole multiple of 640 x 480 that fits,
// unless the player asked for another.
#include "options/window_start.h"

#include <algorithm>
#include <limits>

namespace {

constexpr int baseWidth = 640, baseHeight = 480;

bool fits(long width, long height, ScreenArea usable) {
    if (width > largestSide || height > largestSide) return false;
    return usable.width <= 0 || usable.height <= 0 || (width <= usable.width && height <= usable.height);
}

// The largest multiple of 640 x 480 within the area; on a screen smaller
// than that, the largest 4:3 size on it.
void largestFitting(ScreenArea usable, int& width, int& height) {
    int factor = std::min(usable.width / baseWidth, usable.height / baseHeight);
    if (usable.width <= 0 || usable.height <= 0) factor = 1;
    if (factor >= 1) {
        width = baseWidth * factor;
        height = baseHeight * factor;
        return;
    }
    width = std::min(usable.width, usable.height * 4 / 3);
    height = width * 3 / 4;
}

}  // namespace

WindowStart chooseWindowStart(const WindowRequest& request, const WindowSettings& saved, ScreenArea usable) {
    WindowStart start;
    start.fullscreen = request.fullscreen.value_or(saved.fullscreen);
    int defaultWidth, defaultHeight;
    largestFitting(usable, defaultWidth, defaultHeight);
    if (request.scale > 0) {
        long width = static_cast<long>(baseWidth) * request.scale,
             height = static_cast<long>(baseHeight) * request.scale;
        if (fits(width, height, usable)) {
            start.width = static_cast<int>(width);
            start.height = static_cast<int>(height);
            return start;
        }
        start.width = defaultWidth;
        start.height = defaultHeight;
        std::string screen = usable.width > 0 && usable.height > 0 ? "the screen (" + std::to_string(usable.width) +
                                                                         " x " + std::to_string(usable.height) + ")"
                                                                   : "any screen";
        // A number beyond any int is held as the largest one; the note
        // gives it back as the player wrote it, and no size made of it.
        std::string asked = request.scaleWritten.empty() ? std::to_string(request.scale) : request.scaleWritten;
        std::string size = std::to_string(width) + " x " + std::to_string(height);
        if (request.scale == std::numeric_limits<int>::max() && asked != std::to_string(request.scale))
            size = asked + " times 640 x 480";
        start.note = "--scale " + asked + ": a window of " + size + " does not fit " + screen + "; it is " +
                     std::to_string(start.width) + " x " + std::to_string(start.height);
        return start;
    }
    start.width = saved.width > 0 ? saved.width : defaultWidth;
    start.height = saved.height > 0 ? saved.height : defaultHeight;
    // A size saved on a larger screen than today's shrinks to it quietly.
    if (usable.width > 0 && usable.height > 0) {
        start.width = std::min(start.width, usable.width);
        start.height = std::min(start.height, usable.height);
    }
    return start;
}

WindowSettings settingsToSave(const WindowSettings& saved, const WindowSettings& atStart, const WindowSettings& atEnd) {
    WindowSettings kept = saved;
    if (atEnd.fullscreen != atStart.fullscreen) kept.fullscreen = atEnd.fullscreen;
    if (atEnd.width != atStart.width || atEnd.height != atStart.height) {
        kept.width = atEnd.width;
        kept.height = atEnd.height;
    }
    return kept;
}

bool saveChangedSettings(const std::string& path, const WindowSettings& atStart, const WindowSettings& atEnd,
                         std::string& warning) {
    warning.clear();
    if (atEnd == atStart) return true;
    // What is wrong with the file was said at the start, and a save
    // writes it clean: it is not said twice.
    std::string damage;
    WindowSettings now = loadSettings(path, damage);
    WindowSettings kept = settingsToSave(now, atStart, atEnd);
    return kept == now || saveSettings(path, kept, warning);
}
