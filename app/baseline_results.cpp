#include "app/baseline_results.h"

const BaselineEntry baselineResults[] = {
    {101, false, false, 46058389.3},   {101, true, false, 42968660.6},
    {102, false, false, 3353604.4},    {102, true, false, 3439617.9},
    {103, false, false, 4308530.3},    {103, true, false, 4177550.9},
    {104, false, false, 8260467.5},    {104, true, false, 8413462.8},
    {105, false, false, 16787288.4},   {105, true, false, 16314562.2},
    {106, false, false, 505383.4},     {106, true, false, 485172.8},
    {107, false, false, 385008.9},     {107, true, false, 384648.4},
    {201, false, false, 665192399.7},  {201, true, false, 654328523.6},
    {202, false, false, 483123430.4},  {202, true, false, 455699447.9},
    {202, false, true, 1198038297.4},  {202, true, true, 1039943655.2},
    {203, false, false, 889736835.7},  {203, true, false, 876777537.3},
    {204, false, false, 149346445.2},  {204, true, false, 185579583.5},
    {205, false, false, 2332941.4},    {205, true, false, 2304378.3},
    {206, false, false, 791300.6},     {206, true, false, 786271.7},
    {302, false, false, 1314677007.7}, {304, false, false, 734344488.3},
    {306, false, false, 3731473.1},    {307, false, false, 2222217652.3},
    {308, false, false, 1106840120.0}, {401, false, false, 1468340376.0},
    {401, false, true, 1392282540.8},  {402, false, false, 1393219770.7},
    {402, false, true, 1449049548.6},  {403, false, false, 1620652790.8},
    {403, false, true, 1493521185.5},  {404, false, false, 1483487692.1},
    {404, false, true, 2009693390.7},  {0, false, false, 0.0},
};

double getBaseline(BenchmarkType type, bool multithreaded, bool simd) {
    const BaselineEntry* row = baselineResults;
    for (; row->type != 0; ++row) {
        if (row->type == type && row->multithreaded == multithreaded && row->simd == simd) break;
    }
    return row->value;
}

int getBaselineCount() { return int(sizeof(baselineResults) / sizeof(baselineResults[0])); }
