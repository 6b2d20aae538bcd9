/*
 * Splits a statement into tokens that cover it without gaps, so that joining their texts gives the
 * input back. Tokenize asks NextToken for the token at the current position and moves on by the
 * length of its text; the length helpers decide how far a token reaches. Token texts are views
 * into the string passed in, which must therefore outlive the tokens. The remaining functions
 * compare and search text and tokens, folding the case of ASCII letters alone.
 */
#include "db/sqllexer.h"

#include <algorithm>

namespace db::sql {
namespace {

bool IsIdentStart(unsigned char c) {
    // Bytes from 0x80 up count as letters, so an accented UTF-8 letter stays inside one
    // identifier. The parameter is unsigned because such a byte can be negative as a plain char.
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' || c >= 0x80;
}
bool IsDigit(unsigned char c) {
    return c >= '0' && c <= '9';
}
bool IsIdentChar(unsigned char c) {
    return IsIdentStart(c) || IsDigit(c) || c == '$' || c == '#';
}

// Length of a quoted run starting at `pos` (the quote char doubled inside stands for itself).
std::size_t QuotedLength(std::string_view s, std::size_t pos, char quote) {
    std::size_t i = pos + 1;
    while (i < s.size()) {
        if (s[i] == quote) {
            // A doubled quote is stepped over as a pair: in 'it''s' the scan jumps from index 3 to
            // 5 and closes at 6, giving length 7.
            if (i + 1 < s.size() && s[i + 1] == quote) {
                i += 2;
                continue;
            }
            return i + 1 - pos;
        }
        ++i;
    }
    // Without a closing quote the token runs to the end of the input.
    return s.size() - pos;
}

std::size_t NumberLength(std::string_view s, std::size_t pos) {
    std::size_t i = pos;
    while (i < s.size() && IsDigit(s[i]))
        ++i;
    if (i < s.size() && s[i] == '.') {
        ++i;
        while (i < s.size() && IsDigit(s[i]))
            ++i;
    }
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        // The exponent is scanned through j and accepted once a digit is found: 1e+5 has length 4,
        // while 12em gives 2 and leaves em to become an identifier.
        std::size_t j = i + 1;
        if (j < s.size() && (s[j] == '+' || s[j] == '-'))
            ++j;
        if (j < s.size() && IsDigit(s[j])) {
            while (j < s.size() && IsDigit(s[j]))
                ++j;
            i = j;
        }
    }
    return i - pos;
}

std::size_t SymbolLength(std::string_view s, std::size_t pos) {
    static constexpr std::string_view twoChar[] = {"||", "<=", ">=", "<>", "!=", "=>",
                                                   "==", "<<", ">>", ":=", "::"};
    if (pos + 1 < s.size()) {
        const std::string_view two = s.substr(pos, 2);
        if (std::find(std::begin(twoChar), std::end(twoChar), two) != std::end(twoChar))
            return 2;
    }
    return 1;
}

// `pos` must lie inside `s`. The order of the tests matters, since comments, binds and numbers
// such as .5 begin with characters that would otherwise fall through to Symbol. Every kind takes
// at least one character, which is what lets the loop in Tokenize end.
Token NextToken(std::string_view s, std::size_t pos) {
    const auto c = static_cast<unsigned char>(s[pos]);
    const auto next = pos + 1 < s.size() ? static_cast<unsigned char>(s[pos + 1]) : 0;
    auto take = [&](TokenKind kind, std::size_t len) { return Token{kind, s.substr(pos, len)}; };
    if (c <= ' ') {
        std::size_t i = pos;
        while (i < s.size() && static_cast<unsigned char>(s[i]) <= ' ')
            ++i;
        return take(TokenKind::Space, i - pos);
    }
    if (c == '-' && next == '-') {
        // The line break stays out of the comment and begins the Space token after it.
        const auto end = s.find('\n', pos);
        return take(TokenKind::Comment, (end == std::string_view::npos ? s.size() : end) - pos);
    }
    if (c == '/' && next == '*') {
        const auto end = s.find("*/", pos + 2);
        return take(TokenKind::Comment, (end == std::string_view::npos ? s.size() : end + 2) - pos);
    }
    if (c == '\'')
        return take(TokenKind::String, QuotedLength(s, pos, '\''));
    if (c == '"')
        return take(TokenKind::QuotedIdent, QuotedLength(s, pos, '"'));
    if (IsIdentStart(c)) {
        std::size_t i = pos + 1;
        while (i < s.size() && IsIdentChar(s[i]))
            ++i;
        return take(TokenKind::Ident, i - pos);
    }
    if (IsDigit(c) || (c == '.' && IsDigit(next)))
        return take(TokenKind::Number, NumberLength(s, pos));
    // Neither = nor : is an identifier character, so := and :: fail this test; in x::date both
    // colons form one Symbol and date is an Ident. Digits pass, which makes :1 a bind.
    if (c == ':' && IsIdentChar(next)) {
        std::size_t i = pos + 1;
        while (i < s.size() && IsIdentChar(s[i]))
            ++i;
        return take(TokenKind::Bind, i - pos);
    }
    return take(TokenKind::Symbol, SymbolLength(s, pos));
}

} // namespace

std::vector<Token> Tokenize(std::string_view sql) {
    std::vector<Token> tokens;
    tokens.reserve(sql.size() / 3 + 4);
    std::size_t pos = 0;
    while (pos < sql.size()) {
        tokens.push_back(NextToken(sql, pos));
        pos += tokens.back().text.size();
    }
    return tokens;
}

std::string AsciiUpper(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return out;
}

std::string AsciiLower(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return out;
}

bool SameAscii(std::string_view a, std::string_view b) {
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'a' && x <= 'z')
            x = static_cast<char>(x - 'a' + 'A');
        if (y >= 'a' && y <= 'z')
            y = static_cast<char>(y - 'a' + 'A');
        if (x != y)
            return false;
    }
    return true;
}

bool IsWord(const Token& t, std::string_view upperWord) {
    return t.kind == TokenKind::Ident && SameAscii(t.text, upperWord);
}

bool IsSymbol(const Token& t, std::string_view symbol) {
    return t.kind == TokenKind::Symbol && t.text == symbol;
}

std::vector<std::string> CollectBindNames(const std::vector<Token>& tokens) {
    std::vector<std::string> names;
    for (const Token& t : tokens) {
        if (t.kind != TokenKind::Bind)
            continue;
        const auto name = BindName(t);
        // The binds :a, :B, :A give the names a and B.
        const bool known = std::any_of(names.begin(), names.end(),
                                       [&](const std::string& n) { return SameAscii(n, name); });
        if (!known)
            names.emplace_back(name);
    }
    return names;
}

std::size_t NextSignificant(const std::vector<Token>& tokens, std::size_t from) {
    while (from < tokens.size() && !IsSignificant(tokens[from]))
        ++from;
    return from;
}

} // namespace db::sql
