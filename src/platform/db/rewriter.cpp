/*
 * Turns one Oracle statement into text for the target engine. Rewrite tokenizes it, collects the
 * bind names and picks a path by the first words: an anonymous block is split into several
 * statements, SET ROLE is parsed into fields without producing SQL, and other text passes through
 * StatementRewriter as one statement. That class walks the tokens once, left to right, replacing
 * names, literals and operators, and lets a token mark later ones for special treatment. Its
 * output is a token list, which RewriteConcatenation turns into the final string. Block and role
 * forms that are not handled raise EDatabaseError with Oracle-style codes.
 */
#include "db/rewriter.h"

#include "db/concatrewrite.h"
#include "db/dberror.h"
#include "db/decodekey.h"
#include "db/packageregistry.h"
#include "db/sqllexer.h"
#include "db/target.h"

#include <algorithm>
#include <array>

namespace db {

using sql::IsSignificant;
using sql::IsSymbol;
using sql::IsWord;
using sql::Token;
using sql::TokenKind;

bool IsSchemaName(std::string_view name) {
    static constexpr std::array<std::string_view, 7> schemas = {
        "QORDA", "QORDA_VEN", "QORDA_MAT", "QORDA_FIS", "QORDA_FIN", "QORDA_PCP", "QORDA_RH"};
    return std::any_of(schemas.begin(), schemas.end(),
                       [&](std::string_view s) { return sql::SameAscii(s, name); });
}

namespace {

// Returns `from` unchanged when it is already at or past `end`, so chained calls can yield end +
// 1; test the result with >= end before indexing.
std::size_t NextSig(const std::vector<Token>& t, std::size_t from, std::size_t end) {
    while (from < end && !IsSignificant(t[from]))
        ++from;
    return from;
}

// Index of the parenthesis closing the one at `open`, or `end`.
std::size_t MatchingClose(const std::vector<Token>& t, std::size_t open, std::size_t end) {
    int depth = 0;
    for (std::size_t i = open; i < end; ++i) {
        if (IsSymbol(t[i], "("))
            ++depth;
        else if (IsSymbol(t[i], ")") && --depth == 0)
            return i;
    }
    return end;
}

// Yields the form names are looked up by: unquoted text is folded to upper case as in Oracle,
// quoted text keeps its case and loses the quotes, so qorda gives QORDA and "Abc" gives Abc.
std::string PartName(const Token& token) {
    if (token.kind == TokenKind::QuotedIdent) {
        const auto inner = token.text.substr(1, token.text.size() >= 2 ? token.text.size() - 2 : 0);
        return std::string(inner);
    }
    return sql::AsciiUpper(token.text);
}

// A dotted name starting at a schema identifier: up to three parts.
struct QualifiedName {
    std::vector<std::string> parts;
    std::vector<std::size_t> tokens; // token index of each part
};

// Spaces and comments around the dots are allowed. A dot with no identifier after it, as in
// QORDA.*, is left unread, and so is a fourth part. The token indexes let a caller that uses just
// the first two parts resume right behind them.
QualifiedName ParseQualified(const std::vector<Token>& t, std::size_t first, std::size_t end) {
    QualifiedName name;
    name.parts.push_back(PartName(t[first]));
    name.tokens.push_back(first);
    std::size_t j = first;
    while (name.parts.size() < 3) {
        const auto dot = NextSig(t, j + 1, end);
        if (dot >= end || !IsSymbol(t[dot], "."))
            break;
        const auto part = NextSig(t, dot + 1, end);
        if (part >= end ||
            (t[part].kind != TokenKind::Ident && t[part].kind != TokenKind::QuotedIdent))
            break;
        name.parts.push_back(PartName(t[part]));
        name.tokens.push_back(part);
        j = part;
    }
    return name;
}

// Looks up the first `parts` parts joined by dots, so QORDA.PKG.FN with parts = 2 asks for
// QORDA.PKG. Callers take null as no such object.
const detail::PackageObject* Resolve(const QualifiedName& name, std::size_t parts) {
    std::string key;
    for (std::size_t i = 0; i < parts; ++i)
        key += (i ? "." : "") + name.parts[i];
    return detail::FindPackageObject(key);
}

// A name used twice maps to the same number: with params A and B, each :B becomes marker 2. A name
// missing from the list becomes a literal NULL.
std::string BindMarker(Target target, std::string_view name,
                       const std::vector<std::string>& params) {
    for (std::size_t i = 0; i < params.size(); ++i)
        if (sql::SameAscii(params[i], name))
            return target::BindMarker(target, i + 1);
    return "NULL";
}

std::string EngineName(Target t, const detail::PackageObject& object) {
    return t == Target::SQLite ? object.sqlName : target::PackageObjectName(t, object.name);
}

// Rewrites tokens [begin, end) of an ordinary statement into engine text.
class StatementRewriter {
public:
    StatementRewriter(const std::vector<Token>& tokens, const std::vector<std::string>& params,
                      Target target)
        : t_(tokens), params_(params), target_(target) {}

