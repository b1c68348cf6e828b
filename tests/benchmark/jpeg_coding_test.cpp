/*
 * Tests the JPEG coding helpers: jpegDecompress and jpegCompress on Image buffers, and the jpegmem
 * source and destination managers that connect libjpeg to memory. Stream lends a byte array to an
 * Image as compressed input, decode runs a decompression while capturing what libjpeg prints to
 * stderr, and pattern and greyscaleStream build inputs. The checks cover the embedded photograph's
 * marker layout, truncated and foreign streams, an oversized frame, buffers too small for the
 * output, and how the managers feed end markers and count written bytes.
 */
#include "benchmark/jpeg_coding.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "benchmark/embedded_inputs.h"
#include "benchmark/photograph.h"

namespace {

// The warning libjpeg prints when the source runs dry and end markers are substituted.
const char kEndOfData[] = "Premature end of JPEG file\n";

// Reads two bytes big-endian, as JPEG markers and segment lengths are stored.
unsigned be16(const uint8_t* p) { return (p[0] << 8) | p[1]; }

// An image that borrows `bytes` as its stream.
struct Stream {
    Image image;
    Stream(const uint8_t* bytes, uint32_t size) {
        image.data = const_cast<uint8_t*>(bytes);
        image.size = size;
    }
    // Clears the borrowed pointer so the Image does not hold the caller's array when it ends.
    ~Stream() { image.data = nullptr; }
};

// Decodes `size` bytes of a stream; returns what libjpeg printed.
std::string decode(const uint8_t* bytes, uint32_t size, Image* output) {
    Stream stream(bytes, size);
    testing::internal::CaptureStderr();
    jpegDecompress(&stream.image, output);
    return testing::internal::GetCapturedStderr();
}

// RGB pixels with edges and gradients, so that they code like a picture.
Image pattern(uint32_t width, uint32_t height) {
    Image image;
    image.width = width;
    image.height = height;
    image.data = new uint8_t[3 * width * height];
    for (uint32_t y = 0; y < height; ++y)
        for (uint32_t x = 0; x < width; ++x) {
            uint8_t* p = image.data + 3 * (y * width + x);
            p[0] = static_cast<uint8_t>(x * 5);
            p[1] = static_cast<uint8_t>((x ^ y) * 37);
            // The right half gets 120 more blue, an edge down the middle; x XOR y gives red-free
            // texture in green.
            p[2] = static_cast<uint8_t>(y * 7 + (x > width / 2 ? 120 : 0));
        }
    return image;
}

// The length of a stream at the start of `buffer`: up to its EOI marker.
size_t streamLength(const std::vector<uint8_t>& buffer) {
    // In entropy-coded data a 0xFF byte is followed by a stuffed 0x00, so the first FF D9 pair is
    // the EOI marker. A return of 0 means no marker was found.
    for (size_t i = 0; i + 1 < buffer.size(); ++i)
        if (buffer[i] == 0xFF && buffer[i + 1] == 0xD9) return i + 2;
    return 0;
}

// A greyscale stream made directly with libjpeg.
std::vector<uint8_t> greyscaleStream(uint32_t width, uint32_t height, uint8_t value) {
    // 64 KiB is enough for the small streams built here. The vector is cut to the manager's
    // written count after finishing.
    std::vector<uint8_t> out(65536);
    std::vector<uint8_t> row(width, value);
    jpeg_compress_struct cinfo;
    jpeg_error_mgr jerr;
    cinfo.err = jpeg_std_error(&jerr);
    jpeg_CreateCompress(&cinfo, 62, sizeof cinfo);
    jpegmem::jpeg_mem_dest(&cinfo, static_cast<uint32_t>(out.size()), out.data());
    cinfo.image_width = width;
    cinfo.image_height = height;
    cinfo.input_components = 1;
    cinfo.in_color_space = JCS_GRAYSCALE;
    jpeg_set_defaults(&cinfo);
    // Quality 100 lets a flat grey decode back to exactly its value, as
    // AGreyscaleStreamComesOutAsRgb relies on.
    jpeg_set_quality(&cinfo, 100, TRUE);
    jpeg_start_compress(&cinfo, TRUE);
    while (cinfo.next_scanline < height) {
        JSAMPROW r = row.data();
        jpeg_write_scanlines(&cinfo, &r, 1);
    }
    jpeg_finish_compress(&cinfo);
    out.resize(reinterpret_cast<jpegmem::mem_destination_mgr*>(cinfo.dest)->written);
    jpeg_destroy_compress(&cinfo);
    return out;
}

TEST(Photograph, HasTheFileFormOfABaseline420Jfif) {
    ASSERT_EQ(g_jpegDataLength, 134596u);
    const uint8_t* d = g_jpegData;
    EXPECT_EQ(be16(d), 0xFFD8u);
    EXPECT_EQ(be16(d + g_jpegDataLength - 2), 0xFFD9u);

    std::vector<unsigned> markers;
    size_t p = 2;
    // Walks segments from just after SOI. Each starts with FF, a marker byte and a two-byte length
    // that counts itself but not the marker, so the next segment is 2 + length further on.
    while (p + 4 <= g_jpegDataLength && d[p] == 0xFF) {
        const unsigned marker = d[p + 1];
        const uint8_t* s = d + p + 4;  // the segment's content
        const unsigned length = be16(d + p + 2);
        markers.push_back(marker);
        if (marker == 0xE0) {
            EXPECT_EQ(std::memcmp(s, "JFIF\0\1\1\1\0\xB4\0\xB4\0\0", 14), 0)
                << "JFIF 1.01, 180 dpi";
        } else if (marker == 0xE1) {
            ASSERT_EQ(std::memcmp(s, "Exif\0\0II*\0", 10), 0);
            const uint8_t* tiff = s + 6;
            // A little-endian TIFF header: bytes 4 and 5 give IFD0's offset. After its two-byte
            // count and its 12-byte entries come four bytes of next-directory offset, which are
            // zero when there is no further directory.
            const uint32_t ifd0 = tiff[4] | tiff[5] << 8;
            const unsigned entries = tiff[ifd0] | tiff[ifd0 + 1] << 8;
            const uint8_t* next = tiff + ifd0 + 2 + 12 * entries;
            EXPECT_EQ(next[0] | next[1] | next[2] | next[3], 0) << "no thumbnail directory";
        } else if (marker == 0xDB) {
            // 67 = 2 length bytes + 1 precision-and-id byte + 64 eight-bit entries, so each
            // segment holds one table. markers.size() is 4 at the first DQT, counting it and the
            // three APP segments before it.
            EXPECT_EQ(length, 67u);
            EXPECT_EQ(s[0], markers.size() == 4 ? 0 : 1) << "8-bit table 0, then table 1";
        } else if (marker == 0xC0) {
            const uint8_t frame[] = {8, 0x02, 0x58, 0x03, 0x20, 3,    1, 0x22,
                                     0, 2,    0x11, 1,    3,    0x11, 1};
            EXPECT_EQ(length, 2 + sizeof frame);
            EXPECT_EQ(std::memcmp(s, frame, sizeof frame), 0) << "800 x 600, 4:2:0";
        } else if (marker == 0xC4) {
            unsigned codes = 0;
            for (int i = 1; i <= 16; ++i) codes += s[i];
            // The 16 count bytes add up to the number of codes. A non-zero high nibble in the
            // class byte marks an AC table with 162 codes; otherwise it is a DC table with 12.
            EXPECT_EQ(codes, (s[0] >> 4) ? 162u : 12u);
        } else if (marker == 0xDA) {
            const uint8_t scan[] = {3, 1, 0x00, 2, 0x11, 3, 0x11, 0, 63, 0};
            EXPECT_EQ(std::memcmp(s, scan, sizeof scan), 0);
            // The bytes after the SOS segment, up to but not including the final two-byte EOI, are
            // the entropy-coded data. The walk stops here because those bytes are not segments.
            EXPECT_EQ(g_jpegDataLength - (p + 2 + length) - 2, 133314u) << "entropy-coded bytes";
            break;
        }
        p += 2 + length;
    }
    const std::vector<unsigned> form = {0xE0, 0xED, 0xE1, 0xDB, 0xDB, 0xC0,
                                        0xC4, 0xC4, 0xC4, 0xC4, 0xDA};
    EXPECT_EQ(markers, form);
}

TEST(JpegDecompress, ThePhotographGives800By600RgbWithoutAWarning) {
    Image output;
    // Preset to 77 so the check below can see that decoding does not write size.
    output.size = 77;
    EXPECT_EQ(decode(g_jpegData, g_jpegDataLength, &output), "");
    EXPECT_EQ(output.width, 800u);
    EXPECT_EQ(output.height, 600u);
    EXPECT_EQ(output.size, 77u) << "the size field is left alone";
    EXPECT_NE(output.data, nullptr);
}

TEST(JpegDecompress, AStreamCutShortWarnsOnceAndStillGivesTheImage) {
    // Half the stream, all but the EOI, and a 2000-byte prefix all still give the full 800 x 600
    // size, with one warning.
    const uint32_t cuts[] = {g_jpegDataLength / 2, g_jpegDataLength - 2, 2000};
    for (uint32_t size : cuts) {
        Image output;
        EXPECT_EQ(decode(g_jpegData, size, &output), kEndOfData) << size;
        EXPECT_EQ(output.width, 800u);
        EXPECT_EQ(output.height, 600u);
    }
}

TEST(JpegDecompress, AnEmptyOrForeignStreamEndsTheProcessWithLibjpegsMessage) {
    static const uint8_t text[] = "not a picture at all";
    // An empty source gets end markers substituted, so libjpeg's first two bytes are FF D9 instead
    // of SOI. libjpeg's error then ends the process with code 1.
    EXPECT_EXIT(
        {
            Image output;
            Stream stream(nullptr, 0);
            jpegDecompress(&stream.image, &output);
        },
        testing::ExitedWithCode(1), "Not a JPEG file: starts with 0xff 0xd9");
    EXPECT_EXIT(
        {
            Image output;
            Stream stream(text, sizeof text);
            jpegDecompress(&stream.image, &output);
        },
        testing::ExitedWithCode(1), "Not a JPEG file");
}

// Four threads that meet a foreign stream at the same moment: libjpeg's
// message once, and the process ends once.
void decodeForeignStreamOnFourThreads() {
    static const uint8_t text[] = "not a picture at all";
    // A spin barrier: each thread decrements the counter and waits until all four have, so the
    // four decodes begin together.
    std::atomic<int> waiting{4};
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&waiting] {
            --waiting;
            while (waiting.load() > 0) {
            }
            Image output;
            Stream stream(text, sizeof text);
            jpegDecompress(&stream.image, &output);
        });
    }
    for (std::thread& thread : threads) thread.join();
}

