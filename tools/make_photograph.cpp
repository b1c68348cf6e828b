// Renders an 800 x 600 lake-and-mountain scene from integer noise (fixed seed) and writes it, with
// JFIF, IPTC and Exif segments of our own, as benchmark/data/photograph.jpg.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "benchmark/jpeg_coding.h"

namespace {

const int kWidth = 800;
const int kHeight = 600;
const int kQuality = 92;
const int kDetail = 158;  // strength of the grass texture
const uint32_t kSeed = 20240917u;
// The file's length, and the entropy-coded part the grain is tuned to.
const uint32_t kFileLength = 134596;
const uint32_t kEntropyLength = 133314;

typedef std::vector<uint8_t> Bytes;

// ---- integer noise ----------------------------------------------------------

uint32_t hash(int32_t x, int32_t y, uint32_t seed) {
    uint32_t h = seed * 0x9E3779B1u;
    h ^= static_cast<uint32_t>(x) * 0x85EBCA77u;
    h = (h << 13) | (h >> 19);
    h ^= static_cast<uint32_t>(y) * 0xC2B2AE3Du;
    h ^= h >> 15;
    h *= 0x2C1B3C6Du;
    h ^= h >> 12;
    h *= 0x297A2D39u;
    h ^= h >> 15;
    return h;
}

int floorDiv(int a, int b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }

// Smooth value noise on a grid of `cell` pixels: 0 to 65280.
int noise(int x, int y, int cell, uint32_t seed) {
    const int cx = floorDiv(x, cell);
    const int cy = floorDiv(y, cell);
    int fx = ((x - cx * cell) << 8) / cell;
    int fy = ((y - cy * cell) << 8) / cell;
    fx = fx * fx * (768 - 2 * fx) >> 16;  // 3t^2 - 2t^3 on 0..256
    fy = fy * fy * (768 - 2 * fy) >> 16;
    const int v00 = hash(cx, cy, seed) & 255;
    const int v10 = hash(cx + 1, cy, seed) & 255;
    const int v01 = hash(cx, cy + 1, seed) & 255;
    const int v11 = hash(cx + 1, cy + 1, seed) & 255;
    const int top = v00 * 256 + (v10 - v00) * fx;
    const int bottom = v01 * 256 + (v11 - v01) * fx;
    return top + ((bottom - top) * fy >> 8);
}

// Fractal noise: octaves from `cell` down, each half the size and weight: 0 to 65280.
int fractal(int x, int y, int cell, int octaves, uint32_t seed) {
    int sum = 0;
    int weight = 0;
    int amplitude = 256;
    for (int o = 0; o < octaves && cell >= 1; ++o) {
        sum += (noise(x, y, cell, seed + 977u * o) >> 8) * amplitude;
        weight += amplitude;
        amplitude = amplitude * 5 / 9;
        cell /= 2;
    }
    return static_cast<int>(static_cast<int64_t>(sum) * 256 / weight);
}

int clamp255(int v) { return v < 0 ? 0 : v > 255 ? 255 : v; }

// a + (b - a) t / 256
int mix(int a, int b, int t) { return a + ((b - a) * t >> 8); }

struct Rgb {
    int r, g, b;
};

Rgb mix(Rgb a, Rgb b, int t) { return Rgb{mix(a.r, b.r, t), mix(a.g, b.g, t), mix(a.b, b.b, t)}; }

Rgb shade(Rgb c, int factor) {  // factor / 256
    return Rgb{c.r * factor >> 8, c.g * factor >> 8, c.b * factor >> 8};
}

int smoothStep(int edge0, int edge1, int v) {  // 0..256
    if (v <= edge0) return 0;
    if (v >= edge1) return 256;
    int t = (v - edge0) * 256 / (edge1 - edge0);
    return t * t * (768 - 2 * t) >> 16;
}

// ---- the scene --------------------------------------------------------------

const int kShore = 372;  // the water line

int farRidge(int x) { return 150 + (fractal(x, 0, 256, 7, kSeed + 1) >> 8) * 150 / 256; }
int nearRidge(int x) { return 262 + (fractal(x, 7, 160, 7, kSeed + 2) >> 8) * 90 / 256; }
int meadowEdge(int x) { return 440 + (fractal(x, 13, 120, 6, kSeed + 3) >> 8) * 60 / 256; }

Rgb sky(int x, int y) {
    const Rgb zenith{38, 86, 168};
    const Rgb horizon{196, 214, 232};
    Rgb c = mix(zenith, horizon, y * 256 / kShore);
    // Sun glow towards the upper right.
    const int dx = x - 610, dy = y - 96;
    const int d2 = dx * dx + dy * dy;
    const int glow = d2 < 90000 ? (90000 - d2) * 160 / 90000 : 0;
    c = mix(c, Rgb{255, 244, 214}, glow * glow >> 8);
    // Clouds: fractal noise stretched sideways, soft edged, grey underneath.
    const int n = fractal(x, y * 3, 220, 7, kSeed + 4) >> 8;
    const int cover = smoothStep(138, 196, n);
    const int underside = 256 - (fractal(x, y * 3 + 40, 220, 5, kSeed + 4) >> 9);
    const Rgb cloud = shade(Rgb{246, 246, 250}, 150 + (underside * 106 >> 8));
    return mix(c, cloud, cover * 220 >> 8);
}

Rgb farMountains(int x, int y, int ridge) {
    const int depth = y - ridge;  // below the ridge line
    // Rock lit from the upper right: the slope of the rock noise sets the light.
    const int rock = fractal(x * 2, y * 2, 64, 7, kSeed + 5) >> 8;
    const int east = fractal(x * 2 + 6, y * 2 - 3, 64, 7, kSeed + 5) >> 8;
    const int light = clamp255(128 + (east - rock) * 5);
    Rgb c{44 + light / 3, 50 + light / 3, 66 + light / 3};
    // Snow near the summits, in gullies shaped by the rock noise.
    const int snow = smoothStep(140, 176, rock + 36 - depth);
    c = mix(c, shade(Rgb{240, 244, 250}, 170 + (light >> 2) + (light >> 3)), snow);
    // Haze thickens towards the horizon.
    return mix(c, Rgb{150, 168, 196}, 30 + y * 60 / kShore);
}

Rgb forest(int x, int y, int ridge) {
    // Crowns: small blobs of dark and light green, with lit tops.
    const int crowns = fractal(x, y * 2, 10, 4, kSeed + 6) >> 8;
    const int fine = noise(x, y, 3, kSeed + 7) >> 8;
    const int light = 256 - (y - ridge) * 2;
    Rgb c{34 + (crowns >> 3), 62 + (crowns >> 2), 30 + (crowns >> 4)};
    c = shade(c, 176 + (fine >> 2) + (light > 0 ? light >> 2 : 0));
    // Distance haze at the top of the ridge.
    return mix(c, Rgb{120, 140, 150}, clamp255(90 - (y - ridge)));
}

Rgb landscape(int x, int y) {
    const int far = farRidge(x);
    const int near = nearRidge(x);
    if (y < far) return sky(x, y);
    if (y < near) {
        const Rgb m = farMountains(x, y, far);
        const int edge = smoothStep(0, 256, (y - far) * 256);  // hard edge
        return mix(sky(x, y), m, edge);
    }
    return forest(x, y, near);
}

Rgb meadow(int x, int y, int detail) {
    // Grass blades: noise stretched upwards, and sun-bleached patches.
    const int blades = noise(x * 4, y, 6, kSeed + 8) >> 8;
    const int patches = fractal(x, y * 2, 90, 5, kSeed + 9) >> 8;
    const int depth = y - 440;
    Rgb c = mix(Rgb{58, 96, 34}, Rgb{150, 152, 72}, patches);
    c = shade(c, 256 - (detail * (128 - (blades >> 1)) >> 8) + depth / 4);
    // Flowers: sparse bright dots, larger nearer the camera.
    const int size = 1 + depth / 60;
    const uint32_t f = hash(x / size, y / size, kSeed + 10);
    if ((f & 1023) < 3) {
        const Rgb colours[4] = {{236, 222, 60}, {240, 240, 236}, {200, 60, 90}, {150, 110, 200}};
        c = colours[(f >> 10) & 3];
    }
    // Rocks: round boulders with a lit side.
    for (int i = 0; i < 7; ++i) {
        const uint32_t r = hash(i, 99, kSeed + 11);
        const int rx = 40 + static_cast<int>(r % 720);
        const int ry = 480 + static_cast<int>((r >> 10) % 110);
        const int radius = 10 + static_cast<int>((r >> 20) % 30);
        const int dx = x - rx, dy = (y - ry) * 2;
        const int d2 = dx * dx + dy * dy;
        if (d2 < radius * radius) {
            const int grain = noise(x, y, 2, kSeed + 12) >> 10;
            const int lit = 128 - (dx + dy) * 96 / radius;
            c = shade(Rgb{128 + grain, 124 + grain, 118 + grain}, clamp255(lit + 90));
        }
    }
    return c;
}

Rgb water(const std::vector<Rgb>& above, int x, int y) {
    // Reflection of the landscape, broken by ripples that widen downwards.
    const int below = y - kShore;
    const int ripple = (noise(x, y * 6, 24, kSeed + 13) >> 8) - 128;
    int sx = x + ripple * (4 + below / 10) / 128;
    int sy = kShore - 1 - below + (ripple * below >> 10);
    sx = sx < 0 ? 0 : sx >= kWidth ? kWidth - 1 : sx;
    sy = sy < 0 ? 0 : sy >= kShore ? kShore - 1 : sy;
    Rgb c = above[sy * kWidth + sx];
    c = mix(c, Rgb{30, 58, 84}, 90 + below / 2);
    // Glints on the crests.
    if (ripple > 100) c = mix(c, Rgb{230, 236, 240}, (ripple - 100) * 6);
    return c;
}

// The scene before grain; `detail` scales the grass texture.
std::vector<Rgb> renderScene(int detail) {
    std::vector<Rgb> scene(kWidth * kHeight);
    for (int y = 0; y < kShore; ++y)
        for (int x = 0; x < kWidth; ++x) scene[y * kWidth + x] = landscape(x, y);
    for (int y = kShore; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            const int edge = meadowEdge(x);
            Rgb c = y < edge ? water(scene, x, y) : meadow(x, y, detail);
            if (y >= edge && y < edge + 3) c = shade(c, 150);  // wet shore line
            scene[y * kWidth + x] = c;
        }
    }
    // Vignette: corners a little darker.
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            const int dx = x - kWidth / 2, dy = y - kHeight / 2;
            const int d2 = dx * dx / 4 + dy * dy * 4 / 9;
            scene[y * kWidth + x] = shade(scene[y * kWidth + x], 256 - d2 * 48 / 160000);
        }
    }
    return scene;
}

