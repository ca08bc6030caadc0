#include "demo/demo_file.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <initializer_list>
#include <iterator>
#include <string_view>
#include <vector>

// --- inputs ---

namespace {

std::string keyHex(int packed) {
    if (packed < 0) return "-";
    char hex[16];
    std::snprintf(hex, sizeof hex, packed < 256 ? "%02x" : "00%02x", packed & 0xFF);
    return hex;
}

}  // namespace

std::string describeInput(const DemoInput& input, bool withAnswer) {
    std::string number = std::to_string(input.which);
    std::string answer = std::to_string(input.answer);
    switch (input.kind) {
    case InputKind::Clock: return withAnswer ? "the clock reading " + answer : "a clock reading";
    case InputKind::Key:
        if (!withAnswer) return "a key";
        return input.answer < 0 ? "no key" : "the key " + keyHex(input.answer);
    case InputKind::Axis: return "axis " + number + " of the stick" + (withAnswer ? " (" + answer + ")" : "");
    case InputKind::Button: return "button query " + number + (withAnswer ? " (" + answer + ")" : "");
    }
    return "an input";
}

// --- writing ---

std::string demoHeaderLine() {
    return std::string(demoFormatName) + " " + std::to_string(demoFormatVersion) + " " + IRRGARTEN_VERSION;
}

namespace {

// A line's fields, one space apart.
std::string joinFields(std::initializer_list<std::string> fields) {
    std::string line;
    for (const std::string& field : fields) {
        if (!line.empty()) line += ' ';
        line += field;
    }
    return line;
}

}  // namespace

std::string demoInputLine(int64_t milliseconds, const DemoInput& input) {
    std::string kind(1, static_cast<char>(input.kind)), time = std::to_string(milliseconds);
    switch (input.kind) {
    case InputKind::Clock: return joinFields({kind, time, std::to_string(input.answer)});
    case InputKind::Key: return joinFields({kind, time, keyHex(input.answer)});
    case InputKind::Axis:
    case InputKind::Button: return joinFields({kind, time, std::to_string(input.which), std::to_string(input.answer)});
    }
    return kind;
}

std::string demoRepeatLine(int64_t milliseconds, int period, int64_t count) {
    return joinFields({"r", std::to_string(milliseconds), std::to_string(period), std::to_string(count)});
}

namespace {

struct EndName {
    EndCause cause;
    const char* word;
    const char* description;
};
constexpr EndName endNames[] = {
    {EndCause::Exit, "exit", "through the exit"},
    {EndCause::Escape, "esc", "by Esc"},
    {EndCause::Break, "break", "by *Break*"},
    {EndCause::Error, "error", "by the machine's error"},
    {EndCause::Closed, "closed", "by closing the window"},
    {EndCause::Signal, "signal", "by a signal"},
    {EndCause::Host, "host", "by its host"},
};

const EndName& endName(EndCause cause) {
    for (const EndName& name : endNames)
        if (name.cause == cause) return name;
    return endNames[std::size(endNames) - 1];
}

}  // namespace

const char* demoEndWord(EndCause cause) { return endName(cause).word; }
const char* describeEnd(EndCause cause) { return endName(cause).description; }

std::string demoEndLine(int64_t milliseconds, int status, EndCause cause) {
    return joinFields({"e", std::to_string(milliseconds), std::to_string(status), demoEndWord(cause)});
}

// --- reading ---

namespace {

enum class LineRead { Line, EndOfFile, TooLong, CutOff, Unreadable };

// One line without its end, at most demoMaxLineLength characters: a file
// of one endless line is refused after that many, not read to its end.
// The stream's own getline, which turns a read that fails (a folder given
// as the file) into a state instead of an exception.
LineRead nextLine(std::istream& in, std::string& line) {
    char buffer[demoMaxLineLength + 2];
    in.getline(buffer, sizeof buffer);
    std::streamsize taken = in.gcount();
    if (in.bad()) return LineRead::Unreadable;
    bool ended = !in.fail() && !in.eof();  // the line end was taken too
    if (!ended && taken == 0) return LineRead::EndOfFile;
    line.assign(buffer, static_cast<size_t>(ended ? taken - 1 : taken));
    if (in.fail() && !in.eof()) return LineRead::TooLong;
    if (!ended) return LineRead::CutOff;
    // A file that went through an editor that ends lines with CR LF.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (static_cast<int>(line.size()) > demoMaxLineLength) return LineRead::TooLong;
    return LineRead::Line;
}

bool fail(DemoReader& reader, const std::string& what) {
    reader.problem = "line " + std::to_string(reader.lineNumber) + ": " + what;
    return false;
}

// The first byte that no demo line holds, or -1.
int foreignByte(std::string_view line) {
    for (char c : line)
        if (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) > 0x7E)
            return static_cast<unsigned char>(c);
    return -1;
}