TEST(JpegDecompressDeathTest, FourThreadsFailingTogetherPrintOneLineAndEndOnce) {
    for (int round = 0; round < 20; ++round) {
        // The anchored pattern demands exactly one line on stderr. Twenty rounds give a race
        // between the threads more chances to show.
        EXPECT_EXIT(decodeForeignStreamOnFourThreads(), testing::ExitedWithCode(1),
                    "^Not a JPEG file: starts with 0x6e 0x6f\n$")
            << "round " << round;
    }
}

TEST(JpegDecompress, AGreyscaleStreamComesOutAsRgb) {
    const std::vector<uint8_t> grey = greyscaleStream(16, 8, 100);
    Image output;
    EXPECT_EQ(decode(grey.data(), static_cast<uint32_t>(grey.size()), &output), "");
    ASSERT_EQ(output.width, 16u);
    ASSERT_EQ(output.height, 8u);
    for (int i = 0; i < 16 * 8 * 3; ++i) {
        // Grey is expanded to equal red, green and blue bytes.
        ASSERT_EQ(output.data[i], 100) << i;
    }
}

TEST(JpegDecompress, PixelsBeyondA32BitByteCountAreRefused) {
    std::vector<uint8_t> stream = greyscaleStream(8, 8, 50);
    size_t p = 2;
    while (stream[p + 1] != 0xC0) p += 2 + be16(&stream[p + 2]);
    const uint8_t size[4] = {30000 >> 8, 30000 & 255, 65000 >> 8, 65000 & 255};
    // p + 5 is the frame's two-byte height and p + 7 its width, after the marker, length and
    // precision bytes. 65000 x 30000 x 3 exceeds 2^32.
    std::memcpy(&stream[p + 5], size, 4);  // 65000 x 30000: 5.85e9 bytes of RGB

    Image output;
    Stream input(stream.data(), static_cast<uint32_t>(stream.size()));
    // Refused before any pixel buffer is made: width and height stay zero and data stays null.
    EXPECT_FALSE(jpegDecompress(&input.image, &output));
    EXPECT_EQ(output.width, 0u);
    EXPECT_EQ(output.height, 0u);
    EXPECT_EQ(output.data, nullptr);
}

