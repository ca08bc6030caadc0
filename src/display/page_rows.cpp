#include "display/page_rows.h"

#include <cstring>

#include "machine/graphics.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#define IRR_PAGE_ROWS_AVX2 1
#endif

#if defined(__wasm_simd128__)
#include <wasm_simd128.h>
#endif

namespace {

typedef uint8_t Bytes16 __attribute__((vector_size(16)));
typedef uint64_t Quads2 __attribute__((vector_size(16)));

constexpr int bandRows = 8;

// --- turning, anywhere ---

// The bytes of a and b taken in turn, from their low or their high halves.
[[gnu::always_inline]] inline Bytes16 interleaveLow(Bytes16 a, Bytes16 b) {
    return __builtin_shufflevector(a, b, 0, 16, 1, 17, 2, 18, 3, 19, 4, 20, 5, 21, 6, 22, 7, 23);
}
[[gnu::always_inline]] inline Bytes16 interleaveHigh(Bytes16 a, Bytes16 b) {
    return __builtin_shufflevector(a, b, 8, 24, 9, 25, 10, 26, 11, 27, 12, 28, 13, 29, 14, 30, 15, 31);
}

// Eight vectors hold 128 bytes; a byte's place is 7 bits, the vector's 3
// above the lane's 4. Interleaving each vector with the one four on, low
// halves then high, turns those 7 bits one step to the left.
[[gnu::always_inline]] inline void interleaveRound(Bytes16 (&v)[8]) {
    Bytes16 done[8];
#pragma GCC unroll 4
    for (int k = 0; k < 4; ++k) {
        done[2 * k] = interleaveLow(v[k], v[k + 4]);
        done[2 * k + 1] = interleaveHigh(v[k], v[k + 4]);
    }
#pragma GCC unroll 8
    for (int k = 0; k < 8; ++k) v[k] = done[k];
}

// The 16 x 8 block at column into 8 rows of screenWidth bytes at row, in
// registers. Vector k starts with columns k and k + 8 interleaved, so that
// the byte of column c and row r sits at place (c mod 8, 2 r + c / 8);
// three rounds turn that into (r, c): each row's 16 bytes in one vector.
void turnBlock16(const uint8_t* column, uint8_t* row) {
    Bytes16 v[8];
#pragma GCC unroll 8
    for (int k = 0; k < 8; ++k) {
        uint64_t left, right;
        std::memcpy(&left, column + k * screenHeight, 8);
        std::memcpy(&right, column + (k + 8) * screenHeight, 8);
        v[k] = interleaveLow(reinterpret_cast<Bytes16>(Quads2{left, 0}), reinterpret_cast<Bytes16>(Quads2{right, 0}));
    }
#pragma GCC unroll 3
    for (int round = 0; round < 3; ++round) interleaveRound(v);
#pragma GCC unroll 8
    for (int k = 0; k < 8; ++k) std::memcpy(row + k * screenWidth, &v[k], 16);
}

void turnBandPlain(const uint8_t* page, int band, int first, int end, uint8_t* rows) {
    static_assert(turnBlockColumns % 16 == 0);
    for (int left = first; left < end; left += 16) turnBlock16(page + pixelIndex(left, band * bandRows), rows + left);
}

// --- looking up, anywhere ---

void lookUpPlain(const uint8_t* numbers, int count, const PaletteBytes& palette, uint32_t* out) {
    for (int i = 0; i < count; ++i) out[i] = palette.colours[numbers[i] & 15];
}

// --- into the window, anywhere ---

// The window's pixels are read next by the display server, from another
// processor core: stores that go past the caches spare each cache line a
// trip to this core and back, which costs more than the copy itself.
constexpr int streamedPixels = 64;  // shorter runs are copied plainly

// A streaming store that fills only part of a cache line costs the memory
// a read of the rest, several times what the whole line costs: the pixels
// before the run's first line boundary and after its last are stored
// plainly. (Where a dot is not a whole number of pixels, or the picture is
// centred, changed areas rarely meet the lines.)
constexpr int linePixels = 16;  // 64 bytes

#if defined(__SSE2__)
void copyAround(uint32_t* to, const uint32_t* from, int count, const WholeLines& run) {
    std::memcpy(to, from, static_cast<size_t>(run.head) * 4);
    int after = run.head + run.lines;
    std::memcpy(to + after, from + after, static_cast<size_t>(count - after) * 4);
}

void copyPlain(uint32_t* to, const uint32_t* from, int count) {
    WholeLines run = wholeLinesOf(to, count);
    for (int k = run.head; k < run.head + run.lines; k += 4)
        _mm_stream_si128(reinterpret_cast<__m128i*>(to + k),
                         _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + k)));
    copyAround(to, from, count, run);
}
#else
void copyPlain(uint32_t* to, const uint32_t* from, int count) { std::memcpy(to, from, static_cast<size_t>(count) * 4); }
#endif

