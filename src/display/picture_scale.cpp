#include "display/picture_scale.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>

#include "display/page_rows.h"
#include "display/pixel_mix.h"
#include "display/text_cells.h"

namespace {

constexpr int largestPictureLength = textPictureWidth;

// --- the axis ---

// Dots a window pixel shows: first, and first + 1 when blended. first
// never falls along the window, so two sweeps find each dot's pixels.
void findDotPixels(ScaleAxis& axis) {
    axis.dotStart.assign(axis.pictureLength, axis.windowLength);
    axis.dotEnd.assign(axis.pictureLength, 0);
    int i = 0;
    for (int d = 0; d < axis.pictureLength; ++d) {
        while (i < axis.windowLength && axis.first[i] + (axis.weight[i] ? 1 : 0) < d) ++i;
        axis.dotStart[d] = i;
    }
    i = axis.windowLength - 1;
    for (int d = axis.pictureLength - 1; d >= 0; --d) {
        while (i >= 0 && axis.first[i] > d) --i;
        axis.dotEnd[d] = i + 1;
    }
}

// The layout along the window: pixels go from dot to dot in order, and
// since the enlarged picture is never shorter than the window, no two
// pixels fall between the same two texels, so at most one blends a dot
// with the next.
void findSpans(ScaleAxis& axis) {
    axis.spans.assign(axis.pictureLength, ScaleAxis::Span{axis.windowLength, 0, 0});
    int next = 0;  // the first pixel not yet given to a dot
    for (int d = 0; d < axis.pictureLength; ++d) {
        ScaleAxis::Span& span = axis.spans[d];
        span.start = next;
        while (next < axis.windowLength && axis.first[next] == d && axis.weight[next] == 0) ++span.count, ++next;
        if (next < axis.windowLength && axis.first[next] == d) span.blend = axis.weight[next++];
    }
}

// Whether every cell of cellDots dots takes the same number of window
// pixels, each made from dots of its own cell in the same way.
void findCellPixels(ScaleAxis& axis, ScaleAxis::CellPixels& cells, int cellDots) {
    cells.cellDots = cellDots;
    cells.cellPixels = 0;
    long covered = static_cast<long>(axis.windowLength) * cellDots;
    if (axis.wholeFactor != 0 || axis.pictureLength % cellDots != 0 || covered % axis.pictureLength != 0) return;
    int pixels = static_cast<int>(covered / axis.pictureLength);
    for (int cell = 0; cell < axis.pictureLength / cellDots; ++cell)
        for (int k = 0; k < pixels; ++k) {
            int i = cell * pixels + k, dot = axis.first[i] - cell * cellDots, weight = axis.weight[i];
            if (dot != axis.first[k] || weight != axis.weight[k] || dot + (weight ? 1 : 0) >= cellDots) return;
        }
    cells.cellPixels = pixels;
}

// --- across: one window row from its dots ---

typedef uint32_t Longs4 __attribute__((vector_size(16)));
typedef uint64_t Quads2 __attribute__((vector_size(16)));
typedef uint32_t Longs8 __attribute__((vector_size(32)));

// Pixels x .. x + count - 1 of colour, in stores of eight that may run on
// past them, into pixels drawn next (rows have room for it at the end).
void fillBlock(uint32_t* out, int count, uint32_t colour) {
    Longs8 eight = Longs8{} + colour;
    for (int k = 0; k < count; k += 8) std::memcpy(out + k, &eight, sizeof eight);
}

uint32_t pixelFromDots(const ScaleAxis& across, const uint32_t* dots, int x) {
    const uint32_t* pair = dots + across.first[x];
    int weight = across.weight[x];
    return weight == 0 || pair[0] == pair[1] ? pair[0] : mixColours(pair[0], pair[1], weight);
}

// Four dots make factor vectors of four pixels: lane l of vector j shows
// dot (4j + l) / factor. Each vector is stored on its own, which keeps
// them all in registers.
inline void storeFour(uint32_t* out, Longs4 v) { std::memcpy(out, &v, sizeof v); }

template <int factor>
void repeatFour(Longs4 v, uint32_t* out);
template <>
void repeatFour<2>(Longs4 v, uint32_t* out) {
    storeFour(out, __builtin_shufflevector(v, v, 0, 0, 1, 1));
    storeFour(out + 4, __builtin_shufflevector(v, v, 2, 2, 3, 3));
}
template <>
void repeatFour<3>(Longs4 v, uint32_t* out) {
    storeFour(out, __builtin_shufflevector(v, v, 0, 0, 0, 1));
    storeFour(out + 4, __builtin_shufflevector(v, v, 1, 1, 2, 2));
    storeFour(out + 8, __builtin_shufflevector(v, v, 2, 3, 3, 3));
}
template <>
void repeatFour<4>(Longs4 v, uint32_t* out) {
    storeFour(out, __builtin_shufflevector(v, v, 0, 0, 0, 0));
    storeFour(out + 4, __builtin_shufflevector(v, v, 1, 1, 1, 1));
    storeFour(out + 8, __builtin_shufflevector(v, v, 2, 2, 2, 2));
    storeFour(out + 12, __builtin_shufflevector(v, v, 3, 3, 3, 3));
}

// Four dots at a time, and the last few one by one, so that nothing is
// read or written past the dots asked for.
template <int factor>
void repeatDots(const uint32_t* dots, int d0, int d1, uint32_t* out) {
    int d = d0;
    for (; d + 4 <= d1; d += 4) {
        Longs4 four;
        std::memcpy(&four, dots + d, sizeof four);
        repeatFour<factor>(four, out + d * factor);
    }
    for (; d < d1; ++d) {
        uint32_t colour = dots[d];
        for (int k = 0; k < factor; ++k) out[d * factor + k] = colour;
    }
}

// At a whole scale every dot is a block of factor pixels, nothing blended.
void repeatDots(const uint32_t* dots, int d0, int d1, int factor, uint32_t* out) {
    switch (factor) {
    case 1: std::memcpy(out + d0, dots + d0, static_cast<size_t>(d1 - d0) * 4); return;
    case 2: repeatDots<2>(dots, d0, d1, out); return;
    case 3: repeatDots<3>(dots, d0, d1, out); return;
    case 4: repeatDots<4>(dots, d0, d1, out); return;
    default:
        for (int d = d0; d < d1; ++d) fillBlock(out + d * factor, factor, dots[d]);
    }
}

// Where the window has at most two pixels for a dot (a text screen in a
// small window), nearly every pixel is a blend of its own: each is mixed
// from its two dots, four at a time, with no branch. A weight of 0, or two
// equal dots, give the dot itself exactly. The dot after the last may be
// read; it counts for nothing.
void blendEachPixel(const ScaleAxis& across, const uint32_t* dots, int x0, int x1, uint32_t* out) {
    const int* first = across.first.data();
    const uint16_t* weights = across.byteWeights.data();
    int x = x0;
    for (; x + 4 <= x1; x += 4) {
        uint64_t pair[4];
        for (int k = 0; k < 4; ++k) std::memcpy(&pair[k], dots + first[x + k], 8);
        Longs4 pairs01 = (Longs4)Quads2{pair[0], pair[1]}, pairs23 = (Longs4)Quads2{pair[2], pair[3]};
        Longs4 left = __builtin_shufflevector(pairs01, pairs23, 0, 2, 4, 6);
        Longs4 right = __builtin_shufflevector(pairs01, pairs23, 1, 3, 5, 7);
        Words8 takeLow, takeHigh;
        std::memcpy(&takeLow, weights + 4 * x, 16);
        std::memcpy(&takeHigh, weights + 4 * x + 8, 16);
        Bytes16 mixed = mixFour((Bytes16)left, (Bytes16)right, takeLow, takeHigh);
        std::memcpy(out + x, &mixed, 16);
    }
    for (; x < x1; ++x) out[x] = pixelFromDots(across, dots, x);
}

// Window pixels x0 .. x1 - 1 of a row; dots[d] is the colour of dot d.
// Dot by dot: a block of its colour, then the blend with the next dot
// where there is one and the two differ.
void widen(const ScaleAxis& across, const uint32_t* dots, int x0, int x1, uint32_t* out) {
    int factor = across.wholeFactor;
    if (factor > 0 && x0 % factor == 0 && x1 % factor == 0) {
        repeatDots(dots, x0 / factor, x1 / factor, factor, out);
        return;
    }
    if (across.windowLength <= 2 * across.pictureLength) {
        blendEachPixel(across, dots, x0, x1, out);
        return;
    }
    int x = x0;
    while (x < x1 && across.spans[across.first[x]].start != x) out[x] = pixelFromDots(across, dots, x), ++x;
    for (int d = x < x1 ? across.first[x] : 0; x < x1; ++d) {
        const ScaleAxis::Span& span = across.spans[d];
        if (span.start + span.count + (span.blend ? 1 : 0) > x1) break;
        uint32_t colour = dots[d];
        fillBlock(out + x, span.count, colour);
        x += span.count;
        if (span.blend) {
            uint32_t next = dots[d + 1];
            out[x++] = colour == next ? colour : mixColours(colour, next, span.blend);
        }
    }
    for (; x < x1; ++x) out[x] = pixelFromDots(across, dots, x);
}

// --- down: rows copied, widened or blended ---

// out = a and b mixed, weight of b out of 256, as mixColours does for each
// dot or pixel, four at a time, where they differ: vertical neighbours
// mostly agree (a wall, the sky, a blank line).
void mixDots(const uint32_t* a, const uint32_t* b, int weight, uint32_t* out, int count) {
    const Words8 take = Words8{} + static_cast<uint16_t>(weight);
    int i = 0;
    for (; i + 4 <= count; i += 4) {
        Bytes16 x, y;
        std::memcpy(&x, a + i, 16);
        std::memcpy(&y, b + i, 16);
        Quads2 apart = (Quads2)(x ^ y);
        if ((apart[0] | apart[1]) == 0) {
            std::memcpy(out + i, &x, 16);
            continue;
        }
        Bytes16 mixed = mixFour(x, y, take, take);
        std::memcpy(out + i, &mixed, 16);
    }
    for (; i < count; ++i) out[i] = a[i] == b[i] ? a[i] : mixColours(a[i], b[i], weight);
}

#if IRR_SCALE_AVX2
// The same, eight at a time, and each pixel mixed whether or not the two
// agree: a pixel mixed with itself is itself exactly, and text rows, whose
// neighbours differ here and there, are not to pay for guessing wrong.
__attribute__((target("avx2"))) void mixDotsAvx2(const uint32_t* a, const uint32_t* b, int weight, uint32_t* out,
                                                 int count) {
    const __m256i take = _mm256_set1_epi16(static_cast<short>(weight));
    const __m256i keep = _mm256_set1_epi16(static_cast<short>(256 - weight));
    int i = 0;
    for (; i + 8 <= count; i += 8) {
        __m256i x = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(a + i));
        __m256i y = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(b + i));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + i), mixEight(x, y, keep, take));
    }
    // The last few here too: a call into code built without AVX costs more
    // than they do.
    for (; i < count; ++i) out[i] = mixColours(a[i], b[i], weight);
}
#endif

