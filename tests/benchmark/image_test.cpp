/*
 * Tests writeImage, which writes an image as an ASCII PPM. The file is a P3 header with width,
 * height and maximum 255, then one line of three decimal channel values per pixel. The images here
 * borrow stack arrays and clear their data pointer before going out of scope. An unopenable path
 * must leave the folder as it was.
 */
#include "benchmark/image.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/program_run.h"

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
    // Row-major order: the red pixel comes first, then the blue one.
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
        // A zero width or height writes no pixel line, even though data points at a pixel.
        image.data = pixel;
        const std::string path = testing::TempDir() + "write_image_empty.ppm";
        writeImage(&image, path);
        image.data = nullptr;
        EXPECT_EQ(readFile(path), c.header) << c.width << " x " << c.height;
    }
}

// Every entry below `folder`, relative to it, each folder with a final "/".
std::vector<std::string> entries_below(const std::string& folder) {
    std::vector<std::string> entries;
    // The order of recursive iteration is unspecified, so the list is sorted before it is
    // compared.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
        std::string name = std::filesystem::relative(entry.path(), folder).string();
        if (entry.is_directory()) name += "/";
        entries.push_back(name);
    }
    std::sort(entries.begin(), entries.end());
    return entries;
}

// A path in a missing folder and a path that is a folder: nothing is created
// and the folder stays a folder.
TEST(WriteImage, APathThatCannotBeOpenedIsLeftAsItWas) {
    ScratchFolder folder;
    std::filesystem::create_directory(folder.file("pictures"));
    // The snapshot holds only the empty pictures folder, which both writes must leave alone.
    const std::vector<std::string> before = entries_below(folder.path());
    ASSERT_EQ(before, std::vector<std::string>{"pictures/"});
    uint8_t pixel[3] = {1, 2, 3};
    Image image;
    image.width = 1;
    image.height = 1;
    image.data = pixel;
    // The test expects neither a file in a missing folder nor a file over an existing folder to be
    // opened, so no entry is added or removed.
    for (const char* name : {"missing/image.ppm", "pictures"}) {
        writeImage(&image, folder.file(name));
        EXPECT_EQ(entries_below(folder.path()), before) << name;
    }
    image.data = nullptr;
}

}  // namespace
