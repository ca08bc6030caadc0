#include "display/text_cells.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "display/page_rows.h"
#include "display/pixel_mix.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

// --- making cells ---

// A cell's pixels as the first cell's: its dots mixed by the axis's rule.
void makeCell(const CellCache& cache, const ScaleAxis& across, int dots, uint32_t ink, uint32_t* out) {
    int dotWidth = cache.cellDots / 9;
    auto colourOf = [&](int dot) { return (dots >> (8 - dot / dotWidth)) & 1 ? ink : cache.palette[0]; };
    for (int k = 0; k < cache.cellPixels; ++k) {
        int dot = across.first[k], weight = across.weight[k];
        uint32_t left = colourOf(dot);
        out[k] = weight == 0 ? left : mixColours(left, colourOf(dot + 1), weight);
    }
}

void makeCellsOfColour(CellCache& cache, const ScaleAxis& across, int colour) {
    for (int dots = 0; dots < 512; ++dots) {
        int look = cellLook(dots, colour);
        uint32_t* pixels = cache.pixels.data() + static_cast<size_t>(look) * cache.cellPixels;
        makeCell(cache, across, dots, cache.palette[colour], pixels);
    }
    cache.madeColours |= 1u << colour;
}

// --- whole cells into the window ---

template <bool stream>
inline void storeFourPixels(uint32_t* to, Bytes16 four) {
#if defined(__SSE2__)
    if constexpr (stream) {
        _mm_stream_si128(reinterpret_cast<__m128i*>(to), reinterpret_cast<__m128i>(four));
        return;
    }
#endif
    std::memcpy(to, &four, sizeof four);
}

// Cells first .. end - 1 of a window row: each upper cell's pixels, or
// with blend, mixed with the lower cell's by weight.
template <int pixels, bool blend, bool stream>
void cellsPlain(const uint32_t* made, const uint16_t* upper, const uint16_t* lower, int weight, int first, int end,
                uint32_t* out) {
    const Words8 take = Words8{} + static_cast<uint16_t>(weight);
    for (int cell = first; cell < end; ++cell) {
        const uint32_t* a = made + static_cast<size_t>(upper[cell]) * pixels;
        const uint32_t* b = made + static_cast<size_t>(lower[cell]) * pixels;
        Bytes16 four[pixels / 4];
        for (int k = 0; k < pixels / 4; ++k) {
            std::memcpy(&four[k], a + 4 * k, 16);
            if constexpr (blend) {
                Bytes16 y;
                std::memcpy(&y, b + 4 * k, 16);
                four[k] = mixFour(four[k], y, take, take);
            }
        }
        for (int k = 0; k < pixels / 4; ++k) storeFourPixels<stream>(out + cell * pixels + 4 * k, four[k]);
    }
}

#if IRR_SCALE_AVX2
template <int pixels, bool blend, bool stream>
__attribute__((target("avx2"))) void cellsAvx2(const uint32_t* made, const uint16_t* upper, const uint16_t* lower,
                                               int weight, int first, int end, uint32_t* out) {
    const __m256i take = _mm256_set1_epi16(static_cast<short>(weight));
    const __m256i keep = _mm256_set1_epi16(static_cast<short>(256 - weight));
    for (int cell = first; cell < end; ++cell) {
        auto* a = reinterpret_cast<const __m256i*>(made + static_cast<size_t>(upper[cell]) * pixels);
        auto* b = reinterpret_cast<const __m256i*>(made + static_cast<size_t>(lower[cell]) * pixels);
        __m256i eight[pixels / 8];
        for (int k = 0; k < pixels / 8; ++k) {
            eight[k] = _mm256_loadu_si256(a + k);
            if constexpr (blend) eight[k] = mixEight(eight[k], _mm256_loadu_si256(b + k), keep, take);
        }
        auto* to = reinterpret_cast<__m256i*>(out + cell * pixels);
        for (int k = 0; k < pixels / 8; ++k) {
            if constexpr (stream)
                _mm256_stream_si256(to + k, eight[k]);
            else
                _mm256_storeu_si256(to + k, eight[k]);
        }
    }
}
#endif

template <int pixels, bool blend, bool stream>
void wholeCells(const uint32_t* made, const uint16_t* upper, const uint16_t* lower, int weight, int first, int end,
                uint32_t* out) {
#if IRR_SCALE_AVX2
    if (pageRowsTakeAvx2()) {
        cellsAvx2<pixels, blend, stream>(made, upper, lower, weight, first, end, out);
        return;
    }
#endif
    cellsPlain<pixels, blend, stream>(made, upper, lower, weight, first, end, out);
}