// Vertical neighbours mixed into out, the fastest way the processor has;
// false, and out untouched, where the two rows agree all along. Such rows
// of the walk (the sky, the ground, walls that run on between their edges)
// are common enough to be looked for first.
bool mixRows(const uint32_t* a, const uint32_t* b, int weight, uint32_t* out, int count) {
    if (std::memcmp(a, b, static_cast<size_t>(count) * 4) == 0) return false;
#if IRR_SCALE_AVX2
    if (pageRowsTakeAvx2()) {
        mixDotsAvx2(a, b, weight, out, count);
        return true;
    }
#endif
    mixDots(a, b, weight, out, count);
    return true;
}

// The picture rows of one drawing, as dots in the window's colours: the
// two read last, and the last window row widened, in buffers that stay
// in the processor's nearest cache.
struct RowBuffers {
    int row[2] = {-1, -1};
    // One dot more than a row has, read but not counted by blendEachPixel.
    uint32_t dots[2][largestPictureLength + 1];
    uint32_t mixed[largestPictureLength + 1];
    int widenedRow = -1;  // the picture row widened unblended, -1 for a blend
    std::vector<uint32_t> widened;
    // Where widening costs more than blending: the two picture rows
    // widened last, and their blend.
    int wideRow[2] = {-1, -1};
    std::vector<uint32_t> wide[2], wideMixed;
    // The text rows read last, where the cells own their pixels.
    int textRow[2] = {-1, -1};
    TextRowLooks textLooks[2];
    CellCache cellCache;
};

