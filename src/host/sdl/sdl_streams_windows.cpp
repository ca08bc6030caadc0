// The standard streams of the window game on Windows. It is a windowed
// program, which Windows starts without a console of its own: a double
// click shows no console window. Started from a console, it writes to
// that console, its parent's, as the Linux game writes to its terminal;
// started with its output sent elsewhere (a file, a pipe), it writes
// there. And the last screen's echo must not hold the game at its end
// when nobody reads it.
#include "host/sdl/sdl_streams.h"

#include <io.h>
#include <windows.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <string>
#include <thread>

namespace {

// Each wait for the output to take more is this long at most.
constexpr DWORD stuckMilliseconds = 1000;
// What one write hands over, so that a slow reader's progress is seen.
constexpr size_t piece = 4096;

bool given(DWORD which) {
    HANDLE handle = GetStdHandle(which);
    return handle != nullptr && handle != INVALID_HANDLE_VALUE;
}

std::wstring wide(const std::string& text) {
    int size = MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    std::wstring result(static_cast<size_t>(size), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), result.data(), size);
    return result;
}

struct Echo {
    std::atomic<size_t> written{0};
    std::atomic<bool> finished{false}, whole{false};
};

// A console takes the text as UTF-16, whatever its code page; anything
// else takes the UTF-8 bytes as they are.
void writeAll(HANDLE output, const std::string& text, Echo& echo) {
    DWORD mode = 0;
    bool ok = true;
    if (GetConsoleMode(output, &mode)) {
        std::wstring shown = wide(text);
        for (size_t at = 0; ok && at < shown.size();) {
            DWORD done = 0;
            ok = WriteConsoleW(output, shown.data() + at, static_cast<DWORD>(std::min(piece, shown.size() - at)), &done,
                               nullptr) &&
                 done > 0;
            at += done;
            echo.written = at;
        }
    } else {
        for (size_t at = 0; ok && at < text.size();) {
            DWORD done = 0;
            ok = WriteFile(output, text.data() + at, static_cast<DWORD>(std::min(piece, text.size() - at)), &done,
                           nullptr) &&
                 done > 0;
            at += done;
            echo.written = at;
        }
    }
    echo.whole = ok;
    echo.finished = true;
}

}  // namespace

void sdlOpenMissingStreams() {
    bool outGiven = given(STD_OUTPUT_HANDLE), errorGiven = given(STD_ERROR_HANDLE);
    if ((outGiven && errorGiven) || !AttachConsole(ATTACH_PARENT_PROCESS)) return;
    // The console's text goes where neither the caller nor Windows has put
    // anything else.
    if (!outGiven && std::freopen("CONOUT$", "w", stdout))
        SetStdHandle(STD_OUTPUT_HANDLE, reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(stdout))));
    if (!errorGiven && std::freopen("CONOUT$", "w", stderr))
        SetStdHandle(STD_ERROR_HANDLE, reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(stderr))));
}

bool sdlWriteOut(const std::string& text) {
    HANDLE output = GetStdHandle(STD_OUTPUT_HANDLE);
    if (output == nullptr || output == INVALID_HANDLE_VALUE) return false;
    // The writer is left behind when it hangs: the process ends right
    // after this, and the writer with it. What it writes and notes stays
    // until then.
    static Echo echo;
    static std::string kept;
    kept = text;
    std::thread(writeAll, output, std::cref(kept), std::ref(echo)).detach();
    size_t seen = 0;
    for (;;) {
        for (DWORD waited = 0; waited < stuckMilliseconds && !echo.finished; waited += 10) Sleep(10);
        if (echo.finished) return echo.whole;
        if (echo.written == seen) return false;
        seen = echo.written;
    }
}
