/*
 * Turns a measured value and its unit into short display text. The value is divided down by 1024
 * for bytes per second, or by 1000 otherwise, until it falls below that divisor. Each division
 * moves to the next prefix in result_prefixes. The prefix is then joined with the unit's word.
 */
#include "app/format_result.h"

#include "core/string_utils.h"

// Index 0 is no prefix; the loop's cap of 8 divisions keeps the index at 8 or below.
const char* const result_prefixes[9] = {"", "K", "M", "G", "T", "P", "E", "Z", "Y"};

namespace {

// A unit not listed gives an empty word, so the text ends with the prefix alone.
const char* unitWord(BenchmarkUnit unit) {
    switch (unit) {
        case BenchmarkUnitFlops:
            return "flops";
        case BenchmarkUnitBytesPerSecond:
            return "B/sec";
        case BenchmarkUnitAllocsPerSecond:
            return "allocs/sec";
        case BenchmarkUnitPixelsPerSecond:
            return "pixels/sec";
        case BenchmarkUnitNodesPerSecond:
            return "nodes/sec";
        default:
            return "";
    }
}

}  // namespace

std::string formatResult(float value, BenchmarkUnit unit) {
    const float divisor = unit == BenchmarkUnitBytesPerSecond ? 1024.0f : 1000.0f;
    // 1/1024 is exact in binary but 1/1000 is not, so decimal units may round slightly differently
    // than a true division would.
    const float reciprocal = 1.0f / divisor;
    int divisions = 0;
    // Written as !(value < divisor) so that NaN keeps dividing and stops at the cap. Example:
    // 46058389.3 B/sec divided twice by 1024 is about 43.93, which prints as "43.9 MB/sec".
    while (divisions < 8 && !(value < divisor)) {
        value = value * reciprocal;
        ++divisions;
    }

    ClassicStringStream out;
    out.setf(std::ios::fixed, std::ios::floatfield);
    // Exactly 10.0 still gets two decimals.
    out.precision(static_cast<double>(value) > 10.0 ? 1 : 2);
    out << value << ' ' << result_prefixes[divisions] << unitWord(unit);
    return out.str();
}