TEST(MemorySource, HandsOverTheWholeStreamThenEndMarkers) {
    static const uint8_t bytes[10] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    jpeg_decompress_struct cinfo;
    jpeg_error_mgr jerr;
    cinfo.err = jpeg_std_error(&jerr);
    jpeg_CreateDecompress(&cinfo, 62, sizeof cinfo);
    jpegmem::jpeg_mem_src(&cinfo, sizeof bytes, bytes);
    jpeg_source_mgr* src = cinfo.src;
    src->init_source(&cinfo);
    // init_source supplies no bytes; the first fill supplies them.
    EXPECT_EQ(src->bytes_in_buffer, 0u);

    testing::internal::CaptureStderr();
    EXPECT_TRUE(src->fill_input_buffer(&cinfo));
    EXPECT_EQ(src->next_input_byte, bytes);
    EXPECT_EQ(src->bytes_in_buffer, 10u);
    // Once the stream is used up, each further fill supplies a two-byte EOI and counts a warning.
    // libjpeg's default handler prints only the first warning, so stderr holds one line while
    // num_warnings reaches 2.
    for (int i = 0; i < 2; ++i) {
        EXPECT_TRUE(src->fill_input_buffer(&cinfo));
        ASSERT_EQ(src->bytes_in_buffer, 2u);
        EXPECT_EQ(be16(src->next_input_byte), 0xFFD9u);
    }
    EXPECT_EQ(testing::internal::GetCapturedStderr(), kEndOfData);
    EXPECT_EQ(jerr.num_warnings, 2);

    // A second install on the same object reuses the record and starts over.
    jpegmem::jpeg_mem_src(&cinfo, 4, bytes + 6);
    EXPECT_EQ(cinfo.src, src);
    EXPECT_TRUE(src->fill_input_buffer(&cinfo));
    EXPECT_EQ(src->next_input_byte, bytes + 6);
    EXPECT_EQ(src->bytes_in_buffer, 4u);
    jpeg_destroy_decompress(&cinfo);
}

