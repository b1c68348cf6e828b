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

void replace_all(std::string& text, const std::string& from, const std::string& to) {
    if (from.empty()) return;
    for (size_t pos = text.find(from); pos != std::string::npos; pos = text.find(from, pos)) {
        text.replace(pos, from.size(), to);
        pos += to.size();
    }
}
