/*
 * Holds the reference results that scores are measured against, one row per benchmark type, thread
 * mode and vector mode, ending in a row of type 0. getBaseline scans the rows in order for the
 * first exact match of all three keys. If none matches, the scan stops on the end row and returns
 * its 0.0. getBaselineCount measures the array itself, so a row added or removed changes it with
 * no other edit.
 */
#include "app/baseline_results.h"

const BaselineEntry baselineResults[] = {
    {BenchmarkBlowfish, false, false, 46058389.3},
    {BenchmarkBlowfish, true, false, 42968660.6},
    {BenchmarkTextCompress, false, false, 3353604.4},
    {BenchmarkTextCompress, true, false, 3439617.9},
    {BenchmarkTextDecompress, false, false, 4308530.3},
    {BenchmarkTextDecompress, true, false, 4177550.9},
    {BenchmarkImageCompress, false, false, 8260467.5},
    {BenchmarkImageCompress, true, false, 8413462.8},
    {BenchmarkImageDecompress, false, false, 16787288.4},
    {BenchmarkImageDecompress, true, false, 16314562.2},
    {BenchmarkReferenceOnly, false, false, 505383.4},
    {BenchmarkReferenceOnly, true, false, 485172.8},
    {BenchmarkLua, false, false, 385008.9},
    {BenchmarkLua, true, false, 384648.4},
    {BenchmarkMandelbrot, false, false, 665192399.7},
    {BenchmarkMandelbrot, true, false, 654328523.6},
    {BenchmarkDotProduct, false, false, 483123430.4},
    {BenchmarkDotProduct, true, false, 455699447.9},
    {BenchmarkDotProduct, false, true, 1198038297.4},
    {BenchmarkDotProduct, true, true, 1039943655.2},
    {BenchmarkLUDecomposition, false, false, 889736835.7},
    {BenchmarkLUDecomposition, true, false, 876777537.3},
    {BenchmarkPrimalityTest, false, false, 149346445.2},
    {BenchmarkPrimalityTest, true, false, 185579583.5},
    {BenchmarkSharpenImage, false, false, 2332941.4},
    {BenchmarkSharpenImage, true, false, 2304378.3},
    {BenchmarkBlurImage, false, false, 791300.6},
    {BenchmarkBlurImage, true, false, 786271.7},
    {BenchmarkReadSequential, false, false, 1314677007.7},
    {BenchmarkWriteSequential, false, false, 734344488.3},
    {BenchmarkStdlibAllocate, false, false, 3731473.1},
    {BenchmarkStdlibWrite, false, false, 2222217652.3},
    {BenchmarkStdlibCopy, false, false, 1106840120.0},
    {BenchmarkStreamCopy, false, false, 1468340376.0},
    {BenchmarkStreamCopy, false, true, 1392282540.8},
    {BenchmarkStreamScale, false, false, 1393219770.7},
    {BenchmarkStreamScale, false, true, 1449049548.6},
    {BenchmarkStreamAdd, false, false, 1620652790.8},
    {BenchmarkStreamAdd, false, true, 1493521185.5},
    {BenchmarkStreamTriad, false, false, 1483487692.1},
    {BenchmarkStreamTriad, false, true, 2009693390.7},
    {0, false, false, 0.0},
};

// Example: getBaseline(BenchmarkDotProduct, true, true) stops on its row and gives 1039943655.2.
// Any stream type with multithreaded true matches nothing, because those types only have
// single-thread rows, so it gives 0.0.
double getBaseline(BenchmarkType type, bool multithreaded, bool simd) {
    const BaselineEntry* row = baselineResults;
    // The type-0 row stops the scan, so no row after it is ever seen.
    for (; row->type != 0; ++row) {
        // The first match wins, so a duplicate key further down would never be returned.
        if (row->type == type && row->multithreaded == multithreaded && row->simd == simd) break;
    }
    // After a full scan this is the end row, whose value 0.0 means no reference.
    return row->value;
}

// Counted at compile time from the array's size, with the end row included.
int getBaselineCount() { return int(sizeof(baselineResults) / sizeof(baselineResults[0])); }
