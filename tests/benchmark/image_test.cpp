#include "benchmark/image.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

namespace {

std::string readFile(const std::string& path) {
    std::ifstream file(path.c_str());
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

TEST(WriteImage, WritesOnePixelPerLineAfterTheHeader) {
    uint8_t pixels[6] = {255, 0, 0, 0, 0, 255};
    Image image;
    image.width = 2;
    image.height = 1;
    image.data = pixels;
    const std::string path = testing::TempDir() + "write_image_2x1.ppm";
    writeImage(&image, path);
    image.data = nullptr;  // borrowed
    EXPECT_EQ(readFile(path), "P3\n2 1\n255\n255 0 0\n0 0 255\n");
}

TEST(WriteImage, AnImageWithoutPixelsGivesTheHeaderOnly) {
    struct Case {
        uint32_t width, height;
        const char* header;
    } const cases[] = {
        {0, 0, "P3\n0 0\n255\n"}, {0, 3, "P3\n0 3\n255\n"}, {4, 0, "P3\n4 0\n255\n"}};
    for (const Case& c : cases) {
        uint8_t pixel[3] = {1, 2, 3};
        Image image;
        image.width = c.width;
        image.height = c.height;
        image.data = pixel;
        const std::string path = testing::TempDir() + "write_image_empty.ppm";
        writeImage(&image, path);
        image.data = nullptr;
        EXPECT_EQ(readFile(path), c.header) << c.width << " x " << c.height;
    }
}

TEST(WriteImage, AFileThatCannotBeOpenedIsSkipped) {
    Image image;
    writeImage(&image, testing::TempDir() + "no-such-directory/image.ppm");
    EXPECT_EQ(readFile(testing::TempDir() + "no-such-directory/image.ppm"), "");
}

TEST(ImageRecord, StartsEmptyAndCopiesShareTheBuffer) {
    Image image;
    EXPECT_EQ(image.width, 0u);
    EXPECT_EQ(image.height, 0u);
    EXPECT_EQ(image.data, nullptr);
    image.data = new uint8_t[3];
    Image copy = image;
    EXPECT_EQ(copy.data, image.data);
    copy.data = nullptr;  // the original stays the owner
}

}  // namespace
