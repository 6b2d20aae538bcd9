/*
 * Carries one operation call from arguments to result. Invoke has the request written, posts it
 * with the registered SOAP action and content type, judges the HTTP status and passes the body to
 * ReadResponse. The interface must be registered beforehand, as the action and the encoding come
 * from its entry. ViewOf stands apart from this path: it lets a value that was read serve as an
 * argument.
 */
#include "soaprt/soapcall.h"

#include "soaprt/invregistry.h"
#include "soaprt/soapreader.h"
#include "soaprt/soapwriter.h"

namespace soaprt {

namespace {

const TInterfaceEntry& Registered(const TInterfaceInfo& intf) {
    const TInterfaceEntry* entry = InvRegistry().FindInterface(intf.name);
    if (entry == nullptr) {
        throw ERemotableError(std::string("Interface ") + intf.name + " is not registered");
    }
    return *entry;
}

// Looks at the first character after blanks only; whether the text parses is left to the reader.
bool LooksLikeXml(const THTTPResponse& response) {
    const auto at = response.body.find_first_not_of(" \t\r\n");
    return at != std::string::npos && response.body[at] == '<';
}

} // namespace

std::string SoapActionOf(const TInterfaceInfo& intf, std::string_view method) {
    // A copy, so the registered template keeps its placeholder for the next call.
    std::string action = Registered(intf).soapAction;
    const std::string_view placeholder = "%operationName%";
    if (const auto at = action.find(placeholder); at != std::string::npos) {
        // Template "urn:Svc#%operationName%" and method Login give "urn:Svc#Login". The first
        // placeholder alone is replaced, and an action without one is used as it stands.
        action.replace(at, placeholder.size(), method);
    }
    return action;
}

std::string ContentTypeOf(const TInterfaceInfo& intf) {
    const std::string& encoding = Registered(intf).encoding;
    return "text/xml; charset=" + (encoding.empty() ? std::string("utf-8") : encoding);
}

// The view points into `value` and takes over nothing, so `value` must stay alive and unchanged
// while the view is in use.
TValue ViewOf(const TOwnedValue& value, const TTypeRef& type) {
    return std::visit(
        [&](const auto& v) -> TValue {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, std::monostate> || std::is_same_v<T, TOwnedItems>) {
                return ZeroValue(type);
            } else if constexpr (std::is_same_v<T, std::string> || std::is_same_v<T, TAnyValue> ||
                                 std::is_same_v<T, TBytes>) {
                return &v;
            } else if constexpr (std::is_same_v<T, std::unique_ptr<TXSDecimal>>) {
                return static_cast<const TXSDecimal*>(v.get());
            } else if constexpr (std::is_same_v<T, std::unique_ptr<TXSDateTime>>) {
                return static_cast<const TXSDateTime*>(v.get());
            } else if constexpr (std::is_same_v<T, std::unique_ptr<TRemotable>>) {
                return static_cast<const TRemotable*>(v.get());
            } else {
                // Numbers, booleans and enumeration values are copied into the view.
                return v;
            }
        },
        value.value);
}

TOwnedValue Invoke(const TInterfaceInfo& intf, std::string_view method,
                   std::span<const TValue> args, const THTTPSettings& settings) {
    const std::string request = WriteRequest(intf, method, args);
    const THTTPResponse response =
        PostSoapRequest(settings, SoapActionOf(intf, method), ContentTypeOf(intf), request);
    const bool ok = response.status >= 200 && response.status < 300;
    // A SOAP 1.1 fault comes with status 500; its envelope says more than the status does.
    if (!ok && !(response.status == 500 && LooksLikeXml(response))) {
        throw ERemotableError("The service at " + ShownUrl(settings.url) + " answered HTTP " +
                              std::to_string(response.status) + " to " + std::string(method));
    }
    try {
        return ReadResponse(intf, method, response.body, CharsetOf(response.contentType));
    } catch (const ESOAPFault&) {
        // ESOAPFault is itself an ERemotableError, so this handler must stand first; otherwise a
        // fault sent with status 500 would be reported as "no SOAP fault".
        throw;
    } catch (const ERemotableError& e) {
        // Here the status was 500 and the body began like XML but could not be read as an answer.
        // The message then gives both the status and the reader's complaint; after a 2xx status
        // the complaint goes on unchanged.
        if (!ok) {
            throw ERemotableError("The service at " + ShownUrl(settings.url) + " answered HTTP " +
                                  std::to_string(response.status) + " to " + std::string(method) +
                                  ", with no SOAP fault: " + e.what());
        }
        throw;
    }
}

} // namespace soaprt
