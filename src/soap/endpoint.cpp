/*
 * Gathers the HTTP settings of one unit. ReadEndpointSettings loads the file, then asks Lookup for
 * each setting, and Seconds checks the timeout. Nothing is kept between calls, so a changed file
 * or variable counts from the next call.
 */
#include "soap/endpoint.h"

#include "rtl/stringlist.h"
#include "rtl/strutils.h"
#include "soaprt/errors.h"

#include <cctype>
#include <charconv>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace soap {

namespace {

struct Setting {
    const char* line;     // the key in the file, before the unit's name
    const char* variable; // the suffix of the environment variable
};

std::string Lookup(const rtl::TStringList& lines, std::string_view unit, const Setting& setting) {
    std::string upper;
    for (const char c : unit) {
        upper += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    const std::string variable = "QORDA_SOAP_" + upper + "_" + setting.variable;
    // A variable that is set but empty still wins over the file.
    if (const char* text = std::getenv(variable.c_str()); text != nullptr) {
        return text;
    }
    return lines.Values(std::string(setting.line) + " " + std::string(unit));
}

long Seconds(const std::string& text, std::string_view unit) {
    const std::string trimmed = rtl::Trim(text);
    long value = 0;
    const auto [end, rc] = std::from_chars(trimmed.data(), trimmed.data() + trimmed.size(), value);
    // The whole text must be a positive number that fits a long: "30" is accepted, while "30s",
    // "0" and "-5" throw.
    if (rc != std::errc() || end != trimmed.data() + trimmed.size() || value <= 0) {
        throw soaprt::ERemotableError("SOAP TIMEOUT " + std::string(unit) +
                                      " is not a number of seconds: '" + trimmed + "'");
    }
    return value;
}

} // namespace

soaprt::THTTPSettings ReadEndpointSettings(std::string_view unit,
                                           const std::filesystem::path& settingsFile) {
    rtl::TStringList lines;
    // A file that cannot be opened is no error; the environment alone then supplies values.
    if (std::ifstream in(settingsFile); in) {
        std::stringstream text;
        text << in.rdbuf();
        lines.SetText(text.str());
    }
    soaprt::THTTPSettings settings;
    settings.url = rtl::Trim(Lookup(lines, unit, {"SOAP URL", "URL"}));
    settings.userName = rtl::Trim(Lookup(lines, unit, {"SOAP USER NAME", "USER_NAME"}));
    // Not trimmed, unlike the others, because spaces can be part of a password.
    settings.password = Lookup(lines, unit, {"SOAP PASSWORD", "PASSWORD"});
    settings.caFile = rtl::Trim(Lookup(lines, unit, {"SOAP CA FILE", "CA_FILE"}));
    // A blank timeout keeps the default of THTTPSettings.
    if (const std::string timeout = Lookup(lines, unit, {"SOAP TIMEOUT", "TIMEOUT"});
        !rtl::Trim(timeout).empty()) {
        settings.timeoutSeconds = Seconds(timeout, unit);
    }
    settings.verifyPeer =
        rtl::Trim(Lookup(lines, unit, {"SOAP VERIFY PEER", "VERIFY_PEER"})) != "0";
    return settings;
}

} // namespace soap
