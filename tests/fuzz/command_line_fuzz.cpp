// The command lines of irrgarten and irrgarten-shot under arbitrary words.
// Each parser either leaves before anything starts (help and version with
// their text and status 0, a wrong word said on standard error with status
// 2) or hands back what its program needs: the game a scale of 0 (none
// given) or more, and a demo file only with a demo request; the recorder a
// clock from 0 to below 86400, four answers, key texts the game can take
// and a folder for the pictures, or else a demo to play.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <string>
#include <vector>

#include "command_words.h"
#include "fuzz/fuzz_check.h"
#include "options/shot_options.h"
#include "options/command_line.h"

namespace {

// Mostly the programs' own words, so that values are reached and checked.
std::string word(FuzzedDataProvider& in) {
    static const char* const known[] = {"--clock",    "--answers",
                                        "--keys",     "--out",
                                        "--record",   "--demo",
                                        "--timedemo", "--play",
                                        "--scale",    "--fullscreen",
                                        "--window",   "--help",
                                        "--version",  "-h",
                                        "-V",         "--clock=",
                                        "--scale=2",  "--keys=up*3",
                                        "12.5",       "5,5,.5,T",
                                        "2",          "space E up*5 pgup*100000",
                                        "-",          "--"};
    if (in.ConsumeBool()) return known[in.ConsumeIntegralInRange<size_t>(0, sizeof known / sizeof known[0] - 1)];
    std::string text = in.ConsumeRandomLengthString(48);
    text.resize(text.find('\0') == std::string::npos ? text.size() : text.find('\0'));  // argv holds no NUL
    return text;
}

void checkEarly(const EarlyExit& early) {
    if (early.status == 0 && (early.out.empty() || !early.err.empty())) fuzz::fail("help or version says nothing");
    if (early.status == 2 && (early.err.empty() || !early.out.empty())) fuzz::fail("a wrong word is not said");
    if (early.status != 0 && early.status != 2) fuzz::fail("leaving with status " + std::to_string(early.status));
}

void checkGame(const CommandLine& line) {
    if (line.early.leave) return checkEarly(line.early);
    if (line.window.scale < 0) fuzz::fail("a scale below 0");
    if (line.demo.kind == DemoRequest::Kind::Plain && !line.demo.file.empty())
        fuzz::fail("a demo file without a request");
}

void checkShot(const ShotOptions& options) {
    if (options.early.leave) return checkEarly(options.early);
    if (!options.demo.empty() || !options.timedemo.empty()) return;
    if (!(options.clock >= 0 && options.clock < 86400)) fuzz::fail("a clock outside the day");
    if (options.answers.size() != 4) fuzz::fail("not four answers");
    if (options.out.empty()) fuzz::fail("no folder for the pictures");
    for (const std::string& key : options.keys)
        if (!((key.size() == 1 && key[0] != '\0') || (key.size() == 2 && key[0] == '\0')))
            fuzz::fail("a key text of " + std::to_string(key.size()) + " bytes");
    for (const StickStep& step : options.stick)
        if (step.x < 0 || step.x > 255 || step.y < 0 || step.y > 255 || step.polls < 1 || step.clockAdvance < 0 ||
            step.clockAdvance >= 8640000)
            fuzz::fail("a stick step outside its ranges");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzedDataProvider in(data, size);
    const bool shot = in.ConsumeBool();
    std::vector<std::string> words{shot ? "irrgarten-shot" : "irrgarten"};
    while (in.remaining_bytes() > 0 && words.size() < 16) words.push_back(word(in));
    if (shot)
        checkShot(parseWords(words, parseShotOptions));
    else
        checkGame(parseWords(words, parseCommandLine));
    return 0;
}
