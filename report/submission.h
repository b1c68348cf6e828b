// Submission of a result document to the result-browser service: an HTTP
// POST of the form "document" (the XML text) and "hash" (its salted MD5) to
// "/korvex2/submit_korvex2", whose answer carries the result's identifier and
// key.
#pragma once

#include <string>

// Posts `xml`. On success stores the identifier, the key and the claim
// address ("http://", the host, "/korvex2/claim/?&id=", id, "&key=", key),
// leaves `message` alone and returns true. On failure returns false, leaves
// the identifier, the key and the claim address alone and stores the failure
// text in `message` when it is not null. When libcurl gives no handle it
// returns false with no message.
bool sendResult(std::string xml, int* id, int* key, std::string* message, std::string* claim);

// The failure text of a transfer that ended with libcurl result code `code`
// (neither 0 nor 18): 5, 6 and 7 name the proxy or the host, any other gives
// the code.
std::string transfer_error_message(int code);
