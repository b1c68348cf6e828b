// The message table: user-facing templates looked up by an id and completed
// with up to four arguments in the places of "$1" to "$4".
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class StringTable {
  public:
    // The program's one table.
    static StringTable& instance();

    // The template of `id` with the arguments in the places of "$1" to "$4"
    // (pass empty texts for the ones it does not use). An id without a
    // template gives an empty text.
    std::string get_string(unsigned id, const std::string& arg1, const std::string& arg2,
                           const std::string& arg3, const std::string& arg4) const;

  private:
    StringTable() = default;
};

// Where the argument of a placeholder landed in an expanded text.
struct ReplacementOffset {
    int32_t parameter;  // the placeholder's number minus one: 0 for "$1" up to 3 for "$4"
    size_t offset;      // characters of the output text before the argument
};

// The order of the offset list: by ascending `parameter`.
bool compare_parameter(const ReplacementOffset& a, const ReplacementOffset& b);

// The expansion behind get_string; only the message unit and its tests call
// it. "$$" gives one "$", a "$" at the very end is dropped, "$1" to "$4" take
// the arguments unchanged, and a "$" before any other character is copied
// with that character. When `offsets` is given, the start of every inserted
// argument is appended to it: placeholders by ascending number, and for one
// placeholder used several times the later occurrence first.
std::string replace_string_placeholders(const std::string& text, const std::string& arg1,
                                        const std::string& arg2, const std::string& arg3,
                                        const std::string& arg4, std::vector<size_t>* offsets);