// Adds sensor grain to the pixels whose hash falls below `amount` / 65536.
Bytes withGrain(const std::vector<Rgb>& scene, uint32_t amount) {
    Bytes pixels(3 * kWidth * kHeight);
    for (int i = 0; i < kWidth * kHeight; ++i) {
        const uint32_t h = hash(i, 5, kSeed + 14);
        const int g = (h & 0xFFFF) < amount ? static_cast<int>((h >> 16) % 13) - 6 : 0;
        pixels[3 * i] = static_cast<uint8_t>(clamp255(scene[i].r + g));
        pixels[3 * i + 1] = static_cast<uint8_t>(clamp255(scene[i].g + g));
        pixels[3 * i + 2] = static_cast<uint8_t>(clamp255(scene[i].b + g));
    }
    return pixels;
}

// ---- metadata ---------------------------------------------------------------

void put16be(Bytes& b, unsigned v) {
    b.push_back(static_cast<uint8_t>(v >> 8));
    b.push_back(static_cast<uint8_t>(v));
}
void put32be(Bytes& b, uint32_t v) {
    put16be(b, v >> 16);
    put16be(b, v & 0xFFFF);
}
void put16le(Bytes& b, unsigned v) {
    b.push_back(static_cast<uint8_t>(v));
    b.push_back(static_cast<uint8_t>(v >> 8));
}
void put32le(Bytes& b, uint32_t v) {
    put16le(b, v & 0xFFFF);
    put16le(b, v >> 16);
}
void putText(Bytes& b, const std::string& s) { b.insert(b.end(), s.begin(), s.end()); }

