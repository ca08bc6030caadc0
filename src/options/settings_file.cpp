// The settings file: read leniently, written whole.
#include "options/settings_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include "options/command_options.h"

namespace {

// A settings file is a few dozen bytes; what lies beyond this much is not
// read at all, and a line longer than a line of it is damage.
constexpr size_t largestFile = 64 * 1024;
constexpr size_t longestLine = 200;

constexpr const char* heading = "# Irrgarten's settings: the window as you left it, saved by the game when it ends.";

// --- reading ---

std::string_view trimmed(std::string_view text) {
    size_t first = text.find_first_not_of(" \t\r");
    if (first == std::string_view::npos) return {};
    size_t last = text.find_last_not_of(" \t\r");
    return text.substr(first, last - first + 1);
}

bool sameLetters(std::string_view text, std::string_view lower) {
    if (text.size() != lower.size()) return false;
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != lower[i]) return false;
    }
    return true;
}

// yes or no, as a person editing the file might also write it.
bool readSwitch(std::string_view text, bool& value) {
    for (const char* on : {"yes", "true", "on", "1"}) {
        if (!sameLetters(text, on)) continue;
        value = true;
        return true;
    }
    for (const char* off : {"no", "false", "off", "0"}) {
        if (!sameLetters(text, off)) continue;
        value = false;
        return true;
    }
    return false;
}

bool readSide(std::string_view text, int smallest, int& value) {
    const char* last = text.data() + text.size();
    int number = 0;
    auto [end, error] = std::from_chars(text.data(), last, number);
    if (error != std::errc() || end != last || number < smallest || number > largestSide) return false;
    value = number;
    return true;
}

// One line that is neither blank nor a comment: empty when it was good,
// else what is wrong with it.
std::string readEntry(std::string_view line, WindowSettings& settings, unsigned& seen) {
    size_t equals = line.find('=');
    if (equals == std::string_view::npos) return "no 'key = value' but " + quotedWord(line);
    std::string_view key = trimmed(line.substr(0, equals)), value = trimmed(line.substr(equals + 1));
    static constexpr std::string_view keys[] = {"fullscreen", "width", "height"};
    unsigned which = 0;
    while (which < 3 && key != keys[which]) ++which;
    if (which == 3) return "unknown key " + quotedWord(key);
    if (seen & (1u << which)) return std::string(keys[which]) + " given twice";
    bool good = which == 0   ? readSwitch(value, settings.fullscreen)
                : which == 1 ? readSide(value, smallestWidth, settings.width)
                             : readSide(value, smallestHeight, settings.height);
    if (!good)
        return "bad " + std::string(keys[which]) + " " + quotedWord(value) +
               (which == 0 ? " (yes or no)"
                           : " (" + std::to_string(which == 1 ? smallestWidth : smallestHeight) + " to " +
                                 std::to_string(largestSide) + ")");
    seen |= 1u << which;
    return {};
}

// --- the file's bytes ---

// Up to limit bytes of the regular file at path. A missing file is false
// with no reason: it is no problem, only the start of a first run.
bool readAtMost(const std::string& path, size_t limit, std::string& text, std::string& reason) {
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0) {
        if (errno != ENOENT && errno != ENOTDIR) reason = std::strerror(errno);
        return false;
    }
    struct stat status;
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
        ::close(fd);
        reason = "not a file";
        return false;
    }
    text.assign(limit, '\0');
    size_t got = 0;
    while (got < text.size()) {
        ssize_t n = ::read(fd, text.data() + got, text.size() - got);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        got += static_cast<size_t>(n);
    }
    ::close(fd);
    text.resize(got);
    return true;
}

// Writes text into the new file fd, on the disk before it is closed; 0,
// or the reason it failed.
int writeDurably(int fd, const std::string& text) {
    int reason = 0;
    size_t done = 0;
    if (::fchmod(fd, 0644) != 0) reason = errno;
    while (reason == 0 && done < text.size()) {
        ssize_t wrote = ::write(fd, text.data() + done, text.size() - done);
        if (wrote < 0 && errno == EINTR) continue;
        if (wrote <= 0)
            reason = wrote < 0 ? errno : EIO;
        else
            done += static_cast<size_t>(wrote);
    }
    if (reason == 0 && ::fsync(fd) != 0) reason = errno;
    if (::close(fd) != 0 && reason == 0) reason = errno;
    return reason;
}