struct RowJob {
    const ScaleAxis& across;
    int x0, x1, firstDot, dotCount;
    bool showCursor;
    const uint32_t* palette;
    RowBuffers& buffers;
    // The text screen's cells where they own their pixels, else nullptr.
    const ScaleAxis::CellPixels* cells;
    PictureRows& rows;
    // With cells: the cells x0 .. x1 - 1 fall in, and the log2 of their
    // dot rows (8 or 16), as a shift spares each row two divisions.
    int firstCell = 0, lastCell = 0, textRowShift = 0;
};

constexpr int rowSlack = 8;  // fillBlock's run-on

// Picture row's dots firstDot ..; rows come in order, so the older of the
// two kept gives way.
const uint32_t* dotsOf(RowJob& job, int row) {
    RowBuffers& b = job.buffers;
    for (int k = 0; k < 2; ++k)
        if (b.row[k] == row) return b.dots[k];
    int k = b.row[0] < b.row[1] ? 0 : 1;
    pictureRow(job.rows, row, job.firstDot, job.dotCount, job.showCursor, job.palette, b.dots[k]);
    b.row[k] = row;
    return b.dots[k];
}

// The current text screen's cells, where they own their pixels.
const ScaleAxis::CellPixels* ownPixelsOfCells(const ScaleAxis& across) {
    int cellDots = textCellDots();
    for (const ScaleAxis::CellPixels& cells : across.cells)
        if (cellDots > 0 && cells.cellDots == cellDots && cells.cellPixels > 0) return &cells;
    return nullptr;
}

