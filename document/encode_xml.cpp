#include "document/encode_xml.h"

std::string encodeXML(std::string text) {
    // The ampersand goes first, so the later entities keep their own.
    replace_all(text, "&", "&amp;");
    replace_all(text, "'", "&apos;");
    replace_all(text, "<", "&lt;");
    replace_all(text, ">", "&gt;");
    replace_all(text, "\"", "&quot;");
    return text;
}

// Builds the result in one pass: replacing in place would move the rest of
// the text once per occurrence, quadratic in a saved document's long values.
void replace_all(std::string& text, const std::string& from, const std::string& to) {
    if (from.empty()) return;
    size_t pos = text.find(from);
    if (pos == std::string::npos) return;
    std::string replaced;
    replaced.reserve(text.size());
    size_t start = 0;
    for (; pos != std::string::npos; pos = text.find(from, start)) {
        replaced.append(text, start, pos - start);
        replaced += to;
        start = pos + from.size();
    }
    replaced.append(text, start, std::string::npos);
    text.swap(replaced);
}
