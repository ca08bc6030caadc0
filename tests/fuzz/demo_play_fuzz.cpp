// The whole game played back from any demo file: whatever the file holds,
// the game ends, with the recorded status or with a message and status 1,
// and never waits for a player. A playback that goes wrong says so in
// exactly one message naming a line of the file, and one that goes right
// says nothing, has read the whole file, and ended as its end line says,
// with its status and, from format 2 on, its cause. The inputs the game
// took are those the file stands for, repeat lines spread out, in order:
// all of them when the playback went right. Those inputs recorded again
// into a second demo and played from it come back the same, so that the
// recorder's repeat lines stand for what the player makes of them.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "app/game_flow.h"
#include "fuzz/fuzz_support.h"
#include "demo/demo.h"

namespace {

// Demos that stand for more inputs than this only cost time: the time
// field may claim hours in a few bytes, and with it a repeat may stand for
// millions of inputs.
constexpr int64_t mostInputs = 200000;

// --- what the file stands for ---

// The inputs of a file by the plain meaning of its lines, a repeat line
// being the inputs before it said again; the reading stops at the end of
// the file or the first line the reader refuses.
struct FileMeaning {
    std::vector<DemoInput> inputs;
    bool tooMany = false;
    bool ended = false;  // an end line was read
    int endStatus = 0;
    bool causeSaid = false;
    EndCause cause = EndCause::Host;
    long faultLine = 0;  // the line refused, or 0
};

FileMeaning meaningOf(const std::string& text) {
    FileMeaning meaning;
    std::istringstream in(text);
    DemoReader reader;
    if (!readDemoHeader(reader, in)) {
        meaning.faultLine = reader.lineNumber;
        return meaning;
    }
    DemoLine line;
    DemoRead read;
    while ((read = readDemoLine(reader, line)) == DemoRead::Line) {
        if (reader.inputsSoFar > mostInputs) {
            meaning.tooMany = true;
            return meaning;
        }
        if (line.kind == DemoLine::Kind::Input) meaning.inputs.push_back(line.input);
        if (line.kind == DemoLine::Kind::Repeat)
            for (int64_t i = 0; i < line.period * line.count; ++i)
                meaning.inputs.push_back(meaning.inputs[meaning.inputs.size() - static_cast<size_t>(line.period)]);
        if (line.kind == DemoLine::Kind::End) {
            meaning.ended = true;
            meaning.endStatus = line.status;
            meaning.causeSaid = line.causeSaid;
            meaning.cause = line.cause;
        }
    }
    if (read == DemoRead::Fault) meaning.faultLine = reader.lineNumber;
    return meaning;
}

// --- what the game took ---

// The playback's own table with every answer it gives written down on the
// way.
const InputTap* playing = nullptr;
InputTap logging;
std::vector<DemoInput> taken;

bool loggedReplay(InputKind kind, int which, int& answer) {
    if (!playing->replays(kind, which, answer)) return false;
    taken.push_back(DemoInput{kind, which, answer});
    return true;
}

void logTheInputs() {
    playing = machine.tap;
    logging = *playing;
    logging.replays = loggedReplay;
    machine.tap = &logging;
    taken.clear();
}

// Standard error, where the demo's messages go, into a text of its own for
// the length of a call: the messages are checked, and a sanitizer's report
// still goes to the real standard error, which it writes without stdio.
template <class Call>
std::string messagesOf(Call call) {
    char* buffer = nullptr;
    size_t length = 0;
    std::FILE* kept = stderr;
    std::FILE* caught = open_memstream(&buffer, &length);
    if (!caught) fuzz::fail("no room for the messages");
    stderr = caught;
    call();
    stderr = kept;
    std::fclose(caught);
    std::string text(buffer, length);
    std::free(buffer);
    return text;
}

std::string describe(const DemoInput& input) { return describeInput(input, true); }

// --- the checks ---

// One line "demo fuzz.demo: line N: ..." with N a line the file has, or
// the one after its last where the file ends too soon, and no later than
// the first line the reader refuses.
void checkFaultMessage(const std::string& messages, const std::string& text, const FileMeaning& meaning) {
    const std::string start = "demo fuzz.demo: line ";
    if (messages.rfind(start, 0) != 0 || messages.find('\n') != messages.size() - 1)
        fuzz::fail("a playback that went wrong said otherwise than one line naming a line: \"" + messages + "\"");
    long number = 0;
    size_t at = start.size();
    while (at < messages.size() && messages[at] >= '0' && messages[at] <= '9' && number < 1000000000)
        number = number * 10 + (messages[at++] - '0');
    if (messages.compare(at, 2, ": ") != 0 || at == start.size())
        fuzz::fail("a fault message without its line's number: " + messages);
    long lines = 1;
    for (char c : text) lines += c == '\n';
    long latest = meaning.faultLine > 0 ? meaning.faultLine : lines;
    if (number < 2 || number > latest)
        fuzz::fail("a fault named at line " + std::to_string(number) + " where lines 2 to " + std::to_string(latest) +
                   " may be: " + messages);
}

void checkTaken(const FileMeaning& meaning, bool wholeFile) {
    if (taken.size() > meaning.inputs.size())
        fuzz::fail("the game took " + std::to_string(taken.size()) + " inputs of a file that has " +
                   std::to_string(meaning.inputs.size()));
    for (size_t i = 0; i < taken.size(); ++i)
        if (!(taken[i] == meaning.inputs[i]))
            fuzz::fail("input " + std::to_string(i + 1) + " taken is " + describe(taken[i]) + ", the file holds " +
                       describe(meaning.inputs[i]));
    if (wholeFile && taken.size() != meaning.inputs.size())
        fuzz::fail("a playback that went right took " + std::to_string(taken.size()) + " of the file's " +
                   std::to_string(meaning.inputs.size()) + " inputs");
}

// The inputs taken recorded into a demo of their own, as the machine hands
// them to a recording, and that demo played back against them: every
// answer comes back in order, and the file ends where they do.
void checkRecordedAgain() {
    if (taken.empty()) return;
    const std::string path =
        (std::filesystem::temp_directory_path() / ("irrgarten-demo-play-fuzz-" + std::to_string(getpid()) + ".demo"))
            .string();
    headlessReset();
    std::string message;
    if (!demoStartRecording(path, message)) fuzz::fail(message);
    std::string messages = messagesOf([&] {
        for (const DemoInput& x : taken) machine.tap->record(x.kind, x.which, x.answer);
        machineEnd(0);
    });
    if (!messages.empty()) fuzz::fail("recording the inputs again said " + messages);

    headlessReset();
    if (!demoStartPlayback(path, false, false, message)) fuzz::fail("the demo recorded again is refused: " + message);
    size_t same = 0;
    RunResult result;
    messages = messagesOf([&] {
        result = headlessRun([&] {
            for (const DemoInput& x : taken) {
                int answer = 0;
                if (!machine.tap->replays(x.kind, x.which, answer) || answer != x.answer) break;
                ++same;
            }
            return 0;
        });
    });
    std::filesystem::remove(path);
    if (same != taken.size())
        fuzz::fail("played from the demo recorded again, input " + std::to_string(same + 1) + " of " +
                   std::to_string(taken.size()) + " (" + describe(taken[same]) + ") comes back otherwise: " + messages);
    if (result.status != 0 || demo.failed || !messages.empty())
        fuzz::fail("the demo recorded again ends otherwise than its inputs: status " + std::to_string(result.status) +
                   ", " + messages);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    // Without a first line of its own the file gets a good one, so that
    // the game itself is played.
    if (text.rfind(demoFormatName, 0) != 0) text = demoHeaderLine() + "\n" + text;
    FileMeaning meaning = meaningOf(text);
    if (meaning.tooMany) return 0;
    fuzz::freshProgram();
    auto owned = std::make_unique<std::istringstream>(text);
    std::istringstream* file = owned.get();
    std::string message;
    if (!demoStartPlayback(std::move(owned), "fuzz.demo", false, false, message)) {
        if (message.empty()) fuzz::fail("a demo refused without a word");
        return 0;
    }
    logTheInputs();
    RunResult result;
    std::string messages = messagesOf([&] { result = headlessRun([] { return runGame(); }); });
    if (result.starved) fuzz::fail("the playback waited for a player");
    if (result.status < 0 || result.status > 255) fuzz::fail("the status " + std::to_string(result.status));
    if (demo.failed && result.status != 1)
        fuzz::fail("a playback that went wrong ended with status " + std::to_string(result.status));
    if (demo.mode != DemoMode::Off) fuzz::fail("the playback is still on after the game's end");
    if (demo.failed) {
        checkFaultMessage(messages, text, meaning);
    } else {
        if (!messages.empty()) fuzz::fail("a playback that went right said " + messages);
        // The player still holds the file it read.
        if (file->rdbuf()->sgetc() != std::char_traits<char>::eof())
            fuzz::fail(
                "a playback that went right left the file unread from byte " +
                std::to_string(static_cast<long long>(file->rdbuf()->pubseekoff(0, std::ios::cur, std::ios::in))));
        if (meaning.ended && result.status != meaning.endStatus)
            fuzz::fail("a playback that went right ended with status " + std::to_string(result.status) +
                       ", the file with " + std::to_string(meaning.endStatus));
        if (meaning.causeSaid && machine.endCause != meaning.cause)
            fuzz::fail(std::string("a playback that went right ended ") + describeEnd(machine.endCause) +
                       ", the file " + describeEnd(meaning.cause));
    }
    checkTaken(meaning, !demo.failed);
    checkRecordedAgain();
    return 0;
}
