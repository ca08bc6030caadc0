// irrgarten-shot: plays the game on the scripted host and writes every
// screen a player would have seen, in order, as DIR/001.png, DIR/002.png ...
//
//   irrgarten-shot --clock SECONDS --answers N,M,P,T [--keys "space E up*5"] [--record FILE] --out DIR
//   irrgarten-shot --demo FILE --out DIR
//   irrgarten-shot --timedemo FILE
//
// The clock stands still at SECONDS (so it chooses the maze), the four
// answers are typed into the dialogue, then the keys one at a time, each
// when the game waits for one; --record writes that game's demo. --demo
// plays a demo instead, and --timedemo plays one as fast as the game draws,
// without pictures, and says how fast that was. Text screens become
// 720 x 400 pictures plus NNN.txt with their characters as UTF-8; graphics
// frames 320 x 200.
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "app/game_flow.h"
#include "platform/console.h"
#include "platform/cp437.h"
#include "platform/demo.h"
#include "host/headless/headless_host.h"
#include "host/headless/headless_png.h"
#include "platform/keyboard.h"

namespace {

// --- arguments ---

struct Options {
    double clock = 0;
    std::vector<std::string> answers;
    std::vector<std::string> keys;  // key texts
    std::string out;
    std::string record, demo, timedemo;  // demo files
};

[[noreturn]] void usage(const std::string& problem) {
    std::fprintf(stderr,
                 "irrgarten-shot: %s\n"
                 "usage: irrgarten-shot --clock SECONDS --answers N,M,P,T [--keys \"space E up*5 ...\"] "
                 "[--record FILE] --out DIR\n"
                 "       irrgarten-shot --demo FILE --out DIR\n"
                 "       irrgarten-shot --timedemo FILE\n"
                 "key names: up down left right ctrl-left ctrl-right pgup pgdn home end esc enter "
                 "space backspace tab, or any single character; NAME*K repeats K times\n",
                 problem.c_str());
    std::exit(2);
}

bool keyTextOf(const std::string& name, std::string& key) {
    static const std::map<std::string, std::string> named = {
        {"up", extendedKey(scan::up)},           {"down", extendedKey(scan::down)},
        {"left", extendedKey(scan::left)},       {"right", extendedKey(scan::right)},
        {"ctrl-left", extendedKey(scan::ctrlLeft)}, {"ctrl-right", extendedKey(scan::ctrlRight)},
        {"pgup", extendedKey(scan::pageUp)},     {"pgdn", extendedKey(scan::pageDown)},
        {"home", extendedKey(scan::home)},       {"end", extendedKey(scan::end)},
        {"esc", "\x1b"},                         {"enter", "\r"},
        {"space", " "},                          {"backspace", "\b"},
        {"tab", "\t"},
    };
    auto found = named.find(name);
    if (found != named.end()) {
        key = found->second;
        return true;
    }
    if (name.size() == 1) {
        key = name;
        return true;
    }
    return false;
}

// More than any walk needs, and few enough to hold in memory.
constexpr int mostRepeats = 100000;

// K of NAME*K: all of the text after the star.
int repeatCount(const std::string& word, size_t star) {
    const char* last = word.data() + word.size();
    int count = 0;
    auto [end, error] = std::from_chars(word.data() + star + 1, last, count);
    if (error != std::errc() || end != last || count < 1 || count > mostRepeats)
        usage("bad repeat count in '" + word + "': K is a whole number from 1 to " +
              std::to_string(mostRepeats));
    return count;
}

std::vector<std::string> parseKeys(const std::string& list) {
    std::vector<std::string> keys;
    std::istringstream words(list);
    std::string word;
    while (words >> word) {
        int repeat = 1;
        size_t star = word.rfind('*');
        if (star != std::string::npos && star > 0 && star + 1 < word.size()) {
            repeat = repeatCount(word, star);
            word.resize(star);
        }
        std::string key;
        if (!keyTextOf(word, key)) usage("unknown key name '" + word + "'");
        keys.insert(keys.end(), repeat, key);
    }
    return keys;
}

// A time of day in seconds, 0 <= clock < 86400, written as the whole text
// (NaN fails both comparisons).
bool readClock(const std::string& text, double& clock) {
    const char* last = text.data() + text.size();
    auto [end, error] = std::from_chars(text.data(), last, clock);
    return error == std::errc() && end == last && clock >= 0 && clock < 86400;
}

// The value after option argv[i], which moves i on to it.
std::string optionValue(int argc, char** argv, int& i) {
    if (i + 1 >= argc) usage(std::string("missing value after ") + argv[i]);
    return argv[++i];
}

Options parseOptions(int argc, char** argv) {
    Options options;
    bool haveClock = false;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (arg == "--clock") {
            std::string value = optionValue(argc, argv, i);
            if (!readClock(value, options.clock))
                usage("bad --clock '" + value + "': seconds from 0 to below 86400");
            haveClock = true;
        } else if (arg == "--answers") {
            std::istringstream parts(optionValue(argc, argv, i));
            std::string part;
            while (std::getline(parts, part, ',')) options.answers.push_back(part);
            if (options.answers.size() != 4) usage("--answers needs four answers N,M,P,T");
        } else if (arg == "--keys") {
            options.keys = parseKeys(optionValue(argc, argv, i));
        } else if (arg == "--out") {
            options.out = optionValue(argc, argv, i);
        } else if (arg == "--record") {
            options.record = optionValue(argc, argv, i);
        } else if (arg == "--demo") {
            options.demo = optionValue(argc, argv, i);
        } else if (arg == "--timedemo") {
            options.timedemo = optionValue(argc, argv, i);
        } else {
            usage("unknown option " + arg);
        }
    }
    bool scripted = haveClock || !options.answers.empty() || !options.keys.empty() || !options.record.empty();
    bool played = !options.demo.empty() || !options.timedemo.empty();
    if (played && (scripted || (!options.demo.empty() && !options.timedemo.empty())))
        usage("--demo or --timedemo plays a demo alone, without --clock, --answers, --keys or --record");
    if (!options.timedemo.empty() && !options.out.empty()) usage("--timedemo writes no pictures: no --out");
    if (!options.demo.empty() && options.out.empty()) usage("--demo needs --out");
    if (!played && (!haveClock || options.answers.empty() || options.out.empty()))
        usage("--clock, --answers and --out are needed");
    return options;
}

