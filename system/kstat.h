#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Kernel statistics in the shape the machine description walks: a handle on a
// chain of records, each with a module name, an instance number, a record name
// and a set of named values. On Linux the chain is built from /proc/cpuinfo
// (one "cpu_info" record per logical processor) when the handle is opened.
namespace platform {

struct KstatValue {
    enum Kind { Text, Int32 };

    std::string name;
    Kind kind = Text;
    std::string text;
    int32_t int32 = 0;
};

struct KstatRecord {
    std::string module;
    int instance = 0;
    std::string name;
    std::vector<KstatValue> values;
    bool read = false;  // named values can be looked up only after kstat_read
};

struct KstatHandle {
    std::vector<KstatRecord> chain;  // walked from first to last
};

// Opens a handle on a fresh snapshot of the statistics; null when they are
// unavailable (no readable /proc/cpuinfo). Release it with kstat_close.
KstatHandle* kstat_open();
int kstat_close(KstatHandle* handle);

// The first record whose module, instance and name match; a null module or
// name and an instance of -1 match anything. Names compare whole and exactly.
KstatRecord* kstat_lookup(KstatHandle* handle, const char* module, int instance, const char* name);

// Fetches the record's current values; the buffer argument is unused, the
// values land in the record. Returns 0, or -1 for a null record.
int kstat_read(KstatHandle* handle, KstatRecord* record, void* buffer);

// The named value of a record that has been read, or null.
const KstatValue* kstat_data_lookup(const KstatRecord* record, const char* name);

// Test seam: when `chain` is not null, kstat_open hands out a copy of it
// instead of reading the machine. Null restores reading the machine.
void set_kstat_chain(const std::vector<KstatRecord>* chain);

}  // namespace platform
