/*
 * Posts a result document as an HTTP form to the result host and reads the identifier and key from
 * the answer. sendResult builds a two-part form from the XML and calculate_hash, opens a libcurl
 * easy handle and points its write callback at a string stream. After the transfer it picks one of
 * three outcomes: a transfer failure, an HTTP status of 400 or more, or success. Failure texts
 * come from the string table through table_message. Once the handle exists, both the handle and
 * the form are released on every path.
 */
#include "report/submission.h"

#include <curl/curl.h>
#include <openssl/md5.h>

#include <sstream>

#include "document/md5.h"
#include "korvex/build_settings.h"
#include "report/result_host.h"
#include "report/string_table.h"

// sizeof of a string literal counts its closing zero byte, so the build fails unless the salt
// macro is a literal of exactly eight characters.
static_assert(sizeof(KORVEX_SUBMISSION_SALT) - 1 == 8,
              "KORVEX_SUBMISSION_SALT must have eight characters");

namespace {

// String table ids: the status message takes the host as $1 and the status as $2, the resolve and
// connect messages take the host, and the unknown message takes the numeric code.
const unsigned kHttpStatusMessage = 14;
const unsigned kProxyMessage = 15;
const unsigned kResolveMessage = 16;
const unsigned kConnectMessage = 17;
const unsigned kUnknownMessage = 18;

// Fills at most $1 and $2; $3 and $4 are always passed empty.
std::string table_message(unsigned id, const std::string& arg1 = std::string(),
                          const std::string& arg2 = std::string()) {
    return StringTable::instance().get_string(id, arg1, arg2, std::string(), std::string());
}

// MD5 of the salt followed by the document, in lowercase hexadecimal.
std::string calculate_hash(const std::string& xml) {
    // The salt comes first, so the same XML always yields the same hash for a given build.
    const std::string salted = KORVEX_SUBMISSION_SALT + xml;
    unsigned char digest[MD5_DIGEST_LENGTH];
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
    // The one-shot MD5 call is deprecated in recent OpenSSL, hence the silenced warning; it fills
    // all MD5_DIGEST_LENGTH bytes of digest.
    MD5(reinterpret_cast<const unsigned char*>(salted.data()), salted.size(), digest);
#pragma GCC diagnostic pop
    return md5_ascii(digest);
}

// libcurl's write callback: collects the answer body in arrival order. It
// has libcurl's own prototype, since libcurl calls it through that type.
size_t write_cb(char* data, size_t size, size_t count, void* stream) {
    // Returning the full byte count tells libcurl everything was taken; any smaller value would
    // abort the transfer with a write error.
    static_cast<std::ostringstream*>(stream)->write(data, std::streamsize(size * count));
    return size * count;
}

// A plain name and contents part, both copied into the form.
void add_part(curl_httppost** form, curl_httppost** last, const char* name,
              const std::string& contents) {
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
    // CURLFORM_COPYCONTENTS makes libcurl keep its own copy, so a temporary such as the result of
    // calculate_hash may be destroyed right after this call.
    curl_formadd(form, last, CURLFORM_COPYNAME, name, CURLFORM_COPYCONTENTS, contents.c_str(),
                 CURLFORM_END);
#pragma GCC diagnostic pop
}

void free_form(curl_httppost* form) {
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
    // Frees the whole part chain, starting from its first part.
    curl_formfree(form);
#pragma GCC diagnostic pop
}

}  // namespace

// Example: code 28 matches no case and falls to the default, so the text receives "28" as $1.
std::string transfer_error_message(int code) {
    switch (code) {
        case CURLE_COULDNT_RESOLVE_PROXY:
            return table_message(kProxyMessage);
        case CURLE_COULDNT_RESOLVE_HOST:
            return table_message(kResolveMessage, result_host());
        case CURLE_COULDNT_CONNECT:
            return table_message(kConnectMessage, result_host());
        default:
            return table_message(kUnknownMessage, std::to_string(code));
    }
}

bool sendResult(std::string xml, int* id, int* key, std::string* message, std::string* claim) {
    std::ostringstream answer;
    // Needed before curl_easy_init; it runs on every call.
    curl_global_init(CURL_GLOBAL_ALL);

    curl_httppost* form = nullptr;
    curl_httppost* last = nullptr;
    add_part(&form, &last, "document", xml);
    add_part(&form, &last, "hash", calculate_hash(xml));

    CURL* curl = curl_easy_init();
    // The form already exists, so it is freed here; message is left unset on this path.
    if (curl == nullptr) {
        free_form(form);
        return false;
    }
    const std::string host = result_host();
    const std::string url = "http://" + host + "/korvex2/submit_korvex2";
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
    curl_easy_setopt(curl, CURLOPT_HTTPPOST, form);
#pragma GCC diagnostic pop
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, write_cb);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &answer);

    const CURLcode code = curl_easy_perform(curl);
    long status = 0;
    // status stays 0 when no response line arrived.
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);

    bool succeeded = false;
    // CURLE_PARTIAL_FILE counts as a finished transfer, so whatever body arrived is still parsed
    // below.
    if (code != CURLE_OK && code != CURLE_PARTIAL_FILE) {
        if (message != nullptr) *message = transfer_error_message(code);
    } else if (status >= 400) {
        if (message != nullptr)
            *message = table_message(kHttpStatusMessage, host, std::to_string(status));
    } else {
        // What the answer does not begin with stays 0.
        int answerId = 0;
        int answerKey = 0;
        std::istringstream body(answer.str());
        // Example: body "123 456" gives 123 and 456; body "42" gives 42 and 0; body "ok" leaves
        // both 0, because the first failed extraction stops the stream.
        body >> answerId >> answerKey;
        if (id != nullptr) *id = answerId;
        if (key != nullptr) *key = answerKey;
        if (claim != nullptr) {
            *claim = "http://" + host + "/korvex2/claim/?&id=" + std::to_string(answerId) +
                     "&key=" + std::to_string(answerKey);
        }
        succeeded = true;
    }

    // The handle refers to the form, so the handle is cleaned up before the form is freed.
    curl_easy_cleanup(curl);
    free_form(form);
    return succeeded;
}
