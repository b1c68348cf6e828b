/*
 * Tests the Lua workload. A bzip2-packed script embedded in the binary is unpacked into a fixed 32
 * KiB buffer and loaded into one Lua state per slot. Each worker call runs the script's benchmark
 * function, which sieves three ranges. The script tests tie the embedded stream to the plain copy
 * kept in the tree, so a change to either must be repacked with the same settings. Probe runs
 * chunks inside a slot's state to read globals or replace functions. The credit is a fixed amount
 * per slot and does not depend on what the workers did.
 */
#include "benchmark/lua.h"

#include <bzlib.h>
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <lua.hpp>
#include <string>
#include <vector>

#include "benchmark/embedded_inputs.h"
#include "tests/support/fake_machine.h"
#include "tests/support/timed_run.h"

namespace {

// The plain script's size, its count of line feeds, and the size of its packed stream; all three
// change whenever the script changes.
const size_t kScriptBytes = 1046;
const size_t kScriptLines = 38;
const uint32_t kStreamBytes = 560;

// The plain script kept in the tree next to its packed form.
std::string plainScript() {
    // KORVEX_LUA_SCRIPT is the path of the plain script, supplied by the build.
    std::ifstream in(KORVEX_LUA_SCRIPT, std::ios::binary);
    EXPECT_TRUE(in.good()) << KORVEX_LUA_SCRIPT;
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::vector<unsigned char> packed(const std::string& text) {
    // Text size plus 1% plus 600 bytes is the output size that bzip2 documents as always enough.
    std::vector<unsigned char> out(text.size() + text.size() / 100 + 600);
    unsigned int length = static_cast<unsigned int>(out.size());
    // Compresses a copy because the bzip2 call takes a non-const source pointer.
    std::string copy = text;
    // Block size 9, verbosity 0 and work factor 0 (the default) must match how the embedded stream
    // was made, or the repack test fails.
    EXPECT_EQ(BZ2_bzBuffToBuffCompress(reinterpret_cast<char*>(out.data()), &length, &copy[0],
                                       static_cast<unsigned int>(copy.size()), 9, 0, 0),
              BZ_OK);
    out.resize(length);
    return out;
}

// Opens the states to the tests.
class Probe : public Lua {
  public:
    using Lua::Lua;
    using Lua::states;

    // Runs a chunk in slot `slot`'s state and returns its one number result.
    double number(int slot, const char* chunk) {
        lua_State* state = states[slot];
        // On a load or runtime error, the message sits on top of the stack. It is reported and
        // popped, and −1 is returned so that the caller's expectation fails.
        if (luaL_loadstring(state, chunk) != 0 || lua_pcall(state, 0, 1, 0) != 0) {
            ADD_FAILURE() << lua_tostring(state, -1);
            lua_pop(state, 1);
            return -1;
        }
        double value = lua_tonumber(state, -1);
        // Pops the result so that repeated calls leave the state's stack as it was.
        lua_pop(state, 1);
        return value;
    }
};

TEST(LuaScript, StreamUnpacksToThePlainScript) {
    ASSERT_EQ(g_luaDataLength, kStreamBytes);
    // "BZh9" is the bzip2 header for 900 kB blocks.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(g_luaData), 4), "BZh9");
    std::string plain = plainScript();
    ASSERT_EQ(plain.size(), kScriptBytes);
    std::vector<char> buffer = Lua::unpackScript(g_luaData, g_luaDataLength);
    // The buffer is always 32,768 bytes, with the script's 1,046 bytes followed by a NUL.
    ASSERT_EQ(buffer.size(), 32768u);
    EXPECT_EQ(std::strlen(buffer.data()), kScriptBytes);
    EXPECT_EQ(buffer[kScriptBytes], '\0');
    EXPECT_EQ(std::string(buffer.data()), plain);
}

TEST(LuaScript, HasItsLinesEachEndingInALineFeed) {
    std::string plain = plainScript();
    ASSERT_FALSE(plain.empty());
    EXPECT_EQ(plain.back(), '\n');
    EXPECT_EQ(plain.find('\r'), std::string::npos);
    size_t lines = 0;
    for (char c : plain) lines += c == '\n';
    EXPECT_EQ(lines, kScriptLines);
}

TEST(LuaScript, RepacksToTheSameBytes) {
    std::vector<unsigned char> stream = packed(plainScript());
    // Packing the plain script must reproduce the embedded 560 bytes exactly.
    ASSERT_EQ(stream.size(), kStreamBytes);
    EXPECT_EQ(std::memcmp(stream.data(), g_luaData, kStreamBytes), 0);
}

// The NUL always lands inside the buffer, also for a script that does not fit
// and for a stream that does not unpack.
TEST(LuaScript, UnpackingKeepsTheTerminatorInsideTheBuffer) {
    struct Case {
        const char* what;
        std::vector<unsigned char> stream;
        size_t length;
    } const cases[] = {
        {"largest script that fits", packed(std::string(32767, 'x')), 32767},
        {"one byte too many", packed(std::string(32768, 'x')), 32767},
        {"far too long", packed(std::string(100000, 'x')), 32767},
        {"not a stream", {'B', 'Z', 'h', '9', 1, 2, 3, 4}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<char> buffer =
            Lua::unpackScript(c.stream.data(), static_cast<uint32_t>(c.stream.size()));
        // 32,767 characters plus the NUL fill the buffer exactly. Longer scripts are cut to 32,767
        // characters, and a stream that does not unpack leaves an empty string.
        ASSERT_EQ(buffer.size(), 32768u);
        EXPECT_EQ(buffer.back(), '\0');
        EXPECT_EQ(std::strlen(buffer.data()), c.length);
    }
}

TEST(Lua, SieveCountsThePrimes) {
    Benchmark::Parameters params{BenchmarkLua, false, false};
    Probe bench(&params);
    struct Case {
        int limit;
        double primes;
    } const cases[] = {
        {1000, 168}, {10000, 1229}, {40000, 4203}, {80000, 7837}, {160000, 14683},
    };
    for (const Case& c : cases) {
        // nsieve takes a table to sieve in and the upper limit, and returns how many primes it
        // found.
        std::string chunk = "return nsieve({}, " + std::to_string(c.limit) + ")";
        EXPECT_EQ(bench.number(0, chunk.c_str()), c.primes) << "up to " << c.limit;
    }
}

TEST(Lua, WorkerCallSievesTheThreeRanges) {
    Benchmark::Parameters params{BenchmarkLua, false, false};
    Probe bench(&params);
    // Record what benchmark() gets from nsieve in the same state.
    bench.number(0,
                 "found = {}; local sieve = nsieve;"
                 "nsieve = function(p, m) local n = sieve(p, m); found[#found + 1] = n;"
                 " found[#found + 1] = m; return n end; return 0");
    bench.worker(0);
    // Three calls, largest range first: 160,000, then 80,000, then 40,000.
    EXPECT_EQ(bench.number(0, "return #found"), 6);
    EXPECT_EQ(bench.number(0, "return found[1]"), 14683);
    EXPECT_EQ(bench.number(0, "return found[2]"), 160000);
    EXPECT_EQ(bench.number(0, "return found[3]"), 7837);
    EXPECT_EQ(bench.number(0, "return found[4]"), 80000);
    EXPECT_EQ(bench.number(0, "return found[5]"), 4203);
    EXPECT_EQ(bench.number(0, "return found[6]"), 40000);
}

TEST(Lua, EachSlotHasAStateOfItsOwn) {
    ScopedFakeMachine machine(2);
    Benchmark::Parameters params{BenchmarkLua, true, false};
    Probe bench(&params);
    ASSERT_EQ(bench.states.size(), 2u);
    EXPECT_NE(bench.states[0], bench.states[1]);
    bench.number(0, "mark = 1; return 0");
    // A global set in slot 0's state is absent from slot 1's state, yet both states have the
    // script's benchmark function loaded.
    EXPECT_EQ(bench.number(0, "return mark or 0"), 1);
    EXPECT_EQ(bench.number(1, "return mark or 0"), 0);
    EXPECT_EQ(bench.number(1, "return type(benchmark) == 'function' and 1 or 0"), 1);
}

TEST(Lua, ValueIsTheFixedCreditPerSecond) {
    struct Case {
        unsigned long long logical;
        bool multithreaded;
        double seconds;
        double value;
    } const cases[] = {
        {2, true, 0.5, 1120000},
        {8, false, 2.0, 140000},
        {3, true, 1.0, 840000},
    };
    for (const Case& c : cases) {
        ScopedFakeMachine machine(c.logical);
        Benchmark::Parameters params{BenchmarkLua, c.multithreaded, false};
        Lua bench(&params);
        // No worker runs, so the value is 280,000 per slot divided by the seconds. Two slots over
        // 0.5 s give 1,120,000. Single-threaded on eight logical processors there is one slot,
        // giving 280,000 / 2 = 140,000. Three slots over 1 s give 840,000.
        EXPECT_EQ(bench.computeResult(c.seconds), c.value);
        EXPECT_EQ(bench.units(), BenchmarkUnitNodesPerSecond);
    }
}

TEST(Lua, TimedRunReportsTheCredit) {
    ScopedFakeMachine machine(8);
    Benchmark::Parameters params{BenchmarkLua, false, false};
    Benchmark* bench = Lua::factory(&params);
    bench->run();
    EXPECT_TRUE(reports_timed_run(*bench->result(),
                                  {BenchmarkLua, BenchmarkUnitNodesPerSecond, 1, false, 280000}));
    delete bench;
}

}  // namespace
