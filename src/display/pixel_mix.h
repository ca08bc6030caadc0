// Pixels mixed a vector at a time for the window's scaling, each exactly
// as mixColours mixes one, so that every way of drawing gives the same
// picture.
#pragma once
#include <cstdint>

#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#define IRR_SCALE_AVX2 1
#endif

typedef uint8_t Bytes16 __attribute__((vector_size(16)));
typedef uint16_t Words8 __attribute__((vector_size(16)));

// Four pixels of x and y mixed, byte by byte: the weights of y for pixels
// 0 and 1 in takeLow, 2 and 3 in takeHigh, each once for every byte.
[[gnu::always_inline]] inline Bytes16 mixFour(Bytes16 x, Bytes16 y, Words8 takeLow, Words8 takeHigh) {
    const Bytes16 zero = {};
    const Words8 whole = Words8{} + 256;
    Words8 xLow = (Words8)__builtin_shufflevector(x, zero, 0, 16, 1, 17, 2, 18, 3, 19, 4, 20, 5, 21, 6, 22, 7, 23);
    Words8 xHigh =
        (Words8)__builtin_shufflevector(x, zero, 8, 24, 9, 25, 10, 26, 11, 27, 12, 28, 13, 29, 14, 30, 15, 31);
    Words8 yLow = (Words8)__builtin_shufflevector(y, zero, 0, 16, 1, 17, 2, 18, 3, 19, 4, 20, 5, 21, 6, 22, 7, 23);
    Words8 yHigh =
        (Words8)__builtin_shufflevector(y, zero, 8, 24, 9, 25, 10, 26, 11, 27, 12, 28, 13, 29, 14, 30, 15, 31);
    Bytes16 low = (Bytes16)((xLow * (whole - takeLow) + yLow * takeLow) >> 8);
    Bytes16 high = (Bytes16)((xHigh * (whole - takeHigh) + yHigh * takeHigh) >> 8);
    return __builtin_shufflevector(low, high, 0, 2, 4, 6, 8, 10, 12, 14, 16, 18, 20, 22, 24, 26, 28, 30);
}

#if IRR_SCALE_AVX2
// Eight pixels of x and y mixed, keep = 256 - take in every 16-bit lane.
[[gnu::always_inline]] __attribute__((target("avx2"))) inline __m256i mixEight(__m256i x, __m256i y, __m256i keep,
                                                                               __m256i take) {
    const __m256i zero = _mm256_setzero_si256();
    // At most 255 * 256 a byte: the sums stay within 16 bits.
    __m256i low = _mm256_add_epi16(_mm256_mullo_epi16(_mm256_unpacklo_epi8(x, zero), keep),
                                   _mm256_mullo_epi16(_mm256_unpacklo_epi8(y, zero), take));
    __m256i high = _mm256_add_epi16(_mm256_mullo_epi16(_mm256_unpackhi_epi8(x, zero), keep),
                                    _mm256_mullo_epi16(_mm256_unpackhi_epi8(y, zero), take));
    return _mm256_packus_epi16(_mm256_srli_epi16(low, 8), _mm256_srli_epi16(high, 8));
}
#endif
