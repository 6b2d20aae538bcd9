/*
 * Turns the "||" chains whose operands it can delimit into engine calls and gives back the whole
 * statement as text. RewriteConcatenation scans from the left; at an operator it asks OperandStart
 * how far back the left operand reaches and OperandEnd how far each right operand runs on. Every
 * operand goes through RewriteConcatenation itself before ConcatCall joins the results, so chains
 * nested in brackets or CASE are rewritten too. An operator without a recognisable operand on both
 * sides stays in the text as it was.
 */
#include "db/concatrewrite.h"

#include <algorithm>
#include <array>

namespace db {
namespace {

using sql::TokenKind;
// Stands for "no such token". OperandStart and OperandEnd accept it and hand it on, so a failed
// search can be passed straight to them.
constexpr std::size_t npos = static_cast<std::size_t>(-1);

bool Sig(const OutToken& t) {
    return t.kind != TokenKind::Space && t.kind != TokenKind::Comment;
}
bool Is(const OutToken& t, std::string_view symbol) {
    return t.kind == TokenKind::Symbol && t.text == symbol;
}
bool IsWord(const OutToken& t, std::string_view word) {
    return t.kind == TokenKind::Ident && sql::SameAscii(t.text, word);
}

// An Ident token may be a word of the language as well as a name. Without this list "WHERE (a) ||
// b" would take WHERE for a function name and pull it into the left operand. NULL is not listed,
// so it passes as an operand.
bool IsKeyword(const OutToken& t) {
    static constexpr std::array<std::string_view, 26> words = {
        "SELECT", "WHERE",  "AND",    "OR",   "NOT",      "IN",     "ON",  "WHEN",     "THEN",
        "ELSE",   "AS",     "FROM",   "BY",   "SET",      "VALUES", "IS",  "LIKE",     "BETWEEN",
        "CASE",   "EXISTS", "HAVING", "JOIN", "DISTINCT", "UNION",  "ALL", "RETURNING"};
    return t.kind == TokenKind::Ident &&
           std::any_of(words.begin(), words.end(),
                       [&](std::string_view w) { return sql::SameAscii(t.text, w); });
}

bool IsName(const OutToken& t) {
    return (t.kind == TokenKind::Ident && !IsKeyword(t)) || t.kind == TokenKind::QuotedIdent;
}

// Looks at `from` itself first, then towards the start. Testing with k-- lets the unsigned index
// reach 0 without wrapping.
std::size_t PrevSig(const std::vector<OutToken>& t, std::size_t from) {
    for (std::size_t k = from + 1; k-- > 0;)
        if (Sig(t[k]))
            return k;
    return npos;
}

std::size_t NextSig(const std::vector<OutToken>& t, std::size_t from) {
    while (from < t.size() && !Sig(t[from]))
        ++from;
    return from < t.size() ? from : npos;
}

// Matching bracket-like pair searching forwards (open at `at`) or backwards (close at `at`).
std::size_t MatchForward(const std::vector<OutToken>& t, std::size_t at,
                         bool (*open)(const OutToken&), bool (*close)(const OutToken&)) {
    int depth = 0;
    for (std::size_t k = at; k < t.size(); ++k) {
        if (open(t[k]))
            ++depth;
        else if (close(t[k]) && --depth == 0)
            return k;
    }
    return npos;
}

// Closers count up and openers down, so inner pairs cancel out: from the last bracket of "(a(b))"
// the depth runs 1, 2, 1, 0 and the first bracket is returned. Unbalanced input gives npos.
std::size_t MatchBackward(const std::vector<OutToken>& t, std::size_t at,
                          bool (*open)(const OutToken&), bool (*close)(const OutToken&)) {
    int depth = 0;
    for (std::size_t k = at + 1; k-- > 0;) {
        if (close(t[k]))
            ++depth;
        else if (open(t[k]) && --depth == 0)
            return k;
    }
    return npos;
}

bool OpenParen(const OutToken& t) {
    return Is(t, "(");
}
bool CloseParen(const OutToken& t) {
    return Is(t, ")");
}
bool CaseWord(const OutToken& t) {
    return IsWord(t, "CASE");
}
bool EndWord(const OutToken& t) {
    return IsWord(t, "END");
}

// First token of the primary that ends at `last`.
std::size_t OperandStart(const std::vector<OutToken>& t, std::size_t last) {
    if (last == npos)
        return npos;
    if (CloseParen(t[last])) {
        const auto open = MatchBackward(t, last, OpenParen, CloseParen);
        if (open == npos)
            return npos;
        const auto fn = open > 0 ? PrevSig(t, open - 1) : npos;
        // A bracket after an unquoted name holds a call's arguments, so the operand starts at the
        // name: at UPPER in "UPPER(a) || b", but at the bracket in "IN (a) || b", because IN is a
        // keyword.
        return fn != npos && IsName(t[fn]) && t[fn].kind == TokenKind::Ident ? fn : open;
    }
    // Must come before the name checks: END is an Ident missing from the keyword list and would
    // pass as a one-word operand.
    if (EndWord(t[last]))
        return MatchBackward(t, last, CaseWord, EndWord);
    const auto k = t[last].kind;
    if (IsKeyword(t[last]) && !IsWord(t[last], "NULL"))
        return npos;
    if (k != TokenKind::Ident && k != TokenKind::QuotedIdent && k != TokenKind::Number &&
        k != TokenKind::String && k != TokenKind::Bind)
        return npos;
    std::size_t start = last;
    // Steps back one owner and dot at a time: in "a.b.c" from c to b, then to a. The test for dot
    // == 0 keeps dot - 1 from wrapping.
    while (start > 0) {
        const auto dot = PrevSig(t, start - 1);
        if (dot == npos || !Is(t[dot], ".") || dot == 0)
            break;
        const auto owner = PrevSig(t, dot - 1);
        if (owner == npos || !IsName(t[owner]))
            break;
        start = owner;
    }
    return start;
}

// One past the last token of the primary that starts at `first`.
std::size_t OperandEnd(const std::vector<OutToken>& t, std::size_t first) {
    if (first == npos)
        return npos;
    if (OpenParen(t[first])) {
        const auto close = MatchForward(t, first, OpenParen, CloseParen);
        return close == npos ? npos : close + 1;
    }
    if (CaseWord(t[first])) {
        const auto end = MatchForward(t, first, CaseWord, EndWord);
        return end == npos ? npos : end + 1;
    }
    // A sign belongs to the operand that follows it, so in "a || -1" the range covers both the
    // sign and the number.
    if (Is(t[first], "-") || Is(t[first], "+"))
        return OperandEnd(t, NextSig(t, first + 1));
    const auto k = t[first].kind;
    if (k == TokenKind::Number || k == TokenKind::String || k == TokenKind::Bind)
        return first + 1;
    if (!IsName(t[first]) && !IsWord(t[first], "NULL"))
        return npos;
    std::size_t end = first + 1;
    for (;;) {
        const auto next = NextSig(t, end);
        if (next == npos)
            return end;
        // `end` is one past the last name part, so t[end - 1] is the possible function name. A
        // call ends the operand, and "p.f(x)" is taken whole.
        if (OpenParen(t[next]) && t[end - 1].kind == TokenKind::Ident) {
            const auto close = MatchForward(t, next, OpenParen, CloseParen);
            return close == npos ? npos : close + 1;
        }
        if (!Is(t[next], "."))
            return end;
        const auto part = NextSig(t, next + 1);
        if (part == npos || !IsName(t[part]))
            return end;
        end = part + 1;
    }
}

std::string Join(const std::vector<OutToken>& t, std::size_t begin, std::size_t end) {
    std::string text;
    for (std::size_t k = begin; k < end; ++k)
        text += t[k].text;
    return text;
}

bool HasConcat(const std::vector<OutToken>& t) {
    return std::any_of(t.begin(), t.end(), [](const OutToken& x) { return Is(x, "||"); });
}

// One call over every operand, nested in calls of at most kConcatChunk operands: an engine caps
// the arguments of a function (SQLite at 127, the server at 100).
std::string ConcatCall(std::vector<std::string> operands, Target target) {
    // Each pass groups neighbours and keeps their order, until one call can hold what is left. If
    // the chunk were 100, 250 operands would become calls of 100, 100 and 50, and the last call
    // would join those three.
    while (operands.size() > target::kConcatChunk) {
        std::vector<std::string> calls;
        for (std::size_t k = 0; k < operands.size(); k += target::kConcatChunk) {
            std::string args;
            const auto end = std::min(operands.size(), k + target::kConcatChunk);
            for (std::size_t m = k; m < end; ++m)
                args += (m > k ? ", " : "") + operands[m];
            calls.push_back(target::Concat(target, args));
        }
        operands = std::move(calls);
    }
    std::string args;
    for (std::size_t k = 0; k < operands.size(); ++k)
        args += (k ? ", " : "") + operands[k];
    return target::Concat(target, args);
}

} // namespace

std::string RewriteConcatenation(std::vector<OutToken> t, Target target) {
    // Also ends the recursion: an operand with no operator in it is joined unchanged.
    if (!HasConcat(t))
        return Join(t, 0, t.size());
    std::size_t i = 0;
    while (i < t.size()) {
        if (!Is(t[i], "||")) {
            ++i;
            continue;
        }
        const auto leftLast = i > 0 ? PrevSig(t, i - 1) : npos;
        const auto left = OperandStart(t, leftLast);
        if (left == npos) {
            ++i;
            continue;
        }
        // Ranges are half-open token indices. In "a || b || c" with single spaces the tokens are 0
        // to 8, the scan stops at 2, and the ranges become 0-1, 4-5 and 8-9.
        std::vector<std::pair<std::size_t, std::size_t>> operands{{left, leftLast + 1}};
        std::size_t op = i;
        while (op != npos && Is(t[op], "||")) {
            const auto first = NextSig(t, op + 1);
            const auto end = OperandEnd(t, first);
            // An unrecognised right side ends the chain here; the operands collected before it can
            // still form a call, and this operator stays in the text.
            if (end == npos)
                break;
            operands.emplace_back(first, end);
            op = NextSig(t, end);
        }
        if (operands.size() < 2) {
            ++i;
            continue;
        }
        std::vector<std::string> parts;
        for (const auto& [first, last] : operands)
            parts.push_back(RewriteConcatenation(
                std::vector<OutToken>(t.begin() + static_cast<std::ptrdiff_t>(first),
                                      t.begin() + static_cast<std::ptrdiff_t>(last)),
                target));
        std::string call = ConcatCall(std::move(parts), target);
        const auto replaceEnd = operands.back().second;
        // Tokens 1 to 8 of that example go, including the spaces and comments between operands,
        // and token 0 becomes the call. As a single Ident it can serve as part of a later operand:
        // in "(a || b) || c" the inner chain is replaced first, then the outer one takes the
        // bracket around it.
        t.erase(t.begin() + static_cast<std::ptrdiff_t>(left) + 1,
                t.begin() + static_cast<std::ptrdiff_t>(replaceEnd));
        t[left] = OutToken{TokenKind::Ident, std::move(call)};
        i = left + 1;
    }
    return Join(t, 0, t.size());
}

} // namespace db
