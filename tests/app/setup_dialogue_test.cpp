// The four questions of the setup dialogue on the scripted host.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/game_flow.h"
#include "maze/world.h"
#include "machine/console.h"
#include "host/headless/headless_host.h"

namespace {

// Queues typed answers on the headless host, runs the setup dialogue over them, then compares the
// resulting settings and the rows left on the text screen. Each test resets the host before the
// run, because the shared runner leaves settings and screen as it finds them. The prompts are kept
// whole here, trailing blank included, so that an expected row is a prompt plus the typed answer.
const std::string width = "Breite n? ";
// The hex escape ends at the h, which is no hex digit; 0x94 is the o umlaut of code page 437.
const std::string height = "H\x94he m? ";
const std::string chance = "Wahrscheinlichkeit, geradeaus weiterfahren? ";
const std::string control = "Steuerung mit Tastatur oder Joystick? (J/T)? ";

// Not starved and an empty script together prove that the dialogue read exactly the given lines.
// It must not reset the host: one test prints to the screen first.
void runDialogue(const std::vector<std::string>& lines) {
    for (const std::string& line : lines) scriptLine(line);
    RunResult run = headlessRun(runSetupDialogue);
    EXPECT_EQ(run.status, 0);
    EXPECT_FALSE(run.starved) << "the dialogue asked for more lines";
    EXPECT_TRUE(headless.script.empty()) << "the dialogue ended before its last line";
}

TEST(SetupDialogue, WrongAnswersAreAskedAgainInOrder) {
    headlessReset();
    std::vector<std::string> lines = {"0",     "40",  "x",   "39.5", "2.5",   // width
                                      "25",    "24",                          // height
                                      "-0.01", "1.5", "0,5", "1",             // probability
                                      "x",     "JT",  "Ja",  "",     " j "};  // control
    runDialogue(lines);
    EXPECT_EQ(world.settings.n, 2);
    EXPECT_EQ(world.settings.m, 24);
    EXPECT_EQ(world.settings.p, 1.0f);
    EXPECT_TRUE(world.settings.joystick);
    // clang-format off
    const std::string expected[] = {
        width + "0",        width + "40",       width + "x",        "",
        "Redo from start",  width + "39.5",     width + "2.5",      height + "25",
        height + "24",      chance + "-0.01",   chance + "1.5",     chance + "0,5",
        "",                 "Redo from start",  chance + "1",       control + "x",
        control + "JT",     control + "Ja",     control.substr(0, control.size() - 1), control + " j",
    };
    // clang-format on
    for (int row = 1; row <= 20; ++row) EXPECT_EQ(screenRowText(row), expected[row - 1]) << row;
    EXPECT_EQ(screenRowText(21), "");
    EXPECT_EQ(cursorRow(), 21);
    EXPECT_EQ(cursorColumn(), 1);
}

TEST(SetupDialogue, AcceptedBoundsAndControlChoice) {
    struct Case {
        std::vector<std::string> lines;
        int n, m;
        float p;
        bool joystick;
    } cases[] = {
        {{"1", "1", "0", "J"}, 1, 1, 0.0f, true},
        {{"39", "24", "1", "j"}, 39, 24, 1.0f, true},
        {{"7", "5", "", "T"}, 7, 5, 0.0f, false},               // the empty line reads 0
        {{"1e1", "0.5e1", ".75", " t "}, 10, 5, 0.75f, false},  // 0.5e1 is 5
        {{"32767", "-32768", "99999", "12", "3", "0.3", "\"t\""}, 12, 3, 0.3f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lines.front());
        headlessReset();
        runDialogue(c.lines);
        EXPECT_EQ(world.settings.n, c.n);
        EXPECT_EQ(world.settings.m, c.m);
        EXPECT_EQ(world.settings.p, c.p);
        EXPECT_EQ(world.settings.joystick, c.joystick);
    }
}

TEST(SetupDialogue, StartsAtTheCursorFoundWithoutClearing) {
    headlessReset();
    // Ends its line, so the first question lands on row 2 and the fourth on row 5.
    printText("C:\\>irrgarten", true);
    runDialogue({"3", "4", "0.5", "t"});
    EXPECT_EQ(screenRowText(1), "C:\\>irrgarten");
    EXPECT_EQ(screenRowText(2), width + "3");
    EXPECT_EQ(screenRowText(5), control + "t");
}

TEST(SetupDialogue, ManyWrongAnswersScrollTheScreen) {
    headlessReset();
    std::vector<std::string> lines(30, "0");
    lines.insert(lines.end(), {"8", "9", "0.25", "J"});
    runDialogue(lines);
    EXPECT_EQ(world.settings.n, 8);
    // Rows 1..24 scroll; the last four prompts stand above the empty row 24.
    EXPECT_EQ(screenRowText(19), width + "0");
    EXPECT_EQ(screenRowText(20), width + "8");
    EXPECT_EQ(screenRowText(21), height + "9");
    EXPECT_EQ(screenRowText(22), chance + "0.25");
    EXPECT_EQ(screenRowText(23), control + "J");
    EXPECT_EQ(screenRowText(24), "");
    EXPECT_EQ(cursorRow(), 24);
}

}  // namespace