    std::string Run(std::size_t begin, std::size_t end) {
        // State is reset on entry, so one rewriter can serve several ranges. The flag vectors span
        // the whole token list because they are indexed by absolute token position.
        out_.clear();
        skip_.assign(t_.size(), false);
        textKey_.assign(t_.size(), false);
        begin_ = begin;
        end_ = end;
        depth_ = 0;
        order_.clear();
        derivedCloses_.clear();
        derivedCount_ = 0;
        for (std::size_t i = begin; i < end; ++i) {
            if (skip_[i])
                continue;
            i = Emit(i);
        }
        // An ORDER BY that runs to the end of the range meets no terminator, so its last term is
        // finished here.
        while (!order_.empty())
            EndOrderBy();
        return RewriteConcatenation(out_, target_);
    }

private:
    void Put(TokenKind kind, std::string text) { out_.push_back({kind, std::move(text)}); }

    bool AfterDot(std::size_t i) const {
        for (std::size_t k = i; k-- > begin_;)
            if (IsSignificant(t_[k]))
                return IsSymbol(t_[k], ".");
        return false;
    }
    bool NextIs(std::size_t i, std::string_view symbol) const {
        const auto n = NextSig(t_, i + 1, end_);
        return n < end_ && IsSymbol(t_[n], symbol);
    }

    // Emits token i (and whatever it absorbs); returns the last token index consumed.
    std::size_t Emit(std::size_t i) {
        const Token& tok = t_[i];
        // The flag was set by EmitIdent when it met the DECODE this token belongs to; the key is
        // wrapped as text whatever kind of token it is.
        if (textKey_[i]) {
            const bool empty = tok.kind == TokenKind::String && tok.text == "''";
            Put(tok.kind, target::TextKey(target_, empty ? target::EmptyText(target_)
                                                         : std::string(tok.text)));
            return i;
        }
        switch (tok.kind) {
        case TokenKind::Bind:
            Put(TokenKind::Bind, BindMarker(target_, sql::BindName(tok), params_));
            return i;
        case TokenKind::String:
            // Oracle treats '' as NULL, so the empty literal is supplied by the target instead of
            // being copied.
            Put(tok.kind, tok.text == "''" ? target::EmptyText(target_) : std::string(tok.text));
            return i;
        case TokenKind::Symbol:
            // Runs before the token is written, so a NULLS clause lands ahead of the comma or
            // parenthesis that ends the term.
            TrackOrderBy(i);
            if (tok.text == "(" || tok.text == ")")
                return EmitParenthesis(i);
            if (tok.text == "/") {
                // Oracle does not truncate integer division: 7 / 2 is 3.5. Written as 7 * 1.0 / 2
                // it stays 3.5 on an engine that would otherwise give 3.
                Put(TokenKind::Symbol, "* 1.0 /");
                return i;
            }
            Put(tok.kind, std::string(tok.text));
            return i;
        case TokenKind::Ident:
            return EmitIdent(i);
        case TokenKind::QuotedIdent:
            Put(tok.kind, target::QuotedName(target_, tok.text));
            return i;
        default:
            Put(tok.kind, std::string(tok.text));
            return i;
        }
    }

