// The command lines of irrgarten and irrgarten-shot under arbitrary words.
// Each parser either leaves before anything starts (help and version with
// their text and status 0, a wrong word said on standard error with status
// 2) or hands back what its program needs. The game's parse is what a
// small reading of the words below makes of them: the last of --fullscreen
// and --window wins, the last --scale N gives N (the largest int for more),
// one demo option at most with its file, and any wrong word wins over
// --help, which wins over --version. The recorder gets a clock from 0 to
// below 86400, four answers, key texts the game can take and a folder for
// the pictures, or else a demo to play.
#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "command_words.h"
#include "fuzz/fuzz_check.h"
#include "options/shot_options.h"
#include "options/command_line.h"

namespace {

// Mostly the programs' own words, so that values are reached and checked.
std::string word(FuzzedDataProvider& in) {
    static const char* const known[] = {"--clock",    "--answers",
                                        "--keys",     "--out",
                                        "--record",   "--demo",
                                        "--timedemo", "--play",
                                        "--scale",    "--fullscreen",
                                        "--window",   "--help",
                                        "--version",  "-h",
                                        "-V",         "--clock=",
                                        "--scale=2",  "--keys=up*3",
                                        "12.5",       "5,5,.5,T",
                                        "2",          "space E up*5 pgup*100000",
                                        "-",          "--",
                                        "1",          "007",
                                        "0",          "2147483647",
                                        "2147483648", "99999999999999999999",
                                        "-3",         "1x",
                                        "--window=",  "--scale=",
                                        "--play=a",   "-x",
                                        "--enlarge",  "--enlarge=3"};
    if (in.ConsumeBool()) return known[in.ConsumeIntegralInRange<size_t>(0, sizeof known / sizeof known[0] - 1)];
    std::string text = in.ConsumeRandomLengthString(48);
    text.resize(text.find('\0') == std::string::npos ? text.size() : text.find('\0'));  // argv holds no NUL
    return text;
}

void checkEarly(const EarlyExit& early) {
    if (early.status == 0 && (early.out.empty() || !early.err.empty())) fuzz::fail("help or version says nothing");
    if (early.status == 2 && (early.err.empty() || !early.out.empty())) fuzz::fail("a wrong word is not said");
    if (early.status != 0 && early.status != 2) fuzz::fail("leaving with status " + std::to_string(early.status));
}

// --- the game's words, read plainly ---

struct GameParse {
    int status = -1;  // 0 help or version, 2 a wrong word, -1 the game goes on
    bool version = false;
    std::optional<bool> fullscreen;
    int scale = 0;
    DemoRequest demo;
};

// A whole number from 1 in digits alone, as large as an int holds at most.
bool scaleOf(const std::string& text, int& value) {
    if (text.empty()) return false;
    long long number = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
        number = number * 10 + (c - '0');
        if (number > INT_MAX) number = INT_MAX;
    }
    value = static_cast<int>(number);
    return value >= 1;
}

// Each word as an option and, where it takes one, its value; the first
// wrong word ends the reading.
bool readWord(const std::vector<std::string>& words, size_t& i, GameParse& parse, bool& help) {
    const std::string& word = words[i];
    std::string name = word, value;
    bool attached = false;
    if (word.size() > 2 && word[0] == '-' && word[1] == '-') {
        name = word.substr(2, word.find('=') == std::string::npos ? std::string::npos : word.find('=') - 2);
        attached = word.find('=') != std::string::npos;
        if (attached) value = word.substr(word.find('=') + 1);
    } else if (word == "-h") {
        name = "help";
    } else if (word == "-V") {
        name = "version";
    } else {
        return false;
    }
    static const std::string switches[] = {"help", "version", "fullscreen", "window"};
    static const std::string valued[] = {"scale", "record", "play", "timedemo"};
    bool isSwitch = std::find(std::begin(switches), std::end(switches), name) != std::end(switches);
    bool takesValue = std::find(std::begin(valued), std::end(valued), name) != std::end(valued);
    if (!isSwitch && !takesValue) return false;
    if (isSwitch && attached) return false;
    if (takesValue && !attached) {
        if (i + 1 >= words.size()) return false;
        value = words[++i];
    }
    if (name == "help") help = true;
    if (name == "version") parse.version = true;
    if (name == "fullscreen") parse.fullscreen = true;
    if (name == "window") parse.fullscreen = false;
    if (name == "scale") return scaleOf(value, parse.scale);
    if (name == "record" || name == "play" || name == "timedemo") {
        if (parse.demo.kind != DemoRequest::Kind::Plain) return false;
        parse.demo.kind = name == "record" ? DemoRequest::Kind::Record
                          : name == "play" ? DemoRequest::Kind::Play
                                           : DemoRequest::Kind::Timedemo;
        parse.demo.file = value;
    }
    return true;
}

