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

// The text a piece at a time through write (WriteConsoleW's or WriteFile's
// shape), noting how far it got; false once a write failed or took nothing.
template <class Char, class Write>
bool writePieces(const Char* data, size_t size, Echo& echo, Write write) {
    bool ok = true;
    for (size_t at = 0; ok && at < size;) {
        DWORD done = 0;
        ok = write(data + at, static_cast<DWORD>(std::min(piece, size - at)), &done) && done > 0;
        at += done;
        echo.written = at;
    }
    return ok;
}

// A console takes the text as UTF-16, whatever its code page; anything
// else takes the UTF-8 bytes as they are.
void writeAll(HANDLE output, const std::string& text, Echo& echo) {
    DWORD mode = 0;
    if (GetConsoleMode(output, &mode)) {
        std::wstring shown = wide(text);
        echo.whole = writePieces(shown.data(), shown.size(), echo, [output](const wchar_t* at, DWORD n, DWORD* done) {
            return WriteConsoleW(output, at, n, done, nullptr) != 0;
        });
    } else {
        echo.whole = writePieces(text.data(), text.size(), echo, [output](const char* at, DWORD n, DWORD* done) {
            return WriteFile(output, at, n, done, nullptr) != 0;
        });
    }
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
