/*
 * Parses an SMBIOS structure table held in a raw buffer. Each structure has a type byte, a
 * formatted-area length and a string set that ends with a double zero byte. BIOS, baseboard and
 * memory device structures fill table fields. Their string fields are first noted by string number
 * and then filled from the string set. fetch_smbios parses at most once and keeps the result; the
 * raw fetch here always fails, so it answers null on every call.
 */
#include "system/smbios.h"

#include <map>

namespace {

// The structure at the front of [p, end): its formatted area and the
// texts of its string set.
struct Structure {
    const uint8_t* formatted;
    uint8_t length;
    std::vector<uint8_t*> texts;  // each ended by a zero byte
    uint8_t* next;
};

// Locates the structure at p. False when its header, formatted area or
// string set would reach past end.
bool locate_structure(uint8_t* p, uint8_t* end, Structure* structure) {
    // Four bytes hold the type, the length and a two-byte handle, so anything shorter cannot be a
    // structure.
    if (end - p < 4) return false;
    structure->formatted = p;
    structure->length = p[1];
    if (end - p < structure->length) return false;
    uint8_t* q = p + structure->length;
    structure->texts.clear();
    // An empty string set is two zero bytes right after the formatted area, and the next structure
    // begins after both.
    if (q < end && *q == 0) {
        if (end - q < 2) return false;
        structure->next = q + 2;
        return true;
    }
    // Each text runs to its zero byte. A zero right after that ends the set, and the next
    // structure starts one byte further on.
    for (;;) {
        uint8_t* text = q;
        while (q < end && *q != 0) ++q;
        // Text reaching end without a terminator makes the structure, and the walk, stop.
        if (q == end) return false;
        structure->texts.push_back(text);
        ++q;
        if (q == end) return false;
        if (*q == 0) {
            structure->next = q + 1;
            return true;
        }
    }
}

std::string take_text(uint8_t* text) {
    uint8_t* q = text;
    for (; *q != 0; ++q) {
        // Rewrites the buffer in place, so bytes outside 32 to 127 become '?' in both the buffer
        // and the result.
        if (*q < 32 || *q > 127) *q = '?';
    }
    return std::string(reinterpret_cast<const char*>(text), q - text);
}

uint16_t word_at(const uint8_t* formatted, int offset) {
    // Little-endian: bytes 0x34 0x12 give 0x1234.
    return static_cast<uint16_t>(formatted[offset] | (formatted[offset + 1] << 8));
}

// String fields noted under the index of the string they name; a later
// field with the same string number replaces an earlier one.
class StringFields {
  public:
    void note(std::string* field, uint8_t string_number) {
        // String number 0 means no string. It wraps to 4294967295, an index fill never visits, so
        // that field keeps its value.
        fields_[static_cast<uint32_t>(string_number) - 1u] = field;
    }

    void fill(const std::vector<uint8_t*>& texts) const {
        for (uint32_t index = 0; index < texts.size(); ++index) {
            auto it = fields_.find(index);
            // Every text is sanitised in place, even when no field claims it.
            std::string text = take_text(texts[index]);
            if (it != fields_.end()) *it->second = text;
        }
    }

  private:
    std::map<uint32_t, std::string*> fields_;
};

void take_bios(const Structure& s, SMBIOS* table, StringFields* strings) {
    const uint8_t* f = s.formatted;
    uint8_t length = s.length;
    // A byte at offset k is read only when the length is at least k+1, so short structures from
    // older firmware leave fields untouched.
    if (length >= 5) strings->note(&table->bios_vendor, f[0x04]);
    if (length >= 6) strings->note(&table->bios_version, f[0x05]);
    if (length >= 9) strings->note(&table->bios_release_date, f[0x08]);
    // Unlike the string fields, the release numbers are reset to 0 when the area is too short.
    table->bios_major_release = length >= 21 ? f[0x14] : 0;
    table->bios_minor_release = length >= 22 ? f[0x15] : 0;
}

void take_board(const Structure& s, SMBIOS* table, StringFields* strings) {
    const uint8_t* f = s.formatted;
    uint8_t length = s.length;
    if (length >= 5) strings->note(&table->board_manufacturer, f[0x04]);
    if (length >= 6) strings->note(&table->board_product, f[0x05]);
    if (length >= 7) strings->note(&table->board_version, f[0x06]);
    if (length >= 8) strings->note(&table->board_serial_number, f[0x07]);
}

void take_memory_device(const Structure& s, MemoryDeviceStructure* device, StringFields* strings) {
    const uint8_t* f = s.formatted;
    uint8_t length = s.length;
    // A word at 0x0C spans bytes 12 and 13, hence the length of at least 14.
    if (length >= 14) device->size = word_at(f, 0x0C);
    if (length >= 15) device->form_factor = f[0x0E];
    if (length >= 17) strings->note(&device->device_locator, f[0x10]);
    if (length >= 18) strings->note(&device->bank_locator, f[0x11]);
    if (length >= 19) device->memory_type = f[0x12];
    if (length >= 21) device->type_detail = word_at(f, 0x13);
    if (length >= 23) device->speed = word_at(f, 0x15);
    if (length >= 24) strings->note(&device->manufacturer, f[0x17]);
}

}  // namespace

const SMBIOS* parse_smbios(uint8_t* buffer, uint32_t length) {
    // The table is always allocated and returned, even when no structure parses; fetch_smbios
    // keeps it for the whole run.
    SMBIOS* table = new SMBIOS;
    uint8_t* p = buffer;
    uint8_t* end = buffer + length;
    Structure s;
    // The walk stops at the first structure that does not fit, keeping everything parsed before
    // it.
    while (p < end && locate_structure(p, end, &s)) {
        StringFields strings;
        switch (s.formatted[0]) {
            case 0:
                take_bios(s, table, &strings);
                break;
            case 2:
                take_board(s, table, &strings);
                break;
            case 17:
                // Each memory device structure adds its own entry, in table order.
                table->memory_devices.emplace_back(new MemoryDeviceStructure);
                take_memory_device(s, table->memory_devices.back().get(), &strings);
                break;
            default:
                break;
        }
        // Filling after the type-specific step lets the noted string numbers pick their texts from
        // this structure's set.
        strings.fill(s.texts);
        p = s.next;
    }
    return table;
}

bool fetch_raw_smbios(uint8_t** buffer, uint32_t* length) {
    *buffer = nullptr;
    *length = 0;
    return false;
}

const SMBIOS* fetch_smbios() {
    static const SMBIOS* cached = nullptr;
    if (cached != nullptr) return cached;
    uint8_t* buffer = nullptr;
    uint32_t length = 0;
    // cached stays null when the fetch fails, so the fetch is tried again on the next call.
    if (fetch_raw_smbios(&buffer, &length)) cached = parse_smbios(buffer, length);
    // The buffer is released whether or not parsing ran; deleting null does nothing.
    delete[] buffer;
    return cached;
}

void print_raw_smbios(std::ostream&) {}
