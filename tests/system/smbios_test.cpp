/*
 * Checks parse_smbios on tables built byte by byte: each structure is a header of type, formatted
 * length and a two-byte handle, then the formatted bytes, then a string set ended by an extra
 * zero. The tests vary the formatted length to show which fields are read, then cover string
 * numbering, repeated and later structures and tables cut short. On this platform the fetch
 * functions find no table and printing writes nothing.
 */
#include "system/smbios.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

// One structure: the 4-byte header, `body` (the formatted bytes after the
// header, cut or padded with zeros to `length` - 4) and the string set.
Bytes structure(uint8_t type, uint8_t length, Bytes body,
                const std::vector<std::string>& strings = {}) {
    // Header: type, formatted length, then a handle the tests never look at.
    Bytes out = {type, length, 0x34, 0x12};
    // Body bytes past the formatted length are dropped and missing ones are zero, so one body
    // serves every length.
    body.resize(length - 4u);
    out.insert(out.end(), body.begin(), body.end());
    for (const std::string& s : strings) {
        out.insert(out.end(), s.begin(), s.end());
        out.push_back(0);
    }
    // An empty string set is two zero bytes; otherwise the last string's zero and one more end it:
    // {"Vendor"} ends in 'r', 0, 0.
    if (strings.empty()) out.push_back(0);
    out.push_back(0);
    return out;
}

Bytes join(std::initializer_list<Bytes> parts) {
    Bytes out;
    for (const Bytes& part : parts) out.insert(out.end(), part.begin(), part.end());
    return out;
}

// Parses a copy held in a heap block of exactly the table's size, so that
// AddressSanitizer sees any read past its end.
std::unique_ptr<const SMBIOS> parse(const Bytes& table, Bytes* rewritten = nullptr) {
    // An empty table still gets a one-byte block, passed with length 0.
    std::unique_ptr<uint8_t[]> buffer(new uint8_t[table.size() + (table.empty() ? 1 : 0)]);
    if (!table.empty()) std::memcpy(buffer.get(), table.data(), table.size());
    std::unique_ptr<const SMBIOS> result(
        parse_smbios(buffer.get(), static_cast<uint32_t>(table.size())));
    // Copying the block back after parsing shows any change the parser made in place.
    if (rewritten != nullptr) rewritten->assign(buffer.get(), buffer.get() + table.size());
    return result;
}

// Type 0 body up to offset 15h: vendor 1, version 2, release date 3,
// major release 7, minor release 9.
const Bytes kBiosBody = {1, 2, 0, 0, 3, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 7, 9};
const std::vector<std::string> kBiosStrings = {"Vendor", "V1.2", "01/02/2024"};

// Type 2 body up to offset 07h: manufacturer 1, product 2, version 3, serial 4.
const Bytes kBoardBody = {1, 2, 3, 4};
const std::vector<std::string> kBoardStrings = {"Maker", "Board", "Rev A", "SN42"};

// Type 17 body up to offset 17h: size 8192, form factor 9, device locator 1,
// bank locator 2, memory type 1Ah, type detail 0080h, speed 3200,
// manufacturer 3.
const Bytes kMemoryBody = {0, 0, 0, 0, 0,    0,    0,    0,    0x00, 0x20,
                           9, 0, 1, 2, 0x1A, 0x80, 0x00, 0x80, 0x0C, 3};
const std::vector<std::string> kMemoryStrings = {"DIMM 0", "BANK 0", "Acme"};

}  // namespace

// A field is read only when the formatted length covers its offset: length 8 covers 04h to 07h, so
// the date's string number at 08h needs length 9, and the major release at 14h needs 21.
TEST(ParseSmbios, BiosFieldsByFormattedLength) {
    const struct {
        uint8_t length;
        const char* vendor;
        const char* version;
        const char* date;
        int major;
        int minor;
    } cases[] = {
        {4, "", "", "", 0, 0},
        {5, "Vendor", "", "", 0, 0},
        {8, "Vendor", "V1.2", "", 0, 0},
        {9, "Vendor", "V1.2", "01/02/2024", 0, 0},
        {20, "Vendor", "V1.2", "01/02/2024", 0, 0},
        {21, "Vendor", "V1.2", "01/02/2024", 7, 0},
        {22, "Vendor", "V1.2", "01/02/2024", 7, 9},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.length));
        auto t = parse(structure(0, c.length, kBiosBody, kBiosStrings));
        EXPECT_EQ(t->bios_vendor, c.vendor);
        EXPECT_EQ(t->bios_version, c.version);
        EXPECT_EQ(t->bios_release_date, c.date);
        EXPECT_EQ(t->bios_major_release, c.major);
        EXPECT_EQ(t->bios_minor_release, c.minor);
    }
}

