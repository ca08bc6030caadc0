// The standard streams a starter left closed: each gets /dev/null, so that
// no file or connection opened later takes its number.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <vector>

#include "host/sdl/sdl_streams.h"

namespace {

// The descriptor is /dev/null, open for reading or writing only.
bool isNullFor(int descriptor, int access) {
    struct stat found, null;
    int flags = fcntl(descriptor, F_GETFL);
    return flags != -1 && (flags & O_ACCMODE) == access && fstat(descriptor, &found) == 0 &&
           stat("/dev/null", &null) == 0 && found.st_rdev == null.st_rdev && S_ISCHR(found.st_mode);
}

// Each closed alone, and all three at once; the death test's own process
// closes them, so that the test program keeps its own.
struct Closed {
    std::vector<int> descriptors;
};

TEST(SdlStreams, EachClosedOneGetsDevNull) {
    const Closed cases[] = {{{0}}, {{1}}, {{2}}, {{0, 1, 2}}, {{1, 2}}};
    for (const Closed& closed : cases) {
        EXPECT_EXIT(
            {
                for (int descriptor : closed.descriptors) close(descriptor);
                sdlOpenMissingStreams();
                bool right = true;
                for (int descriptor : closed.descriptors)
                    right = right && isNullFor(descriptor, descriptor == 0 ? O_RDONLY : O_WRONLY);
                _exit(right ? 0 : 1);
            },
            testing::ExitedWithCode(0), "")
            << closed.descriptors.size() << " closed, the first " << closed.descriptors[0];
    }
}

// One left open is not touched.
TEST(SdlStreams, AnOpenOneStays) {
    EXPECT_EXIT(
        {
            int pipes[2];
            if (pipe(pipes) != 0) _exit(2);
            dup2(pipes[1], 1);
            sdlOpenMissingStreams();
            _exit(write(1, "x", 1) == 1 && read(pipes[0], pipes, 1) == 1 ? 0 : 1);
        },
        testing::ExitedWithCode(0), "");
}

}  // namespace
