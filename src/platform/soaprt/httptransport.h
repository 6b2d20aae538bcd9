#pragma once
// The HTTP(S) transport of SOAP calls, on libcurl: one POST per call to the endpoint, with the SOAP
// action and the content type of the binding. TLS peers are verified unless the settings say
// otherwise; the password goes to libcurl only and never into a message.

#include "soaprt/errors.h"

#include <string>
#include <string_view>

namespace soaprt {

struct THTTPSettings {
    std::string url;
    std::string userName; // basic authentication when not empty
    std::string password;
    long timeoutSeconds = 60;
    bool verifyPeer = true; // verify the TLS certificate and host name
    std::string caFile;     // a CA bundle other than the system's, when set
};

struct THTTPResponse {
    long status = 0;
    std::string contentType;
    std::string body;
};

// A failure to exchange the message at all: no connection, time-out, TLS refused.
class ESOAPTransportError : public ERemotableError {
public:
    using ERemotableError::ERemotableError;
};

// Posts `body` and returns whatever HTTP status and body came back.
THTTPResponse PostSoapRequest(const THTTPSettings& settings, std::string_view soapAction,
                              std::string_view contentType, std::string_view body);

// The URL fit for a message: any user name and password written into it are left out.
std::string ShownUrl(const std::string& url);

// The charset parameter of a content type ("" when none).
std::string CharsetOf(std::string_view contentType);

} // namespace soaprt
