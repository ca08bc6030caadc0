// Demos: a whole game recorded where it takes things from outside (the
// clock, the keys, the stick readings and button queries, each with the
// answer the game got) and played back from the file instead of the host.
// The maze, the camera and every picture follow from those answers alone,
// so a demo plays back the same on every host. The file's format is
// demo_file.h.
#pragma once
#include <cstdint>
#include <istream>
#include <memory>
#include <string>
#include <string_view>

#include "demo/demo_file.h"

enum class DemoMode { Off, Recording, Playing };

struct DemoState {
    DemoMode mode = DemoMode::Off;
    std::string name;            // the file, for messages
    bool recordedPace = false;   // playing: each input no sooner than recorded
    bool timed = false;          // playing: report the frame times at the end
    bool failed = false;         // the playback stopped on a fault of the file
    bool recordingLost = false;  // recording: the file could not be written to its end
    // A timed playback's figures once it ended right, for the host to write
    // out with whatever else it writes at the end: a reader that takes
    // nothing must not hold the program while its window is still open.
    std::string report;
};
inline DemoState demo;

// --- started by a host's main, after the host, before runGame ---

// Every input from now on goes into the file, which is written as the game
// goes. False with message when the file cannot be written.
bool demoStartRecording(const std::string& path, std::string& message);
// The game takes its inputs from the file. With recordedPace each input
// waits until its recorded time since the start; timed prints frames,
// seconds, frames per second and frame times when the program ends. False
// with message when the file is no demo this game plays.
bool demoStartPlayback(const std::string& path, bool recordedPace, bool timed, std::string& message);
// The same from a stream (the tests): name stands for the file in messages.
bool demoStartPlayback(std::unique_ptr<std::istream> in, const std::string& name, bool recordedPace, bool timed,
                       std::string& message);

// From a start on, the demo is tapped into the machine's inputs
// (machine/input_tap.h): every input the machine takes is written down or
// answered from the file. Through machineEnd, when the program ends however
// it ends, the recording gets its end line and is closed, and a playback
// that the game ended while the file goes on is a fault.
//
// A host that plays timed demos writes demo.report, when there is one, to
// standard output after machineEnd.
