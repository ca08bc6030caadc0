// The settings file's bytes on a Unix disk: a temporary file made with
// mkstemp, synced, renamed over the old one, and the folder synced.
#include "options/settings_disk.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>

namespace {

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

}  // namespace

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

namespace {

// The folders the file goes into, those missing made for the player alone,
// as the base directory rules ask; those already there are left as they
// are.
std::error_code makeFolders(const std::filesystem::path& folder) {
    std::error_code error;
    std::filesystem::path made;
    for (const std::filesystem::path& part : folder) {
        made /= part;
        if (::mkdir(made.c_str(), 0700) != 0 && errno != EEXIST) return {errno, std::generic_category()};
    }
    if (!std::filesystem::is_directory(folder, error) && !error)
        error = std::make_error_code(std::errc::not_a_directory);
    return error;
}

}  // namespace

bool replaceFile(const std::string& path, const std::string& text, std::string& warning) {
    std::string folder = std::filesystem::path(path).parent_path().string();
    std::error_code error = makeFolders(folder);
    std::string temporary = path + ".XXXXXX";
    int fd = error ? -1 : ::mkstemp(temporary.data());
    if (fd < 0) {
        warning = "cannot save the settings in " + folder + " (" +
                  (error ? error.message() : std::string(std::strerror(errno))) + ")";
        return false;
    }
    int reason = writeDurably(fd, text);
    if (reason == 0 && ::rename(temporary.c_str(), path.c_str()) != 0) reason = errno;
    if (reason == 0) {
        syncFolder(folder);
        return true;
    }
    warning = "cannot save the settings to " + path + " (" + std::strerror(reason) + ")";
    ::unlink(temporary.c_str());
    return false;
}
