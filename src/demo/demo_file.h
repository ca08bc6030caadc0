// The demo file: everything a game took from outside, one input a line.
//
//   irrgarten-demo 2 1.0.0        format, its version, the game that wrote it
//   c 0 4529600                   clock: hundredths of a second since midnight
//   k 1520 61                     key: its bytes in hex ("-" when none was waiting)
//   a 2300 0 128                  stick axis 0..3 and its reading 0..255
//   b 2300 5 1                    button query 0..7 and its answer (1 = true)
//   r 2400 4 250                  the last 4 inputs taken again 250 times
//   e 9000 0 exit                 the program ended here, with this status,
//                                 and how (demoEndWords)
//
// Format 1 has no "how" in its end line. The second field is the time since
// the start in milliseconds. The reader
// never trusts a file: every line is bounded, every number checked, and a
// fault names its line.
#pragma once
#include <cstdint>
#include <istream>
#include <string>

#include "machine/input_tap.h"
#include "machine/program_end.h"

// --- inputs ---

// One thing the game took from outside and the answer it got. Keys are
// packed: -1 none waiting, 0..255 a one-byte key, 256 + scan code for NUL
// and a scan code.
struct DemoInput {
    InputKind kind = InputKind::Clock;
    int which = 0;   // the axis or button number; 0 for the clock and keys
    int answer = 0;  // centiseconds, packed key, reading 0..255, 0 or 1
    bool operator==(const DemoInput&) const = default;
};

// "a key (1b)", "the stick's axis 0", ... for messages.
std::string describeInput(const DemoInput& input, bool withAnswer);

// --- the format ---

// Version 2 says in the end line how the game ended. Version 1 files play
// as they always did: their end line ends the playback wherever it comes.
constexpr int demoFormatVersion = 2;
constexpr const char* demoFormatName = "irrgarten-demo";
// Longer lines are no demo: the longest a recorder writes is about 40
// characters, and the game version is short.
constexpr int demoMaxLineLength = 120;
// A repeat line takes up to this many of the last inputs again, at most
// this many times: a damaged count cannot make one line last for ever.
constexpr int demoMaxRepeatPeriod = 16;
constexpr int64_t demoMaxRepeats = 1000000;
// A repeat asks no more inputs than this for each millisecond from the
// line before it to its own, both counted: real games ask about ten, and
// a short line cannot stand for hours of playing. The recorder splits its
// repeats to keep within it.
constexpr int64_t demoMaxInputsPerMillisecond = 1000;
constexpr int64_t demoMaxMilliseconds = 2147483647;
// Whether a repeat line at toMilliseconds standing for this many inputs
// keeps within demoMaxInputsPerMillisecond after a line at fromMilliseconds.
constexpr bool demoRepeatFits(int64_t inputs, int64_t fromMilliseconds, int64_t toMilliseconds) {
    return inputs <= demoMaxInputsPerMillisecond * (toMilliseconds - fromMilliseconds + 1);
}

std::string demoHeaderLine();
// One input or repeat as its line, without the line end.
std::string demoInputLine(int64_t milliseconds, const DemoInput& input);
std::string demoRepeatLine(int64_t milliseconds, int period, int64_t count);
std::string demoEndLine(int64_t milliseconds, int status, EndCause cause);
// The end line's word for each way to end, and, for messages, "through the
// exit", "by Esc", ...
const char* demoEndWord(EndCause cause);
const char* describeEnd(EndCause cause);

// --- reading ---

struct DemoLine {
    enum class Kind { Input, Repeat, End } kind = Kind::Input;
    int64_t milliseconds = 0;
    DemoInput input;         // Input
    int period = 0;          // Repeat: how many of the last inputs
    int64_t count = 0;       // Repeat: how many times
    int status = 0;          // End
    bool causeSaid = false;  // End: format 2 and later
    EndCause cause = EndCause::Host;
};

// Reads one demo from a stream, line by line, holding no more than one
// line. Used by the playback and by the fuzz target.
struct DemoReader {
    std::istream* in = nullptr;
    long lineNumber = 0;    // of the line read last
    int formatVersion = 0;  // from the first line
    std::string gameVersion;
    int64_t lastMilliseconds = 0;
    int64_t inputsSoFar = 0;  // inputs the lines so far stand for
    bool ended = false;       // an end line was read
    std::string problem;      // why reading stopped, with the line
};

// Called first: checks the first line. False with problem set when the
// stream is no demo or one of a newer format.
bool readDemoHeader(DemoReader& reader, std::istream& in);
enum class DemoRead { Line, EndOfFile, Fault };
// The next line after the header. Fault sets problem ("line 7: ..."); a
// line after the end line is a fault too.
DemoRead readDemoLine(DemoReader& reader, DemoLine& line);