    // ORDER BY terms: where the engine does not sort NULLs as Oracle does, each term without a
    // NULLS clause of its own gets one.
    struct OrderBy {
        // Parenthesis level at which the clause began. In ORDER BY NVL(a, b), c the comma inside
        // NVL is one level deeper and does not end the term.
        int depth;
        bool descending = false;
        bool nulls = false;
    };
    bool InOrderBy() const { return !order_.empty() && order_.back().depth == depth_; }
    // Oracle puts NULLs last in ascending and first in descending order, so ORDER BY a DESC, b
    // becomes a DESC NULLS FIRST, b NULLS LAST. The flags are then cleared for the next term.
    void EndTerm() {
        OrderBy& term = order_.back();
        if (!term.nulls) {
            // Right after the term, ahead of any comment that may follow it.
            auto at = out_.end();
            while (at != out_.begin() && (std::prev(at)->kind == TokenKind::Space ||
                                          std::prev(at)->kind == TokenKind::Comment))
                --at;
            out_.insert(at, {TokenKind::Ident, term.descending ? " NULLS FIRST" : " NULLS LAST"});
        }
        term.descending = term.nulls = false;
    }
    void EndOrderBy() {
        EndTerm();
        order_.pop_back();
    }
    // Has to see identifiers and symbols in order, before they are written. When the target needs
    // no NULLS clauses it returns at once, leaving depth_ at 0 and order_ empty. Open clauses form
    // a stack, so a subquery's ORDER BY can end while the outer one waits.
    void TrackOrderBy(std::size_t i) {
        if (!target::SpellsNullOrdering(target_))
            return;
        const Token& tok = t_[i];
        if (tok.kind == TokenKind::Symbol) {
            if (tok.text == "(") {
                ++depth_;
            } else if (tok.text == ")") {
                if (InOrderBy())
                    EndOrderBy();
                --depth_;
            } else if (tok.text == "," && InOrderBy()) {
                EndTerm();
            }
            return;
        }
        if (IsWord(tok, "BY") && !AfterDot(i)) {
            // Looks at the nearest significant token before BY, so GROUP BY and PARTITION BY open
            // nothing.
            for (std::size_t k = i; k-- > begin_;) {
                if (!IsSignificant(t_[k]))
                    continue;
                if (IsWord(t_[k], "ORDER"))
                    order_.push_back({depth_});
                break;
            }
            return;
        }
        if (!InOrderBy())
            return;
        // ASC needs no case, since ascending is the assumed order. The words in the last branch
        // start a following clause, so the term ends before them.
        if (IsWord(tok, "DESC"))
            order_.back().descending = true;
        else if (IsWord(tok, "NULLS"))
            order_.back().nulls = true;
        else if (IsWord(tok, "LIMIT") || IsWord(tok, "OFFSET") || IsWord(tok, "FETCH") ||
                 IsWord(tok, "FOR") || IsWord(tok, "UNION") || IsWord(tok, "INTERSECT") ||
                 IsWord(tok, "EXCEPT") || IsWord(tok, "MINUS"))
            EndOrderBy();
    }

