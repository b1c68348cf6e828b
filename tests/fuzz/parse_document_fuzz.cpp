// Fuzzes the result document reader: any text that reads must write a text
// that reads again, and the second writing must be stable from then on. No
// text may grow much in the writing: a document type is refused, so no entity
// can expand it, and the largest growth left is a number such as "1e308",
// five bytes written out as 311.
#include <libxml/xmlerror.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "document/doc_korvex.h"

namespace {

// libxml2's reports on malformed input are expected here, by the thousand.
void ignore_report(void*, const char*, ...) {}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    xmlSetGenericErrorFunc(nullptr, ignore_report);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    DocKorvex root;
    if (!root.parse_document(std::string(reinterpret_cast<const char*>(data), size))) return 0;
    const std::string first = root.xml();
    if (first.size() > 64 * size + 4096) std::abort();

    // Strings may still hold tabs and line ends, which read back as spaces,
    // so only the second writing is a fixed point.
    DocKorvex again;
    if (!again.parse_document(first)) std::abort();
    const std::string second = again.xml();
    DocKorvex third;
    if (!third.parse_document(second) || third.xml() != second) std::abort();
    return 0;
}
