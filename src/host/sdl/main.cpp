// The game in its window.
//
//   irrgarten [--record FILE | --play FILE | --timedemo FILE]
//
// --record writes the game's demo into FILE as it is played; --play shows a
// demo at its recorded pace (Esc or closing the window stops it);
// --timedemo plays one as fast as the game draws and says how fast that was.
#include <cstdio>
#include <string>

#include "app/game_flow.h"
#include "host/sdl/sdl_host.h"
#include "host/sdl/sdl_host_internal.h"
#include "platform/demo.h"
#include "platform/host.h"

namespace {

struct DemoOption {
    enum class Kind { None, Record, Play, Timedemo } kind = Kind::None;
    std::string file;
};

[[noreturn]] void usage(const std::string& problem) {
    std::fprintf(stderr, "irrgarten: %s\nusage: irrgarten [--record FILE | --play FILE | --timedemo FILE]\n",
                 problem.c_str());
    std::exit(2);
}

DemoOption parseOptions(int argc, char** argv) {
    DemoOption option;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        DemoOption::Kind kind = arg == "--record"     ? DemoOption::Kind::Record
                                : arg == "--play"     ? DemoOption::Kind::Play
                                : arg == "--timedemo" ? DemoOption::Kind::Timedemo
                                                      : DemoOption::Kind::None;
        if (kind == DemoOption::Kind::None) usage("unknown option " + arg);
        if (option.kind != DemoOption::Kind::None) usage("only one of --record, --play and --timedemo");
        if (i + 1 >= argc) usage("missing FILE after " + arg);
        option.kind = kind;
        option.file = argv[++i];
    }
    return option;
}

bool startDemo(const DemoOption& option, std::string& message) {
    switch (option.kind) {
    case DemoOption::Kind::None: return true;
    case DemoOption::Kind::Record: return demoStartRecording(option.file, message);
    case DemoOption::Kind::Play: return demoStartPlayback(option.file, true, false, message);
    case DemoOption::Kind::Timedemo:
        sdl.asFastAsPossible = true;
        return demoStartPlayback(option.file, false, true, message);
    }
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    DemoOption option = parseOptions(argc, argv);
    sdlHostStart();
    std::string message;
    if (!startDemo(option, message)) {
        std::fprintf(stderr, "%s\n", message.c_str());
        hostExit(1);
    }
    hostExit(runGame());
}
