// The game's command line: what the player asks of the window before it
// opens. Read without SDL, so that tests and fuzzers call it directly.
#pragma once
#include <string>

#include "options/command_options.h"
#include "options/window_start.h"

// What the command line asks of a demo: one of --record, --play and
// --timedemo with its file, or a plain game.
struct DemoRequest {
    enum class Kind { Plain, Record, Play, Timedemo } kind = Kind::Plain;
    std::string file;
};

struct CommandLine {
    EarlyExit early;  // --help, --version or a wrong option: leave before any window
    WindowRequest window;
    DemoRequest demo;
};

// Called by main before the host starts.
CommandLine parseCommandLine(int argc, const char* const* argv);