#if IRR_PAGE_ROWS_AVX2

// --- with AVX2 ---

// Streaming stores of 32 bytes fill a cache line in two: measured in the
// real window, a third less time than stores of 16.
__attribute__((target("avx2"))) void copyAvx2(uint32_t* to, const uint32_t* from, int count) {
    WholeLines run = wholeLinesOf(to, count);
    for (int k = run.head; k < run.head + run.lines; k += 8)
        _mm256_stream_si256(reinterpret_cast<__m256i*>(to + k),
                            _mm256_loadu_si256(reinterpret_cast<const __m256i*>(from + k)));
    copyAround(to, from, count, run);
}

inline __m128i eightBytes(const uint8_t* column, int c) {
    return _mm_loadl_epi64(reinterpret_cast<const __m128i*>(column + c * screenHeight));
}

// The same turn on 32 columns: the interleaving keeps to each half of a
// 32-byte vector, so columns 0 .. 15 go in the low half and 16 .. 31
// in the high half, and each vector ends as one row's 32 bytes.
__attribute__((target("avx2"))) void turnBlock32(const uint8_t* column, uint8_t* row) {
    __m256i v[8];
#pragma GCC unroll 8
    for (int k = 0; k < 8; ++k) {
        __m128i low = _mm_unpacklo_epi8(eightBytes(column, k), eightBytes(column, k + 8));
        __m128i high = _mm_unpacklo_epi8(eightBytes(column, k + 16), eightBytes(column, k + 24));
        v[k] = _mm256_inserti128_si256(_mm256_castsi128_si256(low), high, 1);
    }
#pragma GCC unroll 3
    for (int round = 0; round < 3; ++round) {
        __m256i done[8];
#pragma GCC unroll 4
        for (int k = 0; k < 4; ++k) {
            done[2 * k] = _mm256_unpacklo_epi8(v[k], v[k + 4]);
            done[2 * k + 1] = _mm256_unpackhi_epi8(v[k], v[k + 4]);
        }
#pragma GCC unroll 8
        for (int k = 0; k < 8; ++k) v[k] = done[k];
    }
#pragma GCC unroll 8
    for (int k = 0; k < 8; ++k) _mm256_storeu_si256(reinterpret_cast<__m256i*>(row + k * screenWidth), v[k]);
}

__attribute__((target("avx2"))) void turnBandAvx2(const uint8_t* page, int band, int first, int end, uint8_t* rows) {
    static_assert(turnBlockColumns % 32 == 0);
    for (int left = first; left < end; left += 32) turnBlock32(page + pixelIndex(left, band * bandRows), rows + left);
}

// Thirty-two numbers at a time: each byte of a colour is looked up in its
// row of the split palette, and the four bytes are interleaved into
// colours. The interleaving keeps to each 16-byte half, so the numbers are
// first spread over the halves in groups of four (0-3, 8-11, 16-19, 24-27
// low; the rest high), which makes the four results come out in order.
__attribute__((target("avx2"))) void lookUpAvx2(const uint8_t* numbers, int count, const PaletteBytes& palette,
                                                uint32_t* out) {
    __m256i channel[4];
    for (int c = 0; c < 4; ++c)
        channel[c] = _mm256_broadcastsi128_si256(_mm_load_si128(reinterpret_cast<const __m128i*>(palette.channels[c])));
    const __m256i spread = _mm256_setr_epi32(0, 2, 4, 6, 1, 3, 5, 7);
    const __m256i low4 = _mm256_set1_epi8(15);
    int i = 0;
    for (; i + 32 <= count; i += 32) {
        __m256i index = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(numbers + i));
        index = _mm256_permutevar8x32_epi32(_mm256_and_si256(index, low4), spread);
        __m256i c0 = _mm256_shuffle_epi8(channel[0], index), c1 = _mm256_shuffle_epi8(channel[1], index);
        __m256i c2 = _mm256_shuffle_epi8(channel[2], index), c3 = _mm256_shuffle_epi8(channel[3], index);
        __m256i low01 = _mm256_unpacklo_epi8(c0, c1), high01 = _mm256_unpackhi_epi8(c0, c1);
        __m256i low23 = _mm256_unpacklo_epi8(c2, c3), high23 = _mm256_unpackhi_epi8(c2, c3);
        auto* to = reinterpret_cast<__m256i*>(out + i);
        _mm256_storeu_si256(to, _mm256_unpacklo_epi16(low01, low23));
        _mm256_storeu_si256(to + 1, _mm256_unpackhi_epi16(low01, low23));
        _mm256_storeu_si256(to + 2, _mm256_unpacklo_epi16(high01, high23));
        _mm256_storeu_si256(to + 3, _mm256_unpackhi_epi16(high01, high23));
    }
    // Changed areas are often narrower than 32 dots: eight at a time, the
    // colours 0 .. 7 and 8 .. 15 each picked by permutation.
    const __m256i lowColours = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(palette.colours));
    const __m256i highColours = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(palette.colours + 8));
    const __m256i bit3 = _mm256_set1_epi32(8);
    for (; i + 8 <= count; i += 8) {
        __m256i index = _mm256_cvtepu8_epi32(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(numbers + i)));
        __m256i colour = _mm256_blendv_epi8(_mm256_permutevar8x32_epi32(lowColours, index),
                                            _mm256_permutevar8x32_epi32(highColours, index),
                                            _mm256_cmpeq_epi32(_mm256_and_si256(index, bit3), bit3));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + i), colour);
    }
    lookUpPlain(numbers + i, count - i, palette, out + i);
}