// A text row's looks, where the cells own their pixels; rows come in
// order, so the older of the two kept gives way.
const TextRowLooks& textLooksOf(RowJob& job, int textRow) {
    RowBuffers& b = job.buffers;
    for (int k = 0; k < 2; ++k)
        if (b.textRow[k] == textRow) return b.textLooks[k];
    int k = b.textRow[0] < b.textRow[1] ? 0 : 1;
    textRowLooks(textRow, job.firstCell, job.lastCell, job.showCursor, b.textLooks[k]);
    b.textRow[k] = textRow;
    return b.textLooks[k];
}

// Picture row's looks, its text row's colours added to colours.
const uint16_t* rowLooks(RowJob& job, int row, unsigned& colours) {
    const TextRowLooks& text = textLooksOf(job, row >> job.textRowShift);
    colours |= text.colours;
    return text.looks[row & ((1 << job.textRowShift) - 1)];
}

// Picture row widened over x0 .. x1 - 1, kept with the one before it.
const uint32_t* widenedRow(RowJob& job, int row) {
    RowBuffers& b = job.buffers;
    for (int k = 0; k < 2; ++k)
        if (b.wideRow[k] == row) return b.wide[k].data();
    int k = b.wideRow[0] < b.wideRow[1] ? 0 : 1;
    b.wide[k].resize(static_cast<size_t>(job.across.windowLength + rowSlack));
    if (job.cells) {
        unsigned colours = 0;
        const uint16_t* looks = rowLooks(job, row, colours);
        makeMissingColours(b.cellCache, job.across, colours);
        widenCells(b.cellCache, looks, job.x0, job.x1, b.wide[k].data());
    } else {
        widen(job.across, dotsOf(job, row) - job.firstDot, job.x0, job.x1, b.wide[k].data());
    }
    b.wideRow[k] = row;
    return b.wide[k].data();
}

