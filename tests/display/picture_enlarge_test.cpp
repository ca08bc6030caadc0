// Enlarged pictures: every dot a whole square block of its own colour.
#include <gtest/gtest.h>

#include <random>

#include "display/picture_enlarge.h"

namespace {

Picture randomPicture(int width, int height, unsigned seed) {
    std::mt19937 random(seed);
    Picture picture;
    picture.width = width;
    picture.height = height;
    for (int i = 0; i < width * height; ++i) picture.pixels.push_back(random() & 0xFFFFFFu);
    return picture;
}

TEST(PictureEnlarge, EveryDotBecomesASquareBlockOfItsColour) {
    struct Size {
        int width, height, factor;
    };
    for (Size size : {Size{320, 200, 3}, Size{720, 400, 2}, Size{7, 5, 1}, Size{3, 2, 16}}) {
        SCOPED_TRACE(size.factor);
        Picture small = randomPicture(size.width, size.height, static_cast<unsigned>(size.factor));
        Picture large = enlargedPicture(small, size.factor);
        ASSERT_EQ(large.width, size.width * size.factor);
        ASSERT_EQ(large.height, size.height * size.factor);
        ASSERT_EQ(large.pixels.size(), static_cast<size_t>(large.width) * large.height);
        long wrong = 0;
        for (int y = 0; y < large.height; ++y)
            for (int x = 0; x < large.width; ++x)
                wrong += large.pixels[static_cast<size_t>(y) * large.width + x] !=
                         small.pixels[static_cast<size_t>(y / size.factor) * small.width + x / size.factor];
        EXPECT_EQ(wrong, 0);
    }
}

}  // namespace