// Whole cells first .. end - 1, streamed by the window copy's rule where
// they fill whole cache lines: a cell is half a line or a whole one, so
// cells that start off the lines' boundaries are all stored plainly.
template <int pixels, bool blend>
void wholeCellRun(const uint32_t* made, const uint16_t* upper, const uint16_t* lower, int weight, int first, int end,
                  uint32_t* out) {
    WholeLines run = wholeLinesOf(out + first * pixels, (end - first) * pixels);
    if (run.head % pixels != 0) run = WholeLines{0, 0};
    int streamFirst = first + run.head / pixels, streamEnd = streamFirst + run.lines / pixels;
    wholeCells<pixels, blend, false>(made, upper, lower, weight, first, streamFirst, out);
    wholeCells<pixels, blend, true>(made, upper, lower, weight, streamFirst, streamEnd, out);
    wholeCells<pixels, blend, false>(made, upper, lower, weight, streamEnd, end, out);
}

// --- a window row ---

// Window pixels from .. to - 1 of one cell the area cuts.
void partOfCell(const uint32_t* made, int pixels, uint16_t upper, uint16_t lower, int weight, int cell, int from,
                int to, uint32_t* out) {
    const uint32_t* a = made + static_cast<size_t>(upper) * pixels;
    const uint32_t* b = made + static_cast<size_t>(lower) * pixels;
    for (int x = from; x < to; ++x) {
        int k = x - cell * pixels;
        out[x] = weight == 0 ? a[k] : mixColours(a[k], b[k], weight);
    }
}

template <int pixels>
void cellsIntoRow(const uint32_t* made, const uint16_t* upper, const uint16_t* lower, int weight, int x0, int x1,
                  uint32_t* out) {
    int first = x0 / pixels, last = (x1 - 1) / pixels;
    auto part = [&](int cell, int from, int to) {
        partOfCell(made, pixels, upper[cell], lower[cell], weight, cell, from, to, out);
    };
    int wholeFirst = (x0 + pixels - 1) / pixels, wholeEnd = x1 / pixels;
    if (wholeFirst >= wholeEnd) {
        for (int cell = first; cell <= last; ++cell)
            part(cell, std::max(cell * pixels, x0), std::min(cell * pixels + pixels, x1));
        return;
    }
    if (first < wholeFirst) part(first, x0, wholeFirst * pixels);
    if (weight == 0)
        wholeCellRun<pixels, false>(made, upper, lower, weight, wholeFirst, wholeEnd, out);
    else
        wholeCellRun<pixels, true>(made, upper, lower, weight, wholeFirst, wholeEnd, out);
    if (wholeEnd <= last) part(last, wholeEnd * pixels, x1);
}

}  // namespace

void prepareCellCache(CellCache& cache, const ScaleAxis& across, const ScaleAxis::CellPixels& cells,
                      const uint32_t palette[16]) {
    if (cache.pictureLength == across.pictureLength && cache.windowLength == across.windowLength &&
        cache.cellDots == cells.cellDots && std::memcmp(cache.palette, palette, sizeof cache.palette) == 0)
        return;
    cache.pictureLength = across.pictureLength;
    cache.windowLength = across.windowLength;
    cache.cellDots = cells.cellDots;
    cache.cellPixels = cells.cellPixels;
    std::memcpy(cache.palette, palette, sizeof cache.palette);
    cache.pixels.resize(static_cast<size_t>(cellLookCount) * cells.cellPixels);
    cache.madeColours = 0;
}

void makeMissingColours(CellCache& cache, const ScaleAxis& across, unsigned colours) {
    for (unsigned missing = colours & ~cache.madeColours; missing != 0; missing &= missing - 1)
        makeCellsOfColour(cache, across, std::countr_zero(missing));
}

void widenCells(const CellCache& cache, const uint16_t* looks, int x0, int x1, uint32_t* out) {
    int pixels = cache.cellPixels;
    const uint32_t* made = cache.pixels.data();
    for (int cell = x0 / pixels; cell <= (x1 - 1) / pixels; ++cell) {
        int from = std::max(cell * pixels, x0), to = std::min(cell * pixels + pixels, x1);
        std::memcpy(out + from, made + static_cast<size_t>(looks[cell]) * pixels + (from - cell * pixels),
                    static_cast<size_t>(to - from) * 4);
    }
}

bool cellsGoStraight(int cellPixels) { return cellPixels == 8 || cellPixels == 16; }

void cellsIntoWindow(const CellCache& cache, const uint16_t* upper, const uint16_t* lower, int weight, int x0, int x1,
                     uint32_t* out) {
    const uint32_t* made = cache.pixels.data();
    if (cache.cellPixels == 8)
        cellsIntoRow<8>(made, upper, lower, weight, x0, x1, out);
    else
        cellsIntoRow<16>(made, upper, lower, weight, x0, x1, out);
}