    // A subquery in FROM or JOIN gets an alias where the engine wants one and it has none.
    std::size_t EmitParenthesis(std::size_t i) {
        Put(TokenKind::Symbol, std::string(t_[i].text));
        if (!target::NeedsDerivedTableAlias(target_))
            return i;
        if (t_[i].text == "(") {
            // Remembers where this subquery closes; the check for an alias has to wait until that
            // parenthesis is reached. An unmatched one records end_, which the main loop does not
            // reach.
            const auto next = NextSig(t_, i + 1, end_);
            std::size_t prev = i;
            while (prev > begin_ && !IsSignificant(t_[prev - 1]))
                --prev;
            const bool afterFrom =
                prev > begin_ && (IsWord(t_[prev - 1], "FROM") || IsWord(t_[prev - 1], "JOIN"));
            if (afterFrom && next < end_ && IsWord(t_[next], "SELECT"))
                derivedCloses_.push_back(MatchingClose(t_, i, end_));
            return i;
        }
        if (std::find(derivedCloses_.begin(), derivedCloses_.end(), i) == derivedCloses_.end())
            return i;
        const auto next = NextSig(t_, i + 1, end_);
        static constexpr std::array<std::string_view, 18> clauses = {
            "WHERE", "ORDER", "GROUP", "UNION", "INTERSECT", "EXCEPT", "MINUS", "JOIN",  "INNER",
            "LEFT",  "RIGHT", "FULL",  "CROSS", "ON",        "HAVING", "LIMIT", "FETCH", "FOR"};
        // An identifier after the closing parenthesis counts as an alias, AS included, unless it
        // starts a further clause. So FROM (SELECT ...) WHERE becomes FROM (SELECT ...) QORDA_D1
        // WHERE, and the number rises with each alias added.
        const bool named =
            next < end_ && (t_[next].kind == TokenKind::QuotedIdent ||
                            (t_[next].kind == TokenKind::Ident &&
                             std::none_of(clauses.begin(), clauses.end(), [&](std::string_view w) {
                                 return IsWord(t_[next], w);
                             })));
        if (!named)
            Put(TokenKind::Ident, " QORDA_D" + std::to_string(++derivedCount_));
        return i;
    }

    // The order of the tests matters: a name behind a dot is copied before keywords are replaced,
    // so a column written T.SYSDATE stays as it is, and schema names are resolved before functions
    // and types.
    std::size_t EmitIdent(std::size_t i) {
        const Token& tok = t_[i];
        TrackOrderBy(i);
        if (AfterDot(i)) {
            Put(tok.kind, std::string(tok.text));
            return i;
        }
        if (IsSchemaName(tok.text) && NextIs(i, "."))
            return EmitQualified(i);
        if (IsWord(tok, "SYSDATE") && !NextIs(i, "(")) {
            Put(TokenKind::Ident, target::SysDate(target_));
            return i;
        }
        if (IsWord(tok, "USER") && !NextIs(i, "(")) {
            Put(TokenKind::Ident, target::User(target_));
            return i;
        }
        if (IsWord(tok, "MINUS")) {
            Put(TokenKind::Ident, "EXCEPT");
            return i;
        }
        // Oracle accepts DELETE T; the added word makes it DELETE FROM T. The check for FROM keeps
        // it from being written twice.
        if (IsWord(tok, "DELETE")) {
            const auto n = NextSig(t_, i + 1, end_);
            const bool target = n < end_ && (t_[n].kind == TokenKind::Ident ||
                                             t_[n].kind == TokenKind::QuotedIdent);
            Put(TokenKind::Ident, std::string(tok.text));
            if (target && !IsWord(t_[n], "FROM"))
                Put(TokenKind::Ident, " FROM");
            return i;
        }
        if (IsWord(tok, "TABLE"))
            return EmitTableCall(i);
        // The marked token lies ahead, so the flag takes effect when Emit reaches it. DECODE
        // itself goes on to the function lookup below.
        if (IsWord(tok, "DECODE") && NextIs(i, "(")) {
            const auto open = NextSig(t_, i + 1, end_);
            if (const auto key = UntypedDecodeKey(t_, open, MatchingClose(t_, open, end_)))
                textKey_[*key] = true;
        }
        // A name is looked up as a function just in call position, so a plain column is not taken
        // for one. An empty answer falls through, which lets a type with a length, such as
        // VARCHAR2(30), reach TypeName.
        if (NextIs(i, "(")) {
            if (auto name = target::FunctionName(target_, sql::AsciiUpper(tok.text));
                !name.empty()) {
                Put(TokenKind::Ident, std::move(name));
                return i;
            }
        }
        if (auto type = target::TypeName(target_, sql::AsciiUpper(tok.text)); !type.empty()) {
            Put(TokenKind::Ident, std::move(type));
            return i;
        }
        Put(tok.kind, std::string(tok.text));
        return i;
    }

