/*
 * Serves the kstat interface from a vector of records. Each handle owns its own copy of the chain,
 * taken from the injected test chain or parsed afresh from /proc/cpuinfo. Records are found by a
 * linear walk, and their values can be looked up only after kstat_read has marked them.
 */
#include "system/kstat.h"

#include "system/cpu_info_records.h"

namespace platform {

namespace {

// The pointer lives in a function-local static so set_kstat_chain can write it; it is not owned,
// and the vector must outlive any kstat_open that copies it.
const std::vector<KstatRecord>*& injected_chain() {
    static const std::vector<KstatRecord>* chain = nullptr;
    return chain;
}

}  // namespace

void set_kstat_chain(const std::vector<KstatRecord>* chain) { injected_chain() = chain; }

KstatHandle* kstat_open() {
    KstatHandle* handle = new KstatHandle;
    if (injected_chain() != nullptr) {
        handle->chain = *injected_chain();
    } else if (!read_cpu_info_records(&handle->chain)) {
        delete handle;
        return nullptr;
    }
    // Injected records may arrive marked as read; clearing the mark makes every handle require
    // kstat_read.
    for (KstatRecord& record : handle->chain) record.read = false;
    return handle;
}

int kstat_close(KstatHandle* handle) {
    // Deleting null does nothing, so closing a failed open is harmless; the result is always 0.
    delete handle;
    return 0;
}

KstatRecord* kstat_lookup(KstatHandle* handle, const char* module, int instance, const char* name) {
    if (handle == nullptr) return nullptr;
    for (KstatRecord& record : handle->chain) {
        if (module != nullptr && record.module != module) continue;
        if (instance != -1 && record.instance != instance) continue;
        if (name != nullptr && record.name != name) continue;
        return &record;
    }
    return nullptr;
}

int kstat_read(KstatHandle* handle, KstatRecord* record, void*) {
    if (handle == nullptr || record == nullptr) return -1;
    // Only marks the record; its values were fixed when the handle was opened.
    record->read = true;
    return 0;
}

const KstatValue* kstat_data_lookup(const KstatRecord* record, const char* name) {
    if (record == nullptr || !record->read || name == nullptr) return nullptr;
    for (const KstatValue& value : record->values) {
        if (value.name == name) return &value;
    }
    return nullptr;
}

}  // namespace platform
