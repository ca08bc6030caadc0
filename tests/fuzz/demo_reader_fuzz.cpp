// The demo reader over any bytes at all: it either reads a line or names
// the line it stopped at, never reads a line longer than a line may be,
// and every line it takes reads back the same once written again.
#include <cstdint>
#include <sstream>
#include <string>

#include "fuzz/fuzz_check.h"
#include "demo/demo_file.h"

namespace {

long linesIn(const std::string& text) {
    long lines = 1;
    for (char c : text) lines += c == '\n';
    return lines;
}

void checkProblem(const DemoReader& reader, long mostLines) {
    std::string start = "line " + std::to_string(reader.lineNumber) + ": ";
    if (reader.problem.compare(0, start.size(), start) != 0 || reader.problem.size() == start.size())
        fuzz::fail("a fault that does not name its line " + std::to_string(reader.lineNumber) + ": " + reader.problem);
    if (reader.lineNumber < 1 || reader.lineNumber > mostLines)
        fuzz::fail("line " + std::to_string(reader.lineNumber) + " of a text of " + std::to_string(mostLines));
}

// What the recorder would write for the line reads back as the line.
void checkWrittenAgain(const DemoLine& line) {
    std::string text;
    switch (line.kind) {
    case DemoLine::Kind::Input: text = demoInputLine(line.milliseconds, line.input); break;
    case DemoLine::Kind::Repeat: text = demoRepeatLine(line.milliseconds, line.period, line.count); break;
    case DemoLine::Kind::End: text = demoEndLine(line.milliseconds, line.status, line.cause); break;
    }
    // Enough inputs before it for any repeat the first reading took.
    std::string again = demoHeaderLine() + "\n";
    for (int i = 0; i < demoMaxRepeatPeriod; ++i) again += "k 0 -\n";
    again += text + "\n";
    std::istringstream in(again);
    DemoReader reader;
    DemoLine read;
    if (!readDemoHeader(reader, in)) fuzz::fail("the written first line is refused: " + reader.problem);
    for (int i = 0; i <= demoMaxRepeatPeriod; ++i)
        if (readDemoLine(reader, read) != DemoRead::Line) fuzz::fail("a written line is refused: " + reader.problem);
    if (read.kind != line.kind || read.milliseconds != line.milliseconds || !(read.input == line.input) ||
        read.period != line.period || read.count != line.count || read.status != line.status ||
        read.cause != line.cause)
        fuzz::fail("the line \"" + text + "\" reads back otherwise");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    long mostLines = linesIn(text);
    std::istringstream in(text);
    DemoReader reader;
    if (!readDemoHeader(reader, in)) {
        checkProblem(reader, mostLines);
        return 0;
    }
    DemoLine line;
    int64_t lastTime = 0;
    DemoRead read;
    while ((read = readDemoLine(reader, line)) == DemoRead::Line) {
        if (line.milliseconds < lastTime) fuzz::fail("a time that goes back was taken");
        lastTime = line.milliseconds;
        checkWrittenAgain(line);
    }
    if (read == DemoRead::Fault) checkProblem(reader, mostLines);
    return 0;
}
