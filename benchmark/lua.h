#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/benchmark.h"

struct lua_State;

// The Lua benchmark (type 107): every slot has an interpreter state of its
// own with the embedded sieve script loaded, and each worker call runs the
// script's benchmark() once. The value is 280,000 sieved numbers per call
// and slot, per second.
class Lua : public Benchmark {
  public:
    static Benchmark* factory(const Parameters* params);

    static const size_t kScriptCapacity = 32768;  // bytes for the script and its NUL
    static const uint32_t kNumbersPerCall = 280000;

    // Unpacks a bzip2 stream into a zeroed buffer of kScriptCapacity bytes
    // and ends the text with a NUL. One byte is kept for the NUL, so a script
    // that does not fit or a stream that does not unpack still leaves a
    // terminated text inside the buffer.
    static std::vector<char> unpackScript(const unsigned char* data, uint32_t length);

    explicit Lua(const Parameters* params);
    ~Lua() override;

    BenchmarkUnit units() override;
    void reset() override;
    void worker(int index) override;
    double computeResult(double seconds) override;

  protected:
    std::vector<lua_State*> states;  // one per slot, owned
};
