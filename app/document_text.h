#pragma once

#include <climits>
#include <cstddef>
#include <string>

// The longest text the document reader takes (libxml2 takes the length as an
// int).
const size_t kDocumentTextLimit = INT_MAX;

// Reads the file `path` into `text` for loading a saved document: until the
// file ends or a read fails (a folder, an I/O error), keeping what came
// before. A file that cannot be opened gives the empty text. A file of more
// than `limit` bytes (or more than a string can hold) is not read to its end:
// the answer is then false and the text incomplete. Nothing throws.
bool readDocumentText(const std::string& path, size_t limit, std::string* text);
