#pragma once
// Where and how a binding unit's service is called, from the deployment settings: lines of the
// settings file beside the plug-in, each overridden by the environment.
//
//   SOAP URL <unit>=https://...           QORDA_SOAP_<UNIT>_URL
//   SOAP USER NAME <unit>=...             QORDA_SOAP_<UNIT>_USER_NAME
//   SOAP PASSWORD <unit>=...              QORDA_SOAP_<UNIT>_PASSWORD
//   SOAP TIMEOUT <unit>=<seconds>         QORDA_SOAP_<UNIT>_TIMEOUT
//   SOAP CA FILE <unit>=<path>            QORDA_SOAP_<UNIT>_CA_FILE
//   SOAP VERIFY PEER <unit>=0             QORDA_SOAP_<UNIT>_VERIFY_PEER (on unless 0)
//
// <UNIT> is the unit's name in capitals (QORDA_SOAP_WSCTE_URL). Nothing is built in: a unit
// without a URL cannot be called.

#include "soaprt/httptransport.h"

#include <filesystem>
#include <string_view>

namespace soap {

soaprt::THTTPSettings ReadEndpointSettings(std::string_view unit,
                                           const std::filesystem::path& settingsFile);

} // namespace soap
