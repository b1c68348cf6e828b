#pragma once

#include <cstdint>

// The workloads' inputs, compiled into the program from benchmark/data.
extern const unsigned char g_bzip2Data[];  // the text corpus, bzip2, block size 1
extern const uint32_t g_bzip2DataLength;
extern const unsigned char g_luaData[];  // the Lua script, bzip2, block size 9
extern const uint32_t g_luaDataLength;
extern const unsigned char g_jpegData[];  // the photograph, baseline JPEG
extern const uint32_t g_jpegDataLength;