std::vector<std::string_view> fields(std::string_view line) {
    std::vector<std::string_view> parts;
    size_t start = 0;
    for (;;) {
        size_t space = line.find(' ', start);
        parts.push_back(line.substr(start, space - start));
        if (space == std::string_view::npos) return parts;
        start = space + 1;
    }
}

// A whole number in low..high written as plain digits (a minus sign only
// where low is negative).
bool number(std::string_view text, int64_t low, int64_t high, int64_t& value) {
    if (text.empty() || text.size() > 12 || text[0] == '+') return false;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size() && value >= low && value <= high;
}

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

bool hexByte(std::string_view two, int& value) {
    int high = hexDigit(two[0]), low = hexDigit(two[1]);
    value = high * 16 + low;
    return high >= 0 && low >= 0;
}

// "-", two hex digits, or 00 and two more for NUL and a scan code.
bool keyField(std::string_view text, int& packed) {
    if (text == "-") {
        packed = noKey;
        return true;
    }
    int first = 0, second = 0;
    if (text.size() == 2) return hexByte(text, packed);
    if (text.size() != 4 || !hexByte(text.substr(0, 2), first) || first != 0 || !hexByte(text.substr(2), second))
        return false;
    packed = 256 + second;
    return true;
}

struct LineShape {
    char kind;
    size_t fieldCount;
    const char* form;
    int firstVersion = 1, lastVersion = demoFormatVersion;
};

// Every kind of line with the number of its fields, for messages its form,
// and the format versions that write it so.
constexpr LineShape lineShapes[] = {
    {'c', 3, "c MS CENTISECONDS"},  {'k', 3, "k MS KEY"},          {'a', 4, "a MS AXIS READING"},
    {'b', 4, "b MS BUTTON ANSWER"}, {'r', 4, "r MS PERIOD COUNT"}, {'e', 3, "e MS STATUS", 1, 1},
    {'e', 4, "e MS STATUS HOW", 2},
};

bool endWord(std::string_view text, EndCause& cause) {
    for (const EndName& name : endNames)
        if (text == name.word) {
            cause = name.cause;
            return true;
        }
    return false;
}

bool parseFields(DemoReader& reader, const LineShape& shape, const std::vector<std::string_view>& part,
                 DemoLine& line) {
    int64_t a = 0, b = 0;
    auto bad = [&](const char* what) { return fail(reader, std::string(what) + " (a line " + shape.form + ")"); };
    switch (shape.kind) {
    case 'c':
        if (!number(part[2], 0, 8639999, a)) return bad("the clock reads 0 to 8639999 hundredths");
        line.input = {InputKind::Clock, 0, static_cast<int>(a)};
        return true;
    case 'k':
        line.input = {InputKind::Key, 0, 0};
        if (!keyField(part[2], line.input.answer)) return bad("a key is -, two hex digits, or 00 and two more");
        return true;
    case 'a':
        if (!number(part[2], 0, 3, a) || !number(part[3], 0, 255, b)) return bad("axes are 0 to 3, readings 0 to 255");
        line.input = {InputKind::Axis, static_cast<int>(a), static_cast<int>(b)};
        return true;
    case 'b':
        if (!number(part[2], 0, 7, a) || !number(part[3], 0, 1, b)) return bad("buttons are 0 to 7, answers 0 or 1");
        line.input = {InputKind::Button, static_cast<int>(a), static_cast<int>(b)};
        return true;
    case 'r': {
        int64_t most = std::min<int64_t>(demoMaxRepeatPeriod, reader.inputsSoFar);
        if (!number(part[2], 1, most, a))
            return bad(("a repeat takes 1 to " + std::to_string(most) + " of the inputs before it").c_str());
        if (!number(part[3], 1, demoMaxRepeats, b))
            return bad(("a repeat count is 1 to " + std::to_string(demoMaxRepeats)).c_str());
        if (!demoRepeatFits(a * b, reader.lastMilliseconds, line.milliseconds))
            return bad(("a repeat asks at most " + std::to_string(demoMaxInputsPerMillisecond) +
                        " inputs a millisecond since the line before it")
                           .c_str());
        line.kind = DemoLine::Kind::Repeat;
        line.period = static_cast<int>(a);
        line.count = b;
        return true;
    }
    case 'e':
        if (!number(part[2], 0, 255, a)) return bad("an exit status is 0 to 255");
        line.kind = DemoLine::Kind::End;
        line.status = static_cast<int>(a);
        line.causeSaid = part.size() > 3;
        if (line.causeSaid && !endWord(part[3], line.cause))
            return bad("the game ends by exit, esc, break, error, closed, signal or host");
        return true;
    }
    return false;
}