// A little-endian TIFF directory: entries are added, then laid out with their
// out-of-line values after the entry table.
class Directory {
  public:
    void ascii(unsigned tag, const std::string& text) {
        Bytes v(text.begin(), text.end());
        v.push_back(0);
        add(tag, 2, static_cast<uint32_t>(v.size()), v);
    }
    void shortValue(unsigned tag, unsigned value) {
        Bytes v;
        put16le(v, value);
        add(tag, 3, 1, v);
    }
    void longValue(unsigned tag, uint32_t value) {
        Bytes v;
        put32le(v, value);
        add(tag, 4, 1, v);
    }
    void rational(unsigned tag, uint32_t numerator, uint32_t denominator) {
        Bytes v;
        put32le(v, numerator);
        put32le(v, denominator);
        add(tag, 5, 1, v);
    }
    void undefined(unsigned tag, const std::string& bytes) {
        add(tag, 7, static_cast<uint32_t>(bytes.size()), Bytes(bytes.begin(), bytes.end()));
    }
    uint32_t length() const {
        uint32_t n = 2 + 12 * static_cast<uint32_t>(entries.size()) + 4;
        for (const Entry& e : entries)
            if (e.value.size() > 4) n += static_cast<uint32_t>((e.value.size() + 1) & ~size_t(1));
        return n;
    }
    // Lays the directory out at TIFF offset `at`; `pointerTag`, when set,
    // names the tag whose value is patched to `pointer`. The last value is
    // padded to an even length only when `padEnd` is set.
    void write(Bytes& out, uint32_t at, bool padEnd, unsigned pointerTag = 0,
               uint32_t pointer = 0) const {
        put16le(out, static_cast<unsigned>(entries.size()));
        uint32_t extra = at + 2 + 12 * static_cast<uint32_t>(entries.size()) + 4;
        Bytes tail;
        bool lastOdd = false;
        for (const Entry& e : entries) {
            put16le(out, e.tag);
            put16le(out, e.type);
            put32le(out, e.count);
            if (e.tag == pointerTag) {
                put32le(out, pointer);
            } else if (e.value.size() <= 4) {
                Bytes v = e.value;
                v.resize(4, 0);
                out.insert(out.end(), v.begin(), v.end());
            } else {
                put32le(out, extra + static_cast<uint32_t>(tail.size()));
                tail.insert(tail.end(), e.value.begin(), e.value.end());
                lastOdd = (tail.size() & 1) != 0;
                if (lastOdd) tail.push_back(0);
            }
        }
        put32le(out, 0);  // no further directory: no thumbnail
        if (!padEnd && lastOdd) tail.pop_back();
        out.insert(out.end(), tail.begin(), tail.end());
    }

