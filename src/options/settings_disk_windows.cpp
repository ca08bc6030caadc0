// The settings file's bytes on a Windows disk: a temporary file beside the
// old one, flushed, then moved over it with MoveFileEx, which replaces the
// old file in one step as rename does on Unix. Paths are UTF-8 here and
// UTF-16 for Windows, so that any user name works.
#include "options/settings_disk.h"

#include <windows.h>

#include <string>
#include <vector>

namespace {

std::wstring wide(const std::string& text) {
    int size = MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    std::wstring result(static_cast<size_t>(size), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), result.data(), size);
    return result;
}

// Windows' own words for an error, on one line.
std::string describe(DWORD error) {
    char* words = nullptr;
    DWORD size = FormatMessageA(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM |
                                    FORMAT_MESSAGE_IGNORE_INSERTS | FORMAT_MESSAGE_MAX_WIDTH_MASK,
                                nullptr, error, 0, reinterpret_cast<char*>(&words), 0, nullptr);
    std::string text = size ? std::string(words, size) : "error " + std::to_string(error);
    if (words) LocalFree(words);
    while (!text.empty() && (text.back() == ' ' || text.back() == '.')) text.pop_back();
    return text;
}

// The folder of path and every folder above it that is missing, made from
// the highest missing one down. Only missing folders are asked for, so a
// path on a network share (\\server\share\...) or one written with the
// \\?\ prefix never has its server, share or prefix taken for a folder to
// make, which fails.
bool makeFolders(const std::wstring& path, DWORD& error) {
    std::vector<size_t> missing;  // where each missing folder's name ends, the deepest first
    for (size_t end = path.find_last_of(L"\\/"); end != std::wstring::npos && end > 0;
         end = path.find_last_of(L"\\/", end - 1)) {
        if (GetFileAttributesW(path.substr(0, end).c_str()) != INVALID_FILE_ATTRIBUTES) break;
        missing.push_back(end);
    }
    for (auto end = missing.rbegin(); end != missing.rend(); ++end) {
        if (CreateDirectoryW(path.substr(0, *end).c_str(), nullptr)) continue;
        // Another program may make it meanwhile.
        error = GetLastError();
        if (error != ERROR_ALREADY_EXISTS) return false;
    }
    return true;
}

// Writes text into the new file, on the disk before it is closed.
bool writeDurably(HANDLE file, const std::string& text, DWORD& error) {
    size_t done = 0;
    while (done < text.size()) {
        DWORD wrote = 0;
        if (!WriteFile(file, text.data() + done, static_cast<DWORD>(text.size() - done), &wrote, nullptr) ||
            wrote == 0) {
            error = GetLastError();
            return false;
        }
        done += wrote;
    }
    if (FlushFileBuffers(file)) return true;
    error = GetLastError();
    return false;
}

}  // namespace

bool readAtMost(const std::string& path, size_t limit, std::string& text, std::string& reason) {
    HANDLE file = CreateFileW(wide(path).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                              nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        DWORD error = GetLastError();
        if (error != ERROR_FILE_NOT_FOUND && error != ERROR_PATH_NOT_FOUND) reason = describe(error);
        return false;
    }
    if (GetFileType(file) != FILE_TYPE_DISK) {
        CloseHandle(file);
        reason = "not a file";
        return false;
    }
    text.assign(limit, '\0');
    size_t got = 0;
    while (got < text.size()) {
        DWORD n = 0;
        if (!ReadFile(file, text.data() + got, static_cast<DWORD>(text.size() - got), &n, nullptr) || n == 0) break;
        got += n;
    }
    CloseHandle(file);
    text.resize(got);
    return true;
}

bool replaceFile(const std::string& path, const std::string& text, std::string& warning) {
    std::wstring target = wide(path);
    std::string folder = path.substr(0, path.find_last_of("\\/"));
    DWORD error = 0;
    // The temporary file's name is this process's own, so that two games
    // saving at once never write into the same one.
    std::wstring temporary = target + L"." + std::to_wstring(GetCurrentProcessId()) + L".tmp";
    HANDLE file = INVALID_HANDLE_VALUE;
    if (makeFolders(target, error)) {
        file = CreateFileW(temporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file == INVALID_HANDLE_VALUE) error = GetLastError();
    }
    if (file == INVALID_HANDLE_VALUE) {
        warning = "cannot save the settings in " + folder + " (" + describe(error) + ")";
        return false;
    }
    bool written = writeDurably(file, text, error);
    CloseHandle(file);
    if (written && MoveFileExW(temporary.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        return true;
    if (written) error = GetLastError();
    warning = "cannot save the settings to " + path + " (" + describe(error) + ")";
    DeleteFileW(temporary.c_str());
    return false;
}
