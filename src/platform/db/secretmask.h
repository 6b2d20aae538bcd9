#pragma once
// Masks the secrets a statement may carry ("IDENTIFIED BY word") before its text goes into a
// message, so a role password never reaches an error dialog or a log. Every error the data-access
// layer raises goes through MaskMessage: an engine or rewriter message may quote the statement.

#include <string>
#include <string_view>

namespace db {

inline constexpr std::string_view kSecretMask = "********";

std::string MaskSecrets(std::string_view statement);

// A message about `statement`: "IDENTIFIED BY ..." inside it is masked, and so is every piece of
// a password the statement carries wherever the message repeats it (an engine quoting the word
// it stopped at).
std::string MaskMessage(std::string_view message, std::string_view statement);

} // namespace db