  private:
    struct Entry {
        unsigned tag, type;
        uint32_t count;
        Bytes value;
    };
    void add(unsigned tag, unsigned type, uint32_t count, const Bytes& value) {
        entries.push_back(Entry{tag, type, count, value});
    }
    std::vector<Entry> entries;
};

// Exif camera data of an imaginary camera; `comment` pads it to a length.
Bytes exifSegment(const std::string& comment) {
    Directory ifd0;
    ifd0.ascii(0x010E, "Lake under the ridge at morning");
    ifd0.ascii(0x010F, "Korvex Optics");
    ifd0.ascii(0x0110, "Field Camera K2");
    ifd0.shortValue(0x0112, 1);
    ifd0.rational(0x011A, 180, 1);
    ifd0.rational(0x011B, 180, 1);
    ifd0.shortValue(0x0128, 2);
    ifd0.ascii(0x0131, "korvex make_photograph");
    ifd0.ascii(0x0132, "2024:09:17 07:42:10");
    ifd0.longValue(0x8769, 0);
    Directory exif;
    exif.rational(0x829A, 1, 250);
    exif.rational(0x829D, 8, 1);
    exif.shortValue(0x8827, 100);
    exif.undefined(0x9000, "0230");
    exif.ascii(0x9003, "2024:09:17 07:42:10");
    exif.rational(0x920A, 35, 1);
    exif.undefined(0x9286, std::string("ASCII\0\0\0", 8) + comment);
    exif.shortValue(0xA001, 1);
    exif.longValue(0xA002, kWidth);
    exif.longValue(0xA003, kHeight);

    Bytes b;
    putText(b, std::string("Exif\0\0", 6));
    putText(b, "II");
    put16le(b, 42);
    put32le(b, 8);
    const uint32_t exifAt = 8 + ifd0.length();
    ifd0.write(b, 8, true, 0x8769, exifAt);
    exif.write(b, exifAt, false);
    return b;
}

void iptc(Bytes& b, unsigned dataset, const std::string& text) {
    b.push_back(0x1C);
    b.push_back(2);
    b.push_back(static_cast<uint8_t>(dataset));
    put16be(b, static_cast<unsigned>(text.size()));
    putText(b, text);
}

// An IPTC caption block in an image resource segment.
Bytes iptcSegment() {
    Bytes record;
    iptc(record, 0, std::string("\0\4", 2));
    iptc(record, 5, "Morning lake");
    iptc(record, 25, "lake");
    iptc(record, 25, "mountains");
    iptc(record, 25, "meadow");
    iptc(record, 80, "korvex");
    iptc(record, 116, "Generated by korvex; free to use");
    iptc(record, 120, "A still lake below a wooded ridge and snowy peaks.");
    Bytes b;
    putText(b, std::string("Photoshop 3.0\0", 14));
    putText(b, "8BIM");
    put16be(b, 0x0404);
    put16be(b, 0);  // empty resource name, padded to even
    put32be(b, static_cast<uint32_t>(record.size()));
    b.insert(b.end(), record.begin(), record.end());
    if (record.size() & 1) b.push_back(0);
    return b;
}

