// The whole game played back from any demo file: whatever the file holds,
// the game ends, with the recorded status or with a message and status 1,
// and never waits for a player.
#include <cstdint>
#include <memory>
#include <sstream>
#include <string>

#include "app/game_flow.h"
#include "fuzz/fuzz_support.h"
#include "demo/demo.h"

namespace {

// Demos that stand for more inputs than this only cost time.
constexpr int64_t mostInputs = 200000;

int64_t inputsOf(const std::string& text) {
    std::istringstream in(text);
    DemoReader reader;
    DemoLine line;
    if (!readDemoHeader(reader, in)) return 0;
    while (readDemoLine(reader, line) == DemoRead::Line) {
    }
    return reader.inputsSoFar;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    // Without a first line of its own the file gets a good one, so that
    // the game itself is played.
    if (text.rfind(demoFormatName, 0) != 0) text = demoHeaderLine() + "\n" + text;
    if (inputsOf(text) > mostInputs) return 0;
    fuzz::freshProgram();
    std::string message;
    if (!demoStartPlayback(std::make_unique<std::istringstream>(text), "fuzz.demo", false, false, message)) {
        if (message.empty()) fuzz::fail("a demo refused without a word");
        return 0;
    }
    std::fflush(stderr);
    RunResult result = headlessRun([] { return runGame(); });
    if (result.starved) fuzz::fail("the playback waited for a player");
    if (result.status < 0 || result.status > 255) fuzz::fail("the status " + std::to_string(result.status));
    if (demo.failed && result.status != 1)
        fuzz::fail("a playback that went wrong ended with status " + std::to_string(result.status));
    if (demo.mode != DemoMode::Off) fuzz::fail("the playback is still on after the game's end");
    return 0;
}
