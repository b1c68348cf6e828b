/*
 * Holds message templates by numeric id and expands their $1 to $4 placeholders; the table is
 * filled once, before main or at the first lookup, whichever comes first, and is freed at exit.
 */
#include "report/string_table.h"

#include <algorithm>
#include <cstdlib>

namespace {

const unsigned kTemplateCount = 19;

// The templates by id; ids without a message of their own stay empty. Filled
// before main, destroyed at exit.
std::string* values = nullptr;
// Set before the allocation and never cleared, so filling runs at most once, even after the table
// is freed.
bool filled = false;

// After this runs at exit, values is null, and get_string answers with an empty string.
void string_table_destroy() {
    delete[] values;
    values = nullptr;
}

void string_table_init() {
    if (filled) return;
    filled = true;
    values = new std::string[kTemplateCount];
    values[0] = "OK";
    values[12] = "Korvex result submission failed";
    values[13] =
        "Korvex encountered the following problem when trying to submit your results to the "
        "Korvex Result Browser: $1";
    values[14] = "$1 returned HTTP status code $2";
    values[15] = "Couldn't resolve HTTP proxy.";
    values[16] = "Couldn't resolve $1";
    values[17] = "Couldn't connect to $1";
    values[18] = "Unknown error (error code: $1)";
    std::atexit(string_table_destroy);
}

struct StringTableInit {
    StringTableInit() { string_table_init(); }
} string_table_at_start;

}  // namespace

StringTable& StringTable::instance() {
    static StringTable table;
    return table;
}

std::string StringTable::get_string(unsigned id, const std::string& arg1, const std::string& arg2,
                                    const std::string& arg3, const std::string& arg4) const {
    // A caller from another static initializer may come before the table's own.
    string_table_init();
    // Ids 1 to 11 hold empty templates and give empty text; ids of 19 or more are refused.
    if (values == nullptr || id >= kTemplateCount) return std::string();
    return replace_string_placeholders(values[id], arg1, arg2, arg3, arg4, nullptr);
}

bool compare_parameter(const ReplacementOffset& a, const ReplacementOffset& b) {
    return a.parameter < b.parameter;
}

// For "$1 returned HTTP status code $2" with "host" and "404", the result is "host returned HTTP
// status code 404", and offsets gains 0 and then 31.
std::string replace_string_placeholders(const std::string& text, const std::string& arg1,
                                        const std::string& arg2, const std::string& arg3,
                                        const std::string& arg4, std::vector<size_t>* offsets) {
    const std::string* args[4] = {&arg1, &arg2, &arg3, &arg4};
    std::string out;
    out.reserve(text.size() + arg1.size() + arg2.size() + arg3.size() + arg4.size());
    std::vector<ReplacementOffset> placed;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '$') {
            out += text[i];
            continue;
        }
        // A lone '$' at the end is dropped.
        if (i + 1 == text.size()) break;
        const char next = text[++i];
        if (next == '$') {
            out += '$';
        } else if (next >= '1' && next <= '4') {
            const int32_t parameter = next - '1';
            if (offsets != nullptr) {
                const ReplacementOffset record = {parameter, out.size()};
                // Insertion keeps the records ordered by parameter, so offsets come out by
                // argument number, not by place in the text.
                placed.insert(
                    std::lower_bound(placed.begin(), placed.end(), record, compare_parameter),
                    record);
            }
            out += *args[parameter];
        } else {
            // Any other pair, such as "$5", is copied unchanged.
            out += '$';
            out += next;
        }
    }
    // Offsets are appended to what the vector already holds.
    if (offsets != nullptr) {
        for (const ReplacementOffset& record : placed) offsets->push_back(record.offset);
    }
    return out;
}