// --- output ---

std::string numbered(const std::string& dir, int index, const char* extension) {
    char name[32];
    std::snprintf(name, sizeof name, "%03d.%s", index, extension);
    return (std::filesystem::path(dir) / name).string();
}

bool writeText(const std::string& path, const Snapshot& shot) {
    std::ofstream file(path, std::ios::binary);
    for (int row = 0; row < shot.rows; ++row) {
        std::string bytes(shot.chars.begin() + row * shot.columns,
                          shot.chars.begin() + (row + 1) * shot.columns);
        while (!bytes.empty() && bytes.back() == ' ') bytes.pop_back();
        file << cp437ToUtf8(bytes) << '\n';
    }
    return static_cast<bool>(file);
}

// Every screen as it comes, so that a demo of any length takes no more
// memory than one picture.
struct PictureWriter {
    std::string dir;
    int index = 0;
    bool failed = false;
};
PictureWriter writer;

void writeScreen(const Snapshot& shot) {
    if (writer.failed) return;
    ++writer.index;
    if (!writePng(numbered(writer.dir, writer.index, "png"), shot.picture) ||
        (shot.kind == ScreenKind::Text && !writeText(numbered(writer.dir, writer.index, "txt"), shot)))
        writer.failed = true;
}

void startDemo(const Options& options) {
    std::string message;
    bool started = true;
    if (!options.record.empty()) started = demoStartRecording(options.record, message);
    if (!options.demo.empty()) started = demoStartPlayback(options.demo, false, false, message);
    if (!options.timedemo.empty()) started = demoStartPlayback(options.timedemo, false, true, message);
    if (!started) {
        std::fprintf(stderr, "%s\n", message.c_str());
        std::exit(1);
    }
}

}  // namespace

int main(int argc, char** argv) {
    Options options = parseOptions(argc, argv);
    headlessReset();
    if (!options.out.empty()) {
        std::error_code error;
        std::filesystem::create_directories(options.out, error);
        if (error) usage("cannot create " + options.out + ": " + error.message());
        writer.dir = options.out;
        headless.record = true;
        headless.renderPictures = true;
        headless.onSnapshot = writeScreen;
    }
    headlessSetClock(options.clock);
    for (const std::string& answer : options.answers) scriptLine(answer);
    for (const std::string& key : options.keys) scriptKey(key);
    // A played game shows every change as soon as a poll sees it, as the
    // window does: the calibration's cross moves without a page flip.
    if (!options.demo.empty()) headless.onPoll = headlessSnapshot;
    startDemo(options);

    RunResult result = headlessRun([] { return runGame(); });

    if (writer.failed) {
        std::fprintf(stderr, "irrgarten-shot: cannot write into %s\n", options.out.c_str());
        return 1;
    }
    if (!options.out.empty())
        std::printf("%d screens written to %s; the game %s\n", writer.index, options.out.c_str(),
                    demo.failed        ? "stopped where the demo went wrong"
                    : result.starved ? "was waiting for more keys"
                                     : "ended");
    return demo.failed ? 1 : 0;
}
