// The Oracle dialect rewriter on any text, for both engines: it either rewrites or raises its own
// EDatabaseError, nothing else; the cached rewrite is the same as a fresh one; and a role password
// written after IDENTIFIED BY never shows in an error's message or statement text, in any case
// of letters, whatever surrounds it.
//
// Input: one byte choosing the engine and the shape, then text. The shapes put a known password
// after "IDENTIFIED BY" in a SET ROLE, inside a block, or after any text; the text before it is
// kept from opening a quote or a comment, so that the password is one in SQL terms.

#include "fuzz_check.h"

#include "db/dberror.h"
#include "db/rewriter.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <string>
#include <string_view>

namespace {

using fuzzcheck::Check;

constexpr std::string_view kPassword = "Pw7kQz";

// The password as it may be written: a word, a quoted name, a string, an unterminated string.
constexpr std::array<std::string_view, 4> kSpellings = {"Pw7kQz", "\"Pw7kQz\"", "'Pw7kQz'",
                                                        "'Pw7kQz"};

std::string Lower(std::string_view text) {
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

bool ShowsPassword(std::string_view text) {
    return Lower(text).find(Lower(kPassword)) != std::string::npos;
}

// The text with every character that could open a quote or a comment left out, and without the
// password itself (a role named like it is no leak).
std::string WithoutOpeners(std::string_view text) {
    std::string out;
    for (const char c : text) {
        if (c != '\'' && c != '"' && c != '-' && c != '/') {
            out += c;
        }
    }
    for (auto at = Lower(out).find(Lower(kPassword)); at != std::string::npos;
         at = Lower(out).find(Lower(kPassword))) {
        out.erase(at, kPassword.size());
    }
    return out;
}

bool SameRewrite(const db::Rewritten& a, const db::Rewritten& b) {
    return a.kind == b.kind && a.statements == b.statements && a.params == b.params &&
           a.role == b.role && a.hasPassword == b.hasPassword && a.password == b.password &&
           a.passwordParam == b.passwordParam;
}

// Rewrites `sql`; an error must be the rewriter's own. Returns the error's texts ("" when none).
std::string RewriteOrError(std::string_view sql, db::Target target) {
    try {
        const db::Rewritten fresh = db::Rewrite(sql, target);
        const auto cached = db::CachedRewrite(sql, target);
        Check(cached != nullptr && SameRewrite(fresh, *cached),
              "the cached rewrite is the fresh one", sql);
        const auto again = db::CachedRewrite(sql, target);
        Check(again != nullptr && SameRewrite(fresh, *again),
              "the rewrite taken from the cache is the fresh one", sql);
        return {};
    } catch (const db::EDatabaseError& e) {
        return std::string(e.what()) + "\n" + e.EngineMessage() + "\n" + e.Statement();
    } catch (const std::exception& e) {
        fuzzcheck::Fail("the rewriter raises only EDatabaseError",
                        std::string(e.what()) + " for: " + std::string(sql));
    }
}

std::string WithPassword(unsigned shape, std::string_view before, std::string_view after) {
    const std::string head = WithoutOpeners(before);
    const std::string_view secret = kSpellings[(shape >> 2) % kSpellings.size()];
    switch (shape & 3) {
    case 0:
        return "SET ROLE " + head + " IDENTIFIED BY " + std::string(secret) + std::string(after);
    case 1:
        return "BEGIN " + head + " IDENTIFIED BY " + std::string(secret) + std::string(after);
    case 2:
        return "BEGIN SET ROLE " + head + " IDENTIFIED BY " + std::string(secret) + "; " +
               std::string(after);
    default:
        return head + " IDENTIFIED BY " + std::string(secret) + std::string(after);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) {
        return 0;
    }
    const unsigned control = data[0];
    const auto target = (control & 1) != 0 ? db::Target::PostgreSQL : db::Target::SQLite;
    const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);

    RewriteOrError(text, target);

    const auto split = text.find('\n');
    const std::string_view before = text.substr(0, split);
    const std::string_view after =
        split == std::string_view::npos ? std::string_view{} : text.substr(split + 1);
    const std::string sql = WithPassword(control >> 1, before, after);
    const std::string error = RewriteOrError(sql, target);
    Check(!ShowsPassword(error), "no error text shows the role password", error);
    return 0;
}
