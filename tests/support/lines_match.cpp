/*
 * Checks program output against an expected text with placeholders. lines_match first rejects any
 * expected line that has an unknown placeholder. It then splits both texts into lines that keep
 * their line ends and matches each pair with match_from. That walk compares literal characters
 * exactly, and lets each placeholder consume its own form of the actual text. Only %text
 * backtracks. The first line that fails, or a line present on one side only, is shown in the
 * failure.
 */
#include "tests/support/lines_match.h"

#include <cctype>
#include <vector>

namespace {

enum class Kind { Percent, Int, Float, Bar, Text, Unknown };

struct Placeholder {
    Kind kind;
    size_t width;   // the field width of %<width>int; 0 without one
    size_t length;  // characters of the placeholder in the pattern
};

bool is_digit(char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; }

// The placeholder that starts with the "%" at `at`.
Placeholder read_placeholder(const std::string& pattern, size_t at) {
    // Example: "%7int" at 0 reads width 7, stops at i=2 and gives length 5; "%%" has length 2;
    // "%3bar" has digits before "bar", so it is Unknown.
    size_t i = at + 1;
    if (i < pattern.size() && pattern[i] == '%') return {Kind::Percent, 0, 2};
    size_t width = 0;
    while (i < pattern.size() && is_digit(pattern[i])) width = width * 10 + (pattern[i++] - '0');
    const bool widened = i > at + 1;
    if (pattern.compare(i, 3, "int") == 0) return {Kind::Int, width, i + 3 - at};
    if (!widened) {
        if (pattern.compare(i, 5, "float") == 0) return {Kind::Float, 0, 6};
        if (pattern.compare(i, 3, "bar") == 0) return {Kind::Bar, 0, 4};
        if (pattern.compare(i, 4, "text") == 0) return {Kind::Text, 0, 5};
    }
    return {Kind::Unknown, 0, i - at};
}

const size_t kNoMatch = std::string::npos;

// The end of the digits at `at`, in a field of `width` when it is not 0.
size_t integer_end(const std::string& text, size_t at, size_t width) {
    // With a width, leading spaces count toward the field. For width 7, "   1000" gives 3 spaces
    // and a field of 7 and is accepted. "12345678" has no spaces and a field of 8, which is wider,
    // so it is accepted. " 12345678" and "  1000" are refused.
    size_t i = at;
    if (width > 0) {
        while (i < text.size() && text[i] == ' ') ++i;
    }
    const size_t spaces = i - at;
    const size_t digits = i;
    while (i < text.size() && is_digit(text[i])) ++i;
    // At least one digit is needed, so spaces alone or a leading sign fail.
    if (i == digits) return kNoMatch;
    const size_t field = i - at;
    if (width > 0 && field != width && !(spaces == 0 && field > width)) return kNoMatch;
    return i;
}

size_t float_end(const std::string& text, size_t at) {
    size_t i = integer_end(text, at, 0);
    if (i == kNoMatch) return kNoMatch;
    // The fraction counts only when a digit follows the dot, so in "1. GB" the float ends before
    // the dot and the pattern's next character must match it.
    if (i + 1 < text.size() && text[i] == '.' && is_digit(text[i + 1])) {
        i += 2;
        while (i < text.size() && is_digit(text[i])) ++i;
    }
    return i;
}

// Whether the rest of the line `actual` from `ai` matches the rest of the
// pattern from `pi`. Only %text takes back characters to let the rest match.
bool match_from(const std::string& pattern, size_t pi, const std::string& actual, size_t ai) {
    while (pi < pattern.size()) {
        if (pattern[pi] != '%') {
            if (ai >= actual.size() || actual[ai] != pattern[pi]) return false;
            ++pi;
            ++ai;
            continue;
        }
        const Placeholder placeholder = read_placeholder(pattern, pi);
        pi += placeholder.length;
        switch (placeholder.kind) {
            case Kind::Percent:
                if (ai >= actual.size() || actual[ai] != '%') return false;
                ++ai;
                break;
            case Kind::Int:
                ai = integer_end(actual, ai, placeholder.width);
                if (ai == kNoMatch) return false;
                break;
            case Kind::Float:
                ai = float_end(actual, ai);
                if (ai == kNoMatch) return false;
                break;
            case Kind::Bar:
                while (ai < actual.size() && actual[ai] == '|') ++ai;
                break;
            case Kind::Text: {
                // Tries the longest span first and recurses on the rest of the pattern for each
                // shorter one; the empty span is the last try. Example: "%text GHz\n" on "2.40
                // GHz\n" starts at the newline (8) and shrinks to 4, where " GHz\n" matches.
                size_t end = actual.find('\n', ai);
                if (end == std::string::npos) end = actual.size();
                for (;; --end) {
                    if (match_from(pattern, pi, actual, end)) return true;
                    if (end == ai) return false;
                }
            }
            case Kind::Unknown:
                return false;
        }
    }
    // Leftover actual characters, such as a line end the pattern lacks, make the line differ.
    return ai == actual.size();
}

// The first placeholder of the line that is none of the known ones, or "".
std::string unknown_placeholder(const std::string& line) {
    // Each known placeholder is skipped by its full length, so the second "%" of "%%" is not read
    // as a new start.
    for (size_t at = line.find('%'); at != std::string::npos;) {
        const Placeholder placeholder = read_placeholder(line, at);
        if (placeholder.kind == Kind::Unknown) {
            size_t end = at + 1;
            while (end < line.size() && std::isalnum(static_cast<unsigned char>(line[end]))) ++end;
            return line.substr(at, end - at);
        }
        at = line.find('%', at + placeholder.length);
    }
    return std::string();
}

// The lines of a text, each with its line end; a last line without one
// counts too.
std::vector<std::string> lines_with_ends(const std::string& text) {
    std::vector<std::string> lines;
    // An empty text gives no lines. "a\nb" gives "a\n" and "b", so a missing final line end shows
    // as a difference.
    for (size_t start = 0; start < text.size();) {
        size_t end = text.find('\n', start);
        end = end == std::string::npos ? text.size() : end + 1;
        lines.push_back(text.substr(start, end - start));
        start = end;
    }
    return lines;
}

// A line in quotes, its line end written as \n.
std::string shown(const std::vector<std::string>& lines, size_t k) {
    // An index past the last line means that text ran out first.
    if (k >= lines.size()) return "(the end of the text)";
    std::string line = lines[k];
    const bool ended = !line.empty() && line.back() == '\n';
    if (ended) line.pop_back();
    return "\"" + line + (ended ? "\\n" : "") + "\"";
}

}  // namespace

::testing::AssertionResult lines_match(const std::string& expected, const std::string& actual) {
    const std::vector<std::string> want = lines_with_ends(expected);
    const std::vector<std::string> got = lines_with_ends(actual);
    // Every expected line is checked before any matching, so an unknown placeholder is reported
    // even when an earlier line differs.
    for (size_t k = 0; k < want.size(); ++k) {
        const std::string unknown = unknown_placeholder(want[k]);
        if (!unknown.empty()) {
            return ::testing::AssertionFailure() << "line " << k + 1 << " of the expected text has "
                                                 << "the unknown placeholder \"" << unknown << "\"";
        }
    }
    // Runs to the longer line count. A line on one side only fails, with "(the end of the text)"
    // shown for the other side.
    for (size_t k = 0; k < want.size() || k < got.size(); ++k) {
        if (k < want.size() && k < got.size() && match_from(want[k], 0, got[k], 0)) continue;
        return ::testing::AssertionFailure() << "line " << k + 1 << " differs\n"
                                             << "  expected: " << shown(want, k) << "\n"
                                             << "  actual:   " << shown(got, k);
    }
    return ::testing::AssertionSuccess();
}
