// The settings file under arbitrary bytes: what it reads is a window a
// player could have had (a size of 0, unknown, or within the bounds), the
// damage is counted and named, and what the saver writes reads back the
// same, without a bad line.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <string>

#include "fuzz/fuzz_check.h"
#include "options/settings_file.h"

namespace {

bool sizeFine(int side, int smallest) { return side == 0 || (side >= smallest && side <= largestSide); }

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
    return 0;
}
