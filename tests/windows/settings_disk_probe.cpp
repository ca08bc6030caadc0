// The settings file's disk routine on its own, under Wine: saves one line
// to the path given and says how that went, as the game saves its settings
// when it ends. Built and run by tests/windows/run.sh.
//   settings_disk_probe.exe PATH   (status 0 when saved)
#include <cstdio>
#include <string>

#include "options/settings_disk.h"

int main(int argc, char** argv) {
    if (argc != 2) return 2;
    std::string warning;
    bool saved = replaceFile(argv[1], "fullscreen = yes\n", warning);
    std::printf("%s\n", saved ? "saved" : warning.c_str());
    return saved ? 0 : 1;
}
