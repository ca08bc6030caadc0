// Signals end the game as at a normal end, with the status a shell expects
// of a program a signal ended: 128 + the signal's number.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <csignal>
#include <cstring>

#include "machine/host.h"
#include "sdl_host_fixture.h"

namespace {

using testing::HasSubstr;
using testing::Not;

class SdlSignals : public ::testing::Test {
protected:
    void SetUp() override {
        GTEST_FLAG_SET(death_test_style, "threadsafe");
        startTestHost();
    }
};

[[noreturn]] void signalledWhileWaiting(int signal) {
    kill(getpid(), signal);
    for (;;) hostWaitEvents();
}

// The main thread ends the game itself, long before the signal thread's
// last resort for a main thread that never comes back.
TEST_F(SdlSignals, EachEndsTheGameWithItsOwnStatus) {
    for (int signal : {SIGINT, SIGTERM, SIGHUP})
        EXPECT_EXIT(signalledWhileWaiting(signal), testing::ExitedWithCode(128 + signal),
                    Not(HasSubstr("did not answer")))
            << strsignal(signal);
}

// As nohup leaves it: the fresh process of the death test starts with
// SIGHUP ignored, so the game's start finds it so.
TEST_F(SdlSignals, OneIgnoredFromTheStartStaysIgnored) {
    struct sigaction ignore {
    }, before{};
    ignore.sa_handler = SIG_IGN;
    sigaction(SIGHUP, &ignore, &before);
    EXPECT_EXIT(
        {
            kill(getpid(), SIGHUP);
            hostWaitEvents();
            hostPollEvents();
            signalledWhileWaiting(SIGTERM);
        },
        testing::ExitedWithCode(128 + SIGTERM), "");
    sigaction(SIGHUP, &before, nullptr);
}

}  // namespace
