#include "display/picture_enlarge.h"

#include <algorithm>

Picture enlargedPicture(const Picture& picture, int factor) {
    Picture large;
    large.width = picture.width * factor;
    large.height = picture.height * factor;
    large.pixels.resize(static_cast<size_t>(large.width) * large.height);
    for (int y = 0; y < picture.height; ++y) {
        uint32_t* row = &large.pixels[static_cast<size_t>(y) * factor * large.width];
        const uint32_t* from = &picture.pixels[static_cast<size_t>(y) * picture.width];
        for (int x = 0; x < picture.width; ++x) std::fill_n(row + x * factor, factor, from[x]);
        // The row's copies below it.
        for (int copy = 1; copy < factor; ++copy) std::copy_n(row, large.width, row + copy * large.width);
    }
    return large;
}
