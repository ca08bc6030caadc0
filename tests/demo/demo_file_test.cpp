// The demo file's reader against files from anyone: every damage is found
// at its line, nothing is read beyond what one line may hold.
#include <gtest/gtest.h>

#include <sstream>
#include <streambuf>
#include <string>
#include <vector>

#include "demo/demo_file.h"

namespace {

const std::string header = demoHeaderLine() + "\n";

// Reads a whole demo; the fault, or "" when it reads to its end.
std::string problemOf(const std::string& text, long* lastLine = nullptr) {
    std::istringstream in(text);
    DemoReader reader;
    if (!readDemoHeader(reader, in)) return reader.problem;
    DemoLine line;
    DemoRead read;
    while ((read = readDemoLine(reader, line)) == DemoRead::Line) {
    }
    if (lastLine) *lastLine = reader.lineNumber;
    return read == DemoRead::Fault ? reader.problem : "";
}

TEST(DemoFile, WhatTheRecorderWritesReadsBack) {
    const DemoInput inputs[] = {
        {InputKind::Clock, 0, 8639999}, {InputKind::Key, 0, noKey},    {InputKind::Key, 0, 0x1b},
        {InputKind::Key, 0, 0x94},      {InputKind::Key, 0, 256 + 72}, {InputKind::Axis, 3, 255},
        {InputKind::Axis, 0, 0},        {InputKind::Button, 7, 1},     {InputKind::Button, 0, 0},
    };
    std::string text = header;
    int64_t ms = 0;
    for (const DemoInput& input : inputs) text += demoInputLine(ms += 7, input) + "\n";
    ms += 7;
    text += demoRepeatLine(ms, 9, 2) + "\n" + demoEndLine(ms, 3, EndCause::Break) + "\n";

    std::istringstream in(text);
    DemoReader reader;
    ASSERT_TRUE(readDemoHeader(reader, in)) << reader.problem;
    EXPECT_EQ(reader.gameVersion, IRRGARTEN_VERSION);
    DemoLine line;
    for (const DemoInput& input : inputs) {
        ASSERT_EQ(readDemoLine(reader, line), DemoRead::Line) << reader.problem;
        EXPECT_EQ(line.kind, DemoLine::Kind::Input);
        EXPECT_EQ(line.input, input) << describeInput(input, true);
    }
    ASSERT_EQ(readDemoLine(reader, line), DemoRead::Line) << reader.problem;
    EXPECT_EQ(line.kind, DemoLine::Kind::Repeat);
    EXPECT_EQ(line.period, 9);
    EXPECT_EQ(line.count, 2);
    ASSERT_EQ(readDemoLine(reader, line), DemoRead::Line) << reader.problem;
    EXPECT_EQ(line.kind, DemoLine::Kind::End);
    EXPECT_EQ(line.status, 3);
    EXPECT_TRUE(line.causeSaid);
    EXPECT_EQ(line.cause, EndCause::Break);
    EXPECT_EQ(line.milliseconds, 70);
    EXPECT_EQ(reader.inputsSoFar, 9 + 18);
    EXPECT_EQ(readDemoLine(reader, line), DemoRead::EndOfFile);
}

// The end line's word for every way to end, and back; a file of format 1
// has none, and its end says nothing of how.
TEST(DemoFile, EveryWayToEndHasItsWord) {
    struct Case {
        EndCause cause;
        const char* line;
    } cases[] = {
        {EndCause::Exit, "e 5 0 exit"},   {EndCause::Escape, "e 5 0 esc"},    {EndCause::Break, "e 5 0 break"},
        {EndCause::Error, "e 5 0 error"}, {EndCause::Closed, "e 5 0 closed"}, {EndCause::Signal, "e 5 0 signal"},
        {EndCause::Host, "e 5 0 host"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(demoEndLine(5, 0, c.cause), c.line);
        std::istringstream in(header + c.line + "\n");
        DemoReader reader;
        DemoLine line;
        ASSERT_TRUE(readDemoHeader(reader, in));
        ASSERT_EQ(readDemoLine(reader, line), DemoRead::Line) << reader.problem;
        EXPECT_TRUE(line.causeSaid);
        EXPECT_EQ(line.cause, c.cause);
    }
    std::istringstream in("irrgarten-demo 1 1.0.0\ne 5 143\n");
    DemoReader reader;
    DemoLine line;
    ASSERT_TRUE(readDemoHeader(reader, in));
    ASSERT_EQ(readDemoLine(reader, line), DemoRead::Line) << reader.problem;
    EXPECT_EQ(line.status, 143);
    EXPECT_FALSE(line.causeSaid);
}

TEST(DemoFile, KeysPackIntoOneNumberAndBack) {
    for (const std::string& key : {std::string(), std::string("a"), std::string("\x1b"), std::string("\xff"),
                                   std::string(1, '\0') + 'H', std::string(1, '\0') + '\xff'})
        EXPECT_EQ(unpackKey(packKey(key)), key);
}

TEST(DemoFile, EveryDamageIsFoundAtItsLine) {
    struct Case {
        std::string text;
        std::string problem;  // the start of the reader's message
    } cases[] = {
        {"", "line 1: the file is empty"},
        {"hello\n", "line 1: no demo"},
        {std::string("\x7f"
                     "ELF\x02\x01\x01\0\0\0",
                     10),
         "line 1: no demo"},
        {"irrgarten-demo\n", "line 1: a damaged first line"},
        {"irrgarten-demo one 1.0.0\n", "line 1: a damaged first line"},
        {"irrgarten-demo 0 1.0.0\n", "line 1: a damaged first line"},
        {"irrgarten-demo 1 \x01\n", "line 1: a damaged first line"},
        {"irrgarten-demo 1 1.0.0", "line 1: a damaged first line"},  // cut off
        {header + "k 10 -\nx 12 3\n", "line 3: no kind of line starts with 'x'"},
        {header + "kk 10 -\n", "line 2: no kind of line starts with 'kk'"},
        {header + "\n", "line 2: no kind of line starts with ''"},
        {header + "k 10  -\n", "line 2: a line k MS KEY has 3 fields"},
        {header + "k 10 - x\n", "line 2: a line k MS KEY has 3 fields"},
        {header + "k 10\n", "line 2: a line k MS KEY has 3 fields"},
        {header + "k -5 -\n", "line 2: the time is 0 to"},
        {header + "k +5 -\n", "line 2: the time is 0 to"},
        {header + "k 99999999999 -\n", "line 2: the time is 0 to"},
        {header + "k 10 -\nk 9 -\n", "line 3: the time goes back from 10 ms"},
        {header + "c 0 8640000\n", "line 2: the clock reads 0 to 8639999"},
        {header + "c 0 -1\n", "line 2: the clock reads 0 to 8639999"},
        {header + "k 0 zz\n", "line 2: a key is -"},
        {header + "k 0 0148\n", "line 2: a key is -"},
        {header + "k 0 123\n", "line 2: a key is -"},
        {header + "a 0 4 100\n", "line 2: axes are 0 to 3"},
        {header + "a 0 0 256\n", "line 2: axes are 0 to 3, readings 0 to 255"},
        {header + "b 0 8 0\n", "line 2: buttons are 0 to 7"},
        {header + "b 0 1 -1\n", "line 2: buttons are 0 to 7, answers 0 or 1"},
        {header + "r 0 1 1\n", "line 2: a repeat takes 1 to 0 of the inputs"},
        {header + "k 0 -\nr 0 2 5\n", "line 3: a repeat takes 1 to 1 of the inputs"},
        {header + "k 0 -\nr 0 1 0\n", "line 3: a repeat count is 1 to 1000000"},
        {header + "k 0 -\nr 0 1 1000001\n", "line 3: a repeat count is 1 to 1000000"},
        {header + "k 0 -\nr 0 1 40\nr 0 17 1\n", "line 4: a repeat takes 1 to 16 of the inputs"},
        {header + "e 0 256 exit\n", "line 2: an exit status is 0 to 255"},
        {header + "e 0 0\n", "line 2: a line e MS STATUS HOW has 4 fields"},
        {header + "e 0 0 walked\n", "line 2: the game ends by exit, esc, break, error, closed, signal or host"},
        {header + "e 0 0 Exit\n", "line 2: the game ends by exit"},
        {"irrgarten-demo 1 1.0.0\ne 0 0 exit\n", "line 2: a line e MS STATUS has 3 fields"},
        {header + "e 0 0 esc\nk 1 -\n", "line 3: more after the end line"},
        {header + "k 0 -\nk 1 -", "line 3: cut off before its end"},
        {header + "k 0 " + std::string(200, '-') + "\n", "line 2: longer than 120 characters"},
        {header + std::string("k 0 \0\n", 6), "line 2: the byte 00 has no place in a demo"},
        {header + "k 0 \xc3\xa4\n", "line 2: the byte c3 has no place in a demo"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::string problem = problemOf(c.text);
        EXPECT_EQ(problem.substr(0, c.problem.size()), c.problem) << problem;
    }
}

// A repeat may ask 1000 inputs for each millisecond since the line before
// it, that line's and its own counted, and no more: the first lines too,
// at time 0.
TEST(DemoFile, ARepeatAsksNoMoreInputsThanItsTimeAllows) {
    std::string sixteen;
    for (int i = 0; i < 16; ++i) sixteen += "k 0 -\n";
    const std::string tooMany = "a repeat asks at most 1000 inputs a millisecond since the line before it";
    struct Case {
        std::string text;
        std::string problem;  // "" where the demo reads
    } cases[] = {
        {header + sixteen + "r 0 16 1000000\n", "line 18: " + tooMany},
        {header + sixteen + "r 0 16 62\n", ""},
        {header + sixteen + "r 0 16 63\n", "line 18: " + tooMany},
        {header + "k 0 -\nr 0 1 1000\n", ""},
        {header + "k 0 -\nr 0 1 1001\n", "line 3: " + tooMany},
        {header + "k 0 -\nk 0 -\nr 0 2 501\n", "line 4: " + tooMany},
        {header + "k 5 -\nr 6 1 2000\n", ""},
        {header + "k 5 -\nr 6 1 2001\n", "line 3: " + tooMany},
        {header + "k 0 -\nr 0 1 1000\nr 0 1 1000\n", ""},
        {header + "k 0 -\nr 999 1 1000000\n", ""},
        {header + "k 0 -\nk 999 -\nr 999 1 1000000\n", "line 4: " + tooMany},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.substr(header.size()));
        std::string problem = problemOf(c.text);
        EXPECT_EQ(problem.substr(0, c.problem.size()), c.problem) << problem;
        if (c.problem.empty()) {
            EXPECT_EQ(problem, "");
        }
    }
}

TEST(DemoFile, LinesEndedByCarriageReturnAndLineFeedRead) {
    long lastLine = 0;
    EXPECT_EQ(problemOf(header + "k 0 -\r\nb 3 1 1\r\ne 4 0 exit\r\n", &lastLine), "");
    EXPECT_EQ(lastLine, 4);
}

TEST(DemoFile, ANewerFormatIsRefusedSayingWhatPlaysIt) {
    std::string newer = std::to_string(demoFormatVersion + 1);
    std::string problem = problemOf("irrgarten-demo " + newer + " 7.1.0\nk 0 -\n");
    EXPECT_NE(problem.find("format version " + newer), std::string::npos) << problem;
    EXPECT_NE(problem.find("newer irrgarten 7.1.0"), std::string::npos) << problem;
}

// --- huge files ---

// An endless stream of one byte after a given start, counting what is
// taken from it.
class EndlessBuffer : public std::streambuf {
public:
    EndlessBuffer(std::string start, char fill) : start_(std::move(start)), fill_(fill) {}
    long taken = 0;

protected:
    int_type underflow() override {
        chunk_.assign(4096, fill_);
        if (taken < static_cast<long>(start_.size())) chunk_ = start_.substr(static_cast<size_t>(taken));
        taken += static_cast<long>(chunk_.size());
        setg(chunk_.data(), chunk_.data(), chunk_.data() + chunk_.size());
        return traits_type::to_int_type(chunk_[0]);
    }

private:
    std::string start_, chunk_;
    char fill_;
};

TEST(DemoFile, AnEndlessLineIsRefusedAfterWhatALineMayHold) {
    struct Case {
        std::string start;
        char fill;
        const char* problem;
    } cases[] = {
        {"", 'x', "line 1: no demo"},
        {"", '\0', "line 1: no demo"},
        {"irrgarten-demo 1 ", '9', "line 1: no demo"},
        {header + "k 0 -\nk 1 ", '0', "line 3: longer than 120 characters"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.problem);
        EndlessBuffer endless(c.start, c.fill);
        std::istream in(&endless);
        DemoReader reader;
        DemoLine line;
        if (readDemoHeader(reader, in))
            while (readDemoLine(reader, line) == DemoRead::Line) {
            }
        EXPECT_EQ(reader.problem.substr(0, std::string(c.problem).size()), c.problem) << reader.problem;
        EXPECT_LE(endless.taken, static_cast<long>(c.start.size()) + 8192);
    }
}

TEST(DemoFile, LinesWithoutEndStreamThroughOneLineAtATime) {
    // Line after line of the same input, made as they are read.
    class Lines : public std::streambuf {
    public:
        long left = 100000;
        bool headerGiven = false;

    protected:
        int_type underflow() override {
            line_ = headerGiven ? "b 12345 5 1\n" : header;
            headerGiven = true;
            if (left-- <= 0) return traits_type::eof();
            setg(line_.data(), line_.data(), line_.data() + line_.size());
            return traits_type::to_int_type(line_[0]);
        }

    private:
        std::string line_;
    } lines;
    std::istream in(&lines);
    DemoReader reader;
    ASSERT_TRUE(readDemoHeader(reader, in)) << reader.problem;
    DemoLine line;
    while (readDemoLine(reader, line) == DemoRead::Line) {
    }
    EXPECT_EQ(reader.problem, "");
    EXPECT_EQ(reader.inputsSoFar, 99999);
}

}  // namespace
