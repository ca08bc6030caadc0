// irrgarten-shot: plays the game on the scripted host and writes every
// screen a player would have seen, in order, as DIR/001.png, DIR/002.png ...
//
//   irrgarten-shot --clock SECONDS --answers N,M,P,T [--keys "space E up*5"] [--stick "127,0,a*20 +0.5"]
//                  [--record FILE] --out DIR [--enlarge N]
//   irrgarten-shot --demo FILE --out DIR [--enlarge N]
//   irrgarten-shot --timedemo FILE
//
// The clock stands still at SECONDS (so it chooses the maze) unless the
// stick script moves it on, the four answers are typed into the dialogue,
// then the keys one at a time, each when the game waits for one; --stick
// moves the stick poll by poll once the game looks at it; --record writes
// that game's demo. --demo plays a demo instead, and --timedemo plays one
// as fast as the game draws, without pictures, and says how fast that was.
// Text screens become 720 x 400 pictures plus NNN.txt with their characters
// as UTF-8; graphics frames 320 x 200; --enlarge N writes them N times as
// wide and high.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "app/game_flow.h"
#include "machine/console.h"
#include "machine/cp437.h"
#include "demo/demo.h"
#include "display/picture.h"
#include "display/picture_enlarge.h"
#include "host/headless/headless_host.h"
#include "host/headless/headless_png.h"
#include "options/shot_options.h"

namespace {

// --- output ---

std::string numbered(const std::string& dir, int index, const char* extension) {
    char name[32];
    std::snprintf(name, sizeof name, "%03d.%s", index, extension);
    return (std::filesystem::path(dir) / name).string();
}

bool writeText(const std::string& path, const Snapshot& shot) {
    std::ofstream file(path, std::ios::binary);
    for (int row = 0; row < shot.rows; ++row) {
        std::string bytes(shot.chars.begin() + row * shot.columns, shot.chars.begin() + (row + 1) * shot.columns);
        while (!bytes.empty() && bytes.back() == ' ') bytes.pop_back();
        file << cp437ToUtf8(bytes) << '\n';
    }
    return static_cast<bool>(file);
}

// Every screen as it comes, so that a demo of any length takes no more
// memory than one picture.
struct PictureWriter {
    std::string dir;
    int enlarge = 1;
    int index = 0;
    bool failed = false;
};
PictureWriter writer;

void writeScreen(const Snapshot& shot) {
    if (writer.failed) return;
    ++writer.index;
    // Taken as the snapshot is made, so the machine still shows its screen.
    Picture picture;
    renderScreen(picture, false);
    if (writer.enlarge > 1) picture = enlargedPicture(picture, writer.enlarge);
    if (!writePng(numbered(writer.dir, writer.index, "png"), picture.width, picture.height, picture.pixels.data()) ||
        (shot.kind == ScreenKind::Text && !writeText(numbered(writer.dir, writer.index, "txt"), shot)))
        writer.failed = true;
}

void startDemo(const ShotOptions& options) {
    std::string message;
    bool started = true;
    if (!options.record.empty()) started = demoStartRecording(options.record, message);
    if (!options.demo.empty()) started = demoStartPlayback(options.demo, false, false, message);
    if (!options.timedemo.empty()) started = demoStartPlayback(options.timedemo, false, true, message);
    if (!started) {
        std::fprintf(stderr, "%s\n", message.c_str());
        std::exit(1);
    }
}

}  // namespace

int main(int argc, char** argv) {
    ShotOptions options = parseShotOptions(argc, argv);
    if (options.early.leave) return finishEarly(options.early);
    headlessReset();
    if (!options.out.empty()) {
        std::error_code error;
        std::filesystem::create_directories(options.out, error);
        // A folder that cannot be made is a bad --out: nothing is played.
        if (error) {
            std::fprintf(stderr, "irrgarten-shot: cannot create %s: %s\n", options.out.c_str(),
                         error.message().c_str());
            return 2;
        }
        writer.dir = options.out;
        writer.enlarge = options.enlarge;
        headless.record = true;
        headless.onSnapshot = writeScreen;
    }
    headlessSetClock(options.clock);
    for (const std::string& answer : options.answers) scriptLine(answer);
    for (const std::string& key : options.keys) scriptKey(key);
    if (options.stickGiven) scriptStick(options.stick);
    // A played game shows every change as soon as a poll sees it, as the
    // window does: the calibration's cross moves without a page flip.
    if (!options.demo.empty()) headless.onPoll = headlessSnapshot;
    startDemo(options);

    RunResult result = headlessRun([] { return runGame(); });

    std::fputs(demo.report.c_str(), stdout);
    if (writer.failed) {
        std::fprintf(stderr, "irrgarten-shot: cannot write into %s\n", options.out.c_str());
        return 1;
    }
    if (!options.out.empty())
        std::printf("%d screens written to %s; the game %s\n", writer.index, options.out.c_str(),
                    demo.failed      ? "stopped where the demo went wrong"
                    : result.starved ? "was waiting for more keys"
                                     : "ended");
    return demo.failed || demo.recordingLost ? 1 : 0;
}
