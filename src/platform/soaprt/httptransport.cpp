/*
 * Sends one SOAP request as an HTTP POST through libcurl and gathers the status, content type and
 * body that come back. PostSoapRequest drives it: it readies the library, builds the header list,
 * sets the options on a handle of its own, performs the exchange and copies the results out before
 * that handle goes. An HTTP error status is returned like a success, and the caller judges it; an
 * exception means that the exchange could not be set up or did not complete. Error texts show the
 * endpoint through ShownUrl.
 */
#include "soaprt/httptransport.h"

#include <curl/curl.h>

#include <cctype>
#include <memory>
#include <mutex>

namespace soaprt {

namespace {

using Curl = std::unique_ptr<CURL, void (*)(CURL*)>;
using Headers = std::unique_ptr<curl_slist, void (*)(curl_slist*)>;

// libcurl wants its global set-up done before the handles are used. call_once makes threads that
// arrive together wait until the first has finished it.
void GlobalInit() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// libcurl may call this many times for one response, with pieces that are not zero-terminated,
// hence the explicit length. Returning a number other than the bytes offered would make libcurl
// abort the transfer.
std::size_t Collect(char* data, std::size_t size, std::size_t count, void* sink) {
    static_cast<std::string*>(sink)->append(data, size * count);
    return size * count;
}

// curl_easy_setopt is variadic and converts nothing, so T must be exactly the type the option
// reads: long for switches (1L, not 1), curl_off_t for the large size.
template <class T> void Set(CURL* curl, CURLoption option, T value) {
    if (curl_easy_setopt(curl, option, value) != CURLE_OK) {
        throw ESOAPTransportError("The HTTP client refused an option");
    }
}

// The empty "Expect:" stops libcurl from adding that header itself and waiting for a go-ahead
// before it sends a larger body. The action goes out in quotes, so an empty one is sent as "".
Headers RequestHeaders(std::string_view soapAction, std::string_view contentType) {
    curl_slist* list = nullptr;
    for (const std::string& header :
         {"Content-Type: " + std::string(contentType),
          "SOAPAction: \"" + std::string(soapAction) + "\"", std::string("Expect:")}) {
        // On failure curl_slist_append returns null and leaves the old list alone, so the old list
        // must be freed here.
        curl_slist* grown = curl_slist_append(list, header.c_str());
        if (grown == nullptr) {
            curl_slist_free_all(list);
            throw ESOAPTransportError("Out of memory for the HTTP headers");
        }
        list = grown;
    }
    return Headers(list, curl_slist_free_all);
}

// `detail` is libcurl's error buffer, which may still be empty; the general text for the code then
// stands alone.
std::string Failure(CURLcode rc, const THTTPSettings& settings, const char* detail) {
    const std::string where = ShownUrl(settings.url);
    if (rc == CURLE_OPERATION_TIMEDOUT) {
        return "The service at " + where + " did not answer within " +
               std::to_string(settings.timeoutSeconds) + " s";
    }
    std::string text = "Cannot exchange the message with " + where + ": " + curl_easy_strerror(rc);
    if (detail != nullptr && *detail != '\0') {
        text += std::string(" (") + detail + ")";
    }
    return text;
}

} // namespace

std::string ShownUrl(const std::string& url) {
    std::unique_ptr<CURLU, void (*)(CURLU*)> parsed(curl_url(), curl_url_cleanup);
    if (parsed == nullptr ||
        curl_url_set(parsed.get(), CURLUPART_URL, url.c_str(), 0) != CURLUE_OK) {
        return "(an invalid URL)";
    }
    // Setting a part to null removes it from the parsed URL.
    curl_url_set(parsed.get(), CURLUPART_USER, nullptr, 0);
    curl_url_set(parsed.get(), CURLUPART_PASSWORD, nullptr, 0);
    char* text = nullptr;
    if (curl_url_get(parsed.get(), CURLUPART_URL, &text, 0) != CURLUE_OK) {
        return "(an invalid URL)";
    }
    std::string shown = text;
    curl_free(text);
    return shown;
}

std::string CharsetOf(std::string_view contentType) {
    std::string lower;
    for (const char c : contentType) {
        // The lower-case copy serves the search only. It has the same length, so the position
        // found also fits the original, whose case is kept.
        lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    const auto at = lower.find("charset=");
    if (at == std::string::npos) {
        return {};
    }
    // For `text/xml; charset="UTF-8"; x=1` the key is at 10, so the value starts at 18; cutting at
    // the semicolon and stripping the quotes leaves UTF-8.
    std::string charset(contentType.substr(at + 8));
    charset = charset.substr(0, charset.find(';'));
    while (!charset.empty() && (charset.back() == ' ' || charset.back() == '"')) {
        charset.pop_back();
    }
    while (!charset.empty() && (charset.front() == ' ' || charset.front() == '"')) {
        charset.erase(0, 1);
    }
    return charset;
}

THTTPResponse PostSoapRequest(const THTTPSettings& settings, std::string_view soapAction,
                              std::string_view contentType, std::string_view body) {
    if (settings.url.empty()) {
        throw ESOAPTransportError("No endpoint URL is set for this service");
    }
    GlobalInit();
    Curl curl(curl_easy_init(), curl_easy_cleanup);
    if (curl == nullptr) {
        throw ESOAPTransportError("Cannot start the HTTP client");
    }
    THTTPResponse response;
    char error[CURL_ERROR_SIZE] = {};
    // libcurl keeps a pointer to this list and does not copy it, so it must live until the
    // transfer is over.
    const Headers headers = RequestHeaders(soapAction, contentType);
    CURL* c = curl.get();
    Set(c, CURLOPT_URL, settings.url.c_str());
    Set(c, CURLOPT_PROTOCOLS_STR, "http,https");
    Set(c, CURLOPT_POST, 1L);
    // The body is not copied either and need not end in a zero: the size set next tells libcurl
    // where it stops.
    Set(c, CURLOPT_POSTFIELDS, body.data());
    Set(c, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body.size()));
    Set(c, CURLOPT_HTTPHEADER, headers.get());
    Set(c, CURLOPT_TIMEOUT, settings.timeoutSeconds);
    // Keeps libcurl from using signals for its time-outs, which do not suit a program with several
    // threads.
    Set(c, CURLOPT_NOSIGNAL, 1L);
    // The first option checks the certificate's chain, the second that it was issued for this
    // host; 2 is the value that demands a match. Both follow the one setting.
    Set(c, CURLOPT_SSL_VERIFYPEER, settings.verifyPeer ? 1L : 0L);
    Set(c, CURLOPT_SSL_VERIFYHOST, settings.verifyPeer ? 2L : 0L);
    if (!settings.caFile.empty()) {
        Set(c, CURLOPT_CAINFO, settings.caFile.c_str());
    }
    if (!settings.userName.empty()) {
        Set(c, CURLOPT_HTTPAUTH, static_cast<long>(CURLAUTH_BASIC));
        Set(c, CURLOPT_USERNAME, settings.userName.c_str());
        Set(c, CURLOPT_PASSWORD, settings.password.c_str());
    }
    Set(c, CURLOPT_ERRORBUFFER, error);
    Set(c, CURLOPT_WRITEFUNCTION, &Collect);
    Set(c, CURLOPT_WRITEDATA, static_cast<void*>(&response.body));
    const CURLcode rc = curl_easy_perform(c);
    if (rc != CURLE_OK) {
        throw ESOAPTransportError(Failure(rc, settings, error));
    }
    curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &response.status);
    char* type = nullptr;
    // The text belongs to the handle, so it is copied. A response without a content type leaves
    // the field empty.
    if (curl_easy_getinfo(c, CURLINFO_CONTENT_TYPE, &type) == CURLE_OK && type != nullptr) {
        response.contentType = type;
    }
    return response;
}

} // namespace soaprt
