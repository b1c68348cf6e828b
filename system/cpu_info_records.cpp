/*
 * Turns the text of /proc/cpuinfo into kstat-style records. The text is split into blocks
 * separated by blank lines, each a map of key/value lines. Every block whose "processor" field is
 * a whole 32-bit number becomes one record; other blocks are skipped. Numbers are parsed in the
 * classic locale and must fill the whole field. The chip id falls back to a sysfs file, read
 * through the platform root like the cpuinfo text.
 */
#include "system/cpu_info_records.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <locale>
#include <map>
#include <sstream>

#include "system/platform_files.h"

namespace platform {

namespace {

using Fields = std::map<std::string, std::string>;

// The text without surrounding blanks, line ends included; blanks alone give
// an empty text.
std::string strip_blanks(const std::string& text) {
    const char* blanks = " \t\r\n";
    size_t first = text.find_first_not_of(blanks);
    if (first == std::string::npos) return std::string();
    size_t last = text.find_last_not_of(blanks);
    // Example: "  cpu MHz\t\r" gives "cpu MHz".
    return text.substr(first, last - first + 1);
}

// Splits the text into blocks separated by blank lines, one map of
// "key : value" lines per block.
std::vector<Fields> split_blocks(const std::string& cpuinfo) {
    // Starts with one empty block so lines before the first blank line have a home. A new block
    // opens only after a non-empty one, so runs of blank lines produce one split, and a trailing
    // empty block is skipped later for lacking "processor".
    std::vector<Fields> blocks(1);
    std::istringstream lines(cpuinfo);
    std::string line;
    while (std::getline(lines, line)) {
        if (strip_blanks(line).empty()) {
            if (!blocks.back().empty()) blocks.emplace_back();
            continue;
        }
        size_t colon = line.find(':');
        // Lines without a colon are ignored. The split is at the first colon, so values may
        // contain colons. emplace keeps the first value of a repeated key.
        if (colon == std::string::npos) continue;
        blocks.back().emplace(strip_blanks(line.substr(0, colon)),
                              strip_blanks(line.substr(colon + 1)));
    }
    return blocks;
}

bool parse_number(const std::string& text, double* number) {
    std::istringstream in(text);
    // The classic locale makes "." the decimal point whatever the global locale is.
    in.imbue(std::locale::classic());
    in >> *number;
    // Leading blanks are skipped by the extraction and trailing ones by ws, so "2.5\n" parses but
    // "2.5 GHz" does not.
    return !in.fail() && (in >> std::ws).eof();
}

bool to_int32(double number, int32_t* result) {
    // Infinities and NaN are rejected before rounding, and the range check applies to the rounded
    // value.
    if (!std::isfinite(number)) return false;
    // std::round takes halves away from zero: 2999.5 becomes 3000 and -0.5 becomes -1.
    double whole = std::round(number);
    if (whole < std::numeric_limits<int32_t>::min() ||
        whole > std::numeric_limits<int32_t>::max()) {
        return false;
    }
    *result = static_cast<int32_t>(whole);
    return true;
}

bool field_int32(const Fields& fields, const char* key, int32_t* result) {
    auto it = fields.find(key);
    double number = 0;
    return it != fields.end() && parse_number(it->second, &number) &&
           number == std::floor(number) && to_int32(number, result);
}

void add_text(KstatRecord* record, const char* name, const std::string& text) {
    KstatValue value;
    value.name = name;
    value.kind = KstatValue::Text;
    value.text = text;
    record->values.push_back(value);
}

void add_int32(KstatRecord* record, const char* name, int32_t number) {
    KstatValue value;
    value.name = name;
    value.kind = KstatValue::Int32;
    value.int32 = number;
    record->values.push_back(value);
}

std::string implementation_text(const Fields& fields) {
    // Fixed order, with the vendor written bare and the others behind their labels.
    static const char* const parts[][2] = {{"vendor_id", ""},
                                           {"cpu family", "family "},
                                           {"model", "model "},
                                           {"stepping", "stepping "}};
    std::string text;
    for (const auto& part : parts) {
        auto it = fields.find(part[0]);
        // Missing or empty fields are skipped without a gap; only "model: 2" gives "model 2".
        if (it == fields.end() || it->second.empty()) continue;
        if (!text.empty()) text += ' ';
        text += part[1] + it->second;
    }
    return text;
}

bool package_id(int instance, int32_t* result) {
    std::string text;
    std::ostringstream path;
    path.imbue(std::locale::classic());
    // Instance 3 gives "/sys/devices/system/cpu/cpu3/topology/physical_package_id"; the classic
    // locale keeps digit grouping out of the number.
    path << "/sys/devices/system/cpu/cpu" << instance << "/topology/physical_package_id";
    double number = 0;
    return read_platform_file(path.str(), &text) && parse_number(text, &number) &&
           number == std::floor(number) && to_int32(number, result);
}

}  // namespace

std::vector<KstatRecord> parse_cpu_info(const std::string& cpuinfo) {
    std::vector<KstatRecord> records;
    for (const Fields& fields : split_blocks(cpuinfo)) {
        int32_t instance = 0;
        if (!field_int32(fields, "processor", &instance)) continue;

        KstatRecord record;
        record.module = "cpu_info";
        record.instance = instance;
        // Instance 0 gives the name "cpu_info0".
        record.name = "cpu_info" + std::to_string(instance);

        auto brand = fields.find("model name");
        // The brand is added even when its value is empty.
        if (brand != fields.end()) add_text(&record, "brand", brand->second);
        std::string implementation = implementation_text(fields);
        if (!implementation.empty()) add_text(&record, "implementation", implementation);

        auto clock = fields.find("cpu MHz");
        double mhz = 0;
        int32_t whole_mhz = 0;
        // Unlike the integer fields, a fraction is allowed here: "2394.457" becomes 2394.
        if (clock != fields.end() && parse_number(clock->second, &mhz) &&
            to_int32(mhz, &whole_mhz)) {
            add_int32(&record, "clock_MHz", whole_mhz);
        }

        int32_t chip = 0;
        // "physical id" wins; sysfs is read only when that field is missing or not a whole 32-bit
        // number.
        if (field_int32(fields, "physical id", &chip) || package_id(instance, &chip)) {
            add_int32(&record, "chip_id", chip);
        }
        records.push_back(record);
    }
    return records;
}

bool read_cpu_info_records(std::vector<KstatRecord>* records) {
    std::string cpuinfo;
    // On failure the caller's records are left as they were.
    if (!read_platform_file("/proc/cpuinfo", &cpuinfo)) return false;
    *records = parse_cpu_info(cpuinfo);
    return true;
}

}  // namespace platform
