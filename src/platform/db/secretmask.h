#pragma once
// Masks the secrets a statement may carry ("IDENTIFIED BY word") before its text goes into a
// message, so a role password never reaches an error dialog or a log.

#include <string>
#include <string_view>

namespace db {

inline constexpr std::string_view kSecretMask = "********";

std::string MaskSecrets(std::string_view statement);

} // namespace db
