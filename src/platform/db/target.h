#pragma once
// The engines the Oracle dialect is rewritten for. What each Oracle construct becomes on each one
// is decided in one place: targetdialect.cpp.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace db {

enum class Target { SQLite, PostgreSQL };

namespace target {

// A table or view of one of the schemas: SQLite has no schemas, so the whole dotted name is one
// quoted identifier there; the server has the schemas themselves.
std::string QualifiedName(Target t, std::string_view schema, std::string_view name);
// The marker of the n-th bind (1-based).
std::string BindMarker(Target t, std::size_t n);
// The whole number a bind holding `value` travels as, or none to send it as it is. The server
// compares an integer column with a decimal bind by casting the column, which loses the column's
// index: a whole number (a NUMBER read back as a float, a typed parameter, a host's selection)
// goes as an integer there, and Oracle's exact division is kept by the rewriting of "/". The
// embedded engine compares an integer column with a float through its index and keeps floats.
std::optional<std::int64_t> WholeBind(Target t, double value);
// The same for a whole-number value: whether it fits the server's int4 (orafce's polymorphic
// functions such as DECODE want their arguments of one type, and a literal like 0 is an int4),
// or needs an int8.
bool FitsInt4(std::int64_t value);
// SYSDATE and USER used without parentheses.
std::string SysDate(Target t);
std::string User(Target t);
// A concatenation of `args` (already rewritten, comma separated) where NULL counts as ''
// and an empty result is NULL; `count` is how many there are.
std::string Concat(Target t, std::string_view args);
// How many operands one concatenation call takes; longer chains nest.
inline constexpr std::size_t kConcatChunk = 50;
// The engine name of a package object ("QORDA.PKG_QORDA.GET_EMPRESA").
std::string PackageObjectName(Target t, std::string_view qualifiedName);
// The server's spelling of an Oracle column type (NUMBER, BLOB, CLOB, RAW, VARCHAR2), or
// empty to keep the word.
std::string TypeName(Target t, std::string_view upperWord);
// Whether the engine needs NULLS LAST / NULLS FIRST spelt out to sort NULLs as Oracle does
// (last ascending, first descending).
bool SpellsNullOrdering(Target t);
// The engine's name of a function the statements call by another engine's name (the host's
// statements use SQLite's GROUP_CONCAT), or empty to keep the name.
std::string FunctionName(Target t, std::string_view upperName);
// Whether a subquery in FROM needs an alias (PostgreSQL 15 refuses one without, Oracle and
// SQLite take it).
bool NeedsDerivedTableAlias(Target t);
// A bare literal (NULL or a quoted text, already rewritten) that DECODE compares with bare
// literals only: the engine must be told they are texts.
std::string TextKey(Target t, std::string literal);
// The text a '' literal becomes (Oracle holds an empty text as NULL).
std::string EmptyText(Target t);
// A quoted name as the engine must spell it to mean what Oracle does: "PRECO" names the column
// created as PRECO, which the server holds as preco.
std::string QuotedName(Target t, std::string_view quoted);

} // namespace target
} // namespace db
