// The game's command line: every option, and every way of getting one
// wrong, which must end the program before any window opens.
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <utility>
#include <vector>

#include "command_words.h"
#include "options/command_line.h"

namespace {

CommandLine parse(std::vector<std::string> words) {
    words.insert(words.begin(), "irrgarten");
    return parseWords(words, parseCommandLine);
}

std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> all;
    size_t start = 0;
    for (size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
        all.push_back(text.substr(start, end - start));
    if (start < text.size()) all.push_back(text.substr(start));
    return all;
}

const char* const usageHint =
    "usage: irrgarten [--fullscreen | --window] [--scale N] [--record FILE | --play FILE | --timedemo FILE]"
    "  (irrgarten --help tells more)";

struct Played {
    std::vector<std::string> words;
    int fullscreen;  // -1 not asked, 0 window, 1 fullscreen
    int scale;
    DemoRequest::Kind demo = DemoRequest::Kind::Plain;
    std::string file = "";
};

using Demo = DemoRequest::Kind;

TEST(CommandLine, OptionsThatPlayAskTheWindowForWhatTheySay) {
    const Played cases[] = {
        {{}, -1, 0},
        {{"--fullscreen"}, 1, 0},
        {{"--window"}, 0, 0},
        {{"--fullscreen", "--window"}, 0, 0},  // the last one given wins
        {{"--window", "--fullscreen"}, 1, 0},
        {{"--scale", "3"}, -1, 3},
        {{"--scale=2"}, -1, 2},
        {{"--scale", "1", "--scale", "4"}, -1, 4},
        {{"--scale", "007"}, -1, 7},
        // Too large to hold is as good as the largest: the window makes it fit.
        {{"--scale", "99999999999999999999"}, -1, INT_MAX},
        {{"--fullscreen", "--scale", "2"}, 1, 2},
        {{"--"}, -1, 0},
        {{"--record", "game.demo"}, -1, 0, Demo::Record, "game.demo"},
        {{"--play=old.demo", "--fullscreen"}, 1, 0, Demo::Play, "old.demo"},
        {{"--scale", "2", "--timedemo", "-"}, -1, 2, Demo::Timedemo, "-"},
    };
    for (const Played& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.words));
        CommandLine line = parse(c.words);
        EXPECT_FALSE(line.early.leave);
        EXPECT_EQ(line.window.fullscreen.has_value(), c.fullscreen >= 0);
        if (c.fullscreen >= 0 && line.window.fullscreen) {
            EXPECT_EQ(*line.window.fullscreen, c.fullscreen == 1);
        }
        EXPECT_EQ(line.window.scale, c.scale);
        EXPECT_EQ(line.demo.kind, c.demo);
        EXPECT_EQ(line.demo.file, c.file);
    }
}

// The window's note gives the number back as it was written.
TEST(CommandLine, TheScaleIsKeptAsWritten) {
    const std::pair<std::vector<std::string>, std::string> cases[] = {
        {{"--scale", "99999999999999999999"}, "99999999999999999999"},
        {{"--scale=007"}, "007"},
        {{"--scale", "2", "--scale", "12"}, "12"},
        {{"--fullscreen"}, ""},
    };
    for (const auto& [words, written] : cases) {
        SCOPED_TRACE(::testing::PrintToString(words));
        EXPECT_EQ(parse(words).window.scaleWritten, written);
    }
}

TEST(CommandLine, HelpShowsUsageOptionsAndKeysOnStandardOutput) {
    for (const std::vector<std::string>& words :
         {std::vector<std::string>{"--help"}, {"-h"}, {"--fullscreen", "-h", "--scale", "2"}, {"-V", "-h"}}) {
        SCOPED_TRACE(::testing::PrintToString(words));
        CommandLine line = parse(words);
        EXPECT_TRUE(line.early.leave);
        EXPECT_EQ(line.early.status, 0);
        EXPECT_TRUE(line.early.err.empty());
        const std::string& out = line.early.out;
        EXPECT_EQ(out.rfind("usage: irrgarten ", 0), 0u);
        for (const char* part :
             {"-h, --help", "-V, --version", "--fullscreen", "--window", "--scale N", "--record FILE", "--play FILE",
              "--timedemo FILE", "Esc", "Alt+Enter", "irrgarten.conf", "Exit status"})
            EXPECT_NE(out.find(part), std::string::npos) << part;
    }
}

