#pragma once
// Token-level view of an Oracle-flavoured statement. Strings, quoted identifiers and comments are
// single tokens, so nothing inside them is ever taken for a bind, a name or an operator.

#include <string>
#include <string_view>
#include <vector>

namespace db::sql {

enum class TokenKind { Space, Comment, String, QuotedIdent, Ident, Number, Bind, Symbol };

struct Token {
    TokenKind kind;
    std::string_view text;
};

std::vector<Token> Tokenize(std::string_view sql);

inline bool IsSignificant(const Token& t) {
    return t.kind != TokenKind::Space && t.kind != TokenKind::Comment;
}
// An unquoted identifier equal to the upper-case word, without regard to case.
bool IsWord(const Token& t, std::string_view upperWord);
bool IsSymbol(const Token& t, std::string_view symbol);
// The name of a bind token (":Empresa" -> "Empresa").
inline std::string_view BindName(const Token& t) {
    return t.text.substr(1);
}

// ASCII upper case (identifiers and keywords).
std::string AsciiUpper(std::string_view s);
std::string AsciiLower(std::string_view s);
bool SameAscii(std::string_view a, std::string_view b);

// Distinct bind names in order of first occurrence, spelled as first written; names are matched
// without regard to case.
std::vector<std::string> CollectBindNames(const std::vector<Token>& tokens);

// Index of the next significant token at or after `from`, or tokens.size().
std::size_t NextSignificant(const std::vector<Token>& tokens, std::size_t from);

} // namespace db::sql
