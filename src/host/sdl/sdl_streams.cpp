// The standard streams of the window game. A descriptor from 0 to 2 left
// closed by whoever started us would go to the next file or connection
// opened: the X connection would then take the warnings meant for the
// terminal, or a recorded demo the last screen, and a warning written into
// the X protocol leaves Xlib waiting for ever for an answer. And the last
// screen's echo must not hold the game at its end when nobody reads it.
#include "host/sdl/sdl_streams.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <cerrno>

namespace {

// Each wait for the output to take more is this long at most.
constexpr int stuckMilliseconds = 1000;

bool isClosed(int descriptor) { return fcntl(descriptor, F_GETFD) == -1 && errno == EBADF; }

// Writes what the descriptor takes without waiting; false once it failed
// or waited a whole second for room in vain.
bool writeWithoutHanging(int descriptor, const char* data, size_t size) {
    while (size > 0) {
        ssize_t written = write(descriptor, data, size);
        if (written > 0) {
            data += written;
            size -= static_cast<size_t>(written);
            continue;
        }
        if (written < 0 && errno == EINTR) continue;
        if (written < 0 && errno != EAGAIN && errno != EWOULDBLOCK) return false;
        pollfd watched{descriptor, POLLOUT, 0};
        int ready = poll(&watched, 1, stuckMilliseconds);
        if (ready < 0 && errno == EINTR) continue;
        if (ready <= 0 || !(watched.revents & POLLOUT)) return false;
    }
    return true;
}

}  // namespace

void sdlOpenMissingStreams() {
    for (int descriptor = 0; descriptor <= 2; ++descriptor) {
        if (!isClosed(descriptor)) continue;
        // The lowest free number is the one just found closed.
        int opened = open("/dev/null", descriptor == 0 ? O_RDONLY : O_WRONLY);
        if (opened >= 0 && opened != descriptor) {
            dup2(opened, descriptor);
            close(opened);
        }
    }
}

bool sdlWriteOut(const std::string& text) {
    int flags = fcntl(STDOUT_FILENO, F_GETFL);
    if (flags == -1) return false;
    // The flag belongs to the open file, which a terminal shares with the
    // shell that started us: it is put back at once.
    bool changed = !(flags & O_NONBLOCK) && fcntl(STDOUT_FILENO, F_SETFL, flags | O_NONBLOCK) == 0;
    bool whole = writeWithoutHanging(STDOUT_FILENO, text.data(), text.size());
    if (changed) fcntl(STDOUT_FILENO, F_SETFL, flags);
    return whole;
}
