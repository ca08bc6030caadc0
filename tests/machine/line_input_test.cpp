// The number and text readers, and the one-value line input dialogue.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "machine/machine.h"
#include "machine/console.h"
#include "host/headless/headless_host.h"
#include "machine/keyboard.h"
#include "machine/line_input.h"

namespace {

const char* resultName(ReadResult r) {
    return r == ReadResult::Ok ? "Ok" : r == ReadResult::Fault ? "Fault" : "Overflow";
}

// --- the readers ---

TEST(ReadInteger, Table) {
    constexpr ReadResult ok = ReadResult::Ok, fault = ReadResult::Fault, over = ReadResult::Overflow;
    struct Case {
        const char* line;
        ReadResult result;
        int value;
    } cases[] = {
        {"", ok, 0},
        {"   ", ok, 0},
        {" 1 2 ", ok, 12},
        {"\t4\n", ok, 4},
        {"+7", ok, 7},
        {"- 1 5", ok, -15},
        {"2.5", ok, 2},
        {"3.5", ok, 4},
        {"-2.5", ok, -2},
        {"-3.5", ok, -4},
        {"0.5", ok, 0},
        {".5", ok, 0},
        {"1.5", ok, 2},
        {"0.4", ok, 0},
        {"39.5", ok, 40},
        {"-0.5", ok, 0},
        {"2.50000000000000000001", ok, 3},
        {"2.49999999999999999999", ok, 2},
        {"1e1", ok, 10},
        {"1E1", ok, 10},
        {"1d1", ok, 10},
        {"1D+2", ok, 100},
        {"1 e 2", ok, 100},
        {"25e-1", ok, 2},
        {"35E-1", ok, 4},
        {"0.00001e5", ok, 1},
        {"1e", ok, 1},
        {"5.", ok, 5},
        {"-", ok, 0},
        {".", ok, 0},
        {"000000000000032767", ok, 32767},
        {"32767", ok, 32767},
        {"32767.4", ok, 32767},
        {"32767.5", over, 0},
        {"3276.75e1", over, 0},
        {"-32768", ok, -32768},
        {"-32768.5", ok, -32768},
        {"-32768.51", over, 0},
        {"-32769", over, 0},
        {"32768", over, 0},
        {"40000", over, 0},
        {"99999", over, 0},
        {"123456789012345678901234567890", over, 0},
        {"0.000000000000000000000000000000000000000001e42", ok, 1},
        {"0.000000000000000000000000000000000000000001e41", ok, 0},
        {"1e400", over, 0},
        {"-1e99999999999999999999", over, 0},
        {"0e400", ok, 0},
        {"1e-400", ok, 0},
        {"5e-99999999999999999999", ok, 0},
        {"abc", fault, 0},
        {"12a", fault, 0},
        {"0,5", fault, 0},
        {"1,2", fault, 0},
        {"e5", fault, 0},
        {"1..2", fault, 0},
        {"--1", fault, 0},
        {"1e5e5", fault, 0},
        {"1-", fault, 0},
    };
    for (const Case& c : cases) {
        int16_t value = 12345;
        ReadResult result = readInteger(c.line, value);
        EXPECT_STREQ(resultName(result), resultName(c.result)) << '"' << c.line << '"';
        if (c.result == ok) {
            EXPECT_EQ(value, c.value) << '"' << c.line << '"';
        }
    }
}

TEST(ReadReal, Table) {
    constexpr ReadResult ok = ReadResult::Ok, fault = ReadResult::Fault, over = ReadResult::Overflow;
    struct Case {
        const char* line;
        ReadResult result;
        float value;
    } cases[] = {
        {"", ok, 0.0f},
        {".5", ok, 0.5f},
        {"1 . 5", ok, 1.5f},
        {"0.1", ok, 0.1f},
        {"1e-1", ok, 0.1f},
        {"-0.01", ok, -0.01f},
        {"1", ok, 1.0f},
        {"1D2", ok, 100.0f},
        {"16777217", ok, 16777216.0f},
        // One rounding, straight to single: just above the half-way point
        // between 1 and the next single, which a detour through a double
        // would make an exact tie and round down.
        {"1.000000059604644775390625000001", ok, 1.00000011920928955078125f},
        {"1.000000059604644775390625", ok, 1.0f},
        {"3.4e38", ok, 3.4e38f},
        {"1e-50", ok, 0.0f},
        {"1e39", over, 0.0f},
        {"-1e39", over, 0.0f},
        {"1e400", over, 0.0f},
        {"0,5", fault, 0.0f},
        {"abc", fault, 0.0f},
        {"1.5x", fault, 0.0f},
        {"inf", fault, 0.0f},
        {"0x10", fault, 0.0f},
    };
    for (const Case& c : cases) {
        float value = 123.0f;
        ReadResult result = readReal(c.line, value);
        EXPECT_STREQ(resultName(result), resultName(c.result)) << '"' << c.line << '"';
        if (c.result == ok) {
            EXPECT_EQ(value, c.value) << '"' << c.line << '"';
        }
    }
}

TEST(ReadText, Table) {
    constexpr ReadResult ok = ReadResult::Ok, fault = ReadResult::Fault;
    struct Case {
        const char* line;
        ReadResult result;
        const char* value;
    } cases[] = {
        {"", ok, ""},
        {"   ", ok, ""},
        {" j ", ok, "j"},
        {"\t x", ok, "x"},
        {"a b  ", ok, "a b"},
        {"Ja", ok, "Ja"},
        {"J,T", fault, ""},
        {"J, ", fault, ""},
        {"\"J,T\"", ok, "J,T"},
        {"  \" a \"  ", ok, " a "},
        {"\"offen", ok, "offen"},
        {"\"\"", ok, ""},
        {"\"ab\"x", fault, ""},
        {"a\"b", ok, "a\"b"},
        {"H\x94he", ok, "H\x94he"},
    };
    for (const Case& c : cases) {
        std::string value = "vorher";
        ReadResult result = readText(c.line, value);
        EXPECT_STREQ(resultName(result), resultName(c.result)) << '"' << c.line << '"';
        if (c.result == ok) {
            EXPECT_EQ(value, c.value) << '"' << c.line << '"';
        }
    }
}

// --- the dialogue on the scripted host ---

class LineInput : public ::testing::Test {
protected:
    void SetUp() override { headlessReset(); }