// Widening a row of dots costs about what blending three pixels a dot
// does, more where the dots blend with their neighbours along the row.
bool widenBeforeBlending(const ScaleAxis& across) {
    return across.wholeFactor == 0 && across.windowLength < 3 * across.pictureLength;
}

// Window row j, widened in a buffer. Where the window has many pixels for
// each dot, a blended row blends its few dots first and is widened after;
// where it has few (the text screen), each picture row is widened once and
// a row between two blends the two widened rows.
const uint32_t* windowRow(RowJob& job, const ScaleAxis& down, int j) {
    RowBuffers& b = job.buffers;
    int row = down.first[j], weight = down.weight[j];
    if (widenBeforeBlending(job.across)) {
        const uint32_t* upper = widenedRow(job, row);
        if (weight == 0) return upper;
        const uint32_t* lower = widenedRow(job, row + 1);
        b.wideMixed.resize(static_cast<size_t>(job.across.windowLength));
        bool mixed = mixRows(upper + job.x0, lower + job.x0, weight, b.wideMixed.data() + job.x0, job.x1 - job.x0);
        return mixed ? b.wideMixed.data() : upper;
    }
    const uint32_t* dots = dotsOf(job, row);
    if (weight != 0 && mixRows(dots, dotsOf(job, row + 1), weight, b.mixed, job.dotCount)) {
        dots = b.mixed;
        row = -1;
    } else if (b.widenedRow == row) {
        return b.widened.data();
    }
    b.widened.resize(static_cast<size_t>(job.across.windowLength + rowSlack));
    widen(job.across, dots - job.firstDot, job.x0, job.x1, b.widened.data());
    b.widenedRow = row;
    return b.widened.data();
}

// Window row j over x0 .. x1 - 1 of a text screen whose cells go straight
// into the window, out at the area's pixel 0 of the row.
void cellsRowIntoWindow(RowJob& job, const ScaleAxis& down, int j, uint32_t* out) {
    int row = down.first[j], weight = down.weight[j];
    unsigned colours = 0;
    const uint16_t* upper = rowLooks(job, row, colours);
    const uint16_t* lower = upper;
    if (weight != 0) {
        lower = rowLooks(job, row + 1, colours);
        // Rows of equal looks (blank ones, line graphics running down) are
        // their own blend.
        int first = job.firstCell, count = job.lastCell - job.firstCell + 1;
        if (std::memcmp(upper + first, lower + first, static_cast<size_t>(count) * 2) == 0) weight = 0;
    }
    makeMissingColours(job.buffers.cellCache, job.across, colours);
    cellsIntoWindow(job.buffers.cellCache, upper, lower, weight, job.x0, job.x1, out);
}

}  // namespace

// --- the rule ---

int enlargementFactor(int pictureLength, int windowLength) {
    return std::max(1, (windowLength + pictureLength - 1) / pictureLength);
}

