/*
 * Holds the catalogue as two constant tables, one row per benchmark type and one per section, each
 * closed by a row of type 0. find_benchmark and find_section walk their table from the top and
 * stop at the first matching row or at the end row. The Metadata accessors turn a missing row into
 * a fixed fallback value. Factories come from the included benchmark headers, so a new type needs
 * a row here as well as its class.
 */
#include "benchmark/metadata.h"

#include "benchmark/blowfish.h"
#include "benchmark/bzip2.h"
#include "benchmark/convolution.h"
#include "benchmark/dot_product.h"
#include "benchmark/jpeg_compress.h"
#include "benchmark/jpeg_decompress.h"
#include "benchmark/lu.h"
#include "benchmark/lua.h"
#include "benchmark/mandelbrot.h"
#include "benchmark/memory.h"
#include "benchmark/memory_allocate.h"
#include "benchmark/memory_library.h"
#include "benchmark/prime.h"
#include "benchmark/stream.h"

namespace {

// One benchmark row: the type, the display name and the factory that builds its object.
struct BenchmarkMetadataEntry {
    BenchmarkType type;  // 0 ends the table
    const char* name;
    BenchmarkFactory factory;
};

// One section row with its display name and its weight.
struct SectionMetadataEntry {
    int32_t type;  // 0 ends the table
    const char* name;
    float weight;
};

// Types that share a class share its factory; the object reads its type from
// the parameter set. Type 106 has reference results only and no row.
const BenchmarkMetadataEntry benchmark_metadata[] = {
    {BenchmarkBlowfish, "Blowfish", Blowfish::factory},
    {BenchmarkTextCompress, "Text Compress", BZip2::factory},
    {BenchmarkTextDecompress, "Text Decompress", BZip2::factory},
    {BenchmarkImageCompress, "Image Compress", JpegCompress::factory},
    {BenchmarkImageDecompress, "Image Decompress", JpegDecompress::factory},
    {BenchmarkLua, "Lua", Lua::factory},
    {BenchmarkMandelbrot, "Mandelbrot", Mandelbrot::factory},
    {BenchmarkDotProduct, "Dot Product", DotProduct::factory},
    {BenchmarkLUDecomposition, "LU Decomposition", LU::factory},
    {BenchmarkPrimalityTest, "Primality Test", Prime::factory},
    {BenchmarkSharpenImage, "Sharpen Image", Convolution::factory},
    {BenchmarkBlurImage, "Blur Image", Convolution::factory},
    {BenchmarkReadSequential, "Read Sequential", Memory::factory},
    {BenchmarkWriteSequential, "Write Sequential", Memory::factory},
    {BenchmarkStdlibAllocate, "Stdlib Allocate", MemoryAllocate::factory},
    {BenchmarkStdlibWrite, "Stdlib Write", MemoryLibrary::factory},
    {BenchmarkStdlibCopy, "Stdlib Copy", MemoryLibrary::factory},
    {BenchmarkStreamCopy, "Stream Copy", Stream::factory},
    {BenchmarkStreamScale, "Stream Scale", Stream::factory},
    {BenchmarkStreamAdd, "Stream Add", Stream::factory},
    {BenchmarkStreamTriad, "Stream Triad", Stream::factory},
    {0, "", nullptr},
};

// The weights as single-precision numbers; their exact sum is just under 1.
const SectionMetadataEntry section_metadata[] = {
    {SectionInteger, "Integer", 0.35f},
    {SectionFloatingPoint, "Floating Point", 0.35f},
    {SectionMemory, "Memory", 0.2f},
    {SectionStream, "Stream", 0.1f},
    {0, "", 0.0f},
};

// A linear search: the first matching row wins, so a duplicate type later in the table is never
// returned, and type 0 itself is never found.
const BenchmarkMetadataEntry* find_benchmark(BenchmarkType type) {
    for (const BenchmarkMetadataEntry* row = benchmark_metadata; row->type != 0; ++row) {
        if (row->type == type) return row;
    }
    return nullptr;
}

// The same search over the section table.
const SectionMetadataEntry* find_section(SectionType type) {
    for (const SectionMetadataEntry* row = section_metadata; row->type != 0; ++row) {
        if (row->type == type) return row;
    }
    return nullptr;
}

}  // namespace

std::string Metadata::benchmark_name(BenchmarkType type) {
    const BenchmarkMetadataEntry* row = find_benchmark(type);
    // The row's name is copied into the returned string.
    return row ? row->name : "Unknown Benchmark";
}

BenchmarkFactory Metadata::benchmark_factory(BenchmarkType type) {
    const BenchmarkMetadataEntry* row = find_benchmark(type);
    // Null for any type without a row, type 106 among them, so callers must check it before
    // calling.
    return row ? row->factory : nullptr;
}

std::string Metadata::section_name(SectionType type) {
    const SectionMetadataEntry* row = find_section(type);
    return row ? row->name : "Unknown Section";
}

float Metadata::section_weight(SectionType type) {
    const SectionMetadataEntry* row = find_section(type);
    // −1.0 lies outside the table's weights, which are all positive, so it marks an unknown
    // section.
    return row ? row->weight : -1.0f;
}