bool hasAvx2() {
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2");
}

#endif

#if defined(__wasm_simd128__)

// --- in the browser ---

// Sixteen numbers' colours, four to a vector, as with AVX2: each byte of a
// colour looked up in its row of the split palette, the four bytes
// interleaved into colours. The browser's compiler checks every index of a
// plain lookup against the table and loads the colours one by one, which
// costs several times this.
[[gnu::always_inline]] inline void coloursOf(const v128_t channel[4], v128_t numbers, v128_t colours[4]) {
    v128_t index = wasm_v128_and(numbers, wasm_i8x16_splat(15));
    v128_t c0 = wasm_i8x16_swizzle(channel[0], index), c1 = wasm_i8x16_swizzle(channel[1], index);
    v128_t c2 = wasm_i8x16_swizzle(channel[2], index), c3 = wasm_i8x16_swizzle(channel[3], index);
    v128_t low01 = wasm_i8x16_shuffle(c0, c1, 0, 16, 1, 17, 2, 18, 3, 19, 4, 20, 5, 21, 6, 22, 7, 23);
    v128_t low23 = wasm_i8x16_shuffle(c2, c3, 0, 16, 1, 17, 2, 18, 3, 19, 4, 20, 5, 21, 6, 22, 7, 23);
    v128_t high01 = wasm_i8x16_shuffle(c0, c1, 8, 24, 9, 25, 10, 26, 11, 27, 12, 28, 13, 29, 14, 30, 15, 31);
    v128_t high23 = wasm_i8x16_shuffle(c2, c3, 8, 24, 9, 25, 10, 26, 11, 27, 12, 28, 13, 29, 14, 30, 15, 31);
    colours[0] = wasm_i16x8_shuffle(low01, low23, 0, 8, 1, 9, 2, 10, 3, 11);
    colours[1] = wasm_i16x8_shuffle(low01, low23, 4, 12, 5, 13, 6, 14, 7, 15);
    colours[2] = wasm_i16x8_shuffle(high01, high23, 0, 8, 1, 9, 2, 10, 3, 11);
    colours[3] = wasm_i16x8_shuffle(high01, high23, 4, 12, 5, 13, 6, 14, 7, 15);
}

void storeColours(const v128_t* colours, int vectors, uint32_t* out) {
    for (int k = 0; k < vectors; ++k) wasm_v128_store(out + 4 * k, colours[k]);
}

uint32_t* rowOf(uint8_t* out, int pitch, int row) { return reinterpret_cast<uint32_t*>(out + row * pitch); }

// Sixteen numbers at a time along each row. Changed areas are whole tiles
// wide, so eight numbers are often left at the end of a row, or make all
// of it: those of two rows go into one vector.
void lookUpRowsWasm(const uint8_t* numbers, int numbersPitch, int count, int rowCount, const PaletteBytes& palette,
                    uint8_t* out, int outPitch) {
    v128_t channel[4], colours[4];
    for (int c = 0; c < 4; ++c) channel[c] = wasm_v128_load(palette.channels[c]);
    int sixteens = count / 16 * 16, eights = count / 8 * 8;
    for (int row = 0; row < rowCount; ++row) {
        const uint8_t* from = numbers + row * numbersPitch;
        uint32_t* to = rowOf(out, outPitch, row);
        for (int i = 0; i < sixteens; i += 16) {
            coloursOf(channel, wasm_v128_load(from + i), colours);
            storeColours(colours, 4, to + i);
        }
        lookUpPlain(from + eights, count - eights, palette, to + eights);
    }
    if (eights == sixteens) return;
    const uint8_t* from = numbers + sixteens;
    int row = 0;
    for (; row + 2 <= rowCount; row += 2) {
        v128_t first = wasm_v128_load64_zero(from + row * numbersPitch);
        coloursOf(channel, wasm_v128_load64_lane(from + (row + 1) * numbersPitch, first, 1), colours);
        storeColours(colours, 2, rowOf(out, outPitch, row) + sixteens);
        storeColours(colours + 2, 2, rowOf(out, outPitch, row + 1) + sixteens);
    }
    if (row < rowCount) {
        coloursOf(channel, wasm_v128_load64_zero(from + row * numbersPitch), colours);
        storeColours(colours, 2, rowOf(out, outPitch, row) + sixteens);
    }
}