void scaleAxis(ScaleAxis& axis, int pictureLength, int windowLength) {
    axis.pictureLength = pictureLength;
    axis.windowLength = windowLength;
    axis.first.assign(windowLength, 0);
    axis.weight.assign(windowLength, 0);
    int factor = enlargementFactor(pictureLength, windowLength);
    int enlarged = pictureLength * factor;
    for (int i = 0; i < windowLength; ++i) {
        // The window pixel's centre on the enlarged picture, in its texels.
        float u =
            (static_cast<float>(i) + 0.5f) * static_cast<float>(enlarged) / static_cast<float>(windowLength) - 0.5f;
        int texel = static_cast<int>(std::floor(u));
        float fraction = u - static_cast<float>(texel);
        int left = std::clamp(texel, 0, enlarged - 1), right = std::clamp(texel + 1, 0, enlarged - 1);
        int dotLeft = left / factor, dotRight = right / factor;
        axis.first[i] = dotLeft;
        axis.weight[i] = dotLeft == dotRight ? 0 : static_cast<int>(std::lround(fraction * 256.0f));
        if (axis.weight[i] == 256) {
            axis.first[i] = dotRight;
            axis.weight[i] = 0;
        }
    }
    axis.wholeFactor = enlarged == windowLength ? factor : 0;
    axis.byteWeights.resize(static_cast<size_t>(windowLength) * 4);
    for (int i = 0; i < windowLength; ++i)
        for (int k = 0; k < 4; ++k) axis.byteWeights[4 * i + k] = static_cast<uint16_t>(axis.weight[i]);
    findCellPixels(axis, axis.cells[0], 9);
    findCellPixels(axis, axis.cells[1], 18);
    findSpans(axis);
    findDotPixels(axis);
}

DotRect windowPixelsOf(const ScaleAxis& across, const ScaleAxis& down, const DotRect& dots) {
    if (dots.width <= 0 || dots.height <= 0) return DotRect{};
    int x0 = across.dotStart[dots.x], x1 = across.dotEnd[dots.x + dots.width - 1];
    int y0 = down.dotStart[dots.y], y1 = down.dotEnd[dots.y + dots.height - 1];
    if (x1 <= x0 || y1 <= y0) return DotRect{};
    return DotRect{x0, y0, x1 - x0, y1 - y0};
}

// --- drawing ---

// Each window row is widened from its picture row (or two blended) in a
// buffer and copied into the window in one sweep; the rows that repeat a
// picture row are copies of the one finished before them. Text cells of 8
// or 16 pixels go into the window straight from their cache instead.
void scalePictureBandInto(PictureRows& rows, const ScaleAxis& across, const ScaleAxis& down, const DotRect& rect,
                          bool showCursor, const uint32_t palette[16], uint8_t* band, int pitch) {
    if (rect.width <= 0 || rect.height <= 0) return;
    static RowBuffers buffers;
    int x0 = rect.x, x1 = rect.x + rect.width;
    int firstDot = across.first[x0];
    int lastDot = across.first[x1 - 1] + (across.weight[x1 - 1] ? 1 : 0);
    const ScaleAxis::CellPixels* cells = widenBeforeBlending(across) ? ownPixelsOfCells(across) : nullptr;
    if (cells) prepareCellCache(buffers.cellCache, across, *cells, palette);
    RowJob job{across, x0, x1, firstDot, lastDot - firstDot + 1, showCursor, palette, buffers, cells, rows};
    if (cells) {
        job.firstCell = x0 / cells->cellPixels;
        job.lastCell = (x1 - 1) / cells->cellPixels;
        job.textRowShift = std::countr_zero(static_cast<unsigned>(textCellRows()));
    }
    buffers.row[0] = buffers.row[1] = buffers.widenedRow = buffers.wideRow[0] = buffers.wideRow[1] = -1;
    buffers.textRow[0] = buffers.textRow[1] = -1;
    bool straight = cells && cellsGoStraight(cells->cellPixels);
    for (int j = rect.y; j < rect.y + rect.height; ++j) {
        auto* out = reinterpret_cast<uint32_t*>(band + static_cast<long>(j - rect.y) * pitch);
        if (straight)
            cellsRowIntoWindow(job, down, j, out);
        else
            copyIntoWindow(out + x0, windowRow(job, down, j) + x0, x1 - x0);
    }
    windowCopiesDone();
}

void scalePictureInto(PictureRows& rows, const ScaleAxis& across, const ScaleAxis& down, const DotRect& rect,
                      bool showCursor, const uint32_t palette[16], uint8_t* area, int pitch) {
    if (rect.width <= 0 || rect.height <= 0) return;
    scalePictureBandInto(rows, across, down, rect, showCursor, palette, area + static_cast<long>(rect.y) * pitch,
                         pitch);
}
