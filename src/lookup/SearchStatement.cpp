/*
 * Edits the list statement as lines, finding the places to change by their marker comments.
 * BuildStatement lays down the fixed shape once per list; ReplaceCondition and ReplaceSort then
 * swap their own section and leave the rest as it is, so a search and a sort can follow each other
 * in either order.
 */
#include "lookup/SearchStatement.h"

#include "rtl/exceptions.h"
#include "rtl/strutils.h"

namespace lookup {
namespace {

int RequireMarker(const db::TSQLStrings& lines, std::string_view marker) {
    const int index = LastLineContaining(lines, marker);
    if (index < 0) {
        throw rtl::Exception("The search statement has lost its marker " + std::string(marker));
    }
    return index;
}

} // namespace

std::string QuotedName(std::string_view name) {
    return "\"" + rtl::StringReplaceAll(name, "\"", "\"\"") + "\"";
}

void BuildStatement(db::TSQLStrings& lines, std::string_view head, const std::string& callerSql,
                    std::string_view tail, std::string_view orderField) {
    rtl::TStringList shape;
    shape.Add(std::string(head));
    shape.Add(callerSql);
    shape.Add(std::string(tail));
    shape.Add(std::string(kWhereMarker));
    shape.Add(std::string(kOrderByMarker));
    const std::string order = rtl::Trim(orderField);
    if (!order.empty()) {
        shape.Add("ORDER BY " + QuotedName(order));
    }
    lines.Assign(shape);
}

int LastLineContaining(const db::TSQLStrings& lines, std::string_view marker) {
    for (int i = lines.Count() - 1; i >= 0; --i) {
        if (lines[i].find(marker) != std::string::npos) {
            return i;
        }
    }
    return -1;
}

void ReplaceCondition(db::TSQLStrings& lines, const std::string& condition) {
    // Both markers are looked up before a line is removed, so a missing one raises with the
    // statement unchanged.
    const int where = RequireMarker(lines, kWhereMarker);
    const int orderBy = RequireMarker(lines, kOrderByMarker);
    for (int i = where; i < orderBy; ++i) {
        // Later lines move up after a deletion, so the index stays the same. With the markers at 3
        // and 5, two deletions remove the old marker and condition.
        lines.Delete(where);
    }
    lines.Insert(where, std::string(kWhereMarker));
    lines.Insert(where + 1, condition);
}

void ReplaceSort(db::TSQLStrings& lines, std::string_view fieldName) {
    const int orderBy = RequireMarker(lines, kOrderByMarker);
    while (lines.Count() > orderBy) {
        lines.Delete(lines.Count() - 1);
    }
    lines.Add(std::string(kOrderByMarker));
    lines.Add("ORDER BY " + QuotedName(fieldName));
}

} // namespace lookup
