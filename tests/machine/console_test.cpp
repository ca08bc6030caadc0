// Layout, wrap and scrolling of printed text on the three text screens.
#include <gtest/gtest.h>

#include <string>

#include "machine/machine.h"
#include "machine/console.h"
#include "machine/cp437.h"
#include "host/headless/headless_host.h"

namespace {

class Console : public ::testing::Test {
protected:
    void SetUp() override { headlessReset(); }
    static void expectCursor(int row, int column) {
        EXPECT_EQ(cursorRow(), row);
        EXPECT_EQ(cursorColumn(), column);
    }
};

// --- where text goes ---

TEST_F(Console, TextThatDoesNotFitMovesToTheNextRowFirst) {
    locate(1, 75);
    printText("abcdefgh", false);  // 8 characters, 6 columns left
    EXPECT_EQ(screenRowText(1), "");
    EXPECT_EQ(screenRowText(2), "abcdefgh");
    expectCursor(2, 9);
}

TEST_F(Console, TextThatJustFitsStaysAndReportsTheNextRow) {
    locate(1, 73);
    printText("abcdefgh", false);  // exactly the 8 columns left
    EXPECT_EQ(screenRowText(1), std::string(72, ' ') + "abcdefgh");
    expectCursor(2, 1);
    locate(5, 80);
    printText("z", false);
    expectCursor(6, 1);
}

TEST_F(Console, LongTextFromColumnOneWrapsWithoutAnEmptyRow) {
    printText(std::string(100, 'x'), false);
    EXPECT_EQ(screenRowText(1), std::string(80, 'x'));
    EXPECT_EQ(screenRowText(2), std::string(20, 'x'));
    expectCursor(2, 21);
}

TEST_F(Console, LongTextAfterColumnOneStartsOnAFreshRow) {
    printText("ab", false);
    printText(std::string(90, 'y'), true);
    EXPECT_EQ(screenRowText(1), "ab");
    EXPECT_EQ(screenRowText(2), std::string(80, 'y'));
    EXPECT_EQ(screenRowText(3), std::string(10, 'y'));
    expectCursor(4, 1);
}

TEST_F(Console, LineEndAndEmptyTexts) {
    printText("eins", true);
    printText("", true);
    printText("zwei", false);
    printText("", false);
    printText("drei", true);
    EXPECT_EQ(screenRowText(1), "eins");
    EXPECT_EQ(screenRowText(2), "");
    EXPECT_EQ(screenRowText(3), "zweidrei");
    expectCursor(4, 1);
}

TEST_F(Console, CongratulationFillsRowOne) {
    setTextMode(80, 25);
    printText("Gratuliere! :-) Sie haben den Ausgang gefunden", true);
    EXPECT_EQ(screenRowText(1), "Gratuliere! :-) Sie haben den Ausgang gefunden");
    expectCursor(2, 1);
    for (int row = 2; row <= 25; ++row) EXPECT_EQ(screenRowText(row), "") << row;
}

TEST_F(Console, ColourAndArrowBytesGoIntoTheCells) {
    setColor(14);
    printText("\x1b\x18\x1a\x19", false);  // the arrows, not control codes
    setColor(7);
    printText("\x94", false);
    EXPECT_EQ(screenRow(1).substr(0, 5), "\x1b\x18\x1a\x19\x94");
    for (int column = 0; column < 4; ++column) EXPECT_EQ(machine.console.colors[column], 14);
    EXPECT_EQ(machine.console.colors[4], 7);
    expectCursor(1, 6);
    EXPECT_EQ(textScreenUtf8(), "\u2190\u2191\u2192\u2193\u00f6\n");
}

TEST_F(Console, FortyColumnsWrapAtForty) {
    setTextMode(40, 25);
    printText(std::string(45, 'w'), false);
    EXPECT_EQ(screenRowText(1), std::string(40, 'w'));
    EXPECT_EQ(screenRowText(2), std::string(5, 'w'));
    locate(3, 35);
    printText("1234567", false);  // 7 > 6 columns left
    EXPECT_EQ(screenRowText(4), "1234567");
}

// --- scrolling ---

// Writes numbered lines from row 1 with a marker on the bottom row, then
// checks the scrolling area and that the bottom row stayed put.
void expectScrollingArea(int columns, int rows) {
    headlessReset();
    setTextMode(columns, rows);
    locate(rows, 1);
    printText("unten", false);
    locate(1, 1);
    int lines = rows + 5;
    for (int i = 1; i <= lines; ++i) printText("Zeile " + std::to_string(i), true);
    // The line end after each line from row R - 1 on scrolled once, so
    // the last R - 2 lines stand above an empty row R - 1.
    int firstShown = lines - (rows - 2) + 1;
    for (int row = 1; row <= rows - 2; ++row)
        EXPECT_EQ(screenRowText(row), "Zeile " + std::to_string(firstShown + row - 1)) << row;
    EXPECT_EQ(screenRowText(rows - 1), "");
    EXPECT_EQ(screenRowText(rows), "unten");
    EXPECT_EQ(cursorRow(), rows - 1);
    EXPECT_EQ(cursorColumn(), 1);
}

TEST_F(Console, RowsAboveTheBottomRowScrollOnEveryScreen) {
    for (auto [columns, rows] : {std::pair{80, 25}, {80, 50}, {40, 25}}) {
        SCOPED_TRACE(std::to_string(columns) + " x " + std::to_string(rows));
        expectScrollingArea(columns, rows);
    }
}

TEST_F(Console, WrapOutOfTheLastScrollingRowScrolls) {
    locate(1, 1);
    printText("oben", false);
    locate(24, 79);
    printText("ab", false);
    EXPECT_EQ(screenRowText(23), std::string(78, ' ') + "ab");
    EXPECT_EQ(screenRowText(24), "");
    EXPECT_EQ(screenRowText(1), "");  // "oben" scrolled away
    expectCursor(24, 1);
}

TEST_F(Console, LineEndOnTheBottomRowScrollsTheAreaOnly) {
    locate(2, 1);
    printText("zweite", false);
    locate(25, 1);
    printText("x", true);
    EXPECT_EQ(screenRowText(1), "zweite");
    EXPECT_EQ(screenRowText(25), "x");
    EXPECT_EQ(screenRowText(24), "");
    expectCursor(24, 1);
}

TEST_F(Console, TextOnTheBottomRowWithoutLineEndStaysThere) {
    locate(25, 1);
    printText("Taste", false);
    EXPECT_EQ(screenRowText(25), "Taste");
    expectCursor(25, 6);
}

// --- screens ---

TEST_F(Console, SetTextModeBlanksEverythingAndResets) {
    printText("alt", false);
    locate(25, 1);
    printText("unten", false);
    setColor(12);
    setTextMode(80, 50);
    EXPECT_EQ(machine.console.columns, 80);
    EXPECT_EQ(machine.console.rows, 50);
    for (int row = 1; row <= 50; ++row) EXPECT_EQ(screenRowText(row), "") << row;
    expectCursor(1, 1);
    printText("neu", false);
    EXPECT_EQ(machine.console.colors[0], 7);
}

TEST_F(Console, ClearScreenKeepsTheBottomRow) {
    printText("oben", true);
    locate(25, 1);
    printText("unten", false);
    clearScreen();
    EXPECT_EQ(screenRowText(1), "");
    EXPECT_EQ(screenRowText(25), "unten");
    expectCursor(1, 1);
}

TEST_F(Console, UnknownTextSizeIsAnIllegalFunctionCall) {
    printText("vorher", false);
    scriptKey("x");
    RunResult run = headlessRun([] { setTextMode(80, 43); });
    EXPECT_EQ(run.status, 1);
    EXPECT_FALSE(run.starved);
    EXPECT_EQ(screenRowText(2), "Illegal function call");
    EXPECT_EQ(screenRowText(3), "Hit any key to return to system");
}

TEST_F(Console, Cp437GlyphsOfTheGame) {
    struct Case {
        uint8_t byte;
        char32_t glyph;
    } cases[] = {{0x18, U'↑'}, {0x19, U'↓'}, {0x1A, U'→'}, {0x1B, U'←'}, {0x94, U'ö'}, {0xDA, U'┌'},
                 {0xC2, U'┬'}, {0xBF, U'┐'}, {0xC3, U'├'}, {0xC5, U'┼'}, {0xB4, U'┤'}, {0xC0, U'└'},
                 {0xC1, U'┴'}, {0xD9, U'┘'}, {0xC4, U'─'}, {0xB3, U'│'}, {'A', U'A'},  {' ', U' '}};
    for (const Case& c : cases) EXPECT_EQ(cp437ToUnicode(c.byte), c.glyph) << int(c.byte);
}

}  // namespace
