// How every fuzz target and the soak report a broken rule: a message, what
// the target says about the scene, and an abort, which libFuzzer takes as a
// crash and keeps the input for.
#pragma once
#include <cstdio>
#include <cstdlib>
#include <string>

namespace fuzz {

// Set by a target that can show more of the scene (the text screen, say).
inline std::string (*describeScene)() = nullptr;

[[noreturn]] inline void fail(const std::string& what) {
    std::fprintf(stderr, "irrgarten fuzz: %s\n", what.c_str());
    if (describeScene) std::fprintf(stderr, "%s", describeScene().c_str());
    std::abort();
}

}  // namespace fuzz