TEST(MemorySource, SkippingPastTheEndUsesUpEndMarkersAndWarnsOnce) {
    static const uint8_t bytes[10] = {};
    jpeg_decompress_struct cinfo;
    jpeg_error_mgr jerr;
    cinfo.err = jpeg_std_error(&jerr);
    jpeg_CreateDecompress(&cinfo, 62, sizeof cinfo);
    jpegmem::jpeg_mem_src(&cinfo, sizeof bytes, bytes);
    cinfo.src->init_source(&cinfo);

    testing::internal::CaptureStderr();
    cinfo.src->skip_input_data(&cinfo, 0);
    // Skips of 0 and of a negative count change nothing, so the buffer stays empty.
    cinfo.src->skip_input_data(&cinfo, -5);
    EXPECT_EQ(cinfo.src->bytes_in_buffer, 0u) << "nothing to skip";
    // 20 bytes: the 10 of the stream, then five two-byte end markers.
    cinfo.src->skip_input_data(&cinfo, 20);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), kEndOfData);
    // Each of the five substituted markers counts a warning, but only the first is printed.
    EXPECT_EQ(jerr.num_warnings, 5);
    EXPECT_EQ(cinfo.src->bytes_in_buffer, 0u);
    jpeg_destroy_decompress(&cinfo);
}

