/*
 * Unpacks the embedded script once and gives every slot its own interpreter state holding the
 * standard libraries and the script's definitions. Each worker call then runs benchmark() in its
 * slot's state. The result is threads × kNumbersPerCall over the seconds, whatever the script did.
 */
#include "benchmark/lua.h"

#include <bzlib.h>

#include <lua.hpp>

#include "benchmark/embedded_inputs.h"
#include "core/fatal.h"
#include "core/per_second.h"

Benchmark* Lua::factory(const Parameters* params) { return new Lua(params); }

std::vector<char> Lua::unpackScript(const unsigned char* data, uint32_t length) {
    std::vector<char> buffer(kScriptCapacity, '\0');
    // The decompressor may fill at most this many bytes, so the last byte stays free for the NUL.
    unsigned int written = kScriptCapacity - 1;
    BZ2_bzBuffToBuffDecompress(buffer.data(), &written,
                               const_cast<char*>(reinterpret_cast<const char*>(data)), length, 1,
                               0);
    buffer[written] = '\0';
    return buffer;
}

Lua::Lua(const Parameters* params) : Benchmark(params) {
    std::vector<char> script = unpackScript(g_luaData, g_luaDataLength);
    states.resize(threads);
    for (int s = 0; s < threads; ++s) {
        lua_State* state = luaL_newstate();
        if (!state) fatal("cannot create a Lua interpreter state.");
        states[s] = state;
        luaL_openlibs(state);
        // Running the chunk defines the script's functions in this state.
        if (luaL_loadstring(state, script.data()) == 0) lua_pcall(state, 0, LUA_MULTRET, 0);
    }
}

Lua::~Lua() {
    for (lua_State* state : states) lua_close(state);
}

BenchmarkUnit Lua::units() { return BenchmarkUnitNodesPerSecond; }

void Lua::reset() {}

void Lua::worker(int index) {
    lua_State* state = states[index];
    // A chunk that fails to compile or run is passed over without a report.
    if (luaL_loadstring(state, "benchmark()") == 0) lua_pcall(state, 0, LUA_MULTRET, 0);
}

double Lua::computeResult(double seconds) {
    return perSecondByDivision(
        static_cast<double>(static_cast<long long>(threads) * kNumbersPerCall), seconds);
}
