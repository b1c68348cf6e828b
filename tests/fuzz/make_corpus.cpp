// Writes the seed corpus of the reader's fuzz target with our own writer.
// Usage: korvex_fuzz_make_corpus DIR   (the committed corpus is tests/fuzz/corpus)
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>

#include "document/doc_benchmark.h"
#include "document/doc_korvex.h"
#include "document/doc_metric.h"
#include "document/doc_result.h"
#include "document/doc_section.h"
#include "tests/support/document_builders.h"

namespace {

// Binary mode passes the writer's bytes through unchanged, with no line-end translation on any
// platform, so the seed file is exactly what xml() returned.
void write(const std::string& dir, const char* name, DocKorvex& root) {
    std::ofstream out(dir + "/" + name, std::ios::binary);
    out << root.xml();
}

}  // namespace

int main(int argc, char** argv) {
    // Exactly one argument, the output directory, is accepted; anything else prints usage and
    // exits with status 2.
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s DIR\n", argv[0]);
        return 2;
    }
    const std::string dir = argv[1];

    // A default-constructed document seeds the corpus with the smallest tree the writer emits.
    DocKorvex empty;
    write(dir, "empty.xml", empty);

    // One metric plus one section holding one benchmark with one result gives a seed with every
    // nesting level filled once.
    DocKorvex small;
    small.score = 350;
    small.elapsed = 75.8312;
    small.metrics.push_back(make_metric(8, "Logical Processors", "8", 8));
    DocSection* integer = make_section(1, "Integer", 1000);
    DocBenchmark* blowfish = make_benchmark(101, "Blowfish", 2);
    blowfish->results.push_back(make_result(1, false, 1468340376.0, "1.37 GB/sec", 1000));
    integer->benchmarks.push_back(blowfish);
    small.sections.push_back(integer);
    write(dir, "small.xml", small);

    // The full seed reaches edge cases: the largest 64-bit value, a name whose quotes, angle
    // brackets and ampersand the writer must escape, a result with score -1 and the flag set, a
    // benchmark with no results, and a section scored 0.
    DocKorvex full;
    full.score = 2817;
    full.elapsed = 123.4;
    full.metrics.push_back(make_metric(0, "Platform", "Solaris SPARC (64-bit)", 0));
    full.metrics.push_back(make_metric(3, "Memory", "N/A", UINT64_MAX));
    full.metrics.push_back(make_metric(5, "Brand <\"quoted\"> & 'odd'", "2.40 GHz", 2400000000u));
    DocSection* memory = make_section(3, "Memory", 2100);
    DocBenchmark* copy = make_benchmark(301, "Copy", 3);
    copy->results.push_back(make_result(1, false, 5123.45, "5.12 GB/sec", 2300));
    copy->results.push_back(make_result(8, true, 0.05, "0.1 MB/sec", -1));
    memory->benchmarks.push_back(copy);
    memory->benchmarks.push_back(make_benchmark(302, "Set", 3));
    full.sections.push_back(memory);
    full.sections.push_back(make_section(2, "Floating Point", 0));
    write(dir, "full.xml", full);
    return 0;
}
