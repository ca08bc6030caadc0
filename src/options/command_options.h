// The command line, read the same way by every program of the game:
// --name, --name VALUE, --name=VALUE, and the one-letter forms -x and
// -x VALUE where a program gives them. Plain functions over argc and argv,
// so that a test or a fuzzer can call them without starting anything.
#pragma once
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// One row of a program's table of options.
struct OptionEntry {
    int id;                 // the program's own number for the option
    const char* name;       // long form without its dashes: "scale"
    char letter;            // short form, or 0 for none
    const char* valueName;  // "N" for an option that takes a value, nullptr for a switch
    const char* help;       // its line in --help
};

struct GivenOption {
    int id = 0;
    std::string written;  // as the user wrote it ("--scale", "-h"), for messages
    std::string value;
};

// The width --help keeps within, that of a terminal as it opens.
constexpr size_t helpWidth = 80;

// Called by the programs' --help: the one-line usage hint broken into
// lines of at most helpWidth, between its words and bracketed groups.
std::string usageLines(std::string_view usage);
// Called by the programs' --help: one aligned line for each option, its
// text going on under itself where it is longer than helpWidth allows.
std::string optionHelpLines(std::span<const OptionEntry> table);

// A word from the command line (or a file) fit for a one-line message:
// in quotes, bytes outside printable ASCII as \xNN, cut after 40 bytes.
std::string quotedWord(std::string_view word);

// What a program does when its command line ends it before it starts:
// --help and --version (status 0, text for standard output), a wrong
// option (status 2, one line naming it and the usage hint for standard
// error). leave is false when the program goes on.
struct EarlyExit {
    bool leave = false;
    int status = 0;
    std::string out, err;
};

// Called by a program's parser for a value wrong in a way its table cannot
// tell (shared with readOptions' own).
EarlyExit wrongOptionExit(std::string_view program, std::string_view problem, std::string_view usage);

// A program's command line as a whole.
struct ProgramOptions {
    const char* program;  // "irrgarten", for the messages
    const char* usage;    // the one-line usage hint
    std::span<const OptionEntry> table;
    int helpId, versionId;      // the table's --help and --version
    std::string (*helpText)();  // all that --help shows
};

// Called by each program's parser: scans the words, hands every option to
// take in order (which returns what is wrong with its value, empty when
// it is good), then leaves for --help or --version. A fault wins over
// --help and --version wherever it stands, so that a command line in a
// script is wrong every time or never.
EarlyExit readOptions(int argc, const char* const* argv, const ProgramOptions& options,
                      const std::function<std::string(const GivenOption&)>& take);

// Called by the programs' main when early.leave is set: writes out and err
// and returns the status to end with.
int finishEarly(const EarlyExit& early);
