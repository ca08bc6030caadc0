// window_last_screen: the screen a game stands at once its keys are used up,
// played on the scripted host, as a 720 x 400 or 320 x 200 picture. The
// window test of a burst of thousands of keys compares the window with it;
// irrgarten-shot would write a picture of every one of the frames.
//
//   window_last_screen CLOCK ANSWERS KEYS_FILE OUT.png
//
// CLOCK and ANSWERS as irrgarten-shot takes them; KEYS_FILE holds the keys
// as X key names, the way xdotool types them into the window (Up, Prior,
// ctrl+Left, e ...), separated by blanks. Prints whether the game ended or
// was still waiting for keys, then how many frames of the walk came after
// its first and how many of them changed the picture: a window sends only
// those, and must send every one.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <utility>

#include "app/game_flow.h"
#include "host/headless/headless_host.h"
#include "host/headless/headless_png.h"
#include "machine/console.h"
#include "machine/keyboard.h"
#include "display/picture.h"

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

}  // namespace

int main(int argc, char** argv) {
    if (argc != 5) fail("usage: window_last_screen CLOCK ANSWERS KEYS_FILE OUT.png");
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
    if (!writePng(argv[4], picture.width, picture.height, picture.pixels.data()))
        fail(std::string("cannot write ") + argv[4]);
    std::printf("the game %s\n", result.starved ? "was waiting for more keys" : "ended");
    std::printf("%ld frames after the first, %ld changed the picture\n", frames < 0 ? 0 : frames, changed);
    return 0;
}
