// The SQL lexer on any bytes: the tokens cover the input exactly, in order, none empty, and each
// token's text is what its kind says (a string runs to its closing quote or the end, a comment to
// its end mark, a name or bind is as long as it can be), so nothing inside a string or comment is
// ever taken for code.

#include "fuzz_check.h"

#include "db/sqllexer.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace {

using db::sql::Token;
using db::sql::TokenKind;
using fuzzcheck::Check;

// Feeds the fuzzer's bytes to the tokenizer as one SQL text and judges the tokens by rules spelt
// out here, apart from the lexer. The entry point walks the tokens with a running byte offset, and
// CheckToken tests each one by its kind, its text and the byte that follows it. The character
// classes at the top are shared by those rules; bytes from 0x80 up count as letters, so a UTF-8
// name is not split. After the walk, the collected bind names are looked up among the same tokens.
bool IsLetter(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' || c >= 0x80;
}
bool IsDigit(unsigned char c) {
    return c >= '0' && c <= '9';
}
bool IsNameChar(unsigned char c) {
    return IsLetter(c) || IsDigit(c) || c == '$' || c == '#';
}
// Takes in all control bytes, NUL included, so tabs and line ends need no case of their own.
bool IsBlank(unsigned char c) {
    return c <= ' ';
}
// Past the end this gives 0, the same as a real NUL byte, which IsBlank accepts. Callers for which
// that matters test atEnd first; comparisons with '-', '*' or a digit need no bounds test.
unsigned char At(std::string_view s, std::size_t i) {
    return i < s.size() ? static_cast<unsigned char>(s[i]) : 0;
}

// A quote, then runs of other characters or the quote doubled, then the closing quote or the end
// of the input.
bool IsQuoted(std::string_view text, char quote, bool atEnd) {
    if (text.empty() || text.front() != quote) {
        return false;
    }
    // Starting behind the opening quote means that a lone quote skips the loop and passes only at
    // the end of the input.
    std::size_t i = 1;
    while (i < text.size()) {
        if (text[i] != quote) {
            ++i;
        } else if (i + 1 < text.size() && text[i + 1] == quote) {
            // In 'a''b' the pair at 2 and 3 is stepped over as content, and the quote at 5 closes
            // the text, since 5 + 1 is its size of 6.
            i += 2;
        } else {
            return i + 1 == text.size(); // the closing quote ends the token
        }
    }
    return atEnd; // unterminated: only at the end of the input
}

// Reads the text from left to right and accepts it only if nothing is left over: "1.", ".5" and
// "1.5e-3" pass, while "1.2.3" stops at index 3 of 5 and fails.
bool IsNumber(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && IsDigit(text[i])) {
        ++i;
    }
    const bool intDigits = i > 0;
    bool fracDigits = false;
    if (i < text.size() && text[i] == '.') {
        ++i;
        while (i < text.size() && IsDigit(text[i])) {
            ++i;
            fracDigits = true;
        }
    }
    // A point alone is no number; one digit on either side of it is enough.
    if (!intDigits && !fracDigits) {
        return false;
    }
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
            ++i;
        }
        // An exponent mark must be followed by a digit, so "1e" and "1e+" are refused as a whole.
        if (i == text.size() || !IsDigit(text[i])) {
            return false;
        }
        while (i < text.size() && IsDigit(text[i])) {
            ++i;
        }
    }
    return i == text.size();
}

