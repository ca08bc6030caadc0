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

#include "platform/demo_file.h"

enum class DemoMode { Off, Recording, Playing };

struct DemoState {
    DemoMode mode = DemoMode::Off;
    std::string name;      // the file, for messages
    bool recordedPace = false;  // playing: each input no sooner than recorded
    bool timed = false;    // playing: report the frame times at the end
    bool failed = false;   // the playback stopped on a fault of the file
    int hostCalls = 0;     // the core's calls into its host now running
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

// --- the seam, called by the core where the game takes its inputs ---

// Playing: sets answer to the next recorded input, which must be of this
// kind and number, and returns true; on any fault of the file it stops the
// program with a message naming the line. Not playing: false.
bool demoReplays(InputKind kind, int which, int& answer);
// Recording: what the game took, and the answer it got.
void demoRecord(InputKind kind, int which, int answer);
// Called by waitForInput. True when playing: the wait is over at once (the
// next input is in the file), only the host's own events are taken in.
// Recording: what was taken so far reaches the file before the game idles.
bool demoWaitsForInput();
// Called by pushKey. True when playing: keys from the host go nowhere,
// and Esc stops the playback.
bool demoTakesHostKey(std::string_view keyText);
// Called by the graphics screen whenever another page comes on view.
void demoFrameShown();

// Called through platformEnd when the program ends, however it ends: the
// recording gets its end line and is closed; a playback that the game ended
// while the file goes on is a fault. Returns the status to end with.
int demoEnd(int status);

// Every call from the core into its host goes through one of these, so
// that an end which comes while the host has the call (the window closed,
// a signal, Esc during a playback) is known as the player's, not the game's.
void pollHost();
void waitOnHost();
void waitOnHostFor(int milliseconds);
void presentOnHost();