GameParse gameParseOf(const std::vector<std::string>& words) {
    GameParse parse;
    bool help = false;
    for (size_t i = 1; i < words.size(); ++i) {
        // Nothing may follow the end of the options, since no program
        // takes operands.
        if (words[i] == "--" && i + 1 == words.size()) break;
        if (words[i] == "--" || !readWord(words, i, parse, help)) {
            parse.status = 2;
            parse.version = false;
            return parse;
        }
    }
    if (help || parse.version) parse.status = 0;
    parse.version = parse.version && !help;
    return parse;
}

std::string wordsText(const std::vector<std::string>& words) {
    std::string text;
    for (const std::string& word : words) text += (text.empty() ? "" : " ") + quotedWord(word);
    return text;
}

void checkGame(const CommandLine& line, const std::vector<std::string>& words) {
    GameParse want = gameParseOf(words);
    const std::string on = " for " + wordsText(words);
    if (line.early.leave != (want.status >= 0))
        fuzz::fail(std::string(line.early.leave ? "leaving early" : "going on") + on);
    if (line.early.leave) {
        checkEarly(line.early);
        if (line.early.status != want.status) fuzz::fail("status " + std::to_string(line.early.status) + on);
        if (want.version && line.early.out != std::string("irrgarten ") + IRRGARTEN_VERSION + "\n")
            fuzz::fail("the version said as " + quotedWord(line.early.out) + on);
        if (want.status == 0 && !want.version && line.early.out.rfind("usage: irrgarten ", 0) != 0)
            fuzz::fail("the help said as " + quotedWord(line.early.out) + on);
        if (want.status == 2 && line.early.err.rfind("irrgarten: ", 0) != 0)
            fuzz::fail("a wrong word said as " + quotedWord(line.early.err) + on);
        return;
    }
    if (line.window.fullscreen != want.fullscreen)
        fuzz::fail(std::string("fullscreen ") +
                   (line.window.fullscreen ? (*line.window.fullscreen ? "on" : "off") : "not asked") + on);
    if (line.window.scale != want.scale) fuzz::fail("scale " + std::to_string(line.window.scale) + on);
    if (line.demo.kind != want.demo.kind || line.demo.file != want.demo.file)
        fuzz::fail("the demo request " + std::to_string(static_cast<int>(line.demo.kind)) + " " +
                   quotedWord(line.demo.file) + on);
}

void checkShot(const ShotOptions& options) {
    if (options.early.leave) return checkEarly(options.early);
    if (!options.demo.empty() || !options.timedemo.empty()) return;
    if (!(options.clock >= 0 && options.clock < 86400)) fuzz::fail("a clock outside the day");
    if (options.answers.size() != 4) fuzz::fail("not four answers");
    if (options.out.empty()) fuzz::fail("no folder for the pictures");
    if (options.enlarge < 1 || options.enlarge > largestShotEnlargement) fuzz::fail("an enlargement outside 1 to 16");
    for (const std::string& key : options.keys)
        if (!((key.size() == 1 && key[0] != '\0') || (key.size() == 2 && key[0] == '\0')))
            fuzz::fail("a key text of " + std::to_string(key.size()) + " bytes");
    for (const StickStep& step : options.stick)
        if (step.x < 0 || step.x > 255 || step.y < 0 || step.y > 255 || step.polls < 1 || step.clockAdvance < 0 ||
            step.clockAdvance >= 8640000)
            fuzz::fail("a stick step outside its ranges");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzedDataProvider in(data, size);
    const bool shot = in.ConsumeBool();
    std::vector<std::string> words{shot ? "irrgarten-shot" : "irrgarten"};
    while (in.remaining_bytes() > 0 && words.size() < 16) words.push_back(word(in));
    if (shot)
        checkShot(parseWords(words, parseShotOptions));
    else
        checkGame(parseWords(words, parseCommandLine), words);
    return 0;
}