    // TABLE(SCHEMA.PKG.FN(args)) -> engine_fn(args): TABLE, its "(" and its ")" go away.
    std::size_t EmitTableCall(std::size_t i) {
        const auto open = NextSig(t_, i + 1, end_);
        const auto inner = NextSig(t_, open + 1, end_);
        if (open < end_ && IsSymbol(t_[open], "(") && inner < end_ &&
            IsSchemaName(t_[inner].text)) {
            const auto name = ParseQualified(t_, inner, end_);
            const auto* object = Resolve(name, name.parts.size());
            const auto close = MatchingClose(t_, open, end_);
            if (object && object->kind == detail::PackageObjectKind::TableFunction &&
                close < end_) {
                // The closing parenthesis is dropped when the main loop gets there. Returning
                // `open` resumes at the schema name, so the call itself is rewritten by
                // EmitQualified. Neither parenthesis reaches TrackOrderBy, which keeps depth_
                // balanced.
                skip_[close] = true;
                return open;
            }
        }
        Put(t_[i].kind, std::string(t_[i].text));
        return i;
    }

    std::size_t EmitQualified(std::size_t i) {
        const auto name = ParseQualified(t_, i, end_);
        // The longest name wins: three parts are tried before two. Parts behind the match are left
        // to the main loop, which copies them as members.
        for (std::size_t parts = name.parts.size(); parts >= 2; --parts) {
            if (const auto* object = Resolve(name, parts))
                return EmitObject(*object, name.tokens[parts - 1]);
        }
        if (name.parts.size() < 2) {
            Put(t_[i].kind, std::string(t_[i].text));
            return i;
        }
        // No package object matched, so the first two parts are merged into one engine name; in
        // QORDA.T.C the .C is still copied by the main loop.
        Put(TokenKind::QuotedIdent, target::QualifiedName(target_, name.parts[0], name.parts[1]));
        return name.tokens[1];
    }

    // Oracle lets a function without arguments be named without parentheses, so "()" is added
    // here; a table function is left bare. Arguments, when present, are handled by the main loop.
    std::size_t EmitObject(const detail::PackageObject& object, std::size_t last) {
        const bool called = NextIs(last, "(");
        const bool table = object.kind == detail::PackageObjectKind::TableFunction;
        Put(TokenKind::Ident, EngineName(target_, object) + (called || table ? "" : "()"));
        return last;
    }

