#include "db/target.h"

#include "db/sqllexer.h"
#include "rtl/fixedclock.h"
#include "rtl/format.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace db::target {

std::string QualifiedName(Target t, std::string_view schema, std::string_view name) {
    if (t == Target::PostgreSQL)
        return std::string(schema) + "." + std::string(name);
    return "\"" + std::string(schema) + "." + std::string(name) + "\"";
}

std::string BindMarker(Target t, std::size_t n) {
    return (t == Target::PostgreSQL ? "$" : "?") + std::to_string(n);
}

std::optional<std::int64_t> WholeBind(Target t, double value) {
    if (t != Target::PostgreSQL || !std::isfinite(value) || value != std::trunc(value))
        return std::nullopt;
    // Beyond 2^53 a double no longer holds every whole number: such a value stays a decimal.
    constexpr double kExact = 9007199254740992.0;
    if (std::fabs(value) > kExact)
        return std::nullopt;
    return static_cast<std::int64_t>(value);
}

bool FitsInt4(std::int64_t value) {
    return value >= std::numeric_limits<std::int32_t>::min() &&
           value <= std::numeric_limits<std::int32_t>::max();
}

std::string SysDate(Target t) {
    if (t != Target::PostgreSQL)
        return "SYSDATE()";
    // A fixed clock holds for the server too, or a run could not be repeated on it.
    if (const auto fixed = rtl::FixedClock())
        return "'" + rtl::FormatDateTime("yyyy-mm-dd hh:nn:ss", *fixed) + "'::oracle.date";
    // orafce's sysdate is the server's clock, as Oracle's is; it keeps whole seconds.
    return "oracle.sysdate()";
}

std::string User(Target t) {
    return t == Target::PostgreSQL ? "upper(session_user)" : "USER()";
}

std::string Concat(Target t, std::string_view args) {
    // The server's concat() already skips NULLs; only the empty result must become NULL.
    if (t == Target::PostgreSQL)
        return "NULLIF(concat(" + std::string(args) + "), '')";
    return "ORA_CONCAT(" + std::string(args) + ")";
}

std::string PackageObjectName(Target t, std::string_view qualifiedName) {
    // On the server a package function lives in its schema as PACKAGE__FUNCTION (a schema holds
    // no packages); on SQLite every object is one engine function named after the whole path.
    std::string upper = sql::AsciiUpper(qualifiedName);
    const auto firstDot = upper.find('.');
    if (t == Target::PostgreSQL) {
        std::string rest = upper.substr(firstDot + 1);
        for (auto dot = rest.find('.'); dot != std::string::npos; dot = rest.find('.'))
            rest.replace(dot, 1, "__");
        return upper.substr(0, firstDot) + "." + rest;
    }
    for (auto dot = upper.find('.'); dot != std::string::npos; dot = upper.find('.'))
        upper.replace(dot, 1, "__");
    return upper;
}

std::string TypeName(Target t, std::string_view upperWord) {
    if (t != Target::PostgreSQL)
        return {};
    if (upperWord == "NUMBER")
        return "numeric";
    if (upperWord == "BLOB" || upperWord == "RAW")
        return "bytea";
    if (upperWord == "CLOB")
        return "text";
    // orafce's VARCHAR2 limits bytes; the system's lengths count characters (accented names fill
    // a column in characters), which the server's varchar does.
    if (upperWord == "VARCHAR2" || upperWord == "NVARCHAR2")
        return "varchar";
    return {};
}

std::string FunctionName(Target t, std::string_view upperName) {
    if (t != Target::PostgreSQL)
        return {};
    if (upperName == "GROUP_CONCAT")
        return "string_agg";
    // orafce's NVL has overloads the server cannot choose between for two untyped arguments
    // (NVL(NULL, 'x'), NVL(:texto, 'x')); COALESCE of two is NVL and takes any argument types.
    if (upperName == "NVL")
        return "COALESCE";
    return {};
}

bool NeedsDerivedTableAlias(Target t) {
    return t == Target::PostgreSQL;
}

bool SpellsNullOrdering(Target t) {
    // SQLite sorts NULLs first ascending; the server already sorts them as Oracle does.
    return t == Target::SQLite;
}

std::string TextKey(Target t, std::string literal) {
    // orafce's DECODE takes its expression and search values as one polymorphic type, which
    // untyped literals alone leave undetermined; the embedded engine needs no type.
    if (t == Target::PostgreSQL)
        return "CAST(" + literal + " AS text)";
    return literal;
}

std::string QuotedName(Target t, std::string_view quoted) {
    // Oracle keeps a name created unquoted in upper case and the server in lower case, so the
    // upper-case spelling of such a name, quoted, means the lower-case one there. Any other
    // quoted name (lower or mixed case, blanks, a dot) names exactly what it spells on both.
    if (t != Target::PostgreSQL || quoted.size() < 3)
        return std::string(quoted);
    const std::string_view inner = quoted.substr(1, quoted.size() - 2);
    const auto upperName = [](char c) {
        return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '$' || c == '#';
    };
    if (inner.front() < 'A' || inner.front() > 'Z' ||
        !std::all_of(inner.begin(), inner.end(), upperName))
        return std::string(quoted);
    return "\"" + sql::AsciiLower(inner) + "\"";
}

std::string EmptyText(Target t) {
    (void)t;
    return "NULL";
}

} // namespace db::target