TEST(JpegCompress, ThePhotographFitsInOneMebibyteAndTheOutputKeepsItsFields) {
    Image photograph;
    decodePhotograph(&photograph);
    Image output;
    output.data = new uint8_t[1048576];
    output.size = 1048576;
    uint8_t* buffer = output.data;

    testing::internal::CaptureStderr();
    EXPECT_TRUE(jpegCompress(&photograph, &output));
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    // jpegCompress leaves width and height at zero and size and data as given, so the stream's
    // length is not reported. The decoder below is given the whole buffer and stops at the EOI.
    EXPECT_EQ(output.width, 0u);
    EXPECT_EQ(output.height, 0u);
    EXPECT_EQ(output.size, 1048576u);
    EXPECT_EQ(output.data, buffer);

    // The stream at the start of the buffer gives the pixels back, nearly.
    Image again;
    EXPECT_EQ(decode(output.data, output.size, &again), "");
    ASSERT_EQ(again.width, 800u);
    ASSERT_EQ(again.height, 600u);
    long difference = 0;
    // 1440000 = 800 x 600 x 3 channel bytes, so a total absolute difference below that count means
    // an average below one.
    for (uint32_t i = 0; i < 1440000; ++i)
        difference += std::abs(again.data[i] - photograph.data[i]);
    EXPECT_LT(difference, 1440000) << "on average below one step a byte";
}

TEST(JpegCompress, ABufferTooSmallAnswersFalseAndIsNotOverrun) {
    Image image = pattern(48, 32);
    std::vector<uint8_t> roomy(65536, 0);
    Image output;
    output.data = roomy.data();
    output.size = static_cast<uint32_t>(roomy.size());
    ASSERT_TRUE(jpegCompress(&image, &output));
    output.data = nullptr;
    // The reference stream's length, found at its EOI, sets the sizes tried below.
    const size_t length = streamLength(roomy);
    ASSERT_GT(length, 1000u);

    struct Case {
        size_t size;
        bool fits;
    } const cases[] = {{0, false},     {1, false},          {300, false},
                       {622, false},   {length / 2, false}, {length - 1, false},
                       {length, true}, {length + 1, true}};
    for (const Case& c : cases) {
        const size_t guard = 64;
        // 64 guard bytes of 0xA5 past the allowed size catch any write beyond it.
        std::vector<uint8_t> buffer(c.size + guard, 0xA5);
        Image out;
        out.data = buffer.data();
        out.size = static_cast<uint32_t>(c.size);
        testing::internal::CaptureStderr();
        // Up to one byte short, the call answers false without a libjpeg message. From length
        // upward the stream fits.
        EXPECT_EQ(jpegCompress(&image, &out), c.fits) << c.size;
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "") << c.size;
        out.data = nullptr;
        for (size_t i = c.size; i < buffer.size(); ++i) {
            ASSERT_EQ(buffer[i], 0xA5) << c.size;
        }
        if (c.fits) {
            // A stream that fits is byte for byte the one made in the roomy buffer.
            EXPECT_EQ(std::memcmp(buffer.data(), roomy.data(), length), 0);
        }
    }
}

TEST(MemoryDestination, WritesIntoTheBufferAndCountsWhatItWrote) {
    Image image = pattern(16, 16);
    std::vector<uint8_t> buffer(65536);
    jpeg_compress_struct cinfo;
    jpeg_error_mgr jerr;
    cinfo.err = jpeg_std_error(&jerr);
    jpeg_CreateCompress(&cinfo, 62, sizeof cinfo);
    jpegmem::jpeg_mem_dest(&cinfo, 10, buffer.data());
    jpeg_destination_mgr* dest = cinfo.dest;
    // Installing again on the same object reuses the manager record and replaces only the buffer
    // and its size.
    jpegmem::jpeg_mem_dest(&cinfo, static_cast<uint32_t>(buffer.size()), buffer.data());
    EXPECT_EQ(cinfo.dest, dest) << "the record is reused";

    cinfo.image_width = 16;
    cinfo.image_height = 16;
    cinfo.input_components = 3;
    cinfo.in_color_space = JCS_RGB;
    jpeg_set_defaults(&cinfo);
    jpeg_start_compress(&cinfo, TRUE);
    // The SOI lands in the caller's buffer as soon as compression starts, with no copy at the end.
    EXPECT_EQ(be16(buffer.data()), 0xFFD8u) << "straight into the buffer";
    while (cinfo.next_scanline < 16) {
        // Rows are 48 bytes apart: 16 pixels x 3 channels.
        JSAMPROW row = image.data + 48 * cinfo.next_scanline;
        jpeg_write_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_compress(&cinfo);
    // written counts the stream exactly, up to and including its EOI.
    EXPECT_EQ(reinterpret_cast<jpegmem::mem_destination_mgr*>(dest)->written, streamLength(buffer));
    jpeg_destroy_compress(&cinfo);
}

}  // namespace