// Needs pos to be the offset of the token in sql and the text not to be empty, because some cases
// read text[0]. The caller checks both first.
void CheckToken(const Token& t, std::string_view sql, std::size_t pos) {
    const std::string_view text = t.text;
    const std::size_t end = pos + text.size();
    const bool atEnd = end == sql.size();
    const unsigned char next = At(sql, end);
    const std::string where =
        "token at byte " + std::to_string(pos) + ": [" + std::string(text) + "]";
    switch (t.kind) {
    case TokenKind::Space:
        for (const char c : text) {
            Check(IsBlank(static_cast<unsigned char>(c)), "a space token holds only blanks", where);
        }
        Check(atEnd || !IsBlank(next), "a space token takes every blank in a row", where);
        break;
    case TokenKind::Comment:
        if (text.substr(0, 2) == "--") {
            // The line end stays outside the comment and begins the next token.
            Check(text.find('\n') == std::string_view::npos, "a line comment stops at its line end",
                  where);
            Check(atEnd || next == '\n', "a line comment runs to its line end", where);
        } else {
            Check(text.substr(0, 2) == "/*", "a comment starts with -- or /*", where);
            const auto close = text.find("*/", 2);
            Check(close == std::string_view::npos ? atEnd : close + 2 == text.size(),
                  "a block comment ends at its first */ or at the end of the input", where);
        }
        break;
    case TokenKind::String:
        Check(IsQuoted(text, '\'', atEnd), "a string runs to its closing quote", where);
        break;
    case TokenKind::QuotedIdent:
        Check(IsQuoted(text, '"', atEnd), "a quoted name runs to its closing quote", where);
        break;
    case TokenKind::Ident:
        Check(IsLetter(static_cast<unsigned char>(text[0])), "a name starts with a letter", where);
        for (const char c : text) {
            Check(IsNameChar(static_cast<unsigned char>(c)), "a name holds name characters", where);
        }
        Check(atEnd || !IsNameChar(next), "a name is as long as it can be", where);
        break;
    case TokenKind::Number:
        Check(IsNumber(text), "a number is digits, a point, digits and an exponent", where);
        // Only digits are barred here, not letters: in "1e+" the number is just "1", and the "e"
        // after it is a valid next byte.
        Check(atEnd || !IsDigit(next), "a number takes every digit in a row", where);
        break;
    case TokenKind::Bind:
        Check(text.size() >= 2 && text[0] == ':', "a bind is a colon and a name", where);
        // Unlike a plain name, a bind name may begin with a digit, so ":1" passes.
        for (const char c : text.substr(1)) {
            Check(IsNameChar(static_cast<unsigned char>(c)), "a bind name holds name characters",
                  where);
        }
        Check(atEnd || !IsNameChar(next), "a bind name is as long as it can be", where);
        break;
    case TokenKind::Symbol: {
        const auto first = static_cast<unsigned char>(text[0]);
        Check(text.size() <= 2, "a symbol has one or two characters", where);
        Check(!IsBlank(first) && !IsLetter(first) && !IsDigit(first) && first != '\'' &&
                  first != '"',
              "a symbol does not start a space, name, number or quoted text", where);
        // The second character comes from the input, not from the token, so a lone "-" cut from
        // the front of "--" is caught too.
        Check(!(first == '-' && At(sql, pos + 1) == '-') &&
                  !(first == '/' && At(sql, pos + 1) == '*'),
              "a comment start is not a symbol", where);
        // The size test lets a two-character symbol such as "::" stand before a name, as in
        // "::int".
        Check(!(first == ':' && text.size() == 1 && IsNameChar(next)),
              "a colon before a name is a bind", where);
        Check(!(first == '.' && IsDigit(At(sql, pos + 1))), "a point before a digit is a number",
              where);
        break;
    }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view sql(reinterpret_cast<const char*>(data), size);
    const auto tokens = db::sql::Tokenize(sql);
    std::size_t pos = 0;
    for (const Token& t : tokens) {
        Check(!t.text.empty(), "no token is empty", "at byte " + std::to_string(pos));
        // Compares addresses, not characters: a token has to be a view into the input itself, and
        // a copy with equal text would fail.
        Check(t.text.data() == sql.data() + pos, "each token starts where the one before it ended",
              "at byte " + std::to_string(pos));
        CheckToken(t, sql, pos);
        pos += t.text.size();
    }
    // Catches a tail that was dropped after the last token; for empty input both sides are 0.
    Check(pos == sql.size(), "the tokens cover the whole input",
          std::to_string(pos) + " of " + std::to_string(sql.size()) + " bytes");
    for (const auto& name : db::sql::CollectBindNames(tokens)) {
        bool found = false;
        for (const Token& t : tokens) {
            found = found || (t.kind == TokenKind::Bind && db::sql::BindName(t) == name);
        }
        Check(found, "every bind name collected is spelt by a bind token", name);
    }
    return 0;
}