bool parseLine(DemoReader& reader, std::string_view text, DemoLine& line) {
    if (int byte = foreignByte(text); byte >= 0) {
        char hex[16];
        std::snprintf(hex, sizeof hex, "%02x", byte);
        return fail(reader, std::string("the byte ") + hex + " has no place in a demo (is it a demo at all?)");
    }
    std::vector<std::string_view> part = fields(text);
    const LineShape* shape = nullptr;
    for (const LineShape& s : lineShapes)
        if (part[0].size() == 1 && part[0][0] == s.kind && reader.formatVersion >= s.firstVersion &&
            reader.formatVersion <= s.lastVersion)
            shape = &s;
    if (!shape) return fail(reader, "no kind of line starts with '" + std::string(part[0]) + "'");
    if (part.size() != shape->fieldCount)
        return fail(reader, std::string("a line ") + shape->form + " has " + std::to_string(shape->fieldCount) +
                                " fields, one space apart");
    line = DemoLine{};
    if (!number(part[1], 0, demoMaxMilliseconds, line.milliseconds))
        return fail(reader, "the time is 0 to " + std::to_string(demoMaxMilliseconds) + " milliseconds");
    if (line.milliseconds < reader.lastMilliseconds)
        return fail(reader, "the time goes back from " + std::to_string(reader.lastMilliseconds) + " ms");
    return parseFields(reader, *shape, part, line);
}

}  // namespace

bool readDemoHeader(DemoReader& reader, std::istream& in) {
    reader = DemoReader{};
    reader.in = &in;
    reader.lineNumber = 1;
    std::string text;
    LineRead read = nextLine(in, text);
    if (read == LineRead::EndOfFile) return fail(reader, "the file is empty: no demo");
    if (read == LineRead::Unreadable) return fail(reader, "the file cannot be read");
    std::string name = demoFormatName;
    bool named = text.compare(0, name.size(), name) == 0 && (text.size() == name.size() || text[name.size()] == ' ');
    if (read == LineRead::TooLong || !named)
        return fail(reader, std::string("no demo: the first line of a demo starts with \"") + demoFormatName + "\"");
    std::vector<std::string_view> part = fields(text);
    int64_t version = 0;
    if (read == LineRead::CutOff || part.size() != 3 || !number(part[1], 1, 999999, version) || part[2].empty() ||
        foreignByte(part[2]) >= 0)
        return fail(reader, std::string("a damaged first line (\"") + demoFormatName + " VERSION GAME-VERSION\")");
    if (version > demoFormatVersion)
        return fail(reader, "a demo of format version " + std::to_string(version) + ", newer than this irrgarten " +
                                IRRGARTEN_VERSION + " reads (version " + std::to_string(demoFormatVersion) +
                                "): play it with the newer irrgarten " + std::string(part[2]));
    reader.formatVersion = static_cast<int>(version);
    reader.gameVersion = part[2];
    return true;
}

DemoRead readDemoLine(DemoReader& reader, DemoLine& line) {
    if (!reader.in) return DemoRead::EndOfFile;
    std::string text;
    LineRead read = nextLine(*reader.in, text);
    if (read == LineRead::EndOfFile) return DemoRead::EndOfFile;
    ++reader.lineNumber;
    bool good = false;
    if (read == LineRead::Unreadable)
        fail(reader, "the file cannot be read further");
    else if (read == LineRead::TooLong)
        fail(reader, "longer than " + std::to_string(demoMaxLineLength) + " characters");
    else if (read == LineRead::CutOff)
        fail(reader, "cut off before its end");
    else if (reader.ended)
        fail(reader, "more after the end line");
    else
        good = parseLine(reader, text, line);
    if (!good) return DemoRead::Fault;
    reader.lastMilliseconds = line.milliseconds;
    if (line.kind == DemoLine::Kind::Input) ++reader.inputsSoFar;
    if (line.kind == DemoLine::Kind::Repeat) reader.inputsSoFar += line.period * line.count;
    if (line.kind == DemoLine::Kind::End) reader.ended = true;
    return DemoRead::Line;
}
