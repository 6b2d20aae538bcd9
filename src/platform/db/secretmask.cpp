#include "db/secretmask.h"

#include "db/sqllexer.h"

#include <vector>

namespace db {
namespace {

bool MayHoldSecret(std::string_view text) {
    for (std::size_t i = 0; i + 10 <= text.size(); ++i)
        if (sql::SameAscii(text.substr(i, 10), "IDENTIFIED"))
            return true;
    return false;
}

// Where the secret after "IDENTIFIED BY" starts (a token index), or tokens.size() when the token
// at `identified` does not open one or the secret is a bind (which carries nothing in the text).
std::size_t SecretStart(const std::vector<sql::Token>& tokens, std::size_t identified) {
    if (!sql::IsWord(tokens[identified], "IDENTIFIED"))
        return tokens.size();
    const auto by = sql::NextSignificant(tokens, identified + 1);
    if (by >= tokens.size() || !sql::IsWord(tokens[by], "BY"))
        return tokens.size();
    const auto secret = sql::NextSignificant(tokens, by + 1);
    if (secret >= tokens.size() || tokens[secret].kind == sql::TokenKind::Bind)
        return tokens.size();
    return secret;
}

// The pieces of text a password may show up as in a message: the whole masked tail and each
// word or quoted part of it. Pieces shorter than three characters would mask ordinary words.
std::vector<std::string> SecretPieces(std::string_view statement) {
    std::vector<std::string> pieces;
    if (!MayHoldSecret(statement))
        return pieces;
    const auto tokens = sql::Tokenize(statement);
    for (std::size_t i = 0; i < tokens.size(); ++i) {
        const auto secret = SecretStart(tokens, i);
        if (secret >= tokens.size())
            continue;
        const auto* begin = tokens[secret].text.data();
        pieces.emplace_back(begin,
                            static_cast<std::size_t>(statement.data() + statement.size() - begin));
        for (std::size_t k = secret; k < tokens.size(); ++k) {
            std::string_view text = tokens[k].text;
            if (tokens[k].kind == sql::TokenKind::String ||
                tokens[k].kind == sql::TokenKind::QuotedIdent)
                text = text.substr(1, text.size() >= 2 ? text.size() - 2 : 0);
            else if (tokens[k].kind != sql::TokenKind::Ident &&
                     tokens[k].kind != sql::TokenKind::Number)
                continue;
            if (text.size() >= 3)
                pieces.emplace_back(text);
        }
        break;
    }
    return pieces;
}

void ReplaceAll(std::string& text, std::string_view piece) {
    for (auto at = text.find(piece); at != std::string::npos;
         at = text.find(piece, at + kSecretMask.size()))
        text.replace(at, piece.size(), kSecretMask);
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
        const auto secret = SecretStart(tokens, i);
        if (secret >= tokens.size())
            continue;
        for (std::size_t k = i + 1; k < secret; ++k)
            out += tokens[k].text;
        // The password may span several tokens: the rest of the statement is masked.
        out += kSecretMask;
        return out;
    }
    return out;
}

std::string MaskMessage(std::string_view message, std::string_view statement) {
    std::string out = MaskSecrets(message);
    for (const auto& piece : SecretPieces(statement))
        ReplaceAll(out, piece);
    return out;
}

} // namespace db
