#pragma once

#include <cstdint>

// Identifier of a benchmark: 101-107 integer, 201-206 floating point,
// 302-308 memory, 401-404 stream.
typedef int32_t BenchmarkType;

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
