// Both programs' --help in a terminal as it opens: no line wider than it,
// the usage broken only between its words, and every option's text whole.
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "command_words.h"
#include "options/command_line.h"
#include "options/command_options.h"
#include "options/shot_options.h"

namespace {

std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// The text with every run of blanks and line breaks as one blank.
std::string joined(const std::string& text) {
    std::istringstream in(text);
    std::string word, all;
    while (in >> word) all += (all.empty() ? "" : " ") + word;
    return all;
}

std::string helpOf(const std::string& program) {
    if (program == "irrgarten") return parseWords({program, "--help"}, parseCommandLine).early.out;
    return parseWords({program, "--help"}, parseShotOptions).early.out;
}

TEST(HelpWidth, EveryLineOfBothProgramsFitsEightyColumns) {
    for (const char* program : {"irrgarten", "irrgarten-shot"}) {
        std::string help = helpOf(program);
        ASSERT_FALSE(help.empty()) << program;
        for (const std::string& line : linesOf(help)) EXPECT_LE(line.size(), helpWidth) << program << ": " << line;
    }
}

TEST(HelpWidth, TheUsageBreaksOnlyBetweenItsWords) {
    const char* usage =
        "usage: game --one VALUE [--two | --three FILE] [--keys \"a b c d e f g h i j k l m\"] "
        "[--four FILE | --five FILE | --six FILE] --seven DIR";
    std::string lines = usageLines(usage);
    EXPECT_EQ(joined(lines), usage);
    std::vector<std::string> each = linesOf(lines);
    ASSERT_GT(each.size(), 1u);
    for (size_t i = 0; i < each.size(); ++i) {
        EXPECT_LE(each[i].size(), helpWidth) << each[i];
        // Each line after the first stands under the first option, and
        // begins with a whole word or group.
        if (i > 0) {
            EXPECT_EQ(each[i].find_first_not_of(' '), std::string("usage: game ").size()) << each[i];
            char first = each[i][each[i].find_first_not_of(' ')];
            EXPECT_TRUE(first == '[' || first == '-') << each[i];
        }
        EXPECT_EQ(std::count(each[i].begin(), each[i].end(), '['), std::count(each[i].begin(), each[i].end(), ']'))
            << each[i];
        EXPECT_EQ(std::count(each[i].begin(), each[i].end(), '"') % 2, 0) << each[i];
    }
    // One short enough stays one line.
    EXPECT_EQ(usageLines("usage: game [--one]"), "usage: game [--one]\n");
}

TEST(HelpWidth, AnOptionsLongTextGoesOnUnderItself) {
    const OptionEntry table[] = {
        {1, "short", 0, nullptr, "fits"},
        {2, "long", 0, "FILE",
         "a text far longer than one line can hold, so that it must go on in the next line and maybe the one after"},
    };
    std::string lines = optionHelpLines(table);
    std::vector<std::string> each = linesOf(lines);
    ASSERT_GE(each.size(), 3u);
    size_t column = each[0].find("fits");
    for (size_t i = 2; i < each.size(); ++i) EXPECT_EQ(each[i].find_first_not_of(' '), column) << each[i];
    for (const std::string& line : each) EXPECT_LE(line.size(), helpWidth) << line;
    EXPECT_NE(joined(lines).find(table[1].help), std::string::npos);
}

}  // namespace
