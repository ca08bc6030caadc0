// The game's options. A new option is a row in the table and a case in
// the switch below; --help lists it from the table.
#include "options/command_line.h"

#include <array>
#include <charconv>
#include <limits>
#include <string>

namespace {

// clang-format off
enum OptionId {
    helpOption, versionOption, fullscreenOption, windowOption, scaleOption,
    recordOption, playOption, timedemoOption,
};
// clang-format on

constexpr std::array<OptionEntry, 8> optionTable{{
    {helpOption, "help", 'h', nullptr, "show this help and leave"},
    {versionOption, "version", 'V', nullptr, "show the name and version and leave"},
    {fullscreenOption, "fullscreen", 0, nullptr, "start in fullscreen"},
    {windowOption, "window", 0, nullptr, "start in a window, whatever was saved"},
    {scaleOption, "scale", 0, "N", "a window of N x 640 x 480 (N = 1, 2, ...), made to fit the screen"},
    {recordOption, "record", 0, "FILE", "play as usual and record the whole game into FILE"},
    {playOption, "play", 0, "FILE", "play the demo in FILE back, at its own pace"},
    {timedemoOption, "timedemo", 0, "FILE", "play the demo in FILE as fast as the game draws, and say how fast"},
}};

constexpr const char* program = "irrgarten";
constexpr const char* usage =
    "usage: irrgarten [--fullscreen | --window] [--scale N] [--record FILE | --play FILE | --timedemo FILE]";

std::string helpText() {
    return usageLines(usage) +
           "A maze game: answer four questions, study the map of a randomly carved maze,\n"
           "then find the way out in a first-person view.\n"
           "\n"
           "Options:\n" +
           optionHelpLines(optionTable) +
           "\n"
           "Keys in the walk: Up/Down step, Left/Right turn, Ctrl+Left/Right step sideways,\n"
           "Page Up/Down larger/smaller steps, E grid mode, O onto the cell's middle,\n"
           "Esc ends.\n"
           "Anywhere: Alt+Enter or F11 fullscreen on and off, Ctrl+C while typing stops.\n"
           "Joystick (answer J): the stick walks and turns, button B held is faster,\n"
           "button A held slides sideways.\n"
           "\n"
           "Fullscreen and the window's size are remembered in\n"
           "$XDG_CONFIG_HOME/irrgarten/irrgarten.conf (~/.config/irrgarten/irrgarten.conf);\n"
           "the options above win over it for one run.\n"
           "Exit status: 0 when the game ends, 1 when it cannot go on (no display or it went\n"
           "away, a demo that cannot be read or goes wrong, *Break*), 2 for a wrong option,\n"
           "128 + N when signal N ended it (130 for Ctrl+C in the terminal).\n";
}

// N of --scale N: a whole number from 1, written as the whole value. How
// far it fits is the window's business, so a number too large to hold is
// as good as the largest one.
bool readScale(const std::string& text, int& value) {
    if (text.empty() || text[0] < '0' || text[0] > '9') return false;
    const char* last = text.data() + text.size();
    auto [end, error] = std::from_chars(text.data(), last, value);
    if (error == std::errc::result_out_of_range && end == last)
        value = std::numeric_limits<int>::max();
    else if (error != std::errc() || end != last)
        return false;
    return value >= 1;
}

std::string takeDemo(DemoRequest::Kind kind, const std::string& file, DemoRequest& demo) {
    if (demo.kind != DemoRequest::Kind::Plain) return "only one of --record, --play and --timedemo";
    demo.kind = kind;
    demo.file = file;
    return {};
}

// One option, taken into the requests: what is wrong with its value, empty
// when it is good.
std::string takeOption(const GivenOption& given, CommandLine& line) {
    switch (given.id) {
    case fullscreenOption: line.window.fullscreen = true; break;
    case windowOption: line.window.fullscreen = false; break;
    case scaleOption:
        if (!readScale(given.value, line.window.scale))
            return "bad value " + quotedWord(given.value) + " for --scale: a whole number from 1";
        line.window.scaleWritten = given.value;
        break;
    case recordOption: return takeDemo(DemoRequest::Kind::Record, given.value, line.demo);
    case playOption: return takeDemo(DemoRequest::Kind::Play, given.value, line.demo);
    case timedemoOption: return takeDemo(DemoRequest::Kind::Timedemo, given.value, line.demo);
    default: break;
    }
    return {};
}

constexpr ProgramOptions game{program, usage, optionTable, helpOption, versionOption, helpText};

}  // namespace

CommandLine parseCommandLine(int argc, const char* const* argv) {
    CommandLine line;
    line.early = readOptions(argc, argv, game, [&](const GivenOption& given) { return takeOption(given, line); });
    return line;
}
