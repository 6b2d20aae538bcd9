#include "db/secretmask.h"

#include "db/sqllexer.h"

namespace db {
namespace {

bool MayHoldSecret(std::string_view text) {
    for (std::size_t i = 0; i + 10 <= text.size(); ++i)
        if (sql::SameAscii(text.substr(i, 10), "IDENTIFIED"))
            return true;
    return false;
}

} // namespace

std::string MaskSecrets(std::string_view statement) {
    if (!MayHoldSecret(statement))
        return std::string(statement);
    const auto tokens = sql::Tokenize(statement);
    std::string out;
    out.reserve(statement.size());
    for (std::size_t i = 0; i < tokens.size(); ++i) {
        out += tokens[i].text;
        if (!sql::IsWord(tokens[i], "IDENTIFIED"))
            continue;
        const auto by = sql::NextSignificant(tokens, i + 1);
        if (by >= tokens.size() || !sql::IsWord(tokens[by], "BY"))
            continue;
        const auto secret = sql::NextSignificant(tokens, by + 1);
        for (std::size_t k = i + 1; k < by + 1; ++k)
            out += tokens[k].text;
        if (secret >= tokens.size()) {
            i = by;
            continue;
        }
        for (std::size_t k = by + 1; k < secret; ++k)
            out += tokens[k].text;
        // A bind carries no secret in the text. Anything else is the password, which may span
        // several tokens: the rest of the statement is masked.
        if (tokens[secret].kind != sql::TokenKind::Bind) {
            out += kSecretMask;
            return out;
        }
        out += tokens[secret].text;
        i = secret;
    }
    return out;
}

} // namespace db
