#pragma once
// The statement of a search list, kept as lines in a fixed shape:
//   head ("SELECT * FROM ("), the caller's statement as one entry, tail (")"),
//   "/* Clausula WHERE */" [condition line], "/* Clausula ORDER BY */" [sort line].
// The markers are found by content (the last line holding the marker text wins), so the caller's
// statement must not contain them.

#include "db/sqlstrings.h"

#include <string>
#include <string_view>

namespace lookup {

inline constexpr std::string_view kWhereMarker = "/* Clausula WHERE */";
inline constexpr std::string_view kOrderByMarker = "/* Clausula ORDER BY */";

// A result column's name as a double-quoted identifier (an embedded double quote doubled), so a
// name never reads as SQL. The engines report a name the statement left unquoted in upper case;
// on the server the data-access layer reads such a quoted name as the column created unquoted.
std::string QuotedName(std::string_view name);

// Replaces the lines with the shape above; a sort line by `orderField` (trimmed) when it is not
// empty.
void BuildStatement(db::TSQLStrings& lines, std::string_view head, const std::string& callerSql,
                    std::string_view tail, std::string_view orderField = {});

// Index of the last line containing `marker`, or -1.
int LastLineContaining(const db::TSQLStrings& lines, std::string_view marker);

// Drops the WHERE marker and the condition after it, then puts the marker back at its place
// followed by `condition`. Raises when a marker is missing.
void ReplaceCondition(db::TSQLStrings& lines, const std::string& condition);

// Drops everything from the ORDER BY marker to the end, then adds the marker and an ascending sort
// line by `fieldName`. Raises when the marker is missing.
void ReplaceSort(db::TSQLStrings& lines, std::string_view fieldName);

} // namespace lookup