// Board string numbers sit at 04h to 07h, one byte each, so length 8 covers all four.
TEST(ParseSmbios, BoardFieldsByFormattedLength) {
    const struct {
        uint8_t length;
        const char* manufacturer;
        const char* product;
        const char* version;
        const char* serial;
    } cases[] = {
        {4, "", "", "", ""},
        {5, "Maker", "", "", ""},
        {7, "Maker", "Board", "Rev A", ""},
        {8, "Maker", "Board", "Rev A", "SN42"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.length));
        auto t = parse(structure(2, c.length, kBoardBody, kBoardStrings));
        EXPECT_EQ(t->board_manufacturer, c.manufacturer);
        EXPECT_EQ(t->board_product, c.product);
        EXPECT_EQ(t->board_version, c.version);
        EXPECT_EQ(t->board_serial_number, c.serial);
    }
}

// Word fields need both bytes covered: the size at 0Ch needs length 14, the speed at 15h needs 23.
// Words are little-endian, so 80h 0Ch reads as 0C80h, 3200.
TEST(ParseSmbios, MemoryDeviceFieldsByFormattedLength) {
    const struct {
        uint8_t length;
        int size, form_factor;
        const char *device_locator, *bank_locator;
        int memory_type, type_detail, speed;
        const char* manufacturer;
    } cases[] = {
        {12, 0, 0, "", "", 0, 0, 0, ""},
        {14, 8192, 0, "", "", 0, 0, 0, ""},
        {16, 8192, 9, "", "", 0, 0, 0, ""},
        {17, 8192, 9, "DIMM 0", "", 0, 0, 0, ""},
        {18, 8192, 9, "DIMM 0", "BANK 0", 0, 0, 0, ""},
        {20, 8192, 9, "DIMM 0", "BANK 0", 0x1A, 0, 0, ""},
        {22, 8192, 9, "DIMM 0", "BANK 0", 0x1A, 0x80, 0, ""},
        {23, 8192, 9, "DIMM 0", "BANK 0", 0x1A, 0x80, 3200, ""},
        {24, 8192, 9, "DIMM 0", "BANK 0", 0x1A, 0x80, 3200, "Acme"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.length));
        auto t = parse(structure(17, c.length, kMemoryBody, kMemoryStrings));
        // Each type 17 structure adds one device, even one too short for any field.
        ASSERT_EQ(t->memory_devices.size(), 1u);
        const MemoryDeviceStructure& d = *t->memory_devices[0];
        EXPECT_EQ(d.size, c.size);
        EXPECT_EQ(d.form_factor, c.form_factor);
        EXPECT_EQ(d.device_locator, c.device_locator);
        EXPECT_EQ(d.bank_locator, c.bank_locator);
        EXPECT_EQ(d.memory_type, c.memory_type);
        EXPECT_EQ(d.type_detail, c.type_detail);
        EXPECT_EQ(d.speed, c.speed);
        EXPECT_EQ(d.manufacturer, c.manufacturer);
    }
}

TEST(ParseSmbios, EmptyStringSetIsFollowedByTheNextStructure) {
    Bytes bios = structure(0, 22, kBiosBody);
    ASSERT_EQ(bios.size(), 24u);  // formatted area and two zero bytes
    // The parse must resume right after the two zeros to find the board's strings.
    auto t = parse(join({bios, structure(2, 8, kBoardBody, kBoardStrings)}));
    EXPECT_EQ(t->bios_vendor, "");  // its string numbers name no string
    EXPECT_EQ(t->bios_major_release, 7);
    EXPECT_EQ(t->board_manufacturer, "Maker");
    EXPECT_EQ(t->board_serial_number, "SN42");
}

TEST(ParseSmbios, UnprintableBytesBecomeQuestionMarksInTheBuffer) {
    // Length 5 holds only the manufacturer number, so the string begins at byte 5 and runs seven
    // bytes.
    Bytes table = structure(2, 5, kBoardBody,
                            {std::string("A\x09"
                                         "B\xC8"
                                         "C\x7F"
                                         "D")});
    Bytes rewritten;
    auto t = parse(table, &rewritten);
    // Bytes 09h and C8h become '?', while 7Fh is kept.
    EXPECT_EQ(t->board_manufacturer,
              "A?B?C\x7F"
              "D");
    // Bytes 5 to 11 of the block show the change was made in the caller's buffer itself.
    EXPECT_EQ(std::string(rewritten.begin() + 5, rewritten.begin() + 12),
              "A?B?C\x7F"
              "D");
}

TEST(ParseSmbios, StringNumberZeroOrBeyondTheSetKeepsTheField) {
    // manufacturer 0 (no string), product 1, version 5 (beyond the set).
    auto t = parse(
        join({structure(2, 8, kBoardBody, kBoardStrings), structure(2, 7, {0, 1, 5}, {"Second"})}));
    // In the second board structure, string numbers 0 and 5 leave the manufacturer and version
    // from the first, and its length 7 stops before the serial, which is kept too.
    EXPECT_EQ(t->board_manufacturer, "Maker");
    EXPECT_EQ(t->board_product, "Second");
    EXPECT_EQ(t->board_version, "Rev A");
    EXPECT_EQ(t->board_serial_number, "SN42");

    auto fresh = parse(structure(2, 6, {0, 1}, {"Only"}));
    // With no earlier structure, a field never filled stays empty.
    EXPECT_EQ(fresh->board_manufacturer, "");
    EXPECT_EQ(fresh->board_product, "Only");
}