// ---- coding -----------------------------------------------------------------

// Encodes the pixels; the two metadata segments, when given, follow APP0.
Bytes encode(const Bytes& pixels, const Bytes* app13, const Bytes* app1) {
    Bytes out(4 << 20);
    jpeg_compress_struct cinfo;
    jpeg_error_mgr jerr;
    cinfo.err = jpeg_std_error(&jerr);
    jpeg_CreateCompress(&cinfo, 62, sizeof cinfo);
    jpegmem::jpeg_mem_dest(&cinfo, static_cast<uint32_t>(out.size()), out.data());
    cinfo.image_width = kWidth;
    cinfo.image_height = kHeight;
    cinfo.input_components = 3;
    cinfo.in_color_space = JCS_RGB;
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, kQuality, TRUE);
    cinfo.density_unit = 1;  // dots per inch
    cinfo.X_density = 180;
    cinfo.Y_density = 180;
    jpeg_start_compress(&cinfo, TRUE);
    if (app13)
        jpeg_write_marker(&cinfo, JPEG_APP0 + 13, app13->data(),
                          static_cast<unsigned>(app13->size()));
    if (app1)
        jpeg_write_marker(&cinfo, JPEG_APP0 + 1, app1->data(), static_cast<unsigned>(app1->size()));
    for (int y = 0; y < kHeight; ++y) {
        JSAMPROW row = const_cast<uint8_t*>(pixels.data()) + 3 * kWidth * y;
        jpeg_write_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_compress(&cinfo);
    out.resize(reinterpret_cast<jpegmem::mem_destination_mgr*>(cinfo.dest)->written);
    jpeg_destroy_compress(&cinfo);
    return out;
}

// Bytes between the end of the SOS header and the EOI marker.
uint32_t entropyLength(const Bytes& file) {
    size_t p = 2;
    while (p + 4 <= file.size() && file[p] == 0xFF) {
        const unsigned marker = file[p + 1];
        const size_t length = (file[p + 2] << 8) | file[p + 3];
        p += 2 + length;
        if (marker == 0xDA) return static_cast<uint32_t>(file.size() - 2 - p);
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const char* path = argc > 1 ? argv[1] : "benchmark/data/photograph.jpg";
    const std::vector<Rgb> scene = renderScene(kDetail);

    // Grain: the amount whose entropy-coded length is nearest the target,
    // found by bisection and a scan around its result.
    uint32_t low = 0, high = 65536;
    while (high - low > 1) {
        const uint32_t middle = (low + high) / 2;
        if (entropyLength(encode(withGrain(scene, middle), nullptr, nullptr)) <= kEntropyLength)
            low = middle;
        else
            high = middle;
    }
    uint32_t best = low;
    long bestError = -1;
    for (uint32_t a = low > 200 ? low - 200 : 0; a <= low + 200 && a <= 65536; ++a) {
        const long error = std::labs(
            static_cast<long>(entropyLength(encode(withGrain(scene, a), nullptr, nullptr))) -
            static_cast<long>(kEntropyLength));
        if (bestError < 0 || error < bestError) {
            bestError = error;
            best = a;
        }
        if (error == 0) break;
    }
    const Bytes pixels = withGrain(scene, best);

    // Pad the Exif comment so that the file comes out at its length.
    const Bytes app13 = iptcSegment();
    std::string comment;
    Bytes file;
    for (int round = 0; round < 3; ++round) {
        const Bytes app1 = exifSegment(comment);
        file = encode(pixels, &app13, &app1);
        if (file.size() >= kFileLength) break;
        comment.append(kFileLength - file.size(), ' ');
    }

    std::FILE* out = std::fopen(path, "wb");
    if (!out || std::fwrite(file.data(), 1, file.size(), out) != file.size() ||
        std::fclose(out) != 0) {
        std::fprintf(stderr, "make_photograph: cannot write %s\n", path);
        return 1;
    }
    std::printf("%s: %zu bytes, %u of them entropy-coded, grain %u/65536\n", path, file.size(),
                entropyLength(file), best);
    return 0;
}