TEST(CommandLine, VersionShowsNameAndVersionOnStandardOutput) {
    for (const char* word : {"--version", "-V"}) {
        CommandLine line = parse({word});
        EXPECT_TRUE(line.early.leave);
        EXPECT_EQ(line.early.status, 0);
        EXPECT_EQ(line.early.out, std::string("irrgarten ") + IRRGARTEN_VERSION + "\n");
        EXPECT_TRUE(line.early.err.empty());
    }
}

struct Wrong {
    std::vector<std::string> words;
    std::string said;  // the first line on standard error
};

// Each leaves with status 2 before any window: one line naming the fault,
// then the usage hint, nothing on standard output.
TEST(CommandLine, AWrongOptionOrValueLeavesWithStatusTwoNamingIt) {
    const Wrong cases[] = {
        {{"--bogus"}, "unknown option '--bogus'"},
        {{"--Fullscreen"}, "unknown option '--Fullscreen'"},
        {{"--full"}, "unknown option '--full'"},
        {{"-x"}, "unknown option '-x'"},
        {{"-hV"}, "unknown option '-hV'"},
        {{"---help"}, "unknown option '---help'"},
        {{"--bogus=1"}, "unknown option '--bogus'"},
        {{"--scale"}, "option '--scale' needs a value N"},
        {{"--fullscreen", "--scale"}, "option '--scale' needs a value N"},
        {{"--scale", "0"}, "bad value '0' for --scale: a whole number from 1"},
        {{"--scale", "-2"}, "bad value '-2' for --scale: a whole number from 1"},
        {{"--scale", "-99999999999999999999"}, "bad value '-99999999999999999999' for --scale: a whole number from 1"},
        {{"--scale", "2.5"}, "bad value '2.5' for --scale: a whole number from 1"},
        {{"--scale", "2x"}, "bad value '2x' for --scale: a whole number from 1"},
        {{"--scale", " 2"}, "bad value ' 2' for --scale: a whole number from 1"},
        {{"--scale", "+2"}, "bad value '+2' for --scale: a whole number from 1"},
        {{"--scale", ""}, "bad value '' for --scale: a whole number from 1"},
        {{"--scale="}, "bad value '' for --scale: a whole number from 1"},
        {{"--scale", "two"}, "bad value 'two' for --scale: a whole number from 1"},
        {{"--record"}, "option '--record' needs a value FILE"},
        {{"--record", "a", "--play", "b"}, "only one of --record, --play and --timedemo"},
        {{"--timedemo", "a", "--timedemo", "b"}, "only one of --record, --play and --timedemo"},
        {{"--help=yes"}, "option '--help' takes no value"},
        {{"--fullscreen=1"}, "option '--fullscreen' takes no value"},
        {{"play"}, "unexpected argument 'play'"},
        {{"-"}, "unexpected argument '-'"},
        {{""}, "unexpected argument ''"},
        {{"--", "--help"}, "unexpected argument '--help'"},
        {{"\xff\x01"}, "unexpected argument '\\xFF\\x01'"},
        // The fault wins over --help and --version, wherever it stands, so
        // that a script's command line is wrong every time or never.
        {{"--help", "--bogus"}, "unknown option '--bogus'"},
        {{"--scale", "0", "--version"}, "bad value '0' for --scale: a whole number from 1"},
    };
    for (const Wrong& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.words));
        CommandLine line = parse(c.words);
        EXPECT_TRUE(line.early.leave);
        EXPECT_EQ(line.early.status, 2);
        EXPECT_TRUE(line.early.out.empty());
        std::vector<std::string> said = lines(line.early.err);
        ASSERT_EQ(said.size(), 2u) << line.early.err;
        EXPECT_EQ(said[0], "irrgarten: " + c.said);
        EXPECT_EQ(said[1], usageHint);
    }
}

TEST(CommandLine, AHugeWrongWordIsNamedInAShortLine) {
    CommandLine line = parse({"--" + std::string(1 << 20, 'a')});
    EXPECT_EQ(line.early.status, 2);
    std::vector<std::string> said = lines(line.early.err);
    ASSERT_EQ(said.size(), 2u);
    EXPECT_EQ(said[0].rfind("irrgarten: unknown option '--aaaa", 0), 0u);
    EXPECT_LT(said[0].size(), 100u);
}

}  // namespace
