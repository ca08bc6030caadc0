// The recorder's repeat lines against the inputs they stand for: whatever
// the game asks, in whatever rhythm, the playback gives back every answer
// in order.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include <unistd.h>

#include "host/headless/headless_host.h"
#include "machine/machine.h"
#include "machine/clock_random.h"
#include "demo/demo.h"
#include "machine/joystick.h"
#include "machine/keyboard.h"

namespace {

struct Ask {
    InputKind kind;
    int which;
    int answer;  // what the host holds when the game asks
};

// Blocks of 1 to 18 questions said again and again, a few or thousands of
// times, between questions of no rhythm, and a wait now and then; the
// answers mostly the same, as a stick at rest gives them.
std::vector<Ask> rhythmicQuestions() {
    std::mt19937 random(20261223);
    auto pick = [&](int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); };
    auto question = [&] {
        switch (pick(0, 3)) {
        case 0: return Ask{InputKind::Axis, pick(0, 3), pick(0, 2) == 0 ? pick(0, 255) : 128};
        case 1: return Ask{InputKind::Button, pick(0, 7), pick(0, 1)};
        case 2: return Ask{InputKind::Key, 0, pick(0, 3) == 0 ? pick(1, 255) : noKey};
        default: return Ask{InputKind::Clock, 0, pick(0, 8639999)};
        }
    };
    std::vector<Ask> asks;
    for (int block = 0; block < 300; ++block) {
        std::vector<Ask> round;
        for (int i = pick(1, 18); i > 0; --i) round.push_back(question());
        int times = pick(0, 9) == 0 ? pick(500, 3000) : pick(1, 4);
        for (int t = 0; t < times; ++t) asks.insert(asks.end(), round.begin(), round.end());
        for (int i = pick(0, 3); i > 0; --i) asks.push_back(question());
        if (pick(0, 4) == 0) asks.push_back(Ask{InputKind::Key, -1, 0});  // a wait
    }
    // More of one question than a repeat line may hold.
    asks.insert(asks.end(), static_cast<size_t>(demoMaxRepeats) + 1234, Ask{InputKind::Axis, 2, 7});
    return asks;
}

// The host's button behind each pair of button queries.
constexpr int buttonOf[4] = {0, 2, 1, 3};

// Asks every question as the game would; when recording, the host first
// holds the answer.
std::vector<int> askAll(const std::vector<Ask>& asks, bool recording) {
    std::vector<int> answers;
    answers.reserve(asks.size());
    for (const Ask& ask : asks) {
        if (ask.which < 0) {
            waitForInput();
            continue;
        }
        switch (ask.kind) {
        case InputKind::Axis:
            if (recording) joystickSetAxis(ask.which, ask.answer);
            answers.push_back(joystickAxis(ask.which));
            break;
        case InputKind::Button:
            if (recording) joystickSetButton(buttonOf[ask.which / 2], ask.answer != 0);
            answers.push_back(joystickButton(ask.which));
            break;
        case InputKind::Key:
            if (recording && ask.answer != noKey) pushKey(unpackKey(ask.answer));
            answers.push_back(packKey(readKey()));
            break;
        case InputKind::Clock:
            if (recording) headless.centiseconds = ask.answer;
            answers.push_back(static_cast<int>(clockSeconds() * 100.0f + 0.5f));
            break;
        }
    }
    return answers;
}

TEST(DemoRecording, EveryAnswerComesBackInOrderWhateverTheRhythm) {
    std::vector<Ask> asks = rhythmicQuestions();
    // A name of this process's own: other builds' tests run at the same time.
    std::string path =
        (std::filesystem::path(testing::TempDir()) / ("irrgarten-rhythm-" + std::to_string(getpid()) + ".demo"))
            .string();

    headlessReset();
    headless.onWait = [] {};  // the waits find nothing new
    std::string message;
    ASSERT_TRUE(demoStartRecording(path, message)) << message;
    std::vector<int> recorded;
    RunResult result = headlessRun([&] { recorded = askAll(asks, true); });
    ASSERT_EQ(result.status, 0);
    std::ifstream file(path);
    std::string text((std::istreambuf_iterator<char>(file)), {});
    // The rounds said again are gathered: far fewer lines than questions
    // (rounds longer than a repeat may hold, and latches read once, are not).
    long lines = std::count(text.begin(), text.end(), '\n');
    EXPECT_LT(lines * 4, static_cast<long>(asks.size())) << lines << " lines for " << asks.size();

    headlessReset();
    ASSERT_TRUE(demoStartPlayback(path, false, false, message)) << message;
    std::vector<int> played;
    testing::internal::CaptureStderr();
    result = headlessRun([&] { played = askAll(asks, false); });
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(result.status, 0);
    EXPECT_FALSE(demo.failed);
    ASSERT_EQ(played.size(), recorded.size());
    for (size_t i = 0; i < played.size(); ++i)
        if (played[i] != recorded[i]) FAIL() << "answer " << i << ": " << played[i] << ", recorded " << recorded[i];
}

}  // namespace