// The rename itself lasts only once the folder's entry is on the disk too.
void syncFolder(const std::string& folder) {
    int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

// The folders the file goes into, those missing made for the player alone,
// as the base directory rules ask; those already there are left as they
// are.
std::error_code makeFolders(const std::filesystem::path& folder) {
    std::error_code error;
#if defined(_WIN32)
    // A player's own folders there are theirs alone already.
    std::filesystem::create_directories(folder, error);
    if (error) return error;
#else
    std::filesystem::path made;
    for (const std::filesystem::path& part : folder) {
        made /= part;
        if (::mkdir(made.c_str(), 0700) != 0 && errno != EEXIST) return {errno, std::generic_category()};
    }
#endif
    if (!std::filesystem::is_directory(folder, error) && !error)
        error = std::make_error_code(std::errc::not_a_directory);
    return error;
}

}  // namespace

// --- the text ---

SettingsRead readSettings(std::string_view text) {
    SettingsRead read;
    unsigned seen = 0;
    int number = 0;
    while (!text.empty()) {
        ++number;
        size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
        std::string problem;
        if (line.size() > longestLine) {
            problem = "a line of " + std::to_string(line.size()) + " bytes";
        } else if (line.find('\0') != std::string_view::npos) {
            problem = "binary data";
        } else {
            line = trimmed(line);
            if (line.empty() || line[0] == '#') continue;
            problem = readEntry(line, read.settings, seen);
        }
        if (problem.empty()) continue;
        if (read.badLines++ == 0) read.firstProblem = "line " + std::to_string(number) + ": " + problem;
    }
    return read;
}

std::string settingsText(const WindowSettings& settings) {
    std::string text = std::string(heading) + "\n";
    text += std::string("fullscreen = ") + (settings.fullscreen ? "yes" : "no") + "\n";
    if (settings.width > 0) text += "width = " + std::to_string(settings.width) + "\n";
    if (settings.height > 0) text += "height = " + std::to_string(settings.height) + "\n";
    return text;
}

std::string settingsPath(const char* xdgConfigHome, const char* home) {
    // A relative XDG_CONFIG_HOME is to be ignored, as the base directory
    // rules say.
    std::string base;
    if (xdgConfigHome && xdgConfigHome[0] == '/')
        base = xdgConfigHome;
    else if (home && home[0] != '\0')
        base = std::string(home) + "/.config";
    else
        return {};
    return base + "/irrgarten/irrgarten.conf";
}

// --- the file ---

WindowSettings loadSettings(const std::string& path, std::string& warning) {
    warning.clear();
    std::string text, reason;
    if (!readAtMost(path, largestFile + 1, text, reason)) {
        if (!reason.empty()) warning = "cannot read " + path + " (" + reason + "); the defaults serve";
        return {};
    }
    // Of a file too large, the whole lines within the limit are read and
    // the rest counts as one bad line.
    bool cut = text.size() > largestFile;
    if (cut) text.resize(text.find_last_of('\n', largestFile) + 1);
    SettingsRead read = readSettings(text);
    if (cut && read.badLines++ == 0)
        read.firstProblem = "all beyond the first " + std::to_string(largestFile) + " bytes";
    if (read.badLines > 0)
        warning = "ignored " + std::to_string(read.badLines) + (read.badLines == 1 ? " bad line" : " bad lines") +
                  " of " + path + " (" + read.firstProblem + "); the rest serves";
    return read.settings;
}

bool saveSettings(const std::string& path, const WindowSettings& settings, std::string& warning) {
    warning.clear();
    std::string folder = std::filesystem::path(path).parent_path().string();
    std::error_code error = makeFolders(folder);
    std::string temporary = path + ".XXXXXX";
    int fd = error ? -1 : ::mkstemp(temporary.data());
    if (fd < 0) {
        warning = "cannot save the settings in " + folder + " (" +
                  (error ? error.message() : std::string(std::strerror(errno))) + ")";
        return false;
    }
    int reason = writeDurably(fd, settingsText(settings));
    if (reason == 0 && ::rename(temporary.c_str(), path.c_str()) != 0) reason = errno;
    if (reason == 0) {
        syncFolder(folder);
        return true;
    }
    warning = "cannot save the settings to " + path + " (" + std::strerror(reason) + ")";
    ::unlink(temporary.c_str());
    return false;
}