void lookUpWasm(const uint8_t* numbers, int count, const PaletteBytes& palette, uint32_t* out) {
    lookUpRowsWasm(numbers, 0, count, 1, palette, reinterpret_cast<uint8_t*>(out), 0);
}

#endif

// --- the choice ---

// Rows looked up one by one.
template <void (*lookUp)(const uint8_t*, int, const PaletteBytes&, uint32_t*)>
void lookUpRowsBy(const uint8_t* numbers, int numbersPitch, int count, int rowCount, const PaletteBytes& palette,
                  uint8_t* out, int outPitch) {
    for (int row = 0; row < rowCount; ++row)
        lookUp(numbers + row * numbersPitch, count, palette, reinterpret_cast<uint32_t*>(out + row * outPitch));
}

using TurnBand = void (*)(const uint8_t*, int, int, int, uint8_t*);
using LookUp = void (*)(const uint8_t*, int, const PaletteBytes&, uint32_t*);
using LookUpRows = void (*)(const uint8_t*, int, int, int, const PaletteBytes&, uint8_t*, int);
using Copy = void (*)(uint32_t*, const uint32_t*, int);

struct PageRowsWays {
    TurnBand turn = turnBandPlain;
    LookUp lookUp = lookUpPlain;
    LookUpRows lookUpRows = lookUpRowsBy<lookUpPlain>;
    Copy copy = copyPlain;
};

PageRowsWays waysFor(bool fastest) {
    PageRowsWays ways;
#if IRR_PAGE_ROWS_AVX2
    if (fastest && hasAvx2()) {
        ways.turn = turnBandAvx2;
        ways.lookUp = lookUpAvx2;
        ways.lookUpRows = lookUpRowsBy<lookUpAvx2>;
        ways.copy = copyAvx2;
    }
#endif
#if defined(__wasm_simd128__)
    // Every browser that runs the page has the vector instructions.
    if (fastest) {
        ways.lookUp = lookUpWasm;
        ways.lookUpRows = lookUpRowsWasm;
    }
#endif
    (void)fastest;
    return ways;
}

PageRowsWays pageRowsWays = waysFor(true);

}  // namespace

bool usePageRowsWay(bool fastest) {
    pageRowsWays = waysFor(fastest);
    return pageRowsWays.turn != turnBandPlain || pageRowsWays.lookUp != lookUpPlain;
}

void turnBandColumns(const uint8_t* page, int band, int first, int end, uint8_t* rows) {
    pageRowsWays.turn(page, band, first, end, rows);
}

void splitPalette(const uint32_t palette[16], PaletteBytes& bytes) {
    for (int i = 0; i < 16; ++i) {
        bytes.colours[i] = palette[i];
        for (int c = 0; c < 4; ++c) bytes.channels[c][i] = static_cast<uint8_t>(palette[i] >> (8 * c));
    }
}

void lookUpColours(const uint8_t* numbers, int count, const PaletteBytes& palette, uint32_t* out) {
    pageRowsWays.lookUp(numbers, count, palette, out);
}

void lookUpColourRows(const uint8_t* numbers, int numbersPitch, int count, int rowCount, const PaletteBytes& palette,
                      uint8_t* out, int outPitch) {
    pageRowsWays.lookUpRows(numbers, numbersPitch, count, rowCount, palette, out, outPitch);
}

void copyIntoWindow(uint32_t* to, const uint32_t* from, int count) { pageRowsWays.copy(to, from, count); }

// Runs shorter than streamedPixels count as having no whole lines, so
// they are stored plainly all along.
WholeLines wholeLinesOf(const uint32_t* to, int count) {
    if (count < streamedPixels) return WholeLines{0, 0};
    int head = static_cast<int>((64 - reinterpret_cast<uintptr_t>(to) % 64) % 64 / 4);
    return WholeLines{head, (count - head) / linePixels * linePixels};
}

bool pageRowsTakeAvx2() { return pageRowsWays.turn != turnBandPlain; }

void windowCopiesDone() {
#if defined(__SSE2__)
    _mm_sfence();
#endif
}
