#pragma once

#include <cstdint>

// Identifier of a benchmark: 101-107 integer, 201-206 floating point,
// 302-308 memory, 401-404 stream. The hundreds digit is the section; the
// numbers are stored in result documents, so they never change. 0 is no type
// (it ends the tables).
typedef int32_t BenchmarkType;

// The benchmark types, named after their display names in the catalogue.
const BenchmarkType BenchmarkBlowfish = 101;
const BenchmarkType BenchmarkTextCompress = 102;
const BenchmarkType BenchmarkTextDecompress = 103;
const BenchmarkType BenchmarkImageCompress = 104;
const BenchmarkType BenchmarkImageDecompress = 105;
// Has reference results only: no catalogue row, no section and no parameter
// set, so nothing runs it.
const BenchmarkType BenchmarkReferenceOnly = 106;
const BenchmarkType BenchmarkLua = 107;
const BenchmarkType BenchmarkMandelbrot = 201;
const BenchmarkType BenchmarkDotProduct = 202;
const BenchmarkType BenchmarkLUDecomposition = 203;
const BenchmarkType BenchmarkPrimalityTest = 204;
const BenchmarkType BenchmarkSharpenImage = 205;  // 3 × 3 kernel
const BenchmarkType BenchmarkBlurImage = 206;     // 5 × 5 kernel
const BenchmarkType BenchmarkReadSequential = 302;
const BenchmarkType BenchmarkWriteSequential = 304;
const BenchmarkType BenchmarkStdlibAllocate = 306;  // malloc and free
const BenchmarkType BenchmarkStdlibWrite = 307;     // memset
const BenchmarkType BenchmarkStdlibCopy = 308;      // memcpy
const BenchmarkType BenchmarkStreamCopy = 401;
const BenchmarkType BenchmarkStreamScale = 402;
const BenchmarkType BenchmarkStreamAdd = 403;
const BenchmarkType BenchmarkStreamTriad = 404;

// Identifier of a section.
enum SectionType : int32_t {
    SectionInteger = 1,
    SectionFloatingPoint = 2,
    SectionMemory = 3,
    SectionStream = 4,
};

// Unit of a benchmark's value.
enum BenchmarkUnit : int32_t {
    BenchmarkUnitNone = 0,
    BenchmarkUnitFlops = 1,
    BenchmarkUnitBytesPerSecond = 2,
    BenchmarkUnitAllocsPerSecond = 4,
    BenchmarkUnitPixelsPerSecond = 9,
    BenchmarkUnitNodesPerSecond = 10,
};
