// The tests and fuzz targets hand their command lines to the parsers as
// lists of words; a parser wants them as a program's main receives them.
#pragma once

#include <string>
#include <vector>

// parse(argc, argv) on the words, the first of them the program's name.
// The parsers copy what they keep, so the argv need last only the call.
template <typename Parse>
auto parseWords(const std::vector<std::string>& words, Parse parse) {
    std::vector<const char*> argv;
    for (const std::string& word : words) argv.push_back(word.c_str());
    argv.push_back(nullptr);
    return parse(static_cast<int>(words.size()), argv.data());
}
