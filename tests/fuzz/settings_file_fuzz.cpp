// The settings file under arbitrary bytes: what it reads is a window a
// player could have had (a size of 0, unknown, or within the bounds), the
// damage is counted and named, and what the saver writes reads back the
// same, without a bad line. The same bytes as a file at the end of 64 KB
// of comments, crossing the point where the loader stops reading: the
// loader reads the whole lines before that point as the text they are,
// counts what lies beyond as one bad line more, and says so.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include <unistd.h>

#include "fuzz/fuzz_check.h"
#include "options/settings_file.h"

namespace {

constexpr size_t cut = 64 * 1024;

bool sizeFine(int side, int smallest) { return side == 0 || (side >= smallest && side <= largestSide); }

// Comments up to where the text goes, so that the cut falls inside it at a
// point its first byte chooses: libFuzzer would take long to grow inputs
// this large, and the comments tell nothing.
std::string fileAround(const std::string& text) {
    static const std::string comments = [] {
        std::string lines;
        while (lines.size() < cut) lines += "# " + std::string(77, '-') + "\n";
        return lines;
    }();
    size_t into = text.empty() ? 0 : std::min(cut, static_cast<unsigned char>(text[0]) * text.size() / 255);
    std::string file;
    file.reserve(cut - into + text.size());
    // The last comment cut short is a comment still.
    file.assign(comments, 0, cut - into);
    if (!file.empty()) file.back() = '\n';
    file += text;
    return file;
}

// What a loader that reads the lines within the cut says of the file.
void expectedLoad(const std::string& file, const std::string& path, WindowSettings& settings, std::string& warning) {
    size_t kept = file.size();
    if (file.size() > cut) {
        // A line is read when it ends within the cut; its line end itself
        // may be the byte after. (memrchr, since a loop here traced by
        // libFuzzer would cost more than all the rest.)
        const void* end = memrchr(file.data(), '\n', cut + 1);
        kept = end ? static_cast<size_t>(static_cast<const char*>(end) - file.data()) + 1 : 0;
    }
    SettingsRead read = readSettings(std::string_view(file).substr(0, kept));
    settings = read.settings;
    if (file.size() > cut) {
        if (read.badLines == 0) read.firstProblem = "all beyond the first 65536 bytes";
        ++read.badLines;
    }
    warning.clear();
    if (read.badLines > 0)
        warning = "ignored " + std::to_string(read.badLines) + (read.badLines == 1 ? " bad line" : " bad lines") +
                  " of " + path + " (" + read.firstProblem + "); the rest serves";
}

void checkLoad(const std::string& file) {
    static const std::string path =
        (std::filesystem::temp_directory_path() / ("irrgarten-settings-fuzz-" + std::to_string(getpid()) + ".conf"))
            .string();
    std::FILE* out = std::fopen(path.c_str(), "wb");
    if (!out || std::fwrite(file.data(), 1, file.size(), out) != file.size() || std::fclose(out) != 0)
        fuzz::fail("cannot write " + path);
    std::string warning, wantWarning;
    WindowSettings want;
    WindowSettings got = loadSettings(path, warning);
    std::remove(path.c_str());
    expectedLoad(file, path, want, wantWarning);
    if (!(got == want))
        fuzz::fail("a file of " + std::to_string(file.size()) + " bytes loads as " + std::to_string(got.width) + " x " +
                   std::to_string(got.height) + (got.fullscreen ? " fullscreen" : "") + ", not " +
                   std::to_string(want.width) + " x " + std::to_string(want.height) +
                   (want.fullscreen ? " fullscreen" : ""));
    if (warning != wantWarning)
        fuzz::fail("a file of " + std::to_string(file.size()) + " bytes warns \"" + warning + "\", not \"" +
                   wantWarning + "\"");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    SettingsRead read = readSettings(text);
    const WindowSettings& s = read.settings;
    if (!sizeFine(s.width, smallestWidth) || !sizeFine(s.height, smallestHeight))
        fuzz::fail("a window of " + std::to_string(s.width) + " x " + std::to_string(s.height));
    if (read.badLines < 0 || (read.badLines == 0) != read.firstProblem.empty())
        fuzz::fail("bad lines and their problem disagree");
    SettingsRead again = readSettings(settingsText(s));
    if (again.badLines != 0 || !(again.settings == s)) fuzz::fail("the saved settings read back otherwise");
    checkLoad(text);
    checkLoad(fileAround(text));
    return 0;
}
