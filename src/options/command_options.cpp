// The command line's words, read against a program's table of options.
#include "options/command_options.h"

#include <algorithm>
#include <cstdio>

namespace {

const OptionEntry* byName(std::string_view name, std::span<const OptionEntry> table) {
    for (const OptionEntry& entry : table)
        if (name == entry.name) return &entry;
    return nullptr;
}

const OptionEntry* byLetter(char letter, std::span<const OptionEntry> table) {
    for (const OptionEntry& entry : table)
        if (entry.letter != 0 && letter == entry.letter) return &entry;
    return nullptr;
}

// The option word argv[i] names, its written form, and an attached value
// (--name=VALUE) if there is one.
const OptionEntry* lookUp(std::string_view word, std::span<const OptionEntry> table, std::string& written,
                          std::string& attached, bool& hasAttached) {
    hasAttached = false;
    if (word.size() > 2 && word.starts_with("--")) {
        std::string_view name = word.substr(2);
        if (size_t equals = name.find('='); equals != std::string_view::npos) {
            attached = name.substr(equals + 1);
            hasAttached = true;
            name = name.substr(0, equals);
        }
        written = "--" + std::string(name);
        return byName(name, table);
    }
    written = word;
    if (word.size() == 2 && word[0] == '-' && word[1] != '-') return byLetter(word[1], table);
    return nullptr;
}

// --- scanning ---

struct OptionScan {
    std::vector<GivenOption> given;  // in command-line order
    std::string problem;             // the first wrong word, said in a few words; empty when none
};

// Stops at the first problem: an unknown option, a missing or unexpected
// value, a word that is no option (no program of the game takes operands).
OptionScan scanOptions(int argc, const char* const* argv, std::span<const OptionEntry> table) {
    OptionScan scan;
    for (int i = 1; i < argc; ++i) {
        std::string_view word = argv[i] ? argv[i] : "";
        // "--" ends the options; since no program takes operands, nothing
        // may follow it.
        if (word == "--") {
            if (i + 1 < argc) scan.problem = "unexpected argument " + quotedWord(argv[i + 1] ? argv[i + 1] : "");
            return scan;
        }
        if (word.size() < 2 || word[0] != '-') {
            scan.problem = "unexpected argument " + quotedWord(word);
            return scan;
        }
        std::string written, attached;
        bool hasAttached = false;
        const OptionEntry* entry = lookUp(word, table, written, attached, hasAttached);
        if (!entry) {
            scan.problem = "unknown option " + quotedWord(written);
            return scan;
        }
        GivenOption given{entry->id, written, {}};
        if (!entry->valueName) {
            if (hasAttached) {
                scan.problem = "option " + quotedWord(written) + " takes no value";
                return scan;
            }
        } else if (hasAttached) {
            given.value = attached;
        } else if (i + 1 < argc && argv[i + 1]) {
            given.value = argv[++i];
        } else {
            scan.problem = "option " + quotedWord(written) + " needs a value " + entry->valueName;
            return scan;
        }
        scan.given.push_back(std::move(given));
    }
    return scan;
}

}  // namespace

// --- messages ---

namespace {

// The words of a usage line: a bracketed group or a quoted value is one
// word, so that no line breaks inside it.
std::vector<std::string> usageWords(std::string_view usage) {
    std::vector<std::string> words;
    std::string word;
    int depth = 0;
    bool quoted = false;
    for (char c : usage) {
        if (c == '"') quoted = !quoted;
        if (!quoted && c == '[') ++depth;
        if (!quoted && c == ']') --depth;
        if (c == ' ' && depth == 0 && !quoted) {
            if (!word.empty()) words.push_back(word);
            word.clear();
            continue;
        }
        word += c;
    }
    if (!word.empty()) words.push_back(word);
    return words;
}

// Words filled into lines of at most helpWidth, each line after the first
// indented by indent spaces.
std::string filled(const std::vector<std::string>& words, size_t first, size_t indent) {
    std::string text, line;
    size_t start = first;
    for (const std::string& word : words) {
        if (!line.empty() && start + line.size() + 1 + word.size() > helpWidth) {
            text += line + "\n" + std::string(indent, ' ');
            line.clear();
            start = indent;
        }
        line += (line.empty() ? "" : " ") + word;
    }
    return text + line;
}

std::vector<std::string> plainWords(std::string_view text) {
    std::vector<std::string> words;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find(' ', start);
        if (end == std::string_view::npos) end = text.size();
        if (end > start) words.emplace_back(text.substr(start, end - start));
        start = end + 1;
    }
    return words;
}

}  // namespace