    const std::vector<Token>& t_;
    const std::vector<std::string>& params_;
    Target target_;
    int depth_ = 0;
    std::vector<OrderBy> order_;
    std::vector<std::size_t> derivedCloses_;
    int derivedCount_ = 0;
    std::vector<OutToken> out_;
    std::vector<bool> skip_;
    std::vector<bool> textKey_; // a DECODE expression to compare as a text
    std::size_t begin_ = 0;
    std::size_t end_ = 0;
};

// Callers rely on this not returning: they use the checked pointer or index right after it.
[[noreturn]] void Unsupported(const std::string& message, std::string_view sql) {
    throw EDatabaseError(message, std::string(sql));
}

std::string TokensText(const std::vector<Token>& t, std::size_t begin, std::size_t end) {
    std::string text;
    for (std::size_t i = begin; i < end; ++i)
        text += t[i].text;
    return text;
}

// One step of a block: a procedure call or a DML statement.
std::string RewriteBlockStep(const std::vector<Token>& t, std::size_t begin, std::size_t end,
                             const std::vector<std::string>& params, std::string_view sql,
                             Target target) {
    StatementRewriter rewriter(t, params, target);
    const auto first = NextSig(t, begin, end);
    if (t[first].kind == TokenKind::Ident && IsSchemaName(t[first].text)) {
        const auto name = ParseQualified(t, first, end);
        // The whole name has to resolve; unlike in EmitQualified, no shorter prefix is tried.
        const auto* object = Resolve(name, name.parts.size());
        if (object == nullptr || object->kind == detail::PackageObjectKind::TableFunction)
            Unsupported("PLS-00201: identifier '" +
                            sql::AsciiUpper(TokensText(t, first, name.tokens.back() + 1)) +
                            "' must be declared",
                        sql);
        const auto after = NextSig(t, name.tokens.back() + 1, end);
        if (after >= end)
            return "SELECT " + EngineName(target, *object) + "()";
        const auto close = MatchingClose(t, after, end);
        if (!IsSymbol(t[after], "(") || close >= end || NextSig(t, close + 1, end) < end)
            Unsupported("PLS-00103: unexpected text after the call of " + object->name, sql);
        // A procedure call becomes a SELECT of the engine function; the arguments alone go through
        // the rewriter.
        return "SELECT " + EngineName(target, *object) + "(" + rewriter.Run(after + 1, close) + ")";
    }
    static constexpr std::array<std::string_view, 5> dml = {"INSERT", "UPDATE", "DELETE", "SELECT",
                                                            "REPLACE"};
    const bool isDml = std::any_of(dml.begin(), dml.end(),
                                   [&](std::string_view w) { return IsWord(t[first], w); });
    if (!isDml)
        Unsupported("PLS-00103: unsupported statement in anonymous block: " +
                        TokensText(t, first, end),
                    sql);
    return rewriter.Run(begin, end);
}

void RewriteBlock(const std::vector<Token>& t, std::size_t begin, Rewritten& result,
                  std::string_view sql, Target target) {
    // The block ends at the last END, followed by nothing but ";".
    std::size_t endWord = t.size();
    for (std::size_t k = t.size(); k-- > begin;) {
        if (!IsSignificant(t[k]) || IsSymbol(t[k], ";"))
            continue;
        if (IsWord(t[k], "END"))
            endWord = k;
        break;
    }
    if (endWord == t.size())
        Unsupported("PLS-00103: anonymous block without END", sql);
    // Splits at semicolons outside parentheses, with END as the last boundary, so a final step
    // without a semicolon still counts. With QORDA.P registered as a procedure, BEGIN QORDA.P(1);
    // NULL; UPDATE T SET A = 1; END; gives two statements, as NULL and empty steps produce none.
    int depth = 0;
    std::size_t stepBegin = begin;
    for (std::size_t k = begin; k <= endWord; ++k) {
        if (IsSymbol(t[k], "("))
            ++depth;
        else if (IsSymbol(t[k], ")"))
            --depth;
        const bool boundary = k == endWord || (depth == 0 && IsSymbol(t[k], ";"));
        if (!boundary)
            continue;
        const auto first = NextSig(t, stepBegin, k);
        const bool empty = first >= k;
        const bool null = !empty && IsWord(t[first], "NULL") && NextSig(t, first + 1, k) >= k;
        // Steps share the block's parameter list, so a step that uses only the second name still
        // gets marker 2.
        if (!empty && !null)
            result.statements.push_back(
                RewriteBlockStep(t, stepBegin, k, result.params, sql, target));
        stepBegin = k + 1;
    }
}

void ParseSetRole(const std::vector<Token>& t, std::size_t roleWord, Rewritten& result,
                  std::string_view sql) {
    const auto end = t.size();
    const auto role = NextSig(t, roleWord + 1, end);
    if (role >= end || (t[role].kind != TokenKind::Ident && t[role].kind != TokenKind::QuotedIdent))
        Unsupported("ORA-01937: missing or invalid role name", sql);
    result.role = PartName(t[role]);
    auto next = NextSig(t, role + 1, end);
    if (next < end && IsWord(t[next], "IDENTIFIED")) {
        const auto by = NextSig(t, next + 1, end);
        const auto secret = NextSig(t, by + 1, end);
        if (by >= end || !IsWord(t[by], "BY") || secret >= end)
            Unsupported("ORA-00924: missing BY keyword", sql);
        result.hasPassword = true;
        const Token& s = t[secret];
        if (s.kind == TokenKind::Bind) {
            const auto name = sql::BindName(s);
            // Keeps the position in params, as the value is not known until the parameter is
            // bound.
            for (std::size_t i = 0; i < result.params.size(); ++i)
                if (sql::SameAscii(result.params[i], name))
                    result.passwordParam = static_cast<int>(i);
        } else if (s.kind == TokenKind::String || s.kind == TokenKind::QuotedIdent) {
            result.password = std::string(s.text.substr(1, s.text.size() - 2));
        } else {
            // An unquoted password runs to the end of the statement.
            std::size_t last = end;
            while (last > secret && (!IsSignificant(t[last - 1]) || IsSymbol(t[last - 1], ";")))
                --last;
            result.password = TokensText(t, secret, last);
            next = end;
        }
        if (next != end)
            next = NextSig(t, secret + 1, end);
    }
    while (next < end && IsSymbol(t[next], ";"))
        next = NextSig(t, next + 1, end);
    if (next < end)
        Unsupported("ORA-00933: SQL command not properly ended", sql);
}

// Separates a transaction start from an anonymous block: BEGIN alone, or followed by a semicolon
// or a transaction word, stays an ordinary statement.
bool IsTransactionBegin(const std::vector<Token>& t, std::size_t begin) {
    const auto n = NextSig(t, begin + 1, t.size());
    return n >= t.size() || IsSymbol(t[n], ";") || IsWord(t[n], "TRANSACTION") ||
           IsWord(t[n], "DEFERRED") || IsWord(t[n], "IMMEDIATE") || IsWord(t[n], "EXCLUSIVE");
}

} // namespace

Rewritten Rewrite(std::string_view oracleSql, Target target) {
    const auto tokens = sql::Tokenize(oracleSql);
    Rewritten result;
    // Gathered before the paths split, so markers are numbered over the full text, in the order
    // TQuery::Params uses.
    result.params = sql::CollectBindNames(tokens);
    const auto first = NextSig(tokens, 0, tokens.size());
    if (first < tokens.size() && IsWord(tokens[first], "BEGIN") &&
        !IsTransactionBegin(tokens, first)) {
        result.kind = Rewritten::Kind::Block;
        RewriteBlock(tokens, first + 1, result, oracleSql, target);
        return result;
    }
    if (first < tokens.size() && IsWord(tokens[first], "DECLARE"))
        Unsupported("PLS-00103: declarations in anonymous blocks are not supported", oracleSql);
    // SET without ROLE falls through and is rewritten as an ordinary statement.
    if (first < tokens.size() && IsWord(tokens[first], "SET")) {
        const auto role = NextSig(tokens, first + 1, tokens.size());
        if (role < tokens.size() && IsWord(tokens[role], "ROLE")) {
            result.kind = Rewritten::Kind::SetRole;
            ParseSetRole(tokens, role, result, oracleSql);
            return result;
        }
    }
    // A trailing ";" is tolerated (comments after it are kept).
    auto kept = tokens;
    // Going backwards keeps the remaining indexes valid after an erase. The loop stops at the last
    // significant token that is not a semicolon, so earlier semicolons stay.
    for (std::size_t k = kept.size(); k-- > 0;) {
        if (IsSymbol(kept[k], ";"))
            kept.erase(kept.begin() + static_cast<std::ptrdiff_t>(k));
        else if (IsSignificant(kept[k]))
            break;
    }
    StatementRewriter rewriter(kept, result.params, target);
    result.statements.push_back(rewriter.Run(0, kept.size()));
    return result;
}

} // namespace db
