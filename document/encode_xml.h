// Escaping of string attribute values in the written XML.
#pragma once

#include <string>

// The text with &, ', <, > and " replaced by their entities, in that order.
std::string encodeXML(std::string text);

// Replaces, in place, each occurrence of `from` in the text as it was before
// the call with `to`. An empty `from` leaves the text unchanged.
void replace_all(std::string& text, const std::string& from, const std::string& to);
