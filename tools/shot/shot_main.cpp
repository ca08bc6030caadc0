// irrgarten-shot: plays the game on the scripted host and writes every
// screen a player would have seen, in order, as DIR/001.png, DIR/002.png ...
//
//   irrgarten-shot --clock SECONDS --answers N,M,P,T [--keys "space E up*5"] --out DIR
//
// The clock stands still at SECONDS (so it chooses the maze), the four
// answers are typed into the dialogue, then the keys one at a time, each
// when the game waits for one. Text screens become 720 x 400 pictures plus
// NNN.txt with their characters as UTF-8; graphics frames 320 x 200.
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
#include "platform/headless_host.h"
#include "platform/headless_png.h"
#include "platform/keyboard.h"

namespace {

// --- arguments ---

struct Options {
    // Zero is a valid clock value, so parseOptions tracks with a separate flag whether the option
    // was given.
    double clock = 0;
    std::vector<std::string> answers;
    std::vector<std::string> keys;  // key texts
    std::string out;
};

// Never returns, so callers carry on without checking. Exit status 2 marks bad arguments or an
// output directory that cannot be made; main returns 1 when a picture or text cannot be written.
[[noreturn]] void usage(const std::string& problem) {
    std::fprintf(stderr,
                 "irrgarten-shot: %s\n"
                 "usage: irrgarten-shot --clock SECONDS --answers N,M,P,T [--keys \"space E up*5 ...\"] "
                 "--out DIR\n"
                 "key names: up down left right ctrl-left ctrl-right pgup pgdn home end esc enter "
                 "space backspace tab, or any single character; NAME*K repeats K times\n",
                 problem.c_str());
    std::exit(2);
}

// Looks the name up in the table first, then takes a single byte as the key itself, so e and E
// stay distinct. A character of several UTF-8 bytes is refused. On false, key is left untouched.
bool keyTextOf(const std::string& name, std::string& key) {
    static const std::map<std::string, std::string> named = {
        {"up", extendedKey(scan::up)},           {"down", extendedKey(scan::down)},
        {"left", extendedKey(scan::left)},       {"right", extendedKey(scan::right)},
        {"ctrl-left", extendedKey(scan::ctrlLeft)}, {"ctrl-right", extendedKey(scan::ctrlRight)},
        {"pgup", extendedKey(scan::pageUp)},     {"pgdn", extendedKey(scan::pageDown)},
        {"home", extendedKey(71)},               {"end", extendedKey(79)},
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

// Splits at white space, so a space or tab can only be given by name. In up*5 the star is at 2,
// the count is 5 and the word shrinks to up, which goes in five times.
std::vector<std::string> parseKeys(const std::string& list) {
    std::vector<std::string> keys;
    std::istringstream words(list);
    std::string word;
    while (words >> word) {
        int repeat = 1;
        size_t star = word.rfind('*');
        // A star counts as a repeat sign only with text on both sides: * alone is the star key,
        // and **3 is that key three times.
        if (star != std::string::npos && star > 0 && star + 1 < word.size()) {
            repeat = std::atoi(word.c_str() + star + 1);
            // atoi gives 0 for text without a leading number, so up*x ends here too.
            if (repeat < 1) usage("bad repeat count in '" + word + "'");
            word.resize(star);
        }
        std::string key;
        if (!keyTextOf(word, key)) usage("unknown key name '" + word + "'");
        keys.insert(keys.end(), repeat, key);
    }
    return keys;
}

// Options come in pairs of name and value, in any order; a later --clock, --keys or --out replaces
// the earlier one.
Options parseOptions(int argc, char** argv) {
    Options options;
    bool haveClock = false;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (i + 1 >= argc) usage("missing value after " + arg);
        std::string value = argv[++i];
        if (arg == "--clock") {
            char* end = nullptr;
            options.clock = std::strtod(value.c_str(), &end);
            // end must have reached the terminator, so 12s is refused; 86400 itself is already out
            // of range.
            if (*end != '\0' || options.clock < 0 || options.clock >= 86400) usage("bad --clock " + value);
            haveClock = true;
        } else if (arg == "--answers") {
            std::istringstream parts(value);
            std::string part;
            while (std::getline(parts, part, ',')) options.answers.push_back(part);
            // An empty answer between two commas counts, but nothing is read after a trailing
            // comma: 8,6,1, gives three and is refused. A second --answers adds to the first and
            // fails here as well.
            if (options.answers.size() != 4) usage("--answers needs four answers N,M,P,T");
        } else if (arg == "--keys") {
            options.keys = parseKeys(value);
        } else if (arg == "--out") {
            options.out = value;
        } else {
            usage("unknown option " + arg);
        }
    }
    if (!haveClock || options.answers.empty() || options.out.empty())
        usage("--clock, --answers and --out are needed");
    return options;
}

// --- output ---

std::string numbered(const std::string& dir, int index, const char* extension) {
    char name[32];
    // Pads to at least three digits: 7 becomes 007, while 1000 keeps its four.
    std::snprintf(name, sizeof name, "%03d.%s", index, extension);
    return (std::filesystem::path(dir) / name).string();
}

bool writeText(const std::string& path, const Snapshot& shot) {
    std::ofstream file(path, std::ios::binary);
    for (int row = 0; row < shot.rows; ++row) {
        // The cells lie row by row, one byte each: with 80 columns, row 2 takes cells 160 to 239.
        // Trimming comes before the conversion, and a blank row still gives an empty line, so line
        // numbers match screen rows.
        std::string bytes(shot.chars.begin() + row * shot.columns,
                          shot.chars.begin() + (row + 1) * shot.columns);
        while (!bytes.empty() && bytes.back() == ' ') bytes.pop_back();
        file << cp437ToUtf8(bytes) << '\n';
    }
    return static_cast<bool>(file);
}

}  // namespace

int main(int argc, char** argv) {
    Options options = parseOptions(argc, argv);
    std::error_code error;
    // A directory that already exists is no error. Its old files stay, so higher numbers from a
    // longer earlier run can remain beside the new ones.
    std::filesystem::create_directories(options.out, error);
    if (error) usage("cannot create " + options.out + ": " + error.message());

    headlessReset();
    headlessSetClock(options.clock);
    headless.record = true;
    headless.renderPictures = true;
    // The answers are queued ahead of the keys because the dialogue comes before the walk.
    for (const std::string& answer : options.answers) scriptLine(answer);
    for (const std::string& key : options.keys) scriptKey(key);

    RunResult result = headlessRun([] { return runGame(); });

    int index = 0;
    for (const Snapshot& shot : headless.snapshots) {
        // Picture and text share one number, so a graphics frame leaves a gap in the .txt
        // numbering.
        ++index;
        if (!writePng(numbered(options.out, index, "png"), shot.picture) ||
            (shot.kind == ScreenKind::Text && !writeText(numbered(options.out, index, "txt"), shot))) {
            std::fprintf(stderr, "irrgarten-shot: cannot write into %s\n", options.out.c_str());
            return 1;
        }
    }
    std::printf("%d screens written to %s; the game %s\n", index, options.out.c_str(),
                result.starved ? "was waiting for more keys" : "ended");
    // Running out of keys is a normal end and also gives status 0; only the printed line tells the
    // two apart.
    return 0;
}