    InputValue ask(const char* prompt, ValueKind kind) {
        InputValue value;
        RunResult run = headlessRun([&] { value = inputValue(prompt, kind); });
        EXPECT_EQ(run.status, 0);
        EXPECT_FALSE(run.starved);
        return value;
    }
    static void typeKeys(const std::vector<std::string>& keys) {
        for (const std::string& key : keys) scriptKey(key);
    }
};

TEST_F(LineInput, AcceptedLineEndsOnTheNextRow) {
    scriptLine("17");
    EXPECT_EQ(ask("Breite n", ValueKind::Integer).integer, 17);
    EXPECT_EQ(screenRowText(1), "Breite n? 17");
    EXPECT_EQ(cursorRow(), 2);
    EXPECT_EQ(cursorColumn(), 1);
    EXPECT_FALSE(machine.console.lineInputActive);
}

TEST_F(LineInput, UnreadableLineBringsRedoFromStart) {
    scriptLine("abc");
    scriptLine("7");
    EXPECT_EQ(ask("Breite n", ValueKind::Integer).integer, 7);
    EXPECT_EQ(screenRowText(1), "Breite n? abc");
    EXPECT_EQ(screenRowText(2), "");
    EXPECT_EQ(screenRowText(3), "Redo from start");
    EXPECT_EQ(screenRowText(4), "Breite n? 7");
    EXPECT_EQ(cursorRow(), 5);
}

TEST_F(LineInput, IntegerOutOfRangeBringsOverflow) {
    scriptLine("40000");
    scriptLine("-32768");
    EXPECT_EQ(ask("Breite n", ValueKind::Integer).integer, -32768);
    EXPECT_EQ(screenRowText(1), "Breite n? 40000");
    EXPECT_EQ(screenRowText(2), "");
    EXPECT_EQ(screenRowText(3), "Overflow");
    EXPECT_EQ(screenRowText(4), "Redo from start");
    EXPECT_EQ(screenRowText(5), "Breite n? -32768");
}

TEST_F(LineInput, RealOutOfRangeBringsOverflowAndCommaRedo) {
    scriptLine("1e39");
    scriptLine("0,5");
    scriptLine(".5");
    EXPECT_EQ(ask("p", ValueKind::Real).real, 0.5f);
    const char* expected[] = {"p? 1e39", "", "Overflow", "Redo from start", "p? 0,5", "", "Redo from start", "p? .5"};
    for (int row = 1; row <= 8; ++row) EXPECT_EQ(screenRowText(row), expected[row - 1]) << row;
}

TEST_F(LineInput, TextWithCommaIsRedoneAndQuotesKeepIt) {
    scriptLine("J,T");
    scriptLine("\"J,T\"");
    EXPECT_EQ(ask("Wahl", ValueKind::Text).text, "J,T");
    EXPECT_EQ(screenRowText(3), "Redo from start");
    EXPECT_EQ(screenRowText(4), "Wahl? \"J,T\"");
}

TEST_F(LineInput, BackspaceDeletesTheLastCharacterOnly) {
    // Backspace on the empty line leaves the prompt alone.
    typeKeys({"\b", "1", "2", "\b", "5", "\b", "\b", "\b", "3", "9", "\r"});
    EXPECT_EQ(ask("Breite n", ValueKind::Integer).integer, 39);
    EXPECT_EQ(screenRowText(1), "Breite n? 39");
}

TEST_F(LineInput, BackspaceCrossesTheRowWrap) {
    // The prompt and "? " fill 78 columns: "a" and "b" end row 1, "c"
    // starts row 2.
    std::string prompt(76, 'P');
    typeKeys({"a", "b", "c", "\b", "\b", "x", "\r"});
    EXPECT_EQ(ask(prompt.c_str(), ValueKind::Text).text, "ax");
    EXPECT_EQ(screenRowText(1), prompt + "? ax");
    EXPECT_EQ(screenRowText(2), "");
    EXPECT_EQ(cursorRow(), 3);
}

TEST_F(LineInput, BackspaceCrossesTheWrapAfterAScroll) {
    locate(24, 1);
    std::string prompt(76, 'P');
    typeKeys({"a", "b", "c"});
    scriptKey("\b");
    scriptKey("\b");
    scriptKey("\r");
    EXPECT_EQ(ask(prompt.c_str(), ValueKind::Text).text, "a");
    // Filling row 24 scrolled the prompt up to row 23; the deletions went
    // back there.
    EXPECT_EQ(screenRowText(23), prompt + "? a");
    EXPECT_EQ(screenRowText(24), "");
}

// The bottom row never scrolls: a line typed there goes on in the row
// above it, and Backspace comes back down to the bottom row's last column.
TEST_F(LineInput, BackspaceCrossesTheWrapOnTheBottomRow) {
    locate(23, 1);
    printText("Zeile 23", false);
    locate(25, 1);
    std::string prompt(76, 'P');
    typeKeys({"a", "b", "c", "\b", "\b", "x", "y", "\b", "\r"});
    EXPECT_EQ(ask(prompt.c_str(), ValueKind::Text).text, "ax");
    // "b" and "x" in the last column each scrolled the rows above, and so
    // did Enter: row 23 went up to row 20.
    EXPECT_EQ(screenRowText(25), prompt + "? ax");
    EXPECT_EQ(screenRowText(20), "Zeile 23");
    for (int row = 21; row <= 24; ++row) EXPECT_EQ(screenRowText(row), "") << row;
    EXPECT_EQ(cursorRow(), 24);
    EXPECT_EQ(cursorColumn(), 1);
}

TEST_F(LineInput, LineHoldsAtMost255Characters) {
    std::vector<std::string> keys(300, "a");
    keys.push_back("\r");
    headless.script.push_back(keys);
    EXPECT_EQ(ask("T", ValueKind::Text).text, std::string(255, 'a'));
    // "T? " and 255 letters: three full rows and 18 columns of the fourth.
    EXPECT_EQ(screenRowText(3), std::string(80, 'a'));
    EXPECT_EQ(screenRowText(4), std::string(18, 'a'));
    EXPECT_EQ(cursorRow(), 5);
}

TEST_F(LineInput, ExtendedKeysAreIgnoredWhileTyping) {
    typeKeys({"1", extendedKey(scan::left), extendedKey(scan::pageUp), "2", "\r"});
    EXPECT_EQ(ask("Breite n", ValueKind::Integer).integer, 12);
    EXPECT_EQ(screenRowText(1), "Breite n? 12");
}

TEST_F(LineInput, TypedCharactersTakeTheCurrentColour) {
    setColor(14);
    scriptLine("9");
    ask("X", ValueKind::Integer);
    EXPECT_EQ(machine.console.colors[3], 14);  // the "9" after "X? "
    EXPECT_EQ(screenRow(1)[3], '9');
}

TEST_F(LineInput, CursorShowsOnlyWhileALineIsTyped) {
    std::vector<bool> activeAtWaits;
    headless.onWait = [&] { activeAtWaits.push_back(machine.console.lineInputActive); };
    scriptLine("x");
    scriptLine("5");
    ask("X", ValueKind::Integer);
    ASSERT_FALSE(activeAtWaits.empty());
    for (bool active : activeAtWaits) EXPECT_TRUE(active);
    EXPECT_FALSE(machine.console.lineInputActive);
}

TEST_F(LineInput, CtrlCBreaksTheProgramAfterAKey) {
    typeKeys({"4", "\x03"});
    std::vector<bool> activeAtWaits;
    headless.onWait = [&] { activeAtWaits.push_back(machine.console.lineInputActive); };
    scriptKey("x");  // the key that returns to the system
    RunResult run = headlessRun([] { inputValue("Breite n", ValueKind::Integer); });
    EXPECT_EQ(run.status, 1);
    EXPECT_FALSE(run.starved);
    EXPECT_EQ(screenRowText(1), "Breite n? 4");
    EXPECT_EQ(screenRowText(2), "*Break*");
    EXPECT_EQ(screenRowText(3), "Hit any key to return to system");
    ASSERT_FALSE(activeAtWaits.empty());
    EXPECT_FALSE(activeAtWaits.back());  // no line cursor at the last wait
    EXPECT_EQ(keysWaiting(), 0);
}

}  // namespace
