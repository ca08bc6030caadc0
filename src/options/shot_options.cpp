// irrgarten-shot's options. A new option is a row in the table and a case
// in the switch below; --help lists it from the table.
#include "options/shot_options.h"

#include <array>
#include <charconv>
#include <map>
#include <sstream>

#include "machine/keyboard.h"

namespace {

// clang-format off
enum OptionId {
    helpOption, versionOption, clockOption, answersOption, keysOption, outOption,
    recordOption, demoOption, timedemoOption, stickOption, enlargeOption,
};
// clang-format on

constexpr std::array<OptionEntry, 11> optionTable{{
    {helpOption, "help", 'h', nullptr, "show this help and leave"},
    {versionOption, "version", 'V', nullptr, "show the name and version and leave"},
    {clockOption, "clock", 0, "SECONDS", "the frozen time of day, 0 to below 86400 (it chooses the maze)"},
    {answersOption, "answers", 0, "N,M,P,T", "the four answers of the dialogue"},
    {keysOption, "keys", 0, "\"KEY ...\"", "keys typed one at a time whenever the game waits"},
    {stickOption, "stick", 0, "\"X,Y,AB*N ...\"", "the stick's readings and buttons over the game's polls"},
    {outOption, "out", 0, "DIR", "the folder for the pictures (made if missing)"},
    {enlargeOption, "enlarge", 0, "N", "each picture N times as wide and high, every dot a block (N = 1 to 16)"},
    {recordOption, "record", 0, "FILE", "also write the scripted game's demo into FILE"},
    {demoOption, "demo", 0, "FILE", "play the demo in FILE instead, with its pictures"},
    {timedemoOption, "timedemo", 0, "FILE", "play the demo in FILE as fast as the game draws, no pictures"},
}};

constexpr const char* program = "irrgarten-shot";
constexpr const char* usage =
    "usage: irrgarten-shot --clock SECONDS --answers N,M,P,T [--keys \"space E up*5 ...\"] [--record FILE] "
    "--out DIR";

std::string helpText() {
    return usageLines(usage) +
           "       irrgarten-shot --demo FILE --out DIR\n"
           "       irrgarten-shot --timedemo FILE\n"
           "Plays Irrgarten without a window and writes every screen a player would have\n"
           "seen, in order: DIR/001.png, DIR/002.png ... (text screens 720 x 400 with\n"
           "NNN.txt beside them, graphics frames 320 x 200; --enlarge N makes them N times\n"
           "as large).\n"
           "\n"
           "Options:\n" +
           optionHelpLines(optionTable) +
           "\n"
           "Key names: up down left right ctrl-left ctrl-right pgup pgdn home end esc enter\n"
           "space backspace tab, or any single character; NAME*K types it K times.\n"
           "Stick steps: X,Y[,BUTTONS][*N] holds the readings X and Y (0 to 255, 127 at\n"
           "rest) and the buttons (a, b, ab or -, none when left out) for N of the game's\n"
           "polls and waits (1 when left out), counted from the game's first look at the\n"
           "stick; +SECONDS moves the clock on, which times the joystick walk. Once the\n"
           "steps are used up the stick stays as it is and only the keys move the game on.\n"
           "Exit status: 0 when the screens are written, 1 when one cannot be or a demo goes\n"
           "wrong, 2 for a wrong option or a folder that cannot be made.\n";
}

bool keyTextOf(const std::string& name, std::string& key) {
    // clang-format off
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
    // clang-format on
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

// More than any walk needs, and few enough to hold in memory: per word,
// and in all.
constexpr int mostRepeats = 100000;
constexpr size_t mostKeys = 2000000;

// The keys of --keys, or a problem.
std::string parseKeys(const std::string& list, std::vector<std::string>& keys) {
    keys.clear();
    std::istringstream words(list);
    std::string word;
    while (words >> word) {
        int repeat = 1;
        size_t star = word.rfind('*');
        if (star != std::string::npos && star > 0 && star + 1 < word.size()) {
            const char* last = word.data() + word.size();
            auto [end, error] = std::from_chars(word.data() + star + 1, last, repeat);
            if (error != std::errc() || end != last || repeat < 1 || repeat > mostRepeats)
                return "bad repeat count in " + quotedWord(word) + ": K is a whole number from 1 to " +
                       std::to_string(mostRepeats);
            word.resize(star);
        }
        std::string key;
        if (!keyTextOf(word, key)) return "unknown key name " + quotedWord(word);
        if (keys.size() + static_cast<size_t>(repeat) > mostKeys)
            return "more than " + std::to_string(mostKeys) + " keys";
        keys.insert(keys.end(), static_cast<size_t>(repeat), key);
    }
    return {};
}

// A time of day in seconds, 0 <= clock < 86400, written as the whole text
// (NaN fails both comparisons).
bool readClock(const std::string& text, double& clock) {
    const char* last = text.data() + text.size();
    auto [end, error] = std::from_chars(text.data(), last, clock);
    return error == std::errc() && end == last && clock >= 0 && clock < 86400;
}

// The problem with one given option, empty when it is good. A value given
// twice: the last one counts.
std::string takeOption(const GivenOption& given, ShotOptions& options, bool& haveClock) {
    switch (given.id) {
    case clockOption:
        if (!readClock(given.value, options.clock))
            return "bad --clock " + quotedWord(given.value) + ": seconds from 0 to below 86400";
        haveClock = true;
        return {};
    case answersOption: {
        options.answers.clear();
        std::istringstream parts(given.value);
        std::string part;
        while (std::getline(parts, part, ',')) options.answers.push_back(part);
        if (options.answers.size() != 4) return "--answers needs four answers N,M,P,T";
        return {};
    }
    case keysOption: return parseKeys(given.value, options.keys);
    case stickOption: options.stickGiven = true; return parseStickScript(given.value, options.stick);
    case outOption:
        options.out = given.value;
        if (options.out.empty()) return "--out needs a folder";
        return {};
    case enlargeOption: {
        const char* last = given.value.data() + given.value.size();
        auto [end, error] = std::from_chars(given.value.data(), last, options.enlarge);
        if (error != std::errc() || end != last || options.enlarge < 1 || options.enlarge > largestShotEnlargement)
            return "bad --enlarge " + quotedWord(given.value) + ": a whole number from 1 to " +
                   std::to_string(largestShotEnlargement);
        return {};
    }
    case recordOption: options.record = given.value; return {};
    case demoOption: options.demo = given.value; return {};
    case timedemoOption: options.timedemo = given.value; return {};
    default: return {};
    }
}

// What the options given lack or have too many of together, empty when
// they make one of the three ways to run.
std::string missingOrClashing(const ShotOptions& options, bool haveClock) {
    bool scripted = haveClock || !options.answers.empty() || !options.keys.empty() || !options.record.empty();
    bool played = !options.demo.empty() || !options.timedemo.empty();
    if (played && options.stickGiven) return "--demo or --timedemo plays a demo alone, without --stick";
    if (played && (scripted || (!options.demo.empty() && !options.timedemo.empty())))
        return "--demo or --timedemo plays a demo alone, without --clock, --answers, --keys or --record";
    if (!options.timedemo.empty() && !options.out.empty()) return "--timedemo writes no pictures: no --out";
    if (!options.timedemo.empty() && options.enlarge != 1) return "--timedemo writes no pictures: no --enlarge";
    if (!options.demo.empty() && options.out.empty()) return "--demo needs --out";
    if (!played && (!haveClock || options.answers.empty() || options.out.empty()))
        return "--clock, --answers and --out are needed";
    return {};
}

constexpr ProgramOptions recorder{program, usage, optionTable, helpOption, versionOption, helpText};

}  // namespace

ShotOptions parseShotOptions(int argc, const char* const* argv) {
    ShotOptions options;
    bool haveClock = false;
    options.early = readOptions(argc, argv, recorder,
                                [&](const GivenOption& given) { return takeOption(given, options, haveClock); });
    if (!options.early.leave) {
        std::string problem = missingOrClashing(options, haveClock);
        if (!problem.empty()) options.early = wrongOptionExit(program, problem, usage);
    }
    return options;
}