std::string usageLines(std::string_view usage) {
    std::vector<std::string> words = usageWords(usage);
    if (words.size() < 2) return std::string(usage) + "\n";
    // The lines after the first stand under the first option.
    size_t indent = words[0].size() + 1 + words[1].size() + 1;
    return filled(words, 0, indent) + "\n";
}

std::string optionHelpLines(std::span<const OptionEntry> table) {
    auto form = [](const OptionEntry& entry) {
        std::string text = entry.letter ? std::string("-") + entry.letter + ", " : "    ";
        text += std::string("--") + entry.name;
        if (entry.valueName) text += std::string(" ") + entry.valueName;
        return text;
    };
    size_t widest = 0;
    for (const OptionEntry& entry : table) widest = std::max(widest, form(entry).size());
    std::string lines;
    for (const OptionEntry& entry : table) {
        std::string text = form(entry);
        size_t column = 2 + widest + 2;
        lines += "  " + text + std::string(widest - text.size() + 2, ' ') +
                 filled(plainWords(entry.help), column, column) + "\n";
    }
    return lines;
}

std::string quotedWord(std::string_view word) {
    // Enough to recognise the word; a megabyte of it helps nobody.
    constexpr size_t longest = 40;
    std::string text = "'";
    for (size_t i = 0; i < word.size() && i < longest; ++i) {
        unsigned char byte = static_cast<unsigned char>(word[i]);
        if (byte >= 0x20 && byte < 0x7F && byte != '\\') {
            text += static_cast<char>(byte);
        } else {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\x%02X", byte);
            text += escaped;
        }
    }
    if (word.size() > longest) text += "...";
    return text + "'";
}

// --- early exits ---

namespace {

EarlyExit helpExit(std::string text) { return EarlyExit{true, 0, std::move(text), {}}; }

EarlyExit versionExit(std::string_view program) {
    return EarlyExit{true, 0, std::string(program) + " " + IRRGARTEN_VERSION + "\n", {}};
}

}  // namespace

EarlyExit wrongOptionExit(std::string_view program, std::string_view problem, std::string_view usage) {
    std::string err = std::string(program) + ": " + std::string(problem) + "\n" + std::string(usage) + "  (" +
                      std::string(program) + " --help tells more)\n";
    return EarlyExit{true, 2, {}, err};
}

EarlyExit readOptions(int argc, const char* const* argv, const ProgramOptions& options,
                      const std::function<std::string(const GivenOption&)>& take) {
    OptionScan scan = scanOptions(argc, argv, options.table);
    if (!scan.problem.empty()) return wrongOptionExit(options.program, scan.problem, options.usage);
    bool wantsHelp = false, wantsVersion = false;
    for (const GivenOption& given : scan.given) {
        wantsHelp = wantsHelp || given.id == options.helpId;
        wantsVersion = wantsVersion || given.id == options.versionId;
        if (std::string problem = take(given); !problem.empty())
            return wrongOptionExit(options.program, problem, options.usage);
    }
    if (wantsHelp) return helpExit(options.helpText());
    if (wantsVersion) return versionExit(options.program);
    return {};
}

int finishEarly(const EarlyExit& early) {
    std::fwrite(early.out.data(), 1, early.out.size(), stdout);
    std::fwrite(early.err.data(), 1, early.err.size(), stderr);
    std::fflush(stdout);
    return early.status;
}
