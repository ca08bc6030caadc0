// The window's crisp scaling rule by its plain definition, for the tests
// and the fuzz target that hold the fast ways to it.
#pragma once
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "display/picture.h"
#include "display/picture_scale.h"

// The window pixels of the picture p, row by row: each column blended down,
// then along the row.
inline std::vector<uint32_t> byTheRule(const Picture& p, const ScaleAxis& across, const ScaleAxis& down) {
    std::vector<uint32_t> pixels;
    pixels.reserve(static_cast<size_t>(across.windowLength) * down.windowLength);
    std::vector<uint32_t> column(p.width);
    for (int j = 0; j < down.windowLength; ++j) {
        const uint32_t* upper = p.pixels.data() + static_cast<size_t>(down.first[j]) * p.width;
        for (int x = 0; x < p.width; ++x)
            column[x] = down.weight[j] ? mixColours(upper[x], upper[x + p.width], down.weight[j]) : upper[x];
        for (int i = 0; i < across.windowLength; ++i) {
            uint32_t left = column[across.first[i]];
            pixels.push_back(across.weight[i] ? mixColours(left, column[across.first[i] + 1], across.weight[i]) : left);
        }
    }
    return pixels;
}

// Whether got may stand for the rule's want at window pixel i, j: exactly
// it, except where the pixel is blended along both axes, and the two steps
// may round in the other order, one level apart at most in each byte.
inline bool agreesWithTheRule(uint32_t got, uint32_t want, const ScaleAxis& across, const ScaleAxis& down, int i,
                              int j) {
    if (!across.weight[i] || !down.weight[j]) return got == want;
    for (int shift = 0; shift < 32; shift += 8)
        if (std::abs(static_cast<int>(got >> shift & 255) - static_cast<int>(want >> shift & 255)) > 1) return false;
    return true;
}
