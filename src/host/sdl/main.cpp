// The game in its window.
//
//   irrgarten [--fullscreen | --window] [--scale N] [--record FILE | --play FILE | --timedemo FILE]
//
// --record writes the game's demo into FILE as it is played; --play shows a
// demo at its recorded pace (Esc or closing the window stops it);
// --timedemo plays one as fast as the game draws and says how fast that was.
#include <cstdio>
#include <string>

#include "app/game_flow.h"
#include "options/command_line.h"
#include "host/sdl/sdl_host.h"
#include "host/sdl/sdl_pacing.h"
#include "host/sdl/sdl_signals.h"
#include "host/sdl/sdl_streams.h"
#include "host/sdl/sdl_window.h"
#include "host/sdl/window_icon.h"
#include "demo/demo.h"
#include "machine/host.h"

namespace {

bool startDemo(const DemoRequest& request, std::string& message) {
    switch (request.kind) {
    case DemoRequest::Kind::Plain: return true;
    case DemoRequest::Kind::Record: return demoStartRecording(request.file, message);
    case DemoRequest::Kind::Play: return demoStartPlayback(request.file, true, false, message);
    case DemoRequest::Kind::Timedemo:
        sdlPacing.asFastAsPossible = true;
        return demoStartPlayback(request.file, false, true, message);
    }
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    sdlOpenMissingStreams();
    sdlIgnoreBrokenPipes();
    // --help, --version and a wrong option leave before any window opens.
    CommandLine line = parseCommandLine(argc, argv);
    if (line.early.leave) return finishEarly(line.early);
    // So does a demo that cannot be written or played.
    std::string message;
    if (!startDemo(line.demo, message)) {
        std::fprintf(stderr, "%s\n", message.c_str());
        return 1;
    }
    sdlWindow.icon = &gameWindowIcon;
    sdlHostStart(&line.window);
    hostExit(runGame());
}
