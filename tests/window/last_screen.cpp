// window_last_screen: the screen a game stands at once its keys are used up,
// played on the scripted host, as a 720 x 400 or 320 x 200 picture. The
// window test of a burst of thousands of keys compares the window with it;
// irrgarten-shot would write a picture of every one of the frames.
//
//   window_last_screen CLOCK ANSWERS KEYS_FILE OUT.png [WIDTHxHEIGHT]
//
// With a window size the picture is the whole window of that size as the
// window host draws it: the screen scaled into the largest 4:3 area in its
// middle, black bars around it.
// CLOCK and ANSWERS as irrgarten-shot takes them; KEYS_FILE holds the keys
// as X key names, the way xdotool types them into the window (Up, Prior,
// ctrl+Left, e ...), separated by blanks. Prints whether the game ended or
// was still waiting for keys, then how many frames of the walk came after
// its first and how many of them changed the picture: a window sends only
// those, and must send every one.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "app/game_flow.h"
#include "host/headless/headless_host.h"
#include "host/headless/headless_png.h"
#include "machine/console.h"
#include "machine/keyboard.h"
#include "display/picture.h"
#include "display/picture_scale.h"

namespace {

[[noreturn]] void fail(const std::string& message) {
    std::fprintf(stderr, "window_last_screen: %s\n", message.c_str());
    std::exit(2);
}

// The key text the window host makes of an X key name.
std::string keyTextOf(const std::string& name) {
    static const std::map<std::string, std::string> named = {
        {"Up", extendedKey(scan::up)},
        {"Down", extendedKey(scan::down)},
        {"Left", extendedKey(scan::left)},
        {"Right", extendedKey(scan::right)},
        {"ctrl+Left", extendedKey(scan::ctrlLeft)},
        {"ctrl+Right", extendedKey(scan::ctrlRight)},
        {"Prior", extendedKey(scan::pageUp)},
        {"Next", extendedKey(scan::pageDown)},
        {"Escape", "\x1b"},
        {"Return", "\r"},
        {"space", " "},
    };
    auto found = named.find(name);
    if (found != named.end()) return found->second;
    if (name.size() == 1) return name;
    fail("unknown key name " + name);
}

// The window host's picture area and scaling, as sdlPictureArea places it.
std::vector<uint32_t> windowPicture(int width, int height) {
    int areaWidth = std::max(1, std::min(width, height * 4 / 3));
    int areaHeight = std::max(1, areaWidth * 3 / 4);
    int x = (width - areaWidth) / 2, y = (height - areaHeight) / 2;
    ScaleAxis across, down;
    scaleAxis(across, pictureWidth(), areaWidth);
    scaleAxis(down, pictureHeight(), areaHeight);
    std::vector<uint32_t> window(static_cast<size_t>(width) * height, 0);
    PictureRows rows;
    auto* area = reinterpret_cast<uint8_t*>(window.data() + static_cast<size_t>(y) * width + x);
    scalePictureInto(rows, across, down, DotRect{0, 0, areaWidth, areaHeight}, false, paletteRgb, area, width * 4);
    return window;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 5 && argc != 6) fail("usage: window_last_screen CLOCK ANSWERS KEYS_FILE OUT.png [WIDTHxHEIGHT]");
    int width = 0, height = 0;
    if (argc == 6 && (std::sscanf(argv[5], "%dx%d", &width, &height) != 2 || width < 1 || height < 1))
        fail(std::string("not a window size: ") + argv[5]);
    headlessReset();
    headlessSetClock(std::atof(argv[1]));
    std::istringstream answers(argv[2]);
    for (std::string answer; std::getline(answers, answer, ',');) scriptLine(answer);
    std::ifstream keys(argv[3]);
    if (!keys) fail(std::string("cannot read ") + argv[3]);
    for (std::string name; keys >> name;) scriptKey(keyTextOf(name));

    // The walk waits for a key after each frame.
    long frames = -1, changed = 0;
    Picture shown, picture;
    headless.onWait = [&] {
        if (machine.console.kind != ScreenKind::Graphics) return;
        renderScreen(picture, false);
        if (++frames > 0 && picture.pixels != shown.pixels) ++changed;
        std::swap(shown, picture);
    };
    headless.maxIdleWaits = 0;  // the keys used up end the run at once
    RunResult result = headlessRun([] { return runGame(); });
    renderScreen(picture, false);
    if (width > 0) {
        picture.width = width;
        picture.height = height;
        picture.pixels = windowPicture(width, height);
    }
    if (!writePng(argv[4], picture.width, picture.height, picture.pixels.data()))
        fail(std::string("cannot write ") + argv[4]);
    std::printf("the game %s\n", result.starved ? "was waiting for more keys" : "ended");
    std::printf("%ld frames after the first, %ld changed the picture\n", frames < 0 ? 0 : frames, changed);
    return 0;
}