TEST(ParseSmbios, RepeatedStringNumberFillsOnlyTheLaterField) {
    // Numbers 1, 2, 2, 1: each string lands only in the last field that names it, leaving the
    // earlier ones empty.
    auto t = parse(structure(2, 8, {1, 2, 2, 1}, {"One", "Two"}));
    EXPECT_EQ(t->board_manufacturer, "");
    EXPECT_EQ(t->board_product, "");
    EXPECT_EQ(t->board_version, "Two");
    EXPECT_EQ(t->board_serial_number, "One");
}

TEST(ParseSmbios, LaterStructuresOverwriteAndOtherTypesAreSkipped) {
    // Type 1 and type 127 are skipped without ending the parse, the second type 0 replaces all
    // three BIOS strings, and both type 17 structures are kept in table order.
    auto t = parse(join({
        structure(0, 22, kBiosBody, kBiosStrings),
        structure(1, 8, {1, 2, 3, 4}, {"System", "x", "y", "z"}),
        structure(127, 4, {}),
        structure(0, 20, {4, 5, 0, 0, 6}, {"a", "b", "c", "Later", "V9", "2025"}),
        structure(17, 12, kMemoryBody),
        structure(17, 24, kMemoryBody, kMemoryStrings),
    }));
    EXPECT_EQ(t->bios_vendor, "Later");
    EXPECT_EQ(t->bios_version, "V9");
    EXPECT_EQ(t->bios_release_date, "2025");
    EXPECT_EQ(t->bios_major_release, 0);  // the later structure sets both bytes
    EXPECT_EQ(t->bios_minor_release, 0);
    // The type 1 strings never reach the board fields.
    EXPECT_EQ(t->board_manufacturer, "");
    ASSERT_EQ(t->memory_devices.size(), 2u);
    EXPECT_EQ(t->memory_devices[0]->size, 0);
    EXPECT_EQ(t->memory_devices[1]->manufacturer, "Acme");
}

TEST(ParseSmbios, StructureCutOffByTheEndEndsTheParse) {
    // Sizes: the board is 8 formatted bytes, 23 string bytes and a final zero, 32 in all; the BIOS
    // is 24 and the memory device 14, 70 together.
    const Bytes board = structure(2, 8, kBoardBody, kBoardStrings);
    const Bytes bios = structure(0, 22, kBiosBody);  // empty string set
    const Bytes memory = structure(17, 12, kMemoryBody);
    const Bytes whole = join({board, bios, memory});
    // Every cut of the table: header, formatted area, string set and its
    // last zero byte. Only complete structures count.
    for (size_t cut = 0; cut <= whole.size(); ++cut) {
        SCOPED_TRACE(cut);
        auto t = parse(Bytes(whole.begin(), whole.begin() + cut));
        // The serial appears from cut 32, once the board's final zero is in, the major release
        // from 56, and the device only at 70.
        EXPECT_EQ(t->board_serial_number, cut >= board.size() ? "SN42" : "");
        EXPECT_EQ(t->bios_major_release, cut >= board.size() + bios.size() ? 7 : 0);
        EXPECT_EQ(t->memory_devices.size(), cut == whole.size() ? 1u : 0u);
    }
}

TEST(ParseSmbios, FormattedLengthPastTheEnd) {
    // The formatted length 200 runs past the 8 bytes given, so not even the vendor number at 04h
    // is read.
    Bytes table = {0, 200, 0, 0, 1, 2, 0, 0};
    auto t = parse(table);
    EXPECT_EQ(t->bios_vendor, "");
    EXPECT_TRUE(t->memory_devices.empty());
}

TEST(FetchSmbios, ThisPlatformHasNoTable) {
    uint8_t placeholder = 0;
    uint8_t* buffer = &placeholder;
    uint32_t length = 99;
    // The stale pointer and length are replaced with null and 0.
    EXPECT_FALSE(fetch_raw_smbios(&buffer, &length));
    EXPECT_EQ(buffer, nullptr);
    EXPECT_EQ(length, 0u);
    EXPECT_EQ(fetch_smbios(), nullptr);
    // A second call gives null as well.
    EXPECT_EQ(fetch_smbios(), nullptr);
}

TEST(PrintRawSmbios, WritesNothing) {
    std::ostringstream out;
    print_raw_smbios(out);
    EXPECT_EQ(out.str(), "");
    EXPECT_TRUE(out.good());
}
