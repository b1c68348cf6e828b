#pragma once

#include <cstdint>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

// One Memory Device (type 17) structure. Values are stored raw.
struct MemoryDeviceStructure {
    uint16_t size = 0;
    uint8_t form_factor = 0;
    std::string device_locator;
    std::string bank_locator;
    uint8_t memory_type = 0;
    uint16_t type_detail = 0;
    uint16_t speed = 0;
    std::string manufacturer;
};

// The facts taken from an SMBIOS structure table: firmware (type 0), base
// board (type 2) and memory devices (type 17).
struct SMBIOS {
    std::string bios_vendor;
    std::string bios_version;
    std::string bios_release_date;
    uint8_t bios_major_release = 0;
    uint8_t bios_minor_release = 0;
    std::string board_manufacturer;
    std::string board_product;
    std::string board_version;
    std::string board_serial_number;
    std::vector<std::unique_ptr<MemoryDeviceStructure>> memory_devices;  // in table order
};

// Parses a raw structure table into a new SMBIOS owned by the caller.
// Unprintable bytes of strings are replaced by '?' in the buffer itself.
// Nothing outside the buffer is read: a structure that would reach past its
// end ends the parse, and the table parsed so far is returned.
const SMBIOS* parse_smbios(uint8_t* buffer, uint32_t length);

// Hands out the machine's raw table (allocated with new[]) and its length.
// This platform has none: the buffer is null, the length 0, the answer false.
bool fetch_raw_smbios(uint8_t** buffer, uint32_t* length);

// The machine's parsed table, cached for the life of the process; null when
// the machine offers none.
const SMBIOS* fetch_smbios();

// Writes a dump of the raw table; nothing on this platform.
void print_raw_smbios(std::ostream& out);
