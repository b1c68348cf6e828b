#pragma once

#include <cstddef>
#include <string>

// The longest text the document reader takes, 16 MiB. Loading a document costs
// about 22 times its text in memory, so this keeps a load well under 1 GiB in
// both builds; korvex writes documents of a few kilobytes.
const size_t kDocumentTextLimit = size_t(16) << 20;

// Reads the file `path` into `text` for loading a saved document: until the
// file ends or a read fails (a folder, an I/O error), keeping what came
// before. A file that cannot be opened gives the empty text. A file of more
// than `limit` bytes (or more than a string can hold) is not read to its end:
// the answer is then false and the text incomplete. Nothing throws.
bool readDocumentText(const std::string& path, size_t limit, std::string* text);
