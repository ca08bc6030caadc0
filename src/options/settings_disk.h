// The settings file's bytes on the disk, the one part of it that differs
// between Unix (settings_disk_unix.cpp) and Windows
// (settings_disk_windows.cpp). Paths are UTF-8 on both.
#pragma once
#include <cstddef>
#include <string>

// Called by the loader: up to limit bytes of the regular file at path. A
// missing file is false with no reason: it is no problem, only the start
// of a first run. Anything else that fails is false with a reason.
bool readAtMost(const std::string& path, size_t limit, std::string& text, std::string& reason);

// Called by the saver: makes the folder, writes text into a temporary
// file beside path, on the disk, and puts it in path's place in one step,
// so that path is the old file or the new one, never half of each.
// Returns false and fills warning with one line when it cannot.
bool replaceFile(const std::string& path, const std::string& text, std::string& warning);
